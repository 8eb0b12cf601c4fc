// The one rendering context: the stereo camera, the texture table with its name
// map, the letterbox and the ten render targets. Scenes receive it by reference;
// demoContext() is the process-wide instance, replaced at every start-up.
//
// Construction sets the camera defaults and registers "rtt0".."rtt9" in slots
// 90..99; their GL textures are made only when a GL context is current (the
// process-wide instance is built before any exists, so start-up assigns it a new
// context built in the pass's GL context). Pictures: render/jpeg_texture.h and
// render/texture_list.h; the render-target creation: render/render_targets.h.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

// One entry of the texture table.
struct TextureSlot {
  GLuint glName = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool flipped = false;   // row 0 is the picture's top row (JPEG textures)
};

// Turns position, target and field of view into one eye's view, projection and
// colour mask. Setters only store; nothing reaches GL until apply().
class StereoCamera {
 public:
  StereoCamera();

  void setFov(float degrees);
  void setTarget(float x, float y, float z);
  void setPosition(float x, float y, float z);
  void setEyeOffset(float offset);
  void setStereo(bool on);

  // eye 1: first pass (red in stereo), eye 0: second pass (cyan).
  void apply(int32_t eye) const;

  float fov = 0.0f;
  float target[3] = {0.0f, 0.0f, 0.0f};
  float position[3] = {0.0f, 0.0f, 0.0f};
  float eyeOffset = 0.0f;
  bool stereo = true;
};

constexpr int32_t kTextureSlotCount = 100;
constexpr int32_t kFirstRenderTargetSlot = 90;   // slots 90..99 are "rtt0".."rtt9"
constexpr int32_t kRenderTargetCount = 10;
constexpr int32_t kRenderTargetSize = 512;

class DemoContext {
 public:
  DemoContext();
  DemoContext(const DemoContext&) = delete;
  DemoContext& operator=(const DemoContext& other);   // member by member; no GL calls

  // ---- camera and frame
  void setStereo(bool on);
  void endFrame();   // all colour channels writable again

  // ---- texture registry
  int32_t loadTexture(const char* file, const char* name);   // returns the slot
  GLuint textureId(std::string_view name) const;               // 0 for an unknown name
  int32_t slotIndex(std::string_view name) const;              // -1 for an unknown name

  // ---- render targets, letterbox and overlays
  void setRenderTargetViewport();
  void copyToTarget(std::string_view name);
  void setLetterbox(float width, float height);
  void applyLetterbox();
  void drawOverlay(std::string_view name);

  StereoCamera camera;
  float aspect = 0.0f;
  int32_t textureCount = 0;
  TextureSlot slots[kTextureSlotCount];
  std::map<std::string, int32_t, std::less<>> names;
};

// The process-wide context.
DemoContext& demoContext();
