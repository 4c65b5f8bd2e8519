/*
 * Forwards the actor calls to the engine's node functions. It keeps copies of alpha, visibility
 * and parent, which the getters return without asking the engine. Reparenting keeps the node's
 * world placement by rebuilding its local matrix.
 */
#include "game/cutscene/scene_actor.h"

#include <cstring>

#include "engine/math/qx_math.h"
#include "game/components/vector_math.h"

namespace game {

int SActor::Update(int) { return 0; }

void SActor::SetName(const char* text) {
  // The whole buffer is cleared first, so the name stays terminated, since at most kNameKept of
  // the kNameSize bytes are copied; a null text leaves the name empty.
  std::memset(name_, 0, sizeof name_);
  if (text) std::memcpy(name_, text, strnlen(text, kNameKept));
}

void SVisual::SetVisible(int visible) {
  QxNodeSetVisible(GetNode(), visible);
  visible_ = visible;
}

void SVisual::Translate(float x, float y, float z, int mode) { QxNodeTranslate(GetNode(), x, y, z, mode); }

void SVisual::Rotate(int axis, float degrees, int mode) { QxNodeRotate(GetNode(), axis, degrees, mode); }

void SVisual::GetPlacement(float* position, float* direction, float* up) {
  QxNodeGetWorldFrame(GetNode(), position, direction, up);
}

void SVisual::SetPlacement(const float* position, const float* direction, const float* up) {
  QxNodeMatrixFromPlacement(GetNode(), position, direction, up);
}

void SVisual::SetPosition(float x, float y, float z) {
  float matrix[12];
  GetMatrix(matrix, 1);
  // The matrix is four rows of three, and its last row, entries 9 to 11, is the translation.
  matrix[9] = x;
  matrix[10] = y;
  matrix[11] = z;
  SetMatrix(matrix, 0);
}

void SVisual::GetMatrix(float* matrix, int which) { QxNodeGetMatrix(GetNode(), matrix, which); }

void SVisual::SetMatrix(const float* matrix, int mode) { QxNodeSetMatrix(GetNode(), matrix, mode); }

void SVisual::SetQuaternion(const float* quaternion, int mode) { QxNodeSetQuaternion(GetNode(), quaternion, mode); }

int SVisual::MoveTo(float x, float y, float z) {
  float direction[3], up[3];
  GetPlacement(nullptr, direction, up);
  const float position[3] = {x, y, z};
  SetPlacement(position, direction, up);
  return 0;
}

void SVisual::SetAlpha(float alpha) {
  // GetAlpha returns this copy, and the opacity track steps from it.
  alpha_ = alpha;
  QxNodeSetAlpha(GetNode(), alpha);
}

void SVisual::SetFillMode(int mode) { QxNodeSetFillMode(GetNode(), mode); }

void SVisual::SetRenderOption(int option, int value) { QxNodeSetRenderOption(GetNode(), option, value); }

int SVisual::Pick(QxHandle viewport, int x, int y) {
  const QxNodeHandle node = GetNode();
  return QxViewportPickBox(viewport, &node, 1, 0, x, y, nullptr);
}

void SVisual::SetParent(SVisual* parent, QxNodeHandle parentNode) {
  const QxNodeHandle node = GetNode();
  if (parent && !parentNode) parentNode = parent->GetNode();
  float world[12];
  // The world matrix is taken before reparenting, because the new parent changes what the local
  // matrix means.
  QxNodeGetMatrix(node, world, 2);
  QxNodeSetParent(node, parent ? parentNode : 0);
  // The local matrix that keeps the world matrix under the new parent.
  float local[12];
  std::memcpy(local, world, sizeof local);
  // Only when the engine has accepted the parent is local set to world times the inverse of the
  // parent's world, inverted at 4x4; otherwise, and on detach, local equals world.
  if (parent && QxNodeGetParent(node) == parentNode) {
    float parentWorld[12], wide[16], inverse[16], inverse43[12];
    QxNodeGetMatrix(parentNode, parentWorld, 2);
    Mat43ToMat44(parentWorld, wide);
    QxMatrix4Invert(wide, inverse);
    Mat44ToMat43(inverse, inverse43);
    Mat43Multiply(world, inverse43, local);
  }
  QxNodeSetMatrix(node, local, 0);
  // parent_ records the parent only when the engine's node really hangs under it.
  parent_ = parent && QxNodeGetParent(node) == parentNode ? parent : nullptr;
}

}  // namespace game
