#pragma once
// The toolkit's static helpers: typed readers of layout attributes (each with
// a default for an absent attribute), the number and percentage tests of size
// texts, the loaders of layout files, the rules that turn short asset names
// into paths, and the colour, text-case and comparison helpers that layouts
// and widgets share.
//
// Layout files come from mods and users, so every name that reaches a file
// path is kept inside the asset folders: a name with ".." or an absolute path
// is refused with an error that names it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "display/geom/Matrix.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace display {
class BitmapData;
}
namespace rt {
class DynamicArray;
}

namespace brindlekit {

class BkObject;
class BkPoint;
class BkSprite;
class BkUISprite;

// A parsed XML file and the node a loader asked for; the node lives as long
// as the document.
struct LoadedXml {
  std::shared_ptr<pugi::xml_document> document;
  pugi::xml_node node;
  explicit operator bool() const { return static_cast<bool>(node); }
};

// An rt::Object only so that it can be registered by name; never made.
class U : public rt::Object {
 public:
  U() = delete;

  static inline const std::string PARSE_HEX_ERROR = "U.parseHex() unable to parse hex String ";

  // ---- attribute readers ----
  // The attribute as written; the default only when the attribute is absent
  // (an empty value is returned as it stands).
  static std::string xml_str(const pugi::xml_node& data, const char* att, bool lower = false,
                             const std::string& fallback = "");
  // The lower-cased "name" when present and not empty, else the lower-cased
  // "id", else "".
  static std::string xml_name(const pugi::xml_node& data);
  // Text that is not an integer gives 0, not the default.
  static int32_t xml_i(const pugi::xml_node& data, const char* att, int32_t fallback = 0);
  static double xml_f(const pugi::xml_node& data, const char* att, double fallback = 0);
  static bool xml_bool(const pugi::xml_node& data, const char* att, bool fallback = false);
  // Throws PARSE_HEX_ERROR + text for a value that is no colour; an empty
  // value gives the default.
  static std::optional<uint32_t> xml_color(const pugi::xml_node& data, const char* att, bool cast = true,
                                           std::optional<uint32_t> fallback = std::nullopt);
  static std::optional<std::vector<std::string>> xml_strArray(
      const pugi::xml_node& data, const char* att, bool lowerCase = true,
      std::optional<std::vector<std::string>> fallback = std::nullopt);
  static std::optional<std::vector<int32_t>> xml_iArray(const pugi::xml_node& data, const char* att);
  static std::optional<std::vector<double>> xml_fArray(const pugi::xml_node& data, const char* att);
  static std::optional<std::vector<uint32_t>> xml_colorArray(const pugi::xml_node& data, const char* att,
                                                             bool cast = true);
  static rt::Ref<BkPoint> xml_pt(const pugi::xml_node& data, const char* att, rt::Ref<BkPoint> fallback = nullptr);
  static std::string xml_gfx(const pugi::xml_node& data, const char* att, bool test = true);
  static std::string xml_blend(const pugi::xml_node& data, const char* att);
  static rt::Ref<BkPoint> pointify(const std::optional<std::string>& text);
  // The display layer's blend-mode name for a name, "normal" for unknown ones.
  static std::string blendModeFromString(const std::string& name);

  // ---- numbers in size texts ----
  // An optional minus, digits, an optional point and digits, covering the
  // whole text; false for "".
  static bool isStrNum(std::string_view text);
  // "50%" gives 0.5; anything that is not a percentage gives NaN.
  static double perc_to_float(std::string_view text);

  // ---- loaders ----
  // The parsed layout folder + id + "." + extension (an id beginning "raw:"
  // or "RAW:" is a path of its own), or null when no such text asset exists.
  // The root element with the flag, else the document's first child. Throws
  // when the name leaves the asset folders or the text is malformed XML.
  static LoadedXml xml(const std::string& id, const std::string& extension = "xml", bool firstElement = true,
                       const std::string& folder = "assets/xml/");
  static LoadedXml getXML(const std::string& name, const std::string& folder = "");
  // The JSON asset folder + id + "." + extension read into a value; null when
  // there is no text. The id is checked like a layout name.
  static rt::Dynamic json(const std::string& id, const std::string& extension = "json",
                          const std::string& folder = "assets/json/");
  // The asset path U.xml reads for these arguments (the raw rule applied and
  // the path checked), without reading it.
  static std::string xmlPath(const std::string& id, const std::string& extension = "xml",
                             const std::string& folder = "assets/xml/");

