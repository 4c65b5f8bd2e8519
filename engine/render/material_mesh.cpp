// Materials of mesh primitives and billboards.
#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/qx_render.h"
#include "engine/scene/mesh_append.h"
#include "engine/scene/node.h"

namespace {

// QxMeshListMaterials writes at most 64 handles, however much room the caller gives.
constexpr int kMostListed = 64;

// A negative slot word means no material and maps to handle 0.
QxHandle handleOf(std::int32_t slot) { return slot < 0 ? 0 : static_cast<QxHandle>(slot) | kQxKindMaterial; }

}  // namespace

void QxNodeSetMaterial(QxHandle node, QxHandle from, QxHandle to) {
  if (!QxEngineHasWorld()) return;
  QxNode* record = QxNodeResolve(node);
  // Word 1 of each primitive holds its material's slot word.
  const std::int32_t toSlot = QxMaterialSlotWord(to);
  if (QxMeshPayload* mesh = QxNodeMesh(record)) {
    // -2 is the value that selects every primitive, not a material handle.
    const bool every = from == static_cast<QxHandle>(-2);
    const std::int32_t fromSlot = QxMaterialSlotWord(from);
    QxMeshForEachPrimitive(*mesh, [&](const QxPrimitiveRecord& primitive) {
      if (every || primitive.words[1] == fromSlot) primitive.words[1] = toSlot;
    });
    // Primitive materials have changed, so the mesh's material count is recomputed.
    QxMeshCountMaterials(*mesh);
  } else if (QxBillboardPayload* billboard = QxNodeBillboard(record)) {
    // Giving a billboard the material it already owns keeps it.
    if (billboard->material >= 0 && billboard->material != toSlot) QxMaterialDestroy(handleOf(billboard->material));
    // The billboard now refers to `to`; 0 gives it no material.
    billboard->material = toSlot;
  }
}

void QxMeshListMaterials(QxHandle node, QxHandle* handles, int* count) {
  if (!count) return;
  // *count is zeroed before the early returns, so any failure reports nothing listed.
  const int room = std::min(*count, kMostListed);
  *count = 0;
  QxMeshPayload* mesh = QxEngineHasWorld() ? QxNodeMesh(QxNodeResolve(node)) : nullptr;
  if (!mesh || !handles) return;
  int listed = 0;
  QxMeshForEachPrimitive(*mesh, [&](const QxPrimitiveRecord& primitive) {
    const QxHandle handle = handleOf(primitive.words[1]);
    // Primitives without a material, those after the room is full, and repeats (found by a linear
    // search) are skipped, which keeps the order of first use.
    if (handle == 0 || listed >= room || std::find(handles, handles + listed, handle) != handles + listed) return;
    handles[listed++] = handle;
  });
  *count = listed;
}

QxHandle QxMeshGetFaceMaterial(QxHandle node, int n) {
  QxMeshPayload* mesh = QxEngineHasWorld() ? QxNodeMesh(QxNodeResolve(node)) : nullptr;
  if (!mesh || n < 0) return 0;
  QxHandle found = 0;
  int index = 0;
  QxMeshForEachPrimitive(*mesh, [&](const QxPrimitiveRecord& primitive) {
    // Every primitive is visited; an n past the last one leaves found at 0.
    if (index++ == n) found = handleOf(primitive.words[1]);
  });
  return found;
}
