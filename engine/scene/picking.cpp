#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/math/matrix_forms.h"
#include "engine/math/qx_math.h"
#include "engine/scene/node.h"
#include "engine/scene/picking.h"
#include "engine/scene/transform.h"

namespace {

constexpr float kTolerance = 1e-6f;
// The six faces of a node's box as corner numbers of QxNodeGetWorldBox.
constexpr int kBoxFaces[6][4] = {{0, 1, 2, 3}, {3, 7, 4, 0}, {4, 7, 6, 5}, {5, 6, 2, 1}, {0, 4, 5, 1}, {3, 2, 6, 7}};

void subtract(float* out, const float* a, const float* b) {
  for (int i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}

// normalise(a x b); zero when the product is shorter than 1e-6.
void unitCross(float* out, const float* a, const float* b) {
  QxVectorCross(out, a, b);
  QxVectorNormalize(out);
}

bool isZero(const float* v) {
  return !(std::fabs(v[0]) > kTolerance || std::fabs(v[1]) > kTolerance || std::fabs(v[2]) > kTolerance);
}

// normalise((a - p) x (b - p)): the side of edge (a, b) on which p lies.
void edgeSide(float* out, const float* a, const float* b, const float* p) {
  float toA[3], toB[3];
  subtract(toA, a, p);
  subtract(toB, b, p);
  unitCross(out, toA, toB);
}

// A mesh the pick operations consider: not screen-space, not a level node of another node,
// with its visible flag different from key.
bool isCandidate(const QxNode& node, int key) {
  const QxMeshPayload* mesh = QxNodeMesh(&node);
  if (!mesh || (mesh->flags & kQxMeshScreenSpace) || node.slot < 0) return false;
  if (node.lodOwner) return false;
  return node.visible != key;
}

// The candidates in order: the nodes given, or else the world's draw list.
template <typename Visit>
void forEachCandidate(const QxNodeHandle* nodes, int count, int key, Visit visit) {
  if (nodes) {
    for (int i = 0; i < count; ++i)
      if (QxNode* node = QxNodeResolve(nodes[i]); node && isCandidate(*node, key)) visit(*node);
    return;
  }
  for (QxNode* node = g_world->drawList->first; node; node = node->drawNext)
    if (isCandidate(*node, key)) visit(*node);
}

// Whether the ray crosses one box face (corners in camera space) beyond the near plane.
bool rayCrossesFace(const float* direction, const float* a, const float* b, const float* c, const float* d) {
  float toC[3], toA[3], normal[3];
  subtract(toC, c, b);
  subtract(toA, a, b);
  unitCross(normal, toC, toA);
  const float s = QxVectorDot(normal, direction);
  if (!(std::fabs(s) > kTolerance)) return false;
  const float t = QxVectorDot(normal, d) / s;
  if (!(t > 1.0f)) return false;
  const float hit[3] = {t * direction[0], t * direction[1], t * direction[2]};
  const float* corners[4] = {a, b, c, d};
  for (int edge = 0; edge < 4; ++edge) {
    float side[3];
    edgeSide(side, corners[edge], corners[(edge + 1) % 4], hit);
    if (!(QxVectorDot(side, normal) > 0.0f)) return false;
  }
  return true;
}

bool rayHitsBox(const QxPickView& view, const QxNode& node, const float* direction) {
  float corners[24];
  QxNodeGetWorldBox(QxNodeHandleOf(&node), nullptr, corners, nullptr);
  float local[8][3];
  for (int corner = 0; corner < 8; ++corner) QxVectorTransform4(local[corner], corners + corner * 3, view.view);
  for (const auto& face : kBoxFaces)
    if (rayCrossesFace(direction, local[face[0]], local[face[1]], local[face[2]], local[face[3]])) return true;
  return false;
}

struct FaceHit {
  QxNode* node = nullptr;
  int face = 0;
  float depth = 1e10f;  // |z| of the hit point in camera space
  float point[3] = {};
  float normal[3] = {};
};

// normalise((next - cur) x (prev - cur)) at the first corner where it is not zero.
void triangleNormal(float* normal, const float* const* p) {
  for (int cur = 0; cur < 3; ++cur) {
    float toNext[3], toPrevious[3];
    subtract(toNext, p[(cur + 1) % 3], p[cur]);
    subtract(toPrevious, p[(cur + 2) % 3], p[cur]);
    unitCross(normal, toNext, toPrevious);
    if (!isZero(normal)) return;
  }
}

// Tests one triangle facing the camera (vertices in camera space); keeps it when it is nearer.
void testTriangle(const float* const* p, const float* direction, QxNode& node, int index, FaceHit& best) {
  float normal[3];
  triangleNormal(normal, p);
  const float facing = QxVectorDot(normal, direction);
  if (!(facing < 0.0f)) return;  // seen from behind, or edge-on
  const float t = QxVectorDot(normal, p[0]) / facing;
  if (!(t > 1.0f)) return;
  const float hit[3] = {t * direction[0], t * direction[1], t * direction[2]};
  for (int edge = 0; edge < 3; ++edge) {
    float side[3];
    edgeSide(side, p[edge], p[(edge + 1) % 3], hit);
    if (isZero(side) || QxVectorDot(side, normal) < 0.0f) return;
  }
  if (!(std::fabs(hit[2]) < best.depth)) return;
  best.node = &node;
  best.face = index;
  best.depth = std::fabs(hit[2]);
  for (int i = 0; i < 3; ++i) {
    best.point[i] = hit[i];
    best.normal[i] = normal[i];
  }
}

void testFaces(const QxPickView& view, QxNode& node, const float* direction, FaceHit& best) {
  QxMeshPayload& mesh = *QxNodeMesh(&node);
  const float* vertices = mesh.currentVertices();
  const int vertexCount = std::min(mesh.vertexCount, mesh.capacity);
  if (!vertices) return;
  float world[12], world4[16], toCamera[16];
  QxNodeWorldMatrix(&node, world);
  Mat43ToMat44(world, world4);
  QxMatrix4Multiply(toCamera, world4, view.view);
  int index = 0;
  QxMeshForEachPrimitive(mesh, [&](const QxPrimitiveRecord& record) {
    const int primitive = index++;
    if (record.words[0] != kQxPrimitiveTriangle) return;
    float corners[3][3];
    const float* p[3] = {corners[0], corners[1], corners[2]};
    for (int corner = 0; corner < 3; ++corner) {
      const std::int32_t vertex = record.words[3 + corner];
      if (vertex < 0 || vertex >= vertexCount) return;
      QxVectorTransform4(corners[corner], vertices + vertex * kQxVertexFloats, toCamera);
    }
    testTriangle(p, direction, node, primitive, best);
  });
}

}  // namespace

int QxViewportPickNode(QxHandle viewport, const QxNodeHandle* nodes, int nodeCount, int key, int x, int y,
                       QxNodeHandle* outNode, float* outPoint, int* outFace, float* outNormal) {
  QxPickView view;
  if (!QxPickViewSetUp(viewport, y, &view)) return 0;
  float direction[3];
  QxPickRay(view, x, direction);
  FaceHit best;
  forEachCandidate(nodes, nodeCount, key, [&](QxNode& node) {
    if (rayHitsBox(view, node, direction)) testFaces(view, node, direction, best);
  });
  if (!best.node) return 0;
  if (outNode) *outNode = QxNodeHandleOf(best.node);
  if (outPoint) QxVectorTransform4(outPoint, best.point, view.cameraWorld);
  if (outFace) *outFace = best.face;
  if (outNormal) {
    float cameraWorld[12];
    QxMatrix44To43(view.cameraWorld, cameraWorld);
    QxDirectionTransform43(outNormal, best.normal, cameraWorld);
  }
  return 1;
}

int QxViewportPickBox(QxHandle viewport, const QxNodeHandle* nodes, int nodeCount, int key, int x, int y,
                      QxNodeHandle* outNode) {
  QxPickView view;
  if (!QxPickViewSetUp(viewport, y, &view)) return 0;
  float direction[3];
  QxPickRay(view, x, direction);
  QxNode* last = nullptr;
  forEachCandidate(nodes, nodeCount, key, [&](QxNode& node) {
    if (rayHitsBox(view, node, direction)) last = &node;
  });
  if (!last) return 0;
  if (outNode) *outNode = QxNodeHandleOf(last);
  return 1;
}
