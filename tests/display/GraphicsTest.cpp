/*
 * Records drawing commands on sprites and shapes, renders them into small bitmaps and compares
 * single pixels with colours worked out by hand. Most tests follow one path: fill or line style
 * first, then geometry, then a draw of the display tree into a fresh bitmap whose untouched pixels
 * read as 0. Others look at the recorded commands themselves, to pin down what is copied when a
 * command is recorded and what is only referenced until rendering. Shapes are placed so that
 * probed pixels lie clearly inside or outside an edge.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "display/BitmapData.h"
#include "display/Graphics.h"
#include "display/Shape.h"
#include "display/Sprite.h"
#include "display/shader/GraphicsShader.h"

using display::BitmapData;
using display::FloatVector;
using display::GraphicsCommand;
using display::IntVector;
using display::Rectangle;
using display::Sprite;

namespace {

// Pixels are read as 0xAARRGGBB, while fills take the colour without alpha: a fill of 0x00FF00 at
// full alpha must read back as kGreen.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;

rt::Ref<FloatVector> floats(std::initializer_list<double> v) { return rt::make<FloatVector>(v); }

// A 2 × 1 texture: red texel at x = 0, green at x = 1.
rt::Ref<BitmapData> redGreen() {
  auto bmp = rt::make<BitmapData>(2, 1);
  bmp->setPixel32(0, 0, kRed);
  bmp->setPixel32(1, 0, kGreen);
  return bmp;
}

// Transforms, alpha and scroll rectangles under test are set on descendants of the sprite passed
// in, so tests that need them wrap the object in a plain root first.
rt::Ref<BitmapData> render(const Sprite& sprite, int w, int h) {
  auto out = rt::make<BitmapData>(w, h);
  out->draw(sprite);
  return out;
}

// Pins down that drawQuads keeps references to its vectors. Copying them at the call would lose
// everything a caller writes between recording and rendering.
TEST(GraphicsTest, DrawQuadsReadsItsVectorsWhenRenderedNotWhenRecorded) {
  auto sprite = rt::make<Sprite>();
  auto rects = floats({0, 0, 1, 1});  // the red texel
  auto transforms = floats({1, 0, 0, 1, 0, 0});
  sprite->graphics()->beginBitmapFill(redGreen());
  sprite->graphics()->drawQuads(rects, nullptr, transforms);
  const GraphicsCommand& cmd = sprite->graphics()->commands().back();
  // Compares addresses, not contents: the command must hold the very vectors that were passed.
  EXPECT_EQ(cmd.floats1.get(), rects.get());
  EXPECT_EQ(cmd.floats2.get(), transforms.get());

  // The caller fills its vectors after the call, as the camera's batches do.
  rects->set(0, 1);  // now the green texel
  // Each quad takes four numbers from rects (x, y, width, height) and six from transforms. These
  // pushes append the red texel as a second quad, and the pushes below place it at x = 2, which
  // leaves pixel 1 empty.
  rects->push(0);
  rects->push(0);
  rects->push(1);
  rects->push(1);
  transforms->push(1); transforms->push(0); transforms->push(0); transforms->push(1);
  transforms->push(2); transforms->push(0);
  auto out = render(*sprite, 3, 1);
  EXPECT_EQ(out->getPixel32(0, 0), kGreen);
  EXPECT_EQ(out->getPixel32(1, 0), 0u);
  EXPECT_EQ(out->getPixel32(2, 0), kRed);
}

// The opposite rule to drawQuads: a shader fill must snapshot its values, because one shader
// object serves several fills that differ only in their parameters.
TEST(GraphicsTest, BeginShaderFillCopiesParametersAndInputAtTheCall) {
  auto shader = rt::make<display::GraphicsShader>();
  shader->glVertexSource = display::GraphicsShader::defaultVertexSource();
  // The declarations go in front of the default source so that buildParameters finds one uniform
  // and one attribute to create. Both sources must be set before it runs, and the parameters
  // looked up after it.
  shader->glFragmentSource = std::string("uniform bool hasTransform;\nattribute float alpha;\n") +
                             display::GraphicsShader::defaultFragmentSource();
  shader->buildParameters();
  auto* hasTransform = shader->parameter("hasTransform");
  auto* alpha = shader->parameter("alpha");
  ASSERT_TRUE(hasTransform && alpha);

  auto graphics = rt::make<display::Graphics>();
  auto alphas = floats({0.5, 0.5, 0.5, 0.5});
  auto texture = redGreen();
  shader->bitmap()->input = texture;
  hasTransform->setBool(true);
  alpha->value = alphas;
  graphics->beginShaderFill(shader);

  // The next fill reuses the shader with other values.
  hasTransform->setBool(false);
  // Changes the old vector in place before replacing it. A fill that had kept only a reference to
  // the vector would now read 0.25 as its first alpha instead of 0.5.
  alphas->set(0, 0.25);
  alpha->value = floats({1});
  shader->bitmap()->input = nullptr;
  graphics->beginShaderFill(shader);

  // Reads a copied parameter back as plain floats, whatever its declared type; a bool comes out as
  // 1 or 0.
  auto floatsOf = [](const display::ShaderFillState::ParameterCopy* copy) {
    std::vector<float> out;
    for (std::size_t i = 0; i < copy->count(); ++i) out.push_back(copy->value(i));
    return out;
  };
  // A command does not hold the snapshot itself but the key under which graphics keeps it, so two
  // fills with the same shader resolve to two separate states.
  const auto& first = graphics->shaderFill(graphics->commands()[0].shaderFill);
  const auto& second = graphics->shaderFill(graphics->commands()[1].shaderFill);
  EXPECT_EQ(floatsOf(first.find(hasTransform)), std::vector<float>{1});
  EXPECT_EQ(floatsOf(first.find(alpha)), (std::vector<float>{0.5, 0.5, 0.5, 0.5}));
  // The input is copied as a reference: the fill keeps the same bitmap object alive, not a
  // duplicate of its pixels.
  EXPECT_EQ(first.inputs[0].bitmap.get(), texture.get());
  EXPECT_EQ(floatsOf(second.find(hasTransform)), std::vector<float>{0});
  EXPECT_EQ(floatsOf(second.find(alpha)), std::vector<float>{1});
  EXPECT_EQ(second.inputs[0].bitmap.get(), nullptr);
}

TEST(GraphicsTest, ShaderFillQuadsSampleTheCopiedBitmap) {
  auto shader = rt::make<display::GraphicsShader>();
  auto sprite = rt::make<Sprite>();
  shader->bitmap()->input = redGreen();
  sprite->graphics()->beginShaderFill(shader);
  // Clearing the input between the fill and the quads proves that rendering uses the bitmap held
  // by the fill. The rectangle starts at x = 1, so the sampled texel is the green one.
  shader->bitmap()->input = nullptr;
  sprite->graphics()->drawQuads(floats({1, 0, 1, 1}), nullptr, floats({1, 0, 0, 1, 0, 0}));
  EXPECT_EQ(render(*sprite, 1, 1)->getPixel32(0, 0), kGreen);
}

TEST(GraphicsTest, SolidRectAndClearForgetsEverything) {
  auto sprite = rt::make<Sprite>();
  auto& g = *sprite->graphics();
  g.beginFill(0x12345678, 1.0);  // the colour's top byte is ignored
  g.drawRect(1, 0, 2, 1);
  g.endFill();
  auto out = render(*sprite, 4, 1);
  EXPECT_EQ(out->getPixel32(0, 0), 0u);
  EXPECT_EQ(out->getPixel32(1, 0), 0xFF345678u);
  EXPECT_EQ(out->getPixel32(2, 0), 0xFF345678u);
  EXPECT_EQ(out->getPixel32(3, 0), 0u);
  EXPECT_EQ(g.bounds(), Rectangle(1, 0, 2, 1));

  // Clearing must drop the bounds along with the commands, and the next render must not show the
  // earlier rectangle.
  g.clear();
  EXPECT_EQ(g.commandCount(), 0u);
  EXPECT_TRUE(g.bounds().isEmpty());
  EXPECT_EQ(render(*sprite, 4, 1)->getPixel32(1, 0), 0u);
}

TEST(GraphicsTest, DrawTrianglesCullsByWindingAndSkipsBadIndices) {
  // Two triangles covering a 2 × 2 square: the upper right one clockwise on
  // screen, the lower left one counter-clockwise; the third has a bad index.
  auto vertices = floats({0, 0, 2, 0, 2, 2, 0, 2});
  // Three indices make a triangle. With y pointing down, 0, 1, 2 runs (0, 0), (2, 0), (2, 2),
  // clockwise. Index 99 is past the four vertices, so its triangle must be dropped without
  // disturbing the two before it.
  auto indices = rt::make<IntVector>(std::initializer_list<int32_t>{0, 1, 2, 0, 3, 2, 0, 1, 99});
  struct Case {
    display::TriangleCulling culling;
    bool upperRight;  // pixel (1, 0): triangle 0, 1, 2
    bool lowerLeft;   // pixel (0, 1): triangle 0, 3, 2
  };
  // Positive keeps the clockwise triangle and Negative the other. Only pixels (1, 0) and (0, 1)
  // are probed, because the shared diagonal runs through the other two.
  const Case cases[] = {
      {display::TriangleCulling::None, true, true},
      {display::TriangleCulling::Positive, true, false},
      {display::TriangleCulling::Negative, false, true},
  };
  for (const Case& c : cases) {
    auto sprite = rt::make<Sprite>();
    sprite->graphics()->beginFill(0xFF0000);
    sprite->graphics()->drawTriangles(vertices, indices, nullptr, c.culling);
    auto out = render(*sprite, 2, 2);
    EXPECT_EQ(out->getPixel32(1, 0) == kRed, c.upperRight) << int(c.culling);
    EXPECT_EQ(out->getPixel32(0, 1) == kRed, c.lowerLeft) << int(c.culling);
  }
}

TEST(GraphicsTest, TexturedTrianglesMapUvAcrossTheTexture) {
  auto sprite = rt::make<Sprite>();
  sprite->graphics()->beginBitmapFill(redGreen(), std::nullopt, false, false);
  // A 4 × 2 rectangle showing the whole 2 × 1 texture.
  sprite->graphics()->drawTriangles(floats({0, 0, 4, 0, 4, 2, 0, 2}),
                                    rt::make<IntVector>(std::initializer_list<int32_t>{0, 1, 2, 0, 2, 3}),
                                    floats({0, 0, 1, 0, 1, 1, 0, 1}));
  // Each texel spans two columns. The centre of column 1 has u = 1.5 / 4 = 0.375, still red, and
  // that of column 2 has 0.625, green. Smoothed sampling would mix the two colours there.
  auto out = render(*sprite, 4, 2);
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(out->getPixel32(0, y), kRed);
    EXPECT_EQ(out->getPixel32(1, y), kRed);
    EXPECT_EQ(out->getPixel32(2, y), kGreen);
    EXPECT_EQ(out->getPixel32(3, y), kGreen);
  }
}

TEST(GraphicsTest, OverrideBlendModeAppliesToLaterCommands) {
  auto sprite = rt::make<Sprite>();
  auto& g = *sprite->graphics();
  g.beginFill(0x800000);
  g.drawRect(0, 0, 2, 1);
  // The override must not reach back to the rectangle already recorded, and passing nullopt ends
  // it. If it lasted, pixel 1 would saturate like pixel 0 instead of staying at 0x80.
  g.overrideBlendMode(display::BlendMode::Add);
  g.drawRect(0, 0, 1, 1);
  g.overrideBlendMode(std::nullopt);
  g.drawRect(1, 0, 1, 1);
  auto out = render(*sprite, 2, 1);
  EXPECT_EQ(out->getPixel32(0, 0), 0xFFFF0000u);  // 0x80 + 0x80, saturated
  EXPECT_EQ(out->getPixel32(1, 0), 0xFF800000u);  // normal again
}

TEST(GraphicsTest, ChildrenDrawUnderParentTransformAndScrollRectClip) {
  auto parent = rt::make<Sprite>();
  auto child = rt::make<display::Shape>();
  parent->addChild(child);
  child->graphics()->beginFill(0x00FF00);
  child->graphics()->drawRect(0, 0, 4, 4);
  child->setX(1);
  parent->setScrollRect(Rectangle(0, 0, 3, 2));  // clips the child to 3 × 2 (x 1 … 2 visible)
  auto root = rt::make<Sprite>();
  root->addChild(parent);
  parent->setX(1);
  auto out = render(*root, 5, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) {
      // In the parent's space the child starts at x = 1 and the scroll rectangle ends at 3. The
      // parent's own offset of 1 moves that span to 2 … 4 in the root; the clip moves along with
      // the parent.
      const bool inside = x >= 2 && x < 4 && y < 2;
      EXPECT_EQ(out->getPixel32(x, y), inside ? kGreen : 0u) << x << "," << y;
    }
  }
}

TEST(GraphicsTest, ChildAlphaAndColourTransformTintTheDrawing) {
  auto root = rt::make<Sprite>();
  auto child = rt::make<display::Shape>();
  root->addChild(child);
  child->graphics()->beginFill(0xFFFFFF);
  child->graphics()->drawRect(0, 0, 1, 1);
  child->setAlpha(0.5);
  // Its alpha multiplier is 1, yet the alpha of 0.5 set before must survive: 255 * 0.5 truncates
  // to 0x7F. Red still reads 0xFF because the pixel is returned with its colour not multiplied by
  // alpha.
  child->transform().setColorTransform(display::ColorTransform(1, 0, 0, 1));
  auto out = render(*root, 1, 1);
  EXPECT_EQ(out->getPixel32(0, 0), 0x7FFF0000u);
}

TEST(GraphicsTest, FilledPathOfLinesCoversAConcaveShapeExactly) {
  // An L: a 4 × 4 square without its upper right 2 × 2 quarter, drawn clockwise
  // and counter-clockwise.
  const double cw[] = {0, 0, 2, 0, 2, 2, 4, 2, 4, 4, 0, 4};
  const double ccw[] = {0, 0, 0, 4, 4, 4, 4, 2, 2, 2, 2, 0};
  for (const double* points : {cw, ccw}) {
    auto sprite = rt::make<Sprite>();
    auto& g = *sprite->graphics();
    g.beginFill(0xFF0000);
    g.moveTo(points[0], points[1]);
    // Points are stored as x, y pairs, and point 0 was used by moveTo. No line leads back to the
    // start: the fill has to close the outline itself.
    for (int i = 1; i < 6; ++i) g.lineTo(points[2 * i], points[2 * i + 1]);
    g.endFill();
    auto out = render(*sprite, 4, 4);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        const bool inside = !(x >= 2 && y < 2);
        EXPECT_EQ(out->getPixel32(x, y), inside ? kRed : 0u) << x << "," << y;
      }
    }
  }
}

TEST(GraphicsTest, LinesWithoutAFillOnlyStroke) {
  auto sprite = rt::make<Sprite>();
  auto& g = *sprite->graphics();
  g.lineStyle(1, 0x00FF00);
  g.moveTo(0, 1.5);
  g.lineTo(4, 1.5);
  g.lineTo(4, 3.5);
  auto out = render(*sprite, 5, 4);
  EXPECT_EQ(out->getPixel32(1, 1), kGreen);
  EXPECT_EQ(out->getPixel32(1, 2), 0u);  // not filled between the lines
  EXPECT_EQ(out->getPixel32(1, 3), 0u);
}

TEST(GraphicsTest, RectanglesAndEllipsesAreOutlinedWithTheLineStyle) {
  // Lines 2 pixels wide centred on whole-pixel edges, so no probe sits on a boundary.
  auto sprite = rt::make<Sprite>();
  auto& g = *sprite->graphics();
  g.beginFill(0xFF0000);
  g.lineStyle(2, 0x00FF00);
  g.drawRect(2, 2, 6, 6);
  g.endFill();
  // endFill ends the fill but leaves the line style in force. The outline covers radii 3 to 5
  // around (16, 5): pixel (12, 5) has its centre about 3.5 away and is green, (14, 3) about 2.1
  // away and stays empty.
  g.drawCircle(16, 5, 4);  // no fill: the outline only
  // Without arguments lineStyle turns the line off, so the next rectangle fills exactly x = 22 to
  // 28 and pixels 21 and 28 stay empty.
  g.lineStyle();
  g.beginFill(0xFF0000);
  g.drawRect(22, 2, 6, 6);  // no line: no outline
  auto out = render(*sprite, 30, 11);
  struct Probe {
    int x, y;
    uint32_t expected;
  };
  const uint32_t kRed = 0xFFFF0000u;
  const Probe probes[] = {
      {1, 4, kGreen},  {2, 4, kGreen},  {4, 1, kGreen},  {8, 4, kGreen},  {4, 8, kGreen},  {4, 4, kRed},
      {0, 0, 0u},      {12, 5, kGreen}, {19, 4, kGreen}, {16, 1, kGreen}, {15, 8, kGreen}, {16, 5, 0u},
      {14, 3, 0u},     {21, 4, 0u},     {22, 4, kRed},   {27, 7, kRed},   {28, 4, 0u},
  };
  for (const Probe& p : probes) EXPECT_EQ(out->getPixel32(p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST(GraphicsTest, DegenerateTransformsDrawNothingAndNeverOverflow) {
  struct Case {
    double x, scale, rotation;
  };
  // In turn: a position far beyond any pixel range, a scale that is not a number, an infinite
  // angle, huge position and scale together, and a scale of zero, which collapses the width.
  const Case cases[] = {{1e300, 1, 0}, {0, NAN, 0}, {0, 1, INFINITY}, {-1e300, 1e300, 45}, {0, 0, 0}};
  for (const Case& c : cases) {
    auto root = rt::make<Sprite>();
    auto child = rt::make<Sprite>();
    root->addChild(child);
    child->setX(c.x);
    child->setScaleX(c.scale);
    child->setRotation(c.rotation);
    // Sends the clip rectangle through the same degenerate transform as the drawing.
    child->setScrollRect(Rectangle(0, 0, 4, 4));
    child->graphics()->beginBitmapFill(redGreen(), display::Matrix(NAN, 0, 0, 1, 0, 0));
    child->graphics()->drawRect(0, 0, 4, 4);
    child->graphics()->beginFill(0xFFFFFF);
    // The corners are finite but close to the largest double, so a product of two edges, as an
    // area calculation needs, overflows to infinity.
    child->graphics()->drawTriangles(floats({0, 0, 1e308, 0, 0, 1e308}));
    auto grandchild = rt::make<display::Shape>();
    child->addChild(grandchild);
    grandchild->graphics()->beginFill(0xFFFFFF);
    grandchild->graphics()->drawCircle(1, 1, 1e200);
    auto out = rt::make<BitmapData>(4, 4);
    out->draw(*root);
    // Draws a bitmap directly, without a display object, with NaN in both the matrix and the clip
    // rectangle.
    out->draw(*redGreen(), display::Matrix(1e300, 0, 0, NAN, -1e300, 0), std::nullopt, std::nullopt,
              Rectangle(NAN, 0, 1e300, 1e300), true);
    // Nothing lands on the bitmap (and the sanitizers catch any overflowing conversion).
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(out->getPixel32(x, y), 0u) << c.x << " " << c.scale << " " << c.rotation;
  }
}

TEST(GraphicsTest, LinearGradientRunsAcrossItsBox) {
  auto sprite = rt::make<Sprite>();
  display::Matrix box;
  box.createGradientBox(64, 4);
  // The two ratios, 0 and 255, put red at the start of the box and blue at its end. Column 32 has
  // its centre at 32.5 / 64, just past halfway, so both channels are near 127.
  sprite->graphics()->beginGradientFill(display::GradientType::Linear, {0xFF0000, 0x0000FF}, {1.0, 1.0}, {0, 255}, box);
  sprite->graphics()->drawRect(0, 0, 64, 4);
  auto out = render(*sprite, 64, 4);
  auto red = [&](int x) { return int((out->getPixel32(x, 2) >> 16) & 0xFF); };
  auto blue = [&](int x) { return int(out->getPixel32(x, 2) & 0xFF); };
  EXPECT_GE(red(0), 250);
  EXPECT_LE(blue(0), 5);
  EXPECT_GE(blue(63), 250);
  EXPECT_NEAR(red(32), 127, 6);
  EXPECT_NEAR(blue(32), 127, 6);
  for (int x = 1; x < 64; ++x) EXPECT_LE(red(x), red(x - 1)) << x;  // monotonic fade
  EXPECT_EQ(out->getPixel32(10, 0) >> 24, 0xFFu);

  // A vertical box: the same colours run down instead of across.
  auto vertical = rt::make<Sprite>();
  display::Matrix down;
  // After the quarter turn the gradient has to span the height of 64, not the width of 8, to reach
  // both end colours at rows 0 and 63.
  down.createGradientBox(8, 64, std::numbers::pi / 2);
  vertical->graphics()->beginGradientFill(display::GradientType::Linear, {0xFF0000, 0x0000FF}, {1.0, 1.0}, {0, 255}, down);
  vertical->graphics()->drawRect(0, 0, 8, 64);
  auto column = render(*vertical, 8, 64);
  EXPECT_GE((column->getPixel32(4, 0) >> 16) & 0xFF, 250u);
  EXPECT_GE(column->getPixel32(4, 63) & 0xFF, 250u);
  // Along a row the colour must not change, since the gradient runs straight down.
  EXPECT_EQ(column->getPixel32(0, 10), column->getPixel32(7, 10));
}

TEST(GraphicsTest, LinearRgbGradientsMixInLinearLight) {
  // Black to white across 256 pixels: in RGB the middle is mid-grey; in linear
  // RGB half the light is the sRGB value 188. The ends match.
  auto gradient = [](display::InterpolationMethod method) {
    auto sprite = rt::make<Sprite>();
    display::Matrix box;
    box.createGradientBox(256, 2);
    sprite->graphics()->beginGradientFill(display::GradientType::Linear, {0x000000, 0xFFFFFF}, {1.0, 1.0}, {0, 255},
                                          box, method);
    sprite->graphics()->drawRect(0, 0, 256, 2);
    return render(*sprite, 256, 2);
  };
  auto rgb = gradient(display::InterpolationMethod::RGB);
  auto linear = gradient(display::InterpolationMethod::LinearRGB);
  auto grey = [](const rt::Ref<BitmapData>& out, int x) { return int(out->getPixel32(x, 1) & 0xFF); };
  struct Probe {
    int x;
    int rgb;
    int linear;
  };
  // Column 64 is a quarter of the way: about 64 in plain RGB, but a quarter of the light encodes
  // to 137 in sRGB. The tolerance of 3 absorbs sampling at pixel centres and rounding.
  for (const Probe& p : {Probe{128, 128, 188}, Probe{64, 64, 137}, Probe{192, 191, 225}}) {
    EXPECT_NEAR(grey(rgb, p.x), p.rgb, 3) << p.x;
    EXPECT_NEAR(grey(linear, p.x), p.linear, 3) << p.x;
  }
  EXPECT_EQ(grey(rgb, 0), grey(linear, 0));
  EXPECT_EQ(grey(rgb, 255), grey(linear, 255));
}

TEST(GraphicsTest, RoundRectLeavesItsCornersOpen) {
  auto sprite = rt::make<Sprite>();
  sprite->graphics()->beginFill(0xFF0000);
  sprite->graphics()->drawRoundRect(0, 0, 20, 20, 12, 12);
  sprite->graphics()->endFill();
  auto out = render(*sprite, 20, 20);
  // With 12 as the width of the corner ellipse, the corner circle has radius 6 around (6, 6).
  // Pixel (0, 0) has its centre about 7.8 away and stays empty; (3, 3), about 3.5 away, is filled.
  for (auto [x, y] : {std::pair{0, 0}, {19, 0}, {0, 19}, {19, 19}}) EXPECT_EQ(out->getPixel32(x, y), 0u) << x << "," << y;
  for (auto [x, y] : {std::pair{10, 10}, {10, 0}, {0, 10}, {19, 10}, {3, 3}}) EXPECT_EQ(out->getPixel32(x, y), kRed) << x << "," << y;
}

TEST(GraphicsTest, CurveToFollowsTheQuadraticCurve) {
  auto sprite = rt::make<Sprite>();
  auto& g = *sprite->graphics();
  g.beginFill(0x00FF00);
  g.moveTo(0, 20);
  // The curve passes x = 20t at y = 20(1 - 2t)². Pixel (1, 2) has its centre at x = 1.5, where the
  // curve is at y = 14.45, far below it, so the pixel stays empty.
  g.curveTo(10, -20, 20, 20);  // peaks at y = 0 in the middle
  g.endFill();
  auto out = render(*sprite, 20, 20);
  EXPECT_EQ(out->getPixel32(10, 1), kGreen);
  EXPECT_EQ(out->getPixel32(10, 19), kGreen);  // the shape closes along y = 20
  EXPECT_EQ(out->getPixel32(1, 2), 0u);        // above the curve near its ends
  EXPECT_EQ(out->getPixel32(18, 5), 0u);
  EXPECT_EQ(out->getPixel32(10, 10), kGreen);
}

}  // namespace
