/*
 * Converts colours between one packed ARGB integer and separate channels, colour models and text.
 * The float setters scale to 0-255 and join the integer setters in setChannel, which clamps the
 * value and replaces one byte. The HSB and HSL setters reduce their input to a hue, a chroma and a
 * match value, and setHSChromaMatch turns those into red, green and blue. Nothing but the packed
 * integer is stored, so hue, saturation and the ink values are worked out afresh at each read, and
 * a value written through the 8-bit channels can read back slightly different.
 */
#include "brindlekit/util/BkColor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "brindlekit/math/BkMath.h"
#include "brindlekit/math/Int32.h"

namespace brindlekit {

namespace {

// The bits stay as they are while the number may turn negative: 0xFF000000 becomes -16777216.
constexpr int32_t argb(uint32_t bits) { return static_cast<int32_t>(bits); }

// Float channel (0 to 1) to its 0-255 value: halves round up; NaN gives 0.
int32_t channelOf(double value) { return BkColor::boundChannel(roundToInt32(value * 255)); }

// Remainder that keeps the sign of the dividend.
double signedRemainder(double value, double divisor) { return std::fmod(value, divisor); }

// Codes 9 to 13 run from tab to carriage return; comparing them directly keeps the result
// independent of the locale.
bool isWhiteSpace(char c) { return c == ' ' || (c >= 9 && c <= 13); }

// Gives -1 for a character that is not a hex digit, which fromString uses to reject the text
// before it adds up digits. The cast to unsigned char is needed because toupper is undefined for
// negative values other than EOF.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

std::string formatNumber(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

// Writes exactly two digits, high half first, so that small channels keep their leading zero: 10
// gives 0A.
void appendHex(std::string& out, int32_t channel) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += kDigits[(channel >> 4) & 0xF];
  out += kDigits[channel & 0xF];
}

}  // namespace

const BkColor BkColor::TRANSPARENT = argb(0x00000000);
const BkColor BkColor::WHITE = argb(0xFFFFFFFF);
const BkColor BkColor::GRAY = argb(0xFF808080);
const BkColor BkColor::BLACK = argb(0xFF000000);
const BkColor BkColor::GREEN = argb(0xFF008000);
const BkColor BkColor::LIME = argb(0xFF00FF00);
const BkColor BkColor::YELLOW = argb(0xFFFFFF00);
const BkColor BkColor::ORANGE = argb(0xFFFFA500);
const BkColor BkColor::RED = argb(0xFFFF0000);
const BkColor BkColor::PURPLE = argb(0xFF800080);
const BkColor BkColor::BLUE = argb(0xFF0000FF);
const BkColor BkColor::BROWN = argb(0xFF8B4513);
const BkColor BkColor::PINK = argb(0xFFFFC0CB);
const BkColor BkColor::MAGENTA = argb(0xFFFF00FF);
const BkColor BkColor::CYAN = argb(0xFF00FFFF);

// The caller gets the live table, not a copy: an entry added or changed here affects later
// fromString calls. There is no lock around it.
std::vector<std::pair<std::string, BkColor>>& BkColor::colorLookup() {
  // Built on first use, so it never depends on the order of static set-up.
  static std::vector<std::pair<std::string, BkColor>> lookup{
      {"TRANSPARENT", argb(0x00000000)}, {"WHITE", argb(0xFFFFFFFF)},
      {"GRAY", argb(0xFF808080)},        {"BLACK", argb(0xFF000000)},
      {"GREEN", argb(0xFF008000)},       {"LIME", argb(0xFF00FF00)},
      {"YELLOW", argb(0xFFFFFF00)},      {"ORANGE", argb(0xFFFFA500)},
      {"RED", argb(0xFFFF0000)},         {"PURPLE", argb(0xFF800080)},
      {"BLUE", argb(0xFF0000FF)},        {"BROWN", argb(0xFF8B4513)},
      {"PINK", argb(0xFFFFC0CB)},        {"MAGENTA", argb(0xFFFF00FF)},
      {"CYAN", argb(0xFF00FFFF)},
  };
  return lookup;
}

// Out-of-range channels saturate instead of wrapping: 300 becomes 255 and -5 becomes 0.
int32_t BkColor::boundChannel(int32_t value) { return value > 255 ? 255 : (value < 0 ? 0 : value); }

BkColor BkColor::fromRGB(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
  return BkColor().setRGB(red, green, blue, alpha);
}

BkColor BkColor::fromRGBFloat(double red, double green, double blue, double alpha) {
  return BkColor().setRGBFloat(red, green, blue, alpha);
}

BkColor BkColor::fromCMYK(double cyan, double magenta, double yellow, double black, double alpha) {
  return BkColor().setCMYK(cyan, magenta, yellow, black, alpha);
}

// A hue that is NaN or infinite makes the setter return early, so the result is then the default
// colour, 0. The same holds for fromHSL.
BkColor BkColor::fromHSB(double hue, double saturation, double brightness, double alpha) {
  return BkColor().setHSB(hue, saturation, brightness, alpha);
}

BkColor BkColor::fromHSL(double hue, double saturation, double lightness, double alpha) {
  return BkColor().setHSL(hue, saturation, lightness, alpha);
}

// Tries the hex forms first and then the name table; text that matches neither gives nullopt.
std::optional<BkColor> BkColor::fromString(std::string_view text) {
  while (!text.empty() && isWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isWhiteSpace(text.back())) text.remove_suffix(1);

  std::string_view digits;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    digits = text.substr(2);
  } else if (text.size() > 1 && text[0] == '#') {
    digits = text.substr(1);
  }
  // Without a prefix digits stays empty and this is false, so plain names go on to the lookup. So
  // does a malformed number such as #FFF, which then fails unless the table has an entry of that
  // name.
  bool hex = (digits.size() == 6 || digits.size() == 8) &&
             std::all_of(digits.begin(), digits.end(), [](char c) { return hexDigit(c) >= 0; });
  if (hex) {
    uint32_t bits = 0;
    // The first digit ends up highest: #FF8000 gives 0x00FF8000, and the line below adds full
    // alpha to make 0xFFFF8000.
    for (char c : digits) bits = (bits << 4) | static_cast<uint32_t>(hexDigit(c));
    if (digits.size() == 6) bits |= 0xFF000000u;
    return BkColor(argb(bits));
  }

