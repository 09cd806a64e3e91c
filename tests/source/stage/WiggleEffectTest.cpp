// The wave effect: its properties reach the shader's uniforms, its clock
// adds up, and on real GL (Mesa under Xvfb) each wave shape samples the
// texel the displacement formula names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "brindlekit/camera/GoldenWindow.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "runtime/ClassRegistry.h"
#include "runtime/EnumInfo.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "source/stage/WiggleEffect.h"

namespace beatwick {
namespace {

using brindlekit::camera_test::GoldenWindow;
using brindlekit::camera_test::GoldenWindowSuite;

// Checks the wave effect at two levels: which numbers the setters and the clock put into the
// shader's uniforms, and which texels the shader then reads when it draws. The first group needs
// no window and reads uniforms back as plain lists. The second draws a picture whose colours
// encode their own coordinates, and compares the result with the same wave formulas computed in
// Wave. Constants in Wave, the numbers of WiggleEffectType and the shader therefore have to change
// together.
std::vector<double> values(display::ShaderParameter* parameter) {
  // An unassigned uniform gives an empty list, which tells it apart from one that was assigned 0.
  if (!parameter || !parameter->value) return {};
  return parameter->value->items();
}

TEST(WiggleEffectTest, PropertiesReachTheShaderOnlyWhenAssigned) {
  auto effect = rt::make<WiggleEffect>();
  WiggleShader& shader = *effect->shader;
  // The clock is the one uniform filled at construction, so that update has a number to add to.
  // The effect type already reads as DREAMY, yet its uniform stays empty until the setter runs.
  EXPECT_EQ(values(shader.uTime()), std::vector<double>{0});
  EXPECT_TRUE(values(shader.effectType()).empty());
  EXPECT_TRUE(values(shader.uSpeed()).empty());
  EXPECT_TRUE(values(shader.uFrequency()).empty());
  EXPECT_TRUE(values(shader.uWaveAmplitude()).empty());
  EXPECT_EQ(effect->effectType, WiggleEffectType::DREAMY);

  // Setters return the value they were given. The enum reaches the shader as its position: FLAG is
  // 4 and DREAMY is 0.
  EXPECT_EQ(effect->set_effectType(WiggleEffectType::FLAG), WiggleEffectType::FLAG);
  EXPECT_EQ(values(shader.effectType()), std::vector<double>{4});
  effect->set_effectType(WiggleEffectType::DREAMY);
  EXPECT_EQ(values(shader.effectType()), std::vector<double>{0});
  // A number that names no shape reaches the shader as -1.
  effect->set_effectType(static_cast<WiggleEffectType>(9));
  EXPECT_EQ(values(shader.effectType()), std::vector<double>{-1});

  EXPECT_DOUBLE_EQ(effect->set_waveSpeed(2), 2);
  EXPECT_DOUBLE_EQ(effect->set_waveFrequency(10), 10);
  EXPECT_DOUBLE_EQ(effect->set_waveAmplitude(0.01), 0.01);
  EXPECT_EQ(values(shader.uSpeed()), std::vector<double>{2});
  EXPECT_EQ(values(shader.uFrequency()), std::vector<double>{10});
  EXPECT_EQ(values(shader.uWaveAmplitude()), std::vector<double>{0.01});
}

TEST(WiggleEffectTest, ClockAddsElapsedTimeAndRecoversFromAnEmptyValue) {
  auto effect = rt::make<WiggleEffect>();
  effect->update(0.5);
  effect->update(0.5);
  EXPECT_EQ(values(effect->shader->uTime()), std::vector<double>{1.0});
  // Takes away the number the clock adds to. The next update must count from 0, giving 0.25 and
  // not 1.25, and must not read from an empty vector.
  effect->shader->uTime()->value = rt::make<display::FloatVector>();
  effect->update(0.25);
  EXPECT_EQ(values(effect->shader->uTime()), std::vector<double>{0.25});
}

TEST(WiggleEffectTest, ByNameAPropertyWriteRunsTheSetterAndAFieldWriteOnlyStores) {
  WiggleEffect::registerClass();
  auto effect = rt::make<WiggleEffect>();
  const rt::Dynamic target(effect);
  // Writing the field bypasses the setter, so the effect and the shader disagree until the
  // property is written.
  rt::Reflect::setField(target, "waveAmplitude", rt::Dynamic(0.5));
  EXPECT_DOUBLE_EQ(effect->waveAmplitude, 0.5);
  EXPECT_TRUE(values(effect->shader->uWaveAmplitude()).empty());
  rt::Reflect::setProperty(target, "waveAmplitude", rt::Dynamic(0.25));
  EXPECT_EQ(values(effect->shader->uWaveAmplitude()), std::vector<double>{0.25});

  const rt::EnumInfo* shapes = rt::ClassRegistry::instance().findEnum("beatwick.WiggleEffectType");
  ASSERT_NE(shapes, nullptr);
  // An enum value made by name is accepted and goes through the same setter, so WAVY arrives in
  // the shader as 1.
  rt::Reflect::setProperty(target, "effectType", shapes->create("WAVY", {}));
  EXPECT_EQ(effect->effectType, WiggleEffectType::WAVY);
  EXPECT_EQ(values(effect->shader->effectType()), std::vector<double>{1});
  EXPECT_EQ(WiggleEffectTypes::toString(WiggleEffectType::HEAT_WAVE_VERTICAL), "WiggleEffectType.HEAT_WAVE_VERTICAL");
  // The lookup is case-sensitive and answers -1 for an unknown name.
  EXPECT_EQ(WiggleEffectTypes::indexOf("FLAG"), 4);
  EXPECT_EQ(WiggleEffectTypes::indexOf("flag"), -1);
}

// The displaced coordinate of the wave table, computed here on the CPU.
struct Wave {
  int type;
  double time, speed, frequency, amplitude;
  std::pair<double, double> at(double x, double y) const {
    // Speed only scales time, so both enter as a single phase s.
    const double s = time * speed, f = frequency, a = amplitude;
    switch (type) {
      case 0: return {x + std::sin(y * f + s) * a, y};
      case 1: return {x, y + std::sin(x * f + s) * a};
      case 2: return {x + std::sin(x * f + s) * a, y};
      case 3: return {x, y + std::sin(y * f + s) * a};
      // Both sums read the original x and y. Moving x first and then using the moved value for y
      // would give a different wave.
      case 4: return {x + std::sin(x * f + 5.0 * y + s) * a, y + std::sin(y * f + 10.0 * x + s) * a};
      // An unknown type leaves the coordinate alone.
      default: return {x, y};
    }
  }
};

TEST(WiggleEffectTest, WaveExampleFromTheDreamyShape) {
  const auto [x, y] = Wave{0, 0, 1, 10, 0.01}.at(0.5, 0.25);
  // At time 0 the phase is 0, so the shift is sin(0.25 * 10) * 0.01 = 0.598472 * 0.01 = 0.005985,
  // added to 0.5. Only x moves in this shape.
  EXPECT_NEAR(x, 0.505985, 1e-6);
  EXPECT_DOUBLE_EQ(y, 0.25);
}

// The size is tied to the colour code below: the largest value is 63 * 4 = 252, which still fits
// one colour channel. A larger picture would spill into the next channel and make texels
// ambiguous.
constexpr int kSize = 64;

// Every texel a different colour: red counts columns, green rows.
uint32_t texel(int x, int y) { return 0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | 0x80u; }

class WiggleShaderGLTest : public GoldenWindowSuite<::testing::Test, kSize, kSize> {
 protected:
  // The whole texture drawn 1:1 through the effect's shader.
  std::vector<uint32_t> draw(WiggleEffect& effect) {
    auto picture = rt::make<display::BitmapData>(kSize, kSize, true, 0u);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) picture->setPixel32(x, y, texel(x, y));
    }
    // The test fills in the shader's input picture, alpha and transform switch itself. Alpha 1 and
    // no colour transform keep the texel colours exact, which the comparison depends on.
    WiggleShader& shader = *effect.shader;
    shader.bitmap()->input = picture;
    auto one = [](double v) { return rt::make<display::FloatVector>(std::initializer_list<double>{v}); };
    shader.alpha()->value = one(1);
    shader.hasTransform()->setBool(false);
    auto canvas = rt::make<display::Sprite>();
    auto& g = *canvas->graphics();
    g.beginShaderFill(effect.shader);
    // One quad covering the whole picture with the identity matrix, so screen pixel and texture
    // coordinate match before the wave is applied.
    g.drawQuads(rt::make<display::FloatVector>(std::initializer_list<double>{0, 0, kSize, kSize}), nullptr,
                rt::make<display::FloatVector>(std::initializer_list<double>{1, 0, 0, 1, 0, 0}));
    return GoldenWindow::drawAlone(canvas, kSize, kSize, 0x000000);
  }
};

