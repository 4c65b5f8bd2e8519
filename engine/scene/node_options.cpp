/*
 * Applies numbered render options to a node and, through the handle calls, to each level node in
 * its level-of-detail group. Most options only store the value in the node's QxRenderOptions.
 * Option 5 sets a blend pair and either the opacity or a colour-key switch. Options 20 and 21
 * rewrite the node's mesh triangle records. Options 10-17 set a per-stage address mode. Fill mode
 * and culling reach the level nodes in the same way. Visibility goes only to the group member that
 * QxLodVisibilityTarget returns.
 */
#include <algorithm>
#include <utility>

#include "engine/core/display_state.h"
#include "engine/core/world.h"
#include "engine/render/soft_pass.h"
#include "engine/scene/lod.h"
#include "engine/scene/node.h"

namespace {

// Blend factors of the render states (Direct3D codes).
constexpr int kBlendOne = 2;
constexpr int kBlendSourceAlpha = 5;
constexpr int kBlendInverseSourceAlpha = 6;

// Additive blending (one, one) at half opacity, or normal blending fully opaque. The software
// path keeps the node's opacity; its colour-key switch for the node's textures comes with the
// software textures.
void setAdditive(QxNode& node, bool additive) {
  node.options.blendSource = additive ? kBlendOne : kBlendSourceAlpha;
  node.options.blendDest = additive ? kBlendOne : kBlendInverseSourceAlpha;
  // On the hardware path QxNodeApplyAlpha also updates depth writing and the node's place in the
  // draw list.
  if (g_qx.hardwareRendering)
    QxNodeApplyAlpha(node, additive ? 0.5f : 1.0f);
  else
    QxSoftSetColorKey(node, additive);
}

void setTwoSided(QxMeshPayload& mesh, int value) {
  QxMeshForEachPrimitive(mesh, [value](const QxPrimitiveRecord& record) {
    // Word 2 of a triangle record is its two-sided word; other record kinds are left alone.
    if (record.words[0] == kQxPrimitiveTriangle) record.words[2] = value;
  });
}

void setWinding(QxNode& node, QxMeshPayload& mesh, int value) {
  // The early return is needed because the swap is its own inverse; repeating the same value would
  // otherwise flip the triangles back.
  if (node.options.winding == value) return;
  QxMeshForEachPrimitive(mesh, [](const QxPrimitiveRecord& record) {
    // Swapping the first and third corners reverses the order, so {i0, i1, i2} becomes {i2, i1,
    // i0}.
    if (record.words[0] == kQxPrimitiveTriangle) std::swap(record.words[3], record.words[5]);
  });
  node.options.winding = value;
}

void setStageAddress(QxNode& node, int stage, int value) {
  // Stages at or beyond the display's stage count are ignored.
  if (stage >= g_display.stageCount) return;
  // Values other than 1 or 2 are stored as 1.
  node.options.stageAddress[stage] = value == 1 || value == 2 ? value : 1;
}

}  // namespace

void QxNodeApplyRenderOption(QxNode& node, int option, int value) {
  QxRenderOptions& options = node.options;
  switch (option) {
    case 1: options.zTest = value; break;
    case 2: options.perspective = value; break;
    case 3: options.filter = value; break;
    case 4: options.fog = value; break;
    case 5: setAdditive(node, value != 0); break;
    case 6: options.shading = value; break;
    case 7: options.dither = value; break;
    case 8: options.antialias = value; break;
    case 9: options.specular = value; break;
    case 18: options.lighting = value; break;
    case 19: options.zWrite = value; break;
    case 20:
      if (QxMeshPayload* mesh = QxNodeMesh(&node)) setTwoSided(*mesh, value);
      break;
    case 21:
      if (QxMeshPayload* mesh = QxNodeMesh(&node)) setWinding(node, *mesh, value);
      break;
    case 22: options.blendSource = value; break;
    case 23: options.blendDest = value; break;
    default:
      // Options 10-17 map to stages 0-7.
      if (option >= 10 && option <= 17) setStageAddress(node, option - 10, value);
      break;
  }
}

void QxNodeSetRenderOption(QxNodeHandle handle, int option, int value) {
  QxNode* node = QxNodeResolve(handle);
  if (!node) return;
  QxNodeApplyRenderOption(*node, option, value);
  // Each level applies the option against its own state; for option 21 that is its own stored
  // winding.
  QxLodForEachLevel(node, [option, value](QxNode* level) { QxNodeApplyRenderOption(*level, option, value); });
}

void QxNodeSetFillMode(QxNodeHandle handle, int mode) {
  QxNode* node = QxNodeResolve(handle);
  if (!node) return;
  node->drawMode = mode;
  QxLodForEachLevel(node, [mode](QxNode* level) { level->drawMode = mode; });
}

void QxNodeSetCulling(QxNodeHandle handle, int on) {
  QxNode* node = QxNodeResolve(handle);
  if (!node) return;
  node->cullTest = on;
  QxLodForEachLevel(node, [on](QxNode* level) { level->cullTest = on; });
}

// A node in a level-of-detail group shows or hides whichever member the group now uses.
void QxNodeSetVisible(QxNodeHandle handle, int on) {
  if (QxNode* node = QxNodeResolve(handle)) QxLodVisibilityTarget(node)->visible = on;
}
