/*
 * Appends caller-supplied vertices and primitive words to a single-frame mesh in one step. Both
 * arrays are reserved before anything is copied, so a failed reservation leaves the counts
 * unchanged. The copied records then have their material handle turned into a slot word and their
 * vertex indices shifted past the existing vertices.
 */
#include <algorithm>

#include "engine/scene/mesh_append.h"

namespace {
// Vertex indices of a record: words 3-5 of a triangle, every word after the pair count.
void offsetIndices(const QxPrimitiveRecord& record, std::int32_t offset) {
  for (int word = 3; word < record.length; ++word) record.words[word] += offset;
}
}  // namespace

std::int32_t* QxMeshAppendGeometry(QxNodeHandle handle, const float* vertices, int vertexCount,
                                   const std::int32_t* words, int wordCount, int primitiveCount, int exact) {
  QxNode* node = QxNodeResolve(handle);
  if (vertexCount < 0 || wordCount < 0 || primitiveCount < 0) return nullptr;
  if ((vertexCount > 0 && !vertices) || (wordCount > 0 && !words)) return nullptr;
  QxMeshPayload* mesh = QxMeshForAppending(node);
  if (!mesh) return nullptr;
  // Totals are taken in 64 bits so a large count cannot overflow before the bound checks.
  const std::int64_t vertexTotal = std::int64_t{mesh->vertexCount} + vertexCount;
  const std::int64_t wordTotal = std::int64_t{mesh->listLength} + wordCount;
  if (!QxMeshReserveVertices(*mesh, vertexTotal, exact != 0) || !QxMeshReserveWords(*mesh, wordTotal, exact != 0))
    return nullptr;

  const int oldVertices = mesh->vertexCount;
  float* firstNew = mesh->currentVertices() + std::size_t{static_cast<std::size_t>(oldVertices)} * kQxVertexFloats;
  std::copy_n(vertices, std::size_t{static_cast<std::size_t>(vertexCount)} * kQxVertexFloats, firstNew);
  std::int32_t* newWords = mesh->primitives.data() + mesh->listLength;
  std::copy_n(words, wordCount, newWords);
  // Only the new words are walked. With 100 existing vertices, index 0 in a new triangle becomes
  // 100.
  QxForEachPrimitiveRecord(newWords, wordCount, primitiveCount, [&](const QxPrimitiveRecord& record) {
    record.words[1] = QxMaterialSlotWord(static_cast<QxHandle>(record.words[1]));
    if (oldVertices > 0) offsetIndices(record, oldVertices);
  });
  // Lit meshes pack the given float colours with the node's opacity as alpha.
  if (mesh->flags & kQxMeshLit) QxVerticesColorFromFloats(firstNew, vertexCount, node->options.opacity);

  mesh->vertexCount += vertexCount;
  mesh->primitiveCount += primitiveCount;
  // drawLimit is set to all primitives rather than raised by the new count.
  mesh->drawLimit = mesh->primitiveCount;
  mesh->listLength += wordCount;
  QxMeshCountMaterials(*mesh);
  // Points just past the last word of the list.
  return mesh->primitives.data() + mesh->listLength;
}