  // ---- asset paths ----
  static std::string gfx(std::string id, const std::string& dir1 = "", const std::string& dir2 = "",
                         const std::string& dir3 = "", const std::string& dir4 = "", bool flag = true);
  static std::string get_gfx(std::string name);
  static std::string sfx(const std::string& id);
  static std::string fontStr(const std::string& name, const std::string& style = "");
  static std::string _font(const std::string& name, const std::string& style = "") { return fontStr(name, style); }
  static std::string font(const std::string& name, const std::string& style = "", const std::string& extension = ".ttf");
  static std::string fontStyleSuffix(const std::string& style);
  static std::string slash() { return "\\"; }
  static std::string fixSlash(std::string path);
  static std::string endline() { return "\r\n"; }
  // A new sprite (fs) or toolkit sprite (fsx) at (0, 0) showing the asset.
  static rt::Ref<BkSprite> fs(const std::string& asset);
  static rt::Ref<BkUISprite> fsx(const std::string& asset);

  // ---- XML document utilities ----
  // A deep copy of the element appended to `into` (printed and parsed again
  // keeps the original untouched).
  static pugi::xml_node copyXml(const pugi::xml_node& element, pugi::xml_document& into);
  // The first element of a file in the file system, or null; the document is
  // kept in `into`.
  static LoadedXml readXml(const std::string& path);
  // The access views of the XML library are its nodes themselves here: the
  // same copy and the same read (null when the file holds no element).
  static pugi::xml_node copyAccess(const pugi::xml_node& element, pugi::xml_document& into) {
    return copyXml(element, into);
  }
  static LoadedXml readAccess(const std::string& path) { return readXml(path); }
  // Writes the element (optionally wrapped in <data> and with the XML header)
  // to a temporary file beside the target and renames it over the target, so
  // a failed write never leaves a half-written file.
  static void writeXml(const pugi::xml_node& element, const std::string& path, bool wrapData = true,
                       bool header = true);
  static std::string formatXml(const pugi::xml_node& element);
  static std::string printXml(const pugi::xml_node& element);
  // Takes the node out of its parent; the node is moved into `keep` (XML
  // nodes belong to their document) and the moved node is returned.
  static pugi::xml_node unparentXML(pugi::xml_node node, pugi::xml_document& keep);
  static void disposeXML(const pugi::xml_node&) {}

  // ---- colours ----
  // Throws PARSE_HEX_ERROR + text unless safe, which gives the default.
  static uint32_t parseHex(const std::string& text, bool cast = true, bool safe = false, uint32_t fallback = 0);
  static std::vector<int32_t> hex2rgb(int32_t hex);
  static int32_t rgb2hex(int32_t red, int32_t green, int32_t blue);
  static int32_t hex2dec(const std::string& text);
  static int32_t hexChar2dec(const std::string& character);
  static int32_t interpolate(uint32_t colorA, uint32_t colorB, double t);

  // ---- text case ----
  static std::string FU(const std::string& text);
  static std::string FUL(const std::string& text);
  static std::string FU_(const std::string& text);
  static std::string strCase(const std::string& text, const std::string& code);
  static std::string toLower(std::string text);

  // ---- numbers in text ----
  // The pad repeated before the digits up to the count; a minus sign stays in
  // front ("-005"). Padding longer than MAX_PADDED_LENGTH is refused.
  static constexpr int32_t MAX_PADDED_LENGTH = 4096;
  static std::string padDigits(int32_t number, int32_t digits, const std::string& pad = "0");
  static bool boolify(const std::optional<std::string>& text);
  static bool isStrInt(std::string_view text);
  static bool isStrFloat(std::string_view text);
  // The most numbers one list text may stand for; a longer list (such as
  // "0-2000000000") is refused with an error naming the text.
  static constexpr int32_t MAX_INT_LIST = 100000;
  // "1,3-5,8" gives 1, 3, 4, 5, 8; a range counts only when 0 <= a <= b.
  static std::vector<int32_t> intStr_to_arr(const std::string& text);
  // Every character of every line as a digit (0 for any other character).
  static std::vector<int32_t> splitBitString(const std::string& text);
  static std::vector<std::string> intStr_to_arrStr(const std::string& text);
  // (width of the first line, number of lines) of a text of two lines or
  // more, else (0, 0).
  static std::pair<int32_t, int32_t> bitStringDimensions(const std::string& text);
  static std::string dirStr(int32_t x, int32_t y);
  static std::string getShortTextFromBkKeyText(const std::string& name);
  static std::string getBkKeyTextFromShortText(const std::string& code);

  // ---- comparisons and conditions ----
  // "==", "!=", "<", ">", "<=" or ">="; any other operator gives false.
  static bool test_int(int32_t a, const std::string& op, int32_t b);
  static bool test_float(double a, const std::string& op, int32_t b);
  static bool compareStringVars(const std::string& a, const std::string& b, const std::string& type,
                                const std::string& op = "==");
  static bool checkVuskdef(const std::string& name);

