// The standard streams on Linux: the C library writes standard output's blocks and each
// message on standard error in one system call; a terminal takes them as they come.
#include "platform/sdl/internal.h"

namespace platform {

void native::startStandardOutput() {}

}  // namespace platform
