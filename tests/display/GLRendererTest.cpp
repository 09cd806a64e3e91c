#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "display/Bitmap.h"
#include "display/BitmapData.h"
#include "display/ShaderFillState.h"
#include "display/Shape.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/TextureUploads.h"
#include "display/gl/GLRenderer.h"
#include "display/gl/GLTexture.h"
#include "display/gl/TextureTiles.h"
#include "display/shader/GraphicsShader.h"
#include "display/text/Font.h"
#include "display/text/TextField.h"
#include "host/Application.h"
#include "host/Window.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BEATWICK_HAS_LSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BEATWICK_HAS_LSAN 1
#endif
#ifdef BEATWICK_HAS_LSAN
#include <sanitizer/lsan_interface.h>
#endif

using display::BitmapData;
using display::Stage;

namespace {

constexpr int kSize = 64;
constexpr uint32_t kBackground = 0x203040;

// The window system and GL driver allocate for the life of the process while a
// window is opened and closed, partly in libraries they unload again (so the
// allocations cannot be matched by name). Those calls run with the leak
// checker looking away; everything the tests themselves do is still checked.
class SystemAllocations {
 public:
#ifdef BEATWICK_HAS_LSAN
  SystemAllocations() { __lsan_disable(); }
  ~SystemAllocations() { __lsan_enable(); }
#else
  SystemAllocations() {}  // a guard that does nothing, still held for a scope
  ~SystemAllocations() {}
#endif
};

// One hidden window and GL context for the whole suite (one application at a time).
class GLRendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("DISPLAY")) return;
    SystemAllocations systemAllocations;
    app = new rt::Ref<host::Application>(rt::make<host::Application>(host::ApplicationOptions{false, true, 1}));
    host::WindowAttributes attributes;
    attributes.width = kSize;
    attributes.height = kSize;
    attributes.hidden = true;
    attributes.resizable = false;
    attributes.context.hardware = false;  // Mesa's software renderer under Xvfb
    attributes.context.type = host::Window::kOpenGL;  // GL even where its renderer is a rasteriser
    attributes.context.depth = false;
    attributes.context.stencil = true;  // rotated clips
    (*app)->createWindow(attributes);
    renderer = new display::GLRenderer();
  }
  static void TearDownTestSuite() {
    SystemAllocations systemAllocations;
    delete renderer;
    renderer = nullptr;
    delete app;
    app = nullptr;
  }
  void SetUp() override {
    if (!app) GTEST_SKIP() << "no display server (DISPLAY is not set)";
    (*app)->window()->makeCurrent();
  }

  // Draws the stage with GL and with the CPU renderer into the same background.
  std::vector<uint32_t> renderGL(const Stage& stage) {
    SystemAllocations systemAllocations;
    renderer->render(stage, kSize, kSize, kBackground);
    return renderer->readPixels(kSize, kSize);
  }
  static rt::Ref<BitmapData> renderCPU(const Stage& stage) {
    auto out = rt::make<BitmapData>(kSize, kSize, false, 0xFF000000 | kBackground);
    out->draw(stage);
    return out;
  }

  static int channelDifference(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    }
    return worst;
  }

  // Per-channel tolerance; a few pixels along slanted edges may round the other way.
  static void expectClose(const std::vector<uint32_t>& gl, const BitmapData& golden, int tolerance, int maxOutliers) {
    int outliers = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        if (channelDifference(gl[y * kSize + x], golden.getPixel32(x, y)) > tolerance) ++outliers;
      }
    }
    EXPECT_LE(outliers, maxOutliers);
  }
  static uint32_t at(const std::vector<uint32_t>& px, int x, int y) { return px[y * kSize + x] & 0xFFFFFF; }
  // The renderer's tile side for one test.
  struct TileSide {
    explicit TileSide(int side) { renderer->setTileSide(side); }
    ~TileSide() { renderer->setTileSide(display::GLRenderer::kTileSide); }
  };

  static inline rt::Ref<host::Application>* app = nullptr;
  static inline display::GLRenderer* renderer = nullptr;
};

rt::Ref<BitmapData> quadrants() {
  auto bmp = rt::make<BitmapData>(16, 16);
  bmp->fillRect(display::Rectangle(0, 0, 8, 8), 0xFFFF0000);
  bmp->fillRect(display::Rectangle(8, 0, 8, 8), 0xFF00FF00);
  bmp->fillRect(display::Rectangle(0, 8, 8, 8), 0xFF0000FF);
  bmp->fillRect(display::Rectangle(8, 8, 8, 8), 0xFFFFFFFF);
  return bmp;
}

TEST_F(GLRendererTest, RotatedTintedQuadMatchesTheCpuImage) {
  auto stage = rt::make<Stage>(kSize, kSize);
  auto bitmap = rt::make<display::Bitmap>(quadrants());
  stage->addChild(bitmap);
  bitmap->setX(32);
  bitmap->setY(8);
  bitmap->setScaleX(2);
  bitmap->setScaleY(2);
  bitmap->setRotation(30);
  bitmap->transform().setColorTransform(display::ColorTransform(1, 0.5, 1, 1, 0, 0, 64, 0));
  const auto gl = renderGL(*stage);
  expectClose(gl, *renderCPU(*stage), 3, 24);
  // The white quadrant's centre, tinted: green halved, blue offset saturates.
  display::Point centre = bitmap->localToGlobal(display::Point(12, 12));
  EXPECT_LE(channelDifference(at(gl, int(centre.x), int(centre.y)), 0xFF7FFF), 2);
  EXPECT_EQ(at(gl, 1, 60), kBackground);
  EXPECT_EQ(renderer->drawCalls(), 1);
}

TEST_F(GLRendererTest, ScrollRectClipsTheChild) {
  auto stage = rt::make<Stage>(kSize, kSize);
  auto clip = rt::make<display::Sprite>();
  auto child = rt::make<display::Shape>();
  stage->addChild(clip);
  clip->addChild(child);
  clip->setX(10);
  clip->setY(20);
  clip->setScrollRect(display::Rectangle(4, 0, 20, 10));
  child->graphics()->beginFill(0xFFCC00);
  child->graphics()->drawRect(0, 0, 40, 40);
  const auto gl = renderGL(*stage);
  expectClose(gl, *renderCPU(*stage), 1, 0);
  EXPECT_EQ(at(gl, 10, 20), 0xFFCC00u);
  EXPECT_EQ(at(gl, 29, 29), 0xFFCC00u);
  EXPECT_EQ(at(gl, 30, 25), kBackground);  // right of the clip
  EXPECT_EQ(at(gl, 15, 30), kBackground);  // below it
  EXPECT_EQ(at(gl, 9, 25), kBackground);   // left of it
}

