// Contact tests between nodes taking part as their world boxes or their mesh triangles.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/matrix_forms.h"
#include "engine/math/qx_math.h"
#include "engine/scene/movement.h"
#include "engine/scene/node.h"
#include "engine/scene/terrain.h"
#include "engine/scene/transform.h"

namespace {

// The kinds QxNodesTouch accepts for each side of a pair: 1 tests the node's world box, 2 its mesh
// triangles. Any other value makes the pair report no contact.
constexpr int kKindBox = 1;
constexpr int kKindMesh = 2;

// Box corners are numbered as QxNodeGetWorldBox gives them.
constexpr int kBoxFaces[6][4] = {{0, 1, 2, 3}, {3, 7, 4, 0}, {4, 7, 6, 5}, {5, 6, 2, 1}, {0, 4, 5, 1}, {3, 2, 6, 7}};
// Each pair of corner numbers is one box edge. The first four edges run round face 0-1-2-3, the
// next four round face 4-7-6-5, and the last four join the two rings corner to corner.
constexpr int kBoxEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 7}, {7, 6},
                                  {6, 5}, {5, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

struct Vec {
  float v[3];
  float operator[](int i) const { return v[i]; }
};
Vec sub(const float* a, const float* b) { return {{a[0] - b[0], a[1] - b[1], a[2] - b[2]}}; }
float dot(const Vec& a, const Vec& b) { return QxVectorDot(a.v, b.v); }
Vec cross(const Vec& a, const Vec& b) {
  Vec out;
  QxVectorCross(out.v, a.v, b.v);
  return out;
}

struct Sphere {
  float centre[3];
  float radius;
};
// Squared distance is compared with the squared sum of radii, so no square root is needed. Spheres
// that just touch count as not apart: radii 1 and 2 with centres 3 apart give 9 > 9, which is
// false.
bool spheresApart(const Sphere& a, const Sphere& b) {
  const float reach = a.radius + b.radius;
  return QxVectorDistanceSq(a.centre, b.centre) > reach * reach;
}
// The radius is the largest distance from the given centre to any point, so the sphere holds every
// point without being the smallest such sphere. A count of zero gives radius 0.
Sphere sphereAround(const float* centre, const float* const* points, int count) {
  Sphere sphere{{centre[0], centre[1], centre[2]}, 0.0f};
  for (int i = 0; i < count; ++i)
    sphere.radius = std::max(sphere.radius, std::sqrt(QxVectorDistanceSq(centre, points[i])));
  return sphere;
}

struct Box {
  float corners[8][3];
  Sphere sphere;
};
// QxNodeWorldBoxOf writes the eight corners straight into the box's 8x3 array. The bounding sphere
// is centred on the box centre it reports.
Box worldBox(QxNode* node) {
  Box box;
  float centre[3];
  QxNodeWorldBoxOf(node, centre, &box.corners[0][0]);
  const float* points[8];
  for (int c = 0; c < 8; ++c) points[c] = box.corners[c];
  box.sphere = sphereAround(centre, points, 8);
  return box;
}

// A triangle of a mesh in world space, with its plane normal (unit, zero when degenerate).
struct Triangle {
  float p[3][3];
  Vec normal;
  Sphere sphere;
  int index;  // of the record in the primitive list
};
// Records that QxMeshTriangleCorners refuses are skipped, but they still advance index, so
// Triangle::index stays the record's position in the primitive walk. A node without a mesh gives
// an empty list.
std::vector<Triangle> worldTriangles(QxNode* node) {
  std::vector<Triangle> triangles;
  QxMeshPayload* mesh = QxNodeMesh(node);
  if (!mesh) return triangles;
  float world[12];
  QxNodeWorldMatrix(node, world);
  int index = 0;
  QxMeshForEachPrimitive(*mesh, [&](const QxPrimitiveRecord& record) {
    const float* corners[3];
    if (QxMeshTriangleCorners(*mesh, record.words, corners)) {
      Triangle t;
      t.index = index;
      for (int k = 0; k < 3; ++k) QxPointTransform43(t.p[k], corners[k], world);
      const Vec u = sub(t.p[1], t.p[0]);
      const Vec v = sub(t.p[2], t.p[0]);
      QxVectorCrossNormalized(t.normal.v, u.v, v.v);
      float centre[3];
      // The centre is the average of the corners (times 0.3333). The radius is then measured from
      // that same centre, so the sphere still covers all three corners.
      for (int axis = 0; axis < 3; ++axis) centre[axis] = (t.p[0][axis] + t.p[1][axis] + t.p[2][axis]) * 0.3333f;
      const float* points[3] = {t.p[0], t.p[1], t.p[2]};
      t.sphere = sphereAround(centre, points, 3);
      triangles.push_back(t);
    }
    ++index;
  });
  return triangles;
}

// A point of a convex planar polygon's plane is inside when it lies on the inner side of
// every edge (edges count as inside); the normal comes from the polygon's own corner order.
bool insidePolygon(const float* point, const float* const* corners, int count, const Vec& normal) {
  for (int i = 0; i < count; ++i) {
    const float* a = corners[i];
    const float* b = corners[(i + 1) % count];
    // When the corner order runs counter-clockwise about the normal, a point left of edge a-b
    // makes this cross product point along the normal, so a negative dot puts the point outside. A
    // zero normal gives 0 for every point, so every point counts as inside.
    if (dot(cross(sub(b, a), sub(point, a)), normal) < 0.0f) return false;
  }
  return true;
}

// Where the segment a-b crosses the plane through origin with the normal, when it does.
bool segmentCrossesPlane(const float* a, const float* b, const float* origin, const Vec& normal, float* hit) {
  const Vec edge = sub(b, a);
  const float along = dot(normal, edge);
  // A segment parallel to the plane, or a zero normal, is rejected before the division below.
  // Without this test the division would blow up.
  if (std::abs(along) <= kQxZeroTolerance) return false;
  // t is the fraction of the way from a to b where the plane is met. Example: normal (0,0,1),
  // origin at z 2, a at z 0 and b at z 4 give along 4 and t 2/4 = 0.5, so the hit is the midpoint.
  const float t = dot(normal, sub(origin, a)) / along;
  if (t < 0.0f || t > 1.0f) return false;
  for (int axis = 0; axis < 3; ++axis) hit[axis] = a[axis] + edge[axis] * t;
  return true;
}

struct Quad {
  const float* corners[4];
  Vec normal;
};
// The quad holds pointers into the box's corners, so it must not outlive the box. Its unit normal
// comes from the first three corners and is zero when they are collinear.
Quad boxFace(const Box& box, int face) {
  Quad quad;
  for (int k = 0; k < 4; ++k) quad.corners[k] = box.corners[kBoxFaces[face][k]];
  QxVectorCrossNormalized(quad.normal.v, sub(quad.corners[1], quad.corners[0]).v,
                          sub(quad.corners[2], quad.corners[0]).v);
  return quad;
}

// A ray from the point towards +x crosses the box's faces an odd number of times.
bool cornerInside(const float* point, const Box& box) {
  int crossings = 0;
  for (int face = 0; face < 6; ++face) {
    const Quad quad = boxFace(box, face);
    // A face whose plane is parallel to the x axis cannot be met by a ray along +x, so it is
    // skipped.
    if (std::abs(quad.normal[0]) <= kQxZeroTolerance) continue;
    // Solving normal·(point + t·(1,0,0) − corner0) = 0 gives t = normal·(corner0 − point) /
    // normal.x. Only faces ahead of the point (t > 0) count.
    const float t = dot(quad.normal, sub(quad.corners[0], point)) / quad.normal[0];
    if (t <= 0.0f) continue;
    const float hit[3] = {point[0] + t, point[1], point[2]};
    if (insidePolygon(hit, quad.corners, 4, quad.normal)) ++crossings;
  }
  return crossings % 2 == 1;
}

// True as soon as any of the 12 edges of edgesOf passes through any face of facesOf, with the face
// boundary included.
bool edgesCrossFaces(const Box& edgesOf, const Box& facesOf) {
  for (int face = 0; face < 6; ++face) {
    const Quad quad = boxFace(facesOf, face);
    for (const auto& edge : kBoxEdges) {
      float hit[3];
      if (segmentCrossesPlane(edgesOf.corners[edge[0]], edgesOf.corners[edge[1]], quad.corners[0], quad.normal, hit) &&
          insidePolygon(hit, quad.corners, 4, quad.normal))
        return true;
    }
  }
  return false;
}

// After the sphere reject, each corner of the smaller box (by sphere radius) is tested inside the
// larger one. Boxes can cross with no corner inside either, so the edges of each box are then
// tested against the faces of the other, in both directions.
bool boxesTouch(QxNode* a, QxNode* b) {
  const Box first = worldBox(a);
  const Box second = worldBox(b);
  if (spheresApart(first.sphere, second.sphere)) return false;
  const bool firstLarger = first.sphere.radius >= second.sphere.radius;
  const Box& large = firstLarger ? first : second;
  const Box& small = firstLarger ? second : first;
  for (const auto& corner : small.corners)
    if (cornerInside(corner, large)) return true;
  return edgesCrossFaces(small, large) || edgesCrossFaces(large, small);
}

bool edgeCrossesTriangle(const float* a, const float* b, const Triangle& t) {
  float hit[3];
  const float* corners[3] = {t.p[0], t.p[1], t.p[2]};
  return segmentCrossesPlane(a, b, t.p[0], t.normal, hit) && insidePolygon(hit, corners, 3, t.normal);
}

// The mesh node's world-box sphere gives the first cheap reject, and then each triangle's own
// sphere does. A triangle can only be cut by a box edge when box corners lie strictly on both
// sides of its plane.
bool boxTouchesMesh(QxNode* boxNode, QxNode* meshNode) {
  const Box box = worldBox(boxNode);
  if (!QxNodeMesh(meshNode) || spheresApart(box.sphere, worldBox(meshNode).sphere)) return false;
  for (const Triangle& t : worldTriangles(meshNode)) {
    if (spheresApart(box.sphere, t.sphere)) continue;
    int above = 0;
    int below = 0;
    for (const auto& corner : box.corners) {
      const float side = dot(t.normal, sub(corner, t.p[0]));
      above += side > 0.0f;
      below += side < 0.0f;
    }
    // All corners are on one side of the triangle's plane or on the plane, so no box edge can
    // cross it.
    if (above == 0 || below == 0) continue;
    for (const auto& edge : kBoxEdges)
      if (edgeCrossesTriangle(box.corners[edge[0]], box.corners[edge[1]], t)) return true;
  }
  return false;
}

// Two triangles touch when an edge of either one passes through the other. Testing only one
// direction would miss a triangle that pierces the other only with its own edges.
bool trianglesTouch(const Triangle& s, const Triangle& t) {
  for (int k = 0; k < 3; ++k) {
    if (edgeCrossesTriangle(s.p[k], s.p[(k + 1) % 3], t)) return true;
    if (edgeCrossesTriangle(t.p[k], t.p[(k + 1) % 3], s)) return true;
  }
  return false;
}

// On a hit, each node's contact field gets the primitive index of its touching triangle. The first
// pair found, in the order of a's triangles and then b's, wins. Nothing is written when no pair
// touches.
bool meshesTouch(QxNode* a, QxNode* b) {
  if (!QxNodeMesh(a) || !QxNodeMesh(b) || spheresApart(worldBox(a).sphere, worldBox(b).sphere)) return false;
  const std::vector<Triangle> first = worldTriangles(a);
  const std::vector<Triangle> second = worldTriangles(b);
  for (const Triangle& s : first)
    for (const Triangle& t : second) {
      if (spheresApart(s.sphere, t.sphere) || !trianglesTouch(s, t)) continue;
      a->contact = s.index;
      b->contact = t.index;
      return true;
    }
  return false;
}

}  // namespace

// Returns 1 or 0. A mesh-box pair is swapped so that boxTouchesMesh always gets the box node
// first.
int QxNodesTouch(QxNode* a, int kindA, QxNode* b, int kindB) {
  if (kindA == kKindBox && kindB == kKindBox) return boxesTouch(a, b);
  if (kindA == kKindBox && kindB == kKindMesh) return boxTouchesMesh(a, b);
  if (kindA == kKindMesh && kindB == kKindBox) return boxTouchesMesh(b, a);
  if (kindA == kKindMesh && kindB == kKindMesh) return meshesTouch(a, b);
  return 0;
}
