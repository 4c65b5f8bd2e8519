/*
 * Applies translation and rotation to row-major element arrays with a stride of 3 or 4. An Apply
 * step chooses whether the change is folded in before the matrix, after it, or written over it.
 * For rotation, a separate rotation matrix is built and handed to the caller's product function,
 * except in Direct mode, where the rotation elements go straight into m.
 */
#include "library/matrix_ops.h"

#include <cmath>

#include "library/debugcheck.h"

namespace vkt::matrix_ops {

void translate(float* m, int columns, float x, float y, float z, Apply apply,
               void (*identity)(float*)) {
  float* t = m + 3 * columns;
  switch (apply) {
    case Apply::Before:
      // Before: the offset is expressed in the matrix's own axes, so row 3 gains x times row 0,
      // plus y times row 1, plus z times row 2.
      for (int c = 0; c < 3; ++c) t[c] += x * m[c] + y * m[columns + c] + z * m[2 * columns + c];
      break;
    case Apply::After:
      t[0] += x;
      t[1] += y;
      t[2] += z;
      break;
    case Apply::Direct:
      identity(m);
      t[0] = x;
      t[1] = y;
      t[2] = z;
      break;
    case Apply::Nothing:
      break;
  }
}

void rotate(float* m, int rows, int columns, int axis, float angle, Apply apply, Product product) {
  if (!KRO_CHECK(axis >= 0 && axis <= 2, "matrix") || apply == Apply::Nothing) return;
  // Cycles the axes. Axis 0 rotates the plane i=1, j=2; axis 1 rotates 2,0; axis 2 rotates 0,1.
  // For example, axis 2 at 90 degrees writes c=0 at [0] and [columns+1], s=1 at [1], and -1 at
  // [columns].
  static constexpr int kNext[3] = {1, 2, 0};
  const int i = kNext[axis];
  const int j = kNext[i];
  const float c = std::cos(angle);
  const float s = std::sin(angle);

  float rot[16] = {};
  float* target = m;
  if (apply != Apply::Direct) {
    // Builds the identity in the top-left 3x3 at the caller's stride. Only the 4x4 form gets the 1
    // in element 15; the 4x3 form keeps a zero translation row.
    for (int d = 0; d < 3; ++d) rot[d * columns + d] = 1.0f;
    if (rows == 4 && columns == 4) rot[15] = 1.0f;
    target = rot;
  }
  target[i * columns + i] = c;
  target[j * columns + j] = c;
  target[i * columns + j] = s;
  target[j * columns + i] = -s;

  // Direct has already written into m, so only Before and After multiply, with m passed as both an
  // input and the output.
  if (apply == Apply::Before)
    product(rot, m, m);
  else if (apply == Apply::After)
    product(m, rot, m);
}

}  // namespace vkt::matrix_ops
