// The letterbox: the largest viewport of the stored aspect centred on the 800 by 600
// screen, where composition draws the render targets and the overlays.
#pragma once

namespace render {

class Letterbox {
 public:
  // Stores width / height as the aspect and applies it.
  void setLetterbox(float width, float height);
  void applyLetterbox() const;

  float aspect = 0.0f;
};

}  // namespace render