TEST_F(WiggleShaderGLTest, EachShapeSamplesTheTexelTheFormulaNames) {
  for (int type = 0; type <= 4; ++type) {
    SCOPED_TRACE("effectType " + std::to_string(type));
    auto effect = rt::make<WiggleEffect>();
    effect->set_effectType(static_cast<WiggleEffectType>(type));
    effect->set_waveSpeed(2);
    effect->set_waveFrequency(10);
    effect->set_waveAmplitude(0.05);
    effect->update(0.35);
    // Must repeat the numbers given to the effect above. The phase is 0.35 * 2 = 0.7.
    const Wave wave{type, 0.35, 2, 10, 0.05};
    const std::vector<uint32_t> gl = draw(*effect);

    // Pixels whose displaced coordinate lies well inside a texel other than
    // their own, so neither rounding nor an unmoved picture can pass.
    int compared = 0;
    // The largest shift is 0.05 * 64 = 3.2 texels on an axis, so a border of 8 keeps each sample
    // inside the picture and edge handling out of the test.
    for (int py = 8; py < kSize - 8; py += 3) {
      for (int px = 8; px < kSize - 8; px += 3) {
        // Samples are taken at pixel centres. For type 0 at pixel 8, 8: y is 8.5 / 64 = 0.1328,
        // the shift is sin(1.328 + 0.7) * 3.2 = 2.87, and 8.5 + 2.87 = 11.37, so texel 11, 8 is
        // expected.
        const auto [u, v] = wave.at((px + 0.5) / kSize, (py + 0.5) / kSize);
        const double tu = u * kSize, tv = v * kSize;
        const double fu = tu - std::floor(tu), fv = tv - std::floor(tv);
        // Close to a texel border a tiny difference between GPU and CPU arithmetic picks the
        // neighbour. At pixel 8, 32 the same shape lands on about 6.95, so that pixel is skipped.
        if (fu < 0.1 || fu > 0.9 || fv < 0.1 || fv > 0.9) continue;
        const int sx = static_cast<int>(std::floor(tu)), sy = static_cast<int>(std::floor(tv));
        if (sx == px && sy == py) continue;
        // The mask drops alpha and compares colour only. Red names the column and green the row,
        // so a failure shows which texel was read.
        EXPECT_EQ(gl[py * kSize + px] & 0xFFFFFF, texel(sx, sy) & 0xFFFFFF) << "pixel " << px << "," << py;
        ++compared;
      }
    }
    // Up to 256 pixels are visited for each shape. Without this check, filters that rejected them
    // all would let the test pass with nothing compared.
    EXPECT_GT(compared, 20);
  }
}

