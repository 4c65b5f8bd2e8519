/*
 * Shared helpers for appending geometry to a single-frame mesh: capacity growth for vertices and
 * primitive words, the word a primitive stores for its material, fan triangulation and bounds
 * extension. The reserve functions check the needed size against fixed bounds both before and
 * after rounding. They turn allocation failures into false, so callers can reserve both arrays
 * before writing anything.
 */
#include <algorithm>
#include <new>
#include <stdexcept>

#include "engine/scene/mesh_append.h"

namespace {
constexpr int kGrowthStep = 1024;
// Bounds that keep every size and vertex index well inside 32 bits.
constexpr std::int64_t kMaxVertices = std::int64_t{1} << 22;
constexpr std::int64_t kMaxWords = std::int64_t{1} << 26;

// Rounds the shortfall up to whole steps. With current 1024 and needed 3000, the steps are (1976 +
// 1023) / 1024 = 2, giving 3072.
std::int64_t grownSize(std::int64_t current, std::int64_t needed, bool exact) {
  if (exact) return needed;
  const std::int64_t steps = (needed - current + kGrowthStep - 1) / kGrowthStep;
  return current + steps * kGrowthStep;
}

// Only allocation failures and length errors become false; any other exception passes to the
// caller.
template <typename Resize>
bool tryResize(Resize resize) {
  try {
    resize();
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}
}  // namespace

// A mesh with neither vertices nor primitive words is switched to the dynamic arrays before its
// first append.
QxMeshPayload* QxMeshForAppending(QxNode* node) {
  QxMeshPayload* mesh = QxNodeMesh(node);
  if (!mesh || mesh->frameCount != 1) return nullptr;
  if (mesh->vertices.empty() && mesh->listLength <= 0) QxMeshInitDynamic(*mesh);
  return mesh;
}

bool QxMeshReserveVertices(QxMeshPayload& mesh, std::int64_t needed, bool exact) {
  if (needed < 0 || needed > kMaxVertices) return false;
  // Without exact, a vertex array that is already large enough is kept. A mesh whose current
  // vertex array is null is still sized, so the first append allocates.
  if (!exact && needed <= mesh.capacity && mesh.currentVertices()) return true;
  const std::int64_t size = grownSize(mesh.capacity, needed, exact);
  // Checked again after rounding. For example, current 1000 (left by an exact reserve) and needed
  // 4194304 give 4096 steps and 4195304, which is over the bound.
  if (size > kMaxVertices) return false;
  return tryResize([&] { QxMeshSetCapacity(mesh, static_cast<int>(size)); });
}

bool QxMeshReserveWords(QxMeshPayload& mesh, std::int64_t needed, bool exact) {
  if (needed < 0 || needed > kMaxWords) return false;
  const auto current = static_cast<std::int64_t>(mesh.primitives.size());
  if (!exact && needed <= current) return true;
  const std::int64_t size = grownSize(current, needed, exact);
  if (size > kMaxWords) return false;
  // New words are zero-filled. Without exact this line is reached only when needed exceeds the
  // current size, so the list only grows.
  return tryResize([&] { mesh.primitives.resize(static_cast<std::size_t>(size), 0); });
}

std::int32_t QxMaterialSlotWord(QxHandle material) {
  // Both 0 and all-bits-set map to -1, meaning no material. Any other handle keeps only its low 24
  // bits.
  if (material == 0 || material == static_cast<QxHandle>(-1)) return -1;
  return static_cast<std::int32_t>(material & 0x00FFFFFFu);
}

// The caller must already have counted the new vertices in vertexCount and reserved (count - 2) *
// 6 words past listLength. With vertexCount 10 and count 5, base is 5 and the triangles are
// (5,6,7), (5,7,8) and (5,8,9), each written as a six-word record.
void QxMeshAppendFan(QxMeshPayload& mesh, int count, std::int32_t material, std::int32_t option) {
  const std::int32_t base = mesh.vertexCount - count;
  std::int32_t* out = mesh.primitives.data() + mesh.listLength;
  for (std::int32_t i = 0; i < count - 2; ++i) {
    const std::int32_t record[6] = {kQxPrimitiveTriangle, material, option, base, base + i + 1, base + i + 2};
    out = std::copy(std::begin(record), std::end(record), out);
  }
  mesh.listLength += (count - 2) * 6;
  mesh.primitiveCount += count - 2;
  mesh.drawLimit += count - 2;
  QxMeshCountMaterials(mesh);
}

// mesh.vertexCount must already include the added vertices. The centre is the weighted mean: 4 old
// vertices centred at x 0 plus 4 new ones summing to x 8 give (0 * 4 + 8) / 8 = 1. Nothing changes
// for a node with a negative slot.
void QxMeshExtendBounds(QxNode& node, QxMeshPayload& mesh, int added) {
  if (node.slot < 0 || added <= 0) return;
  QxBounds& bounds = node.bounds;
  const float* vertices = mesh.currentVertices();
  const int oldCount = mesh.vertexCount - added;
  float sum[3] = {};
  for (int i = oldCount; i < mesh.vertexCount; ++i) {
    const float* position = vertices + i * kQxVertexFloats;
    for (int axis = 0; axis < 3; ++axis) {
      bounds.box[axis * 2] = std::min(bounds.box[axis * 2], position[axis]);
      bounds.box[axis * 2 + 1] = std::max(bounds.box[axis * 2 + 1], position[axis]);
      sum[axis] += position[axis];
    }
  }
  const auto oldWeight = static_cast<float>(oldCount);
  const auto newWeight = static_cast<float>(mesh.vertexCount);
  for (int axis = 0; axis < 3; ++axis) bounds.centre[axis] = (bounds.centre[axis] * oldWeight + sum[axis]) / newWeight;
  QxBoundsUpdateRadius(bounds);
}
