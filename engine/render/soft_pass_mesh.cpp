// The software pass's work on one mesh node: each vertex transformed and lit once, back faces
// and triangles behind the eye dropped, and every triangle handed to a clipping routine (a
// screen-space mesh's in screen space) or straight to the span family of its material and the
// node's switches; a triangle that reaches past a clamped texture is cut at its edges first.
#include <algorithm>
#include <cstddef>
#include <limits>

#include "engine/core/world.h"
#include "engine/render/soft_pass.h"
#include "engine/scene/node.h"

namespace {

bool OutsideClip(const QxSoftVertex& v, const QxSwPass& pass) {
  return v.depth < 0 || v.depth > 65535 || v.sx < pass.clipLeft || v.sx > pass.clipRight || v.sy < pass.clipTop ||
         v.sy > pass.clipBottom;
}

// The clip rectangle with its right and bottom edges just past the last pixels.
QxSoftRect ScreenClipRect(const QxSwPass& pass) {
  return QxSoftRect{pass.clipLeft, pass.clipTop, pass.clipRight + 1, pass.clipBottom + 1};
}

// A single-sided triangle is seen when ((b - a) x (c - a)) . a < 0 in view space, that is when
// its corners run one way round as seen from the eye.
bool FacesTheEye(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  const float e1[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  const float e2[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
  const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
  return n[0] * a.x + n[1] * a.y + n[2] * a.z < 0.0f;
}

// The node's software vertices with the per-vertex done marks of the current node.
class VertexCache {
 public:
  VertexCache(QxNode& node, QxMeshPayload& mesh, const QxSwPass& pass)
      : node_(node), mesh_(mesh), pass_(pass), frame_(mesh.currentVertices()), count_(mesh.capacity) {
    if (node.softVertices.size() < static_cast<std::size_t>(count_)) node.softVertices.resize(count_);
    mesh.softwareVertices.assign(std::max<std::size_t>(mesh.softwareVertices.size(), count_), 0);
  }

  bool Holds(std::int32_t index) const { return index >= 0 && index < count_; }

  const QxSoftVertex& Get(std::int32_t index) {
    QxSoftVertex& vertex = node_.softVertices[index];
    if (!mesh_.softwareVertices[index]) {
      QxSwTransformVertex(node_, frame_ + static_cast<std::ptrdiff_t>(index) * kQxVertexFloats, pass_, vertex);
      mesh_.softwareVertices[index] = 1;
    }
    return vertex;
  }

 private:
  QxNode& node_;
  QxMeshPayload& mesh_;
  const QxSwPass& pass_;
  const float* frame_;
  std::int32_t count_;
};

}  // namespace

void QxSwDrawMesh(QxNode& node, QxSwPass& pass, int clip) {
  QxMeshPayload* mesh = QxNodeMesh(&node);
  if (!mesh || !mesh->currentVertices()) return;
  VertexCache cache(node, *mesh, pass);
  QxSoftDrawState& s = g_qxSoft;
  s.depthTest = node.options.zTest;
  s.perspective = node.options.perspective;
  s.stipple = node.options.opacityByte < 255;
  s.drawMode = node.drawMode;
  const bool screenSpace = (mesh->flags & kQxMeshScreenSpace) != 0;
  const bool clamped = node.options.stageAddress[0] == 2;

  std::int32_t materialSlot = std::numeric_limits<std::int32_t>::min();
  bool textured = false;
  QxMeshForEachDrawnPrimitive(*mesh, [&](const QxPrimitiveRecord& record) {
    const std::int32_t* words = record.words;
    if (words[1] != materialSlot) {
      materialSlot = words[1];
      const QxSwMaterial material = QxSwMaterialOf(materialSlot);
      s.texture = material.texture;
      s.ramp = material.ramp;
      pass.ambientTerm = material.largestAmbient * pass.ambientLuminance * 255.0f;
      textured = material.texture && node.drawMode != 1;
    }
    ++g_qx.statPolygons;
    if (words[0] != kQxPrimitiveTriangle) return;
    if (!cache.Holds(words[3]) || !cache.Holds(words[4]) || !cache.Holds(words[5])) return;
    const QxSoftVertex& c = cache.Get(words[5]);
    const QxSoftVertex& b = cache.Get(words[4]);
    const QxSoftVertex& a = cache.Get(words[3]);
    if (a.depth == kQxSoftBehindEye && b.depth == kQxSoftBehindEye && c.depth == kQxSoftBehindEye) return;
    if (!words[2] && !screenSpace && !FacesTheEye(a, b, c)) return;
    if (clamped && textured && QxSoftBeyondTexture(a, b, c)) {
      if (screenSpace)
        QxSoftClampDrawOnScreenTextured(ScreenClipRect(pass), c, b, a);
      else
        QxSoftClampDrawTextured(s.planes, c, b, a);
      return;
    }
    if (clip && (OutsideClip(a, pass) || OutsideClip(b, pass) || OutsideClip(c, pass))) {
      if (screenSpace)
        (textured ? QxSoftClipDrawOnScreenTextured : QxSoftClipDrawOnScreenRamp)(ScreenClipRect(pass), c, b, a);
      else if (textured)
        QxSoftClipDrawTextured(s.planes, c, b, a);
      else
        QxSoftClipDrawRamp(s.planes, c, b, a);
      return;
    }
    (textured ? QxSoftTexturedFamily() : QxSoftRampFamily())(c, b, a);
  });
}
