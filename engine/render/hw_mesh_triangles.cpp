/*
 * Draws triangle meshes, and mixed meshes of triangles and pair records. Single-material,
 * all-triangle meshes small enough for 16-bit indices take drawWhole, one indexed draw straight
 * over the frame's vertices. Everything else takes drawBatched: QxHwBatch stages vertices, and the
 * batch is flushed whenever the material changes or a pair record must be drawn in order.
 */
#include <array>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/hw_batch.h"
#include "engine/render/hw_states.h"
#include "engine/render/hw_submit.h"
#include "engine/scene/node.h"
#include "platform/device3d.h"
#include "platform/device3d_states.h"

namespace {

using platform::PrimitiveType;

// Indices of a triangle record: third, second, first; then first, second, third when
// two-sided (counted in the frame statistics).
int triangleIndices(const std::int32_t* words, std::array<std::int32_t, 6>& out) {
  // The first three indices are reversed for one facing; a two-sided record adds the original
  // order for the other facing.
  out = {words[5], words[4], words[3], words[3], words[4], words[5]};
  // A zero words[2] marks a one-sided triangle.
  if (!words[2]) return 3;
  ++g_qx.statSecond;
  return 6;
}

bool triangleValid(const QxHwBatch& batch, const std::int32_t* words) {
  return batch.valid(words[3]) && batch.valid(words[4]) && batch.valid(words[5]);
}

// One draw over the mesh's own vertices: a single material and few enough vertices for
// 16-bit indices.
void drawWhole(platform::Device3D& device, QxMeshPayload& mesh, const float* vertices, int count,
               std::uint32_t format, int drawMode, std::uint32_t flags) {
  auto& indices = QxHwIndexBuffer();
  indices.clear();
  bool bound = false;
  QxMeshForEachDrawnPrimitive(mesh, [&](const QxPrimitiveRecord& record) {
    const std::int32_t* words = record.words;
    if (words[0] != kQxPrimitiveTriangle) return;
    if (!bound) {
      // Binds only the first triangle's material, which holds because this path requires a mesh
      // with one material.
      QxHwBindMaterial(device, words[1], drawMode);
      bound = true;
    }
    std::array<std::int32_t, 6> order{};
    const int n = triangleIndices(words, order);
    bool valid = true;
    // Checking the first three entries covers all six, since the last three repeat the same
    // indices.
    for (int k = 0; k < 3; ++k) valid = valid && order[k] >= 0 && order[k] < count;
    if (!valid) return;
    // The cast fits because count is at most 65536, so every valid index is at most 65535.
    for (int k = 0; k < n; ++k) indices.push_back(static_cast<std::uint16_t>(order[k]));
  });
  if (!indices.empty())
    device.drawIndexedPrimitive(PrimitiveType::TriangleList, format, vertices, count, indices.data(),
                                static_cast<int>(indices.size()), flags);
}

// Triangles batched by material; with `lines` the kind-2 records are drawn at once between
// batches (a pending batch of triangles is drawn first).
void drawBatched(platform::Device3D& device, QxMeshPayload& mesh, const float* vertices, int count,
                 std::uint32_t format, bool recolourLines, int drawMode, std::uint32_t flags) {
  QxHwBatch batch(device, mesh, vertices, count, format, PrimitiveType::TriangleList, flags);
  bool first = true;
  QxMeshForEachDrawnPrimitive(mesh, [&](const QxPrimitiveRecord& record) {
    const std::int32_t* words = record.words;
    if (first) {
      QxHwBindMaterial(device, words[1], drawMode);
      first = false;
    } else if (words[1] != g_hwCache.material) {
      batch.flush();
      QxHwBindMaterial(device, words[1], drawMode);
    }
    if (words[0] != kQxPrimitiveTriangle) {
      // Flushing first keeps the triangles that came before a pair record ahead of its segments.
      batch.flush();
      QxHwDrawSegments(device, words, vertices, count, format, recolourLines, flags);
      return;
    }
    if (!triangleValid(batch, words)) return;
    std::array<std::int32_t, 6> order{};
    const int n = triangleIndices(words, order);
    // The reservation counts vertices, and a two-sided triangle still uses only three.
    batch.reserve(3);
    for (int k = 0; k < n; ++k) batch.add(order[k]);
  });
  batch.flush();
}

void drawTriangleFamily(platform::Device3D& device, QxMeshPayload& mesh, std::uint32_t format, bool recolourLines,
                        int drawMode, std::uint32_t flags) {
  int count = 0;
  const float* vertices = QxHwFrameVertices(mesh, &count);
  if (!vertices) return;
  // Leaves room for six indices per drawn primitive: a draw limit of 100 grows the buffer to 600.
  QxHwGrowIndices(mesh.drawLimit * 6);
  // 65535 + 1 lets up to 65536 vertices use drawWhole, whose largest index is still 65535.
  if (mesh.materialCount == 1 && mesh.kindSummary == 0 && count <= kQxHwMaxBatchVertices + 1)
    drawWhole(device, mesh, vertices, count, format, drawMode, flags);
  else
    drawBatched(device, mesh, vertices, count, format, recolourLines, drawMode, flags);
}

}  // namespace

void QxHwMeshTL(platform::Device3D& device, QxMeshPayload& mesh, int drawMode, std::uint32_t flags) {
  // Screen-space and lit meshes keep their own line colours, while model-format meshes recolour
  // their pair records.
  drawTriangleFamily(device, mesh, platform::vertex_format::Screen, false, drawMode, flags);
}

void QxHwMeshTrianglesLit(platform::Device3D& device, QxMeshPayload& mesh, int drawMode, std::uint32_t flags) {
  drawTriangleFamily(device, mesh, platform::vertex_format::Lit, false, drawMode, flags);
}

void QxHwMeshTriangles(platform::Device3D& device, QxMeshPayload& mesh, int drawMode, std::uint32_t flags) {
  drawTriangleFamily(device, mesh, platform::vertex_format::Model, true, drawMode, flags);
}

void QxHwMeshMixedLit(platform::Device3D& device, QxMeshPayload& mesh, int drawMode, std::uint32_t flags) {
  drawTriangleFamily(device, mesh, platform::vertex_format::Lit, false, drawMode, flags);
}

void QxHwMeshMixed(platform::Device3D& device, QxMeshPayload& mesh, int drawMode, std::uint32_t flags) {
  drawTriangleFamily(device, mesh, platform::vertex_format::Model, true, drawMode, flags);
}
