/*
 * Implements the row-major matrix helpers and CMatrix. CMatrix's size word packs rows in the high
 * 16 bits and columns in the low 16. Each free product computes into a local buffer and then
 * copies, so the output may alias an input. CMatrix keeps up to 16 floats inline and chooses the
 * 12- or 16-float routines by its column count. Translation and rotation are delegated to
 * matrix_ops, with the mode word decoded first.
 */
#include "library/matrix.h"

#include <cstring>

#include "library/debugcheck.h"
#include "library/matrix_ops.h"

namespace vkt {
namespace {

using matrix_ops::Apply;

// Only 4x3 and 4x4 pass; 3x3 appears only through NormalizeMatrix33.
bool isKnownSize(int size) { return size == kMatrixSize43 || size == kMatrixSize44; }
// For example, 0x40003 gives 4 rows and 3 columns.
int rowsOf(int size) { return size >> 16; }
int columnsOf(int size) { return size & 0xFFFF; }

int checkedSize(int size) {
  // A failed check falls back to a 4x4 matrix.
  return KRO_CHECK(isKnownSize(size), "matrix") ? size : kMatrixSize44;
}

// CMatrix reads its mode words bit by bit: bit 1 before bit 2.
Apply decodeMode(int mode) {
  // Bit 1 wins: mode 3 gives Before, and mode 4 gives Direct.
  if (mode & 1) return Apply::Before;
  if (mode & 2) return Apply::After;
  return Apply::Direct;
}

}  // namespace

// Treats 4x3 matrices as 4x4 with last column (0, 0, 0, 1). Only row 3, the translation, picks up
// b's translation.
void MultiplyMatrix12(const float* a, const float* b, float* out) {
  if (!a || !b || !out) return;
  float r[12];
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 3; ++c) {
      float sum = a[row * 3] * b[c] + a[row * 3 + 1] * b[3 + c] + a[row * 3 + 2] * b[6 + c];
      if (row == 3) sum += b[9 + c];
      r[row * 3 + c] = sum;
    }
  std::memcpy(out, r, sizeof r);
}

void MultiplyMatrix16(const float* a, const float* b, float* out) {
  if (!a || !b || !out) return;
  float r[16];
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 4; ++c)
      r[row * 4 + c] = a[row * 4] * b[c] + a[row * 4 + 1] * b[4 + c] + a[row * 4 + 2] * b[8 + c] +
                       a[row * 4 + 3] * b[12 + c];
  std::memcpy(out, r, sizeof r);
}

// Unlike the 12- and 16-float forms, this one does not check its pointers.
void MultiplyMatrix33(const float* a, const float* b, float* out) {
  float r[9];
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 3; ++c)
      r[row * 3 + c] = a[row * 3] * b[c] + a[row * 3 + 1] * b[3 + c] + a[row * 3 + 2] * b[6 + c];
  std::memcpy(out, r, sizeof r);
}

void MultiplyMatrix43(const float* a, const float* b, float* out) { MultiplyMatrix12(a, b, out); }

void MultiplyMatrix44(const float* a, const float* b, float* out) { MultiplyMatrix16(a, b, out); }

void M12ToM16(const float* m12, float* m16) {
  if (!m12 || !m16) return;
  for (int row = 0; row < 4; ++row) {
    for (int c = 0; c < 3; ++c) m16[row * 4 + c] = m12[row * 3 + c];
    m16[row * 4 + 3] = 0.0f;
  }
  // The fourth column is set to (0, 0, 0) and then element 15 to 1.
  m16[15] = 1.0f;
}

void M16ToM12(const float* m16, float* m12) {
  if (!m16 || !m12) return;
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 3; ++c) m12[row * 3 + c] = m16[row * 4 + c];
}

void VMultiplyM12(const float* v, const float* m12, float* out) {
  if (!v || !m12 || !out) return;
  float r[3];
  for (int c = 0; c < 3; ++c) r[c] = v[0] * m12[c] + v[1] * m12[3 + c] + v[2] * m12[6 + c] + m12[9 + c];
  std::memcpy(out, r, sizeof r);
}

// Writes exactly rows x columns floats; 0x30003 writes 9.
void NormalizeMatrix(float* m, int size) {
  const int rows = rowsOf(size);
  const int columns = columnsOf(size);
  for (int row = 0; row < rows; ++row)
    for (int c = 0; c < columns; ++c) m[row * columns + c] = row == c ? 1.0f : 0.0f;
}

