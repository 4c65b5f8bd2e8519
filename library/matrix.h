// Matrix functions and classes of the kro library. Matrices are row-major float arrays and
// points are row vectors (p' = p x M), so a product A x B applies A first. Rows 0-2 are the
// x, y and z axes, the last row the translation. A 4x4 matrix has 16 floats (translation in
// 12-14), a 4x3 matrix 12 floats (translation in 9-11), a 3x3 matrix 9 floats.
#pragma once

#include <bit>
#include <cstdint>

#include "library/kro_export.h"

namespace vkt {

// Size words: rows << 16 | columns.
constexpr int kMatrixSize43 = 0x40003;
constexpr int kMatrixSize44 = 0x40004;

// Rotation axes.
constexpr int AXIS_X = 0;
constexpr int AXIS_Y = 1;
constexpr int AXIS_Z = 2;

// Products: out = a x b. out may be a or b. The 12- and 16-float forms do nothing when an
// argument is null.
KRO_API void MultiplyMatrix12(const float* a, const float* b, float* out);  // 4x3, implied last column
KRO_API void MultiplyMatrix16(const float* a, const float* b, float* out);  // full 4x4
KRO_API void MultiplyMatrix33(const float* a, const float* b, float* out);
KRO_API void MultiplyMatrix43(const float* a, const float* b, float* out);  // as MultiplyMatrix12
KRO_API void MultiplyMatrix44(const float* a, const float* b, float* out);  // as MultiplyMatrix16

// 4x3 to 4x4 (fourth column 0, 0, 0, 1) and back (fourth column dropped); nothing on null.
KRO_API void M12ToM16(const float* m12, float* m16);
KRO_API void M16ToM12(const float* m16, float* m12);
// out = the point (v, 1) times the 4x3 matrix; out may be v. Nothing on null.
KRO_API void VMultiplyM12(const float* v, const float* m12, float* out);

// Identity of the given size word (rows x columns floats are written).
KRO_API void NormalizeMatrix(float* m, int size);
KRO_API void NormalizeMatrix33(float* m);
KRO_API void NormalizeMatrix43(float* m);
KRO_API void NormalizeMatrix44(float* m);

// A 4x3 or 4x4 matrix held inline with its size word. A size word other than kMatrixSize43 or
// kMatrixSize44 given to a constructor is reported and taken as kMatrixSize44.
class KRO_API CMatrix {
 public:
  // Identity of the given size.
  explicit CMatrix(int size);
  // rows x columns floats of m (packed with the size's column count).
  CMatrix(const float* m, int size);
  CMatrix(const CMatrix& other) = default;
  CMatrix& operator=(const CMatrix& other) = default;
  ~CMatrix() = default;

  void Normalize();
  // mode bit 1: move along the matrix's own axes; else bit 2: add to the translation;
  // else: identity with translation (x, y, z).
  void Translate(float x, float y, float z, int mode);
  // Turns axis next(axis) towards next(next(axis)). mode bit 1: M = Rot x M; else bit 2:
  // M = M x Rot; else the four rotation elements are written into M, the rest kept.
  void Rotate(int axis, float angle, int mode);
  // Additive: the diagonal elements (0,0), (1,1), (2,2) grow by x, y, z.
  void Scale(float x, float y, float z);

  // dst = this matrix in the form dstSize (identity where this one has no element); sizes
  // other than kMatrixSize43 and kMatrixSize44 write nothing.
  void GetMatrix(float* dst, int dstSize) const;
  // Takes size and elements from m; sizes other than kMatrixSize43 and kMatrixSize44 change nothing.
  void SetMatrix(const float* m, int size);

  // Equal size words and byte-equal elements.
  bool operator==(const CMatrix& other) const;
  bool operator!=(const CMatrix& other) const;
  // The first rows x columns floats are byte-equal to m.
  bool operator==(const float* m) const;
  bool operator!=(const float* m) const;
  // this = this x other, in this matrix's own form (other taken in that form); returns *this.
  CMatrix& operator*(const CMatrix& other);
  CMatrix& operator*(const float* other);

  operator float*() { return elements_; }
  operator const float*() const { return elements_; }
  float& operator[](int i) { return elements_[i]; }

  int size() const { return size_; }

 private:
  int rows() const;
  int columns() const;
  float& at(int row, int column) { return elements_[row * columns() + column]; }

