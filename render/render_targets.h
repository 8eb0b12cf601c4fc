// The ten 512 by 512 render targets that every eye pass is copied into. The
// viewport, copy, letterbox and overlay operations are DemoContext members.
#pragma once

class DemoContext;

// Fills slots 90..99 with render targets and registers "rtt0".."rtt9". The GL
// textures are made only when a GL context is current (their names stay 0 otherwise).
void createRenderTargets(DemoContext& context);