void NormalizeMatrix33(float* m) { NormalizeMatrix(m, 0x30003); }
void NormalizeMatrix43(float* m) { NormalizeMatrix(m, kMatrixSize43); }
void NormalizeMatrix44(float* m) { NormalizeMatrix(m, kMatrixSize44); }

// elements_ is zeroed first, so a 4x3 matrix's four unused floats stay 0.
CMatrix::CMatrix(int size) : size_(checkedSize(size)), elements_{} { Normalize(); }

CMatrix::CMatrix(const float* m, int size) : size_(checkedSize(size)), elements_{} {
  if (m)
    std::memcpy(elements_, m, sizeof(float) * static_cast<size_t>(rows() * columns()));
  else
    Normalize();
}

int CMatrix::rows() const { return rowsOf(size_); }
int CMatrix::columns() const { return columnsOf(size_); }

void CMatrix::Normalize() { NormalizeMatrix(elements_, size_); }

void CMatrix::Translate(float x, float y, float z, int mode) {
  // Passes the identity routine that matches the matrix's form.
  matrix_ops::translate(elements_, columns(), x, y, z, decodeMode(mode),
                        columns() == 3 ? NormalizeMatrix43 : NormalizeMatrix44);
}

void CMatrix::Rotate(int axis, float angle, int mode) {
  matrix_ops::rotate(elements_, rows(), columns(), axis, angle, decodeMode(mode),
                     columns() == 3 ? MultiplyMatrix12 : MultiplyMatrix16);
}

// Adds instead of multiplying: Scale(1, 1, 1) on the identity makes the diagonal 2.
void CMatrix::Scale(float x, float y, float z) {
  at(0, 0) += x;
  at(1, 1) += y;
  at(2, 2) += z;
}

void CMatrix::GetMatrix(float* dst, int dstSize) const {
  if (!dst || !isKnownSize(dstSize)) return;
  if (dstSize == size_) {
    std::memcpy(dst, elements_, sizeof(float) * static_cast<size_t>(rows() * columns()));
    return;
  }
  // Different forms start from identity and copy the overlap. 4x4 to 4x3 drops the fourth column;
  // 4x3 to 4x4 takes (0, 0, 0, 1) for it.
  NormalizeMatrix(dst, dstSize);
  const int dstColumns = columnsOf(dstSize);
  const int commonRows = rowsOf(dstSize) < rows() ? rowsOf(dstSize) : rows();
  const int commonColumns = dstColumns < columns() ? dstColumns : columns();
  for (int row = 0; row < commonRows; ++row)
    for (int c = 0; c < commonColumns; ++c) dst[row * dstColumns + c] = elements_[row * columns() + c];
}

void CMatrix::SetMatrix(const float* m, int size) {
  if (!m || !isKnownSize(size)) return;
  // Unlike the constructors, this may change the size word.
  size_ = size;
  std::memcpy(elements_, m, sizeof(float) * static_cast<size_t>(rows() * columns()));
}

bool CMatrix::operator==(const CMatrix& other) const {
  // Compares bytes, so 0.0 and -0.0 differ.
  return size_ == other.size_ && *this == other.elements_;
}
bool CMatrix::operator!=(const CMatrix& other) const { return !(*this == other); }

bool CMatrix::operator==(const float* m) const {
  return m && std::memcmp(elements_, m, sizeof(float) * static_cast<size_t>(rows() * columns())) == 0;
}
bool CMatrix::operator!=(const float* m) const { return !(*this == m); }

CMatrix& CMatrix::operator*(const CMatrix& other) {
  float inOwnForm[16];
  // other is first converted to this matrix's form; a 4x4 other loses its fourth column here.
  other.GetMatrix(inOwnForm, size_);
  return *this * inOwnForm;
}

CMatrix& CMatrix::operator*(const float* other) {
  // Multiplies in place, which is allowed because the products buffer their result. other must
  // hold this form's float count.
  if (columns() == 3)
    MultiplyMatrix12(elements_, other, elements_);
  else
    MultiplyMatrix16(elements_, other, elements_);
  return *this;
}

}  // namespace vkt
