// Xlib and RandR requests for the end-to-end tests.
#include "tests/e2e/x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/support/png_reader.h"
#include "tests/support/png_writer.h"

namespace e2e {

// Sends Xlib and RandR requests over one connection and reads back what the server holds. open()
// must succeed first: while display_ is null, the other methods return their failure value.
// Requests that change something end in XSync, so the server has handled them when the method
// returns. grab() turns the root window's image into packed RGB; the lookAt functions open a
// connection of their own for each look, save the picture as a PNG and hand it back, and the
// waitForPiece functions repeat such a look until the picture passes showsThePiece.
// isGeneratorIcon checks what icon() read against a PNG in the build folder.
XDisplay::~XDisplay() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

bool XDisplay::open(const XSession& x) {
  display_ = XOpenDisplay(x.display().c_str());
  return display_ != nullptr;
}

bool XDisplay::addMode(int width, int height) {
  if (display_ == nullptr) return false;
  const ::Window root = DefaultRootWindow(display_);
  XRRScreenResources* resources = XRRGetScreenResources(display_, root);
  // The new mode is attached to the first output below, so a screen without outputs has nowhere to
  // put it.
  if (resources == nullptr || resources->noutput < 1) return false;
  // Timings of the usual 60 Hz mode; Xvfb only needs them to be consistent.
  XRRModeInfo mode;
  // The fields not set below, such as the mode flags, must be zero and not stack leftovers, since
  // the whole struct describes the mode.
  std::memset(&mode, 0, sizeof mode);
  mode.width = static_cast<unsigned>(width);
  mode.height = static_cast<unsigned>(height);
  // For 800x600 the totals come to 1056 by 628, and 40000000 / (1056 * 628) is about 60.3 Hz. The
  // clock and the margins are fixed, so another size gets another rate: 640x480 comes to about 88
  // Hz.
  mode.dotClock = 40000000;
  mode.hSyncStart = mode.width + 40;
  mode.hSyncEnd = mode.width + 168;
  mode.hTotal = mode.width + 256;
  mode.vSyncStart = mode.height + 1;
  mode.vSyncEnd = mode.height + 5;
  mode.vTotal = mode.height + 28;
  std::string name = std::to_string(width) + "x" + std::to_string(height);
  // The mode borrows the string's buffer, so `name` has to outlive the XRRCreateMode call.
  mode.name = name.data();
  mode.nameLength = static_cast<unsigned>(name.size());
  const RRMode id = XRRCreateMode(display_, root, &mode);
  // Creating a mode only makes it known to the screen; the output must list it too before a switch
  // can select it.
  XRRAddOutputMode(display_, resources->outputs[0], id);
  XSync(display_, False);
  XRRFreeScreenResources(resources);
  return id != 0;
}

bool XDisplay::screenSize(int& width, int& height) {
  if (display_ == nullptr) return false;
  // The size as the server has it now (the Display's own copy is from connection time).
  XRRScreenConfiguration* config = XRRGetScreenInfo(display_, DefaultRootWindow(display_));
  if (config == nullptr) return false;
  Rotation rotation;
  const SizeID current = XRRConfigCurrentConfiguration(config, &rotation);
  int count = 0;
  XRRScreenSize* sizes = XRRConfigSizes(config, &count);
  // `current` is an index into the list of sizes, which may be empty; the check keeps the read
  // inside it.
  const bool ok = current < count;
  if (ok) {
    width = sizes[current].width;
    height = sizes[current].height;
  }
  // `sizes` points into config, so the width and height are copied out before this call.
  XRRFreeScreenConfigInfo(config);
  return ok;
}

bool XDisplay::requestClose(unsigned long window) {
  if (display_ == nullptr) return false;
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  // Format 32 means the data is read as longs: l[0] names the protocol asked for, l[1] is the time
  // stamp.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With no event mask the event goes to the client that created the window. The status only says
  // that the event could be sent, not that the program took it or closed.
  const Status sent = XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
  return sent != 0;
}

bool XDisplay::minimise(unsigned long window) {
  if (display_ == nullptr) return false;
  // With no window manager to act on the iconify request, unmapping is what it would do.
  XIconifyWindow(display_, window, DefaultScreen(display_));
  // Under a manager the window must stay mapped here: a manager takes a plain unmap for a
  // withdrawn window, not for a minimised one.
  if (!managed()) XUnmapWindow(display_, window);
  XSync(display_, False);
  return true;
}

bool XDisplay::restore(unsigned long window) {
  if (display_ == nullptr) return false;
  XMapRaised(display_, window);
  XSync(display_, False);
  return true;
}

namespace {
// The 32-bit items of a window's property of that type (Xlib hands them over as longs), at
// most `most`; empty when it has none.
std::vector<unsigned long> propertyItems(Display* display, ::Window window, const char* name, Atom itemType,
                                         long most) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(display, name, False);
  // `most` counts 32-bit units, not bytes. When the property is absent or of another type the
  // count stays 0, so the caller gets an empty list.
  const int got = XGetWindowProperty(display, window, property, 0, most, False, itemType, &type, &format,
                                     &count, &after, &data);
  std::vector<unsigned long> items;
  // Only format 32 data is laid out as longs; reading format 8 or 16 data through this cast would
  // run past its end.
  if (got == Success && format == 32 && data != nullptr) {
    const auto* first = reinterpret_cast<const unsigned long*>(data);
    items.assign(first, first + count);
  }
  if (data != nullptr) XFree(data);
  return items;
}
}  // namespace

