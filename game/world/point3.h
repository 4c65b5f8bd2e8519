// A 3D point or direction of the field's collision geometry, with the few operations the
// boxes, walls and grid share.
#pragma once

#include <array>
#include <cmath>

namespace game {

using Point3 = std::array<float, 3>;

constexpr float kFloatMax = 3.4028235e38f;

inline Point3 operator+(const Point3& a, const Point3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Point3 operator-(const Point3& a, const Point3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Point3 operator*(const Point3& a, float s) { return {a[0] * s, a[1] * s, a[2] * s}; }
inline float Dot3(const Point3& a, const Point3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline float Length3(const Point3& a) { return std::sqrt(Dot3(a, a)); }

}  // namespace game