  int size_;
  float elements_[16];
};

// Fixed-size matrices behind one virtual interface. Each derived class holds its own
// elements; copies always copy the elements, never share them.
class KRO_API CMatrix_Base {
 public:
  virtual ~CMatrix_Base() = 0;
  virtual void Normalize() {}
  virtual void Translate(float, float, float, int) {}
  virtual void Rotate(int, float, int) {}
  virtual void Scale(float, float, float) {}

  operator float*() { return elements_; }
  operator const float*() const { return elements_; }
  float& operator[](int i) { return elements_[i]; }

 protected:
  explicit CMatrix_Base(float* elements) : elements_(elements) {}
  CMatrix_Base(const CMatrix_Base&) = delete;
  CMatrix_Base& operator=(const CMatrix_Base&) = delete;

  float* const elements_;
};

// Storage, copying, comparison and the product shared by CMatrix33, CMatrix43 and CMatrix44.
template <class Derived, int Count, void (*Product)(const float*, const float*, float*)>
class CMatrixFixed : public CMatrix_Base {
 public:
  CMatrixFixed(const CMatrixFixed& other) : CMatrix_Base(storage_) { assign(other.storage_); }
  CMatrixFixed& operator=(const CMatrixFixed& other) {
    assign(other.storage_);
    return *this;
  }

  // this = this x other; returns the matrix.
  Derived& operator*(const Derived& other) { return *this * other.storage_; }
  Derived& operator*(const float* other) {
    Product(storage_, other, storage_);
    return static_cast<Derived&>(*this);
  }
  // Byte-equal elements.
  bool operator==(const Derived& other) const { return *this == other.storage_; }
  bool operator!=(const Derived& other) const { return !(*this == other); }
  bool operator==(const float* m) const {
    if (!m) return false;
    for (int i = 0; i < Count; ++i)
      if (std::bit_cast<std::uint32_t>(storage_[i]) != std::bit_cast<std::uint32_t>(m[i])) return false;
    return true;
  }
  bool operator!=(const float* m) const { return !(*this == m); }

 protected:
  CMatrixFixed() : CMatrix_Base(storage_), storage_{} {}
  void assign(const float* m) {
    for (int i = 0; i < Count; ++i) storage_[i] = m[i];
  }

  float storage_[Count];
};

// 3x3 matrix used as a 2D affine matrix: translation in elements 6 and 7.
class KRO_API CMatrix33 : public CMatrixFixed<CMatrix33, 9, MultiplyMatrix33> {
 public:
  // Identity.
  CMatrix33();
  // The 9 floats of m (identity when m is null).
  explicit CMatrix33(const float* m);

  void Normalize() override;
  // z must be 0 ("z==0.0f"). Mode 1: along own axes; 2: added; 4: identity with translation;
  // others: nothing.
  void Translate(float x, float y, float z, int mode) override;
  // Axis must not be AXIS_Z ("axis!=AXIS_Z"). Mode 1: M = Rot x M; 2: M = M x Rot; others:
  // rotation elements written into M.
  void Rotate(int axis, float angle, int mode) override;
  // z must be 0 ("z==0.0f"); elements 0 and 4 grow by x and y.
  void Scale(float x, float y, float z) override;
};

// 4x3 matrix (four rows of three).
class KRO_API CMatrix43 : public CMatrixFixed<CMatrix43, 12, MultiplyMatrix43> {
 public:
  CMatrix43();
  explicit CMatrix43(const float* m);

  void Normalize() override;
  // Mode 1: along own axes; 2: added; 4: identity with translation; others: nothing.
  void Translate(float x, float y, float z, int mode) override;
  // Mode 1: M = Rot x M; 2: M = M x Rot; others: rotation elements written into M.
  void Rotate(int axis, float angle, int mode) override;
  // Elements 0, 4, 8 grow by x, y, z.
  void Scale(float x, float y, float z) override;
};

// 4x4 matrix.
class KRO_API CMatrix44 : public CMatrixFixed<CMatrix44, 16, MultiplyMatrix44> {
 public:
  CMatrix44();
  explicit CMatrix44(const float* m);

  void Normalize() override;
  // Mode 1: along own axes; 2: added; 4: identity with translation; others: nothing.
  void Translate(float x, float y, float z, int mode) override;
  // Mode 1: M = Rot x M; 2: M = M x Rot; others: rotation elements written into M.
  void Rotate(int axis, float angle, int mode) override;
  // Elements 0, 5, 10 grow by x, y, z.
  void Scale(float x, float y, float z) override;
};

}  // namespace vkt
