// The software render pass: a viewport's scene drawn into the locked back surface by the
// engine's own rasteriser (qx_soft_raster.h). Vertices are transformed and lit once per node
// and frame, back faces and triangles behind the eye are dropped, and each triangle goes to a
// clipping routine or straight to a span family. Internal to the engine.
#pragma once

#include <cstdint>

#include "engine/render/qx_soft_raster.h"
#include "platform/display_result.h"

struct QxViewport;
struct QxNode;
struct QxLightCompanion;
struct QxCameraPayload;

// Draws the viewport's scene from its camera (QxViewportRender on the software path): nothing
// when a surface is lost, the viewport lies off the screen or the back surface cannot be locked.
// The nodes drawn without the depth test are drawn after all the others, so they show over them.
void QxSwRenderViewport(QxViewport* viewport, int clearColour, int clearDepth);

// Fills the viewport's rectangle of the back surface with its background, clamped to the screen
// (rows doubled in half-height rendering); the blit's result.
platform::Result QxSoftClearViewport(const QxViewport& viewport);

// Keys every texture frame of the materials a mesh or billboard node draws with: on, the entry
// drawn as black becomes transparent; off, none. Returns how many materials were keyed.
int QxSoftSetColorKey(const QxNode& node, int on);

// What a material gives the span families: its current software texture (null when untextured),
// its colour ramp and its largest ambient component.
struct QxSwMaterial {
  const QxSoftTexture* texture = nullptr;
  const std::uint16_t* ramp = nullptr;
  float largestAmbient = 0.0f;
};
// The material of a primitive's slot; a slot outside 0..5119 or an empty one gives the world's
// default material.
QxSwMaterial QxSwMaterialOf(int slot);

// The software light records the pass gathered: the first `count` of the world's 64 light
// companions, each holding a light's payload and its view-space position and direction.
struct QxSwLights {
  const QxLightCompanion* records[64] = {};
  int count = 0;
};

// What the pass keeps while it draws the nodes of one viewport.
struct QxSwPass {
  // The viewport's rectangle in drawing rows, inclusive: a triangle with a vertex outside it
  // (or outside the depth range) is clipped.
  std::int32_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
  const QxCameraPayload* camera = nullptr;
  QxSwLights lights;
  float ambientLuminance = 0.0f;  // the world's software ambient level
  float ambientTerm = 0.0f;       // the current material's largest ambient x luminance x 255
};

// ---- Vertices ----
// Light intensity 0..255 of a view-space point with a view-space normal: the lights' sum
// (stopping once it exceeds 1) x 255 plus the ambient term, at most 255.
std::int32_t QxSwVertexIntensity(const float* position, const float* normal, const QxSwLights& lights,
                                 float ambientTerm);
// Transforms one vertex (8 floats) of the node's mesh into out: view position, screen point and
// depth through g_qxSoft's projection and screen mapping (depth 0xFFFFFF and intensity 255
// behind the eye), texture coordinates, and the intensity (255 when the node's lighting is off
// or the mesh has lit vertices). Screen-space meshes take x, y, z as given, y halved (truncated
// first) in half-height rendering.
void QxSwTransformVertex(const QxNode& node, const float* vertex, const QxSwPass& pass, QxSoftVertex& out);

// ---- Nodes ----
// Draws the first drawn-primitive-limit triangles of a mesh node whose view matrix is set;
// clip 0 draws every triangle without clipping (the node's box lies inside the view volume).
// A node whose first texture stage clamps (render option 10 = 2) has its textured triangles that
// reach past the texture cut at its edges (QxSoftClampDrawTextured); the others repeat it.
void QxSwDrawMesh(QxNode& node, QxSwPass& pass, int clip);
// Draws a billboard node whose view matrix is set as two clipped textured triangles, unless its
// origin lies outside the camera's clip distances.
void QxSwDrawBillboard(QxNode& node, const QxSwPass& pass);
