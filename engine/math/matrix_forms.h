// Conversions between the 3x4 and 4x4 matrix forms and the 3x4 point transform.
// Internal to the engine.
#pragma once

// out (12) = the first three columns of m (16).
void QxMatrix44To43(const float* m, float* out);
// out = p.x row0 + p.y row1 + p.z row2 + row3 of the 3x4 m; out may be p.
void QxPointTransform43(float* out, const float* p, const float* m);
// out = p.x row0 + p.y row1 + p.z row2 of the 3x4 m (a direction); out may be p.
void QxDirectionTransform43(float* out, const float* p, const float* m);
