/*
 * Appends one line segment to a single-frame mesh as a pair record over two new vertices. Space
 * for both vertices and the five-word record is reserved first, so failure leaves the mesh as it
 * was. Screen-space meshes take four floats per end point and get a packed colour; other meshes
 * take three floats per end point.
 */
#include <algorithm>

#include "engine/render/material.h"
#include "engine/scene/mesh_append.h"

int QxMeshAddLine(QxNodeHandle handle, const float* points, const float* texcoords, QxHandle material) {
  QxNode* node = QxNodeResolve(handle);
  if (!points) return 0;
  QxMeshPayload* mesh = QxMeshForAppending(node);
  if (!mesh) return 0;
  if (!QxMeshReserveVertices(*mesh, std::int64_t{mesh->vertexCount} + 2, false)) return 0;
  if (!QxMeshReserveWords(*mesh, std::int64_t{mesh->listLength} + 5, false)) return 0;
  const std::int32_t materialWord = QxMaterialSlotWord(material);
  float colour[3] = {1.0f, 1.0f, 1.0f};
  // Without a material the line stays white; with one, the colour is read from the material.
  if (materialWord >= 0) QxMaterialGetInfo(material, nullptr, colour, nullptr, nullptr);

  const bool screen = (mesh->flags & kQxMeshScreenSpace) != 0;
  const int first = mesh->vertexCount;
  float* vertex = mesh->currentVertices() + std::size_t{static_cast<std::size_t>(first)} * kQxVertexFloats;
  for (int end = 0; end < 2; ++end, vertex += kQxVertexFloats) {
    if (screen) {
      // Each end is x, y, depth and w; the packed colour takes the node's opacity as alpha.
      std::copy_n(points + end * 4, 4, vertex);
      QxVertexSetColour(vertex, QxPackColor(colour[0], colour[1], colour[2], node->options.opacity));
      vertex[5] = 0.0f;
    } else {
      // The remaining vertex slots are left as they were.
      std::copy_n(points + end * 3, 3, vertex);
    }
    if (texcoords) std::copy_n(texcoords + end * 2, 2, vertex + 6);
  }
  mesh->vertexCount += 2;

  // Pair kind, material word, a pair count of 1, then the two vertex indices.
  const std::int32_t record[5] = {kQxPrimitivePairs, materialWord, 1, first, first + 1};
  std::copy(std::begin(record), std::end(record), mesh->primitives.data() + mesh->listLength);
  mesh->listLength += 5;
  mesh->primitiveCount += 1;
  mesh->drawLimit += 1;
  QxMeshCountMaterials(*mesh);
  return 1;
}