TEST_F(WiggleShaderGLTest, AnUnknownShapeDrawsThePictureUnmoved) {
  auto effect = rt::make<WiggleEffect>();
  // 7 names no shape. The amplitude and frequency set below are not zero, so a shader that fell
  // back to one of the waves would visibly move the picture.
  effect->set_effectType(static_cast<WiggleEffectType>(7));
  effect->set_waveFrequency(10);
  effect->set_waveAmplitude(0.05);
  effect->set_waveSpeed(1);
  const std::vector<uint32_t> gl = draw(*effect);
  // No displacement is expected, so the border pixels can be checked too; steps of 7 reach both 0
  // and 63.
  for (int y = 0; y < kSize; y += 7) {
    for (int x = 0; x < kSize; x += 7) EXPECT_EQ(gl[y * kSize + x] & 0xFFFFFF, texel(x, y) & 0xFFFFFF);
  }
}

// A text is no clock time and a number outside the shapes is no shape: both
// are refused by name, and the effect keeps what it had.
TEST(WiggleEffectTest, ByNameAWrongKindOfValueIsRefused) {
  WiggleEffect::registerClass();
  auto effect = rt::make<WiggleEffect>();
  const rt::Dynamic target(effect);
  const std::vector<rt::Dynamic> text{rt::Dynamic("soon")};
  EXPECT_THROW(rt::Reflect::callMethod(target, "update", text), rt::Error);
  // The refusal must come before the clock is touched.
  EXPECT_EQ(values(effect->shader->uTime()), std::vector<double>{0});
  // Stricter than calling the setter from C++, where an out-of-range number is accepted and sent
  // to the shader as -1.
  EXPECT_THROW(rt::Reflect::setProperty(target, "effectType", rt::Dynamic(12345)), rt::Error);
  EXPECT_THROW(rt::Reflect::setProperty(target, "waveSpeed", rt::Dynamic("fast")), rt::Error);
  EXPECT_EQ(effect->effectType, WiggleEffectType::DREAMY);
  const std::vector<rt::Dynamic> quarter{rt::Dynamic(0.25)};
  // After the refused calls the effect still works, and the clock counts from 0.
  rt::Reflect::callMethod(target, "update", quarter);
  EXPECT_EQ(values(effect->shader->uTime()), std::vector<double>{0.25});
}


}  // namespace
}  // namespace beatwick
