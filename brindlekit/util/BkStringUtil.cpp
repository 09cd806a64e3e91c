/*
 * Formats times, money, byte counts, class names, tile data and debug values as text, and takes
 * apart web addresses and comma-separated numbers. Most functions stand alone, but a few form
 * chains: imageToCSV resolves its image for bitmapToCSV, which shares joinRows with arrayToCSV,
 * while class and enum names pass through formatPackage and getDomain starts from getHost. The
 * address patterns are static and remember their last match, so a group has to be read right after
 * the match it belongs to. Unusable input mostly gives an empty string or an absent value.
 */
#include "brindlekit/util/BkStringUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "brindlekit/math/BkMath.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/util/BkDebugText.h"
#include "brindlekit/util/LabelValuePair.h"
#include "display/BitmapData.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Error.h"
#include "runtime/Regex.h"
#include "runtime/Std.h"
#include "runtime/StringTools.h"

namespace brindlekit {

namespace {

std::string numberText(double value) { return rt::Std::string(rt::Dynamic(value)); }

// Two digits: "0" before values below 10.
std::string padded(int64_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// The -1 for any other character is what urlDecode tests before it trusts a "%" sequence.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" sequences become their bytes; a "%" not followed by two hex digits
// stays as it is.
std::string urlDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text: "%41" at the very end is decoded, "%4" is kept as it
    // is.
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, the byte for "A".
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Cells joined as rows of `width`: ", " between cells, a line feed before
// every row but the first. Values past the end of the data read as 0.
std::string joinRows(const std::vector<int32_t>& values, int32_t width, int32_t height) {
  std::string text;
  size_t index = 0;
  for (int32_t row = 0; row < height; ++row) {
    // The index runs on across rows, so 1, 2, 3, 4 with width 2 gives "1, 2" and then "3, 4" on
    // the next line.
    for (int32_t column = 0; column < width; ++column, ++index) {
      if (index > 0) text += column == 0 ? "\n" : ", ";
      text += std::to_string(index < values.size() ? values[index] : 0);
    }
  }
  return text;
}

// Turns each source pixel into a block of scale by scale pixels: at scale 3, pixel (1, 0) fills x
// 3 to 5 and y 0 to 2. The caller passes a scale of at least 2.
rt::Ref<display::BitmapData> scaledUp(const display::BitmapData& source, int32_t scale) {
  // The scale comes from callers by name: a scaled side past a whole number
  // is an error, not an overflowing multiplication (the bitmap refuses a
  // size past what it holds).
  const int64_t width = int64_t(source.width()) * scale;
  const int64_t height = int64_t(source.height()) * scale;
  if (width > INT32_MAX || height > INT32_MAX) {
    throw rt::Error("The map image scaled by " + std::to_string(scale) + " is larger than a bitmap can be");
  }
  // The check above has shown that these int products fit.
  auto scaled = rt::make<display::BitmapData>(source.width() * scale, source.height() * scale);
  for (int y = 0; y < source.height(); ++y) {
    for (int x = 0; x < source.width(); ++x) {
      const uint32_t colour = source.getPixel(x, y);
      for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) scaled->setPixel(x * scale + dx, y * scale + dy, colour);
      }
    }
  }
  return scaled;
}

}  // namespace

// The ticks are subtracted as doubles because the difference of two int32 values can overflow. The
// absolute value makes their order irrelevant: 1000 and 2500 give 1.5 seconds either way round.
std::string BkStringUtil::formatTicks(int32_t startTicks, int32_t endTicks) {
  const double seconds = std::abs(static_cast<double>(endTicks) - static_cast<double>(startTicks)) / 1000;
  return numberText(seconds) + "s";
}

// Minutes are not folded into hours, so 3600 seconds read "60:00". With hundredths, 125.5 gives 2
// minutes, 125 % 60 = 5 seconds and 0.5 * 100 = 50, hence "2:05.50".
std::string BkStringUtil::formatTime(double seconds, bool hundredths) {
  const int32_t whole = rt::Std::int_(seconds);
  std::string text = std::to_string(rt::Std::int_(seconds / 60)) + ":" + padded(whole % 60);
  if (hundredths) text += "." + padded(rt::Std::int_((seconds - whole) * 100));
  return text;
}

