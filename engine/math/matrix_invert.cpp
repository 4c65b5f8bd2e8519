/*
 * Inverts an n by n row-major matrix (n from 1 to 16). `decompose` factors a copy into L and U in
 * place and records each row swap. `solve` replays the swaps on one column of the identity and
 * substitutes forward and back, and the solved columns form the inverse.
 */
#include <cmath>
#include <cstring>

#include "engine/math/qx_math.h"

namespace {

constexpr int kMaxOrder = 16;
// Stands in for an exactly zero pivot so a singular matrix still divides, giving very large
// entries rather than a failure.
constexpr float kTinyPivot = 1.0e-7f;

// Crout's LU decomposition in place with partial pivoting and implicit row scaling;
// rowOrder receives the pivot row chosen for each column.
void decompose(float* a, int n, int* rowOrder) {
  float rowScale[kMaxOrder];
  for (int i = 0; i < n; ++i) {
    float largest = 0.0f;
    // Each row's largest magnitude lets pivots be compared relative to their own row, so a row
    // that is merely scaled up does not win.
    for (int j = 0; j < n; ++j) largest = std::fmax(largest, std::fabs(a[i * n + j]));
    rowScale[i] = 1.0f / largest;  // a zero row gives infinity: the caller gets non-finite results
  }
  for (int j = 0; j < n; ++j) {
    // Entries above the diagonal in column `j` become U, using the rows already finished.
    for (int i = 0; i < j; ++i) {
      double sum = a[i * n + j];
      for (int k = 0; k < i; ++k) sum -= double{a[i * n + k]} * a[k * n + j];
      a[i * n + j] = static_cast<float>(sum);
    }
    float best = 0.0f;
    int pivot = j;
    for (int i = j; i < n; ++i) {
      double sum = a[i * n + j];
      for (int k = 0; k < j; ++k) sum -= double{a[i * n + k]} * a[k * n + j];
      a[i * n + j] = static_cast<float>(sum);
      const float scaled = rowScale[i] * std::fabs(a[i * n + j]);
      // The comparison uses `scaled >= best`, so the first candidate always sets `pivot`, even
      // when every entry is 0.
      if (scaled >= best) {  // a later row wins a tie
        best = scaled;
        pivot = i;
      }
    }
    if (pivot != j) {
      for (int k = 0; k < n; ++k) {
        const float swapped = a[pivot * n + k];
        a[pivot * n + k] = a[j * n + k];
        a[j * n + k] = swapped;
      }
      // The row scale moves with the swapped row. Row `j` is never compared again, so its own
      // scale needs no update.
      rowScale[pivot] = rowScale[j];
    }
    rowOrder[j] = pivot;
    if (a[j * n + j] == 0.0f) a[j * n + j] = kTinyPivot;
    if (j != n - 1) {
      const float reciprocal = 1.0f / a[j * n + j];
      // Entries below the diagonal are divided by the pivot, giving L with an implied unit
      // diagonal.
      for (int i = j + 1; i < n; ++i) a[i * n + j] *= reciprocal;
    }
  }
}

// Solves LU x = b in place; forward substitution starts at b's first non-zero entry.
void solve(const float* lu, int n, const int* rowOrder, float* b) {
  int firstNonZero = -1;
  for (int i = 0; i < n; ++i) {
    const int row = rowOrder[i];
    double sum = b[row];
    // The recorded swaps are applied to `b` step by step, in the same order the decomposition made
    // them.
    b[row] = b[i];
    if (firstNonZero >= 0) {
      for (int j = firstNonZero; j < i; ++j) sum -= double{lu[i * n + j]} * b[j];
    } else if (sum != 0.0) {
      firstNonZero = i;
    }
    b[i] = static_cast<float>(sum);
  }
  for (int i = n - 1; i >= 0; --i) {
    double sum = b[i];
    for (int j = i + 1; j < n; ++j) sum -= double{lu[i * n + j]} * b[j];
    // Back substitution divides by U's diagonal.
    b[i] = static_cast<float>(sum / lu[i * n + i]);
  }
}

}  // namespace

int QxMatrixInvertN(const float* src, float* out, int n) {
  // An `n` outside 1..16 returns 0 and leaves `out` untouched. Otherwise the result is 1, even for
  // a singular matrix.
  if (n < 1 || n > kMaxOrder) return 0;
  float lu[kMaxOrder * kMaxOrder];
  std::memcpy(lu, src, sizeof(float) * static_cast<unsigned>(n * n));
  int rowOrder[kMaxOrder];
  decompose(lu, n, rowOrder);
  for (int col = 0; col < n; ++col) {
    float column[kMaxOrder] = {};
    column[col] = 1.0f;
    solve(lu, n, rowOrder, column);
    // `src` has already been copied into `lu`, so `out` may be the same array as `src`.
    for (int row = 0; row < n; ++row) out[row * n + col] = column[row];
  }
  return 1;
}

// The 0 or 1 result is discarded, and n is fixed at 4, which the size check always accepts.
void QxMatrix4Invert(const float* m, float* out) { QxMatrixInvertN(m, out, 4); }