TEST_F(GLRendererTest, RotatedScrollRectClipsAlongItsEdges) {
  auto stage = rt::make<Stage>(kSize, kSize);
  auto pivot = rt::make<display::Sprite>();  // like a camera: rotated about the centre
  auto clip = rt::make<display::Sprite>();
  auto inner = rt::make<display::Sprite>();
  auto fill = rt::make<display::Shape>();
  stage->addChild(pivot);
  pivot->addChild(clip);
  clip->addChild(inner);
  inner->addChild(fill);
  pivot->setX(32);
  pivot->setY(32);
  pivot->setRotation(30);
  clip->setScrollRect(display::Rectangle(0, 0, 36, 24));
  clip->setX(-18);
  clip->setY(-12);
  inner->setScrollRect(display::Rectangle(0, 0, 18, 30));  // a second clip inside the first
  fill->graphics()->beginFill(0x00FF80);
  fill->graphics()->drawRect(-10, -10, 80, 80);
  auto bitmap = rt::make<display::Bitmap>(quadrants());
  bitmap->setX(14);
  bitmap->setY(4);
  inner->addChild(bitmap);
  const auto gl = renderGL(*stage);
  auto golden = renderCPU(*stage);
  expectClose(gl, *golden, 3, 30);  // pixels along the slanted edges may round either way
  // Inside the clips' window-aligned bounds but outside the rotated clip.
  EXPECT_EQ(at(gl, 13, 15), kBackground);
  EXPECT_EQ(golden->getPixel32(13, 15) & 0xFFFFFF, kBackground);
  const display::Point insideBoth = inner->localToGlobal(display::Point(4, 4));
  EXPECT_EQ(at(gl, int(insideBoth.x), int(insideBoth.y)), 0x00FF80u);
  const display::Point outsideInner = clip->localToGlobal(display::Point(30, 12));
  EXPECT_EQ(at(gl, int(outsideInner.x), int(outsideInner.y)), kBackground);
}

TEST_F(GLRendererTest, AdditiveBlendAddsChannels) {
  auto stage = rt::make<Stage>(kSize, kSize);
  auto base = rt::make<display::Shape>();
  auto light = rt::make<display::Shape>();
  stage->addChild(base);
  stage->addChild(light);
  base->graphics()->beginFill(0x404040);
  base->graphics()->drawRect(0, 0, 32, 64);
  light->graphics()->beginFill(0x208000);
  light->graphics()->drawRect(16, 0, 32, 64);
  light->setBlendMode(display::BlendMode::Add);
  const auto gl = renderGL(*stage);
  expectClose(gl, *renderCPU(*stage), 1, 0);
  EXPECT_EQ(at(gl, 20, 5), 0x60C040u);                         // both
  EXPECT_EQ(at(gl, 40, 5), (kBackground + 0x208000) & 0xFFFFFF);  // light over background
}

TEST_F(GLRendererTest, ConcavePathAndEllipseMatchTheCpuImage) {
  auto stage = rt::make<Stage>(kSize, kSize);
  auto shape = rt::make<display::Shape>();
  stage->addChild(shape);
  auto& g = *shape->graphics();
  g.beginFill(0x33CCFF);
  g.moveTo(4, 4);
  g.lineTo(40, 4);
  g.lineTo(40, 20);
  g.lineTo(20, 20);
  g.lineTo(20, 40);
  g.lineTo(4, 40);
  g.endFill();
  g.beginFill(0xFF00FF, 0.5);
  g.drawCircle(44, 44, 14);
  g.endFill();
  const auto gl = renderGL(*stage);
  expectClose(gl, *renderCPU(*stage), 2, 40);  // the circle's rim may round differently
  EXPECT_EQ(at(gl, 10, 30), 0x33CCFFu);
  EXPECT_EQ(at(gl, 30, 30), kBackground);  // the notch of the L
}

TEST_F(GLRendererTest, GradientAndRoundRectMatchTheCpuImage) {
  auto stage = rt::make<Stage>(kSize, kSize);
  auto shape = rt::make<display::Shape>();
  stage->addChild(shape);
  display::Matrix box;
  box.createGradientBox(56, 24, 0, 4, 4);
  shape->graphics()->beginGradientFill(display::GradientType::Linear, {0xFFFF00, 0x00FFFF, 0xFF00FF}, {1.0, 0.5, 1.0},
                                       {0, 128, 255}, box);
  shape->graphics()->drawRect(4, 4, 56, 24);
  shape->graphics()->beginFill(0xFFFFFF, 0.75);
  shape->graphics()->drawRoundRect(8, 34, 48, 26, 16, 16);
  shape->graphics()->endFill();
  const auto gl = renderGL(*stage);
  expectClose(gl, *renderCPU(*stage), 4, 40);  // the rounded corners' rims may round either way
}

