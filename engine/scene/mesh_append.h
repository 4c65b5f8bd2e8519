// What the mesh-appending operations share. Internal to the engine.
#pragma once

#include <cstdint>

#include "engine/scene/node.h"

// The mesh payload of a node that takes appended geometry (a mesh of at most one frame),
// given the dynamic arrays when it has none yet; null for any other node.
QxMeshPayload* QxMeshForAppending(QxNode* node);
// Grows the vertex capacity in steps of 1024 (exact: to exactly `needed`) so that `needed`
// vertices fit; false, with the mesh unchanged, when that is beyond the engine's bounds or
// memory runs out.
bool QxMeshReserveVertices(QxMeshPayload& mesh, std::int64_t needed, bool exact);
// The same for the primitive list, in words.
bool QxMeshReserveWords(QxMeshPayload& mesh, std::int64_t needed, bool exact);
// The word a primitive stores for a material handle: -1 for 0 and -1, else the slot bits.
std::int32_t QxMaterialSlotWord(QxHandle material);
// Appends a fan of `count - 2` triangles over the last `count` vertices of the mesh.
void QxMeshAppendFan(QxMeshPayload& mesh, int count, std::int32_t material, std::int32_t option);
// Takes appended vertices (the last `added` of the current frame) into the box and centre of a
// created node: box union, centre weighted by the vertex counts, radius from the box.
void QxMeshExtendBounds(QxNode& node, QxMeshPayload& mesh, int added);
