// Software vertices: a mesh vertex through the node's view matrix and the camera's projection,
// lit by the software light records.
#include <algorithm>
#include <cmath>

#include "engine/core/device_objects.h"
#include "engine/core/world.h"
#include "engine/math/qx_math.h"
#include "engine/render/soft_fixed.h"
#include "engine/render/soft_pass.h"
#include "engine/scene/node.h"

namespace {

constexpr int kPoint = 2;
constexpr int kSpot = 3;

// The share of one light at a point: d runs from the point to the light, r = |d|.
float PointShare(const QxLightPayload& light, float nDotD, float r) {
  if (r == 0.0f || r > light.range || nDotD <= 0.0f) return 0.0f;
  return (light.range - r) / light.range * nDotD / r;
}

// Spot lights hold the cosines of their half cone angles on this path.
float SpotShare(const QxLightPayload& light, const float* d, float nDotD, float r, const float* direction) {
  if (r == 0.0f || r > light.range || nDotD / r <= 0.0f) return 0.0f;
  const float c = -(d[0] * direction[0] + d[1] * direction[1] + d[2] * direction[2]) / r;
  if (c < light.outerCone) return 0.0f;
  // A point on the edge of a cone whose inner and outer angles are equal is fully lit (the
  // blend between them would divide 0 by 0).
  float spread = 1.0f;
  if (!(c > light.innerCone || light.falloff == 0.0f || light.innerCone <= light.outerCone))
    spread = QxPow((c - light.outerCone) / (light.innerCone - light.outerCone), light.falloff);
  return spread * nDotD / r * (light.range - r) / light.range;
}

float LightShare(const QxLightCompanion& record, const float* position, const float* normal) {
  const auto& light = *static_cast<const QxLightPayload*>(record.payload);
  if (light.kind != kPoint && light.kind != kSpot) {
    const float facing = -QxVectorDot(normal, record.direction);
    return facing > 0.0f ? facing : 0.0f;
  }
  const float d[3] = {record.position[0] - position[0], record.position[1] - position[1],
                      record.position[2] - position[2]};
  const float r = std::sqrt(QxVectorDot(d, d));
  const float nDotD = QxVectorDot(normal, d);
  return light.kind == kPoint ? PointShare(light, nDotD, r) : SpotShare(light, d, nDotD, r, record.direction);
}

}  // namespace

std::int32_t QxSwVertexIntensity(const float* position, const float* normal, const QxSwLights& lights,
                                 float ambientTerm) {
  float sum = 0.0f;
  for (int i = 0; i < lights.count && sum <= 1.0f; ++i) {
    const QxLightCompanion& record = *lights.records[i];
    if (!record.payload) continue;
    sum += LightShare(record, position, normal) * static_cast<const QxLightPayload*>(record.payload)->intensity;
  }
  return std::min(255, qxsoft::Trunc(sum * 255.0f + ambientTerm));
}

void QxSwTransformVertex(const QxNode& node, const float* vertex, const QxSwPass& pass, QxSoftVertex& out) {
  const QxMeshPayload& mesh = *QxNodeMesh(&node);
  const bool screenSpace = (mesh.flags & kQxMeshScreenSpace) != 0;
  ++g_qx.statVertices;
  out.u = vertex[6];
  out.v = vertex[7];
  out.iu = qxsoft::Trunc(out.u * 255.0f);
  out.iv = qxsoft::Trunc(out.v * 255.0f);
  if (screenSpace) {
    out.x = out.y = out.z = 0.0f;
    out.sx = qxsoft::Trunc(vertex[0]);
    // Screen pixels, as on the device path: with half-height rendering a drawing row is every
    // second row of the screen.
    out.sy = qxsoft::Trunc(vertex[1]) / (g_qx.softwareHalfHeight ? 2 : 1);
    out.depth = qxsoft::Trunc(vertex[2] * 65535.0f);
    out.shade = 255;
    return;
  }
  float view[3];
  QxVectorTransform4(view, vertex, node.view);
  out.x = view[0];
  out.y = view[1];
  out.z = view[2];
  const float* p = g_qxSoft.projection;
  if (p[11] * out.z + p[15] <= 0.0f) {
    out.depth = kQxSoftBehindEye;
    out.shade = 255;
    return;
  }
  QxSoftProject(out);
  if (!node.options.lighting || (mesh.flags & kQxMeshLit)) {
    out.shade = 255;
    return;
  }
  float normal[3];
  for (int axis = 0; axis < 3; ++axis)
    normal[axis] = vertex[3] * node.view[axis] + vertex[4] * node.view[4 + axis] + vertex[5] * node.view[8 + axis];
  out.shade = QxSwVertexIntensity(view, normal, pass.lights, pass.ambientTerm);
}
