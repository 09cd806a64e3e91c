// The container's scale rules: a `scale` (sprite, bar) or `scale_src`
// (nine-slice, button) child picks, by the game area's aspect ratio, a
// scaled copy of the element's image; nine-slice margins follow the copy.
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/U.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "display/BitmapData.h"

namespace brindlekit {

namespace {

// A rule with no ratio, or a negative one, matches every screen, while a ratio of 0 matches none.
// At 1280 by 720 the screen is about 1.778, so with the default tolerance 1.7 matches (0.078 off)
// and 1.6 does not (0.178 off).
bool ruleMatches(pugi::xml_node rule) {
  const double ratio = U::xml_f(rule, "screen_ratio", -1);
  if (ratio < 0) return true;
  const double screen = static_cast<double>(BkG::width) / BkG::height;
  return ratio > 0 && std::abs(ratio - screen) <= U::xml_f(rule, "tolerance", 0.1);
}

rt::Ref<display::BitmapData> imageOf(const std::string& src) { return BkAssets::getBitmapData(U::gfx(src)); }

}  // namespace

bool BkUI::loadSmooth(pugi::xml_node data, bool fallback) {
  const std::string written = fallback ? "true" : "false";
  std::string text = U::xml_str(data, "smooth", true, written);
  if (text.empty()) text = U::xml_str(data, "antialias", true, written);
  return U::boolify(text);
}

// The result is the key of a scaled copy, the plain image path when no rule applies or a size
// comes out as 0, an empty string when there is also no source, or no value when a tileset's image
// cannot be found.
std::optional<std::string> BkUI::loadScaledSrc(pugi::xml_node data, const char* attribute, const char* ruleName,
                                               int32_t framesX, int32_t framesY) {
  if (!attribute) attribute = "src";
  if (!ruleName) ruleName = "scale";
  const std::string src = U::xml_str(data, attribute);
  pugi::xml_node rule;
  // The first match wins, so a rule without a ratio hides every rule written after it.
  for (pugi::xml_node child : data.children(ruleName)) {
    if (ruleMatches(child)) {
      rule = child;
      break;
    }
  }
  if (!rule) return src.empty() ? std::string() : U::gfx(src);
  const std::string key = src + U::xml_str(rule, "suffix");
  const bool smooth = loadSmooth(rule, true);
  double sx = -1;
  double sy = -1;
  // Scale sources are tried in order: to_height, then one uniform scale, then separate scale_x and
  // scale_y, with -1 standing for not given. An image 200 high with to_height 100 gets 0.5 on both
  // axes.
  const double toHeight = _loadHeight(rule, -1, "to_height");
  if (toHeight != -1) {
    rt::Ref<display::BitmapData> image = U::getBmp(rt::Dynamic(U::gfx(src)));
    if (image && image->height() > 0) sx = sy = toHeight / image->height();
  } else {
    double scale = _loadHeight(rule, -1, "scale", "none");
    if (scale == -1) scale = _loadScale(rule, -1, "value");
    if (scale != -1) sx = sy = scale;
  }
  if (sx == -1 || sy == -1) {
    sx = _loadWidth(rule, -1, "scale_x", "none");
    sy = _loadHeight(rule, -1, "scale_y", "none");
  }
  double width = _loadWidth(rule, -1, "width");
  double height = _loadHeight(rule, -1, "height");
  if (sx > 0 && sy > 0) {
    // If either size is missing, both are taken from the image. A 200 by 100 image at 0.5 becomes
    // 100 by 50; an explicit 300 by 100 is scaled as well, to 150 by 50.
    if (width == -1 || height == -1) {
      rt::Ref<display::BitmapData> image = imageOf(src);
      width = image ? image->width() : -1;
      height = image ? image->height() : -1;
    }
    width *= sx;
    height *= sy;
  }
  if (width == 0 || height == 0) return src.empty() ? std::string() : U::gfx(src);
  std::optional<std::string> result;
  if (framesX > 1 || framesY > 1) {
    rt::Ref<display::BitmapData> image = imageOf(src);
    if (!image) return std::nullopt;
    // The width passed is that of the whole sheet, the height that of one frame. A 120 by 90 sheet
    // of 3 by 3 frames at 0.5 passes frames of 40 by 30, then 60 and 45 / 3 = 15.
    result = U::scaleAndStoreTileset(U::gfx(key), sy, image->width() / framesX, image->height() / framesY,
                                     U::trunc32(width), U::trunc32(height / framesY), smooth);
  } else {
    result = U::loadScaledImage(key, width, height, smooth);
  }
  if (result) addToScaledAssets(*result);
  return result;
}

std::optional<std::vector<int32_t>> BkUI::load9SliceSprite_scaleSub(pugi::xml_node data,
                                                                    std::optional<std::vector<int32_t>> slice9,
                                                                    const std::string& scaledKey,
                                                                    const char* attribute) {
  const std::string original = U::xml_gfx(data, attribute ? attribute : "src");
  if (original == scaledKey || !slice9) return slice9;
  rt::Ref<display::BitmapData> scaled;
  if (BkG::bitmap) {
    if (rt::Ref<BkGraphic> graphic = BkG::bitmap->get(scaledKey)) scaled = graphic->bitmap;
  }
  rt::Ref<display::BitmapData> unscaled = BkAssets::getBitmapData(original);
  // Without a cached copy the ratio becomes 1 and the margins come back unchanged.
  if (!scaled) scaled = unscaled;
  if (!scaled || !unscaled || unscaled->width() <= 0 || unscaled->height() <= 0) return slice9;
  const double sx = static_cast<double>(scaled->width()) / unscaled->width();
  const double sy = static_cast<double>(scaled->height()) / unscaled->height();
  if (std::abs(1 - sx) <= 0.001 && std::abs(1 - sy) <= 0.001) return slice9;
  std::vector<int32_t>& s = *slice9;
  const bool hadRight = s.size() > 2;
  const bool hadBottom = s.size() > 3;
  // Pads a short list with zeros so that all four margins can be indexed below.
  s.resize(4, 0);
  // The margins keep their scaled widths from the image's edges.
  const int32_t right = hadRight ? unscaled->width() - s[2] : unscaled->width();
  const int32_t bottom = hadBottom ? unscaled->height() - s[3] : unscaled->height();
  s[0] = U::trunc32(s[0] * sx);
  s[1] = U::trunc32(s[1] * sy);
  // The edge position is truncated, not the margin, so a fraction widens the margin. From 100 wide
  // to 33, a right margin of 10 puts the edge at 90, scaled to 29, leaving 33 - 29 = 4, while a
  // left margin of 10 becomes 3.
  s[2] = scaled->width() - U::trunc32(right * sx);
  s[3] = scaled->height() - U::trunc32(bottom * sy);
  return slice9;
}

}  // namespace brindlekit
