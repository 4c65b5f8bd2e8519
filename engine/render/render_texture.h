// Render textures on the 3D device: a material's texture made a render target, and mesh nodes
// drawn into it from a camera node, untextured and unlit, over black, as silhouettes that the
// material then shows like any texture. The software path has none. Internal to the engine.
#pragma once

#include "engine/core/qx_core.h"

struct QxTextureRecord;

// Drops the texture's device copy, marks it a render target and makes it resident again as one
// (usable by the device, filled with black); 1 when resident.
int QxTextureMakeRenderTarget(QxTextureRecord& texture);
// Draws the mesh nodes of the list (triangles-only meshes with their own vertices) into the
// material's first texture frame from the camera node, inside a 2-pixel border, after clearing
// it to black when asked; 1 when drawn. 0 when the material, its render-target frame or the
// camera is missing, or the device refuses the viewport (the back surface is the target again).
int QxRenderToTexturePass(const QxHandle* nodes, int count, QxHandle material, QxHandle camera, int clear);
