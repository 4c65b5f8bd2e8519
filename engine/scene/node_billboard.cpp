// Billboards: a camera-facing quad of a given size with a material of its own.
#include "engine/core/pools.h"
#include "engine/render/material.h"
#include "engine/render/material_frames.h"
#include "engine/scene/node.h"

namespace {

constexpr int kStage0Address = 10;
constexpr int kClamp = 2;

// Yields null for a non-billboard node or one without a material (slot -1); the stored slot needs
// the material kind bits ORed back in to form a handle.
QxMaterial* billboardMaterial(QxNodeHandle node) {
  const QxBillboardPayload* billboard = QxNodeBillboard(QxNodeResolve(node));
  if (!billboard || billboard->material < 0) return nullptr;
  return QxMaterialLookup(static_cast<QxHandle>(billboard->material) | kQxKindMaterial);
}

}  // namespace

// Refuses while another node is under construction, since configuring through handle 0 would
// change that node instead.
QxNodeHandle QxBillboardCreate(QxNodeHandle parent, const char* name, int frames, float width, float height,
                               int keyFlag, int keyRed, int keyGreen, int keyBlue) {
  if (g_nodeUnderConstruction) return 0;
  QxNodeBegin(QX_NODE_BILLBOARD);
  // QxNodeBegin may leave nothing under construction, in which case no node is made.
  if (!g_nodeUnderConstruction) return 0;
  QxBillboardSetImage(0, name, frames, width, height, keyFlag, keyRed, keyGreen, keyBlue);
  return QxNodeCreate(parent);
}

void QxBillboardSetImage(QxNodeHandle node, const char* name, int frames, float width, float height, int keyFlag,
                         int keyRed, int keyGreen, int keyBlue) {
  QxNode* record = QxNodeResolve(node);
  QxBillboardPayload* billboard = QxNodeBillboard(record);
  if (!billboard) return;
  // The size is updated even when name is null.
  billboard->halfWidth = width * 0.5f;
  billboard->halfHeight = height * 0.5f;
  // A null name keeps the existing material and only resizes.
  if (!name) return;
  // The old material is destroyed before its replacement is created, so it is not leaked.
  if (billboard->material >= 0) QxMaterialDestroy(static_cast<QxHandle>(billboard->material) | kQxKindMaterial);
  static constexpr float kAmbient[3] = {0.7f, 0.7f, 0.7f};
  static constexpr float kWhite[3] = {1.0f, 1.0f, 1.0f};
  static constexpr float kBlack[3] = {0.0f, 0.0f, 0.0f};
  const QxHandle material = QxMaterialCreateEx(kAmbient, kWhite, kBlack, kWhite, 40.0f, name, frames, 0, 0, keyFlag,
                                               keyRed, keyGreen, keyBlue);
  // Only the low 24 bits of the handle are kept as the slot; a zero handle is stored as -1,
  // meaning no material.
  billboard->material = material == 0 ? -1 : static_cast<std::int32_t>(material & 0x00FFFFFFu);
  // The render option is reapplied after each new material.
  QxNodeApplyRenderOption(*record, kStage0Address, kClamp);
}

void QxBillboardSetFrame(QxNodeHandle node, int n) {
  QxMaterial* material = billboardMaterial(node);
  if (!material) return;
  // Rewinds to the first frame and steps n frames from there, so n <= 0 leaves the first frame
  // showing.
  material->current = material->first;
  if (n > 0) QxMaterialStepFrames(*material, n, 0);
}

int QxBillboardNextFrame(QxNodeHandle node, int n, int mode) {
  QxMaterial* material = billboardMaterial(node);
  // Returns whatever the material step returns, or 0 when the node has no material.
  return material ? QxMaterialStepFrames(*material, n, mode) : 0;
}
