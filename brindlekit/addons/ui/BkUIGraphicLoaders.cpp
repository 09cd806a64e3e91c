// The loaders of the drop-down menu, the bar, the line, the box and the tile
// test, and the tile rule and picture cut-out they share with the others.
#include <algorithm>
#include <cmath>
#include <limits>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUI9SliceSprite.h"
#include "brindlekit/addons/ui/BkUIBar.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUIDropDownHeader.h"
#include "brindlekit/addons/ui/BkUIDropDownMenu.h"
#include "brindlekit/addons/ui/BkUILine.h"
#include "brindlekit/addons/ui/BkUISprite.h"
#include "brindlekit/addons/ui/BkUISpriteButton.h"
#include "brindlekit/addons/ui/BkUIText.h"
#include "brindlekit/addons/ui/BkUITileTest.h"
#include "brindlekit/addons/ui/StrNameLabel.h"
#include "brindlekit/addons/ui/U.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/util/BkColor.h"
#include "display/BitmapData.h"
#include "runtime/Error.h"
#include "runtime/Std.h"

namespace brindlekit {

namespace {

// Used for a limit that is not there: clamping a finite size against plus or minus infinity leaves
// it unchanged.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

int32_t toInt(double value) { return U::trunc32(value); }

// The high bound is applied last, so it wins when the bounds cross: clampTo(5, 10, 3) gives 3.
// std::clamp is undefined for such bounds, so it is no drop-in replacement.
double clampTo(double value, double low, double high) { return std::min(std::max(value, low), high); }

// "color" attributes of lines and tile tests: empty is 0, otherwise a colour.
uint32_t lineColor(pugi::xml_node data, const char* att, const char* fallback) {
  const std::string text = U::xml_str(data, att, true, fallback);
  return text.empty() ? 0u : U::parseHex(text);
}

// The text must match a listed name exactly. "left_to_right" has no entry because it shares the
// final return with empty and unknown text.
BkBarFillDirection fillDirectionOf(const std::string& text) {
  static const std::pair<const char*, BkBarFillDirection> kDirections[] = {
      {"right_to_left", BkBarFillDirection::RIGHT_TO_LEFT},
      {"top_to_bottom", BkBarFillDirection::TOP_TO_BOTTOM},
      {"bottom_to_top", BkBarFillDirection::BOTTOM_TO_TOP},
      {"horizontal_inside_out", BkBarFillDirection::HORIZONTAL_INSIDE_OUT},
      {"horizontal_outside_in", BkBarFillDirection::HORIZONTAL_OUTSIDE_IN},
      {"vertical_inside_out", BkBarFillDirection::VERTICAL_INSIDE_OUT},
      {"vertical_outside_in", BkBarFillDirection::VERTICAL_OUTSIDE_IN}};
  for (const auto& [name, direction] : kDirections) {
    if (text == name) return direction;
  }
  return BkBarFillDirection::LEFT_TO_RIGHT;
}

}  // namespace

// Builds up to four parts from their own definitions, then the choices, and joins them in the
// menu. A part whose definition is not found stays null and is handed on as null to the header or
// the menu.
rt::Ref<BkSprite> BkUI::_loadDropDownMenu(pugi::xml_node data) {
  std::string label = _loadString(data, "label");
  rt::Ref<BkSprite> back;
  rt::Ref<BkUI9SliceSprite> panel;
  rt::Ref<BkUISpriteButton> button;
  rt::Ref<BkUIText> text;
  if (pugi::xml_node definition = getDefinition(U::xml_str(data, "back_def", true))) back = _loadSprite(definition);
  if (pugi::xml_node definition = getDefinition(U::xml_str(data, "panel_def", true))) {
    // A definition that yields some other kind of sprite casts to null, and the menu then gets no
    // panel. The temporary returned by the loader lives to the end of this statement, so the new
    // Ref is made while the sprite still exists.
    panel = rt::Ref<BkUI9SliceSprite>(dynamic_cast<BkUI9SliceSprite*>(_load9SliceSprite(definition).get()));
  }
  if (pugi::xml_node definition = getDefinition(U::xml_str(data, "button_def", true))) {
    rt::Ref<BkSprite> made = _loadButton(definition, false, false);
    button = rt::Ref<BkUISpriteButton>(dynamic_cast<BkUISpriteButton*>(made.get()));
  }
  if (pugi::xml_node definition = getDefinition(U::xml_str(data, "label_def", true))) {
    rt::Ref<BkSprite> made = _loadText(definition);
    text = rt::Ref<BkUIText>(dynamic_cast<BkUIText*>(made.get()));
  }
  // An empty label leaves whatever text the label definition itself produced.
  if (text && !label.empty()) text->set_text(label);
  BkUIDropDownMenu::Entries entries;
  BkUIDropDownMenu::Buttons buttons;
  // The two sources of choices exclude each other: a single "data" child is enough for the "asset"
  // children to be ignored.
  if (data.child("data")) {
    for (pugi::xml_node entry : data.children("data")) {
      entries.push_back(rt::make<StrNameLabel>(U::xml_str(entry, "name", true), U::xml_str(entry, "label")));
    }
  } else {
    for (pugi::xml_node entry : data.children("asset")) {
      pugi::xml_node definition = getDefinition(U::xml_str(entry, "def", true));
      // Assets without a definition, or whose definition does not load as a BkUIButton, are
      // skipped, so there may be fewer buttons than "asset" elements.
      if (!definition) continue;
      rt::Ref<BkSprite> made = _loadButton(definition, false, false);
      rt::Ref<BkUIButton> madeButton(dynamic_cast<BkUIButton*>(made.get()));
      if (!madeButton) continue;
      // The name comes from the asset element and not from the definition, so several assets can
      // share one definition and still have names of their own.
      madeButton->name = U::xml_name(entry);
      buttons.push_back(madeButton);
    }
  }
  auto header = rt::make<BkUIDropDownHeader>(120, back, text, button);
  return rt::make<BkUIDropDownMenu>(0, 0, entries, nullptr, header, panel, buttons);
}

// Works out a width and a height within the limits, then turns them into a length along the axis
// and a thickness across it. An axis that is not one of the horizontal spellings gives a vertical
// line.
rt::Ref<BkSprite> BkUI::_loadLine(pugi::xml_node data) {
  const std::string axis = U::xml_str(data, "axis", true, "horizontal");
  const int32_t thickness = toInt(_loadWidth(data, -1, "thickness"));
  // Without limits in the element each side has a minimum of 1, so a size read as 0 still gives a
  // line one pixel across.
  SizeLimits limits = calcMaxMinSize(data).value_or(SizeLimits{1, kInfinity, 1, kInfinity});
  const bool horizontal = axis == "h" || axis == "horizontal" || axis == "horz";
  // A thickness pins the cross size; without one the cross size stays as
  // read (pinning it to -1 would make a line nobody can see).
  if (thickness != -1 && horizontal) {
    // With both bounds equal, the clamp below returns the thickness whatever height was read:
    // thickness 3 and height 10 give a height of 3.
    limits.max_height = limits.min_height = thickness;
  } else if (thickness != -1 && (axis == "v" || axis == "vert" || axis == "vertical")) {
    limits.max_width = limits.min_width = thickness;
  }
  const double width = toInt(clampTo(checkedSize(_loadWidth(data), data, "width"), limits.min_width, limits.max_width));
  const double height =
      toInt(clampTo(checkedSize(_loadHeight(data), data, "height"), limits.min_height, limits.max_height));
  const uint32_t color = lineColor(data, "color", "0xff000000");
  const double length = horizontal ? width : height;
  // Without a thickness the cross size is the other side: a horizontal line read as 200 x 4 has
  // length 200 and is drawn 4 thick.
  const double drawn = thickness != -1 ? thickness : horizontal ? height : width;
  chargePixels(length, drawn);
  return rt::make<BkUILine>(0, 0, horizontal ? LineAxis::HORIZONTAL : LineAxis::VERTICAL, length, drawn, color);
}

// Draws a hollow frame by filling the whole picture with the colour and then clearing its inside.
// Unlike the line, a box without limits has no minimum size.
rt::Ref<BkSprite> BkUI::_loadBox(pugi::xml_node data) {
  const int32_t thickness = toInt(_loadWidth(data, 1, "thickness"));
  const SizeLimits limits = calcMaxMinSize(data).value_or(SizeLimits{-kInfinity, kInfinity, -kInfinity, kInfinity});
  const int32_t width = toInt(clampTo(toInt(checkedSize(_loadWidth(data), data, "width")), limits.min_width,
                                      limits.max_width));
  const int32_t height = toInt(clampTo(toInt(checkedSize(_loadHeight(data), data, "height")), limits.min_height,
                                       limits.max_height));
  const uint32_t color = lineColor(data, "color", "0xff000000");
  chargePixels(width, height);
  auto box = rt::make<BkUISprite>(0, 0);
  // Boxes of one size, colour and thickness share one picture.
  const std::string key = std::to_string(width) + "x" + std::to_string(height) + ":" +
                          std::to_string(static_cast<int32_t>(color)) + ":" + std::to_string(thickness);
  // A 40 x 20 box in 0xff000000 with thickness 1 has the key "40x20:-16777216:1", as the colour is
  // written as a signed number. A stored picture already has its inside cleared, so it is used as
  // it is. Whatever else comes to affect the pixels must also go into the key, or different boxes
  // would share one picture.
  if (BkG::bitmap && BkG::bitmap->get(key)) {
    box->loadGraphic(BkGraphicAsset(key));
    return box;
  }
  box->makeGraphic(width, height, color, false, key);
  if (box->graphic && box->graphic->bitmap) {
    // Colour 0 has no alpha, so this cuts the hole. For a 40 x 20 box with thickness 2 it starts
    // at (2, 2) and measures 36 x 16.
    box->graphic->bitmap->fillRect(
        display::Rectangle(thickness, thickness, width - 2.0 * thickness, height - 2.0 * thickness), 0);
  }
  return box;
}

// Turns the "tile" attribute into a tile rule. "true" means both directions, while a missing,
// unknown or "false" value means no tiling.
int32_t BkUI::_loadTileRule(pugi::xml_node data) {
  const std::string tile = U::xml_str(data, "tile", true);
  if (tile == "h" || tile == "horizontal") return BkUI9SliceSprite::TILE_H;
  if (tile == "v" || tile == "vertical") return BkUI9SliceSprite::TILE_V;
  if (tile == "all" || tile == "both" || tile == "hv" || tile == "true" || tile == "vh") return BkUI9SliceSprite::TILE_BOTH;
  return BkUI9SliceSprite::TILE_NONE;
}

// Cuts the area "x,y,width,height" out of a picture into a new bitmap: "8,0,16,16" takes 16 x 16
// pixels starting at (8, 0). A picture that is not found or a rectangle without four pieces gives
// null, whereas an impossible size throws, so callers have both outcomes to handle.
rt::Ref<display::BitmapData> BkUI::_loadBitmapRect(const std::string& source, const std::string& rect) {
  rt::Ref<display::BitmapData> bitmap = U::getBmp(rt::Dynamic(U::gfx(source)));
  const std::vector<std::string> pieces = U::split(rect, ',');
  if (!bitmap || pieces.size() != 4) return nullptr;
  int32_t values[4];
  // A piece that is not a number counts as 0. For x or y that means the left or top edge; for
  // width or height it fails the size check below and throws.
  for (size_t i = 0; i < 4; ++i) values[i] = rt::Std::parseInt(pieces[i]).value_or(0);
  const int32_t width = values[2];
  const int32_t height = values[3];
  // The product is taken in 64 bits so that two large sides cannot overflow before they are
  // compared with the pixel limit.
  if (width < 1 || height < 1 || width > U::MAX_BITMAP_SIZE || height > U::MAX_BITMAP_SIZE ||
      static_cast<int64_t>(width) * height > U::MAX_BITMAP_PIXELS) {
    throw rt::Error("BkUI._loadBitmapRect(): a " + std::to_string(width) + " x " + std::to_string(height) +
                    " picture cannot be made");
  }
  // The copy starts fully transparent, so pixels that copyPixels does not reach stay transparent.
  auto copy = rt::make<display::BitmapData>(width, height, true, 0x00FFFFFFu);
  copy->copyPixels(*bitmap, display::Rectangle(values[0], values[1], width, height), display::Point(0, 0));
  return copy;
}

// Fits a grid of square tiles into the size asked for. The minimum limits enlarge the area first;
// the maximum limits later shrink the tile, so the tiles stay square and of whole pixels.
rt::Ref<BkSprite> BkUI::_loadTileTest(pugi::xml_node data) {
  const int32_t tilesWide = U::xml_i(data, "tiles_w", 2);
  const int32_t tilesTall = U::xml_i(data, "tiles_h", 2);
  // The counts are divisors below, so zero has to be refused before the tile size is worked out.
  if (tilesWide < 1 || tilesTall < 1) {
    throw rt::Error("tiles_w " + std::to_string(tilesWide) + " and tiles_h " + std::to_string(tilesTall) +
                    " must both be at least 1");
  }
  double width = checkedSize(_loadWidth(data), data, "width");
  double height = checkedSize(_loadHeight(data), data, "height");
  std::optional<SizeLimits> limits = calcMaxMinSize(data);
  if (limits && width < limits->min_width) width = limits->min_width;
  if (limits && height < limits->min_height) height = limits->min_height;
  // The tighter direction decides: 100 x 60 with 4 x 3 tiles allows 25 across and 20 down, so the
  // tile is 20 and the grid 80 x 60.
  int32_t tile = std::min(toInt(width / tilesWide), toInt(height / tilesTall));
  int32_t tileW = tile;
  int32_t tileH = tile;
  // Continuing that example, a maximum width of 60 is less than 80, so tileW becomes 15. The
  // smaller of 15 and 20 is then used both ways, giving 60 x 45.
  if (limits && tileW * tilesWide > limits->max_width) tileW = toInt(limits->max_width / tilesWide);
  if (limits && tileH * tilesTall > limits->max_height) tileH = toInt(limits->max_height / tilesTall);
  tile = std::min(tileW, tileH);
  // Tiles are at least 2 pixels, even where that exceeds a maximum limit. The charge uses the same
  // floor as the tile test made below and multiplies in double, which avoids integer overflow with
  // large counts.
  chargePixels(std::max(tile, 2) * static_cast<double>(tilesWide), std::max(tile, 2) * static_cast<double>(tilesTall));
  auto colorOf = [&](const char* att, const char* fallback) {
    std::optional<BkColor> c = BkColor::fromString(U::xml_str(data, att, true, fallback));
    return c ? static_cast<uint32_t>(static_cast<int32_t>(*c)) : 0u;
  };
  auto test = rt::make<BkUITileTest>(0, 0, std::max(tile, 2), std::max(tile, 2), tilesWide, tilesTall,
                                     colorOf("color1", "0x808080"), colorOf("color2", "0xc4c4c4"),
                                     U::xml_bool(data, "floor_to_even"));
  test->baseTileSize = U::xml_i(data, "base_tile_size", -1);
  return test;
}

// Collects the style first, then makes the bar and gives it the style, its size and its value.
// Generic attributes such as "color" and "src" serve the filled part only; the empty part has to
// be described by its own.
rt::Ref<BkSprite> BkUI::_loadBar(pugi::xml_node data) {
  auto style = rt::make<BkUIBarStyle>();
  // Here -1 marks a side that was not given.
  const int32_t width = toInt(checkedSize(_loadWidth(data, -1), data, "width"));
  const int32_t height = toInt(checkedSize(_loadHeight(data, -1), data, "height"));
  // Filled and empty pictures.
  chargePixels(width != -1 ? width : 100, height != -1 ? height : 10, 2);
  const BkBarFillDirection direction = fillDirectionOf(U::xml_str(data, "fill_direction", true, "left_to_right"));
  rt::Ref<BkSprite> followed;
  const std::string parentRef = U::xml_str(data, "parent_ref", true);
  if (!parentRef.empty()) followed = getAsset(parentRef);
  const std::string variable = U::xml_str(data, "variable");
  const double min = U::xml_f(data, "min", 0);
  const double max = U::xml_f(data, "max", 100);
  double value = U::xml_f(data, "value", -1);
  // A bar without a value starts full. An explicit -1 reads the same way.
  if (value == -1) value = max;
  style->borderColor = U::xml_color(data, "border_color");
  // Giving a border colour is what switches the border on; there is no separate attribute for it.
  const bool border = style->borderColor.has_value();
  style->filledColor = U::xml_color(data, "filled_color");
  // The specific name wins, and the short one is read only when it is absent. "colors" and "src"
  // below follow the same order.
  if (!style->filledColor) style->filledColor = U::xml_color(data, "color");
  style->emptyColor = U::xml_color(data, "empty_color");
  style->filledColors = U::xml_colorArray(data, "filled_colors");
  style->emptyColors = U::xml_colorArray(data, "empty_colors");
  if (!style->filledColors) style->filledColors = U::xml_colorArray(data, "colors");
  // value_or leaves an empty string rather than an empty optional, so the dereferences below have
  // a value to read.
  style->filledImgSrc = loadScaledSrc(data, "src_filled").value_or("");
  style->emptyImgSrc = loadScaledSrc(data, "src_empty").value_or("");
  if (style->filledImgSrc->empty()) style->filledImgSrc = loadScaledSrc(data, "src").value_or("");
  style->chunkSize = U::xml_i(data, "chunk_size", 1);
  style->gradRotation = U::xml_i(data, "rotation", 90);
  // Opaque red is used only when no picture, single colour or colour list was given for the filled
  // part. With "colors" alone, filledColor stays unset.
  if (style->filledImgSrc->empty() && !style->filledColor && !style->filledColors) style->filledColor = 0xFFFF0000u;
  // A side the element does not give keeps the bar's default (a bar of
  // height -1 cannot be drawn).
  auto bar = rt::make<BkUIBar>(0, 0, direction, width != -1 ? width : 100, height != -1 ? height : 10, followed,
                               variable, min, max, border);
  bar->set_style(style);
  bar->resize(bar->barWidth, bar->barHeight);
  bar->set_value(value);
  return bar;
}

}  // namespace brindlekit
