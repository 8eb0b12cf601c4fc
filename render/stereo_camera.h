// The stereo camera: position, target and field of view turned into one eye's view,
// projection and colour mask. Setters only store; nothing reaches GL until apply().
#pragma once

#include <cstdint>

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
