// What the layer keeps between calls, shared by its units: the fixed-function state GL 1.1
// would keep (saved whole by glPushAttrib), the matrix stacks, the vertex batch of the
// glBegin in progress, the display lists, and the ES 2 objects that draw them.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <vector>

namespace es2 {

// One vertex as glVertex takes it: the position and the current values of that moment.
struct Vertex {
  float position[3];
  float colour[4];
  float normal[3];
  float texCoord[2];
};

// A 4 by 4 matrix in GL's column order (element [column * 4 + row]).
struct Matrix {
  float m[16];
};

constexpr int kStackDepth = 32;
struct MatrixStack {
  Matrix entries[kStackDepth];
  int top = 0;
  Matrix& current() { return entries[top]; }
};

// The state glPushAttrib saves and glPopAttrib gives back.
struct FixedState {
  // Current values.
  float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float normal[3] = {0.0f, 0.0f, 1.0f};
  float texCoord[2] = {0.0f, 0.0f};
  // Switches.
  bool texture2D = false;
  bool lighting = false;
  bool light1 = false;
  bool fog = false;
  bool blend = false;
  bool depthTest = false;
  bool scissorTest = false;
  // Light 1 (position in eye coordinates, as glLightfv placed it).
  float lightAmbient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float lightDiffuse[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float lightPosition[4] = {0.0f, 0.0f, 1.0f, 0.0f};
  // Fog.
  float fogColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float fogDensity = 1.0f;
  float fogStart = 0.0f;
  float fogEnd = 1.0f;
  GLenum fogMode = GL_EXP;
  // Rasterisation and the framebuffer.
  float pointSize = 1.0f;
  float lineWidth = 1.0f;
  GLboolean colourMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
  GLenum blendSource = GL_ONE;
  GLenum blendDestination = GL_ZERO;
  GLenum depthFunc = GL_LESS;
  GLint viewport[4] = {0, 0, 0, 0};
  GLint scissor[4] = {0, 0, 0, 0};
  float clearColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float clearDepth = 1.0f;
  GLuint texture = 0;
  GLenum matrixMode = GL_MODELVIEW;
};

// A recorded display list: its own vertex buffer, drawn as one triangle list, points or
// line strips in `ranges`; which current values its vertices carry, and what the list
// leaves current after it is called.
struct Range {
  GLenum mode;
  int first;
  int count;
};
struct DisplayList {
  unsigned buffer = 0;
  std::vector<Range> ranges;
  bool carriesColour = false, carriesNormal = false, carriesTexCoord = false;
  bool setsColour = false, setsNormal = false, setsTexCoord = false;
  float colour[4], normal[3], texCoord[2];
};

// Groups of shader inputs, each with a count of its changes, so a program is given only
// what changed since it last drew.
enum Group { kTransform, kLight, kFog, kPoint, kLine, kGroupCount };

struct Layer {
  const void* context = nullptr;
  FixedState fixed;
  std::vector<FixedState> attribStack;
  MatrixStack modelview, projection, texture;
  uint32_t changes[kGroupCount] = {};

  // Immediate mode (merge.cpp): the glBegin in progress (mode, or -1 outside); the vertices
  // of the batches ended and not yet drawn, then those of the one in progress (from
  // batchFirst), their mode (-1: none held) and where each of their line strips ends; and
  // Mesa's vertex format since its last draw (Given bits) with the bytes its draws have
  // taken of its buffer.
  int begun = -1;
  std::vector<Vertex> held;
  int heldMode = -1;
  int batchFirst = 0;
  std::vector<int> stripEnds;
  unsigned format = 0;
  int mesaUsed = 0;

  // Lists: index = name - 1. The one being recorded (0 when none), with the current values
  // its commands set so far and whether they were set before its first vertex.
  std::vector<DisplayList> lists;
  GLuint recording = 0;
  std::vector<Vertex> recorded;
  FixedState listCurrent;
  bool listSetColour = false, listSetNormal = false, listSetTexCoord = false;
  bool listHasVertex = false;

  // Pixel store (the layer converts pixels itself).
  GLint unpackAlignment = 4;
  GLint packAlignment = 4;

  // Implementation limits, and the widest line drawn by ES 2 itself.
  float lineWidthMax = 1.0f;
  float lineWidthLimit = -1.0f;

  char version[160] = "";
};

extern Layer layer;

// Matrices (matrices.cpp).
Matrix identity();
Matrix multiply(const Matrix& a, const Matrix& b);
MatrixStack& currentStack();
// The combined matrices the shaders take, brought up to date when the transform changed.
struct Transform {
  Matrix modelviewProjection;
  Matrix modelview;
  float normalMatrix[9];
  Matrix texture;
};
const Transform& transform();
void transformPoint(const Matrix& m, const float in[4], float out[4]);

// What a vertex of a batch was given inside its glBegin/glEnd, as bits of Mesa's format.
enum Given : unsigned { kGivenPosition3 = 1, kGivenColour = 2, kGivenNormal = 4, kGivenTexCoord = 8 };

// Immediate mode's batches (merge.cpp), merged into draws as Mesa's GL 1.1 merges them.
void beginBatch(GLenum mode);
void addToBatch(const Vertex& v, bool threeD);
// An attribute given inside glBegin/glEnd, or outside (where one Mesa's format lacks ends its
// draw).
void giveInBatch(Given attribute);
void giveOutside(Given attribute);
void endBatch();
// Draws the batches held. Every entry point calls it before it changes what a draw uses, as
// Mesa draws what it holds then; calls that change nothing leave them held, as in Mesa.
void flushBatches();

// Drawing (draw.cpp): one of Mesa's draws of immediate mode, vertices of one primitive kind
// (GL_QUADS, GL_TRIANGLES, GL_POINTS, GL_LINE_STRIP: each strip up to its end in
// `stripEnds`, the last up to `count`), or a recorded list from its buffer.
void drawVertices(GLenum mode, const Vertex* vertices, int count, const std::vector<int>& stripEnds);
void drawList(const DisplayList& list);
// A new vertex buffer holding `count` vertices, for a list.
unsigned storeVertices(const Vertex* vertices, int count);
// Makes the ES 2 objects of a newly attached context; false with a reason on failure.
bool makeDrawingObjects(const char** error);
void forgetDrawingObjects();

// Sends the framebuffer state of `fixed` to ES 2 (after glPopAttrib, at attach).
void applyServerState(const FixedState& fixed);

}  // namespace es2
