// Vertex interpolation, 3x4 matrix forms, quaternions from rotations and their interpolation,
// and the angle between vectors.
#pragma once

namespace game {

constexpr int kMeshVertexFloats = 8;

// out[i] = a[i] + t (b[i] - a[i]) over the first n floats (3 position, 6 with the normal; at
// most 8) of each of count 8-float vertices; the other floats of out are left as they are.
void LerpVertices(int count, const float* a, const float* b, float* out, float t, int n);

// 3x4 matrices: three axis rows, then the position row. The 4x4 widening is the engine's
// Mat43ToMat44 (engine/math/qx_math.h).
// out (12) = m (16) without its last column.
void Mat44ToMat43(const float* m, float* out);
// out = a x b as the engine composes 3x4 matrices (a's transform first); out may be a or b.
void Mat43Multiply(const float* a, const float* b, float* out);

// The quaternion of a 3x3 rotation (9 floats, row by row, as the engine writes rotations),
// stored (w, x, y, z) with w negated: the same rotation as the engine's quaternion of it.
void Mat33ToQuat(const float* m, float* q);
// Spherical interpolation between 4-float quaternions along the shorter arc (the second is
// negated when their dot product is negative); `from` itself where the two coincide.
void QuatSlerpClamped(const float* from, const float* to, float t, float* out);
// The weights a, b of spherical interpolation out = a from + b to for quaternions whose dot
// product is cosine (0..1): sin((1 - t) angle) / sin angle and sin(t angle) / sin angle, or
// 1 - t and t where the two lie within 1e-6 of each other (the sine vanishes there, and
// beyond 1 for quaternions not quite of unit length).
void SlerpWeights(float cosine, float t, float* a, float* b);

// The angle in radians between two 3-vectors: 0 when the product of their lengths is within
// 1e-6 of 0 or the cosine is 1 or more, pi when it is -1 or less. 0 (nothing written) when a
// vector or out is null, else 1.
int AngleBetweenVectors(const float* a, const float* b, double* out);

}  // namespace game
