/*
 * Counts and groups a mesh's primitive records by material slot, read from word 1 of each record.
 * Both operations walk the list with QxMeshForEachPrimitive. distinctMaterials fixes the group
 * order as the order of first appearance. Sorting copies the records into a new array of the same
 * size, and the stable sort keeps records of one material in their old relative order.
 */
#include <algorithm>

#include "engine/scene/node.h"

namespace {
// The material slots of the primitive list in order of first appearance.
std::vector<std::int32_t> distinctMaterials(QxMeshPayload& mesh) {
  std::vector<std::int32_t> materials;
  QxMeshForEachPrimitive(mesh, [&](const QxPrimitiveRecord& record) {
    // A linear search, so the cost grows with the product of records and distinct materials.
    if (std::find(materials.begin(), materials.end(), record.words[1]) == materials.end())
      materials.push_back(record.words[1]);
  });
  return materials;
}
}  // namespace

void QxMeshCountMaterials(QxMeshPayload& mesh) {
  bool triangles = false;
  bool pairs = false;
  QxMeshForEachPrimitive(mesh, [&](const QxPrimitiveRecord& record) {
    (record.words[0] == kQxPrimitiveTriangle ? triangles : pairs) = true;
  });
  mesh.materialCount = static_cast<std::int32_t>(distinctMaterials(mesh).size());
  // kindSummary is 0 for triangles only, 1 for pair records only and 2 for both. It is left as it
  // was when the list has no records.
  if (pairs)
    mesh.kindSummary = triangles ? 2 : 1;
  else if (triangles)
    mesh.kindSummary = 0;
}

void QxMeshSortPayload(QxMeshPayload& mesh) {
  const std::vector<std::int32_t> materials = distinctMaterials(mesh);
  // Zero or one material means the list is already grouped.
  if (materials.size() < 2) return;
  struct Entry {
    std::size_t group;
    QxPrimitiveRecord record;
  };
  std::vector<Entry> entries;
  int walked = 0;
  QxMeshForEachPrimitive(mesh, [&](const QxPrimitiveRecord& record) {
    const auto group =
        static_cast<std::size_t>(std::find(materials.begin(), materials.end(), record.words[1]) - materials.begin());
    entries.push_back({group, record});
    // After the walk, walked is the offset just past the last record visited.
    walked = record.offset + record.length;
  });
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.group < b.group; });
  // The new list has the old one's size; words past the walked records keep their place.
  std::vector<std::int32_t> sorted(mesh.primitives.size(), 0);
  auto out = sorted.begin();
  for (const Entry& entry : entries) out = std::copy_n(entry.record.words, entry.record.length, out);
  // Words after the last record are copied unchanged after the regrouped records.
  std::copy(mesh.primitives.begin() + walked, mesh.primitives.end(), out);
  mesh.primitives.swap(sorted);
  mesh.materialCount = static_cast<std::int32_t>(materials.size());
}

void QxMeshSortByMaterial(QxNodeHandle handle) {
  if (QxMeshPayload* mesh = QxNodeMesh(QxNodeResolve(handle))) QxMeshSortPayload(*mesh);
}