std::string BkStringUtil::formatArray(const rt::Dynamic& array) {
  // Both a value of another kind and an array value holding null give an empty text.
  if (!array.isArray() || !array.asArray()) return "";
  std::vector<std::string> texts;
  for (const rt::Dynamic& item : array.asArray()->items) texts.push_back(rt::Std::string(item));
  return rt::StringTools::join(texts, ", ");
}

// Lists the keys alone, in the order the map's entries are walked.
std::string BkStringUtil::formatStringMap(const rt::StringMap* map) {
  if (!map) return "";
  std::vector<std::string> keys;
  for (const auto& [key, value] : map->entries) keys.push_back(key);
  return rt::StringTools::join(keys, ", ");
}

// Takes groups of three digits off the right end, working in doubles so that amounts beyond int32
// still fit. The sign is set aside first and put back at the end.
std::string BkStringUtil::formatMoney(double amount, bool decimals, bool english) {
  // Infinity has no groups to take off (the loop would never end) and NaN
  // none to count: both are shown as the number itself.
  if (!std::isfinite(amount)) return numberText(amount);
  const bool negative = amount < 0;
  const double a = std::abs(amount);
  double whole = std::floor(a);
  std::string text;
  std::string separator;
  while (whole > 0) {
    // The rightmost group has nothing after it, so the separator stays empty until the second
    // group.
    if (!text.empty() && separator.empty()) separator = english ? "," : ".";
    const double upper = std::floor(whole / 1000);
    const double group = whole - upper * 1000;
    std::string zeros;
    // Only a group with more digits to its left needs leading zeros. 1005067 yields "067", then
    // "005", then a plain "1", giving "1,005,067" in the English form.
    if (upper > 0) {
      if (group < 100) zeros += "0";
      if (group < 10) zeros += "0";
    }
    text = zeros + numberText(group) + separator + text;
    whole = upper;
  }
  // An amount below 1 never enters the loop and needs its zero here.
  if (text.empty()) text = "0";
  if (decimals) {
    // Further decimals are cut off, not rounded: 3.0625 gives 306 - 300 = 6, written as "06".
    const double cents = std::floor(a * 100) - std::floor(a) * 100;
    text += english ? "." : ",";
    if (cents < 10) text += "0";
    text += numberText(cents);
  }
  return negative ? "-" + text : text;
}

std::string BkStringUtil::formatBytes(double bytes, int32_t precision) {
  static const char* const kUnits[] = {"Bytes", "kB", "MB", "GB", "TB", "PB"};
  int unit = 0;
  // Each step divides by 1024, so 1536 becomes 1.5 with "kB". The limit of 5 is the last index of
  // kUnits and has to change with that table; larger values stay in "PB".
  while (bytes >= 1024 && unit < 5) {
    bytes /= 1024;
    ++unit;
  }
  return numberText(BkMath::roundDecimal(bytes, precision)) + kUnits[unit];
}

