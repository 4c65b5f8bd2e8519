// Clipping to the viewport's clip volume in clip space, and projection onto the viewport.
#include <algorithm>

#include "platform/device3d_pipeline.h"

namespace platform::detail {
namespace {

// Both clippers walk the planes in this fixed order, so results repeat exactly; each plane's value
// is also its bit in an outcode.
constexpr std::uint8_t kPlanes[] = {clip_plane::Left,   clip_plane::Right, clip_plane::Top,
                                    clip_plane::Bottom, clip_plane::Near,  clip_plane::Far};

// How far inside a plane a vertex lies (negative: outside).
float inside(const PipelineVertex& v, std::uint8_t plane, const ClipVolume& volume) {
  // Distances are in clip space, scaled by w: with left -1 and w 2, x -3 gives -3 + 2 = -1,
  // outside. Near keeps z >= 0, far keeps z <= w, and y grows upwards, so top lies above bottom.
  switch (plane) {
    case clip_plane::Left: return v.x - volume.left * v.w;
    case clip_plane::Right: return volume.right * v.w - v.x;
    case clip_plane::Top: return volume.top * v.w - v.y;
    case clip_plane::Bottom: return v.y - volume.bottom * v.w;
    case clip_plane::Near: return v.z;
    default: return v.w - v.z;
  }
}

// Interpolates every attribute at t from a to b, before the divide by w; t 0 gives a and t 1 gives
// b.
PipelineVertex between(const PipelineVertex& a, const PipelineVertex& b, float t) {
  const auto mix = [t](float p, float q) { return p + (q - p) * t; };
  PipelineVertex v;
  v.x = mix(a.x, b.x);
  v.y = mix(a.y, b.y);
  v.z = mix(a.z, b.z);
  v.w = mix(a.w, b.w);
  v.r = mix(a.r, b.r);
  v.g = mix(a.g, b.g);
  v.b = mix(a.b, b.b);
  v.a = mix(a.a, b.a);
  v.sr = mix(a.sr, b.sr);
  v.sg = mix(a.sg, b.sg);
  v.sb = mix(a.sb, b.sb);
  v.fog = mix(a.fog, b.fog);
  v.u = mix(a.u, b.u);
  v.v = mix(a.v, b.v);
  return v;
}

}  // namespace

// A viewport set up without a clip volume uses the usual one, -1..1 both ways.
ClipVolume::ClipVolume(const ViewportDesc& viewport) {
  // Bottom is clipY less the height because y grows upwards: clipX -1, clipY 1, width 2, height 2
  // give left -1, right 1, top 1, bottom -1.
  if (viewport.clipWidth <= 0 || viewport.clipHeight <= 0) return;
  left = viewport.clipX;
  right = viewport.clipX + viewport.clipWidth;
  top = viewport.clipY;
  bottom = viewport.clipY - viewport.clipHeight;
}

std::uint8_t outcodeOf(const PipelineVertex& vertex, const ClipVolume& volume) {
  std::uint8_t code = 0;
  for (std::uint8_t plane : kPlanes)
    if (inside(vertex, plane, volume) < 0) code |= plane;
  // A w of zero, below zero or NaN fails w > 0 and is marked Near, so primitives using the vertex
  // are clipped instead of projected.
  if (!(vertex.w > 0)) code |= clip_plane::Near;  // behind the eye, or not a number
  return code;
}

// Clips a convex polygon against only the planes named in planes, passing it between two buffers.
// Each plane adds at most one vertex, so a triangle cut by six planes needs 9; out must hold 9,
// and under 3 vertices answers 0.
int clipPolygon(const PipelineVertex* in, int count, std::uint8_t planes, const ClipVolume& volume,
                PipelineVertex* out) {
  PipelineVertex buffers[2][9];
  const PipelineVertex* source = in;
  int n = count;
  int which = 0;
  for (std::uint8_t plane : kPlanes) {
    if (!(planes & plane)) continue;
    PipelineVertex* target = buffers[which];
    int kept = 0;
    for (int i = 0; i < n; ++i) {
      const PipelineVertex& a = source[i];
      const PipelineVertex& b = source[(i + 1) % n];
      const float da = inside(a, plane, volume), db = inside(b, plane, volume);
      if (da >= 0) target[kept++] = a;
      // The crossing lies where the distance reaches zero: da 1 and db -3 give t = 1 / 4.
      if ((da >= 0) != (db >= 0) && kept < 9) target[kept++] = between(a, b, da / (da - db));
    }
    source = target;
    n = kept;
    which ^= 1;
    if (n < 3) return 0;
  }
  for (int i = 0; i < n; ++i) out[i] = source[i];
  return n;
}

// Narrows the kept part of a to b to enter..leave; both ends outside one plane, or an empty range,
// reject the segment.
bool clipSegment(PipelineVertex& a, PipelineVertex& b, std::uint8_t planes, const ClipVolume& volume) {
  float enter = 0, leave = 1;
  for (std::uint8_t plane : kPlanes) {
    if (!(planes & plane)) continue;
    const float da = inside(a, plane, volume), db = inside(b, plane, volume);
    if (da < 0 && db < 0) return false;
    if (da < 0) enter = std::max(enter, da / (da - db));
    if (db < 0) leave = std::min(leave, da / (da - db));
  }
  if (enter > leave) return false;
  // Both points are measured from the original a, so a is copied before it is overwritten.
  const PipelineVertex from = a;
  if (enter > 0) a = between(from, b, enter);
  if (leave < 1) b = between(from, b, leave);
  return true;
}

// Divides by w, maps the volume onto the viewport with y turned over and depth into minZ..maxZ,
// then keeps 1/w in w. With volume -1..1 and width 640, x/w 0 lands at viewport.x + 320.
void project(PipelineVertex& vertex, const ViewportDesc& viewport, const ClipVolume& volume) {
  const float rhw = 1.0f / vertex.w;
  vertex.x = static_cast<float>(viewport.x) +
             (vertex.x * rhw - volume.left) / (volume.right - volume.left) * static_cast<float>(viewport.width);
  vertex.y = static_cast<float>(viewport.y) +
             (volume.top - vertex.y * rhw) / (volume.top - volume.bottom) * static_cast<float>(viewport.height);
  vertex.z = viewport.minZ + vertex.z * rhw * (viewport.maxZ - viewport.minZ);
  vertex.w = rhw;
}

}  // namespace platform::detail