TEST_F(GLRendererTest, ThousandsOfQuadsOfOneBitmapAreOneDrawCall) {
  auto stage = rt::make<Stage>(kSize, kSize);
  auto canvas = rt::make<display::Sprite>();
  stage->addChild(canvas);
  auto shader = rt::make<display::GraphicsShader>();
  shader->bitmap()->input = quadrants();
  auto rects = rt::make<display::FloatVector>();
  auto transforms = rt::make<display::FloatVector>();
  for (int i = 0; i < 2000; ++i) {
    for (double v : {8.0, 8.0, 8.0, 8.0}) rects->push(v);  // the white quadrant
    for (double v : {1.0, 0.0, 0.0, 1.0, double(i % 8) * 8, double(i / 8 % 8) * 8}) transforms->push(v);
  }
  canvas->graphics()->beginShaderFill(shader);
  canvas->graphics()->drawQuads(rects, nullptr, transforms);
  const auto gl = renderGL(*stage);
  EXPECT_EQ(renderer->drawCalls(), 1);
  EXPECT_EQ(at(gl, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(at(gl, 63, 63), 0xFFFFFFu);
}

TEST_F(GLRendererTest, TextFieldMatchesTheCpuImage) {
  if (!display::Font::find("DejaVu Sans", false, false)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  auto stage = rt::make<Stage>(kSize, kSize);
  auto text = rt::make<display::TextField>();
  display::TextFormat format;
  format.font = "DejaVu Sans";
  format.size = 20;
  format.color = 0xFFFF00;
  format.bold = true;
  text->setDefaultTextFormat(format);
  text->setText("Aa\n#1");
  text->setAutoSize(display::TextFieldAutoSize::Left);
  text->setX(6);
  text->setY(4);
  stage->addChild(text);
  const auto gl = renderGL(*stage);
  auto golden = renderCPU(*stage);
  expectClose(gl, *golden, 2, 0);
  int yellow = 0;
  for (uint32_t p : gl) yellow += (p & 0xFFFFFF) == 0xFFFF00;
  EXPECT_GT(yellow, 40);  // solid glyph interiors
}

// Per-vertex alpha and colour multiplier attributes and a switch, like the
// engine's sprite shader.
class TintShader : public display::GraphicsShader {
 public:
  void construct() override {
    glVertexSource = R"(attribute vec4 openfl_Position;
attribute vec2 openfl_TextureCoord;
attribute float alpha;
attribute vec4 colorMultiplier;
varying float vAlpha;
varying vec4 vMultiplier;
varying vec2 vCoord;
uniform mat4 openfl_Matrix;
void main(void) {
  vAlpha = alpha;
  vMultiplier = colorMultiplier;
  vCoord = openfl_TextureCoord;
  gl_Position = openfl_Matrix * openfl_Position;
})";
    glFragmentSource = R"(varying float vAlpha;
varying vec4 vMultiplier;
varying vec2 vCoord;
uniform sampler2D bitmap;
uniform bool hasColorTransform;
void main(void) {
  vec4 c = texture2D(bitmap, vCoord);
  if (hasColorTransform) c = c * vMultiplier;
  gl_FragColor = c * vAlpha;
})";
    GraphicsShader::construct();
  }
};

TEST_F(GLRendererTest, ShaderFillFeedsPerVertexAttributesAndCopiedUniforms) {
  auto stage = rt::make<Stage>(kSize, kSize);
  auto canvas = rt::make<display::Sprite>();
  stage->addChild(canvas);
  auto shader = rt::make<TintShader>();
  shader->bitmap()->input = quadrants();
  auto floats = [](std::initializer_list<double> v) { return rt::make<display::FloatVector>(v); };
  auto& g = *canvas->graphics();
  // Two white quads in one call: the first opaque, the second at half alpha, both red-only.
  shader->parameter("alpha")->value = floats({1, 1, 1, 1, 0.5, 0.5, 0.5, 0.5});
  shader->parameter("colorMultiplier")->value = floats({1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1,
                                                        1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1});
  shader->parameter("hasColorTransform")->setBool(true);
  g.beginShaderFill(shader);
  g.drawQuads(floats({8, 8, 8, 8, 8, 8, 8, 8}), nullptr, floats({1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 16, 0}));
  // The same shader again with the switch off: its quad stays white.
  shader->parameter("alpha")->value = floats({1});
  shader->parameter("hasColorTransform")->setBool(false);
  g.beginShaderFill(shader);
  g.drawQuads(floats({8, 8, 8, 8}), nullptr, floats({1, 0, 0, 1, 32, 0}));
  const auto gl = renderGL(*stage);
  EXPECT_EQ(at(gl, 4, 4), 0xFF0000u);
  EXPECT_LE(channelDifference(at(gl, 20, 4), 0x8F1820), 1);  // half red over the background
  EXPECT_EQ(at(gl, 36, 4), 0xFFFFFFu);
  EXPECT_EQ(renderer->drawCalls(), 2);
}

// The same shader, vouching that its output is the texel times its per-vertex
// colour: the renderer may then draw it with its own program of that form.
class VouchingTintShader : public TintShader {
 public:
  bool vertexTint(const display::ShaderFillState& fill, display::VertexTint& tint) const override {
    tint = display::VertexTint();
    tint.alphas = fill.find(parameter("alpha"));
    const auto* on = fill.find(parameter("hasColorTransform"));
    if (on && on->count() > 0 && on->value(0) != 0) tint.multipliers = fill.find(parameter("colorMultiplier"));
    return true;
  }
};

TEST_F(GLRendererTest, TexelTimesColourFormDrawsWhatTheShaderDraws) {
  // Quads of every quadrant under varied tints and alphas, with and without
  // the colour switch, drawn by the shader's own program and by the renderer's.
  auto draw = [&](rt::Ref<TintShader> shader) {
    auto stage = rt::make<Stage>(kSize, kSize);
    auto canvas = rt::make<display::Sprite>();
    stage->addChild(canvas);
    shader->bitmap()->input = quadrants();
    auto rects = rt::make<display::FloatVector>();
    auto transforms = rt::make<display::FloatVector>();
    auto alphas = rt::make<display::FloatVector>();
    auto multipliers = rt::make<display::FloatVector>();
    for (int q = 0; q < 12; ++q) {
      for (double v : {0.0, 0.0, 16.0, 16.0}) rects->push(v);
      const double angle = q * 0.4;
      for (double v : {std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 8.0 + (q % 4) * 15,
                       6.0 + (q / 4) * 20}) {
        transforms->push(v);
      }
      for (int k = 0; k < 4; ++k) {
        alphas->push(q % 3 == 0 ? 1.0 : 0.25 * (q % 4 + 1));
        for (double m : {(q % 2) ? 1.0 : 128 / 255.0, (q % 3) / 2.0, 1.0, 1.0}) multipliers->push(m);
      }
    }
    shader->parameter("alpha")->value = alphas;
    shader->parameter("colorMultiplier")->value = multipliers;
    shader->parameter("hasColorTransform")->setBool(true);
    auto& g = *canvas->graphics();
    g.beginShaderFill(shader);
    g.drawQuads(rects, nullptr, transforms);
    // The same bitmap again with the colour switch off: alpha only.
    shader->parameter("hasColorTransform")->setBool(false);
    g.beginShaderFill(shader);
    g.drawQuads(rt::make<display::FloatVector>(std::initializer_list<double>{0, 0, 16, 16}), nullptr,
                rt::make<display::FloatVector>(std::initializer_list<double>{1, 0, 0, 1, 44, 44}));
    return renderGL(*stage);
  };
  const auto own = draw(rt::make<TintShader>());
  const int ownCalls = renderer->drawCalls();
  const auto tinted = draw(rt::make<VouchingTintShader>());
  int different = 0;
  for (std::size_t i = 0; i < own.size(); ++i) different += channelDifference(own[i], tinted[i]) > 1;
  EXPECT_EQ(different, 0);
  EXPECT_NE(at(tinted, 52, 52), kBackground);  // the last quad is drawn
  EXPECT_EQ(ownCalls, 2);
  EXPECT_EQ(renderer->drawCalls(), 1);  // one program and one texture: the two fills are one batch
}

// The pixel counts of single shapes: their areas within the viewport or
// their clip, as blended or not by what the fill is, and the clears (the
// frame's own, left out when an opaque shape covers the whole viewport).
TEST_F(GLRendererTest, PixelCountsAreTheAreasOfShapesWithinTheirTargets) {
  const double frame = kSize * kSize;
  auto bitmapAt = [](uint32_t argb, double x, double y, double scale = 1, double rotation = 0, double alpha = 1) {
    auto b = rt::make<display::Bitmap>(rt::make<BitmapData>(16, 16, true, argb));
    b->setX(x);
    b->setY(y);
    b->setScaleX(scale);
    b->setScaleY(scale);
    b->setRotation(rotation);
    b->setAlpha(alpha);
    return rt::Ref<display::DisplayObject>(b);
  };
  auto clipped = [](uint32_t rgb, double alpha) {
    auto clip = rt::make<display::Sprite>();
    clip->setX(4);
    clip->setY(4);
    clip->setScrollRect(display::Rectangle(0, 0, 10, 10));
    clip->graphics()->beginFill(rgb, alpha);
    clip->graphics()->drawRect(-5, -5, 40, 40);
    clip->graphics()->endFill();
    return rt::Ref<display::DisplayObject>(clip);
  };
  struct Case {
    const char* what;
    std::function<rt::Ref<display::DisplayObject>()> make;
    double blended, unblended, cleared;
  };
  const Case cases[] = {
      {"translucent bitmap inside", [&] { return bitmapAt(0x80FF0000, 8, 8); }, 256, 0, frame},
      {"opaque bitmap half outside", [&] { return bitmapAt(0xFF00FF00, 56, 0); }, 0, 128, frame},
      {"opaque bitmap at half alpha", [&] { return bitmapAt(0xFF00FF00, 0, 0, 1, 0, 0.5); }, 256, 0, frame},
      {"opaque bitmap over the whole viewport", [&] { return bitmapAt(0xFF00FF00, 0, 0, 4); }, 0, frame, 0},
      {"translucent bitmap turned 45 degrees", [&] { return bitmapAt(0x80FF0000, 32, 8, 1, 45); }, 256, 0, frame},
      {"translucent triangle half outside", [&] {
         auto shape = rt::make<display::Shape>();
         shape->graphics()->beginFill(0xFF0000, 0.5);
         shape->graphics()->moveTo(-32, 0);
         shape->graphics()->lineTo(32, 0);
         shape->graphics()->lineTo(-32, 64);
         shape->graphics()->lineTo(-32, 0);
         shape->graphics()->endFill();
         return rt::Ref<display::DisplayObject>(shape);
       }, 512, 0, frame},
      {"translucent fill beyond its clip", [&] { return clipped(0x00FF00, 0.5); }, 100, 0, frame},
      {"opaque fill beyond its clip: a clear", [&] { return clipped(0x00FF00, 1); }, 0, 0, frame + 100},
  };
  renderer->countPixels(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto stage = rt::make<Stage>(kSize, kSize);
    stage->addChild(c.make());
    renderGL(*stage);
    const display::PixelCounts counts = renderer->pixelCounts();
    EXPECT_NEAR(counts.blended, c.blended, 1e-6);
    EXPECT_NEAR(counts.unblended, c.unblended, 1e-6);
    EXPECT_NEAR(counts.cleared, c.cleared, 1e-6);
  }
  renderer->countPixels(false);
}

// A frame that uses every shortcut: a background fill and a bitmap fill
// hidden by an opaque quad over the whole viewport (neither drawn, nor the
// frame's clear), a texture with clear rows, translucent rows and solid
// rows (its clear rows left out, its solid rows drawn without blending) and
// a translucent rectangle. The picture is the same pixel for pixel without
// the shortcuts; only what is blended changes.
TEST_F(GLRendererTest, FillShortcutsBlendLessAndDrawTheSamePicture) {
  auto stage = rt::make<Stage>(kSize, kSize);
  auto canvas = rt::make<display::Sprite>();
  stage->addChild(canvas);
  auto floats = [](std::initializer_list<double> v) { return rt::make<display::FloatVector>(v); };
  auto banded = rt::make<BitmapData>(16, 16, true, 0u);
  banded->fillRect(display::Rectangle(0, 4, 16, 4), 0x80FFFF00);
  banded->fillRect(display::Rectangle(0, 8, 16, 8), 0xFF0000FF);
  banded->fillRect(display::Rectangle(6, 10, 4, 4), 0xFFFF00FF);
  auto backdrop = rt::make<VouchingTintShader>();
  backdrop->bitmap()->input = quadrants();
  backdrop->parameter("alpha")->value = floats({1});
  auto layer = rt::make<VouchingTintShader>();
  layer->bitmap()->input = banded;
  layer->parameter("alpha")->value = floats({1});
  auto& g = *canvas->graphics();
  g.beginFill(0x0000FF, 1);
  g.drawRect(-10, -10, 100, 100);
  g.endFill();
  g.beginBitmapFill(rt::make<BitmapData>(16, 16, true, 0x80FF0000));
  g.drawRect(0, 0, 30, 30);
  g.endFill();
  g.beginShaderFill(backdrop);
  g.drawQuads(floats({0, 0, 16, 16}), nullptr, floats({4, 0, 0, 4, 0, 0}));
  g.beginShaderFill(layer);
  g.drawQuads(floats({0, 0, 16, 16}), nullptr, floats({2, 0, 0, 2, 8, 8}));
  g.beginFill(0xFFFFFF, 0.5);
  g.drawRect(40, 40, 10, 10);
  g.endFill();

  renderer->countPixels(true);
  renderer->setOpaqueShortcuts(false);
  const auto plain = renderGL(*stage);
  const display::PixelCounts plainCounts = renderer->pixelCounts();
  renderer->setOpaqueShortcuts(true);
  const auto quick = renderGL(*stage);
  const display::PixelCounts quickCounts = renderer->pixelCounts();
  renderer->countPixels(false);

  int differing = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) differing += plain[i] != quick[i];
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(at(quick, 24, 34), 0xFF00FFu);  // the layer's solid rows, drawn
  // Without: the background is a clear, everything else blends.
  EXPECT_NEAR(plainCounts.cleared, 2 * kSize * kSize, 1e-6);
  EXPECT_NEAR(plainCounts.blended, 900 + kSize * kSize + 32 * 32 + 100, 1e-6);
  EXPECT_NEAR(plainCounts.unblended, 0, 1e-6);
  // With: no clear; the backdrop and the layer's solid rows (those whose
  // filtered samples stay within them: 14 of the 16 window rows) unblended;
  // of the layer only its translucent rows with a row of margin blend.
  EXPECT_NEAR(quickCounts.cleared, 0, 1e-6);
  EXPECT_NEAR(quickCounts.unblended, kSize * kSize + 32 * 14, 1e-6);
  EXPECT_NEAR(quickCounts.blended, 32 * 12 + 100, 1e-6);
}

