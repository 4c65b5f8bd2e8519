// The render pass on the 3D device. Internal to the engine.
#pragma once

struct QxViewport;

// Whether the pass draws particle sets; off unless engine code switches it on.
extern bool g_hwDrawParticles;

// Clears the viewport and, when it has a camera, draws the world's draw list through it:
// transforms, level of detail, lights, draw order, culling, then meshes, billboards and boxes.
void QxHwRenderViewport(QxViewport& viewport, int clearColour, int clearDepth);
// The per-pass reset: no material bound, opacity 1.0 / 255, the default material without
// texture, every texture one pass idler (up to 256), and every node's computed flag cleared.
void QxHwFrameReset();
// Every visible light node (view matrices computed) as a device light of the viewport, while
// slots last; QxHwRemoveLights takes them out again and frees their slots.
void QxHwAddLights(QxViewport& viewport);
void QxHwRemoveLights(QxViewport& viewport);
// The first free device light slot of 64, marked in use; -1 when all are taken.
int QxLightSlotAlloc();
