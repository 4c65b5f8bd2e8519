// Draw calls: checks, the call record, and primitive assembly between the vertex stage and
// the rasteriser (clipping of what crosses the clip volume, projection, culling).
#include <cstring>
#include <vector>

#include "platform/device3d.h"
#include "platform/device3d_pipeline.h"
#include "platform/device3d_raster.h"
#include "platform/device3d_states.h"

namespace platform {

// Draw calls in the order they were recorded; other call kinds are skipped.
std::vector<const DeviceCall*> DeviceLog::draws() const {
  std::vector<const DeviceCall*> found;
  for (const DeviceCall& call : calls_)
    if (call.kind == DeviceCallKind::Draw) found.push_back(&call);
  return found;
}

namespace {

bool knownLayout(std::uint32_t format) {
  return format == vertex_format::Model || format == vertex_format::Lit || format == vertex_format::Screen;
}

// Any other type answers false, so draw refuses it with InvalidArgument.
bool knownPrimitive(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::PointList:
    case PrimitiveType::LineList:
    case PrimitiveType::LineStrip:
    case PrimitiveType::TriangleList: return true;
  }
  return false;
}

// Work arrays kept between draws, so a frame of draws does not allocate.
struct Scratch {
  std::vector<detail::PipelineVertex> vertices;
  std::vector<std::uint8_t> outcodes;
  std::vector<detail::PipelineVertex> projected;
  std::vector<std::uint16_t> sequence;
};
// One set per thread, reused by every draw and every device on that thread; each draw overwrites
// the contents before the Assembler reads them.
thread_local Scratch scratch;

// Turns indices into primitives for the rasteriser. It reads the clip-space vertices and outcodes
// that processVertices left in scratch, so it must be built after that call; for screen-space
// layouts projected_ refers to those vertices themselves.
class Assembler {
 public:
  Assembler(const Device3D& device, bool screenSpace, detail::Rasteriser& rasteriser)
      : viewport_(device.currentViewport()->viewport()),
        volume_(viewport_),
        rasteriser_(rasteriser),
        projected_(screenSpace ? scratch.vertices : scratch.projected) {
    // Vertices inside the volume are projected once however many primitives share them;
    // screen-space vertices are already projected and are used as they stand.
    if (screenSpace) return;
    // The copy keeps the clip-space originals for primitives that must be clipped. Vertices
    // outside some plane stay unprojected, and are never read from projected_, since a primitive
    // using one is clipped or rejected.
    scratch.projected = scratch.vertices;
    for (std::size_t i = 0; i < scratch.projected.size(); ++i)
      if (scratch.outcodes[i] == 0) detail::project(scratch.projected[i], viewport_, volume_);
  }

  void triangle(std::uint16_t i0, std::uint16_t i1, std::uint16_t i2) {
    const std::uint8_t c0 = scratch.outcodes[i0], c1 = scratch.outcodes[i1], c2 = scratch.outcodes[i2];
    if ((c0 | c1 | c2) == 0) {
      rasteriser_.triangle(projected_[i0], projected_[i1], projected_[i2]);
      return;
    }
    // All three corners outside one common plane: nothing can be visible.
    if (c0 & c1 & c2) return;
    const detail::PipelineVertex corners[3] = {scratch.vertices[i0], scratch.vertices[i1], scratch.vertices[i2]};
    detail::PipelineVertex polygon[9];
    const int n = detail::clipPolygon(corners, 3, c0 | c1 | c2, volume_, polygon);
    for (int i = 0; i < n; ++i) {
      // Projection divides by w, so a clipped corner without w > 0 drops the whole triangle.
      if (!(polygon[i].w > 0)) return;
      detail::project(polygon[i], viewport_, volume_);
    }
    // Fans the clipped polygon: five corners give triangles 0-1-2, 0-2-3 and 0-3-4.
    for (int i = 1; i + 1 < n; ++i) rasteriser_.triangle(polygon[0], polygon[i], polygon[i + 1]);
  }

  void line(std::uint16_t i0, std::uint16_t i1) {
    const std::uint8_t c0 = scratch.outcodes[i0], c1 = scratch.outcodes[i1];
    if ((c0 | c1) == 0) {
      rasteriser_.line(projected_[i0], projected_[i1]);
      return;
    }
    if (c0 & c1) return;
    detail::PipelineVertex a = scratch.vertices[i0], b = scratch.vertices[i1];
    if (!detail::clipSegment(a, b, c0 | c1, volume_) || !(a.w > 0) || !(b.w > 0)) return;
    detail::project(a, viewport_, volume_);
    detail::project(b, viewport_, volume_);
    rasteriser_.line(a, b);
  }

