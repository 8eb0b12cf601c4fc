// Placeholder until the rendering core lands.
#include "render/demo_context.h"

StereoCamera::StereoCamera() = default;
DemoContext::DemoContext() = default;
DemoContext& DemoContext::operator=(const DemoContext&) { return *this; }
DemoContext& demoContext() {
  static DemoContext context;
  return context;
}
