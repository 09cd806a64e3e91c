#pragma once
// Text helpers of the engine: times, money and byte counts for display,
// lists joined for logs, class names, the host and domain of a URL, digit
// filtering, font markup, number lists from comma-separated text and tile
// maps written as comma-separated rows. No state; main thread only.
//
// Positions count bytes (UTF-8 code units) like every other string index;
// BkUnicodeUtil counts code points.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brindlekit/graphics/BkGraphicAsset.h"
#include "brindlekit/util/BkColor.h"
#include "runtime/Dynamic.h"
#include "runtime/EnumInfo.h"
#include "runtime/Object.h"
#include "runtime/StringMap.h"

namespace display {
class BitmapData;
}

namespace brindlekit {

class LabelValuePair;

// An rt::Object only so that it can be registered by name; never made.
class BkStringUtil : public rt::Object {
 public:
  BkStringUtil() = delete;

  // The time between two millisecond tick counts in seconds: "1.5s".
  static std::string formatTicks(int32_t startTicks, int32_t endTicks);
  // "m:ss", with hundredths "m:ss.hh"; minutes are not wrapped into hours.
  static std::string formatTime(double seconds, bool hundredths = false);
  // The elements' texts joined with ", "; "" for anything but a non-empty array.
  static std::string formatArray(const rt::Dynamic& array);
  // The keys joined with ", " in the map's order.
  static std::string formatStringMap(const rt::StringMap* map);
  // Grouped by thousands ("," or "."); the cents are cut, not rounded.
  static std::string formatMoney(double amount, bool decimals = true, bool english = true);
  // "1.5kB": divided by 1024 while it is at least 1024, up to petabytes.
  static std::string formatBytes(double bytes, int32_t precision = 2);
  static std::string filterDigits(std::string_view text);
  // A null colour counts as "FFFFFF".
  static std::string htmlFormat(std::string_view text, int32_t size = 12,
                                const std::optional<std::string>& color = std::string("FFFFFF"), bool bold = false,
                                bool italic = false, bool underlined = false);

  // The registered class path of an object (or of the class itself), shaped
  // by formatPackage; null for anything else.
  static std::optional<std::string> getClassName(const rt::Dynamic& value, bool simple = false);
  // The path of an enumeration registered by name.
  static std::optional<std::string> getEnumName(const rt::EnumInfo* enumType, bool simple = false);
  // "::" becomes "."; `simple` keeps what follows the last ".".
  static std::optional<std::string> formatPackage(const std::optional<std::string>& s, bool simple);
  // Two null names are equal, one null name is not.
  static bool sameClassName(const rt::Dynamic& a, const rt::Dynamic& b, bool simple = true);

  // The host of a URL, URL-decoded and lower-cased; "" when there is none.
  static std::string getHost(std::string_view url);
  // The last two labels of the host; "" for localhost, numeric and bracketed hosts.
  static std::string getDomain(std::string_view url);

  // Null for null or empty data; a piece that does not parse gives 0.
  static std::optional<std::vector<int32_t>> toIntArray(const std::optional<std::string>& data);
  // Null for null or empty data; a piece that does not parse gives NaN.
  static std::optional<std::vector<double>> toFloatArray(const std::optional<std::string>& data);

  // Rows of `width` values (", " between cells, a line feed between rows);
  // cells past the last whole row are left out. With `invert` 0 and 1 swap.
  // A width of 0 or less gives no rows.
  static std::string arrayToCSV(const std::vector<int32_t>& data, int32_t width, bool invert = false);
  // One cell per pixel: 1 for black (with `invert`: for any other colour),
  // or, with `colours`, the index of the pixel's colour in it (-1 when
  // absent). The caller's colours lose their alpha. Null for no bitmap.
  static std::optional<std::string> bitmapToCSV(const rt::Ref<display::BitmapData>& bitmap, bool invert = false,
                                                int32_t scale = 1, std::vector<BkColor>* colours = nullptr);
  // bitmapToCSV of an image loaded without caching from an asset id or made
  // from an image class. Null when there is no such image.
  static std::optional<std::string> imageToCSV(const BkGraphicAsset& image, bool invert = false,
                                               int32_t scale = 1, std::vector<BkColor>* colours = nullptr);

  // "(label: value | ...)", numbers rounded to the debugger's precision.
  // Every pair goes back to its pool.
  static std::string getDebugString(const std::vector<rt::Ref<LabelValuePair>>& pairs);

  // Sorts in place ignoring ASCII case and returns the same list.
  static std::vector<std::string>& sortAlphabetically(std::vector<std::string>& list);
  static bool isNullOrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }
  static bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }
  // Every occurrence of `part` removed.
  static std::string remove(std::string_view s, std::string_view part);
  // `insertion` placed before byte `index` (clamped to the text).
  static std::string insert(std::string_view s, int32_t index, std::string_view insertion);

  // Reachable by name as "brindlekit.util.BkStringUtil".
  static void registerClass();
};

}  // namespace brindlekit
