/*
 * Checks a 32-bit ARGB colour type: building it from channels, text and hue models, reading its
 * components, and deriving new colours from it. Expected values are written as hex literals and
 * compared as hex text. Channels are stored in 8 bits, so much of what is pinned down here is
 * rounding, clamping and what happens where a hue or ratio is undefined, as for black and greys.
 * Blends cut fractions off while the float constructors round, and the expected values depend on
 * that difference.
 */
#include "brindlekit/util/BkColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace brindlekit {
namespace {

// Literals with a high alpha do not fit a signed 32-bit integer. The cast keeps their bits, so
// 0xFFFFFFFF becomes -1.
constexpr int32_t c(uint32_t bits) { return static_cast<int32_t>(bits); }

// Prints colours as hex in failure messages.
std::string hex(BkColor color) { return color.toHexString(); }

// Takes the expected colour as raw bits and expands to a plain EXPECT_EQ, so a message can be
// added with <<.
#define EXPECT_COLOR(actual, expected) EXPECT_EQ(hex(actual), hex(BkColor(c(expected))))

TEST(BkColorTest, ChannelConstructors) {
  // Out-of-range channels are clamped, 300 to 255 and -5 to 0, instead of spilling into the next
  // byte. Alpha is the optional fourth argument and defaults to opaque.
  EXPECT_COLOR(BkColor::fromRGB(300, -5, 128), 0xFFFF0080);
  EXPECT_COLOR(BkColor::fromRGB(1, 2, 3, 4), 0x04010203);
  // 0.5 * 255 is 127.5 and rounds up to 128, or 0x80.
  EXPECT_COLOR(BkColor::fromRGBFloat(0.5, 0, 0), 0xFF800000);
  // NaN counts as 0, while 2 and -1 are clamped to 1 and 0.
  EXPECT_COLOR(BkColor::fromRGBFloat(NAN, 2, -1, 0.5), 0x8000FF00);
  EXPECT_EQ(static_cast<int32_t>(BkColor::WHITE), -1);
  EXPECT_EQ(static_cast<int32_t>(BkColor::BLACK), -16777216);
  EXPECT_COLOR(BkColor(c(0x80FF0000)).to24Bit(), 0x00FF0000);
  // Inverting leaves alpha at 0x80.
  EXPECT_COLOR(BkColor(c(0x80FF0000)).getInverted(), 0x8000FFFF);
}

TEST(BkColorTest, ChannelPropertiesChangeOnlyTheirChannel) {
  BkColor color(c(0x11223344));
  // The setter returns the value it was given, 999, though the channel stores 255.
  EXPECT_EQ(color.set_red(999), 999);
  EXPECT_COLOR(color, 0x11FF3344);
  color.set_alpha(-1);
  EXPECT_COLOR(color, 0x00FF3344);
  color.set_greenFloat(1);
  EXPECT_COLOR(color, 0x00FFFF44);
  color.set_blueFloat(0.5);
  EXPECT_COLOR(color, 0x00FFFF80);
  EXPECT_EQ(color.get_red(), 255);
  // The 0.5 written above reads back as about 0.502, since only the 8-bit value 128 is kept.
  EXPECT_DOUBLE_EQ(color.get_blueFloat(), 128 / 255.0);
}

TEST(BkColorTest, FromString) {
  struct Case {
    const char* text;
    std::optional<uint32_t> expected;
  };
  // Six digits imply alpha 0xFF and eight digits carry their own alpha. Names are matched after
  // trimming and without regard to case. Other digit counts, such as the three-digit short form,
  // give no value.
  const Case cases[] = {
      {"#FF0000", 0xFFFF0000},  {"0x80ff0000", 0x80FF0000}, {"0X00ff00", 0xFF00FF00},
      {"  red\t\n", 0xFFFF0000}, {"Red", 0xFFFF0000},        {"transparent", 0x00000000},
      {"#F00", std::nullopt},   {"0x12345", std::nullopt},  {"crimson", std::nullopt},
      {"#GG0000", std::nullopt}, {"", std::nullopt},         {"0x", std::nullopt},
      {"#12345678", 0x12345678},
  };
  for (const Case& k : cases) {
    std::optional<BkColor> parsed = BkColor::fromString(k.text);
    // Stops the test on a mismatch, before either optional is read.
    ASSERT_EQ(parsed.has_value(), k.expected.has_value()) << k.text;
    if (parsed) {
      EXPECT_COLOR(*parsed, *k.expected) << k.text;
    }
  }
}

TEST(BkColorTest, HueModels) {
  struct Case {
    double hue, saturation, value;
    bool hsl;
    uint32_t expected;
  };
  // Hues wrap into one turn, so -30 and 690 both mean 330 and 360 means 0. For HSL (210, 0.5, 0.4)
  // the chroma is (1 - |2 * 0.4 - 1|) * 0.5 = 0.4, which puts the channels at 0.2, 0.4 and 0.6:
  // 0x33, 0x66 and 0x99.
  const Case cases[] = {
      {360, 1, 1, false, 0xFFFF0000}, {120, 1, 1, false, 0xFF00FF00},
      {240, 1, 0.5, true, 0xFF0000FF}, {30, 1, 1, false, 0xFFFF8000},
      {-90, 1, 1, false, 0xFF8000FF},  // a negative angle names the hue 270
      {-30, 1, 1, false, 0xFFFF0080},  {690, 1, 1, false, 0xFFFF0080},
      {0, 0, 0.5, false, 0xFF808080},  {210, 0.5, 0.4, true, 0xFF336699},
  };
  for (const Case& k : cases) {
    BkColor color = k.hsl ? BkColor::fromHSL(k.hue, k.saturation, k.value)
                          : BkColor::fromHSB(k.hue, k.saturation, k.value);
    EXPECT_COLOR(color, k.expected) << k.hue;
  }
  BkColor unchanged(c(0x12345678));
  // A NaN hue leaves the whole colour as it was, alpha included.
  unchanged.setHSB(NAN, 1, 1, 1);
  EXPECT_COLOR(unchanged, 0x12345678);
  // Red is (1 - 0) * (1 - 0.5) = 0.5, which rounds to 0x80; full magenta and yellow remove green
  // and blue.
  EXPECT_COLOR(BkColor::fromCMYK(0, 1, 1, 0.5), 0xFF800000);
}

TEST(BkColorTest, ReadOuts) {
  struct Case {
    uint32_t color;
    double hue, saturation, brightness, lightness;
  };
  // Saturation follows the HSB model. 0xFF336699 has channels 0.2, 0.4 and 0.6, so it is (0.6 -
  // 0.2) / 0.6, where HSL would give 0.5. Lightness is the mean of the extremes, 0.4. The hue of
  // 0xFFFF8000 is about 30.12, not 30, because its green is 128 and not 127.5.
  const Case cases[] = {
      {0xFF808080, 0, 0, 128 / 255.0, 128 / 255.0},
      {0xFFFFFF00, 60, 1, 1, 0.5},
      {0xFF00FF00, 120, 1, 1, 0.5},
      {0xFF336699, 210, 0.4 / 0.6, 0.6, 0.4},
      {0xFFFF8000, 60 * 128 / 255.0, 1, 1, 0.5},
      {0xFF000000, 0, 0, 0, 0},  // no NaN for black
  };
  for (const Case& k : cases) {
    BkColor color(c(k.color));
    EXPECT_NEAR(color.get_hue(), k.hue, 1e-9) << hex(color);
    EXPECT_NEAR(color.get_saturation(), k.saturation, 1e-9) << hex(color);
    EXPECT_NEAR(color.get_brightness(), k.brightness, 1e-9) << hex(color);
    EXPECT_NEAR(color.get_lightness(), k.lightness, 1e-9) << hex(color);
  }
  BkColor black(c(0xFF000000));
  // Cyan is a share of the light left after black. For pure black that would be 0 / 0, and it must
  // read as 0.
  EXPECT_EQ(black.get_cyan(), 0);
  EXPECT_EQ(black.get_black(), 1);
  BkColor teal(c(0xFF008080));
  EXPECT_NEAR(teal.get_cyan(), 1, 1e-12);
  EXPECT_NEAR(teal.get_magenta(), 0, 1e-12);
  EXPECT_NEAR(teal.get_black(), 1 - 128 / 255.0, 1e-12);
}

// Writing a component back as it reads must not move the colour: the getter
// and the setter of each component belong to one model.
TEST(BkColorTest, ComponentsWrittenBackUnchangedKeepTheColour) {
  using Setter = std::function<void(BkColor&)>;
  const std::pair<const char*, Setter> setters[] = {
      {"hue", [](BkColor& k) { k.set_hue(k.get_hue()); }},
      {"saturation", [](BkColor& k) { k.set_saturation(k.get_saturation()); }},
      {"brightness", [](BkColor& k) { k.set_brightness(k.get_brightness()); }},
      {"lightness", [](BkColor& k) { k.set_lightness(k.get_lightness()); }},
      {"cyan", [](BkColor& k) { k.set_cyan(k.get_cyan()); }},
      {"black", [](BkColor& k) { k.set_black(k.get_black()); }},
  };
  // Black, white and the grey have no hue, and black no saturation either, so a setter that
  // rebuilds the colour from its components has to cope with those zeros.
  for (uint32_t bits : {0xFF336699u, 0x80FFA500u, 0xFF123456u, 0xFF000000u, 0xFFFFFFFFu,
                        0x40808080u, 0xFFFF8000u, 0xFF8B4513u}) {
    for (const auto& [name, set] : setters) {
      BkColor color(c(bits));
      set(color);
      EXPECT_COLOR(color, bits) << name;
    }
  }
  BkColor black(c(0xFF000000));
  // The other inks of black read as 0, so taking the black away leaves white.
  black.set_black(0);
  EXPECT_COLOR(black, 0xFFFFFFFF);
}

TEST(BkColorTest, Harmonies) {
  EXPECT_COLOR(BkColor::YELLOW.getComplementHarmony(), 0xFF0000FF);
  EXPECT_COLOR(BkColor(c(0xFF808080)).getComplementHarmony(), 0xFF808080);
  EXPECT_COLOR(BkColor::BLACK.getComplementHarmony(), 0xFF000000);
  BkColor hue200 = BkColor::fromHSB(200, 1, 1);
  // 200 + 180 wraps to 20. The wide margin allows for the hue shifting when channels are rounded
  // to 8 bits.
  EXPECT_NEAR(hue200.getComplementHarmony().get_hue(), 20, 0.5);

  // The default threshold is 30 degrees: warmer subtracts it from the hue and colder adds it.
  HarmonyColors analogous = BkColor::RED.getAnalogousHarmony();
  EXPECT_COLOR(analogous.original, 0xFFFF0000);
  EXPECT_COLOR(analogous.warmer, 0xFFFF0080);  // hue 330
  EXPECT_COLOR(analogous.colder, 0xFFFF8000);  // hue 30
  HarmonyColors split = BkColor::RED.getSplitComplementHarmony(60);
  EXPECT_COLOR(split.warmer, 0xFF00FF00);  // 180 - 60
  EXPECT_COLOR(split.colder, 0xFF0000FF);  // 180 + 60
  TriadicColors triad = BkColor::fromRGB(255, 0, 0, 128).getTriadicHarmony();
  EXPECT_COLOR(triad.color1, 0x80FF0000);
  EXPECT_COLOR(triad.color2, 0x8000FF00);
  EXPECT_COLOR(triad.color3, 0x800000FF);
}

TEST(BkColorTest, DarkenAndLighten) {
  struct Case {
    uint32_t color;
    double factor;
    uint32_t darkened, lightened;
  };
  // Darkening multiplies lightness by 1 - factor, and lightening moves it that share of the way to
  // 1. Red has lightness 0.5: 0.4 gives a red of 0.8, or 0xCC, and 0.6 gives the other channels
  // 0.2, or 0x33. A negative factor counts as 0.
  const Case cases[] = {
      {0xFFFF0000, 0.2, 0xFFCC0000, 0xFFFF3333},
      // HSL (210, 0.5, 0.4): darkened to lightness 0.32, lightened to 0.52.
      {0xFF336699, 0.2, 0xFF29527A, 0xFF4785C2},
      {0x80FF0000, 5, 0x80000000, 0x80FFFFFF},  // the factor is clamped to 1
      {0xFFFF0000, -1, 0xFFFF0000, 0xFFFF0000},
  };
  for (const Case& k : cases) {
    BkColor color(c(k.color));
    EXPECT_COLOR(color.getDarkened(k.factor), k.darkened) << hex(color);
    EXPECT_COLOR(color.getLightened(k.factor), k.lightened) << hex(color);
    EXPECT_COLOR(color, k.color);  // the original is untouched
  }
}

TEST(BkColorTest, BlendsAndArithmetic) {
  // The default blend is halfway, and 127.5 is cut to 127, or 0x7F.
  EXPECT_COLOR(BkColor::interpolate(c(0xFF000000), c(0xFFFFFFFF)), 0xFF7F7F7F);
  // A quarter of the way, alpha is 63.75, cut to 0x3F, and red is 191.25, cut to 0xBF. Alpha is
  // blended like the other channels.
  EXPECT_COLOR(BkColor::interpolate(c(0x00FF0000), c(0xFF0000FF), 0.25), 0x3FBF003F);
  EXPECT_COLOR(BkColor::add(c(0xFF808080), c(0xFF808080)), 0xFFFFFFFF);
  // Each colour channel stops at 0 instead of wrapping. Alpha is not subtracted: the result is
  // opaque.
  EXPECT_COLOR(BkColor::subtract(c(0x80102030), c(0xFF203040)), 0xFF000000);
  // Channels multiply as fractions of 255: 128 * 128 / 255 is 64.25, cut to 0x40. The result is
  // opaque although both inputs have alpha 0.
  EXPECT_COLOR(BkColor::multiply(c(0x00FF8000), c(0x00808080)), 0xFF804000);
}

TEST(BkColorTest, Gradient) {
  EXPECT_TRUE(BkColor::gradient(c(0xFF000000), c(0xFFFFFFFF), 0).empty());
  EXPECT_TRUE(BkColor::gradient(c(0xFF000000), c(0xFFFFFFFF), -3).empty());
  auto three = BkColor::gradient(c(0xFF000000), c(0xFFFFFFFF), 3);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_COLOR(three[0], 0xFF000000);
  EXPECT_COLOR(three[1], 0xFF7F7F7F);
  EXPECT_COLOR(three[2], 0xFFFFFFFF);
  auto one = BkColor::gradient(c(0xFF102030), c(0xFFFFFFFF), 1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_COLOR(one[0], 0xFF102030);  // the start colour, not a blend by 0/0
  // The easing function gets the position 0.5 and returns 0.25, and 63.75 is cut to 0x3F.
  auto eased = BkColor::gradient(c(0xFF000000), c(0xFFFFFFFF), 3, [](double t) { return t * t; });
  EXPECT_COLOR(eased[1], 0xFF3F3F3F);
}

TEST(BkColorTest, TextForms) {
  BkColor color(c(0xFF0A0B0C));
  // The first flag adds the alpha digits and the second the 0x prefix.
  EXPECT_EQ(color.toHexString(false, false), "0A0B0C");
  EXPECT_EQ(color.toHexString(true, false), "FF0A0B0C");
  EXPECT_EQ(color.toHexString(), "0xFF0A0B0C");
  EXPECT_EQ(color.toWebString(), "#0A0B0C");
  // Values are rounded to two decimals without trailing zeros: 0.667 prints as 0.67 and 0.60 as
  // 0.6.
  EXPECT_EQ(BkColor(c(0xFF336699)).getColorInfo(),
            "0xFF336699\nAlpha: 255 Red: 51 Green: 102 Blue: 153\n"
            "Hue: 210 Saturation: 0.67 Brightness: 0.6 Lightness: 0.4");
  EXPECT_EQ(BkColor(c(0x80FFA500)).getColorInfo(),
            "0x80FFA500\nAlpha: 128 Red: 255 Green: 165 Blue: 0\n"
            "Hue: 38.82 Saturation: 1 Brightness: 1 Lightness: 0.5");
}

TEST(BkColorTest, ColorWheel) {
  auto wheel = BkColor::getHSBColorWheel();
  ASSERT_EQ(wheel.size(), 360u);
  EXPECT_COLOR(wheel[0], 0xFFFF0000);
  EXPECT_COLOR(wheel[120], 0xFF00FF00);
  EXPECT_COLOR(wheel[240], 0xFF0000FF);
  // The argument is the alpha of the entries; at 0 the colour channels are still filled in. The
  // index is the hue in degrees, so entry 60 is yellow.
  EXPECT_COLOR(BkColor::getHSBColorWheel(0)[60], 0x00FFFF00);
}

}  // namespace
}  // namespace brindlekit
