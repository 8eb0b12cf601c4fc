// The stereo camera: position, target and field of view turned into one eye's view,
// projection and colour mask. Setters only store; nothing reaches GL until apply().
#pragma once

namespace render {

// The two views of a frame. In anaglyph mode the left eye is drawn first and in
// red, the right eye second in green and blue; in mono the left eye is the only pass,
// in all colours.
enum class Eye { kRight = 0, kLeft = 1 };

class StereoCamera {
 public:
  StereoCamera();

  void setFov(float degrees);
  void setTarget(float x, float y, float z);
  void setPosition(float x, float y, float z);
  void setEyeOffset(float offset);
  void setStereo(bool on);

  void apply(Eye eye) const;

  float fov = 0.0f;
  float target[3] = {0.0f, 0.0f, 0.0f};
  float position[3] = {0.0f, 0.0f, 0.0f};
  float eyeOffset = 0.0f;
  bool stereo = true;
};

}  // namespace render
