#pragma once
// The engine's colour: one 32-bit ARGB value (alpha in bits 31-24, then red,
// green, blue), held as the engine's signed 32-bit integer. A plain value:
// construction, channel access, conversion and arithmetic allocate nothing.
//
// Read-outs follow the usual colour models: hue is the hexagonal HSB/HSL hue
// in degrees [0, 360); `saturation` is the HSB saturation (paired with
// `brightness`), while the HSL operations (`lightness`, darkening and
// lightening) use the HSL saturation, so that writing a component back
// unchanged leaves the colour unchanged. Colours without a defined hue or
// saturation (greys, black) read 0 for them, never NaN.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brindlekit {

struct HarmonyColors;
struct TriadicColors;

class BkColor {
 public:
  static const BkColor TRANSPARENT;
  static const BkColor WHITE;
  static const BkColor GRAY;
  static const BkColor BLACK;
  static const BkColor GREEN;
  static const BkColor LIME;
  static const BkColor YELLOW;
  static const BkColor ORANGE;
  static const BkColor RED;
  static const BkColor PURPLE;
  static const BkColor BLUE;
  static const BkColor BROWN;
  static const BkColor PINK;
  static const BkColor MAGENTA;
  static const BkColor CYAN;

  // Name to colour, in the order fromString searches it; the constants' names.
  static std::vector<std::pair<std::string, BkColor>>& colorLookup();

  constexpr BkColor(int32_t value = 0) : value_(value) {}  // NOLINT: converts freely
  constexpr operator int32_t() const { return value_; }   // NOLINT: keeps the bits

  static BkColor fromInt(int32_t value) { return BkColor(value); }
  static BkColor fromRGB(int32_t red, int32_t green, int32_t blue, int32_t alpha = 255);
  static BkColor fromRGBFloat(double red, double green, double blue, double alpha = 1);
  static BkColor fromCMYK(double cyan, double magenta, double yellow, double black,
                          double alpha = 1);
  static BkColor fromHSB(double hue, double saturation, double brightness, double alpha = 1);
  static BkColor fromHSL(double hue, double saturation, double lightness, double alpha = 1);
  // "0x" or "#" and 6 or 8 hex digits (6 digits: opaque), or a name of
  // colorLookup in any case; white space around it is ignored.
  static std::optional<BkColor> fromString(std::string_view text);
  // 360 colours of full saturation and brightness; alpha on the 0-255 scale.
  static std::vector<BkColor> getHSBColorWheel(int32_t alpha = 255);
  static BkColor interpolate(BkColor color1, BkColor color2, double factor = 0.5);
  static std::vector<BkColor> gradient(BkColor color1, BkColor color2, int32_t steps,
                                       const std::function<double(double)>& ease = nullptr);
  static BkColor add(BkColor lhs, BkColor rhs);
  static BkColor subtract(BkColor lhs, BkColor rhs);
  static BkColor multiply(BkColor lhs, BkColor rhs);
  static int32_t boundChannel(int32_t value);

  BkColor getComplementHarmony() const;
  HarmonyColors getAnalogousHarmony(int32_t threshold = 30) const;
  HarmonyColors getSplitComplementHarmony(int32_t threshold = 30) const;
  TriadicColors getTriadicHarmony() const;
  BkColor getDarkened(double factor = 0.2) const;
  BkColor getLightened(double factor = 0.2) const;
  BkColor getInverted() const;
  BkColor to24Bit() const;
  std::string toHexString(bool alpha = true, bool prefix = true) const;
  std::string toWebString() const;
  std::string getColorInfo() const;

  BkColor& setRGB(int32_t red, int32_t green, int32_t blue, int32_t alpha = 255);
  BkColor& setRGBFloat(double red, double green, double blue, double alpha = 1);
  BkColor& setCMYK(double cyan, double magenta, double yellow, double black, double alpha = 1);
  BkColor& setHSB(double hue, double saturation, double brightness, double alpha);
  BkColor& setHSL(double hue, double saturation, double lightness, double alpha);
  // Hue in degrees (any angle; NaN or infinity leaves the colour unchanged).
  BkColor& setHSChromaMatch(double hue, double chroma, double match, double alpha);
  double maxColor() const;
  double minColor() const;
  int32_t getThis() const { return value_; }
  void validate() const {}

  int32_t get_red() const { return channel(16); }
  int32_t get_green() const { return channel(8); }
  int32_t get_blue() const { return channel(0); }
  int32_t get_alpha() const { return channel(24); }
  int32_t set_red(int32_t value);
  int32_t set_green(int32_t value);
  int32_t set_blue(int32_t value);
  int32_t set_alpha(int32_t value);

  double get_redFloat() const { return get_red() / 255.0; }
  double get_greenFloat() const { return get_green() / 255.0; }
  double get_blueFloat() const { return get_blue() / 255.0; }
  double get_alphaFloat() const { return get_alpha() / 255.0; }
  double set_redFloat(double value);
  double set_greenFloat(double value);
  double set_blueFloat(double value);
  double set_alphaFloat(double value);

  double get_cyan() const;
  double get_magenta() const;
  double get_yellow() const;
  double get_black() const;
  double set_cyan(double value);
  double set_magenta(double value);
  double set_yellow(double value);
  double set_black(double value);

  double get_hue() const;
  double get_saturation() const;
  double get_brightness() const;
  double get_lightness() const;
  double set_hue(double value);
  double set_saturation(double value);
  double set_brightness(double value);
  double set_lightness(double value);

 private:
  int32_t channel(int shift) const { return static_cast<int32_t>((bits() >> shift) & 0xFF); }
  uint32_t bits() const { return static_cast<uint32_t>(value_); }
  void setChannel(int shift, int32_t channelValue);
  double hslSaturation() const;
  BkColor withHue(int32_t hue) const;

  int32_t value_;
};

// Colours around a colour's hue: the colour itself and its two neighbours.
struct HarmonyColors {
  BkColor original;
  BkColor warmer;
  BkColor colder;
};

// A colour and the two that split the hue circle in thirds with it.
struct TriadicColors {
  BkColor color1;
  BkColor color2;
  BkColor color3;
};

}  // namespace brindlekit
