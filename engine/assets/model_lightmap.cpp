// The lightmap set of a model mesh: the corners of each lightmapped quad copied twice (once
// with the lightmap corners as texture coordinates) and the page textures of its .LMP file.
#include "engine/assets/model_data.h"
#include "engine/assets/texture.h"
#include "engine/scene/node.h"

// Releases each page texture that QxLightMapLoad put into pages.
QxLightMapSet::~QxLightMapSet() {
  for (QxTextureRecord* page : pages) QxTextureRelease(page);
}

namespace {
constexpr float kLightMapCorners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
}

bool QxModelAttachLightMap(QxMeshPayload& payload, const QxModelMesh& mesh, const std::vector<std::int32_t>& slots) {
  // A mesh with no lightmap named succeeds without attaching a set.
  if (mesh.lightMap.empty()) return true;
  auto set = std::make_shared<QxLightMapSet>();
  std::string name = mesh.lightMap;
  // A lightmap that fails to load also returns true, so the mesh is kept without a set.
  if (!QxLightMapLoad(name, set->pages)) return true;
  const float* vertices = payload.currentVertices();
  for (const QxModelLightMapQuad& quad : mesh.lightMapQuads) {
    // A quad naming a page beyond those loaded refuses the mesh: with 2 pages, page 2 fails, and
    // the partly filled set is dropped unattached.
    if (quad.page >= static_cast<std::int32_t>(set->pages.size())) return false;
    for (int corner = 0; corner < 4; ++corner) {
      // The whole vertex goes to baseVertices; its first 6 floats plus the corner's unit-square
      // coordinate go to lightMapVertices.
      const float* vertex = vertices + quad.corners[corner] * kQxVertexFloats;
      set->baseVertices.insert(set->baseVertices.end(), vertex, vertex + kQxVertexFloats);
      set->lightMapVertices.insert(set->lightMapVertices.end(), vertex, vertex + 6);
      set->lightMapVertices.insert(set->lightMapVertices.end(), kLightMapCorners[corner], kLightMapCorners[corner] + 2);
    }
    QxLightMapQuad kept;
    // Mesh material numbers map through slots; -1 stays -1.
    kept.material = quad.material < 0 ? -1 : slots[static_cast<std::size_t>(quad.material)];
    kept.page = quad.page;
    kept.twoSided = quad.twoSided;
    set->quads.push_back(kept);
  }
  // Four vertices per kept quad.
  set->vertexCount = 4 * static_cast<std::int32_t>(set->quads.size());
  payload.lightMap = std::move(set);
  return true;
}
