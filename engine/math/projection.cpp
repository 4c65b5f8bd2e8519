/*
 * Builds projection matrices for row vectors. QxLensExtents turns a lens in mm, a film width in
 * inches, the near distance and the aspect into near-plane edges cut to a viewing window.
 * QxMatrix4Perspective feeds those edges into an off-centre perspective matrix. QxMatrix4Ortho
 * uses only a width and the aspect.
 */
#include <cstring>

#include "engine/math/qx_math.h"
#include "engine/math/view_volume.h"

void QxLensExtents(float lens, float film, float nearZ, float aspect, const float* window, QxLensBounds* out) {
  // w is half the view width at the near plane, since the constant turns lens mm into twice the
  // lens in inches; e.g. lens 25.4, film 1, nearZ 1 gives w = 0.5.
  const float w = nearZ * film / (lens * kQxTwiceInchesPerMm);
  const float h = w / aspect;
  // Each edge as (window value + 1) x extent - extent, which is window value x extent.
  out->left = (window[0] + 1.0f) * w - w;
  // With the full window -1, -1, 2, 2 the edges are -w, w, -h, h; x0 = 0, xs = 1 keeps only the
  // right half, 0 to w.
  out->right = (window[0] + window[2] + 1.0f) * w - w;
  out->bottom = (window[1] + 1.0f) * h - h;
  out->top = (window[1] + window[3] + 1.0f) * h - h;
}

void QxMatrix4Perspective(float* out, float aspect, float lens, float film, float nearZ, float farZ, float x0, float y0,
                          float xs, float ys) {
  const float window[4] = {x0, y0, xs, ys};
  QxLensBounds b;
  QxLensExtents(lens, film, nearZ, aspect, window, &b);
  std::memset(out, 0, 16 * sizeof(float));
  out[0] = 2.0f * nearZ / (b.right - b.left);
  out[5] = 2.0f * nearZ / (b.top - b.bottom);
  out[8] = (b.right + b.left) / (b.right - b.left);
  out[9] = (b.top + b.bottom) / (b.top - b.bottom);
  // With w' = -z from out[11], z = -nearZ maps to depth 0 and z = -farZ to depth 1.
  out[10] = farZ / (nearZ - farZ);
  out[11] = -1.0f;
  out[14] = nearZ * farZ / (nearZ - farZ);
}

void QxMatrix4Ortho(float* out, float aspect, float nearZ, float farZ, float width) {
  std::memset(out, 0, 16 * sizeof(float));
  out[0] = 2.0f / width;
  out[5] = 2.0f * aspect / width;
  // z = -nearZ maps to 0 and z = -farZ to 1; out[5] makes the visible height width / aspect.
  out[10] = 1.0f / (nearZ - farZ);
  out[14] = nearZ / (nearZ - farZ);
  out[15] = 1.0f;
}
