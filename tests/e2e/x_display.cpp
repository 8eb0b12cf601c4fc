// Xlib and RandR requests for the end-to-end tests.
#include "tests/e2e/x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <cstring>

namespace e2e {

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
  if (resources == nullptr || resources->noutput < 1) return false;
  // Timings of the usual 60 Hz mode; Xvfb only needs them to be consistent.
  XRRModeInfo mode;
  std::memset(&mode, 0, sizeof mode);
  mode.width = static_cast<unsigned>(width);
  mode.height = static_cast<unsigned>(height);
  mode.dotClock = 40000000;
  mode.hSyncStart = mode.width + 40;
  mode.hSyncEnd = mode.width + 168;
  mode.hTotal = mode.width + 256;
  mode.vSyncStart = mode.height + 1;
  mode.vSyncEnd = mode.height + 5;
  mode.vTotal = mode.height + 28;
  std::string name = std::to_string(width) + "x" + std::to_string(height);
  mode.name = name.data();
  mode.nameLength = static_cast<unsigned>(name.size());
  const RRMode id = XRRCreateMode(display_, root, &mode);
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
  const bool ok = current < count;
  if (ok) {
    width = sizes[current].width;
    height = sizes[current].height;
  }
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
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
  return sent != 0;
}

bool XDisplay::minimise(unsigned long window) {
  if (display_ == nullptr) return false;
  // With no window manager to act on the iconify request, unmapping is what it would do.
  XIconifyWindow(display_, window, DefaultScreen(display_));
  XUnmapWindow(display_, window);
  XSync(display_, False);
  return true;
}

bool XDisplay::restore(unsigned long window) {
  if (display_ == nullptr) return false;
  XMapRaised(display_, window);
  XSync(display_, False);
  return true;
}

}  // namespace e2e
