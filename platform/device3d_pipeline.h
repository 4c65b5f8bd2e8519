// The stages of the 3D device's drawing, from the vertices a draw passes to the pixels of the
// render target. Internal to platform/.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/device3d.h"

namespace platform::detail {

// A vertex on its way through the pipeline: clip-space position (screen x, y, depth and 1/w
// once projected), colours on 0..255, the vertex fog factor (1: no fog) and texture coordinates.
struct PipelineVertex {
  float x = 0, y = 0, z = 0, w = 1;
  float r = 255, g = 255, b = 255, a = 255;
  float sr = 0, sg = 0, sb = 0;
  float fog = 1;
  float u = 0, v = 0;
};

// Outcodes: which clip planes a clip-space vertex lies outside of.
namespace clip_plane {
constexpr std::uint8_t Left = 1, Right = 2, Top = 4, Bottom = 8, Near = 16, Far = 32;
}

// The material the light state "material" names, or null when no live material has that handle.
const Material3D* findMaterial(std::uint32_t handle);

// Vertex stage: model and lit vertices are transformed (model ones lit unless the draw says
// not to) into clip space with their outcodes; screen vertices are taken as they are, already
// projected, with outcode 0.
void processVertices(const Device3D& device, std::uint32_t vertexFormat, const void* vertices, int count,
                     std::uint32_t flags, std::vector<PipelineVertex>& out, std::vector<std::uint8_t>& outcodes);

// The clip volume of a viewport as bounds on x / w and y / w.
struct ClipVolume {
  float left = -1, right = 1, bottom = -1, top = 1;
  explicit ClipVolume(const ViewportDesc& viewport);
};
std::uint8_t outcodeOf(const PipelineVertex& vertex, const ClipVolume& volume);
// Cuts a convex polygon (at most 3 vertices in) by the planes in `planes`; writes at most
// 9 vertices to `out` and answers their count.
int clipPolygon(const PipelineVertex* in, int count, std::uint8_t planes, const ClipVolume& volume,
                PipelineVertex* out);
// Cuts a segment by the planes in `planes`; false when nothing of it is left.
bool clipSegment(PipelineVertex& a, PipelineVertex& b, std::uint8_t planes, const ClipVolume& volume);
// Clip space to the viewport's pixels: x, y in pixels, z the depth in minZ..maxZ, w becomes 1/w.
void project(PipelineVertex& vertex, const ViewportDesc& viewport, const ClipVolume& volume);

}  // namespace platform::detail
