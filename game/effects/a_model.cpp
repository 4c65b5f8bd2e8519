/*
 * Wraps one engine node for the effect-object interface, converting effect-coordinate vectors to
 * engine order by swapping their second and third components, and radian angles to degrees, before
 * each engine call. LoadModel creates the node and caches a face material. The transform, colour,
 * blend and visibility calls then act on that node and do nothing while it is 0. Position and
 * direction reads go through NodeFrame, which converts the engine's world frame back to effect
 * coordinates.
 */
#include "game/effects/a_model.h"

#include <cstring>

#include "engine/assets/qx_models.h"
#include "engine/math/qx_math.h"
#include "engine/render/qx_render.h"
#include "game/effects/effect_math.h"

namespace game {

namespace {
constexpr int kModelAdditiveOption = 5;
constexpr int kModelDepthWriteOption = 19;
}  // namespace

// Only a node still held is destroyed; ForgetNode clears node_ beforehand for a node the object
// does not own.
A_Model::~A_Model() {
  if (node_) QxNodeDestroy(node_);
  node_ = 0;
}

void A_Model::SetTransparency(int mode, float alpha) {
  if (!node_) return;
  QxNodeSetRenderOption(node_, kModelAdditiveOption, mode);
  QxNodeSetAlpha(node_, alpha);
}

void A_Model::SetMaterialColorOf(QxHandle material, int kind, float r, float g, float b) {
  if (!material) return;
  const float colour[3] = {r, g, b};
  switch (kind) {
    // Kind 1 fills the second colour slot of QxMaterialSetColors, kind 2 the third, kind 3 the
    // first and kind 4 the fourth; any other kind changes nothing.
    case 1: QxMaterialSetColors(material, nullptr, colour, nullptr, nullptr); break;
    case 2: QxMaterialSetColors(material, nullptr, nullptr, colour, nullptr); break;
    case 3: QxMaterialSetColors(material, colour, nullptr, nullptr, nullptr); break;
    case 4: QxMaterialSetColors(material, nullptr, nullptr, nullptr, colour); break;
    default: break;
  }
}

void A_Model::SetMaterialColor(int kind, float r, float g, float b) {
  if (node_) SetMaterialColorOf(QxMeshGetFaceMaterial(node_, 0), kind, r, g, b);
}

void A_Model::GetMaterialColors(float* ambient, float* diffuse, float* specular, float* emissive) {
  if (node_) QxMaterialGetInfo(QxMeshGetFaceMaterial(node_, 0), ambient, diffuse, specular, emissive);
}

int A_Model::LoadModel(const char* fileName) {
  node_ = QxModelLoad(0, fileName);
  if (!node_) return 0;
  // Face material 1 is cached for AdvanceFrame's animation stepping, while the colour calls use
  // face 0.
  material_ = QxMeshGetFaceMaterial(node_, 1);
  return 1;
}

void A_Model::SetName(const char* text) {
  // Clears all 32 bytes, then copies at most 31 characters, so the name stays terminated; a null
  // text leaves it empty.
  std::memset(name_, 0, sizeof name_);
  if (text) std::strncpy(name_, text, sizeof name_ - 1);
}

// Copies the full kNameBytes, so buffer must hold 32 bytes.
void A_Model::GetName(char* buffer) const { std::memcpy(buffer, name_, sizeof name_); }

void A_Model::SetAnchor(float x, float y, float z) {
  // Stored with y and z swapped, in engine order.
  anchor_[0] = x, anchor_[1] = z, anchor_[2] = y;
}

void A_Model::MoveTo(float x, float y, float z) {
  if (!GetEngineNode()) return;
  float position[3];
  GetPosition(position);
  // Moves by the difference between target and current position, both in effect coordinates;
  // Translate swaps the delta into engine order.
  Translate(x - position[0], y - position[1], z - position[2], 2);
}

void A_Model::SetMatrix(const float* matrix, int mode) {
  if (!node_) return;
  float rows[12] = {};
  // Keeps the 3x3 part of a matrix stored with four columns per row, reading element (row, column)
  // from matrix[row*4+column]. The fourth column is dropped and rows[9..11] stay zero; for
  // example, row 1, column 2 comes from matrix[6] into rows[5].
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) rows[row * 3 + column] = matrix[row * 4 + column];
  QxNodeSetMatrix(node_, rows, mode);
}

void A_Model::Rotate(int axis, float angle, int mode) {
  if (node_) QxNodeRotate(node_, EffectSwapAxis(axis), angle * kEffectRadiansToDegrees, mode);
}

void A_Model::Scale(float sx, float sy, float sz, int mode) {
  if (node_) QxNodeScale(node_, sx, sz, sy, mode);
}

void A_Model::Translate(float x, float y, float z, int mode) {
  if (node_) QxNodeTranslate(node_, x, z, y, mode);
}

void A_Model::NodeFrame(QxNodeHandle node, float* position, float* direction, float* up) {
  float p[3] = {}, f[3] = {}, u[3] = {};
  if (node) QxNodeGetWorldFrame(node, p, f, u);
  // Each vector is swapped into effect order; with a null node all three stay zero. Null output
  // pointers are simply skipped.
  for (float* v : {p, f, u}) EffectSwapYZ(v);
  if (position) std::memcpy(position, p, sizeof p);
  if (direction) std::memcpy(direction, f, sizeof f);
  if (up) std::memcpy(up, u, sizeof u);
}

void A_Model::GetPosition(float* out) { NodeFrame(GetEngineNode(), out, nullptr, nullptr); }

void A_Model::GetDirection(float* out) { NodeFrame(GetEngineNode(), nullptr, out, nullptr); }

// The part node argument is ignored; the frame is always that of node_.
void A_Model::GetFrame(QxNodeHandle, float* position, float* direction, float* up) {
  NodeFrame(node_, position, direction, up);
}

int A_Model::AdvanceFrame(int) {
  if (!visible_) return 0;
  QxMaterialNextFrame(material_, 1, 1);
  return 1;
}

void A_Model::SetVisible(int flag) {
  visible_ = flag;
  if (node_) QxNodeSetVisible(node_, flag);
}

void A_Model::GetMatrix(float* out, int mode) {
  float matrix[12];
  QxMatrixIdentity(matrix);
  // Any mode other than 1 reaches the engine as 2. With no node, the identity is widened into the
  // 4x4 output.
  if (GetEngineNode()) QxNodeGetMatrix(GetEngineNode(), matrix, mode == 1 ? 1 : 2);
  Mat43ToMat44(matrix, out);
}

void A_Model::SetParent(QxNodeHandle node) {
  parent_ = node;
  if (node_) QxNodeSetParent(node_, node);
}

void A_Model::SetBlendStates(int srcOption, int srcValue, int dstOption, int dstValue, float alpha) {
  if (!node_) return;
  QxNodeSetAlpha(node_, alpha);
  // An alpha of exactly 1 turns depth writing on and leaves the source and destination options
  // untouched. Any other alpha sets the destination option, then the source, then turns depth
  // writing off.
  if (alpha == 1.0f) {
    QxNodeSetRenderOption(node_, kModelDepthWriteOption, 1);
    return;
  }
  QxNodeSetRenderOption(node_, dstOption, dstValue);
  QxNodeSetRenderOption(node_, srcOption, srcValue);
  QxNodeSetRenderOption(node_, kModelDepthWriteOption, 0);
}

}  // namespace game
