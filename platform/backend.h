// What the platform layer's shared sources and its backends (platform/sdl/,
// platform/win32/) offer each other; not for code above the layer.
//
// The shared front (window.cpp, display.cpp, message_box.cpp) implements the public headers
// once: the window-class registry, the counts of what is alive, the error texts, and (in
// the tests' build only) the seams tests use (test_hooks.h). Each backend supplies the primitives below, the system's
// own calls, one file per service, with the same function set on every system.
#pragma once

#include <cstdint>
#include <string>

#include "platform/data_folder.h"
#include "platform/test_hooks.h"
#include "platform/window.h"

namespace platform {

// ---- the backend's primitives ---------------------------------------------------------

namespace native {

// Registers the class with the system; nativeClass receives the system's name for it
// (Win32: the class atom; SDL keeps no classes of its own). False (with lastError()) when
// the system refuses.
bool registerClass(const WindowClass& windowClass, uintptr_t& nativeClass);
// Unregisters a class the front registered; false when the system refuses (Win32: windows
// of the class still exist).
bool unregisterClass(const char* name, void* instance);

// A hidden window of a registered class whose messages go to the procedure; null (with
// lastError()) on failure. The backend reports the window's birth and end (detail::countWindow).
Window* createWindow(const WindowCreation& creation, WindowProcedure procedure);
void destroyWindow(Window* window);
// Shows the window. False when a fullscreen window's display switch failed, or a test
// refused it (switchRefused; SDL switches modes when the window is shown, Win32 before it
// is made, so Win32 never fails here).
bool showWindow(Window* window, bool switchRefused);

// The window's drawable; each one taken is given back by one releaseDrawable, which is
// false when the drawable was not held.
Drawable* getDrawable(Window* window);
bool releaseDrawable(Window* window, Drawable* drawable);

int choosePixelFormat(Drawable* drawable, const PixelFormat& request);
bool setPixelFormat(Drawable* drawable, int format, const PixelFormat& request);

// A legacy GL context, null on failure; deleting it is false when the system refuses.
GLContext* createContext(Drawable* drawable);
bool makeCurrent(Drawable* drawable, GLContext* context);
bool deleteContext(GLContext* context);

// Asks the display for exactly that mode (display.h); true when fullscreen windows run in
// it from now on. A test's display (assumed) takes the mode as asked, the system unasked.
bool switchDisplayMode(int width, int height, int bitsPerPixel, bool assumed);
// Gives the desktop its own mode back; fullscreen windows become plain ones (assumed: the
// mode was a test's, which the system never ran).
void restoreDisplayMode(bool assumed);
// Shows the cursor again however often it was hidden (the exit handler's part).
void restoreCursor();

// The file system's calls of the data lookup (data_folder.h): the working folder (empty
// when it cannot be told), whether a folder holds a file (a relative path such as
// "data/tex.jpg", through links), entering one, and a folder's name as messages spell it.
NativePath workingFolder();
bool holdsFile(const NativePath& folder, const char* relativePath);
bool enterFolder(const NativePath& folder);
std::string displayName(const NativePath& folder);

// The backend's own box (message_box.h says what it shows and answers).
int showMessageBox(Window* owner, const char* text, const char* title, unsigned flags);

// Sends the standard streams on their way once standard output writes blocks
// (standard_streams.h): Win32 writes a console's through threads of its own
// (console_writer.cpp); SDL leaves them to the C library, which writes each block at once.
void startStandardOutput();

// Shows a message that ends the run where the viewer sees it, beside its stream
// (end_run.h): Win32 unless it was started from a console, and SDL when standard error is
// no terminal (started from a desktop menu), in the box of detail::showEndingBox; the
// page in the page.
void showEndingMessage(const std::string& text);
// Hides the program's windows (a box is shown over the desktop instead).
void hideWindows();

}  // namespace native

// ---- what the shared sources offer the backends ---------------------------------------

namespace detail {

// Records a failure text for lastError().
void setError(const std::string& text);

// The procedure of the class the system knows by that name (Win32: the atom), or null.
WindowProcedure classProcedure(uintptr_t nativeClass);

// A window was made (+1) or has ended (-1), as the system tells it (Win32 ends a window
// on its own too): the count liveWindowCount() gives.
void countWindow(int change);

// The mode setFullscreenMode set is no longer in force (SDL: the switch failed when the
// fullscreen window was shown).
void forgetDisplayMode();

// ---- the seams of test_hooks.h, in test builds only --------------------------------------

// The shared front is compiled twice: into the shipped programs without the seams, where
// nothing can be made to fail, and with them for the tests (ZENTRIVO_TEST_HOOKS, with
// test_hooks.cpp). The checks below stand in discarded branches of the shipped build.
#ifdef ZENTRIVO_TEST_HOOKS
constexpr bool kTestHooks = true;
#else
constexpr bool kTestHooks = false;
#endif

// True when the step was made to fail by a test.
bool stepFails(testing::Step step);
// True when a test lets the display take any mode.
bool anyModeAccepted();
// The handler a test gave for message boxes, or null.
testing::BoxHandler boxHandler();

// A message that ends the run in a box titled "Error" with the exclamation icon, shown
// over the desktop given back, the program's windows hidden (a fullscreen window, topmost
// in the switched mode, would cover it), where a box can be shown: the backend can show
// one (`shown`), or a test takes it.
void showEndingBox(const std::string& text, bool shown);

}  // namespace detail
}  // namespace platform
