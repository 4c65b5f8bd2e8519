/*
 * Exercises the free matrix functions and the CMatrix classes, in 4x4 form (16 floats, translation
 * in 12 to 14), packed 4x3 form (12 floats, translation in 9 to 11) and 3x3 form. The
 * free-function tests fix the product order (the left operand acts first on a point), show that
 * outputs may alias inputs, and show that null arguments leave the output alone. The class tests
 * cover the Rotate and Translate modes, additive Scale, conversion by size word, comparisons and
 * copies. CMatrix serves as the reference that the fixed-size CMatrix44, CMatrix43 and CMatrix33
 * must match, and broken preconditions are observed through CheckCapture reports.
 */
#include "library/matrix.h"

#include <gtest/gtest.h>

#include <cmath>

#include "check_capture.h"

namespace {

// Pi in float precision, so cos(kPi / 2) is close to zero but not exactly zero.
constexpr float kPi = 3.14159265f;
// A tight tolerance: the products here involve few operations.
constexpr float kNear = 1e-6f;

void expectMatrixNear(const float* actual, const float* expected, int count) {
  for (int i = 0; i < count; ++i) EXPECT_NEAR(actual[i], expected[i], kNear) << "element " << i;
}

// Rotation about z by angle with a translation, as a 4x4 matrix.
void turnAndMove(float* m, float angle, float x, float y, float z) {
  // The rotation goes into elements 0, 1, 4 and 5 and the translation into 12 to 14. Everything
  // else comes from NormalizeMatrix44.
  vkt::NormalizeMatrix44(m);
  m[0] = std::cos(angle);
  m[1] = std::sin(angle);
  m[4] = -std::sin(angle);
  m[5] = std::cos(angle);
  m[12] = x;
  m[13] = y;
  m[14] = z;
}

TEST(MatrixFunctions, ProductAppliesTheLeftMatrixFirst) {
  float move[16];
  float turn[16];
  turnAndMove(move, 0.0f, 5, 0, 0);
  turnAndMove(turn, kPi / 2, 0, 0, 0);
  float both[16];
  // both = move × turn: the translation (5, 0, 0) is turned a quarter turn to (0, 5, 0), which
  // shows that the left matrix acts first.
  vkt::MultiplyMatrix16(move, turn, both);
  // The point (1, 0, 0) moved to (6, 0, 0), then turned to (0, 6, 0).
  EXPECT_NEAR(both[12], 0.0f, kNear);
  EXPECT_NEAR(both[13], 5.0f, kNear);

  float m12[12];
  float t12[12];
  vkt::M16ToM12(move, m12);
  vkt::M16ToM12(turn, t12);
  float both12[12];
  // The packed product must equal the packed form of the full product, element for element.
  vkt::MultiplyMatrix12(m12, t12, both12);
  float expected12[12];
  vkt::M16ToM12(both, expected12);
  expectMatrixNear(both12, expected12, 12);
  const float p[3] = {1, 0, 0};
  float moved[3];
  vkt::VMultiplyM12(p, both12, moved);
  EXPECT_NEAR(moved[0], 0.0f, kNear);
  EXPECT_NEAR(moved[1], 6.0f, kNear);
}

TEST(MatrixFunctions, ProductsMayWriteOverTheirArguments) {
  float m[16];
  turnAndMove(m, 0.3f, 1, 2, 3);
  m[3] = 0.5f;  // a full 4x4 product uses the fourth column too
  float squared[16];
  vkt::MultiplyMatrix16(m, m, squared);
  // Passing the same buffer as both inputs and the output must give the separately computed
  // square.
  vkt::MultiplyMatrix16(m, m, m);
  expectMatrixNear(m, squared, 16);

  float a[12];
  float b[12];
  for (int i = 0; i < 12; ++i) {
    a[i] = static_cast<float>(i + 1);
    b[i] = static_cast<float>(12 - i);
  }
  float out[12];
  vkt::MultiplyMatrix43(a, b, out);
  // MultiplyMatrix43 and MultiplyMatrix12 must agree, also when the output is the second input.
  vkt::MultiplyMatrix12(a, b, b);
  expectMatrixNear(b, out, 12);

  float c[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  float c2[9];
  vkt::MultiplyMatrix33(c, c, c2);
  EXPECT_EQ(c2[0], 30.0f);  // 1*1 + 2*4 + 3*7
  vkt::MultiplyMatrix33(c, c, c);
  expectMatrixNear(c, c2, 9);

  const float v[3] = {1, 2, 3};
  float w[3] = {1, 2, 3};
  float expected[3];
  vkt::VMultiplyM12(v, a, expected);
  // Transforming a vector in place must match writing to a separate buffer.
  vkt::VMultiplyM12(w, a, w);
  expectMatrixNear(w, expected, 3);
}

TEST(MatrixFunctions, NullArgumentsLeaveTheOutputAlone) {
  float id[16];
  vkt::NormalizeMatrix44(id);
  // Only element 0 is 7; the rest are zero. A null argument must leave both element 0 and element
  // 1 unchanged.
  float out[16] = {7};
  vkt::MultiplyMatrix16(id, nullptr, out);
  vkt::MultiplyMatrix12(nullptr, id, out);
  vkt::M12ToM16(nullptr, out);
  vkt::VMultiplyM12(id, nullptr, out);
  EXPECT_EQ(out[0], 7.0f);
  EXPECT_EQ(out[1], 0.0f);
}

TEST(MatrixFunctions, ConversionsAndIdentities) {
  float id12[12];
  vkt::NormalizeMatrix43(id12);
  float id16[16];
  // Widening the packed identity must give the 4x4 identity, and narrowing it back must return the
  // packed identity.
  vkt::M12ToM16(id12, id16);
  float expected16[16];
  vkt::NormalizeMatrix(expected16, vkt::kMatrixSize44);
  expectMatrixNear(id16, expected16, 16);
  float back[12];
  vkt::M16ToM12(id16, back);
  expectMatrixNear(back, id12, 12);

  float m43[12];
  vkt::NormalizeMatrix(m43, vkt::kMatrixSize43);
  const float identity43[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  expectMatrixNear(m43, identity43, 12);

  float m33[9];
  vkt::NormalizeMatrix33(m33);
  EXPECT_EQ(m33[4], 1.0f);
  EXPECT_EQ(m33[8], 1.0f);
  EXPECT_EQ(m33[3], 0.0f);

  const float withMove[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30};
  const float p[3] = {1, 2, 3};
  float q[3];
  // The translation in elements 9 to 11 is added: (1, 2, 3) + (10, 20, 30) = (11, 22, 33).
  vkt::VMultiplyM12(p, withMove, q);
  EXPECT_EQ(q[0], 11.0f);
  EXPECT_EQ(q[1], 22.0f);
  EXPECT_EQ(q[2], 33.0f);
}

TEST(CMatrixClass, RotateModesAndTranslateModes) {
  vkt::CMatrix m(vkt::kMatrixSize44);
  // Mode 4 writes the rotation straight in. sin(pi/2) rounds to exactly 1 in float, but the cosine
  // needs EXPECT_NEAR.
  m.Rotate(vkt::AXIS_Z, kPi / 2, 4);
  const float c = std::cos(kPi / 2);
  EXPECT_NEAR(m[0], c, kNear);
  EXPECT_NEAR(m[5], c, kNear);
  EXPECT_EQ(m[1], 1.0f);
  EXPECT_EQ(m[4], -1.0f);
  EXPECT_EQ(m[15], 1.0f);

  vkt::CMatrix own = m;
  // Mode 1 moves along the rotated x axis (c, 1, 0). Mode 2 moves along world x. Mode 4 resets to
  // the identity and sets the translation.
  own.Translate(1, 0, 0, 1);  // along the rotated x axis
  EXPECT_NEAR(own[12], c, kNear);
  EXPECT_EQ(own[13], 1.0f);
  EXPECT_EQ(own[14], 0.0f);
  vkt::CMatrix parent = m;
  parent.Translate(1, 0, 0, 2);
  EXPECT_EQ(parent[12], 1.0f);
  EXPECT_EQ(parent[13], 0.0f);
  parent.Translate(4, 5, 6, 4);  // identity with the translation
  EXPECT_EQ(parent[0], 1.0f);
  EXPECT_EQ(parent[1], 0.0f);
  EXPECT_EQ(parent[12], 4.0f);
  EXPECT_EQ(parent[14], 6.0f);
}

TEST(CMatrixClass, DirectRotateKeepsEverythingElse) {
  vkt::CMatrix m(vkt::kMatrixSize44);
  m.Translate(7, 8, 9, 4);
  m[10] = 3.0f;
  // A direct rotation about x rewrites elements 5, 6, 9 and 10, including the 3 that was stored at
  // 10. The translation and element 0 are kept.
  m.Rotate(vkt::AXIS_X, 0.5f, 4);
  EXPECT_EQ(m[12], 7.0f);
  EXPECT_EQ(m[14], 9.0f);
  EXPECT_EQ(m[0], 1.0f);
  EXPECT_NEAR(m[5], std::cos(0.5f), kNear);
  EXPECT_NEAR(m[10], std::cos(0.5f), kNear);  // a rotation element is overwritten
  EXPECT_NEAR(m[6], std::sin(0.5f), kNear);
  EXPECT_NEAR(m[9], -std::sin(0.5f), kNear);
}

TEST(CMatrixClass, RotateInOwnFrameOrInParentFrame) {
  vkt::CMatrix own(vkt::kMatrixSize44);
  own.Translate(5, 0, 0, 4);
  vkt::CMatrix parent = own;
  // Mode 1 turns only the axes. Mode 2 also turns the position, so (5, 0, 0) becomes (0, 5, 0).
  own.Rotate(vkt::AXIS_Z, kPi / 2, 1);  // turns the axes, not the position
  EXPECT_EQ(own[12], 5.0f);
  EXPECT_NEAR(own[1], 1.0f, kNear);
  parent.Rotate(vkt::AXIS_Z, kPi / 2, 2);  // turns the position as well
  EXPECT_NEAR(parent[12], 0.0f, kNear);
  EXPECT_NEAR(parent[13], 5.0f, kNear);

  // The 4x3 form gives the same result in its packed layout.
  vkt::CMatrix packed(vkt::kMatrixSize43);
  packed.Translate(5, 0, 0, 4);
  packed.Rotate(vkt::AXIS_Z, kPi / 2, 2);
  float expected[12];
  parent.GetMatrix(expected, vkt::kMatrixSize43);
  expectMatrixNear(packed, expected, 12);
  // Element 9 is the packed translation x and must match exactly.
  EXPECT_EQ(packed[9], expected[9]);
}

TEST(CMatrixClass, ScaleIsAdditive) {
  vkt::CMatrix m(vkt::kMatrixSize44);
  // Scale adds to the diagonal: 1 + 1 = 2. Element 15 stays 1.
  m.Scale(1, 1, 1);
  EXPECT_EQ(m[0], 2.0f);
  EXPECT_EQ(m[5], 2.0f);
  EXPECT_EQ(m[10], 2.0f);
  EXPECT_EQ(m[15], 1.0f);
  vkt::CMatrix packed(vkt::kMatrixSize43);
  packed.Scale(1, 2, 3);
  // In packed form the diagonal sits at 0, 4 and 8, giving 1 + 2 = 3 and 1 + 3 = 4.
  EXPECT_EQ(packed[4], 3.0f);
  EXPECT_EQ(packed[8], 4.0f);
}

TEST(CMatrixClass, GetMatrixConvertsBetweenTheTwoForms) {
  vkt::CMatrix m(vkt::kMatrixSize44);
  for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(i + 1);
  float dst[16];
  for (float& v : dst) v = -1.0f;
  // An unknown size word writes nothing.
  m.GetMatrix(dst, 0x50005);
  EXPECT_EQ(dst[0], -1.0f);
  // Narrowing drops the fourth column and leaves dst[12] untouched.
  m.GetMatrix(dst, vkt::kMatrixSize43);
  const float firstThreeColumns[12] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15};
  expectMatrixNear(dst, firstThreeColumns, 12);
  EXPECT_EQ(dst[12], -1.0f);

  vkt::CMatrix packed(firstThreeColumns, vkt::kMatrixSize43);
  packed.GetMatrix(dst, vkt::kMatrixSize44);
  // Widening adds the column (0, 0, 0, 1).
  const float widened[16] = {1, 2, 3, 0, 5, 6, 7, 0, 9, 10, 11, 0, 13, 14, 15, 1};
  expectMatrixNear(dst, widened, 16);
}

TEST(CMatrixClass, SetMatrixAndComparisons) {
  const float values[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  vkt::CMatrix m(vkt::kMatrixSize44);
  // An unknown size word leaves the matrix as it was: 4x4 identity, element 1 still 0. A 4x3 word
  // switches the size and loads the 12 elements.
  m.SetMatrix(values, 0x30003);
  EXPECT_EQ(m.size(), vkt::kMatrixSize44);
  EXPECT_EQ(m[1], 0.0f);
  m.SetMatrix(values, vkt::kMatrixSize43);
  EXPECT_EQ(m.size(), vkt::kMatrixSize43);
  // Comparing with a raw array checks only as many elements as the matrix holds. Two matrices also
  // compare their size words.
  EXPECT_TRUE(m == values);

  vkt::CMatrix wide(values, vkt::kMatrixSize44);
  vkt::CMatrix narrow(values, vkt::kMatrixSize43);
  EXPECT_TRUE(wide == values);
  EXPECT_TRUE(narrow == values);  // its 12 elements match
  EXPECT_FALSE(wide == narrow);   // equal elements, different size words
  EXPECT_TRUE(wide != narrow);
  vkt::CMatrix copy = wide;
  EXPECT_TRUE(copy == wide);
  copy[15] = 0.0f;
  EXPECT_TRUE(copy != wide);
  EXPECT_TRUE(copy != values);
}

TEST(CMatrixClass, ProductInPlace) {
  float turn[16];
  turnAndMove(turn, 0.7f, 1, 2, 3);
  float move[16];
  turnAndMove(move, 0.2f, 4, 5, 6);
  float expected[16];
  vkt::MultiplyMatrix16(turn, move, expected);

  vkt::CMatrix m(turn, vkt::kMatrixSize44);
  // The product is done in place, m = m × move, and returns m itself.
  vkt::CMatrix& same = m * move;
  EXPECT_EQ(&same, &m);
  expectMatrixNear(m, expected, 16);

  vkt::CMatrix other(move, vkt::kMatrixSize44);
  vkt::CMatrix m2(turn, vkt::kMatrixSize44);
  m2 * other;
  expectMatrixNear(m2, expected, 16);

  // A 4x3 matrix multiplies in its own packed form.
  float turn12[12];
  float move12[12];
  float expected12[12];
  vkt::M16ToM12(turn, turn12);
  vkt::M16ToM12(move, move12);
  vkt::MultiplyMatrix12(turn12, move12, expected12);
  vkt::CMatrix packed(turn12, vkt::kMatrixSize43);
  // A 4x3 matrix times a 4x4 operand gives the packed product of both.
  packed * other;
  expectMatrixNear(packed, expected12, 12);
}

TEST(CMatrixClass, UnknownSizeWordIsReportedAndTakenAs4x4) {
  CheckCapture checks;
  // The report text starts with "matrix: ". The matrix falls back to the 4x4 identity.
  vkt::CMatrix m(0x50005);
  EXPECT_EQ(m.size(), vkt::kMatrixSize44);
  EXPECT_EQ(m[15], 1.0f);
  ASSERT_EQ(checks.reports.size(), 1u);
  EXPECT_EQ(checks.reports[0].rfind("matrix: ", 0), 0u);
}

TEST(CMatrixClass, RotateAboutAnUnknownAxisIsReportedAndChangesNothing) {
  CheckCapture checks;
  vkt::CMatrix m(vkt::kMatrixSize44);
  m.Rotate(3, 1.0f, 1);
  vkt::CMatrix44 n;
  // Axes 3 and -1 each give one report and leave the identity unchanged.
  n.Rotate(-1, 1.0f, 4);
  EXPECT_TRUE(m == vkt::CMatrix(vkt::kMatrixSize44));
  EXPECT_TRUE(n == vkt::CMatrix44());
  EXPECT_EQ(checks.reports.size(), 2u);
}

TEST(MatrixFamily, Matrix44MatchesCMatrix) {
  vkt::CMatrix reference(vkt::kMatrixSize44);
  vkt::CMatrix44 m;
  reference.Translate(1, 2, 3, 4);
  m.Translate(1, 2, 3, 4);
  reference.Rotate(vkt::AXIS_Y, 0.4f, 1);
  m.Rotate(vkt::AXIS_Y, 0.4f, 1);
  reference.Rotate(vkt::AXIS_X, 0.9f, 2);
  m.Rotate(vkt::AXIS_X, 0.9f, 2);
  reference.Translate(1, 1, 1, 1);
  m.Translate(1, 1, 1, 1);
  reference.Scale(0.5f, 0, 0);
  m.Scale(0.5f, 0, 0);
  EXPECT_TRUE(m == static_cast<const float*>(reference));

  // Mode 3 is not a translate mode, so the matrix still equals the reference.
  m.Translate(9, 9, 9, 3);  // not a translate mode of the family: nothing happens
  EXPECT_TRUE(m == static_cast<const float*>(reference));
}

TEST(MatrixFamily, Matrix43MatchesCMatrixInPackedForm) {
  vkt::CMatrix reference(vkt::kMatrixSize43);
  vkt::CMatrix43 m;
  reference.Translate(1, 2, 3, 4);
  m.Translate(1, 2, 3, 4);
  reference.Rotate(vkt::AXIS_Z, 0.4f, 2);
  m.Rotate(vkt::AXIS_Z, 0.4f, 2);
  reference.Translate(2, 0, 1, 1);
  m.Translate(2, 0, 1, 1);
  reference.Scale(1, 2, 3);
  m.Scale(1, 2, 3);
  EXPECT_TRUE(m == static_cast<const float*>(reference));
  // Mode 2 adds the parent-frame move to the packed translation, so element 9 grows by 1.
  m.Translate(1, 1, 1, 2);
  EXPECT_EQ(m[9], reference[9] + 1.0f);
}

TEST(MatrixFamily, VirtualOperationsThroughTheBase) {
  vkt::CMatrix44 m;
  vkt::CMatrix_Base& base = m;
  // Translate, Scale and Normalize called through the base reference reach the CMatrix44 versions.
  // Normalize returns to the identity.
  base.Translate(1, 2, 3, 4);
  base.Scale(1, 0, 0);
  EXPECT_EQ(m[12], 1.0f);
  EXPECT_EQ(m[0], 2.0f);
  base.Normalize();
  EXPECT_TRUE(m == vkt::CMatrix44());
}

TEST(MatrixFamily, CopiesOwnTheirElements) {
  vkt::CMatrix44 a;
  a.Translate(1, 2, 3, 4);
  vkt::CMatrix44 b(a);
  vkt::CMatrix44 c;
  c = a;
  a[12] = 100.0f;
  EXPECT_EQ(b[12], 1.0f);
  EXPECT_EQ(c[12], 1.0f);
  // Each copy owns its buffer: changing a afterwards leaves b and c at 1.
  EXPECT_NE(static_cast<float*>(b), static_cast<float*>(a));
  EXPECT_TRUE(b == c);
  EXPECT_TRUE(b != a);

  const float values[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  vkt::CMatrix43 d(values);
  EXPECT_TRUE(d == values);
  vkt::CMatrix43 e = d;
  e[0] = 0.0f;
  EXPECT_TRUE(d == values);
  EXPECT_TRUE(e != values);
}

TEST(MatrixFamily, ProductsOfTheFamily) {
  float turn[16];
  float move[16];
  turnAndMove(turn, 0.7f, 1, 2, 3);
  turnAndMove(move, 0.2f, 4, 5, 6);
  float expected[16];
  vkt::MultiplyMatrix44(turn, move, expected);
  vkt::CMatrix44 a(turn);
  const vkt::CMatrix44 b(move);
  // The result is a itself, holding turn × move.
  vkt::CMatrix44& result = a * b;
  EXPECT_EQ(&result, &a);
  expectMatrixNear(a, expected, 16);

  const float c[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  vkt::CMatrix33 m(c);
  // Element 0 is 1×1 + 2×4 + 3×7 = 30.
  m * c;
  EXPECT_EQ(m[0], 30.0f);
}

TEST(Matrix33, TwoDimensionalTranslateAndScale) {
  vkt::CMatrix33 m;
  // The 2D translation lives in elements 6 and 7. Mode 4 sets it, mode 1 moves along the matrix's
  // own x axis (0, 1), giving (2, 4), and mode 2 adds (1, 1), giving (3, 5).
  m.Translate(2, 3, 0, 4);
  EXPECT_EQ(m[6], 2.0f);
  EXPECT_EQ(m[7], 3.0f);
  m[0] = 0.0f;
  m[1] = 1.0f;
  m[3] = -1.0f;
  m[4] = 0.0f;
  m.Translate(1, 0, 0, 1);  // along its own x axis, now (0, 1)
  EXPECT_EQ(m[6], 2.0f);
  EXPECT_EQ(m[7], 4.0f);
  m.Translate(1, 1, 0, 2);
  EXPECT_EQ(m[6], 3.0f);
  EXPECT_EQ(m[7], 5.0f);
  // Mode 8 changes nothing here.
  m.Translate(5, 5, 0, 8);
  EXPECT_EQ(m[6], 3.0f);
  // Scale adds 1 to element 0 (which was 0) and 2 to element 4 (also 0).
  m.Scale(1, 2, 0);
  EXPECT_EQ(m[0], 1.0f);
  EXPECT_EQ(m[4], 2.0f);
}

TEST(Matrix33, BrokenPreconditionsAreReportedAndTheOperationGoesOn) {
  CheckCapture checks;
  vkt::CMatrix33 m;
  // Each call still does its 2D part: translation x 1, scale 2 and the quarter turn. The three
  // reports arrive in call order.
  m.Translate(1, 2, 4, 4);
  EXPECT_EQ(m[6], 1.0f);
  m.Scale(1, 1, 1);
  EXPECT_EQ(m[0], 2.0f);
  m.Rotate(vkt::AXIS_Z, kPi / 2, 4);
  EXPECT_NEAR(m[0], 0.0f, kNear);
  EXPECT_EQ(m[1], 1.0f);
  const std::vector<std::string> expected = {"matrix: z==0.0f", "matrix: z==0.0f", "matrix: axis!=AXIS_Z"};
  EXPECT_EQ(checks.reports, expected);
}

}  // namespace