  // Points are not clipped: a point outside any plane is dropped.
  void point(std::uint16_t i) {
    if (scratch.outcodes[i] == 0) rasteriser_.point(projected_[i]);
  }

 private:
  const ViewportDesc& viewport_;
  detail::ClipVolume volume_;
  detail::Rasteriser& rasteriser_;
  const std::vector<detail::PipelineVertex>& projected_;
};

}  // namespace

Result Device3D::drawPrimitive(PrimitiveType type, std::uint32_t vertexFormat, const void* vertices,
                               int vertexCount, std::uint32_t flags) {
  // Null indices mark a non-indexed draw.
  return draw(type, vertexFormat, vertices, vertexCount, nullptr, -1, flags);
}

Result Device3D::drawIndexedPrimitive(PrimitiveType type, std::uint32_t vertexFormat, const void* vertices,
                                      int vertexCount, const std::uint16_t* indices, int indexCount,
                                      std::uint32_t flags) {
  // An indexCount of 0 passes and, once the later checks pass, draws nothing.
  if (!indices || indexCount < 0) return Result::InvalidArgument;
  return draw(type, vertexFormat, vertices, vertexCount, indices, indexCount, flags);
}

Result Device3D::draw(PrimitiveType type, std::uint32_t vertexFormat, const void* vertices, int vertexCount,
                      const std::uint16_t* indices, int indexCount, std::uint32_t flags) {
  // Arguments are checked before the scene and viewport, so a bad call outside a scene answers
  // InvalidArgument, not Failed; every index is checked before anything is drawn.
  if (!knownPrimitive(type) || !knownLayout(vertexFormat) || !vertices || vertexCount <= 0 || vertexCount > 65536)
    return Result::InvalidArgument;
  const bool indexed = indices != nullptr;
  if (indexed)
    for (int i = 0; i < indexCount; ++i)
      if (indices[i] >= vertexCount) return Result::InvalidArgument;
  if (!inScene_ || !current_) return Result::Failed;

  // The record copies 32 bytes per vertex into 8 words, and is made before the pixel stage checks
  // the surfaces, so a draw answering SurfaceLost or Busy is still recorded. Texture 0 means none
  // is bound to stage 0.
  if (log_.recording()) {
    DeviceCall call;
    call.kind = DeviceCallKind::Draw;
    call.primitive = type;
    call.vertexFormat = vertexFormat;
    call.vertices.resize(static_cast<std::size_t>(vertexCount) * 8);
    std::memcpy(call.vertices.data(), vertices, static_cast<std::size_t>(vertexCount) * 32);
    call.indexed = indexed;
    if (indexed) call.indices.assign(indices, indices + indexCount);
    call.flags = flags;
    call.texture = textures_[0] ? textures_[0]->handle() : 0;
    call.material = lightStates_[light_state::Material];
    log_.add(std::move(call));
  }

  detail::PixelStage pixels(*this);
  if (pixels.status() != Result::Ok) return pixels.status();
  // Fills scratch.vertices and scratch.outcodes, which the Assembler constructor reads next.
  detail::processVertices(*this, vertexFormat, vertices, vertexCount, flags, scratch.vertices, scratch.outcodes);
  detail::Rasteriser rasteriser(pixels, renderStates_[render_state::CullMode]);
  Assembler assemble(*this, vertexFormat == vertex_format::Screen, rasteriser);

  if (!indexed) {
    // A non-indexed draw walks the sequence 0..n-1, so both kinds share one path; 65536 vertices
    // end at index 65535, which still fits 16 bits.
    scratch.sequence.resize(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) scratch.sequence[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i);
    indices = scratch.sequence.data();
    indexCount = vertexCount;
  }
  // Indices left over after the last whole primitive are ignored: a list of 7 gives two triangles,
  // and a strip of n indices gives n - 1 lines.
  switch (type) {
    case PrimitiveType::TriangleList:
      for (int i = 0; i + 2 < indexCount; i += 3) assemble.triangle(indices[i], indices[i + 1], indices[i + 2]);
      break;
    case PrimitiveType::LineList:
      for (int i = 0; i + 1 < indexCount; i += 2) assemble.line(indices[i], indices[i + 1]);
      break;
    case PrimitiveType::LineStrip:
      for (int i = 0; i + 1 < indexCount; ++i) assemble.line(indices[i], indices[i + 1]);
      break;
    case PrimitiveType::PointList:
      for (int i = 0; i < indexCount; ++i) assemble.point(indices[i]);
      break;
  }
  return Result::Ok;
}

}  // namespace platform
