// The piece's fixed function over OpenGL ES 2.0: the GL 1.1 and GLU entry points that the
// scenes, render/, mesh/, demo/, app/, particles/ and the capture tool call (es2/include/GL/),
// with the meaning GL 1.1 gives them for the way the piece uses them, drawn with ES 2.0 core
// alone (GLSL ES 1.00 shaders, vertex and index buffers, no extension), so that the same
// code runs wherever only ES 2 or WebGL 1 is offered. Chosen when the program is built
// (-DZENTRIVO_GL=es2); the GL 1.1 builds do not contain it.
//
// How it works: the layer keeps the fixed-function state itself (matrix stacks, current
// colour, normal and texture coordinate, light 1, fog, point size, line width) and passes the
// rest (blending, depth, scissor, colour mask, textures) straight to ES 2. glBegin/glEnd fill
// a vertex array (grown once to the largest draw), and consecutive batches are merged into one
// draw as Mesa's GL 1.1 merges them: held while nothing between them changes what a draw uses,
// drawn when something does (or Mesa's own buffer of vertices would be full), with one call
// from a stream buffer given new storage each time, so a steady frame allocates nothing of
// ours. Quads become triangles through index buffers, split as Mesa's llvmpipe splits them:
// 0 1 2, 0 2 3 in a segment of 4096 vertices of a draw wholly inside the clip volume,
// 0 1 3, 1 2 3 in one that reaches past it and in display lists. A display
// list is recorded once into a vertex buffer of its own and drawn with one call. Each
// combination of texturing, lighting, fog, points and wide lines has a shader of its own,
// compiled on first use. The vertex colour is clamped before it is interpolated; lighting is
// computed per vertex, and fog per fragment from the eye-space depth |z|, as Mesa's GL 1.1
// does on llvmpipe. Lines wider than the implementation draws are drawn as quads that cover
// the pixels of llvmpipe's aliased wide lines (clipped to the viewport first, the diamond-exit
// rule at their ends, the pixel centres within half the width across them, picked in the
// fragment shader whatever the rasteriser's precision). What was measured: docs/es2-layer.md.
//
// Left out on purpose, since the piece never asks for them: other lights than light 1,
// materials other than GL's defaults, colour material, specular and spot lights, two-sided
// lighting, flat shading, linear fog and fog modes other than GL_EXP, line smoothing (only
// its disabling is accepted), stippling, polygon modes, texture environments other than
// GL_MODULATE, 1D and 3D textures, texture generation, the accumulation and stencil buffers,
// feedback and selection, raster positions and bitmaps, client vertex arrays, nested lists,
// GL_COMPILE_AND_EXECUTE, glPushAttrib of a subset (every call saves all the state the
// layer keeps), a texture matrix that changes q, and GL errors of its own (a stack that
// would overflow is left as it is; glGetError reports ES 2's). One context at a time: the
// state belongs to the last attached context.
#pragma once

namespace es2 {

// Looks an ES 2 entry point up by its name (SDL_GL_GetProcAddress, eglGetProcAddress,
// emscripten_webgl_get_proc_address...).
using Loader = void* (*)(const char* name);

// To be called by the platform once a new context is current: the ES 2 calls are looked
// up, the layer's buffers made, and the state set to GL's initial values. A second call
// for the same context does nothing. False (with lastError) when an entry point is missing.
bool attach(const void* context, Loader loader);

// To be called by the platform when that context is deleted: the layer forgets its state
// (the context's objects go with it). No GL call is made.
void detach(const void* context);

// Why attach last failed.
const char* lastError();

// To be called by the platform before it shows a frame: the layer holds consecutive batches of
// immediate mode to draw them together, as Mesa's GL 1.1 does, and draws what it still holds
// here, as GL 1.1 does at a swap.
void drawHeld();

// Draws every line wider than `width` as quads (the layer's own wide lines), as on an
// implementation whose widest line is that; a negative width gives back the implementation's
// own limit. For tests of the quads on a renderer that draws wide lines itself.
void setLineWidthLimit(float width);

}  // namespace es2
