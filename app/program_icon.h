// The program's icon as its windows show it (platform::setProgramIcon). On Linux the
// generator's icon at 48 pixels, compiled in: the build's generator writes it as a source
// (zentrivo-datagen --icon-source), so the program needs no file and no image decoder at
// run time, wherever it is installed or unpacked. The Windows program carries its icon as
// a resource, which its windows take themselves: it gives no picture here.
#pragma once

#include "platform/window.h"

namespace app {

platform::IconPicture programIcon();

}  // namespace app
