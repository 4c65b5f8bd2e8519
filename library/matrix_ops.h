// Operations shared by CMatrix and the CMatrix_Base family, on plain element arrays.
// Internal to the library.
#pragma once

namespace vkt::matrix_ops {

using Product = void (*)(const float* a, const float* b, float* out);

// What a Translate or Rotate mode asks for, once each class has decoded its own mode word.
enum class Apply {
  Before,  // act in the matrix's own frame (M = N x M)
  After,   // act in the parent's frame (M = M x N)
  Direct,  // Translate: identity with the translation; Rotate: rotation elements written into M
  Nothing,
};

// Moves the translation row 3 of a 4-row matrix with `columns` columns (3 or 4).
void translate(float* m, int columns, float x, float y, float z, Apply apply,
               void (*identity)(float*));

// Rotates about `axis` (0, 1, 2) by `angle` in the form rows x columns; `product` multiplies
// two matrices of that form. Another axis is reported and changes nothing.
void rotate(float* m, int rows, int columns, int axis, float angle, Apply apply, Product product);

}  // namespace vkt::matrix_ops