// Tinted quads of an opaque texture: their colour multipliers leave every
// pixel opaque, so only an alpha below one (the vertex's own, or its alpha
// multiplier, or one a short list leaves at 0) makes them blend. Either way
// the picture is the one drawn with blending throughout.
TEST_F(GLRendererTest, TintedOpaqueQuadsBlendOnlyWhereAnAlphaIsBelowOne) {
  struct Case {
    const char* what;
    std::vector<double> alphas;
    std::vector<double> multipliers;
    bool blends;
  };
  const std::vector<double> greys = {0.5, 0.25, 1, 1, 0.5, 0.25, 1, 1, 1, 0.75, 0.2, 1, 1, 0.75, 0.2, 1,
                                     0.1, 1, 0.3, 1, 0.1, 1, 0.3, 1, 0.6, 0.6, 0.6, 1, 0.6, 0.6, 0.6, 1};
  std::vector<double> oneVertexHalfAlpha = greys;
  oneVertexHalfAlpha[7 * 4 + 3] = 0.5;
  const Case cases[] = {
      {"colour multipliers per vertex, alpha 1", {1}, greys, false},
      {"one multiplier list for every vertex", {1}, {0.5, 0.2, 0.9, 1}, false},
      {"one vertex's alpha multiplier at half", {1}, oneVertexHalfAlpha, true},
      {"one multiplier list at half alpha", {1}, {0.5, 0.2, 0.9, 0.5}, true},
      {"a vertex alpha at half", {1, 1, 1, 1, 1, 1, 1, 0.5}, greys, true},
      {"a multiplier list for the first quad only: the second reads 0", {1},
       std::vector<double>(greys.begin(), greys.begin() + 16), true},
  };
  auto list = [](const std::vector<double>& values) {
    auto v = rt::make<display::FloatVector>();
    for (double x : values) v->push(x);
    return v;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto stage = rt::make<Stage>(kSize, kSize);
    auto canvas = rt::make<display::Sprite>();
    stage->addChild(canvas);
    auto shader = rt::make<VouchingTintShader>();
    shader->bitmap()->input = quadrants();
    shader->parameter("alpha")->value = list(c.alphas);
    shader->parameter("colorMultiplier")->value = list(c.multipliers);
    shader->parameter("hasColorTransform")->setBool(true);
    auto& g = *canvas->graphics();
    g.beginShaderFill(shader);
    g.drawQuads(rt::make<display::FloatVector>(std::initializer_list<double>{0, 0, 16, 16, 0, 0, 16, 16}), nullptr,
                rt::make<display::FloatVector>(std::initializer_list<double>{1, 0, 0, 1, 4, 4, 1, 0, 0, 1, 36, 20}));
    renderer->countPixels(true);
    renderer->setOpaqueShortcuts(false);
    const auto plain = renderGL(*stage);
    renderer->setOpaqueShortcuts(true);
    const auto quick = renderGL(*stage);
    const display::PixelCounts counts = renderer->pixelCounts();
    renderer->countPixels(false);
    int differing = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) differing += plain[i] != quick[i];
    EXPECT_EQ(differing, 0);
    EXPECT_NE(at(quick, 12, 12), kBackground);  // the first quad is drawn
    EXPECT_NEAR(counts.blended, c.blends ? 512 : 0, 1e-6);
    EXPECT_NEAR(counts.unblended, c.blends ? 0 : 512, 1e-6);
  }
}