  // ---- bitmaps and scaled images ----
  // The largest side of a picture U makes; a larger request is refused with
  // an error instead of taking the memory.
  static constexpr int32_t MAX_BITMAP_SIZE = 16384;
  // And the largest area (64 MB of pixels).
  static constexpr int64_t MAX_BITMAP_PIXELS = 16777216;
  // The given bitmap; else the bitmap cached under the id (or the graphic's
  // key); else the asset system's. Null for anything else.
  static rt::Ref<display::BitmapData> getBmp(const rt::Dynamic& asset);
  // The one matrix every scaling function resets and scales before drawing.
  static display::Matrix& getMatrix();
  // A new transparent width × height bitmap with the source drawn into it
  // scaled by (scaleX, scaleY).
  static rt::Ref<display::BitmapData> scaledCopy(const display::BitmapData& source, int32_t width, int32_t height,
                                                 double scaleX, double scaleY, bool smooth);
  // The cache key of the image scaled to width × height (a negative side
  // keeps the image's), its own path when no scaling is needed, null when
  // the image is missing.
  static std::optional<std::string> loadScaledImage(const std::string& source, double width, double height,
                                                    bool smooth = true);
  static std::optional<std::string> loadMonoScaledImage(const std::string& source, double scale, bool smooth = true,
                                                        bool cacheFirst = false, bool flatten = false);
  static std::optional<std::string> loadImageScaleToHeight(const std::string& source, double height,
                                                           bool smooth = true, bool cacheFirst = false);
  // Every tile scaled on its own; a plain copy at scale 1; null without a bitmap.
  static rt::Ref<display::BitmapData> scaleTileBmp(const std::string& id, double scale, int32_t tileW, int32_t tileH,
                                                   int32_t targetW = -1, int32_t targetH = -1, bool smooth = true);
  static std::string scaleAndStoreTileset(const std::string& id, double scale, int32_t tileW, int32_t tileH,
                                          int32_t targetW = -1, int32_t targetH = -1, bool smooth = true);
  // (W, H) corrected to the ratio on the axis (1: height follows), each at least 1.
  static rt::Ref<BkPoint> applyResize(double ratio, int32_t axis, double width, double height,
                                      rt::Ref<BkPoint> point = nullptr);
  // 1 where a pixel's RGB (no alpha) equals the colour, row by row.
  static std::vector<int32_t> bmpToArrayIntLayer(uint32_t color, const display::BitmapData& bitmap);
  static std::string bmpToCSVLayer(uint32_t color, const display::BitmapData& bitmap);

  static std::optional<display::Matrix> _matrix;

  // ---- objects, geometry and arrays ----
  // Null for a null object; the field's value, or the default when the field
  // is absent or null.
  static rt::Dynamic field(const rt::Dynamic& object, const std::string& name, const rt::Dynamic& fallback);
  // The point (width, height) raised to the object's min_width / min_height,
  // then lowered to its max_width / max_height (bounds read by name).
  static rt::Ref<BkPoint> conformToBounds(const rt::Ref<BkPoint>& point, const rt::Dynamic& object);
  // Moves b so that its centre lines up with a's on the chosen axes.
  static void center(BkObject& a, BkObject& b, bool horizontal = true, bool vertical = true);
  // A pooled point of the signs of a − b (0 on an axis where they are level).
  static rt::Ref<BkPoint> obj_direction(const BkObject& a, const BkObject& b);
  // Boxes that overlap or touch on both axes.
  static bool aabb_test(const BkObject& a, const BkObject& b);
  static bool aabb_test_mult(const BkObject& a, const BkObject& b, double factorA = 1, double factorB = 1);
  // Circles that overlap or touch: (r1 + r2)^2 >= d^2.
  static bool circle_test(double x1, double y1, double r1, double x2, double y2, double r2);
  static bool point_circle_test(double px, double py, double cx, double cy, double r);
  // Pooled points from (x1, y1) to (x2, y2), row by row; more than
  // MAX_INT_LIST points are refused.
  static std::vector<rt::Ref<BkPoint>> getLocList(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  // The label text of a text button, or of the first text in a sprite
  // button's label group; anything else is left alone.
  static void setButtonLabel(BkSprite* button, const std::string& text);
  // Empties the array from the back, destroying each element (nested arrays
  // all the way down); the soft form only empties it.
  static void clearArray(rt::DynamicArray* array);
  static void clearArraySoft(rt::DynamicArray* array);
  static void destroyThing(const rt::Dynamic& thing);
  static rt::Ref<rt::DynamicArray> copy_shallow_arr(const rt::DynamicArray* array);
  static std::optional<std::vector<int32_t>> copy_shallow_arr_i(const std::optional<std::vector<int32_t>>& list) {
    return list;
  }
  static std::optional<std::vector<std::string>> copy_shallow_arr_str(
      const std::optional<std::vector<std::string>>& list) {
    return list;
  }
  static std::optional<std::vector<std::vector<int32_t>>> copy_arr_arr_i(
      const std::optional<std::vector<std::vector<int32_t>>>& list) {
    return list;
  }

  // ---- conversions ----
  // Truncation toward zero keeping the low 32 bits; NaN gives -2^31.
  static int32_t trunc32(double value);
  // The longest leading number; NaN when none.
  static double parseFloat(std::string_view text);
  static std::vector<std::string> split(std::string_view text, char separator);
};

}  // namespace brindlekit
