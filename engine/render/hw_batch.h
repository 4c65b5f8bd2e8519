// The staging of vertices for batched draws: the shared index and vertex buffers, grown and
// never shrunk, and the mesh's remap array that names each vertex's staging slot. Internal
// to the engine.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/device3d_log.h"

namespace platform {
class Device3D;
}
struct QxMeshPayload;

// The most vertices one draw addresses through 16-bit indices.
constexpr int kQxHwMaxBatchVertices = 65535;

// Collects the vertices and indices of one draw from a mesh frame.
class QxHwBatch {
 public:
  QxHwBatch(platform::Device3D& device, QxMeshPayload& mesh, const float* vertices, int vertexCount,
            std::uint32_t format, platform::PrimitiveType type, std::uint32_t flags);
  // Whether index i names a vertex of the frame.
  bool valid(std::int32_t i) const { return i >= 0 && i < vertexCount_; }
  // Makes room for a primitive of `count` more vertices, drawing what is pending when the
  // staging slots would run out.
  void reserve(int count);
  // Stages the frame's vertex i (once per batch) and appends its index.
  void add(std::int32_t i);
  bool pending() const { return !indices_.empty(); }
  // Draws the pending batch and starts an empty one.
  void flush();

 private:
  platform::Device3D& device_;
  QxMeshPayload& mesh_;
  const float* vertices_;
  int vertexCount_;
  std::uint32_t format_;
  platform::PrimitiveType type_;
  std::uint32_t flags_;
  std::vector<std::uint16_t>& indices_;
  std::vector<float>& staging_;
  std::vector<std::int32_t> stagedIds_;  // the frame vertices staged, whose remap entries to clear
  int staged_ = 0;
};

// The shared buffers, sized as the device set-up first makes them.
std::vector<std::uint16_t>& QxHwIndexBuffer();
std::vector<float>& QxHwStagingBuffer();
// Grows the index buffer to hold `count` indices.
void QxHwGrowIndices(int count);
// The current frame's vertices and how many the frame holds (0 when there are none).
const float* QxHwFrameVertices(QxMeshPayload& mesh, int* count);
