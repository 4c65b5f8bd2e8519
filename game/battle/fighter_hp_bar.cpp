/*
 * Builds and drives a fighter's hit-point bar as one engine mesh node. Create makes a red material
 * and a two-triangle quad, hidden and at 100 percent. SetPercent edits the quad's right-edge
 * vertices in place, and SetShown switches its visibility. Place stands the bar upright against a
 * facing node's horizontal forward and centres it on a point. Destroy is also run by Create and by
 * the destructor, so it releases the node and material and Create can be called again.
 */
#include "game/battle/fighter_hp_bar.h"

#include <cmath>
#include <cstdint>

#include "engine/render/qx_render.h"
#include "game/components/vector_math.h"

namespace game {
namespace {
// The quad's corners: left bottom, right bottom, right top, left top; 1 and 2 are the right edge.
constexpr int kHpBarRightCorners[2] = {1, 2};
}  // namespace

FighterHpBar::~FighterHpBar() { Destroy(); }

int FighterHpBar::Create(float width, float height) {
  // Frees any earlier node and material first, so a second Create replaces the bar instead of
  // adding one.
  Destroy();
  width_ = width;
  height_ = height;
  static constexpr float kRed[4] = {1.0f, 0.2f, 0.2f, 1.0f};
  material_ = QxMaterialCreate(kRed, kRed, kRed, nullptr, 20.0f, nullptr, 0, 0, 0, 0, 0);
  float vertices[4 * kMeshVertexFloats] = {};
  const float corners[4][2] = {{0.0f, 0.0f}, {width, 0.0f}, {width, height}, {0.0f, height}};
  for (int i = 0; i < 4; ++i) {
    // A corner's x goes to vertex float 0 and its height to float 2, so the quad stands in its
    // node's x-z plane; the other floats stay zero.
    vertices[i * kMeshVertexFloats + 0] = corners[i][0];
    vertices[i * kMeshVertexFloats + 2] = corners[i][1];
  }
  // Triangles 0-1-2 and 0-2-3, each written as primitive kind, material, 1 and three corner
  // indices: 12 words for the 2 primitives passed below.
  const std::int32_t words[12] = {kQxPrimitiveTriangle, static_cast<std::int32_t>(material_), 1, 0, 1, 2,
                                  kQxPrimitiveTriangle, static_cast<std::int32_t>(material_), 1, 0, 2, 3};
  QxNodeBegin(QX_NODE_MESH);
  QxMeshAppendGeometry(0, vertices, 4, words, 12, 2, 1);
  node_ = QxNodeCreate(0);
  if (!node_) return 0;
  QxNodeSetVisible(node_, 0);
  shown_ = 0;
  percent_ = 100;
  return 1;
}

void FighterHpBar::Destroy() {
  if (node_) QxNodeDestroy(node_);
  if (material_) QxMaterialDestroy(material_);
  node_ = 0;
  material_ = 0;
  shown_ = 0;
}

void FighterHpBar::SetPercent(int percent) {
  // Out-of-range values leave both percent_ and the mesh untouched.
  if (percent < 0 || percent > 100 || !node_) return;
  percent_ = percent;
  int stride = 0;
  float* vertices = QxMeshGetVertices(node_, nullptr, nullptr, &stride);
  if (!vertices) return;
  // Float 0 of a vertex is its x, so only the right corners move: width 16 at percent 25 puts them
  // at 25 x 16 x 0.01 = 4.
  for (const int corner : kHpBarRightCorners) vertices[corner * stride] = static_cast<float>(percent) * width_ * 0.01f;
}

void FighterHpBar::SetShown(int flag) {
  // Compares truth values, so SetShown(5) on a shown bar does nothing.
  if (!node_ || (flag != 0) == (shown_ != 0)) return;
  shown_ = flag != 0;
  QxNodeSetVisible(node_, shown_);
}

void FighterHpBar::Place(const float* centre, QxNodeHandle facing) {
  if (!node_ || !facing) return;
  float forward[3];
  QxNodeGetWorldFrame(facing, nullptr, forward, nullptr);
  // Upright: only the facing's turn about the vertical counts.
  const float length = std::hypot(forward[0], forward[1]);
  // A forward pointing straight up or down has no horizontal part, and the bar then keeps its last
  // placement.
  if (length < 1e-6f) return;
  const float against[3] = {-forward[0] / length, -forward[1] / length, 0.0f};
  static constexpr float kHpBarUp[3] = {0.0f, 0.0f, 1.0f};
  QxNodeMatrixFromPlacement(node_, centre, against, kHpBarUp);
  // The quad runs from its origin along its own x axis and up: its middle goes on the centre.
  float matrix[12];
  // The first placement only supplies the axes: matrix words 0-2 and 6-8 are taken as the quad's
  // width and height directions. With width 16 and height 3 the origin lands 8 back along the
  // first and 1.5 down along the second.
  QxNodeGetMatrix(node_, matrix, 0);
  float origin[3];
  for (int i = 0; i < 3; ++i) origin[i] = centre[i] - matrix[i] * width_ * 0.5f - matrix[6 + i] * height_ * 0.5f;
  QxNodeMatrixFromPlacement(node_, origin, against, kHpBarUp);
}

float FighterHpBar::RightEdge() const {
  int stride = 0;
  const float* vertices = node_ ? QxMeshGetVertices(node_, nullptr, nullptr, &stride) : nullptr;
  // 0 when there is no node or the mesh gives no vertices.
  return vertices ? vertices[kHpBarRightCorners[0] * stride] : 0.0f;
}

}  // namespace game
