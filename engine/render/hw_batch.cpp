/*
 * Batches indexed primitives for the hardware device. A QxHwBatch copies each mesh vertex into a
 * shared staging buffer once, records indices into that copy, and draws on flush. The index and
 * staging buffers are function-local statics shared by every batch and cleared by the constructor,
 * so two live batches would write the same buffers. The mesh's softwareVertices array is the remap
 * table: 0 means not staged, k means staged at k - 1.
 */
#include "engine/render/hw_batch.h"

#include <algorithm>
#include <cstring>

#include "engine/scene/node.h"
#include "platform/device3d.h"

namespace {
constexpr std::size_t kFirstIndices = 6144;
// 32768 bytes as floats, 8192.
constexpr std::size_t kFirstStagingFloats = 32768 / sizeof(float);
}  // namespace

std::vector<std::uint16_t>& QxHwIndexBuffer() {
  // Built once on first call with its starting capacity; later calls return the same buffer.
  static std::vector<std::uint16_t> buffer = [] {
    std::vector<std::uint16_t> b;
    b.reserve(kFirstIndices);
    return b;
  }();
  return buffer;
}

std::vector<float>& QxHwStagingBuffer() {
  static std::vector<float> buffer = [] {
    std::vector<float> b;
    b.reserve(kFirstStagingFloats);
    return b;
  }();
  return buffer;
}

void QxHwGrowIndices(int count) {
  auto& buffer = QxHwIndexBuffer();
  // Capacity only grows; a count of 0 or less is ignored.
  if (count > 0 && buffer.capacity() < static_cast<std::size_t>(count)) buffer.reserve(static_cast<std::size_t>(count));
}

const float* QxHwFrameVertices(QxMeshPayload& mesh, int* count) {
  const float* vertices = mesh.currentVertices();
  *count = vertices ? std::max(0, std::min(mesh.vertexCount, mesh.capacity)) : 0;
  return *count ? vertices : nullptr;
}

QxHwBatch::QxHwBatch(platform::Device3D& device, QxMeshPayload& mesh, const float* vertices, int vertexCount,
                     std::uint32_t format, platform::PrimitiveType type, std::uint32_t flags)
    : device_(device),
      mesh_(mesh),
      vertices_(vertices),
      vertexCount_(vertexCount),
      format_(format),
      type_(type),
      flags_(flags),
      indices_(QxHwIndexBuffer()),
      staging_(QxHwStagingBuffer()) {
  indices_.clear();
  staging_.clear();
  // The remap table is all zero and sized for the larger count, so any index from either source
  // can be looked up.
  mesh_.softwareVertices.assign(static_cast<std::size_t>(std::max(vertexCount, mesh_.vertexCount)), 0);
}

void QxHwBatch::reserve(int count) {
  // Flushing before the primitive's vertices keeps one primitive from being split across draws.
  if (staged_ + count > kQxHwMaxBatchVertices) flush();
}

void QxHwBatch::add(std::int32_t i) {
  std::uint16_t& remap = mesh_.softwareVertices[static_cast<std::size_t>(i)];
  if (remap == 0) {
    const float* vertex = vertices_ + static_cast<std::ptrdiff_t>(i) * kQxVertexFloats;
    staging_.insert(staging_.end(), vertex, vertex + kQxVertexFloats);
    // E.g. the first add(7) gives remap 1 and index 0; a later add(7) reuses index 0 without
    // copying.
    remap = static_cast<std::uint16_t>(++staged_);
    stagedIds_.push_back(i);
  }
  indices_.push_back(static_cast<std::uint16_t>(remap - 1));
}

void QxHwBatch::flush() {
  if (!indices_.empty())
    device_.drawIndexedPrimitive(type_, format_, staging_.data(), staged_, indices_.data(),
                                 static_cast<int>(indices_.size()), flags_);
  indices_.clear();
  staging_.clear();
  // Only staged entries are reset, returning the table to all zero for the next batch without
  // refilling it.
  for (std::int32_t i : stagedIds_) mesh_.softwareVertices[static_cast<std::size_t>(i)] = 0;
  stagedIds_.clear();
  staged_ = 0;
}
