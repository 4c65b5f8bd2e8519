/*
 * Exercises the free helpers in vkt: hex parsing, the executable's directory, vector length,
 * normalisation, cross products, direction relations, 2D segment and line intersection,
 * point-in-triangle tests, angles, in-place turning and the fan-region test. CheckCapture records
 * each failed check as a string, so the tests can assert on what was reported as well as on
 * results. Each TEST stands alone and shares only the tolerance constants.
 */
#include "library/kroapi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "check_capture.h"

namespace {

constexpr float kPi = 3.14159265f;
// Absolute tolerance for results that come out of a division by a vector length.
constexpr float kNear = 1e-6f;

TEST(KroApi, StringToHexReadsOnlyPrefixedHexDigits) {
  struct Case {
    const char* text;
    int result;
    int value;
  };
  // A failed parse must leave value at the sentinel 77, while "0x" alone succeeds with 0. So
  // success depends on the prefix, not on any digit being read, and parsing stops quietly at the
  // first non-hex character, as in "0x1G" giving 1.
  const Case cases[] = {
      {"0x1A", 1, 26},          {"0X1a", 1, 26},         {"0x1G", 1, 1},  {"0x", 1, 0},
      {"0xFFFFFFFF", 1, -1},    {"0x123456789", 1, 0x23456789},  // the ninth digit shifts the first out
      {"1A", 0, 77},            {"", 0, 77},             {"x1A", 0, 77},
  };
  for (const Case& c : cases) {
    int value = 77;
    EXPECT_EQ(vkt::StringToHex(c.text, &value), c.result) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(KroApi, GetExeFilePathGivesTheProgramDirectoryAlwaysTerminated) {
  char path[4096];
  vkt::GetExeFilePath(path, sizeof path);
  // The expected directory comes from /proc/self/exe, so this case needs Linux; the result has no
  // trailing separator.
  EXPECT_EQ(std::string(path), std::filesystem::read_symlink("/proc/self/exe").parent_path().string());

  char tiny[5];
  // The buffer is filled with 'x' and has no terminator, so strlen stays below 5 only if the call
  // truncates to the given size and writes its own terminator.
  std::memset(tiny, 'x', sizeof tiny);
  vkt::GetExeFilePath(tiny, sizeof tiny);
  EXPECT_LT(std::strlen(tiny), sizeof tiny);
}

TEST(KroApi, VectorLengthIn3DOrInThePlane) {
  const float a[3] = {0, 0, 0};
  const float b[3] = {3, 4, 12};
  // Flag 0 measures only x and y, giving the 3-4-5 triangle's 5. Flag 1, and the default, include
  // z: sqrt(9 + 16 + 144) = 13.
  EXPECT_FLOAT_EQ(vkt::GetVectorLength(a, b, 0), 5.0f);
  EXPECT_FLOAT_EQ(vkt::GetVectorLength(a, b, 1), 13.0f);
  EXPECT_FLOAT_EQ(vkt::GetVectorLength(a, b), 13.0f);
}

TEST(KroApi, NormalisationsIn3DAnd2D) {
  float v[3] = {3, 4, 12};
  vkt::NormalizeVector(v);
  EXPECT_NEAR(v[0], 3.0f / 13, kNear);
  EXPECT_NEAR(v[2], 12.0f / 13, kNear);

  const float a[3] = {1, 1, 1};
  const float b[3] = {1, 4, 5};
  float out[3] = {9, 9, 9};
  // The three-argument form normalises b - a = (0, 3, 4), whose length is 5, into (0, 0.6, 0.8).
  // The sentinel 9s show that every component is written.
  vkt::NormalizeVector3(a, b, out);
  EXPECT_NEAR(out[0], 0.0f, kNear);
  EXPECT_NEAR(out[1], 0.6f, kNear);
  EXPECT_NEAR(out[2], 0.8f, kNear);

  float copy[3];
  vkt::NormalizeVector3(b, copy);
  EXPECT_NEAR(copy[0] * copy[0] + copy[1] * copy[1] + copy[2] * copy[2], 1.0f, kNear);

  // The 2D forms leave z alone.
  float flat[3] = {3, 4, 42};
  vkt::NormalizeVector2(flat);
  EXPECT_NEAR(flat[0], 0.6f, kNear);
  EXPECT_NEAR(flat[1], 0.8f, kNear);
  EXPECT_EQ(flat[2], 42.0f);
  float dst[3] = {0, 0, 7};
  vkt::NormalizeVector2(b, dst);
  EXPECT_EQ(dst[2], 7.0f);
  float between[3] = {0, 0, 7};
  // b - a in the plane is (0, 3), so the result is (0, 1) and z keeps its 7.
  vkt::NormalizeVector2(a, b, between);
  EXPECT_NEAR(between[1], 1.0f, kNear);
  EXPECT_EQ(between[2], 7.0f);
}

TEST(KroApi, ZeroVectorIsReportedAndStaysZero) {
  CheckCapture checks;
  float v[3] = {0, 0, 0};
  vkt::NormalizeVector(v);
  EXPECT_EQ(v[0], 0.0f);
  EXPECT_EQ(v[1], 0.0f);
  EXPECT_EQ(v[2], 0.0f);
  const float p[3] = {2, 3, 4};
  float out[3] = {9, 9, 9};
  // The same point twice gives a zero difference. x and y become 0, z keeps the 9, and this call
  // makes the second report.
  vkt::NormalizeVector2(p, p, out);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[1], 0.0f);
  EXPECT_EQ(out[2], 9.0f);
  ASSERT_EQ(checks.reports.size(), 2u);
  EXPECT_EQ(checks.reports[0], "kroapi: len!=0.0f");
}

TEST(KroApi, CrossProduct) {
  const float x[3] = {1, 0, 0};
  const float y[3] = {0, 1, 0};
  float z[3];
  vkt::VectorCross(x, y, z);
  EXPECT_EQ(z[2], 1.0f);
  const float a[3] = {1, 2, 3};
  const float b[3] = {4, 5, 6};
  float c[3];
  // (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
  vkt::CrossVector3(a, b, c);
  EXPECT_EQ(c[0], -3.0f);
  EXPECT_EQ(c[1], 6.0f);
  EXPECT_EQ(c[2], -3.0f);
}

TEST(KroApi, VectorsRelation) {
  struct Case {
    float a[3];
    float b[3];
    int relation;
  };
  // Same direction gives 1, opposite gives 2, and the perpendicular pair gives 0; the length of a
  // vector does not matter.
  const Case cases[] = {
      {{1, 0, 0}, {2, 0, 0}, 1},
      {{1, 0, 0}, {-3, 0, 0}, 2},
      {{1, 0, 0}, {0, 1, 0}, 0},
      {{1, 1, 1}, {2, 2, 2}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(vkt::GetVectorsRelation(c.a, c.b), c.relation);
}

TEST(KroApi, SegmentsCrossIncludingEndPointsButNeverWhenParallel) {
  const float a[3] = {0, 0, 0};
  const float b[3] = {2, 2, 0};
  const float c[3] = {0, 2, 0};
  const float d[3] = {2, 0, 0};
  // The square's diagonals cross at (1, 1).
  EXPECT_EQ(vkt::Is2DLineCross(a, b, c, d), 1);

  const float e[3] = {2, 2, 0};  // touches a-b at its end point b
  const float f[3] = {4, 0, 0};
  EXPECT_EQ(vkt::Is2DLineCross(a, b, e, f), 1);

  const float g[3] = {1, 1, 0};  // collinear and overlapping
  const float h[3] = {3, 3, 0};
  // Overlapping collinear segments still count as parallel, so they report no crossing.
  EXPECT_EQ(vkt::Is2DLineCross(a, b, g, h), 0);

  const float far1[3] = {5, 0, 0};
  const float far2[3] = {6, -1, 0};
  EXPECT_EQ(vkt::Is2DLineCross(a, b, far1, far2), 0);

  // A vertical first segment takes s from the y differences.
  const float up1[3] = {1, 0, 0};
  const float up2[3] = {1, 4, 0};
  const float across1[3] = {0, 1, 0};
  const float across2[3] = {3, 1, 0};
  float at[3] = {0, 0, 0};
  // The last argument 0 limits the test to the segments; x = 1 (y from 0 to 4) meets y = 1 (x from
  // 0 to 3) at (1, 1).
  EXPECT_EQ(vkt::Get2DLineIntersection(up1, up2, across1, across2, at, 0), 1);
  EXPECT_NEAR(at[0], 1.0f, kNear);
  EXPECT_NEAR(at[1], 1.0f, kNear);
}

TEST(KroApi, LineIntersectionOfSegmentsOrOfInfiniteLines) {
  const float a[3] = {0, 0, 0};
  const float b[3] = {1, 0, 0};
  const float c[3] = {2, -1, 0};
  const float d[3] = {2, 1, 0};
  float out[3] = {9, 9, 9};
  // The segments do not reach each other, so the result is 0 and out keeps its sentinels.
  EXPECT_EQ(vkt::Get2DLineIntersection(a, b, c, d, out, 0), 0);
  EXPECT_EQ(out[0], 9.0f);
  // Flag 1 treats both as infinite lines, which meet at (2, 0); z of out is not written.
  EXPECT_EQ(vkt::Get2DLineIntersection(a, b, c, d, out, 1), 1);
  EXPECT_NEAR(out[0], 2.0f, kNear);
  EXPECT_NEAR(out[1], 0.0f, kNear);
  EXPECT_EQ(out[2], 9.0f);
  EXPECT_EQ(vkt::Get2DLineIntersection(a, b, c, d, nullptr, 1), 1);
  // A line tested against itself is parallel, so it has no single intersection.
  EXPECT_EQ(vkt::Get2DLineIntersection(a, b, a, b, out, 1), 0);
}

TEST(KroApi, PointInTriangleCountsEdgesAndTheirExtensions) {
  const float a[3] = {0, 0, 0};
  const float b[3] = {4, 0, 0};
  const float c[3] = {0, 4, 0};
  struct Case {
    float p[3];
    int inside;
  };
  const Case cases[] = {
      {{1, 1, 0}, 1},   // inside
      {{5, 5, 0}, 0},   // outside
      {{2, 0, 0}, 1},   // on an edge
      {{8, 0, 0}, 1},   // on the extension of an edge: a zero cross product counts
      {{-1, -1, 0}, 0},
  };
  // For the triangle (0,0), (4,0), (0,4): the point (5, 5) fails because x + y > 4, and (-1, -1)
  // lies on the far side of both legs.
  for (const Case& k : cases) EXPECT_EQ(vkt::IsVertexInPolygon(a, b, c, k.p, 0), k.inside) << k.p[0];

  // The quad is the strip a, b, c, d: the second triangle is b, c, d.
  const float d[3] = {4, 4, 0};
  const float inSecond[3] = {3, 3, 0};
  const float outside[3] = {5, 3, 0};
  // (3, 3) has x + y = 6, so it lies outside a, b, c but inside b, c, d.
  EXPECT_EQ(vkt::IsVertexInPolygon(a, b, c, inSecond, 0), 0);
  EXPECT_EQ(vkt::IsVertexInPolygon(a, b, c, d, inSecond, 0), 1);
  EXPECT_EQ(vkt::IsVertexInPolygon(a, b, c, d, outside, 0), 0);
}

TEST(KroApi, AnglesBetweenVectorsAndHeadings) {
  const float x[3] = {1, 0, 0};
  const float y[3] = {0, 1, 0};
  const float z[3] = {0, 0, 1};
  // The last argument selects the dimension, 2 or 3; 0x10000 added to it asks for a sign.
  EXPECT_NEAR(vkt::GetDotProductAngle(x, y, 2), kPi / 2, 1e-6f);
  EXPECT_NEAR(vkt::GetDotProductAngle(x, z, 2), kPi / 2, 1e-6f);  // z ignored: dot 0
  EXPECT_NEAR(vkt::GetDotProductAngle(y, z, 3), kPi / 2, 1e-6f);
  // Signed 3D: y x z has a positive x part, z x y a negative one.
  EXPECT_NEAR(vkt::GetDotProductAngle(y, z, 0x10003), kPi / 2, 1e-6f);
  EXPECT_NEAR(vkt::GetDotProductAngle(z, y, 0x10003), -kPi / 2, 1e-6f);
  EXPECT_NEAR(vkt::GetDotProductAngle(z, y, 3), kPi / 2, 1e-6f);
  // A dimension of 4 yields 0, and so does the sign flag with no dimension.
  EXPECT_EQ(vkt::GetDotProductAngle(x, y, 4), 0.0f);
  EXPECT_EQ(vkt::GetDotProductAngle(x, y, 0x10000), 0.0f);

  const float origin[3] = {0, 0, 0};
  const float back[3] = {-1, 0, 0};
  EXPECT_NEAR(vkt::GetVectorAngle(origin, y, 2), kPi / 2, 1e-6f);
  // The heading toward (-1, 0) is pi, so headings run up to pi rather than wrapping to a negative
  // value.
  EXPECT_NEAR(vkt::GetVectorAngle(origin, back, 2), kPi, 1e-6f);
  EXPECT_EQ(vkt::GetVectorAngle(origin, y, 3), 0.0f);
}

TEST(KroApi, Turn2DVectorTurnsCounterClockwiseInPlace) {
  float v[3] = {1, 0, 5};
  // Passing v as the result turns it in place: (1, 0) turned by pi/2 becomes (0, 1), and z keeps
  // 5.
  EXPECT_EQ(vkt::Turn2DVectorAngle(v, kPi / 2, v), 1);
  EXPECT_NEAR(v[0], 0.0f, 1e-6f);
  EXPECT_NEAR(v[1], 1.0f, 1e-6f);
  EXPECT_EQ(v[2], 5.0f);

  CheckCapture checks;
  EXPECT_EQ(vkt::Turn2DVectorAngle(v, 1.0f, nullptr), 0);
  ASSERT_EQ(checks.reports.size(), 1u);
  EXPECT_EQ(checks.reports[0], "kroapi: v && rv");
}

TEST(KroApi, FanRegionIsTheOutsideOfTheAngleWithinTheRadius) {
  const float centre[3] = {0, 0, 0};
  const float dir[3] = {1, 0, 0};
  struct Case {
    float p[3];
    int result;
  };
  const Case cases[] = {
      {{-5, 0, 0}, 1},
      {{5, 0, 0}, 0},
      {{-20, 0, 0}, 0},
      {{-10, 0, 0}, 1},  // exactly at the radius
      {{-5, 0.5f, 0}, 1},
      {{-5, 3, 0}, 0},  // beyond the 0.2 half-width cone pointing back
  };
  for (const Case& c : cases)
    EXPECT_EQ(vkt::CheckFanRegion(centre, dir, c.p, kPi - 0.2f, 10.0f), c.result) << c.p[0] << "," << c.p[1];
}

}  // namespace
