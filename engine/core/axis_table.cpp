/*
 * Holds a 6 x 6 axis table that QxAxisTableFill copies from a constant; until that runs, every
 * entry reads as 0.
 */
#include "engine/core/axis_table.h"

namespace {
int table[6][6];
}

void QxAxisTableFill() {
  static constexpr int kTable[6][6] = {
      {0, 5, 1, 0, 2, 4}, {2, 0, 3, 5, 0, 0}, {4, 0, 0, 1, 3, 0},
      {0, 2, 4, 0, 5, 1}, {5, 0, 0, 2, 0, 3}, {1, 3, 0, 4, 0, 0},
  };
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) table[i][j] = kTable[i][j];
}

int QxAxisTableAt(int i, int j) {
  if (i < 0 || i > 5 || j < 0 || j > 5) return 0;
  return table[i][j];
}
