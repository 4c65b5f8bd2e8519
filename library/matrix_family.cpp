// The fixed-size matrices CMatrix33, CMatrix43 and CMatrix44.
#include "library/debugcheck.h"
#include "library/matrix.h"
#include "library/matrix_ops.h"

namespace vkt {
namespace {

using matrix_ops::Apply;

// Maps a Translate mode word to an Apply step: 1 acts in the matrix's own frame, 2 in the parent's
// frame, and 4 replaces the matrix. Any other value, 0 included, leaves the matrix unchanged.
Apply decodeTranslateMode(int mode) {
  switch (mode) {
    case 1: return Apply::Before;
    case 2: return Apply::After;
    case 4: return Apply::Direct;
    default: return Apply::Nothing;
  }
}

// Unlike translation, every mode other than 1 and 2 becomes Direct, including 0 and 4, so Rotate
// writes into the matrix whenever the axis is accepted.
Apply decodeRotateMode(int mode) {
  if (mode == 1) return Apply::Before;
  if (mode == 2) return Apply::After;
  return Apply::Direct;
}

}  // namespace

CMatrix_Base::~CMatrix_Base() = default;

// --- CMatrix33: 2D affine, translation in elements 6 and 7 ---

CMatrix33::CMatrix33() { NormalizeMatrix33(storage_); }

// A null pointer gives the identity; otherwise assign takes the elements from m.
CMatrix33::CMatrix33(const float* m) {
  if (m)
    assign(m);
  else
    NormalizeMatrix33(storage_);
}

void CMatrix33::Normalize() { NormalizeMatrix33(storage_); }

// Follows the same three modes as matrix_ops::translate, but on the 3x3 layout, where the
// translation sits in elements 6 and 7; z must be zero.
void CMatrix33::Translate(float x, float y, float z, int mode) {
  KRO_CHECK(z==0.0f, "matrix");
  float* m = storage_;
  switch (mode) {
    // Offsets along the matrix's own axes: with m[0]=2, m[3]=0, x=1 and y=0, m[6] grows by 2.
    case 1:
      m[6] += x * m[0] + y * m[3];
      m[7] += x * m[1] + y * m[4];
      break;
    case 2:
      m[6] += x;
      m[7] += y;
      break;
    // Resets to the identity first, so any earlier rotation or scale is dropped and only the new
    // translation remains.
    case 4:
      Normalize();
      m[6] = x;
      m[7] = y;
      break;
    default:
      break;
  }
}

void CMatrix33::Rotate(int axis, float angle, int mode) {
  KRO_CHECK(axis!=AXIS_Z, "matrix");
  matrix_ops::rotate(storage_, 3, 3, axis, angle, decodeRotateMode(mode), MultiplyMatrix33);
}

void CMatrix33::Scale(float x, float y, float z) {
  KRO_CHECK(z==0.0f, "matrix");
  storage_[0] += x;
  storage_[4] += y;
}

// --- CMatrix43: four rows of three ---

CMatrix43::CMatrix43() { NormalizeMatrix43(storage_); }

CMatrix43::CMatrix43(const float* m) {
  if (m)
    assign(m);
  else
    NormalizeMatrix43(storage_);
}

void CMatrix43::Normalize() { NormalizeMatrix43(storage_); }

void CMatrix43::Translate(float x, float y, float z, int mode) {
  // With a stride of 3, the translation row 3 is elements 9 to 11.
  matrix_ops::translate(storage_, 3, x, y, z, decodeTranslateMode(mode), NormalizeMatrix43);
}

void CMatrix43::Rotate(int axis, float angle, int mode) {
  matrix_ops::rotate(storage_, 4, 3, axis, angle, decodeRotateMode(mode), MultiplyMatrix43);
}

void CMatrix43::Scale(float x, float y, float z) {
  storage_[0] += x;
  storage_[4] += y;
  storage_[8] += z;
}

// --- CMatrix44 ---

CMatrix44::CMatrix44() { NormalizeMatrix44(storage_); }

CMatrix44::CMatrix44(const float* m) {
  if (m)
    assign(m);
  else
    NormalizeMatrix44(storage_);
}

void CMatrix44::Normalize() { NormalizeMatrix44(storage_); }

void CMatrix44::Translate(float x, float y, float z, int mode) {
  // Uses a stride of 4, so the translation is elements 12 to 14; element 15 is touched only by the
  // identity in Direct mode.
  matrix_ops::translate(storage_, 4, x, y, z, decodeTranslateMode(mode), NormalizeMatrix44);
}

void CMatrix44::Rotate(int axis, float angle, int mode) {
  matrix_ops::rotate(storage_, 4, 4, axis, angle, decodeRotateMode(mode), MultiplyMatrix44);
}

void CMatrix44::Scale(float x, float y, float z) {
  storage_[0] += x;
  storage_[5] += y;
  storage_[10] += z;
}

}  // namespace vkt
