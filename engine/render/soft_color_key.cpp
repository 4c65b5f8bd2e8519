#include <algorithm>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/core/pools.h"
#include "engine/render/material.h"
#include "engine/render/qx_render.h"
#include "engine/render/soft_pass.h"
#include "engine/scene/node.h"

namespace {

// The distinct materials a node draws with: a mesh's primitives in list order, a billboard's one.
// The list grows with the mesh, so no material is ever left out.
std::vector<QxMaterial*> MaterialsOf(const QxNode& node) {
  std::vector<QxMaterial*> found;
  const auto add = [&found](std::int32_t slot) {
    QxMaterial* material = slot >= 0 ? g_materials.at(static_cast<std::uint32_t>(slot)) : nullptr;
    if (material && std::find(found.begin(), found.end(), material) == found.end()) found.push_back(material);
  };
  if (QxMeshPayload* mesh = QxNodeMesh(&node))
    QxMeshForEachPrimitive(*mesh, [&add](const QxPrimitiveRecord& record) { add(record.words[1]); });
  else if (const QxBillboardPayload* billboard = QxNodeBillboard(&node))
    add(billboard->material);
  return found;
}

}  // namespace

int QxSoftSetColorKey(const QxNode& node, int on) {
  const std::vector<QxMaterial*> materials = MaterialsOf(node);
  const auto black = static_cast<std::uint16_t>(QxColorMake(0, 0, 0));
  for (const QxMaterial* material : materials) {
    QxTextureRecord* frame = material->first;
    for (int i = 0; frame && i < material->frameCount; ++i, frame = frame->next)
      QxSoftTextureSetKey(frame->soft, on, black);
  }
  return static_cast<int>(materials.size());
}