// Signs and decimal points are dropped as well: "-1.5" becomes "15".
std::string BkStringUtil::filterDigits(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

std::string BkStringUtil::htmlFormat(std::string_view text, int32_t size, const std::optional<std::string>& color,
                                     bool bold, bool italic, bool underlined) {
  std::string open = "<font size='" + std::to_string(size) + "' color='#" + color.value_or("FFFFFF") + "'>";
  std::string close = "</font>";
  // Each style wraps what is there so far.
  const std::pair<bool, const char*> styles[] = {{bold, "b"}, {italic, "i"}, {underlined, "u"}};
  for (const auto& [on, tag] : styles) {
    if (!on) continue;
    // Opening tags go in front and closing tags behind, so the pairs stay nested: bold and italic
    // give <i><b> before the font tag and </b></i> after it.
    open = "<" + std::string(tag) + ">" + open;
    close += "</" + std::string(tag) + ">";
  }
  return open + std::string(text) + close;
}

// Accepts either a class or an instance of one. Any other value, a null instance or an
// unregistered class has no name and gives nullopt.
std::optional<std::string> BkStringUtil::getClassName(const rt::Dynamic& value, bool simple) {
  const rt::ClassInfo* info = nullptr;
  if (value.isClass()) {
    info = value.asClass();
  } else if (value.isInstance() && value.asInstance()) {
    info = rt::ClassRegistry::instance().classOf(*value.asInstance());
  }
  if (!info) return std::nullopt;
  return formatPackage(info->name(), simple);
}

std::optional<std::string> BkStringUtil::getEnumName(const rt::EnumInfo* enumType, bool simple) {
  if (!enumType) return std::nullopt;
  return formatPackage(enumType->name(), simple);
}

// "a::b::C" becomes "a.b.C", and just "C" when simple. A name without a package is returned whole.
std::optional<std::string> BkStringUtil::formatPackage(const std::optional<std::string>& s, bool simple) {
  if (!s) return std::nullopt;
  std::string path = rt::StringTools::replace(*s, "::", ".");
  if (!simple) return path;
  const size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(dot + 1);
}

// Two values that both have no class name count as equal. With simple, so do classes of the same
// name from different packages.
bool BkStringUtil::sameClassName(const rt::Dynamic& a, const rt::Dynamic& b, bool simple) {
  return getClassName(a, simple) == getClassName(b, simple);
}

std::string BkStringUtil::getHost(std::string_view url) {
  // The user part may hold a password after ":" (RFC 3986 user information).
  static rt::Regex hostPattern(
      "^(?:[a-z][a-z0-9+\\-.]*://)?(?:[a-z0-9\\-._~%!$&'()*+,;=:]+@)?([a-z0-9\\-._~%]{3,}|\\[[a-f0-9:.]+\\])?"
      "(?::[0-9]+)?",
      "i");
  if (!hostPattern.match(url)) return "";
  const std::string host = hostPattern.matched(1);
  // Every part of the pattern is optional, so it can match without finding a host. Decoding comes
  // before lowercasing because "%41" only then turns into a letter that has a lower case.
  return host.empty() ? "" : rt::StringTools::toLowerCase(urlDecode(host));
}

std::string BkStringUtil::getDomain(std::string_view url) {
  static rt::Regex unnamed("^(localhost|[0-9.]+|\\[[a-f0-9:.]+\\])$", "i");
  static rt::Regex lastTwoLabels("^(?:[a-z0-9\\-]+\\.)*([a-z0-9\\-]+\\.[a-z0-9\\-]+)$", "i");
  const std::string host = getHost(url);
  if (unnamed.match(host)) return "";
  // Keeps the last two labels, "b.c" from "a.b.c". A host with a single label does not match and
  // gives an empty text.
  if (lastTwoLabels.match(host)) return rt::StringTools::toLowerCase(lastTwoLabels.matched(1));
  return "";
}

std::optional<std::vector<int32_t>> BkStringUtil::toIntArray(const std::optional<std::string>& data) {
  if (isNullOrEmpty(data)) return std::nullopt;
  std::vector<int32_t> numbers;
  for (const std::string& piece : rt::StringTools::split(*data, ",")) {
    // A piece that is no number becomes 0 instead of being dropped, so later numbers keep their
    // positions: "1,x,3" gives 1, 0, 3.
    numbers.push_back(rt::Std::parseInt(piece).value_or(0));
  }
  return numbers;
}

std::optional<std::vector<double>> BkStringUtil::toFloatArray(const std::optional<std::string>& data) {
  if (isNullOrEmpty(data)) return std::nullopt;
  std::vector<double> numbers;
  // No 0 is put in here; each piece keeps whatever parseFloat returns for it.
  for (const std::string& piece : rt::StringTools::split(*data, ",")) numbers.push_back(rt::Std::parseFloat(piece));
  return numbers;
}

std::string BkStringUtil::arrayToCSV(const std::vector<int32_t>& data, int32_t width, bool invert) {
  if (width <= 0) return "";
  // An incomplete last row is dropped: 7 values with width 3 give 2 rows, and the seventh is left
  // out.
  const int32_t height = static_cast<int32_t>(data.size() / static_cast<size_t>(width));
  std::vector<int32_t> values = data;
  if (invert) {
    for (int32_t& value : values) {
      // Inverting swaps 0 and 1 only; other values pass through. It works on the copy, so the
      // caller's data stays as it was.
      if (value == 0 || value == 1) value = 1 - value;
    }
  }
  return joinRows(values, width, height);
}

std::optional<std::string> BkStringUtil::bitmapToCSV(const rt::Ref<display::BitmapData>& source, bool invert,
                                                     int32_t scale, std::vector<BkColor>* colours) {
  if (!source) return std::nullopt;
  // A scale below 2 reads the source bitmap directly, without a copy.
  rt::Ref<display::BitmapData> bitmap = scale >= 2 ? scaledUp(*source, scale) : source;
  if (colours) {
    // The alpha is masked off so that the colours can equal what getPixel returns. This changes
    // the caller's own list.
    for (BkColor& colour : *colours) colour = BkColor(static_cast<int32_t>(colour) & 0xFFFFFF);
  }
  const int32_t width = bitmap->width();
  const int32_t height = bitmap->height();
  std::vector<int32_t> values;
  values.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const int32_t pixel = static_cast<int32_t>(bitmap->getPixel(x, y));
      if (colours) {
        auto found = std::find(colours->begin(), colours->end(), BkColor(pixel));
        // The cell is the position of the first equal colour, or -1 when the list lacks it. With a
        // colour list, invert has no effect.
        values.push_back(found == colours->end() ? -1 : static_cast<int32_t>(found - colours->begin()));
      } else {
        // Normally a black pixel gives 1 and any other 0; invert swaps the two.
        values.push_back(invert ? (pixel > 0 ? 1 : 0) : (pixel == 0 ? 1 : 0));
      }
    }
  }
  return joinRows(values, width, height);
}

