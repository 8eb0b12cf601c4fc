// The Windows program's windows take its icon resource themselves (platform/win32/window.cpp).
#include "app/program_icon.h"

namespace app {

platform::IconPicture programIcon() { return {}; }

}  // namespace app
