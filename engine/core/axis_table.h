// The axis table: entry (i, j) is the axis code of (axis j) x (axis i) for perpendicular
// axes (codes 0 +x, 1 +y, 2 +z, 3 -x, 4 -y, 5 -z); 0 for equal or opposite axes.
#pragma once

// Fills the table (engine start).
void QxAxisTableFill();
// The entry at row i, column j (both 0..5); 0 outside the table.
int QxAxisTableAt(int i, int j);
