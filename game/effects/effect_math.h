// The geometry of the effect code. Effect data use effect coordinates: the second and third
// components of a vector are exchanged with respect to the engine, and so are axis numbers 1
// and 2; angles are radians. 4x4 matrices are 16 floats, row by row, translation in the last
// row (as the engine's).
#pragma once

#include "engine/scene/qx_scene.h"

namespace game {

constexpr float kEffectRadiansToDegrees = 57.295826f;

// y and z exchanged, in place.
void EffectSwapYZ(float* v);
// Axis 1 becomes 2 and 2 becomes 1; other numbers stay.
int EffectSwapAxis(int axis);

void EffectIdentity4(float* m);
// Rotations by radians written into the upper 3x3 of an identity.
void EffectRotationX(float angle, float* out);
void EffectRotationY(float angle, float* out);
void EffectRotationZ(float angle, float* out);
// The rotation about axis 0, 1 or 2 (X, Y, Z); identity for any other axis.
void EffectRotationAbout(int axis, float angle, float* out);
// The rotation that turns a onto b (both effect coordinates, unit length): identity when a.b
// is within 1e-6 of 1; about `fallback` when a.b is exactly -1.
void EffectRotationBetween(const float* a, const float* b, const float* fallback, float* out);
// out = p x m with division by w; out may be p.
void EffectTransformPoint(const float* p, const float* m, float* out);

// Places the node at eye (engine coordinates) with its view axis (-z) towards target, rolled
// by roll degrees; when eye and target lie within 1e-6 over x and y the node is only moved.
void EffectLookAt(QxNodeHandle node, const float* eye, const float* target, float roll);

}  // namespace game