// An image that cannot be resolved reaches bitmapToCSV as a null bitmap and comes back as nullopt.
std::optional<std::string> BkStringUtil::imageToCSV(const BkGraphicAsset& image, bool invert, int32_t scale,
                                                    std::vector<BkColor>* colours) {
  return bitmapToCSV(BkAssets::resolveBitmapData(image), invert, scale, colours);
}

std::string BkStringUtil::getDebugString(const std::vector<rt::Ref<LabelValuePair>>& pairs) {
  BkDebugText text;
  for (const rt::Ref<LabelValuePair>& pair : pairs) {
    if (!pair) continue;
    // Numbers go to the debug text as numbers, leaving their formatting to it; everything else is
    // turned into text here.
    if (pair->value.isNumber()) {
      text.add(pair->label, pair->value.toFloat());
    } else {
      text.add(pair->label, rt::Std::string(pair->value));
    }
    // The pair is given back once its label and value have been used, so callers should not go on
    // using the pairs they passed.
    pair->put();
  }
  return text.text();
}

// Sorts the caller's list in place and returns that same list. Case is ignored, and the stable
// sort keeps entries that differ only in case in their former order.
std::vector<std::string>& BkStringUtil::sortAlphabetically(std::vector<std::string>& list) {
  std::stable_sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
    return rt::StringTools::toLowerCase(a) < rt::StringTools::toLowerCase(b);
  });
  return list;
}

std::string BkStringUtil::remove(std::string_view s, std::string_view part) { return rt::StringTools::replace(s, part, ""); }

// The insertion goes before the character at index: "abcd" with "X" at 2 becomes "abXcd".
std::string BkStringUtil::insert(std::string_view s, int32_t index, std::string_view insertion) {
  return rt::StringTools::substring(s, 0, index) + std::string(insertion) + rt::StringTools::substring(s, index);
}

}  // namespace brindlekit
