// Drawables and pixel formats of a backend whose windows get their framebuffer when they are
// made (SDL picks it with the window, the page with the canvas's context): one drawable per
// window, held as often as it was taken, and one format, for which a request is only checked.
// Shared by those backends' window.cpp; not for code above the layer.
#pragma once

#include "platform/window.h"

namespace platform::detail {

// The window's one drawable (a record with window, format and holds), made at the first take.
template <typename DrawableRecord, typename WindowRecord>
DrawableRecord* takeDrawable(WindowRecord* window) {
  if (window->drawable == nullptr) window->drawable = new DrawableRecord{window, 0, 0};
  ++window->drawable->holds;
  return window->drawable;
}

// Gives back one take; the drawable goes with the last. False when it was not the window's.
template <typename DrawableRecord, typename WindowRecord>
bool giveBackDrawable(WindowRecord* window, DrawableRecord* drawable) {
  if (window == nullptr || drawable == nullptr || window->drawable != drawable) return false;
  if (--drawable->holds == 0) {
    window->drawable = nullptr;
    delete drawable;
  }
  return true;
}

// 1 when the framebuffer meets the request (RGBA, double-buffered, 16, 24 or 32 bits), else 0.
inline int fixedFormatFor(const PixelFormat& request) {
  const bool depthOk = request.colorBits == 16 || request.colorBits == 24 || request.colorBits == 32;
  return request.rgba && request.doubleBuffer && depthOk ? 1 : 0;
}

// Sets format 1 on the drawable; false for another format or a drawable that has one.
template <typename DrawableRecord>
bool setFixedFormat(DrawableRecord* drawable, int format) {
  if (drawable == nullptr || format != 1) return false;
  if (drawable->format != 0 && drawable->format != format) return false;
  drawable->format = format;
  return true;
}

}  // namespace platform::detail
