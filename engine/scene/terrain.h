// Terrains and model objects: the records, the per-face tests the walking code shares, and
// the clearing calls that node destruction makes. Internal to the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/qx_scene.h"

struct QxNode;
struct QxMeshPayload;

// A mesh node made walkable. Face f is the f-th triangle record of the mesh's primitive list;
// its corners are read from the mesh's current vertex frame whenever they are needed, while
// the per-face data below is computed once at creation.
struct QxTerrain {
  std::int32_t slot = 0;
  QxNode* mesh = nullptr;  // the ground mesh; null once that node is destroyed
  std::int32_t faceCount = 0;
  std::vector<float> inverseAreas;             // 1 / (twice the signed x, y area) per face
  std::vector<float> normals;                  // 3 per face, unit (zero for a degenerate face)
  std::vector<std::int32_t> neighbourOffsets;  // where each face's entry starts in `neighbours`
  std::vector<std::int32_t> neighbours;        // per face: a count n, then n face indices
  std::vector<std::int32_t> edges;             // per boundary edge: vertex a, vertex b, edge value
  float tolerance = 0.0f;                      // height tolerance of the walking tests
};

// Computes the per-face data of a terrain on the mesh (tolerance already set); false, leaving
// the data incomplete, when the primitive list holds anything but triangles naming vertices
// of the current frame.
bool QxTerrainBuild(QxTerrain& terrain, QxMeshPayload& mesh, float reach);

// ---- Model objects (kinds 0x05 and 0x11) ----
// A part owns its node and its blocks.
struct QxModelPart {
  QxNode* node = nullptr;
  std::vector<std::vector<std::byte>> blocks;
};
using QxModelBlock = std::shared_ptr<std::vector<std::byte>>;
// What both kinds hold. The shared blocks are shared with the object's copies: each copy holds
// a reference, and the last one to go frees them.
struct QxModelRecord {
  std::int32_t slot = 0;
  std::vector<QxModelPart> parts;
  std::vector<QxModelBlock> sharedBlocks;
  QxModelBlock extraBlocks[2];
  QxNode* root = nullptr;
};
struct QxModelObject : QxModelRecord {};
struct QxAttachModel : QxModelRecord {
  std::vector<QxNode*> attached;  // an entry is null once its node is detached
};

// ---- The references node destruction clears ----
// Removes node from the attach-model's attached nodes: the node becomes a root node and its
// entry is cleared (the table shrinks when it was the last entry). Returns the attached count
// before the call, 0 for an unknown model.
int QxAttachModelDetachNode(QxHandle model, QxNode* node);
// For a node being destroyed: every terrain built on it loses its mesh.
void QxTerrainsForgetMesh(const QxNode* node);
// For a node being destroyed: every model object (both kinds) whose root or part holds it
// loses it, so that destroying the object later does not reach the freed node.
void QxModelsForgetNode(const QxNode* node);

// ---- Faces ----
constexpr int kQxTriangleWords = 6;  // the length of a triangle record
// The three corner positions of a triangle record of the mesh (current vertex frame); false
// when the record is no triangle or names a vertex the frame does not hold.
bool QxMeshTriangleCorners(QxMeshPayload& mesh, const std::int32_t* record, const float* corners[3]);
// The corners of terrain face f; false when the terrain lost its mesh or f is no longer a
// readable triangle of it.
bool QxTerrainFaceCorners(const QxTerrain& terrain, int face, const float* corners[3]);
// 1 when point lies in the triangle seen from +z (edges count as inside; a clockwise
// triangle contains nothing). With height, the triangle's height there (0 when |inverseArea|
// is below 1e-6).
int QxTriangleHeightAt(const float* const corners[3], const float* point, float inverseArea, float* height);
int QxTriangleContainsXY(const float* const corners[3], const float* point);
// 1 when some corner's z differs from point's z by less than tolerance.
int QxTriangleNearHeight(const float* const corners[3], const float* point, float tolerance);
// The first face (in list order) under point's x, y and its height there; -1 when none.
int QxTerrainFaceUnder(const QxTerrain& terrain, const float* point, float* height);
// The neighbour entry of face f (count, then indices); null for a face outside the terrain.
const std::int32_t* QxTerrainNeighbours(const QxTerrain& terrain, int face);
// The value of the boundary edge of face f that a ray from position along direction (x, y)
// crosses; 0 when the crossed edge is an inner edge, the direction has no horizontal part or
// the face is unknown.
int QxTerrainFindExitEdge(const QxTerrain& terrain, int face, const float* position, const float* direction);