// Asks the server anew at each call, so the answer follows a manager that starts later on the same
// connection.
bool XDisplay::managed() {
  return display_ != nullptr &&
         propertyItems(display_, DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1).size() == 1;
}

std::vector<XDisplay::IconPicture> XDisplay::icon(unsigned long window) {
  std::vector<IconPicture> pictures;
  if (display_ == nullptr) return pictures;
  const std::vector<unsigned long> items = propertyItems(display_, window, "_NET_WM_ICON", XA_CARDINAL, 1L << 24);
  // Picture after picture: width, height, then its pixels.
  for (size_t at = 0; at + 2 <= items.size();) {
    // A 2x1 picture is stored as 2, 1, p0, p1: `at` goes from 0 to 2 past the sizes, then to 4
    // past the pixels, where the next picture starts.
    IconPicture picture;
    picture.width = static_cast<int>(items[at]);
    picture.height = static_cast<int>(items[at + 1]);
    at += 2;
    const size_t pixels = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    // The sizes come from the program that set the property. An empty picture, or one that claims
    // more pixels than are left, ends the walk; the pictures read before it are kept.
    if (picture.width <= 0 || picture.height <= 0 || at + pixels > items.size()) break;
    // A long can be wider than the pixel it carries; the cast keeps the low 32 bits, the ARGB
    // value.
    for (size_t i = 0; i < pixels; ++i) picture.argb.push_back(static_cast<uint32_t>(items[at + i]));
    at += pixels;
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

unsigned long XDisplay::topLevel(unsigned long window) {
  if (display_ == nullptr) return 0;
  const ::Window root = DefaultRootWindow(display_);
  ::Window current = window;
  for (;;) {
    ::Window rootReturn = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, current, &rootReturn, &parent, &children, &count) == 0) return 0;
    if (children != nullptr) XFree(children);
    // With root > frame > client, a call for the client climbs once and returns the frame. The
    // root itself has parent 0 and is returned as it is.
    if (parent == root || parent == 0) return current;
    current = parent;
  }
}

bool XDisplay::geometry(unsigned long window, int& x, int& y, int& width, int& height) {
  if (display_ == nullptr) return false;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display_, window, &attributes) == 0) return false;
  ::Window child = 0;
  // The position in the attributes is relative to the parent, which may be a manager's frame, so
  // the window's own origin is translated to root coordinates instead.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  width = attributes.width;
  height = attributes.height;
  return true;
}

