// A direct Xlib connection to the test display, for what xdotool cannot do: give the
// screen a second mode (so a fullscreen switch changes the screen's size and leaving it
// switched is visible after the program ends), read the screen's size, ask a window to
// close as a window manager would, minimise or restore it, see what a window manager
// made of it (its frame, what is stacked above it, where the focus is), and read the
// screen's pixels at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/demo_driver.h"
#include "tests/e2e/screen_picture.h"
#include "tests/e2e/x_session.h"

typedef struct _XDisplay Display;

namespace e2e {

class XDisplay {
 public:
  XDisplay() = default;
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  // Opens a connection; it stays open (and so do the modes it added) until destroyed.
  bool open(const XSession& x);
  // Adds a width by height mode to the screen's one output; the screen keeps its size.
  bool addMode(int width, int height);
  // The screen's current size.
  bool screenSize(int& width, int& height);
  // Sends WM_DELETE_WINDOW, the close request of a window manager.
  bool requestClose(unsigned long window);
  // Minimises the window (the ICCCM iconify request).
  bool minimise(unsigned long window);
  // Maps the window again: restored from minimised.
  bool restore(unsigned long window);

  // True while a window manager runs on the display.
  bool managed();
  // The top-level window holding the window: a manager's frame, or the window itself.
  unsigned long topLevel(unsigned long window);
  // The window's place and size on the screen; false when it does not exist.
  bool geometry(unsigned long window, int& x, int& y, int& width, int& height);
  // The top-level windows shown above this top-level window.
  int shownAbove(unsigned long topLevelWindow);
  // The window that has the keyboard focus (0: none).
  unsigned long focus();

  // The pictures of the window's icon, as a program sets them for the task switcher and
  // the taskbar (_NET_WM_ICON): each width, height and ARGB pixels, rows top first.
  struct IconPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
  };
  std::vector<IconPicture> icon(unsigned long window);

  // The whole screen as it is now, read straight from the server: a few milliseconds, where
  // a screenshot through ffmpeg starts a process (a second or more on a busy machine).
  bool grab(Picture& out);

 private:
  Display* display_ = nullptr;
};

// The whole screen of the display as it is now (XDisplay::grab), also written to the picture
// folder as `name`.png for people to look at; false when it cannot be read.
bool lookAtScreen(const XSession& x, const std::string& name, Picture& out);

// The window's area of the screen as it is now, also written to the picture folder as
// `name`.png; false when it cannot be read or the window is not all on the screen.
bool lookAtWindow(const XSession& x, const XWindow& window, const std::string& name, Picture& out);

// A frame of the piece: lit and dark in parts, not a black window or a plain background.
bool showsThePiece(const Picture& picture);

// Looks at the screen (or at the window's area) until it shows the piece (true, with that
// picture in out, the last look kept as `name`.png), or the program ends or `seconds` pass
// first: the evidence that the piece is drawing, which a test waits for before it acts on it.
bool waitForPieceOnScreen(const XSession& x, Launched& program, const std::string& name,
                          Picture& out, double seconds = kStepSeconds);
bool waitForPieceInWindow(const XSession& x, Launched& program, const XWindow& window,
                          const std::string& name, Picture& out, double seconds = kStepSeconds);

// Whether the picture is the generator's icon of its size (the build folder's
// icons/zentrivo-SIZE.png), pixel by pixel within `tolerance` a channel: the colour where
// the icon is not transparent, and the alpha. False with the first difference in why.
bool isGeneratorIcon(const XDisplay::IconPicture& picture, int tolerance, std::string& why);

}  // namespace e2e