  std::string name = upperCase(text);
  // Both sides are put in upper case, so keys added in mixed case match too. With duplicate names
  // the first entry wins.
  for (const auto& [key, color] : colorLookup()) {
    if (upperCase(key) == name) return color;
  }
  return std::nullopt;
}

std::vector<BkColor> BkColor::getHSBColorWheel(int32_t alpha) {
  std::vector<BkColor> wheel;
  wheel.reserve(360);
  // fromHSB takes alpha from 0 to 1, so the 0-255 argument is scaled down here.
  for (int32_t hue = 0; hue < 360; ++hue) wheel.push_back(fromHSB(hue, 1, 1, alpha / 255.0));
  return wheel;
}

// Blends each channel, alpha included, on a straight line: 0 and 200 at factor 0.5 give 100. The
// factor is not limited to 0-1; beyond it the line is extended and each channel is clamped.
BkColor BkColor::interpolate(BkColor color1, BkColor color2, double factor) {
  auto blend = [factor](int32_t c1, int32_t c2) {
    return boundChannel(toInt32((c2 - c1) * factor + c1));
  };
  return fromRGB(blend(color1.get_red(), color2.get_red()),
                 blend(color1.get_green(), color2.get_green()),
                 blend(color1.get_blue(), color2.get_blue()),
                 blend(color1.get_alpha(), color2.get_alpha()));
}

std::vector<BkColor> BkColor::gradient(BkColor color1, BkColor color2, int32_t steps,
                                       const std::function<double(double)>& ease) {
  std::vector<BkColor> colors;
  if (steps <= 0) return colors;
  colors.reserve(static_cast<size_t>(steps));
  // Dividing by steps - 1 makes the last entry reach t = 1, so both end colours are included: five
  // steps use 0, 0.25, 0.5, 0.75 and 1. The ease function may return values outside 0-1, as
  // interpolate clamps the channels.
  for (int32_t i = 0; i < steps; ++i) {
    // A single step is the start colour, not a blend by 0/0.
    double t = steps == 1 ? 0 : static_cast<double>(i) / (steps - 1);
    colors.push_back(interpolate(color1, color2, ease ? ease(t) : t));
  }
  return colors;
}

// The alpha of both operands is ignored: fromRGB falls back to 255, so the sum is opaque. The same
// goes for subtract and multiply.
BkColor BkColor::add(BkColor lhs, BkColor rhs) {
  return fromRGB(std::min(lhs.get_red() + rhs.get_red(), 255),
                 std::min(lhs.get_green() + rhs.get_green(), 255),
                 std::min(lhs.get_blue() + rhs.get_blue(), 255));
}

