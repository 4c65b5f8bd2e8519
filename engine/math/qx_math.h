// The engine's vector, matrix and quaternion maths: flat functions on float arrays.
// A vector is 3 floats; a 3x4 matrix is 12 floats, four rows of three (the images of the
// x, y and z axes, then the position); a 4x4 matrix is 16 floats row by row with the
// translation in elements 12-14. Points are row vectors (p' = p x M) and a product A x B
// applies A first. Quaternions are w, x, y, z. Rotation builders take degrees.
// The functions keep no state and report no errors; out may be an input only where said.
#pragma once

#include "engine/math/qx_random.h"

constexpr float kQxDegreesToRadians = 0.01745328f;
constexpr float kQxHalfDegreesToRadians = 0.0087266397f;  // half angles, as quaternions use them
constexpr float kQxRadiansToDegrees = 57.295826f;
constexpr float kQxZeroTolerance = 1e-6f;

// ---- Vectors ----
float QxVectorDot(const float* a, const float* b);   // a . b
float QxVectorDot2(const float* a, const float* b);  // a.x b.x + a.y b.y
// out = a x b; out must not be a or b.
void QxVectorCross(float* out, const float* a, const float* b);
// out = a x b scaled to unit length; (0, 0, 0) when its squared length is below 1e-6.
void QxVectorCrossNormalized(float* out, const float* a, const float* b);
// v scaled to unit length; (0, 0, 0) when its length is below 1e-6.
void QxVectorNormalize(float* v);
// (x, y) scaled to unit length, z untouched; a zero (x, y) is left as it is.
void QxVectorNormalize2(float* v);
// out = p x m (4x4, w = 1, no division); out must not be p.
void QxVectorTransform4(float* out, const float* p, const float* m);
// Euclidean distance over the first n components.
float QxVectorDistanceN(const float* a, const float* b, int n);
float QxVectorDistanceSq(const float* a, const float* b);  // (b - a) . (b - a)

// ---- Triangles ----
// Unit normal of (p0, p1, p2): normalise(p2 - p1) x normalise(p0 - p1), normalised.
void QxTriangleNormal(float* out, const float* p0, const float* p1, const float* p2);
// Twice the signed area in x and y, positive counter-clockwise.
float QxTriangleArea2XY(const float* a, const float* b, const float* c);
// The triangle's area; 0 for a degenerate triangle.
float QxTriangleArea3D(const float* a, const float* b, const float* c);

// ---- Matrices (products compute into a temporary: out may be an input) ----
void QxMatrixIdentity(float* m);   // 3x4
void QxMatrix4Identity(float* m);  // 4x4
// out = a x b (3x4): a's transform first, then b's.
void QxMatrixMultiply(float* out, const float* a, const float* b);
// out = a x b with a 3x4 widened to 4x4.
void QxMatrixMultiply43By44(float* out, const float* a, const float* b);
void QxMatrix4Multiply(float* out, const float* a, const float* b);
// out (16) = m (12) widened: a 0 after each axis row, a 1 after the position row; out must not
// overlap m.
void Mat43ToMat44(const float* m, float* out);
// out (12 floats) = the first three columns of m, each as four values.
void QxMatrix4Transpose3(const float* m, float* out);
// out = inverse of m by LU decomposition; out may be m. A singular matrix gives non-finite values.
void QxMatrix4Invert(const float* m, float* out);
// out = inverse of the n x n matrix src (out may be src); 0 (out untouched) unless 1 <= n <= 16.
int QxMatrixInvertN(const float* src, float* out, int n);

// ---- Rotations ----
// Rotation about coordinate axis 0 x, 1 y, 2 z by degrees, counter-clockwise about the
// positive axis; identity for any other axis.
void QxMatrix4AxisRotation(float* out, int axis, float degrees);
// Right-handed rotation by degrees about the line through point with direction axis;
// identity for a zero axis.
void QxMatrix4RotateAboutLine(float* out, const float* point, const float* axis, float degrees);
void QxMatrixRotateAboutLine(float* out, const float* point, const float* axis, float degrees);  // 3x4 part

// ---- Quaternions ----
// out = (cos h, sin h axis) with h half the angle; the axis is expected at unit length.
void QxQuaternionFromAxisAngle(float degrees, const float* axis, float* out);
// The rotation of q as a 3x4 matrix with zero position.
void QxQuaternionToMatrix(const float* q, float* out);

// ---- Projections (row vectors, the camera looks down -z) ----
// Perspective from the lens (mm), film width (inches), clip distances and viewing window
// (x start, y start, x span, y span in -1..1; the full view is -1, -1, 2, 2).
void QxMatrix4Perspective(float* out, float aspect, float lens, float film, float nearZ, float farZ, float x0, float y0,
                          float xs, float ys);
void QxMatrix4Ortho(float* out, float aspect, float nearZ, float farZ, float width);

// ---- Scalars ----
// x to the power y; 0 when x is 0.
float QxPow(float x, float y);
