// The one rendering context: the stereo camera (render/stereo_camera.h), the texture
// table with its name map (render/texture_table.h), the letterbox
// (render/letterbox.h) and the ten render targets (render/render_targets.h).
// Scenes receive it by reference; demoContext() is the process-wide instance.
//
// renew() gives it the camera defaults, an empty table and new render targets in
// slots 90..99. Their GL textures are made only when a GL context is current: the
// process-wide instance is built before any exists, so start-up renews it in each
// pass's GL context. Pictures: render/jpeg_texture.h and render/texture_list.h.
#pragma once

#include <string_view>

#include "render/letterbox.h"
#include "render/stereo_camera.h"
#include "render/texture_table.h"

namespace render {

class DemoContext : public TextureTable, public Letterbox {
 public:
  DemoContext();
  DemoContext(const DemoContext&) = delete;
  DemoContext& operator=(const DemoContext&) = delete;

  // Back to the state of a new context, with new render targets; the old ones are
  // left to the GL context they were made in.
  void renew();

  // ---- camera and frame
  void setStereo(bool on);
  void endFrame();   // all colour channels writable again

  // ---- render targets and overlays
  void setRenderTargetViewport();
  void copyToTarget(std::string_view name);
  void drawOverlay(std::string_view name);

  StereoCamera camera;
};

// The process-wide context.
DemoContext& demoContext();

}  // namespace render
