/*
 * Checks the arithmetic of the geometry value types against results worked out by hand. Matrices,
 * rectangles and colour transforms are built with literal numbers, changed in place or combined,
 * and compared field by field or through the points and pixels they map. The tests share no state,
 * only a matrix comparison with a small tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "display/geom/ColorTransform.h"
#include "display/geom/Matrix.h"
#include "display/geom/Rectangle.h"

using display::ColorTransform;
using display::Matrix;
using display::Rectangle;

namespace {

void expectMatrix(const Matrix& m, double a, double b, double c, double d, double tx, double ty) {
  EXPECT_NEAR(m.a, a, 1e-9);
  EXPECT_NEAR(m.b, b, 1e-9);
  EXPECT_NEAR(m.c, c, 1e-9);
  EXPECT_NEAR(m.d, d, 1e-9);
  EXPECT_NEAR(m.tx, tx, 1e-9);
  EXPECT_NEAR(m.ty, ty, 1e-9);
}

TEST(MatrixTest, ScaleScalesTranslationToo) {
  Matrix m(1, 2, 3, 4, 5, 6);
  m.scale(2, 10);
  // x results (a, c, tx) take the factor 2 and y results (b, d, ty) the factor 10, so tx goes 5 to
  // 10 and ty 6 to 60.
  expectMatrix(m, 2, 20, 6, 40, 10, 60);
}

TEST(MatrixTest, ConcatAppliesThisThenArgument) {
  Matrix translate(1, 0, 0, 1, 10, 0);
  Matrix scale(2, 0, 0, 2, 0, 0);
  translate.concat(scale);
  // (1, 1) -> translate -> (11, 1) -> scale -> (22, 2)
  const auto p = translate.transformPoint(1, 1);
  EXPECT_DOUBLE_EQ(p.x, 22);
  EXPECT_DOUBLE_EQ(p.y, 2);
}

TEST(MatrixTest, RotateQuarterTurnMapsXAxisToYAxis) {
  Matrix m;
  m.translate(5, 0);
  m.rotate(std::numbers::pi / 2);
  // The rotation follows the translation, so it turns the offset too: (5, 0) becomes (0, 5).
  expectMatrix(m, 0, 1, -1, 0, 0, 5);
}

TEST(MatrixTest, InvertRoundTripsAndRefusesSingular) {
  Matrix m(2, 1, -1, 3, 7, -4);
  Matrix inv = m;
  ASSERT_TRUE(inv.invert());
  m.concat(inv);
  expectMatrix(m, 1, 0, 0, 1, 0, 0);

  // The determinant is 1 * 4 - 2 * 2 = 0; a refused inversion must leave all six fields as they
  // were.
  Matrix singular(1, 2, 2, 4, 3, 3);
  EXPECT_FALSE(singular.invert());
  expectMatrix(singular, 1, 2, 2, 4, 3, 3);
}

TEST(RectangleTest, IntersectionIsEmptyWhenRectanglesOnlyTouch) {
  const Rectangle a(0, 0, 10, 10);
  EXPECT_EQ(a.intersection(Rectangle(5, 5, 10, 10)), Rectangle(5, 5, 5, 5));
  EXPECT_TRUE(a.intersection(Rectangle(10, 0, 5, 5)).isEmpty());
  EXPECT_FALSE(a.intersects(Rectangle(-5, 10, 30, 2)));
}

TEST(ColorTransformTest, ApplyClampsAndTruncatesEachChannel) {
  struct Case {
    ColorTransform ct;
    uint32_t in;
    uint32_t out;
  };
  // Halving 0xFF gives 127.5, truncated to 0x7F; 200 + 100 clamps to 255, while 200 - 100 gives
  // 0x64.
  const Case cases[] = {
      {ColorTransform(), 0x80FF4020, 0x80FF4020},
      {ColorTransform(0.5, 0.5, 0.5, 1), 0xFFFF8001, 0xFF7F4000},
      {ColorTransform(1, 1, 1, 1, 100, -100, 0, 0), 0xFFC8C8C8, 0xFFFF64C8},
      {ColorTransform(1, 1, 1, 0.5, 0, 0, 0, 255), 0x00000000, 0xFF000000},
  };
  for (const Case& c : cases) EXPECT_EQ(c.ct.apply(c.in), c.out) << std::hex << c.in;
}

TEST(ColorTransformTest, ConcatComposesMultipliersAndOffsets) {
  ColorTransform first(0.5, 1, 1, 1, 10, 0, 0, 0);
  first.concat(ColorTransform(2, 1, 1, 1, 5, 0, 0, 0));
  // r' = (r * 0.5 + 10) * 2 + 5
  EXPECT_DOUBLE_EQ(first.redMultiplier, 1.0);
  EXPECT_DOUBLE_EQ(first.redOffset, 25.0);
  EXPECT_EQ(first.apply(0xFF640000) >> 16 & 0xFF, (0x64 * 0.5 + 10) * 2 + 5);
}

}  // namespace