TEST_F(GLRendererTest, ParameterListsChangedAfterTheFillBeganDrawAsTheyWere) {
  // Through the shader's own program and through the renderer's texel × colour form.
  for (const bool vouching : {false, true}) {
    auto draw = [&](bool changeAfterwards) {
      auto stage = rt::make<Stage>(kSize, kSize);
      auto canvas = rt::make<display::Sprite>();
      stage->addChild(canvas);
      rt::Ref<TintShader> shader = vouching ? rt::make<VouchingTintShader>() : rt::make<TintShader>();
      shader->bitmap()->input = quadrants();
      auto floats = [](std::initializer_list<double> v) { return rt::make<display::FloatVector>(v); };
      auto alphas = floats({1, 1, 1, 1, 0.5, 0.5, 0.5, 0.5});
      auto multipliers = floats({1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1,
                                 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1});
      shader->parameter("alpha")->value = alphas;
      shader->parameter("colorMultiplier")->value = multipliers;
      shader->parameter("hasColorTransform")->setBool(true);
      auto& g = *canvas->graphics();
      g.beginShaderFill(shader);
      g.drawQuads(floats({0, 0, 16, 16, 0, 0, 16, 16}), nullptr, floats({1, 0, 0, 1, 8, 8, 1, 0, 0, 1, 40, 8}));
      if (changeAfterwards) {
        // What a next fill would do: the same lists emptied and refilled, one
        // value written in place, the switch turned off.
        alphas->setLength(0);
        for (int i = 0; i < 8; ++i) alphas->push(0.125);
        (*multipliers)[0] = 0;
        shader->parameter("hasColorTransform")->setBool(false);
      }
      return renderGL(*stage);
    };
    const auto asTaken = draw(false);
    EXPECT_EQ(at(asTaken, 12, 12), 0xFF0000u) << vouching;  // red quadrant, red only, opaque
    EXPECT_EQ(draw(true), asTaken) << vouching;
  }
}

TEST_F(GLRendererTest, OpaqueRectangleOverItsWholeClipDrawsWhatAFillDraws) {
  // Three clipped sprites: an opaque tinted rectangle beyond its clip (drawn
  // as a clear of the clip), a translucent one and one that leaves part of
  // its clip uncovered (both drawn as fills). Each must look as the CPU draws it.
  auto stage = rt::make<Stage>(kSize, kSize);
  struct Case {
    double x, alpha, rectSize;
  };
  for (const Case& c : {Case{2, 1.0, 40}, Case{22, 0.5, 40}, Case{42, 1.0, 10}}) {
    auto clip = rt::make<display::Sprite>();
    clip->setX(c.x);
    clip->setY(4);
    clip->setScrollRect(display::Rectangle(0, 0, 18, 50));
    clip->transform().setColorTransform(display::ColorTransform(1, 0.5, 1, 1, 0, 0, 16, 0));
    clip->graphics()->beginFill(0x80FF40, c.alpha);
    clip->graphics()->drawRect(-4, -4, c.rectSize, c.rectSize * 2);
    clip->graphics()->endFill();
    stage->addChild(clip);
  }
  const auto gl = renderGL(*stage);
  expectClose(gl, *renderCPU(*stage), 1, 0);
  EXPECT_LE(channelDifference(at(gl, 10, 20), 0x807F50u), 1);  // green halved, blue raised by 16
  EXPECT_EQ(at(gl, 1, 20), kBackground);  // left of the first clip
  EXPECT_EQ(at(gl, 10, 60), kBackground);  // below it
}

