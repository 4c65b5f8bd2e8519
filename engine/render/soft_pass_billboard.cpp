// Billboards on the software path: a quad facing the eye at the node's view-space origin,
// drawn affinely with its material's texture and clipped.
#include "engine/render/render_pass.h"
#include "engine/render/soft_pass.h"
#include "engine/scene/node.h"

void QxSwDrawBillboard(QxNode& node, const QxSwPass& pass) {
  const QxBillboardPayload* billboard = QxNodeBillboard(&node);
  float corners[4][3];
  if (!billboard || !QxBillboardCorners(node, *pass.camera, corners)) return;

  QxSoftDrawState& s = g_qxSoft;
  const QxSwMaterial material = QxSwMaterialOf(billboard->material);
  s.texture = material.texture;
  s.ramp = material.ramp;
  s.perspective = 0;
  s.stipple = node.options.opacityByte < 255;
  s.depthTest = node.options.zTest;
  s.drawMode = node.drawMode;

  // Corners 0-3 run from top right anticlockwise and take the texture's corners (1, 1),
  // (0, 1), (0, 0) and (1, 0).
  static constexpr int kTexture[4][2] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
  QxSoftVertex corner[4];
  for (int i = 0; i < 4; ++i) {
    QxSoftVertex& v = corner[i];
    v.x = corners[i][0];
    v.y = corners[i][1];
    v.z = corners[i][2];
    v.u = static_cast<float>(kTexture[i][0]);
    v.v = static_cast<float>(kTexture[i][1]);
    v.iu = kTexture[i][0] * 255;
    v.iv = kTexture[i][1] * 255;
    v.shade = 255;
    QxSoftProject(v);
  }
  QxSoftClipDrawTextured(s.planes, corner[0], corner[1], corner[2]);
  QxSoftClipDrawTextured(s.planes, corner[0], corner[2], corner[3]);
}
