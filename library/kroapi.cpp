/*
 * Holds free helpers for the executable's directory, hex parsing, and 2D and 3D vector math on
 * plain float arrays. The normalizing variants all go through one helper that reports a zero
 * vector and leaves it unchanged. The segment tests and the intersection share one solver for the
 * two crossing parameters. The angle functions take radians, and the dot-product angle expects
 * unit vectors.
 */
#include "library/kroapi.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "library/debugcheck.h"

namespace vkt {
namespace {

constexpr const char* kSource = "kroapi";

// Scales n components of v by 1 / their length. A zero vector is reported and stays zero.
void normalizeInPlace(float* v, int n) {
  float sum = 0.0f;
  for (int i = 0; i < n; ++i) sum += v[i] * v[i];
  const float len = std::sqrt(sum);
  if (!KRO_CHECK(len!=0.0f, kSource)) return;
  const float k = 1.0f / len;
  for (int i = 0; i < n; ++i) v[i] *= k;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// 2D cross product of (u - p) and (w - p).
float crossAround(const float* p, const float* u, const float* w) {
  const float ux = u[0] - p[0];
  const float uy = u[1] - p[1];
  const float wx = w[0] - p[0];
  const float wy = w[1] - p[1];
  return ux * wy - uy * wx;
}

// Segment parameters s (along a-b) and t (along c-d) of the crossing point; false when the
// directions are parallel or a-b has no length.
bool segmentParameters(const float* a, const float* b, const float* c, const float* d, float& s,
                       float& t) {
  const float fx = b[0] - a[0];
  const float fy = b[1] - a[1];
  const float ex = d[0] - c[0];
  const float ey = d[1] - c[1];
  // The directions are parallel when the two products of their components are equal, which also
  // covers an a-b or c-d with no length.
  if (ex * fy == fx * ey) return false;
  // Solves a + f*s = c + e*t. For a=(0,0), b=(2,0), c=(1,-1), d=(1,1): f=(2,0), e=(0,2),
  // t=(-2)/(-4)=0.5, then s=(1+0-0)/2=0.5, so the crossing is (1,0).
  t = (fy * a[0] + fx * c[1] - a[1] * fx - c[0] * fy) / (ex * fy - fx * ey);
  if (fx == 0.0f) {
    if (fy == 0.0f) return false;
    s = (c[1] + ey * t - a[1]) / fy;
  } else {
    s = (c[0] + ex * t - a[0]) / fx;
  }
  return true;
}

bool withinUnit(float v) { return v >= 0.0f && v <= 1.0f; }

}  // namespace

void GetExeFilePath(char* path, int size) {
  if (!path || size <= 0) return;
  // Reading at most size-1 bytes leaves room for the terminator; a failed readlink returns -1 and
  // gives an empty string.
  const ssize_t length = ::readlink("/proc/self/exe", path, static_cast<size_t>(size - 1));
  path[length > 0 ? length : 0] = '\0';
  // Cuts at the last slash, which leaves the directory without a trailing slash.
  if (char* last = std::strrchr(path, '/')) *last = '\0';
}

int StringToHex(const char* text, int* value) {
  // Only text starting with 0x or 0X is parsed. Digits are read up to the first non-hex character:
  // "0x1F" gives 31, and "0x" alone gives 0 and still returns 1.
  if (!text || !value || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return 0;
  std::uint32_t result = 0;
  // The unsigned sum wraps modulo 2^32 once there are more than eight digits.
  for (const char* p = text + 2; hexDigit(*p) >= 0; ++p)
    result = result * 16u + static_cast<std::uint32_t>(hexDigit(*p));
  *value = static_cast<int>(result);
  return 1;
}

float GetVectorLength(const float* a, const float* b) { return GetVectorLength(a, b, 1); }

float GetVectorLength(const float* a, const float* b, int three) {
  const float dx = b[0] - a[0];
  const float dy = b[1] - a[1];
  const float dz = three ? b[2] - a[2] : 0.0f;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void NormalizeVector(float* v) { normalizeInPlace(v, 3); }

void NormalizeVector(const float* a, const float* b, float* out) {
  for (int i = 0; i < 3; ++i) out[i] = b[i] - a[i];
  normalizeInPlace(out, 3);
}

void NormalizeVector3(const float* a, const float* b, float* out) { NormalizeVector(a, b, out); }

void NormalizeVector3(const float* src, float* dst) {
  for (int i = 0; i < 3; ++i) dst[i] = src[i];
  normalizeInPlace(dst, 3);
}

void NormalizeVector2(float* v) { normalizeInPlace(v, 2); }

void NormalizeVector2(const float* src, float* dst) {
  dst[0] = src[0];
  dst[1] = src[1];
  normalizeInPlace(dst, 2);
}

void NormalizeVector2(const float* a, const float* b, float* out) {
  out[0] = b[0] - a[0];
  out[1] = b[1] - a[1];
  normalizeInPlace(out, 2);
}

void VectorCross(const float* a, const float* b, float* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

void CrossVector3(const float* a, const float* b, float* out) { VectorCross(a, b, out); }

// Returns 1 when the two unit directions agree in every component within 1e-6, 2 when they are
// opposite, and 0 otherwise.
int GetVectorsRelation(const float* a, const float* b) {
  float ua[3];
  float ub[3];
  NormalizeVector3(a, ua);
  NormalizeVector3(b, ub);
  constexpr float kTolerance = 1e-6f;
  bool same = true;
  bool opposite = true;
  for (int i = 0; i < 3; ++i) {
    same = same && std::fabs(ua[i] - ub[i]) < kTolerance;
    opposite = opposite && std::fabs(ua[i] + ub[i]) < kTolerance;
  }
  if (same) return 1;
  return opposite ? 2 : 0;
}

int Is2DLineCross(const float* a, const float* b, const float* c, const float* d) {
  float s = 0.0f;
  float t = 0.0f;
  // Endpoints count as crossing because both parameters may be 0 or 1; parallel segments give 0
  // even when they overlap.
  return segmentParameters(a, b, c, d, s, t) && withinUnit(s) && withinUnit(t) ? 1 : 0;
}

int Get2DLineIntersection(const float* a, const float* b, const float* c, const float* d,
                          float* out, int lines) {
  float s = 0.0f;
  float t = 0.0f;
  if (!segmentParameters(a, b, c, d, s, t)) return 0;
  // With lines non-zero the two are treated as unbounded lines, so any crossing point is accepted.
  if (!lines && !(withinUnit(s) && withinUnit(t))) return 0;
  if (out) {
    out[0] = a[0] + (b[0] - a[0]) * s;
    out[1] = a[1] + (b[1] - a[1]) * s;
  }
  return 1;
}

int IsVertexInPolygon(const float* a, const float* b, const float* c, const float* p, int) {
  const float k1 = crossAround(p, a, b);
  const float k2 = crossAround(p, b, c);
  const float k3 = crossAround(p, c, a);
  // A zero product means p lies on the line through an edge, and that returns 1.
  if (k1 == 0.0f || k2 == 0.0f || k3 == 0.0f) return 1;
  return (k1 < 0.0f && k2 < 0.0f && k3 < 0.0f) || (k1 > 0.0f && k2 > 0.0f && k3 > 0.0f) ? 1 : 0;
}

int IsVertexInPolygon(const float* a, const float* b, const float* c, const float* d,
                      const float* p, int n) {
  // The four points are tested as triangles a-b-c and b-c-d.
  return IsVertexInPolygon(a, b, c, p, n) ? 1 : IsVertexInPolygon(b, c, d, p, n);
}

float GetDotProductAngle(const float* a, const float* b, int type) {
  const int dimension = type & 0xFFFF;
  float dot = 0.0f;
  if (dimension == 2)
    dot = a[0] * b[0] + a[1] * b[1];
  else if (dimension == 3)
    dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  else
    return 0.0f;
  // std::acos needs dot within -1 to 1, so a and b must be unit vectors.
  const float angle = std::acos(dot);
  const bool signedAngle = (static_cast<std::uint32_t>(type) >> 16) != 0;
  // Set bits above the low 16, as in type 0x10003, give a 3D angle the sign of the x component of
  // a cross b.
  if (signedAngle && dimension == 3 && a[1] * b[2] - a[2] * b[1] < 0.0f) return -angle;
  return angle;
}

float GetVectorAngle(const float* a, const float* b, int type) {
  if (type != 2) return 0.0f;
  // The direction from a to b, in radians from -pi to pi; any type other than 2 gives 0.
  return std::atan2(b[1] - a[1], b[0] - a[0]);
}

int Turn2DVectorAngle(const float* v, float angle, float* rv) {
  if (!KRO_CHECK(v && rv, kSource)) return 0;
  // The components are copied first, so v and rv may be the same array; the turn is
  // counter-clockwise for a positive angle.
  const float x = v[0];
  const float y = v[1];
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  rv[0] = x * c - y * s;
  rv[1] = x * s + y * c;
  return 1;
}

int CheckFanRegion(const float* centre, const float* dir, const float* p, float angle,
                   float radius) {
  const float d[2] = {p[0] - centre[0], p[1] - centre[1]};
  if (radius * radius < d[0] * d[0] + d[1] * d[1]) return 0;
  float u[2];
  float w[2];
  NormalizeVector2(dir, u);
  NormalizeVector2(d, w);
  const float c = std::cos(angle);
  const float dot = u[0] * w[0] + u[1] * w[1];
  // Inside the radius, returns 1 when the angle between dir and p-centre is angle or more, since
  // cos falls over 0 to pi.
  return dot <= c ? 1 : 0;
}

}  // namespace vkt