// Far more vertex data per frame than one stream buffer holds, in batches that
// alternate two textures, each band in two commands (so a command can find the
// batch's storage full): every band shows its own colour in every frame, and
// a frame that swaps the colours never shows the last frame's vertices.
TEST_F(GLRendererTest, ManyLargeBatchesOverSeveralFramesDrawTheirOwnVertices) {
  constexpr int kBands = 6, kBandHeight = 10, kQuadsPerCommand = 2500;
  const uint32_t colours[2] = {0xFF0000, 0x0000FF};
  const rt::Ref<BitmapData> bitmaps[2] = {rt::make<BitmapData>(8, 8, true, 0xFF000000 | colours[0]),
                                          rt::make<BitmapData>(8, 8, true, 0xFF000000 | colours[1])};
  auto stage = rt::make<Stage>(kSize, kSize);
  std::vector<rt::Ref<display::Shape>> bands;
  std::vector<rt::Ref<display::FloatVector>> placements;
  auto rects = rt::make<display::FloatVector>();
  for (int i = 0; i < kQuadsPerCommand; ++i) {
    for (double v : {0.0, 0.0, 8.0, 8.0}) rects->push(v);
  }
  for (int band = 0; band < kBands; ++band) {
    bands.push_back(rt::make<display::Shape>());
    stage->addChild(bands.back());
    auto transforms = rt::make<display::FloatVector>();
    for (int i = 0; i < kQuadsPerCommand; ++i) {
      transforms->push(double(i % 57));
      transforms->push(double(band * kBandHeight + i / 57 % 3));
    }
    placements.push_back(transforms);
  }
  for (int frame = 0; frame < 3; ++frame) {
    for (int band = 0; band < kBands; ++band) {
      auto shader = rt::make<display::GraphicsShader>();
      shader->bitmap()->input = bitmaps[(band + frame) % 2];
      display::Graphics& graphics = *bands[band]->graphics();
      graphics.clear();
      graphics.beginShaderFill(shader);
      graphics.drawQuads(rects, nullptr, placements[band]);
      graphics.drawQuads(rects, nullptr, placements[band]);
    }
    const auto gl = renderGL(*stage);
    EXPECT_GE(renderer->drawCalls(), kBands);
    for (int band = 0; band < kBands; ++band) {
      EXPECT_EQ(at(gl, 30, band * kBandHeight + 5), colours[(band + frame) % 2]) << "frame " << frame << " band " << band;
    }
    expectClose(gl, *renderCPU(*stage), 0, 0);
  }
}

TEST_F(GLRendererTest, ChangingABitmapReuploadsItForTheNextFrame) {
  auto stage = rt::make<Stage>(kSize, kSize);
  auto pixels = rt::make<BitmapData>(4, 4, true, 0xFFFF0000);
  stage->addChild(rt::make<display::Bitmap>(pixels));
  EXPECT_EQ(at(renderGL(*stage), 1, 1), 0xFF0000u);
  pixels->fillRect(pixels->rect(), 0xFF0000FF);
  EXPECT_EQ(at(renderGL(*stage), 1, 1), 0x0000FFu);
}

TEST_F(GLRendererTest, AFrameThatSkipsSendsNothingAheadAndTheNextFrameGoesOn) {
  display::TextureUploads::clear();
  auto waiting = rt::make<BitmapData>(4, 4, true, 0xFF0000FFu);
  display::TextureUploads::add(waiting);
  auto empty = rt::make<Stage>(kSize, kSize);
  display::TextureUploads::skipThisFrame();
  renderGL(*empty);
  EXPECT_FALSE(waiting->texture()) << "the skipping frame";
  EXPECT_EQ(display::TextureUploads::size(), 1u);
  renderGL(*empty);
  ASSERT_TRUE(waiting->texture());
  EXPECT_EQ(waiting->texture()->uploadedVersion, waiting->version());
  EXPECT_EQ(display::TextureUploads::size(), 0u);
}

TEST_F(GLRendererTest, BitmapsWaitingForUploadGoUpABandsWorthAFrameAndDrawAsIfUploadedWhenDrawn) {
  display::TextureUploads::clear();
  TileSide untiled(1 << 14);  // one texture, however large
  auto first = quadrants();
  auto second = rt::make<BitmapData>(4, 4, true, 0x8000FF00);
  // 1024 wide: a band's worth is 1024 of its rows; its storage is more than
  // a band's worth.
  auto large = rt::make<BitmapData>(1024, 1500, true, 0xFF204060u);
  auto after = rt::make<BitmapData>(4, 4, true, 0xFF0000FFu);
  display::TextureUploads::add(first);
  display::TextureUploads::add(second);
  display::TextureUploads::add(first);  // once is enough
  display::TextureUploads::add(large);
  display::TextureUploads::add(after);
  auto empty = rt::make<Stage>(kSize, kSize);
  renderGL(*empty);
  // The small ones in one frame; the large one's storage does not fit what
  // is left, so it waits for the next frame, which makes the storage alone,
  // then its rows follow a band a frame.
  for (const auto& small : {first, second}) {
    ASSERT_TRUE(small->texture());
    EXPECT_EQ(small->texture()->uploadedVersion, small->version());
  }
  auto largeTexture = [&] { return static_cast<display::GLTexture*>(large->texture()); };
  ASSERT_TRUE(largeTexture());
  EXPECT_EQ(largeTexture()->width, 0) << "no storage made after the small ones";
  EXPECT_EQ(display::TextureUploads::size(), 2u);
  renderGL(*empty);
  EXPECT_EQ(largeTexture()->width, 1024);
  EXPECT_EQ(largeTexture()->height, 1500);
  EXPECT_EQ(largeTexture()->bandRowsDone, 0) << "the storage's frame sends no rows";
  renderGL(*empty);
  EXPECT_EQ(largeTexture()->bandRowsDone, 1024);
  EXPECT_NE(large->texture()->uploadedVersion, large->version());
  EXPECT_FALSE(after->texture()) << "it waits behind the large one";
  EXPECT_EQ(display::TextureUploads::size(), 2u);
  renderGL(*empty);
  EXPECT_EQ(large->texture()->uploadedVersion, large->version());
  ASSERT_TRUE(after->texture());
  EXPECT_EQ(after->texture()->uploadedVersion, after->version());
  EXPECT_EQ(display::TextureUploads::size(), 0u);

  // Drawn later, the texture made ahead is used as it is and gives the
  // picture of a bitmap uploaded when first drawn.
  auto drawn = [&](const rt::Ref<BitmapData>& bitmap) {
    auto stage = rt::make<Stage>(kSize, kSize);
    auto shown = rt::make<display::Bitmap>(bitmap);
    shown->setScaleX(3);
    shown->setScaleY(3);
    stage->addChild(shown);
    return renderGL(*stage);
  };
  const display::TextureHandle* madeAhead = first->texture();
  const std::vector<uint32_t> ahead = drawn(first);
  EXPECT_EQ(first->texture(), madeAhead);
  EXPECT_EQ(ahead, drawn(quadrants()));
}

