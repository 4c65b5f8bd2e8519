// Billboards on the software path: a quad facing the eye at the node's view-space origin,
// drawn affinely with its material's texture and clipped.
#include "engine/render/soft_pass.h"
#include "engine/scene/node.h"

void QxSwDrawBillboard(QxNode& node, const QxSwPass& pass) {
  const QxBillboardPayload* billboard = QxNodeBillboard(&node);
  if (!billboard) return;
  const float x = node.view[12], y = node.view[13], z = node.view[14];
  if (!(z < -pass.nearZ && z > -pass.farZ)) return;

  QxSoftDrawState& s = g_qxSoft;
  const QxSwMaterial material = QxSwMaterialOf(billboard->material);
  s.texture = material.texture;
  s.ramp = material.ramp;
  s.perspective = 0;
  s.stipple = node.options.opacityByte < 255;
  s.depthTest = node.options.zTest;
  s.drawMode = node.drawMode;

  // Corners 0-3 run from top right anticlockwise, with the texture's corners (1, 1), (0, 1),
  // (0, 0) and (1, 0).
  static constexpr float kSide[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  QxSoftVertex corner[4];
  for (int i = 0; i < 4; ++i) {
    QxSoftVertex& v = corner[i];
    v.x = x + kSide[i][0] * billboard->halfWidth;
    v.y = y + kSide[i][1] * billboard->halfHeight;
    v.z = z;
    v.u = kSide[i][0] > 0 ? 1.0f : 0.0f;
    v.v = kSide[i][1] > 0 ? 1.0f : 0.0f;
    v.iu = v.u > 0 ? 255 : 0;
    v.iv = v.v > 0 ? 255 : 0;
    v.shade = 255;
    QxSoftProject(v);
  }
  QxSoftClipDrawTextured(s.planes, corner[0], corner[1], corner[2]);
  QxSoftClipDrawTextured(s.planes, corner[0], corner[2], corner[3]);
}
