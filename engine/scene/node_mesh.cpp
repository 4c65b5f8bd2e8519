/*
 * Manages a mesh payload's vertex and primitive arrays. Vertices are stored frame by frame, each
 * frame a block of capacity vertices of kQxVertexFloats floats, so frame f starts at capacity × f
 * × stride. frameVertices checks an address against that layout. A capacity change repacks every
 * frame into a new array and resizes the software renderer's per-vertex marks. The handle-based
 * calls resolve to the mesh payload and do nothing, or return null, when there is none.
 */
#include <algorithm>
#include <cstring>

#include "engine/core/world.h"
#include "engine/scene/lod.h"
#include "engine/scene/node.h"

namespace {
constexpr int kDynamicVertices = 1024;
constexpr int kDynamicWords = 4096;

// Negative counts clamp to zero, so they give an empty size instead of a huge unsigned one. For
// example, 1024 vertices × 2 frames × 8 floats = 16384.
std::size_t floatsFor(int vertices, int frames) {
  return static_cast<std::size_t>(std::max(vertices, 0)) * static_cast<std::size_t>(std::max(frames, 0)) *
         kQxVertexFloats;
}

// The software renderer's per-vertex marks follow the capacity, zeroed; none on the hardware path.
void resetSoftwareVertices(QxMeshPayload& mesh) {
  if (g_qx.hardwareRendering)
    mesh.softwareVertices.clear();
  else
    mesh.softwareVertices.assign(static_cast<std::size_t>(mesh.capacity), 0);
}

QxMeshPayload* meshOf(QxNodeHandle handle) { return QxNodeMesh(QxNodeResolve(handle)); }
}  // namespace

float* QxMeshPayload::frameVertices(int frame) {
  // Returns null for a frame out of range, or when the array is shorter than the layout needs (for
  // example, after an installed buffer of other shape).
  if (frame < 0 || frame >= frameCount || capacity <= 0) return nullptr;
  const std::size_t start = floatsFor(capacity, frame);
  if (start + floatsFor(capacity, 1) > vertices.size()) return nullptr;
  return vertices.data() + start;
}

void QxMeshSetCapacity(QxMeshPayload& mesh, int capacity) {
  std::vector<float> resized(floatsFor(capacity, mesh.frameCount), 0.0f);
  // Keeps only the vertices valid in both layouts. For example, 100 used vertices with capacity
  // shrinking from 1024 to 50 keeps 50 per frame.
  const std::size_t kept = floatsFor(std::min({mesh.vertexCount, mesh.capacity, capacity}), 1);
  for (int frame = 0; frame < mesh.frameCount; ++frame)
    if (const float* source = mesh.frameVertices(frame))
      std::copy(source, source + kept, resized.begin() + static_cast<std::ptrdiff_t>(floatsFor(capacity, frame)));
  mesh.vertices.swap(resized);
  // Capacity changes only after copying, because frameVertices reads the old layout through it.
  mesh.capacity = capacity;
  // This must follow the capacity update, because the marks are sized from it.
  resetSoftwareVertices(mesh);
}

void QxMeshInitDynamic(QxMeshPayload& mesh) {
  mesh.capacity = kDynamicVertices;
  mesh.vertices.assign(floatsFor(kDynamicVertices, mesh.frameCount), 0.0f);
  resetSoftwareVertices(mesh);
  // Leaves vertexCount and primitiveCount unchanged; only the storage is prepared.
  mesh.primitives.assign(kDynamicWords, 0);
}

// Every growth repacks all frames. A negative count shrinks the capacity.
void QxMeshGrowVertices(QxMeshPayload& mesh, int count) { QxMeshSetCapacity(mesh, mesh.capacity + count); }

void QxMeshGrowPrimitives(QxMeshPayload& mesh, int words) {
  // A negative word count is ignored; added words are zero.
  mesh.primitives.resize(mesh.primitives.size() + static_cast<std::size_t>(std::max(words, 0)), 0);
}

void QxMeshSetName(QxNodeHandle handle, const char* name) {
  if (QxMeshPayload* mesh = meshOf(handle)) mesh->name = name ? name : "";
}

void QxMeshSetFlags(QxNodeHandle handle, std::uint32_t flags) {
  QxNode* node = QxNodeResolve(handle);
  // A screen-space mesh is always treated as lit.
  if (flags & kQxMeshScreenSpace) flags |= kQxMeshLit;
  if (QxMeshPayload* mesh = QxNodeMesh(node)) mesh->flags = flags;
  // Each level node of the node's level-of-detail group gets the same flag word.
  QxLodForEachLevel(node, [flags](QxNode* level) {
    if (QxMeshPayload* mesh = QxNodeMesh(level)) mesh->flags = flags;
  });
}

std::int32_t* QxMeshGetFaces(QxNodeHandle handle, int* count) {
  QxMeshPayload* mesh = meshOf(handle);
  if (!mesh) return nullptr;
  if (count) *count = mesh->primitiveCount;
  // The count is reported even when an empty list makes the pointer null.
  return mesh->primitives.empty() ? nullptr : mesh->primitives.data();
}

float* QxMeshGetVertices(QxNodeHandle handle, int* perFrame, int* frames, int* stride) {
  QxMeshPayload* mesh = meshOf(handle);
  if (!mesh) return nullptr;
  if (perFrame) *perFrame = mesh->vertexCount;
  if (frames) *frames = mesh->frameCount;
  if (stride) *stride = kQxVertexFloats;
  return mesh->currentVertices();
}

std::vector<float> QxMeshSetVertexBuffer(QxNodeHandle handle, std::vector<float> vertices) {
  QxMeshPayload* mesh = meshOf(handle);
  // A buffer too small for the current layout is handed back unchanged. On success the swap
  // returns the previous array. Counts and capacity are not touched.
  if (!mesh || vertices.size() < floatsFor(mesh->capacity, mesh->frameCount)) return vertices;
  mesh->vertices.swap(vertices);
  return vertices;
}
