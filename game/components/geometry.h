// Stateless geometry on vectors, quaternions, 3x3 matrices and simple regions, shared by the
// running world (ground and wall queries, region triggers), the falling leaves and the scene
// reader. Vectors are 3 floats with z up; region tests work in the x-y plane with a z range.
#pragma once

#include <vector>

#include "engine/scene/qx_scene.h"

namespace game {

// ---- Quaternions (x, y, z, w) and 3x3 matrices (9 floats, row by row) ----
// Spherical interpolation along the shorter arc; a null `from` is the identity.
void QuatSlerp(const float* from, const float* to, float t, float* out);
// The rotation matrix of a unit quaternion.
void QuatToMat33(float* out, const float* q);
// out = a x b; out may be a or b.
void Mat33Multiply(float* out, const float* a, const float* b);
void QuatFromAxisAngle(float radians, float x, float y, float z, float* out);

// ---- Vectors ----
float Vec3Distance(const float* a, const float* b);
// (b - a) x (c - a), not normalised.
void TriangleNormal(float* out, const float* a, const float* b, const float* c);
// dot(u, v) > 0.
bool IsSameDirection(const float* u, const float* v);

// ---- Regions ----
// A quad region is ten floats: four (x, y) corners, then z minimum and z maximum. Corner 0
// has the greatest y, corner 1 the greatest x, corner 2 the least y, corner 3 the least x,
// and opposite edges are parallel.
constexpr int kQuadRegionFloats = 10;
// Inside the prism strictly: a point on its bounding box or at either height is outside.
bool PointInQuadPrism(const float* point, const float* quad);
// Whether the segment crosses one of the four vertical faces of the box centre +- half
// extents, strictly inside the face and between 0.0001 and 0.9999 of the segment's length.
bool SegmentHitsBoxSides(const float* start, const float* end, const float* centre, const float* halfExtents);
// Crossing-number test in the x-y plane of a polygon of vertexCount 3-float vertices: on a
// horizontal edge's row the lower end is inside, the upper outside, and a point on a
// right-hand edge is outside. False without vertices.
bool PointInPolygon(int vertexCount, const float* vertices, const float* point);
// A box-like mesh of the region: its eight corners in the colour (3 floats 0..1; (0, 1, 1)
// when null) as vertex colours, its four sides and two caps; created hidden. The node.
QxNodeHandle BuildQuadPrismMesh(const float* quad, const float* colour);

// ---- Outline chains ----
// Polygons whose vertices (3 floats each) lie one after another in a shared array; each
// chain names its first vertex by position, so the array may grow.
struct OutlineChain {
  int vertexCount = 0;
  int firstVertex = 0;
};
struct OutlineList {
  std::vector<OutlineChain> chains;
  std::vector<float> vertices;
  const float* ChainVertices(const OutlineChain& chain) const { return vertices.data() + chain.firstVertex * 3; }
};
// Without parity: whether some chain contains the point; with it: whether an odd number do
// (so nested chains make holes). False for an empty list.
bool PointInPolygonSet(const OutlineList& set, const float* point, int parity);
// Appends the boundary outlines of a mesh node (its edges as a terrain would see them, joined
// into chains of the positions of their vertices). 1 when done; 0, with nothing appended,
// when the engine refuses the mesh as ground. The mesh is left as it was.
int CollectMeshOutlineChains(QxNodeHandle mesh, OutlineList& list);

}  // namespace game
