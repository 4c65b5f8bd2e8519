/*
 * Draws lines and wireframes of mesh frames. Primitive records are read as kind, material slot, a
 * count, then vertex indices. QxHwDrawSegments copies pair records into line lists. drawWire
 * batches every edge of a mesh into indexed line lists through QxHwBatch under a single material.
 * The screen-space wireframe copies each primitive's vertices separately. Unlit lines are
 * recoloured with the cached line colour.
 */
#include <vector>

#include "engine/render/hw_batch.h"
#include "engine/render/hw_states.h"
#include "engine/render/hw_submit.h"
#include "engine/scene/node.h"
#include "platform/device3d.h"
#include "platform/device3d_states.h"

using platform::PrimitiveType;

void QxHwDrawSegments(platform::Device3D& device, const std::int32_t* words, const float* vertices, int count,
                      std::uint32_t format, bool recolour, std::uint32_t flags) {
  std::vector<float> line;
  // Pair p reads its ends from words[3 + 2p] and words[4 + 2p]; for example, p = 1 uses words[5]
  // and words[6].
  const int pairs = words[2];
  for (int p = 0; p < pairs; ++p) {
    const std::int32_t ends[2] = {words[3 + 2 * p], words[4 + 2 * p]};
    // A pair with either end out of range is skipped whole, so the list keeps an even vertex
    // count.
    if (ends[0] < 0 || ends[0] >= count || ends[1] < 0 || ends[1] >= count) continue;
    for (std::int32_t end : ends) {
      const float* v = vertices + static_cast<std::ptrdiff_t>(end) * kQxVertexFloats;
      const std::size_t at = line.size();
      line.insert(line.end(), v, v + kQxVertexFloats);
      // Recolouring touches only the copy; the frame's own vertices stay unchanged.
      if (recolour) QxHwLineColour(&line[at]);
    }
  }
  if (!line.empty())
    device.drawPrimitive(PrimitiveType::LineList, recolour ? platform::vertex_format::Lit : format, line.data(),
                         static_cast<int>(line.size() / kQxVertexFloats), flags);
}

namespace {

constexpr int kWithoutTexture = 1;

// Each drawn primitive's vertex index pairs: a triangle's three edges, a record's segments.
template <typename Visit>
void forEachEdge(QxMeshPayload& mesh, Visit visit) {
  QxMeshForEachDrawnPrimitive(mesh, [&](const QxPrimitiveRecord& record) {
    const std::int32_t* w = record.words;
    // A triangle gives its three edges, closing back to the first vertex. Edges shared by two
    // triangles are visited, and drawn, twice.
    if (w[0] == kQxPrimitiveTriangle) {
      visit(w[3], w[4]);
      visit(w[4], w[5]);
      visit(w[5], w[3]);
    } else {
      for (int p = 0; p < w[2]; ++p) visit(w[3 + 2 * p], w[4 + 2 * p]);
    }
  });
}

// The whole mesh as one indexed line list, bound once with the first primitive's material.
void drawWire(platform::Device3D& device, QxMeshPayload& mesh, std::uint32_t format, std::uint32_t flags) {
  int count = 0;
  const float* vertices = QxHwFrameVertices(mesh, &count);
  if (!vertices) return;
  // Only the first record's material is bound; a mesh with no records binds nothing.
  std::int32_t first = kQxHwNoMaterial;
  QxMeshForEachPrimitive(mesh, [&first](const QxPrimitiveRecord& record) {
    if (first == kQxHwNoMaterial) first = record.words[1];
  });
  if (first != kQxHwNoMaterial) QxHwBindMaterial(device, first, kWithoutTexture);
  QxHwBatch batch(device, mesh, vertices, count, format, PrimitiveType::LineList, flags);
  forEachEdge(mesh, [&](std::int32_t a, std::int32_t b) {
    // Edges with an out-of-range end are dropped.
    if (!batch.valid(a) || !batch.valid(b)) return;
    // Reserving both ends first keeps a segment from being split across two batches.
    batch.reserve(2);
    batch.add(a);
    batch.add(b);
  });
  batch.flush();
}

// Each drawn kind-2 record's segments as a line list of copied vertices (lit meshes as they
// are; unlit ones as lit vertices of position, texture coordinates and the line colour).
void drawLines(platform::Device3D& device, QxMeshPayload& mesh, bool recolour, std::uint32_t flags) {
  int count = 0;
  const float* vertices = QxHwFrameVertices(mesh, &count);
  if (!vertices) return;
  QxMeshForEachDrawnPrimitive(mesh, [&](const QxPrimitiveRecord& record) {
    const std::int32_t* w = record.words;
    // Triangle records are ignored here.
    if (w[0] != kQxPrimitivePairs) return;
    QxHwBindMaterial(device, w[1], kWithoutTexture);
    QxHwDrawSegments(device, w, vertices, count, platform::vertex_format::Lit, recolour, flags);
  });
}

}  // namespace

void QxHwLineColour(float* vertex) {
  // Float 3 is zeroed, the colour is written, and it is copied into float 5.
  vertex[3] = 0.0f;
  QxVertexSetColour(vertex, g_hwCache.lineColour);
  vertex[5] = vertex[4];
}

void QxHwMeshWireTL(platform::Device3D& device, QxMeshPayload& mesh, std::uint32_t flags) {
  int count = 0;
  const float* vertices = QxHwFrameVertices(mesh, &count);
  if (!vertices) return;
  QxMeshForEachDrawnPrimitive(mesh, [&](const QxPrimitiveRecord& record) {
    const std::int32_t* w = record.words;
    QxHwBindMaterial(device, w[1], kWithoutTexture);
    std::vector<std::int32_t> strip;
    PrimitiveType type = PrimitiveType::LineStrip;
    if (w[0] == kQxPrimitiveTriangle) {
      // Repeating the first index closes the strip: four indices give three segments.
      strip = {w[3], w[4], w[5], w[3]};
    } else {
      type = PrimitiveType::LineList;
      // Pair records become a line list of 2 × w[2] indices.
      strip.assign(w + 3, w + 3 + 2 * w[2]);
    }
    std::vector<float> copied;
    for (std::int32_t i : strip) {
      // One out-of-range index abandons the whole primitive, after its material was already bound.
      if (i < 0 || i >= count) return;
      const float* v = vertices + static_cast<std::ptrdiff_t>(i) * kQxVertexFloats;
      copied.insert(copied.end(), v, v + kQxVertexFloats);
    }
    if (!copied.empty())
      device.drawPrimitive(type, platform::vertex_format::Screen, copied.data(),
                           static_cast<int>(copied.size() / kQxVertexFloats), flags);
  });
}

void QxHwMeshWireLit(platform::Device3D& device, QxMeshPayload& mesh, std::uint32_t flags) {
  drawWire(device, mesh, platform::vertex_format::Lit, flags);
}

void QxHwMeshWire(platform::Device3D& device, QxMeshPayload& mesh, std::uint32_t flags) {
  drawWire(device, mesh, platform::vertex_format::Model, flags);
}

void QxHwMeshLinesLit(platform::Device3D& device, QxMeshPayload& mesh, std::uint32_t flags) {
  // Lit meshes keep their own vertex colours, while unlit ones take the line colour.
  drawLines(device, mesh, false, flags);
}

void QxHwMeshLines(platform::Device3D& device, QxMeshPayload& mesh, std::uint32_t flags) {
  drawLines(device, mesh, true, flags);
}
