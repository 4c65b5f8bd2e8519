/*
 * Packs float colours into 32-bit words with alpha in the top byte, then red, green and blue, and
 * stores those bits in a vertex's colour slot. One routine turns the float colour in slots 3 to 5
 * into the packed word; another rewrites only the alpha byte of every vertex in every frame.
 */
#include <algorithm>
#include <cstring>

#include "engine/scene/node.h"

namespace {
// Maps 0..1 to 0..255 by truncation, so 0.5 gives 127. Negative values and NaN fail the test and
// give 0, and 1 or more gives 255.
std::uint32_t channel(float value) {
  const float scaled = value * 255.0f;
  if (!(scaled > 0.0f)) return 0;
  return scaled >= 255.0f ? 255u : static_cast<std::uint32_t>(scaled);
}
}  // namespace

std::uint32_t QxPackColor(float r, float g, float b, float alpha) {
  return channel(alpha) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

void QxVertexSetColour(float* vertex, std::uint32_t colour) {
  // The word is copied as raw bits, so the float slot holds the packed colour rather than a
  // numeric value.
  std::memcpy(vertex + kQxVertexColourSlot, &colour, sizeof colour);
}

std::uint32_t QxVertexColour(const float* vertex) {
  std::uint32_t colour = 0;
  std::memcpy(&colour, vertex + kQxVertexColourSlot, sizeof colour);
  return colour;
}

void QxVerticesColorFromFloats(float* vertices, int count, float alpha) {
  for (int i = 0; i < count; ++i) {
    float* vertex = vertices + i * kQxVertexFloats;
    QxVertexSetColour(vertex, QxPackColor(vertex[3], vertex[4], vertex[5], alpha));
    vertex[5] = 0.0f;
  }
}

void QxMeshSetVertexAlpha(QxMeshPayload& mesh, int alpha) {
  const std::uint32_t top = static_cast<std::uint32_t>(std::clamp(alpha, 0, 255)) << 24;
  // Only vertices below both the count and the capacity are touched; the top byte is replaced and
  // the colour bits are kept.
  const int count = std::min(mesh.vertexCount, mesh.capacity);
  for (int frame = 0; frame < mesh.frameCount; ++frame) {
    float* vertices = mesh.frameVertices(frame);
    if (!vertices) continue;
    for (int i = 0; i < count; ++i) {
      float* vertex = vertices + i * kQxVertexFloats;
      QxVertexSetColour(vertex, (QxVertexColour(vertex) & 0x00FFFFFFu) | top);
    }
  }
}