BkColor BkColor::subtract(BkColor lhs, BkColor rhs) {
  return fromRGB(std::max(lhs.get_red() - rhs.get_red(), 0),
                 std::max(lhs.get_green() - rhs.get_green(), 0),
                 std::max(lhs.get_blue() - rhs.get_blue(), 0));
}

// Works on the 0-1 scale, so white leaves the other colour's channels as they are and black gives
// black: 128 times 128 is about 0.252, stored as 64.
BkColor BkColor::multiply(BkColor lhs, BkColor rhs) {
  return fromRGBFloat(lhs.get_redFloat() * rhs.get_redFloat(),
                      lhs.get_greenFloat() * rhs.get_greenFloat(),
                      lhs.get_blueFloat() * rhs.get_blueFloat());
}

// Keeps HSB saturation, brightness and alpha. A grey has saturation 0, so it stays the same grey
// at any hue.
BkColor BkColor::withHue(int32_t hue) const {
  return fromHSB(hue, get_saturation(), get_brightness(), get_alphaFloat());
}

// Harmonies work in whole degrees, so the fraction of the current hue is lost.
BkColor BkColor::getComplementHarmony() const {
  return withHue(BkMath::wrap(toInt32(get_hue()) + 180, 0, 359));
}

HarmonyColors BkColor::getAnalogousHarmony(int32_t threshold) const {
  int32_t hue = toInt32(get_hue());
  // The order follows the fields of HarmonyColors: warmer takes the lower hue, colder the higher
  // one.
  return {*this, withHue(BkMath::wrap(subtractInt32(hue, threshold), 0, 359)),
          withHue(BkMath::wrap(addInt32(hue, threshold), 0, 359))};
}

HarmonyColors BkColor::getSplitComplementHarmony(int32_t threshold) const {
  int32_t opposite = BkMath::wrap(toInt32(get_hue()) + 180, 0, 359);
  return {*this, withHue(BkMath::wrap(subtractInt32(opposite, threshold), 0, 359)),
          withHue(BkMath::wrap(addInt32(opposite, threshold), 0, 359))};
}

TriadicColors BkColor::getTriadicHarmony() const {
  BkColor color2 = withHue(BkMath::wrap(toInt32(get_hue()) + 120, 0, 359));
  // Starts from the hue read back from color2, which has been through 8-bit rounding, so it can
  // differ slightly from the original hue plus 240. For a grey the three colours are equal.
  BkColor color3 = withHue(BkMath::wrap(toInt32(color2.get_hue()) + 120, 0, 359));
  return {*this, color2, color3};
}

// Scales HSL lightness towards 0: lightness 0.5 with factor 0.2 becomes 0.4, and factor 1 gives
// black.
BkColor BkColor::getDarkened(double factor) const {
  factor = BkMath::bound(factor, 0, 1);
  BkColor copy = *this;
  copy.set_lightness(get_lightness() * (1 - factor));
  return copy;
}

BkColor BkColor::getLightened(double factor) const {
  factor = BkMath::bound(factor, 0, 1);
  double lightness = get_lightness();
  BkColor copy = *this;
  // Covers the given share of the distance left to white: lightness 0.5 with factor 0.2 becomes
  // 0.6, and factor 1 gives white.
  copy.set_lightness(lightness + (1 - lightness) * factor);
  return copy;
}

// The mask spares the alpha byte, so 0xFFFFA500 becomes 0xFF005AFF, and inverting twice restores
// the colour.
BkColor BkColor::getInverted() const { return BkColor(argb(bits() ^ 0x00FFFFFFu)); }

// The alpha byte becomes 0, so the result reads as fully transparent if it is used as a BkColor
// again.
BkColor BkColor::to24Bit() const { return BkColor(argb(bits() & 0x00FFFFFFu)); }

// With alpha and prefix the text can be read back by fromString unchanged; without alpha it comes
// back opaque.
std::string BkColor::toHexString(bool alpha, bool prefix) const {
  std::string text = prefix ? "0x" : "";
  if (alpha) appendHex(text, get_alpha());
  appendHex(text, get_red());
  appendHex(text, get_green());
  appendHex(text, get_blue());
  return text;
}

std::string BkColor::toWebString() const { return std::string("#") + toHexString(false, false); }