int XDisplay::shownAbove(unsigned long topLevelWindow) {
  if (display_ == nullptr) return -1;
  ::Window rootReturn = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display_, DefaultRootWindow(display_), &rootReturn, &parent, &children, &count) == 0) {
    return -1;
  }
  // The children come bottom first.
  int above = -1;
  for (unsigned i = 0; i < count; ++i) {
    if (children[i] == topLevelWindow) {
      // Counting starts here, so -1 is left when the window is not a child of the root. For
      // children a, w, b, c with c unmapped, the answer for w is 1.
      above = 0;
      continue;
    }
    XWindowAttributes attributes;
    // Testing `above` first spares a round trip for each window below. Windows one pixel wide or
    // high are not counted, even when mapped.
    if (above >= 0 && XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
        attributes.map_state == IsViewable && attributes.width > 1 && attributes.height > 1) {
      ++above;
    }
  }
  if (children != nullptr) XFree(children);
  return above;
}

namespace {
// Requests the server refused while countFailedRequest was the error handler.
int failedRequests = 0;
// Xlib's default handler ends the process on a refused request; this one lets it go on, and grab()
// compares the count before and after.
int countFailedRequest(Display*, XErrorEvent*) {
  ++failedRequests;
  return 0;
}
}  // namespace

bool XDisplay::grab(Picture& out) {
  if (display_ == nullptr) return false;
  // The root window's size now (the Display's own copy is from connection time).
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (XGetGeometry(display_, DefaultRootWindow(display_), &root, &x, &y, &width, &height, &border,
                   &depth) == 0) {
    return false;
  }
  // A mode switch can change the screen's size between the two requests: the image then
  // fails (BadMatch), which is a look that failed, not the end of the test program.
  XSync(display_, False);
  // The sync above has delivered errors of earlier requests to the old handler, so a rise in the
  // count from here on belongs to the image request.
  const int failedBefore = failedRequests;
  const auto previousHandler = XSetErrorHandler(countFailedRequest);
  XImage* image = XGetImage(display_, root, 0, 0, width, height, AllPlanes, ZPixmap);
  // Brings in any outstanding error while the counting handler is still installed; the handler is
  // shared by the whole process, so it is put back right after.
  XSync(display_, False);
  XSetErrorHandler(previousHandler);
  if (image != nullptr && failedRequests != failedBefore) {
    XDestroyImage(image);
    image = nullptr;
  }
  if (image == nullptr) return false;
  // Xvfb's 24-bit screens come as 32-bit pixels, blue first.
  const bool bgrx = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 &&
                    image->green_mask == 0xff00 && image->blue_mask == 0xff &&
                    image->byte_order == LSBFirst;
  if (!bgrx) {
    XDestroyImage(image);
    return false;
  }
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.rgb.resize(static_cast<size_t>(width) * height * 3);
  uint8_t* to = out.rgb.data();
  for (unsigned row = 0; row < height; ++row) {
    // Rows are found by bytes_per_line, since a row in the image may be padded beyond its pixels.
    const auto* from = reinterpret_cast<const uint8_t*>(image->data) + static_cast<size_t>(row) * image->bytes_per_line;
    for (unsigned column = 0; column < width; ++column, to += 3) {
      // The source bytes are blue, green, red and one unused; the picture wants red, green, blue.
      to[0] = from[4 * column + 2];
      to[1] = from[4 * column + 1];
      to[2] = from[4 * column];
    }
  }
  XDestroyImage(image);
  return true;
}

unsigned long XDisplay::focus() {
  if (display_ == nullptr) return 0;
  ::Window focused = 0;
  int revert = 0;
  XGetInputFocus(display_, &focused, &revert);
  // Besides a window this can be PointerRoot, the value 1, when the focus follows the pointer.
  return focused;
}

bool lookAtScreen(const XSession& x, const std::string& name, Picture& out) {
  XDisplay display;
  if (!display.open(x) || !display.grab(out)) return false;
  testing_support::writePng(testing_support::pictureFolder() + "/" + name + ".png", out.width,
                            out.height, out.rgb);
  return true;
}

