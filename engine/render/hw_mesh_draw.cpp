/*
 * Chooses the hardware draw routine for a mesh from its flags, kind summary and draw mode. It also
 * draws debug geometry: a node's scaled bounding box as lines, a mesh frame's vertices as points,
 * and live particles as coloured points. Each routine sends its vertices straight to the device
 * with the caller's draw flags.
 */
#include <algorithm>
#include <vector>

#include "engine/render/hw_batch.h"
#include "engine/render/hw_states.h"
#include "engine/render/hw_submit.h"
#include "engine/scene/node.h"
#include "platform/device3d.h"
#include "platform/device3d_states.h"

namespace {

constexpr int kWireframe = 2;
constexpr int kNormalDrawing = 0;

bool hasLightmap(const QxMeshPayload& mesh) { return mesh.lightMap && !mesh.lightMap->quads.empty(); }

}  // namespace

void QxHwDrawMesh(platform::Device3D& device, QxMeshPayload& mesh, int drawMode, std::uint32_t flags) {
  // Kind summary 0 is treated as all triangles, 1 as all lines, and any other value goes to the
  // mixed routines.
  const bool triangles = mesh.kindSummary == 0;
  const bool lines = mesh.kindSummary == 1;
  // Screen-space meshes are checked first, then lit ones, so neither ever takes the lightmap path.
  if (mesh.flags & kQxMeshScreenSpace) {
    if (drawMode == kWireframe)
      QxHwMeshWireTL(device, mesh, flags);
    else
      QxHwMeshTL(device, mesh, drawMode, flags);
  } else if (mesh.flags & kQxMeshLit) {
    if (drawMode == kWireframe)
      QxHwMeshWireLit(device, mesh, flags);
    else if (triangles)
      QxHwMeshTrianglesLit(device, mesh, drawMode, flags);
    else if (lines)
      QxHwMeshLinesLit(device, mesh, flags);
    else
      QxHwMeshMixedLit(device, mesh, drawMode, flags);
  } else if (drawMode == kWireframe) {
    QxHwMeshWire(device, mesh, flags);
  } else if (triangles && hasLightmap(mesh) && drawMode == kNormalDrawing) {
    QxHwMeshLightmapped(device, mesh, flags);
  } else if (triangles) {
    QxHwMeshTriangles(device, mesh, drawMode, flags);
  } else if (lines) {
    QxHwMeshLines(device, mesh, flags);
  } else {
    QxHwMeshMixed(device, mesh, drawMode, flags);
  }
}

void QxHwDrawNodeBox(platform::Device3D& device, const QxNode& node, std::uint32_t flags) {
  const float* box = node.bounds.box;
  const float* scale = node.bounds.scale;
  float corners[8][3];
  for (int c = 0; c < 8; ++c) {
    // Each bit of c picks the min or max entry of one axis. For example, c = 5 takes box[1] for x,
    // box[2] for y and box[5] for z.
    corners[c][0] = box[c & 1] * scale[0];
    corners[c][1] = box[2 + ((c >> 1) & 1)] * scale[1];
    corners[c][2] = box[4 + ((c >> 2) & 1)] * scale[2];
  }
  // Each face as four segments (corner numbers: bit 0 x, bit 1 y, bit 2 z).
  static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  std::vector<float> lines;
  // Six faces with four edges of two ends each give 48 vertices, or 24 lines. Each box edge is
  // drawn twice because two faces share it.
  for (const auto& face : kFaces)
    for (int e = 0; e < 4; ++e)
      for (int end : {face[e], face[(e + 1) % 4]}) {
        // Floats past the position start at zero before the line colour is written.
        float vertex[kQxVertexFloats] = {corners[end][0], corners[end][1], corners[end][2]};
        QxHwLineColour(vertex);
        lines.insert(lines.end(), vertex, vertex + kQxVertexFloats);
      }
  device.drawPrimitive(platform::PrimitiveType::LineList, platform::vertex_format::Lit, lines.data(),
                       static_cast<int>(lines.size() / kQxVertexFloats), flags | platform::draw_flag::NoLighting);
}

void QxHwDrawVertexPoints(platform::Device3D& device, QxMeshPayload& mesh, std::uint32_t flags) {
  int count = 0;
  const float* vertices = QxHwFrameVertices(mesh, &count);
  if (!vertices) return;
  // Both negative slots resolve to the default material. Using -2 makes the bind happen even when
  // the cache holds -1, and the -1 bind afterwards leaves the cache at the default slot.
  QxHwBindMaterial(device, -2, kNormalDrawing);
  // Points are drawn in runs of at most 65535: 70000 vertices become draws of 65535 and 4465.
  for (int first = 0; first < count; first += kQxHwMaxBatchVertices)
    device.drawPrimitive(platform::PrimitiveType::PointList, platform::vertex_format::Model,
                         vertices + static_cast<std::ptrdiff_t>(first) * kQxVertexFloats,
                         std::min(count - first, kQxHwMaxBatchVertices), flags);
  QxHwBindMaterial(device, -1, kNormalDrawing);
}

void QxHwDrawParticles(platform::Device3D& device, const QxParticlesPayload& set, std::uint32_t flags) {
  std::vector<float> points;
  for (const QxParticle& particle : set.particles) {
    // Only particles in state 1 are drawn.
    if (particle.state != 1) continue;
    float vertex[kQxVertexFloats] = {particle.position[0], particle.position[1], particle.position[2]};
    QxVertexSetColour(vertex, set.packedColour);
    // Copies the colour slot written just above into the next slot, as QxHwLineColour does.
    vertex[5] = vertex[4];
    points.insert(points.end(), vertex, vertex + kQxVertexFloats);
  }
  // With no live particles, no draw call is made.
  if (points.empty()) return;
  device.drawPrimitive(platform::PrimitiveType::PointList, platform::vertex_format::Lit, points.data(),
                       static_cast<int>(points.size() / kQxVertexFloats), flags);
}