std::string BkColor::getColorInfo() const {
  auto rounded = [](double value) { return formatNumber(BkMath::roundDecimal(value, 2)); };
  return toHexString(true, true) + "\nAlpha: " + std::to_string(get_alpha()) +
         " Red: " + std::to_string(get_red()) + " Green: " + std::to_string(get_green()) +
         " Blue: " + std::to_string(get_blue()) + "\nHue: " + rounded(get_hue()) +
         " Saturation: " + rounded(get_saturation()) + " Brightness: " +
         rounded(get_brightness()) + " Lightness: " + rounded(get_lightness());
}

BkColor& BkColor::setRGB(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
  set_red(red);
  set_green(green);
  set_blue(blue);
  set_alpha(alpha);
  return *this;
}

BkColor& BkColor::setRGBFloat(double red, double green, double blue, double alpha) {
  set_redFloat(red);
  set_greenFloat(green);
  set_blueFloat(blue);
  set_alphaFloat(alpha);
  return *this;
}

// Black scales down what each ink lets through: cyan 0 with black 0.5 leaves red at 0.5, stored as
// 128.
BkColor& BkColor::setCMYK(double cyan, double magenta, double yellow, double black,
                          double alpha) {
  set_redFloat((1 - cyan) * (1 - black));
  set_greenFloat((1 - magenta) * (1 - black));
  set_blueFloat((1 - yellow) * (1 - black));
  set_alphaFloat(alpha);
  return *this;
}

// Brightness is the largest channel and the match value the smallest: brightness 1 with saturation
// 0.5 gives channels between 0.5 and 1.
BkColor& BkColor::setHSB(double hue, double saturation, double brightness, double alpha) {
  double chroma = brightness * saturation;
  return setHSChromaMatch(hue, chroma, brightness - chroma, alpha);
}

// Lightness lies midway between the largest and smallest channel, so the possible chroma peaks at
// 0.5 and falls to 0 at black and white. Lightness 0.25 with saturation 1 gives chroma 0.5 and
// match 0.
BkColor& BkColor::setHSL(double hue, double saturation, double lightness, double alpha) {
  double chroma = (1 - std::fabs(2 * lightness - 1)) * saturation;
  return setHSChromaMatch(hue, chroma, lightness - chroma / 2, alpha);
}

BkColor& BkColor::setHSChromaMatch(double hue, double chroma, double match, double alpha) {
  if (!std::isfinite(hue)) return *this;
  // Any angle names a hue: -90 degrees is 270, 360 is 0.
  double degrees = signedRemainder(hue, 360);
  if (degrees < 0) degrees += 360;
  double h = degrees / 60;
  // The middle channel rises and falls across the 60-degree sectors: hue 30 gives h 0.5 and x of
  // half the chroma, so red is full and green half.
  double x = chroma * (1 - std::fabs(signedRemainder(h, 2) - 1));
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0: r = chroma; g = x; break;
    case 1: r = x; g = chroma; break;
    case 2: g = chroma; b = x; break;
    case 3: g = x; b = chroma; break;
    case 4: r = x; b = chroma; break;
    default: r = chroma; b = x; break;  // 5, and 6 when degrees rounds up to 360
  }
  // Adding the match value to the three channels lifts the lowest from 0 to its final level
  // without changing the hue.
  return setRGBFloat(r + match, g + match, b + match, alpha);
}

double BkColor::maxColor() const {
  return std::max({get_redFloat(), get_greenFloat(), get_blueFloat()});
}

double BkColor::minColor() const {
  return std::min({get_redFloat(), get_greenFloat(), get_blueFloat()});
}

// Clamping before the shift keeps an oversized value from spilling into the neighbouring channel;
// the other three bytes are kept.
void BkColor::setChannel(int shift, int32_t channelValue) {
  uint32_t mask = 0xFFu << shift;
  uint32_t updated = (bits() & ~mask) | (static_cast<uint32_t>(boundChannel(channelValue)) << shift);
  value_ = argb(updated);
}

// Returns the argument, not what was stored: 300 stores 255 and returns 300. The other setters
// also hand back their argument.
int32_t BkColor::set_red(int32_t value) {
  setChannel(16, value);
  return value;
}

int32_t BkColor::set_green(int32_t value) {
  setChannel(8, value);
  return value;
}

int32_t BkColor::set_blue(int32_t value) {
  setChannel(0, value);
  return value;
}

int32_t BkColor::set_alpha(int32_t value) {
  setChannel(24, value);
  return value;
}