TEST_F(GLRendererTest, ALargeBitmapGoesUpInBandsOverFramesAndDrawsAsIfUploadedWhole) {
  display::TextureUploads::clear();
  TileSide untiled(1 << 14);  // one texture, however large
  // 1024 x 2600: its storage's frame, then three bands. Clear rows on top, a
  // solid run, then translucent rows whose left part is clear, so every
  // region shows.
  auto tall = rt::make<BitmapData>(1024, 2600, true, 0u);
  tall->fillRect(display::Rectangle(0, 100, 1024, 1900), 0xFF336699u);
  tall->fillRect(display::Rectangle(200, 2000, 824, 600), 0x80FF8000u);
  display::TextureUploads::add(tall);
  auto empty = rt::make<Stage>(kSize, kSize);
  for (int frame = 1; frame <= 4; ++frame) {
    renderGL(*empty);
    ASSERT_TRUE(tall->texture()) << frame;
    EXPECT_EQ(tall->texture()->uploadedVersion == tall->version(), frame == 4) << frame;
    EXPECT_EQ(display::TextureUploads::size(), frame == 4 ? 0u : 1u) << frame;
  }
  auto drawn = [&](const rt::Ref<BitmapData>& bitmap) {
    auto stage = rt::make<Stage>(kSize, kSize);
    auto shown = rt::make<display::Bitmap>(bitmap);
    shown->setScaleX(kSize / 1024.0);
    shown->setScaleY(kSize / 2600.0);
    stage->addChild(shown);
    return renderGL(*stage);
  };
  auto whole = tall->clone();
  EXPECT_EQ(drawn(tall), drawn(whole));
  const display::TexelRegions& bands = static_cast<display::GLTexture*>(tall->texture())->regions;
  const display::TexelRegions& once = static_cast<display::GLTexture*>(whole->texture())->regions;
  EXPECT_EQ(bands.visibleLeft, once.visibleLeft);
  EXPECT_EQ(bands.visibleTop, 100);
  EXPECT_EQ(once.visibleTop, 100);
  EXPECT_EQ(bands.visibleRight, once.visibleRight);
  EXPECT_EQ(bands.visibleBottom, once.visibleBottom);
  EXPECT_EQ(bands.solidTop, 100);
  EXPECT_EQ(once.solidTop, 100);
  EXPECT_EQ(bands.solidBottom, once.solidBottom);
  EXPECT_EQ(bands.solidBottom, 2000);

  // Drawn before its last band is up, a bitmap is uploaded whole at once.
  auto half = rt::make<BitmapData>(1024, 2600, true, 0xFF00FF00u);
  display::TextureUploads::add(half);
  renderGL(*empty);
  EXPECT_EQ(display::TextureUploads::size(), 1u);
  const std::vector<uint32_t> early = drawn(half);
  EXPECT_EQ(half->texture()->uploadedVersion, half->version());
  EXPECT_EQ(at(early, kSize / 2, kSize / 2), 0x00FF00u);
  display::TextureUploads::clear();
}

}  // namespace

namespace {

// Every texel its own colour, a clear corner and translucent rows below,
// so a texel read from the wrong place or a seam between tiles shows, and
// some tiles are opaque and others not.
rt::Ref<BitmapData> patterned(int width, int height) {
  auto bitmap = rt::make<BitmapData>(width, height, true, 0u);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t alpha = x < 5 && y < 5 ? 0 : y > 15 && y % 4 == 3 ? 0x80 : 0xFF;
      bitmap->setPixel32(x, y, alpha << 24 | static_cast<uint32_t>((x * 37) & 0xFF) << 16 |
                                   static_cast<uint32_t>((y * 53) & 0xFF) << 8 | static_cast<uint32_t>((x * y) & 0xFF));
    }
  }
  return bitmap;
}

}  // namespace

