// Viewports and the screen: the rectangles of the back surface the scene is drawn into, their
// cameras, backgrounds and overlays, and reading the back surface. Viewports are named by
// handles (slot | 0x04000000); handle 0 names the world's current viewport. Every operation
// does nothing (or returns 0) while the engine is not ready or the handle does not resolve.
#pragma once

#include <cstdint>

#include "engine/core/qx_core.h"

// ---- Viewports ----
// Looks through the camera node (0 = the node under construction); a handle that is no node
// removes the camera, and the viewport then renders only its clear and overlays.
void QxViewportSetCamera(QxHandle viewport, QxHandle node);
