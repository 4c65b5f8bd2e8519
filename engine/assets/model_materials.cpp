// Materials of model meshes, made the way the file asks: plain, or mip-mapped from the
// .LBM's second level for a loose model and from its first for a package member.
#include "engine/assets/model_data.h"
#include "engine/render/qx_render.h"
#include "engine/scene/node.h"

bool QxModelMaterialsValid(const QxModelMesh& mesh) {
  const auto count = static_cast<std::int32_t>(mesh.materials.size());
  if (mesh.materials.size() > static_cast<std::size_t>(kQxModelMaterials)) return false;
  bool valid = true;
  // The walk only reads the records.
  auto* words = const_cast<std::int32_t*>(mesh.primitives.data());
  QxForEachPrimitiveRecord(words, static_cast<int>(mesh.primitives.size()), mesh.primitiveCount,
                           [&](const QxPrimitiveRecord& record) {
                             if (record.words[1] < -1 || record.words[1] >= count) valid = false;
                           });
  for (const QxModelLightMapQuad& quad : mesh.lightMapQuads)
    if (quad.material < -1 || quad.material >= count) valid = false;
  return valid;
}

std::int32_t QxModelMaterialCreate(const QxModelMaterial& material, bool fromPackage) {
  const char* texture = material.textured ? material.texture.c_str() : nullptr;
  const QxHandle handle =
      material.mipLevels >= 0
          ? QxMaterialCreateEx(material.ambient, material.diffuse, material.specular, material.emissive,
                               material.power, texture, material.frames, fromPackage ? 0 : 1, material.mipLevels,
                               material.colourKey, material.key[0], material.key[1], material.key[2])
          : QxMaterialCreate(material.ambient, material.diffuse, material.specular, material.emissive,
                             material.power, texture, material.frames, material.colourKey, material.key[0],
                             material.key[1], material.key[2]);
  return handle == 0 ? -1 : static_cast<std::int32_t>(handle & 0x00FFFFFFu);
}