TEST_F(GLRendererTest, APictureHeldAsTilesDrawsTheSamePixelsAsOneTexture) {
  if (!renderer) GTEST_SKIP() << "no display";
  // Tiles of 16 a side cut a 40 x 30 picture every 14 texels: 3 x 3 tiles.
  TileSide small(16);
  struct Case {
    const char* name;
    enum Fill { Bitmap, BitmapSmooth, Shader, Whole } fill;  // Whole: a Bitmap object, drawn as one shape
    double a, b, c, d, tx, ty;
    // Upright parts meet exactly. A turned quad's parts are its own
    // triangles no more: where a cut meets its outline, a pixel right on the
    // edge may fall to either side, and smooth sampling may round a channel
    // the other way.
    int tolerance = 0, outliers = 0;
  };
  const double turn = 0.3;
  const Case cases[] = {
      {"upright", Case::Bitmap, 1, 0, 0, 1, 6, 9},
      {"scaled smooth", Case::BitmapSmooth, 1.37, 0, 0, 1.61, 3.5, 2.25},
      {"turned smooth", Case::BitmapSmooth, std::cos(turn) * 1.2, std::sin(turn) * 1.2, -std::sin(turn) * 1.2,
       std::cos(turn) * 1.2, 14, 1, 1, 3},
      // No pixel centre right on a texel's edge, where nearest sampling may
      // go either way even within one texture.
      {"mirrored", Case::Bitmap, -1.3, 0, 0, 1.3, 60.37, 4.23},
      {"shader upright", Case::Shader, 1, 0, 0, 1, 6, 9},
      {"shader turned", Case::Shader, std::cos(turn) * 1.2, std::sin(turn) * 1.2, -std::sin(turn) * 1.2,
       std::cos(turn) * 1.2, 14, 1, 0, 3},
      {"bitmap object", Case::Whole, 1.2, 0, 0, 1.2, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto draw = [&](const rt::Ref<BitmapData>& picture) {
      auto stage = rt::make<Stage>(kSize, kSize);
      display::Matrix placement(c.a, c.b, c.c, c.d, c.tx, c.ty);
      if (c.fill == Case::Whole) {
        auto shown = rt::make<display::Bitmap>(picture);
        shown->transform().setMatrix(placement);
        stage->addChild(shown);
        return renderGL(*stage);
      }
      auto canvas = rt::make<display::Shape>();
      stage->addChild(canvas);
      auto& g = *canvas->graphics();
      if (c.fill == Case::Shader) {
        auto shader = rt::make<VouchingTintShader>();  // drawn by the renderer's texel x colour program
        shader->bitmap()->input = picture;
        shader->parameter("alpha")->value = rt::make<display::FloatVector>(std::initializer_list<double>{1});
        shader->parameter("hasColorTransform")->setBool(false);
        g.beginShaderFill(shader);
      } else {
        g.beginBitmapFill(picture, std::nullopt, false, c.fill == Case::BitmapSmooth);
      }
      // The whole picture, and a part of it that crosses cuts both ways.
      g.drawQuads(rt::make<display::FloatVector>(std::initializer_list<double>{0, 0, 40, 30, 10, 12, 20, 15}), nullptr,
                  rt::make<display::FloatVector>(std::initializer_list<double>{
                      placement.a, placement.b, placement.c, placement.d, placement.tx, placement.ty, 1, 0, 0, 1, 2,
                      40}));
      return renderGL(*stage);
    };
    display::TextureUploads::clear();
    auto tiled = patterned(40, 30);
    display::TextureUploads::add(tiled);
    renderGL(*rt::make<Stage>(kSize, kSize));
    auto* held = static_cast<display::GLTexture*>(tiled->texture());
    ASSERT_TRUE(held);
    ASSERT_EQ(held->tiles.size(), 9u) << "uploaded ahead as tiles";
    EXPECT_EQ(held->uploadedVersion, tiled->version());
    for (const auto& tile : held->tiles) {
      EXPECT_LE(tile->width, 16);
      EXPECT_LE(tile->height, 16);
    }
    EXPECT_FALSE(held->tiles[0]->opaque) << "the clear corner";
    EXPECT_TRUE(held->tiles[1]->opaque);
    EXPECT_FALSE(held->tiles[4]->opaque) << "translucent rows";
    const std::vector<uint32_t> fromTiles = draw(tiled);
    const std::vector<uint32_t> fromOne = draw(patterned(40, 30));  // drawn first: one texture
    int differing = 0;
    for (std::size_t i = 0; i < fromOne.size(); ++i) differing += channelDifference(fromTiles[i], fromOne[i]) > c.tolerance;
    EXPECT_LE(differing, c.outliers);
    EXPECT_NE(fromOne, draw(rt::make<BitmapData>(40, 30, true, 0u))) << "the picture shows";
    if (c.fill == Case::Whole) {
      EXPECT_TRUE(held->tiles.empty()) << "a shape other than quads samples one whole texture";
    } else {
      EXPECT_EQ(held->tiles.size(), 9u);
    }
  }
  display::TextureUploads::clear();
}

TEST_F(GLRendererTest, APictureHeldAsTilesMakesOneTilesStorageAFrameAndDrawsWholeWhenDrawnEarly) {
  if (!renderer) GTEST_SKIP() << "no display";
  display::TextureUploads::clear();
  // 2100 x 1100 at 1024 a side: 3 x 2 tiles, none over a frame's budget of
  // storage; together twice that.
  const display::TextureTiles grid(display::GLRenderer::kTileSide);
  auto large = rt::make<BitmapData>(2100, 1100, true, 0xFF204060u);
  large->fillRect(display::Rectangle(1000, 1000, 100, 100), 0xFFFF8000u);  // across four tiles
  display::TextureUploads::add(large);
  auto empty = rt::make<Stage>(kSize, kSize);
  auto held = [&] { return static_cast<display::GLTexture*>(large->texture()); };
  int64_t storageSoFar = 0;
  int frames = 0;
  while (display::TextureUploads::size() > 0 && frames < 20) {
    renderGL(*empty);
    ++frames;
    ASSERT_TRUE(held());
    int64_t storage = 0;
    for (const auto& tile : held()->tiles) storage += static_cast<int64_t>(tile->width) * tile->height;
    EXPECT_LE(storage - storageSoFar, display::GLRenderer::kUploadAheadTexels) << "frame " << frames;
    storageSoFar = storage;
  }
  ASSERT_EQ(held()->tiles.size(), 6u);
  EXPECT_EQ(storageSoFar, int64_t{2100 + 2 * 2} * (1100 + 2)) << "each inner cut stored on both sides";
  // The two 1024-wide tiles of the top row take a frame for their storage
  // and one for their rows each; the four small ones share the fifth.
  EXPECT_EQ(frames, 5);
  EXPECT_EQ(held()->uploadedVersion, large->version());
  EXPECT_TRUE(held()->opaque);

  // Drawn after the first frame of another upload, the rest goes up then:
  // the pixels are the whole picture's, never an empty tile's.
  auto second = rt::make<BitmapData>(2100, 1100, true, 0xFF204060u);
  second->fillRect(display::Rectangle(1000, 1000, 100, 100), 0xFFFF8000u);
  display::TextureUploads::add(second);
  renderGL(*empty);
  auto* early = static_cast<display::GLTexture*>(second->texture());
  ASSERT_TRUE(early);
  ASSERT_EQ(early->tiles.size(), 6u);
  EXPECT_NE(early->uploadedVersion, second->version()) << "one frame is not enough for six tiles";
  auto drawn = [&](const rt::Ref<BitmapData>& picture) {
    auto stage = rt::make<Stage>(kSize, kSize);
    auto canvas = rt::make<display::Shape>();
    canvas->graphics()->beginBitmapFill(picture, std::nullopt, false, false);
    // 64 x 64 texels about the four tiles' corner.
    canvas->graphics()->drawQuads(rt::make<display::FloatVector>(std::initializer_list<double>{990, 990, 64, 64}));
    stage->addChild(canvas);
    return renderGL(*stage);
  };
  const std::vector<uint32_t> shown = drawn(second);
  EXPECT_EQ(early->uploadedVersion, second->version());
  EXPECT_EQ(at(shown, 5, 5), 0x204060u);
  EXPECT_EQ(at(shown, 15, 15), 0xFF8000u);
  EXPECT_EQ(at(shown, 60, 60), 0xFF8000u);
  EXPECT_EQ(shown, drawn(second->clone()));
  display::TextureUploads::clear();
}
