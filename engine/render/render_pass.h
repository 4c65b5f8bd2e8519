// The steps of the render pass that the 3D-device path and the software path share, in the
// order the pass runs them. Internal to the engine.
#pragma once

#include <cstdint>

struct QxNode;
struct QxViewport;
struct QxCameraPayload;

enum class QxRenderPath { Device, Software };

// ---- Frame set-up ----
// Zeroes the frame statistics (triangles, the third counter, vertices).
void QxRenderStatsReset();
// World space to the camera's space (4x4): the camera's world matrix widened and inverted.
void QxRenderViewMatrix(const QxNode* camera, float* view);
// Runs the level-of-detail selection of every enabled group against the view matrix.
void QxRenderSelectLevels(const float* view);
// Fills each node's view matrix (its full transform into camera space) and marks it computed,
// reusing an ancestor computed earlier in the same pass. Device path: visible nodes only, no
// cameras, no screen-space meshes, and only links with the chain flag set take part; software
// path: every node but cameras, every link taking part.
void QxRenderNodeViewMatrices(const float* view, QxRenderPath path);
// Clears every node's computed flag (each pass recomputes the matrices for its own camera).
void QxRenderClearComputed();

// ---- Lights ----
// Fills the world's light records (payload, view-space position and direction: the node's z
// axis negated) from the first 64 visible light nodes in pool order; returns how many.
int QxRenderCollectLights();

// ---- Draw order ----
// Gives every draw-list node its depth key and orders the list. Device path: always; the
// translucent tail is sorted farthest first, the opaque head (only with the viewport's sort
// flag) by the viewport's opaque order. Software path: only with the sort flag and a
// non-empty list, the whole list nearest first.
void QxRenderOrderDrawList(const QxViewport& viewport, const QxCameraPayload& camera, QxRenderPath path);

// ---- Culling ----
// 0 outside, 1 crossing, 2 inside: the node's unscaled box through the 4x4 matrix into clip space.
int QxBoxFrustumTest(const QxNode& node, const float* matrix);
// The four view-space corners of a billboard node; false when its origin lies outside the
// camera's near and far distances (the billboard is not drawn).
bool QxBillboardCorners(const QxNode& node, const QxCameraPayload& camera, float corners[4][3]);
// 0 outside, 1 crossing, 2 inside: the billboard's edges against the camera's side planes.
int QxBillboardFrustumTest(const QxCameraPayload& camera, const float corners[4][3]);

// ---- Frame end ----
// Moves every node's changed flag into its changed-since-render flag and clears it.
void QxRenderFinishNodes();