bool lookAtWindow(const XSession& x, const XWindow& w, const std::string& name, Picture& out) {
  XDisplay display;
  Picture screen;
  // The crop below indexes the grabbed screen directly, so a window partly outside it must be
  // refused. Whatever covers the window is in the picture too.
  if (!display.open(x) || !display.grab(screen) || w.x < 0 || w.y < 0 ||
      w.x + w.width > screen.width || w.y + w.height > screen.height) {
    return false;
  }
  out.width = w.width;
  out.height = w.height;
  out.rgb.resize(static_cast<size_t>(w.width) * w.height * 3);
  for (int row = 0; row < w.height; ++row) {
    // On a screen 800 wide, a window at 200,100 has its first row at byte (100 * 800 + 200) * 3 =
    // 240600.
    const uint8_t* from = screen.rgb.data() + (static_cast<size_t>(w.y + row) * screen.width + w.x) * 3;
    std::copy(from, from + static_cast<size_t>(w.width) * 3, out.rgb.data() + static_cast<size_t>(row) * w.width * 3);
  }
  testing_support::writePng(testing_support::pictureFolder() + "/" + name + ".png", out.width,
                            out.height, out.rgb);
  return true;
}

bool showsThePiece(const Picture& picture) {
  const double lit = litShare(picture);
  // Both ends are excluded: a share of exactly 0.05 or 0.95 does not pass.
  return lit > 0.05 && lit < 0.95;
}

bool waitForPieceOnScreen(const XSession& x, Launched& program, const std::string& name,
                          Picture& out, double seconds) {
  // The picture is judged only after a look that succeeded, so an older one left in `out` cannot
  // pass.
  return program.waitFor([&] { return lookAtScreen(x, name, out) && showsThePiece(out); }, seconds);
}

bool waitForPieceInWindow(const XSession& x, Launched& program, const XWindow& window,
                          const std::string& name, Picture& out, double seconds) {
  return program.waitFor(
      [&] { return lookAtWindow(x, window, name, out) && showsThePiece(out); }, seconds);
}

bool isGeneratorIcon(const XDisplay::IconPicture& picture, int tolerance, std::string& why) {
  const std::string path = buildFolder() + "/icons/zentrivo-" + std::to_string(picture.width) + ".png";
  const testing_support::RgbPicture drawn = testing_support::readPngRgba(path);
  if (drawn.rgb.empty() || drawn.width != picture.width || drawn.height != picture.height ||
      picture.argb.size() * 4 != drawn.rgb.size()) {
    why = "no icon of " + std::to_string(picture.width) + "x" + std::to_string(picture.height) + " pixels (" + path + ")";
    return false;
  }
  for (size_t i = 0; i < picture.argb.size(); ++i) {
    const uint32_t p = picture.argb[i];
    // Reorders ARGB to the file's RGBA: 0x80FF4000 becomes 255, 64, 0, 128.
    const int shown[4] = {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF), int(p >> 24)};
    const uint8_t* expected = &drawn.rgb[4 * i];
    // Colour under zero alpha is invisible and may differ. If only one side is transparent the
    // channels are still compared, so the alpha difference shows.
    const bool transparent = expected[3] == 0 && shown[3] == 0;
    for (int c = 0; c < 4 && !transparent; ++c) {
      if (std::abs(shown[c] - int(expected[c])) > tolerance) {
        char text[160];
        std::snprintf(text, sizeof text, "pixel %zu,%zu of the %dx%d icon is RGBA %d,%d,%d,%d, the generator's %d,%d,%d,%d",
                      i % picture.width, i / picture.width, picture.width, picture.height, shown[0], shown[1],
                      shown[2], shown[3], expected[0], expected[1], expected[2], expected[3]);
        why = text;
        return false;
      }
    }
  }
  return true;
}

}  // namespace e2e
