// What the intro, tunnel, ring, greetings and finale tests share: a headless GL
// context with a fresh demo context in it, small textures registered by name,
// stand-in display lists, GL feedback capture and pictures of the render area.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "render/demo_context.h"
#include "render/render_targets.h"
#include "render/vec4.h"
#include "tests/support/gl_context.h"
#include "tests/support/png_writer.h"

namespace scene_test {

// A GL context, the process-wide demo context rebuilt inside it (mono unless asked),
// and the frame's starting point: render-area viewport, identity modelview.
class SceneGL : public ::testing::Test {
 protected:
  void SetUp() override {
    render::demoContext().renew();
    render::demoContext().setStereo(false);
    startPass();
  }

  // What the frame guarantees a scene at the start of a pass.
  void startPass() {
    render::demoContext().setRenderTargetViewport();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  testing_support::HeadlessGL gl_;
};

// A 4 by 4 texture of one colour, registered in the context under `name`.
inline GLuint registerSolidTexture(const char* name, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> rgb(4 * 4 * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = r;
    rgb[i + 1] = g;
    rgb[i + 2] = b;
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  render::DemoContext& context = render::demoContext();
  const int32_t slot = context.textureCount++;
  context.slots[slot].glName = texture;
  context.names[name] = slot;
  return texture;
}

// A display list holding one point at the origin of its model space.
inline GLuint pointAtOriginList() {
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glBegin(GL_POINTS);
  glVertex3f(0, 0, 0);
  glEnd();
  glEndList();
  return list;
}

// Runs `draw` in feedback mode and returns the buffer it filled.
inline std::vector<GLfloat> captureFeedback(GLenum type, const std::function<void()>& draw) {
  std::vector<GLfloat> buffer(1 << 20);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), type, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint used = glRenderMode(GL_RENDER);
  buffer.resize(used < 0 ? 0 : static_cast<size_t>(used));
  return buffer;
}

// Window coordinates of every point token in a GL_3D feedback buffer.
inline std::vector<std::array<double, 3>> feedbackPoints(const std::vector<GLfloat>& buffer) {
  std::vector<std::array<double, 3>> points;
  for (size_t i = 0; i + 3 < buffer.size();) {
    if (buffer[i] != GL_POINT_TOKEN) break;
    points.push_back({buffer[i + 1], buffer[i + 2], buffer[i + 3]});
    i += 4;
  }
  return points;
}

// The matrices and viewport of the current camera applied for eye: apply it again
// after the scene, since scenes restore the modelview they found.
struct CameraView {
  GLdouble modelview[16];
  GLdouble projection[16];
  GLint viewport[4];
};
inline CameraView cameraView(render::Eye eye) {
  render::demoContext().camera.apply(eye);
  CameraView view;
  glGetDoublev(GL_MODELVIEW_MATRIX, view.modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, view.projection);
  glGetIntegerv(GL_VIEWPORT, view.viewport);
  return view;
}

// World position of a window point, through the current camera's matrices.
inline std::array<double, 3> unprojectWithCamera(const std::array<double, 3>& window,
                                                 render::Eye eye) {
  const CameraView v = cameraView(eye);
  std::array<double, 3> world{};
  gluUnProject(window[0], window[1], window[2], v.modelview, v.projection, v.viewport, &world[0],
               &world[1], &world[2]);
  glLoadIdentity();
  return world;
}

// Window position of a world point, through the current camera's matrices.
inline std::array<double, 3> projectWithCamera(const render::Vec4& p, render::Eye eye) {
  const CameraView v = cameraView(eye);
  std::array<double, 3> window{};
  gluProject(p.x, p.y, p.z, v.modelview, v.projection, v.viewport, &window[0], &window[1],
             &window[2]);
  return window;
}

// Writes the 512 by 512 render area to a PNG in the picture folder; returns its path.
inline std::string saveRenderArea(const std::string& name) {
  const std::string path = testing_support::pictureFolder() + "/" + name + ".png";
  testing_support::writePng(path, render::kRenderTargetSize, render::kRenderTargetSize,
                            testing_support::readPixelsTopDown(0, 0, render::kRenderTargetSize,
                                                               render::kRenderTargetSize));
  return path;
}

// RGB of one pixel of the render area, x and y from its lower-left corner.
inline std::array<int, 3> pixelAt(int x, int y) {
  uint8_t rgb[3] = {0, 0, 0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glFinish();
  glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  return {rgb[0], rgb[1], rgb[2]};
}

}  // namespace scene_test