// Storing rounds to a byte, so 0.5 becomes 128 and reads back as about 0.502.
double BkColor::set_redFloat(double value) {
  setChannel(16, channelOf(value));
  return value;
}

double BkColor::set_greenFloat(double value) {
  setChannel(8, channelOf(value));
  return value;
}

double BkColor::set_blueFloat(double value) {
  setChannel(0, channelOf(value));
  return value;
}

double BkColor::set_alphaFloat(double value) {
  setChannel(24, channelOf(value));
  return value;
}

double BkColor::get_black() const { return 1 - get_brightness(); }

// Black has no ink colour of its own: its cyan, magenta and yellow read 0.
double BkColor::get_cyan() const {
  double brightness = get_brightness();
  // This equals (brightness - red) / brightness, the share of red missing against the strongest
  // channel. Brightness 0 would divide 0 by 0.
  return brightness == 0 ? 0 : (1 - get_redFloat() - get_black()) / brightness;
}

double BkColor::get_magenta() const {
  double brightness = get_brightness();
  return brightness == 0 ? 0 : (1 - get_greenFloat() - get_black()) / brightness;
}

double BkColor::get_yellow() const {
  double brightness = get_brightness();
  return brightness == 0 ? 0 : (1 - get_blueFloat() - get_black()) / brightness;
}

double BkColor::set_cyan(double value) {
  // The getters run before setCMYK changes a channel, so the other inks still come from the old
  // colour.
  setCMYK(value, get_magenta(), get_yellow(), get_black(), get_alphaFloat());
  return value;
}

double BkColor::set_magenta(double value) {
  setCMYK(get_cyan(), value, get_yellow(), get_black(), get_alphaFloat());
  return value;
}

double BkColor::set_yellow(double value) {
  setCMYK(get_cyan(), get_magenta(), value, get_black(), get_alphaFloat());
  return value;
}

// A value of 1 zeroes the channels and with them the ink ratios, so lowering black afterwards
// yields a grey, not the former colour.
double BkColor::set_black(double value) {
  setCMYK(get_cyan(), get_magenta(), get_yellow(), value, get_alphaFloat());
  return value;
}

double BkColor::get_hue() const {
  double r = get_redFloat(), g = get_greenFloat(), b = get_blueFloat();
  double max = maxColor();
  double delta = max - minColor();
  // Greys leave here, before the divisions by delta below.
  if (delta == 0) return 0;
  double hue;
  // The exact comparison is sound because max is a copy of one of these values. The strongest
  // channel picks the base of 0, 120 or 240 degrees and the other two shift it by up to 60:
  // 0xFFFFA500 gives 60 * 0.647, about 38.8.
  if (max == r) {
    hue = 60 * ((g - b) / delta);
  } else if (max == g) {
    hue = 60 * ((b - r) / delta + 2);
  } else {
    hue = 60 * ((r - g) / delta + 4);
  }
  // Reds with more blue than green come out negative: 0xFFFF0080 gives about -30.1, returned as
  // 329.9.
  return hue < 0 ? hue + 360 : hue;
}

double BkColor::get_saturation() const {
  double max = maxColor();
  return max == 0 ? 0 : (max - minColor()) / max;
}

// Undoes the chroma formula of setHSL, since max + min is twice the lightness. The spread is 0 for
// black and white, which have no chroma to measure.
double BkColor::hslSaturation() const {
  double max = maxColor();
  double min = minColor();
  double spread = 1 - std::fabs(max + min - 1);
  return spread == 0 ? 0 : (max - min) / spread;
}

double BkColor::get_brightness() const { return maxColor(); }

double BkColor::get_lightness() const { return (maxColor() + minColor()) / 2; }

double BkColor::set_hue(double value) {
  setHSB(value, get_saturation(), get_brightness(), get_alphaFloat());
  return value;
}

// A grey reads hue 0, so giving it saturation turns it towards red.
double BkColor::set_saturation(double value) {
  setHSB(get_hue(), value, get_brightness(), get_alphaFloat());
  return value;
}

// Black reads saturation 0, so raising its brightness gives a grey.
double BkColor::set_brightness(double value) {
  setHSB(get_hue(), get_saturation(), value, get_alphaFloat());
  return value;
}

double BkColor::set_lightness(double value) {
  // setHSL needs the HSL saturation; get_saturation returns the HSB one, which would shift the
  // colour even when the lightness is unchanged.
  setHSL(get_hue(), hslSaturation(), value, get_alphaFloat());
  return value;
}

}  // namespace brindlekit
