// The widget loaders of a container: each turns one layout element (already
// merged with its definitions) into a widget at (0, 0); the pipeline names,
// registers and places it.
#include <algorithm>
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUIAssets.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUICheckBox.h"
#include "brindlekit/addons/ui/BkUIInputText.h"
#include "brindlekit/addons/ui/BkUINumericStepper.h"
#include "brindlekit/addons/ui/BkUI9SliceSprite.h"
#include "brindlekit/addons/ui/BkUIRadioGroup.h"
#include "brindlekit/addons/ui/BkUIRegion.h"
#include "brindlekit/addons/ui/BkUISprite.h"
#include "brindlekit/addons/ui/BkUISpriteButton.h"
#include "brindlekit/addons/ui/BkUITabMenu.h"
#include "brindlekit/addons/ui/BkUIText.h"
#include "brindlekit/addons/ui/BorderDef.h"
#include "brindlekit/addons/ui/ButtonLabelStyle.h"
#include "brindlekit/addons/ui/CheckStyle.h"
#include "brindlekit/addons/ui/FontDef.h"
#include "brindlekit/addons/ui/U.h"
#include "brindlekit/addons/ui/interfaces/IFireTongue.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/group/BkSpriteGroup.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/util/BkColor.h"
#include "display/BitmapData.h"
#include "display/text/TextField.h"
#include "runtime/Error.h"
#include "runtime/Std.h"

namespace brindlekit {

namespace {

int32_t toInt(double value) { return U::trunc32(value); }

// The state slot of a `graphic` child's name: 0 up, 1 over, 2 down; -1 for
// "all" and -2 for names that choose nothing.
int32_t graphicSlotOf(const std::string& state) {
  if (state.empty() || state == "inactive" || state == "normal" || state == "up") return 0;
  if (state == "active" || state == "highlight" || state == "hilight" || state == "hover" || state == "over") return 1;
  if (state == "down" || state == "pressed" || state == "pushed") return 2;
  return state == "all" ? -1 : -2;
}

// The integers of a comma-separated text (0 for a piece that is none);
// nothing for an empty text.
std::optional<std::vector<int32_t>> intArrayOf(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::vector<int32_t> values;
  for (const std::string& piece : U::split(text, ',')) values.push_back(rt::Std::parseInt(piece).value_or(0));
  return values;
}

// The number of state frames stacked in an "all" strip: its height over the
// given frame height, else one per state.
int32_t framesOfStrip(const std::string& image, int32_t srcH, bool isToggle) {
  const int32_t perState = isToggle ? 6 : 3;
  if (srcH == 0) return perState;
  rt::Ref<display::BitmapData> strip = U::getBmp(rt::Dynamic(U::gfx(image)));
  if (!strip) return perState;
  // A strip 120 high with src_h 20 holds 6 frames; 50 high gives 2, as the rest is dropped. At
  // least one is required, because loadButtonGraphics divides by this count.
  const int32_t frames = strip->height() / srcH;
  if (frames < 1) {
    throw rt::Error("graphic \"all\": src_h " + std::to_string(srcH) + " is taller than the picture \"" + image + "\"");
  }
  return frames;
}

// Finds the text of a button's label. A BkUIButton has it directly. A BkUISpriteButton may have a
// text as its label or, as _loadButton builds it, a group of sprite and text, whose first text is
// taken. Null means the label is only a picture or the widget is no such button, so callers have
// to check.
BkText* labelTextOf(BkSprite& target) {
  if (auto* button = dynamic_cast<BkUIButton*>(&target)) return button->getLabel().get();
  auto* spriteButton = dynamic_cast<BkUISpriteButton*>(&target);
  if (!spriteButton || !spriteButton->label) return nullptr;
  if (auto* text = dynamic_cast<BkText*>(spriteButton->label.get())) return text;
  auto* group = dynamic_cast<BkSpriteGroup*>(spriteButton->label.get());
  if (!group || !group->group || !group->group->members) return nullptr;
  for (const auto& member : *group->group->members) {
    if (auto* text = dynamic_cast<BkText*>(member.get())) return text;
  }
  return nullptr;
}

}  // namespace

// ---- shared attribute readers ----

uint32_t BkUI::_loadColor(pugi::xml_node data, const char* attribute, uint32_t fallback) {
  if (!attribute) attribute = "color";
  std::string text = U::xml_str(data, attribute);
  // An element named after the attribute may carry its colour in value instead. This serves the
  // color children that formatButtonText reads.
  if (text.empty() && std::string_view(data.name()) == attribute) text = U::xml_str(data, "value");
  if (text.empty()) return fallback;
  return U::parseHex(text);
}

rt::Ref<BorderDef> BkUI::_loadBorder(pugi::xml_node data) {
  rt::Ref<BorderDef> border = BorderDef::fromXML(data);
  const Rounding round = getRound(data, "floor");
  const pugi::xml_attribute size = data.attribute("border_size");
  // border_size goes through the size reader, with 1 for a missing attribute, and is rounded down
  // unless the element sets another rounding.
  const double value = _getDataSize("h", size ? std::optional<std::string>(size.value()) : std::nullopt, 1);
  border->size = toInt(doRound(value, round));
  return border;
}

std::optional<std::string> BkUI::_loadFontFace(pugi::xml_node data) {
  const std::string face = U::xml_str(data, "font");
  if (face.empty()) return std::nullopt;
  return font(face, U::xml_str(data, "style"));
}

// Asks the tongue, if there is one, to replace the font name before U::font builds the result;
// without a tongue the name passes unchanged. fontSize and fontStr follow the same rule for the
// size and the font string.
std::string BkUI::font(const std::string& str, const std::string& style, const std::string& extension) {
  IFireTongue* tongue = __getTongue();
  return U::font(tongue ? tongue->getFont(str) : str, style, extension);
}

int32_t BkUI::fontSize(const std::string& str, int32_t size) {
  IFireTongue* tongue = __getTongue();
  return tongue ? tongue->getFontSize(str, size) : size;
}

std::string BkUI::fontStr(const std::string& str, const std::string& style) {
  IFireTongue* tongue = __getTongue();
  return U::fontStr(tongue ? tongue->getFont(str) : str, style);
}

// The size read again as a size value, so percentages, point sizes and
// formulas apply to fonts too.
rt::Ref<FontDef> BkUI::_loadFontDef(pugi::xml_node data) {
  rt::Ref<FontDef> definition = FontDef::fromXML(data);
  const int32_t size = fontSize(definition->file, U::trunc32(_loadHeight(data, 8, "size")));
  definition->set_size(size);
  return definition;
}

rt::Ref<ButtonLabelStyle> BkUI::getLabelStyleFromData(pugi::xml_node data) {
  std::optional<std::string> align = U::xml_str(data, "align");
  // An empty align is turned into no value, so an absent attribute is not taken for an alignment
  // named by an empty string.
  if (align->empty()) align.reset();
  return rt::make<ButtonLabelStyle>(_loadFontDef(data), align, _loadColor(data), _loadBorder(data));
}

rt::Ref<ButtonLabelStyle> BkUI::getLabelStyleFromDefinition(const std::string& key, bool recursive) {
  pugi::xml_node definition = getDefinition(key, recursive);
  return definition ? getLabelStyleFromData(definition) : nullptr;
}

// ---- buttons ----

rt::Ref<BkSprite> BkUI::_loadButton(pugi::xml_node data, bool setParams, bool isToggle, const std::string& loadCode) {
  const uint32_t color = _loadColor(data);
  const double resizeRatio = U::xml_f(data, "resize_ratio", -1);
  rt::Ref<BkPoint> resizePoint = _loadCompass(data, "resize_point");
  const bool resizeLabel = U::xml_bool(data, "resize_label");
  std::string label = U::xml_str(data, "label");
  rt::Ref<BkUISprite> spriteLabel;
  rt::Ref<BkUISprite> toggleSpriteLabel;
  // The last sprite of each kind wins. A child marked toggle is a toggled label only on a toggle
  // button; on a plain button it becomes the normal label.
  for (pugi::xml_node child : data.children("sprite")) {
    rt::Ref<BkSprite> loaded = _loadThing("sprite", child);
    rt::Ref<BkUISprite> sprite(dynamic_cast<BkUISprite*>(loaded.get()));
    if (isToggle && U::xml_bool(child, "toggle")) {
      toggleSpriteLabel = sprite;
    } else {
      spriteLabel = sprite;
    }
  }
  label = getText(label, U::xml_str(data, "context", true, "ui"), true, U::xml_str(data, "code", true));
  const int32_t width = toInt(checkedSize(_loadWidth(data, 0), data, "width"));
  const int32_t height = toInt(checkedSize(_loadHeight(data, 0), data, "height"));
  // Booked before the button exists, with the same 80 x 20 that loadButtonGraphics falls back on.
  // One picture counts per state frame: a toggle button of 100 x 30 books 6 times 3000 pixels.
  chargePixels(width >= 1 ? width : 80, height >= 1 ? height : 20, isToggle ? 6 : 3);
  BkUIParams params = getParams(data);

  rt::Ref<BkUITypedButton> button;
  if (spriteLabel) {
    rt::Ref<BkSprite> shown = spriteLabel;
    // A sprite with a text label is shown as a group of both. labelTextOf later finds the text
    // inside this group, which is how formatting and text offsets reach it.
    if (!label.empty()) {
      auto text = rt::make<BkUIText>(0, 0, 80, label, 8, true);
      text->setFormat(std::nullopt, 8, 0x333333, "center");
      auto group = rt::make<BkSpriteGroup>(0, 0);
      group->add(spriteLabel);
      group->add(text);
      shown = group;
    }
    button = rt::make<BkUISpriteButton>(0, 0, shown);
  } else {
    auto textButton = rt::make<BkUIButton>(0, 0, label, nullptr, !data.child("graphic"), false, color);
    // Keeps the keys of the cut frames on the button, so they can be handed to the container at
    // the end of this method.
    textButton->_autoCleanup = false;
    button = textButton;
  }
  button->resize_ratio = resizeRatio;
  button->resize_point = resizePoint;
  button->autoResizeLabel = resizeLabel;
  if (setParams) button->set_params(params);
  // The ratio is passed along although it was just set, because loadGraphicSlice9 overwrites
  // resize_ratio with its argument.
  loadButtonGraphics(data, *button, width, height, isToggle, resizeRatio, loadCode);

  if (dynamic_cast<BkUIButton*>(button.get())) {
    // formatButtonText sets the colours and centres the label itself. A tab without a text element
    // gets white in all six states, and other text buttons are only centred.
    if (data && data.child("text")) {
      formatButtonText(data, *button);
    } else if (loadCode == "tab_menu") {
      button->up_color = button->down_color = button->over_color = 0xFFFFFF;
      button->up_toggle_color = button->down_toggle_color = button->over_toggle_color = 0xFFFFFF;
    } else {
      button->autoCenterLabel();
    }
  } else {
    button->autoCenterLabel();
    if (!label.empty() && data.child("text")) formatButtonText(data, *button);
  }
  auto offsetOf = [&](const char* first, const char* second, bool horizontal) {
    // The first attribute wins whenever it is present, even at 0: a text_x of 0 beside a label_x
    // of 5 gives 0. With neither, the offset is 0.
    const char* att = data.attribute(first) ? first : data.attribute(second) ? second : nullptr;
    if (!att) return 0;
    return toInt(horizontal ? _loadWidth(data, 0, att) : _loadHeight(data, 0, att));
  };
  const int32_t textX = offsetOf("text_x", "label_x", true);
  const int32_t textY = offsetOf("text_y", "label_y", false);
  if (textX != 0 || textY != 0) {
    if (BkSprite* shownLabel = labelTextOf(*button)) {
      // The value is subtracted: with an offset of 2, a text_x of 5 gives -3. The change is
      // relative to the offset the label has by now, so it comes after formatting and centring.
      shownLabel->offset->set(shownLabel->offset->x() - textX, shownLabel->offset->y() - textY);
    }
  }
  if (spriteLabel && toggleSpriteLabel) button->toggle_label = toggleSpriteLabel;
  if (auto* textButton = dynamic_cast<BkUIButton*>(button.get())) loadLabelStyles(data, *textButton);
  // Passes the button's frame keys to the container's own cleanup list; nothing is left to pass if
  // the button has already dropped its list.
  if (button->_assetsToCleanup) {
    for (const std::string& key : *button->_assetsToCleanup) addToCleanup(key);
  }
  return button;
}

// Pairs each attribute with the field it fills through a pointer to member, so one loop serves all
// six states. An attribute that is missing leaves its field untouched.
void BkUI::loadLabelStyles(pugi::xml_node data, BkUIButton& button) {
  // Each names a definition whose colour and border the label takes on
  // entering that state; a name that is no definition is reported and the
  // state keeps no style.
  const std::pair<const char*, rt::Ref<ButtonLabelStyle> BkUIButton::*> kStates[] = {
      {"up_style", &BkUIButton::up_style},
      {"over_style", &BkUIButton::over_style},
      {"down_style", &BkUIButton::down_style},
      {"up_toggle_style", &BkUIButton::up_toggle_style},
      {"over_toggle_style", &BkUIButton::over_toggle_style},
      {"down_toggle_style", &BkUIButton::down_toggle_style}};
  for (const auto& [attribute, field] : kStates) {
    const std::string name = U::xml_str(data, attribute, true);
    if (name.empty()) continue;
    rt::Ref<ButtonLabelStyle> style = getLabelStyleFromDefinition(name);
    if (!style) {
      warn(_sourceName + ": <" + std::string(data.name()) + " " + attribute + "=\"" + name + "\">: no definition \"" +
           name + "\" for the label style");
      continue;
    }
    button.*field = style;
  }
}

// Chooses among three sources: default pictures when the element has no graphic child, a clear
// button for a blank one, else one picture per state or a single strip. All end in
// loadGraphicSlice9. The target has to be a BkUITypedButton; the reference cast throws otherwise.
void BkUI::loadButtonGraphics(pugi::xml_node data, BkSprite& target, int32_t width, int32_t height, bool isToggle,
                              double resizeRatio, const std::string& loadCode) {
  auto& button = dynamic_cast<BkUITypedButton&>(target);
  using Assets = BkUITypedButton::Assets;
  using Slices = BkUITypedButton::Slices;
  pugi::xml_node first = data.child("graphic");
  if (!first) {
    if (loadCode == "tab_menu") {
      // Slots 0 to 2 are the untoggled tab and 3 to 5 the toggled one, so the three pictures of
      // each half are the same and all six use the same slices.
      Assets assets;
      for (int i = 0; i < 3; ++i) assets.emplace_back(BkUIAssets::IMG_TAB_BACK);
      for (int i = 0; i < 3; ++i) assets.emplace_back(BkUIAssets::IMG_TAB);
      Slices slices(6, BkUIAssets::sliceOf(BkUIAssets::SLICE9_TAB));
      button.loadGraphicSlice9(&assets, width, height, &slices, 0, resizeRatio, isToggle);
    } else {
      // Null assets make loadGraphicSlice9 use its default button picture. A width below 1 becomes
      // 80 and a height below 1 becomes 20.
      button.loadGraphicSlice9(nullptr, width >= 1 ? width : 80, height >= 1 ? height : 20, nullptr, 0, resizeRatio,
                               isToggle);
    }
    return;
  }
  // Only the first graphic is asked. Three empty names make loadGraphicSlice9 build a clear
  // button, and further graphic children are ignored.
  if (U::xml_bool(first, "blank")) {
    Assets blank(3, rt::Dynamic(std::string()));
    button.loadGraphicSlice9(&blank, width, height, nullptr, 0, resizeRatio);
    return;
  }
  const size_t count = isToggle ? 6 : 3;
  std::vector<std::string> assets(count);
  std::vector<std::optional<std::vector<int32_t>>> slices(count);
  // The frame size and the frames list belong to the whole button and are read from the first
  // graphic alone.
  int32_t srcW = U::xml_i(first, "src_w", 0);
  int32_t srcH = U::xml_i(first, "src_h", 0);
  std::optional<std::vector<int32_t>> frames = intArrayOf(U::xml_str(first, "frames", true));
  int32_t tile = 0;
  bool strip = false;  // an "all" picture stands for every state from here on
  for (pugi::xml_node graphic : data.children("graphic")) {
    const std::string state = U::xml_name(graphic);
    const std::string image = U::xml_str(graphic, "image");
    std::optional<std::vector<int32_t>> slice = intArrayOf(U::xml_str(graphic, "slice9"));
    // Each graphic replaces the tile rule, so the last one holds for the whole button.
    tile = _loadTileRule(graphic);
    // On a plain button the toggle mark is ignored and the graphic fills the normal state.
    const bool toggled = U::xml_bool(graphic, "toggle") && isToggle;
    const int32_t slot = graphicSlotOf(state);
    // A scale rule swaps the image for a scaled copy (a strip of n frames
    // for "all") and moves the slices with it.
    auto imageOf = [&](int32_t frames) {
      std::string chosen = loadScaledSrc(graphic, "image", "scale_src", 1, frames).value_or("");
      slice = load9SliceSprite_scaleSub(graphic, slice, chosen, "image");
      return chosen;
    };
    if (slot >= 0 && strip) {
      // The picture list is down to the one strip: a state named after it
      // has no slot of its own left.
      throw rt::Error("graphic \"" + state + "\" after graphic \"all\": the \"all\" picture already holds every "
                      "state (name the states before it, or leave them to the strip)");
    }
    if (slot == -1) {
      if (!image.empty()) {
        strip = true;
        const int32_t frames = framesOfStrip(image, srcH, isToggle);
        // imageOf also changes slice, so it has to run before slice is stored. The same holds for
        // the single states below.
        assets.assign(1, imageOf(frames));
        slices.assign(1, slice);
        // The strip's own size gives the frame size, so "all" needs no
        // src_w / src_h; without a picture the given ones (if any) stand.
        if (rt::Ref<display::BitmapData> strip = U::getBmp(rt::Dynamic(assets[0]))) {
          srcW = strip->width();
          // A strip of 3 frames scaled from 60 to 120 high gives 120 / 3 = 40, replacing a given
          // src_h of 20.
          srcH = strip->height() / frames;
        } else if (srcW == 0 || srcH == 0) {
          throw rt::Error("graphic \"all\": no picture \"" + image + "\" to take the frame size from");
        }
      }
    } else if (slot >= 0) {
      // The toggled half follows the normal one: toggled over is 1 + 3 = slot 4.
      const size_t index = static_cast<size_t>(slot + (toggled ? 3 : 0));
      if (index < assets.size()) {
        if (!image.empty()) assets[index] = imageOf(1);
        slices[index] = slice;
      }
    }
  }
  // Missing pictures are taken from a neighbouring state: with only up = a and over = b, down
  // becomes b and the toggled three become a, b, b. The toggled half is filled last, since it
  // copies the finished normal half. A strip has one entry and is left as it is.
  if (!assets[0].empty() && assets.size() >= 3) {
    if (assets[1].empty()) assets[1] = assets[0];
    if (assets[2].empty()) assets[2] = assets[1];
    if (assets.size() >= 6) {
      for (size_t i = 3; i < 6; ++i) {
        if (assets[i].empty()) assets[i] = assets[i - 3];
      }
    }
  }
  Assets dynamicAssets;
  for (const std::string& asset : assets) dynamicAssets.emplace_back(asset);
  Slices sliceLists;
  bool anySlice = false;
  for (const auto& slice : slices) {
    // An empty list tells loadGraphicSlice9 to use that picture unsliced. If no graphic had
    // slices, null is passed instead and nothing is nine-sliced.
    sliceLists.push_back(slice.value_or(std::vector<int32_t>()));
    anySlice = anySlice || slice.has_value();
  }
  button.loadGraphicSlice9(&dynamicAssets, width, height, anySlice ? &sliceLists : nullptr, tile, resizeRatio,
                           isToggle, srcW, srcH, frames ? &*frames : nullptr);
}

// Applies the text child's look to a button's label and its state colours, and returns the label
// so a caller can read its style, as _loadRadioGroup does. Null means there was no text child, no
// typed button or no text label; in the last case the colours are still stored.
BkText* BkUI::formatButtonText(pugi::xml_node data, BkSprite& button) {
  if (!data || !data.child("text")) return nullptr;
  pugi::xml_node text = data.child("text");
  pugi::xml_node definition;
  const std::string useDef = U::xml_str(text, "use_def", true);
  if (!useDef.empty()) definition = getDefinition(useDef);
  pugi::xml_node info = consolidateData(text, definition);
  std::optional<std::string> font = _loadFontFace(info);
  const int32_t size = toInt(_loadHeight(info, 8, "size", "floor"));
  const uint32_t color = _loadColor(info);
  const double width = U::xml_f(info, "width", 0);
  rt::Ref<BorderDef> border = _loadBorder(info);
  std::string align = U::xml_str(info, "align", true);
  BkSprite* target = &button;
  // A check box keeps its label on an inner button, so that one is formatted. Its label stays
  // left-aligned whatever align says.
  if (auto* check = dynamic_cast<BkUICheckBox*>(&button)) {
    target = check->button.get();
    align = "left";
  } else if (align.empty()) {
    align = "center";
  }
  auto* typed = dynamic_cast<BkUITypedButton*>(target);
  if (!typed) return nullptr;
  BkText* label = labelTextOf(*target);
  // The base colour holds for all three normal states until a color child names another. The
  // toggled colours are left as they are here.
  typed->up_color = typed->down_color = typed->over_color = color;
  if (label) {
    if (width != 0) {
      label->set_width(width);
      label->resetHelpers();
    }
    if (auto* textButton = dynamic_cast<BkUIButton*>(target)) {
      textButton->setLabelFormat(font, size, color, align);
    } else {
      label->setFormat(font, size, color, align);
    }
    border->apply(*label);
    if (auto* uiText = dynamic_cast<BkUIText*>(label)) uiText->drawFrame();
    // Font, size, width and border change the label's extent, so it is centred again after them.
    typed->autoCenterLabel();
  }
  // Each child sets one state's colour and visibility; visible is true unless the child says
  // otherwise. A name that chooses no single state is skipped.
  for (pugi::xml_node child : info.children("color")) {
    const uint32_t stateColor = _loadColor(child);
    const bool visible = U::xml_bool(child, "visible", true);
    const std::string state = U::xml_name(child);
    const bool toggled = U::xml_bool(child, "toggle");
    const int32_t slot = state == "highlight" ? -2 : graphicSlotOf(state);
    if (slot == 0) {
      (toggled ? typed->up_toggle_color : typed->up_color) = stateColor;
      (toggled ? typed->up_toggle_visible : typed->up_visible) = visible;
    } else if (slot == 1) {
      (toggled ? typed->over_toggle_color : typed->over_color) = stateColor;
      (toggled ? typed->over_toggle_visible : typed->over_visible) = visible;
    } else if (slot == 2) {
      (toggled ? typed->down_toggle_color : typed->down_color) = stateColor;
      (toggled ? typed->down_toggle_visible : typed->down_visible) = visible;
    }
  }
  // A colour of exactly 0 counts as not given and takes the next one in line; a colour that was
  // not set at all stays unset.
  auto fallBack = [](std::optional<uint32_t>& colorA, const std::optional<uint32_t>& colorB) {
    if (colorA && *colorA == 0) colorA = colorB;
  };
  // The order lets a value travel: with up 0xFF0000 and over and down 0, over takes red first and
  // down then takes it from over. The toggled colours come last, as they copy the finished normal
  // ones.
  fallBack(typed->over_color, typed->up_color);
  fallBack(typed->down_color, typed->over_color);
  fallBack(typed->up_toggle_color, typed->up_color);
  fallBack(typed->over_toggle_color, typed->over_color);
  fallBack(typed->down_toggle_color, typed->down_color);
  if (label) {
    // The label starts in the up state, so it takes that state's look now and does not wait for a
    // change of status.
    label->set_visible(typed->up_visible);
    if (typed->up_color) label->set_color(*typed->up_color);
  }
  return label;
}

// ---- check box and radio group ----

namespace {

// A check box or radio graphic: the source attribute's image, else the child
// of that name loaded as a sprite, else none (the widget's own picture).
rt::Dynamic graphicByRule(BkUI& ui, pugi::xml_node data, const std::string& source, const char* childName) {
  if (!source.empty()) return rt::Dynamic(U::gfx(source));
  pugi::xml_node child = data.child(childName);
  if (!child) return rt::Dynamic();
  // A child with slice9 is drawn as a nine-slice sprite, any other as a plain one. The nine-slice
  // loader returns null for a zero width or height, which ends up as no graphic.
  rt::Ref<BkSprite> sprite = U::xml_str(child, "slice9").empty() ? ui._loadSprite(child) : ui._load9SliceSprite(child);
  return sprite ? rt::Dynamic(sprite) : rt::Dynamic();
}

}  // namespace

// Reads the attributes, builds the two graphics, then formats the inner label through
// formatButtonText. The text offsets, label text and tick are set on the finished widget after the
// formatting.
rt::Ref<BkSprite> BkUI::_loadCheckBox(pugi::xml_node data) {
  std::string label = U::xml_str(data, "label");
  const std::string context = U::xml_str(data, "context", true, "ui");
  const std::string code = U::xml_str(data, "code", true);
  const bool ticked = U::xml_bool(data, "checked");
  label = getText(label, context, true, code);
  const int32_t labelWidth = toInt(checkedSize(_loadWidth(data, 100, "label_width"), data, "label_width"));
  const std::string checkSrc = U::xml_str(data, "check_src", true);
  const std::string boxSrc = U::xml_str(data, "box_src", true);
  BkUIParams params = getParams(data);
  rt::Dynamic box = graphicByRule(*this, data, boxSrc, "box");
  rt::Dynamic check = graphicByRule(*this, data, checkSrc, "check");
  auto checkBox = rt::make<BkUICheckBox>(0, 0, box, check, label, labelWidth, params);
  formatButtonText(data, *checkBox);
  checkBox->set_textX(toInt(_loadWidth(data, 0, "text_x")));
  checkBox->set_textY(toInt(_loadHeight(data, 0, "text_y")));
  checkBox->set_text(label);
  checkBox->set_checked(ticked);
  return checkBox;
}

rt::Ref<BkSprite> BkUI::_loadRadioGroup(pugi::xml_node data) {
  const std::string dotSrc = U::xml_str(data, "dot_src", true);
  const std::string radioSrc = U::xml_str(data, "radio_src", true);
  const int32_t radioWidth = toInt(checkedSize(_loadWidth(data, 11, "radio_width"), data, "radio_width"));
  const int32_t radioHeight = toInt(checkedSize(_loadHeight(data, 11, "radio_height"), data, "radio_height"));
  const int32_t fixedHeight = toInt(checkedSize(_loadHeight(data, 0, "height"), data, "height"));
  const int32_t fixedWidth = toInt(checkedSize(_loadWidth(data, 0, "width"), data, "width"));
  const int32_t labelWidth = toInt(checkedSize(_loadWidth(data, 100, "label_width"), data, "label_width"));
  std::vector<std::string> ids;
  std::vector<std::string> labels;
  std::vector<pugi::xml_node> radios;
  for (pugi::xml_node radio : data.children("radio")) {
    ids.push_back(U::xml_name(radio));
    labels.push_back(getText(U::xml_str(radio, "label"), U::xml_str(radio, "context", true, "ui"), true,
                             U::xml_str(radio, "code", true)));
    radios.push_back(radio);
  }
  // The group gets its ids and labels in reverse document order, while radios keeps document
  // order. For a, b, c the group is built from c, b, a.
  std::reverse(ids.begin(), ids.end());
  std::reverse(labels.begin(), labels.end());
  const double ySpace = _loadHeight(data, 25, "y_space");
  BkUIParams params = getParams(data);
  rt::Dynamic radioGraphic = graphicByRule(*this, data, radioSrc, "box");
  rt::Dynamic dotGraphic = graphicByRule(*this, data, dotSrc, "dot");
  rt::Ref<BkPoint> previousOffset;
  rt::Ref<BkPoint> nextOffset;
  // An offset stays null when no button child of that name exists, so the group can tell it from
  // an offset of 0, 0.
  for (pugi::xml_node button : data.children("button")) {
    const std::string which = U::xml_name(button);
    rt::Ref<BkPoint> offset = BkPoint::get(U::xml_f(button, "x", 0), U::xml_f(button, "y", 0));
    if (which == "previous" || which == "prev") previousOffset = offset;
    if (which == "next") nextOffset = offset;
  }
  auto group = rt::make<BkUIRadioGroup>(0, 0, ids, labels, nullptr, ySpace, radioWidth, radioHeight, labelWidth,
                                        "<X> more...", previousOffset, nextOffset);
  group->set_params(params);
  if (!radioGraphic.isNull()) group->loadGraphics(radioGraphic, dotGraphic);
  const int32_t textX = toInt(_loadWidth(data, 0, "text_x"));
  const int32_t textY = toInt(_loadHeight(data, 0, "text_y"));
  std::vector<rt::Ref<BkUICheckBox>>& made = group->getRadios();
  bool styled = false;
  for (size_t i = 0; i < made.size(); ++i) {
    // Counting from the end turns the reversed order back, so i = 0 is the first radio of the
    // layout and radios[i] is its element.
    BkUICheckBox& radio = *made[made.size() - 1 - i];
    BkText* label = formatButtonText(data, radio);
    // The first formatted label sets the look of enabled radios.
    if (label && !styled) {
      group->activeStyle = BkUIRadioGroup::styleOfLabel(*label);
      styled = true;
    }
    radio.set_textX(textX);
    radio.set_textY(textY);
    if (i < radios.size()) _loadTooltip(&radio, radios[i]);
  }
  // Zero means no fixed size. Naming one side is enough to switch fixedSize on, and the flag is
  // set before the size.
  if (fixedWidth != 0) {
    group->fixedSize = true;
    group->set_width(fixedWidth);
  }
  if (fixedHeight != 0) {
    group->fixedSize = true;
    group->set_height(fixedHeight);
  }
  return group;
}

// ---- text fields, steppers, tab menus ----

rt::Ref<BkSprite> BkUI::_loadInputText(pugi::xml_node data) {
  const std::string text = _loadString(data, "text");
  const int32_t width = toInt(checkedSize(_loadWidth(data, 100), data, "width"));
  const int32_t height = toInt(checkedSize(_loadHeight(data, -1), data, "height"));
  std::optional<std::string> font = _loadFontFace(data);
  std::optional<std::string> align = U::xml_str(data, "align");
  if (align->empty()) align.reset();
  const int32_t size = toInt(checkedSize(_loadHeight(data, 8, "size"), data, "size"));
  const uint32_t color = _loadColor(data);
  rt::Ref<BorderDef> border = _loadBorder(data);
  std::optional<BkColor> background = BkColor::fromString(U::xml_str(data, "background", false, "0x00000000"));
  const bool password = U::xml_bool(data, "password_mode");
  auto field = rt::make<BkUIInputText>(0, 0, width, text, size, color,
                                       background ? static_cast<uint32_t>(static_cast<int32_t>(*background)) : 0u);
  field->set_passwordMode(password);
  const std::string forceCase = U::xml_str(data, "force_case", true);
  // The old one-letter forms stop the load with an error, so they are not silently read as no
  // rule.
  if (forceCase == "l" || forceCase == "u") {
    throw rt::Error("BkUI._loadInputText(): 1 letter values have been deprecated (force_case attribute).");
  }
  int32_t caseMode = BkInputText::ALL_CASES;
  if (forceCase == "lower" || forceCase == "lower_case" || forceCase == "lowercase") caseMode = BkInputText::LOWER_CASE;
  if (forceCase == "upper" || forceCase == "upper_case" || forceCase == "uppercase") caseMode = BkInputText::UPPER_CASE;
  std::string filter = U::xml_str(data, "filter", true);
  // Dropping underscores lets one test match several spellings: only_alpha and onlyalpha both
  // choose ONLY_ALPHA.
  filter.erase(std::remove(filter.begin(), filter.end(), '_'), filter.end());
  if (filter == "a" || filter == "an" || filter == "n") {
    throw rt::Error("BkUI._loadInputText(): 1 letter values have been deprecated (filter attribute).");
  }
  int32_t filterMode = BkInputText::NO_FILTER;
  if (filter == "alpha" || filter == "onlyalpha") filterMode = BkInputText::ONLY_ALPHA;
  if (filter == "alphanum" || filter == "alphanumeric" || filter == "onlyalphanumeric") {
    filterMode = BkInputText::ONLY_ALPHANUMERIC;
  }
  if (filter == "num" || filter == "numeric" || filter == "onlynumeric") filterMode = BkInputText::ONLY_NUMERIC;
  field->setFormat(font, size, color, align);
  field->set_forceCase(caseMode);
  field->set_filterMode(filterMode);
  border->apply(*field);
  field->drawFrame();
  if (data.child("param")) field->set_params(getParams(data));
  // A height of -1 or 0 leaves the field as tall as its format made it. The check comes last
  // because font, size and border may change the height.
  if (height >= 1 && field->get_height() != height) field->resize(field->get_width(), height);
  return field;
}

// The text field and both buttons are optional. When a child element is missing or loads as
// another type, the stepper's constructor gets null in its place.
rt::Ref<BkSprite> BkUI::_loadNumericStepper(pugi::xml_node data, bool setParams) {
  const double step = U::xml_f(data, "step", 1);
  const double value = U::xml_f(data, "value", 0);
  const double min = U::xml_f(data, "min", 0);
  const double max = U::xml_f(data, "max", 10);
  const int32_t decimals = U::xml_i(data, "decimals", 0);
  const bool percent = U::xml_bool(data, "percent");
  std::string stackText = U::xml_str(data, "stack", true);
  // stack is asked first and stacking only if that is empty. Anything but v, vert or vertical
  // means horizontal.
  if (stackText.empty()) stackText = U::xml_str(data, "stacking", true);
  const bool vertical = stackText == "v" || stackText == "vert" || stackText == "vertical";
  const int32_t stack = vertical ? BkUINumericStepper::STACK_VERTICAL : BkUINumericStepper::STACK_HORIZONTAL;
  rt::Ref<BkText> textField;
  if (pugi::xml_node text = data.child("text")) {
    rt::Ref<BkSprite> loaded = _loadThing("text", text);
    textField = rt::Ref<BkText>(dynamic_cast<BkText*>(loaded.get()));
  }
  auto buttonOf = [this, &data](const char* childName) {
    pugi::xml_node child = data.child(childName);
    if (!child) return rt::Ref<BkUITypedButton>();
    rt::Ref<BkSprite> loaded = _loadThing("button", child);
    return rt::Ref<BkUITypedButton>(dynamic_cast<BkUITypedButton*>(loaded.get()));
  };
  rt::Ref<BkUITypedButton> plus = buttonOf("plus");
  rt::Ref<BkUITypedButton> minus = buttonOf("minus");
  auto stepper = rt::make<BkUINumericStepper>(0, 0, step, value, min, max, decimals, stack, textField, plus, minus,
                                              percent);
  if (setParams) stepper->set_params(getParams(data));
  return stepper;
}

// Builds the back panel, the tabs and the pages in that order, as the menu's constructor needs the
// panel and the tabs, and each page is given the menu when it is created.
rt::Ref<BkSprite> BkUI::_loadTabMenu(pugi::xml_node data) {
  pugi::xml_node definition = getDefinition(U::xml_str(data, "back_def"));
  pugi::xml_node back = consolidateData(definition ? definition : data, data);
  const std::string backType = U::xml_str(data, "back_type", true, "chrome");
  rt::Ref<BkSprite> backPanel;
  // A region back is the default region and takes no size from the layout. The tab_menu code makes
  // the nine-slice loader use flat chrome when no picture is named.
  if (backType == "region") {
    backPanel = _loadRegion(pugi::xml_node());
  } else if (backType == "sprite") {
    backPanel = _loadSprite(back);
  } else {
    backPanel = _load9SliceSprite(back, "tab_menu");
  }
  bool stretch = U::xml_bool(data, "stretch_tabs");
  std::vector<std::string> stacking = {"front", "back"};
  if (pugi::xml_node order = data.child("stacking")) {
    stacking = {U::xml_str(order, "toggled", true, "front"), U::xml_str(order, "untoggled", true, "back")};
  }
  std::optional<double> spacing;
  // Left unset when the attribute is missing, so the menu can tell no spacing given from a spacing
  // of 0.
  if (!U::xml_str(data, "spacing", true).empty()) spacing = _loadWidth(data, 0, "spacing");
  rt::Ref<BkPoint> offset = BkPoint::get(_loadWidth(data, 0, "tab_x"), _loadHeight(data, 0, "tab_y"));
  pugi::xml_node tabDefinition;
  if (data.child("tab")) {
    std::string definitionName;
    // The tabs share one definition. If several name one, the last wins; if none does, the first
    // tab serves as the definition for all of them.
    for (pugi::xml_node tab : data.children("tab")) {
      const std::string useDef = U::xml_str(tab, "use_def");
      if (!useDef.empty()) definitionName = useDef;
    }
    tabDefinition = definitionName.empty() ? data.child("tab") : getDefinition(definitionName);
  }
  std::vector<rt::Ref<BkUITypedButton>> tabs;
  for (pugi::xml_node tab : data.children("tab")) {
    const std::string name = U::xml_name(tab);
    if (name.empty()) continue;
    pugi::xml_node info = consolidateData(tab, tabDefinition);
    // Tabs are built as toggle buttons, with six states, and with the tab_menu code that selects
    // the default tab pictures and white label colours.
    rt::Ref<BkSprite> made = _loadButton(info, true, true, "tab_menu");
    rt::Ref<BkUITypedButton> button(dynamic_cast<BkUITypedButton*>(made.get()));
    if (!button) continue;
    button->name = name;
    tabs.push_back(button);
    _loadTooltip(button.get(), info);
  }
  if (!tabs.empty()) {
    // Without a text element in the shared definition the tabs get white letters with a black
    // outline 1 wide.
    if (!tabDefinition || !tabDefinition.child("text")) {
      for (const rt::Ref<BkUITypedButton>& tab : tabs) {
        auto* textButton = dynamic_cast<BkUIButton*>(tab.get());
        rt::Ref<BkUIText> label = textButton ? textButton->getLabel() : nullptr;
        if (!label) continue;
        label->set_color(0xFFFFFF);
        label->set_borderStyle(BkTextBorderStyle::OUTLINE);
        label->set_borderColor(0);
        label->set_borderSize(1);
        label->set_borderQuality(1);
      }
    }
    // Tabs without a common width are stretched, even if stretch_tabs is off.
    if (!tabDefinition || !tabDefinition.attribute("width")) stretch = true;
  }
  auto menu = rt::make<BkUITabMenu>(backPanel, tabs, std::vector<BkUITabMenu::TabDescription>(), offset, stretch,
                                    spacing, stacking);
  for (pugi::xml_node page : data.children("group")) {
    auto child = rt::make<BkUI>(pugi::xml_node(), menu.get(), this, _ptr_tongue);
    child->load(page, _sourceName);
    // Pages start below the tab row: with tabs 20 high a page at y 0 moves to y 20. The check
    // keeps getFirstTab from being used on a menu without tabs.
    if (!tabs.empty()) child->set_y(child->y + menu->getFirstTab()->get_height());
    child->name = U::xml_name(page);
    menu->addGroup(child);
  }
  return menu;
}

// ---- sprites, panels, texts, regions ----

rt::Ref<BkSprite> BkUI::_loadSprite(pugi::xml_node data) {
  const std::optional<std::string> src = loadScaledSrc(data);
  std::optional<SizeLimits> limits = calcMaxMinSize(data);
  // The point carries two values: x is the ratio, -1 for none, and y the axis whose side is
  // derived.
  rt::Ref<BkPoint> ratio = getResizeRatio(data, BkUISprite::RESIZE_RATIO_UNKNOWN);
  int32_t axis = U::trunc32(ratio->y());
  rt::Ref<BkPoint> point = _loadCompass(data, "resize_point");
  double width = toInt(checkedSize(_loadWidth(data, -1), data, "width"));
  double height = toInt(checkedSize(_loadHeight(data, -1), data, "height"));
  if (limits) {
    // The upper limit is applied last and wins if the two cross: a width of 50 with a minimum of
    // 80 and a maximum of 60 ends at 60.
    width = std::min(std::max(width, limits->min_width), limits->max_width);
    height = std::min(std::max(height, limits->min_height), limits->max_height);
  }
  // A picture of its own (filled, or the image scaled to a size) is booked
  // against the layout's budget before it is made.
  if ((src && src->empty()) || width != -1 || height != -1) chargePixels(std::max(width, 1.0), std::max(height, 1.0));
  rt::Ref<BkUISprite> sprite;
  // An empty name makes a plain box of the given colour, at least 1 x 1; without a colour it is
  // fully transparent.
  if (src && src->empty()) {
    const std::string colorText = U::xml_str(data, "color");
    const uint32_t color = colorText.empty() ? 0u : U::parseHex(colorText);
    sprite = rt::make<BkUISprite>(0, 0);
    sprite->makeGraphic(toInt(std::max(width, 1.0)), toInt(std::max(height, 1.0)), color);
  } else if (width == -1 && height == -1) {
    sprite = rt::make<BkUISprite>(0, 0, src ? BkGraphicAsset(*src) : BkGraphicAsset());
  } else {
    // The ratio is used only when exactly one side is given, and without a named axis it derives
    // the missing one. With width 100 and ratio 2 the height becomes 100 * 0.5 = 50.
    if (ratio->x() != -1 && (width == -1) != (height == -1)) {
      if (axis == BkUISprite::RESIZE_RATIO_UNKNOWN) {
        axis = width == -1 ? BkUISprite::RESIZE_RATIO_X : BkUISprite::RESIZE_RATIO_Y;
      }
      if (axis == BkUISprite::RESIZE_RATIO_Y) height = toInt(width * (1 / ratio->x()));
      if (axis == BkUISprite::RESIZE_RATIO_X) width = toInt(height * (1 / ratio->x()));
    }
    // The element's own image is scaled; a scale rule's copy only tells an
    // image from none here.
    std::optional<std::string> scaled = U::loadScaledImage(U::xml_str(data, "src"), width, height, loadSmooth(data, true));
    sprite = rt::make<BkUISprite>(0, 0, scaled ? BkGraphicAsset(*scaled) : BkGraphicAsset());
  }
  // A later resize scales the element's own image again, never a copy of a copy.
  const std::string own = U::xml_str(data, "src");
  if (!(src && src->empty()) && !own.empty()) sprite->_originalKey = U::gfx(own);
  sprite->set_resize_point(point);
  sprite->set_resize_ratio(ratio->x());
  sprite->resize_ratio_axis = axis;
  return sprite;
}

// Stops the load if a slice line lies outside the picture named by src. Nothing is checked when
// there are no slices or no picture to measure.
void BkUI::checkSlicesFitPicture(pugi::xml_node data, const std::optional<std::vector<int32_t>>& slices) {
  if (!slices) return;
  rt::Ref<display::BitmapData> picture = U::getBmp(rt::Dynamic(U::xml_gfx(data, "src")));
  if (!picture) return;
  const int32_t width = picture->width();
  const int32_t height = picture->height();
  for (size_t i = 0; i < slices->size() && i < 4; ++i) {
    // Even entries are x and run up to the width, odd ones are y and run up to the height, the
    // edge included. For a picture 32 x 20, the slices 8,8,24,24 fail at the last one, since 24 is
    // above 20.
    const int32_t most = i % 2 == 0 ? width : height;
    if ((*slices)[i] >= 0 && (*slices)[i] <= most) continue;
    throw rt::Error("slice9 \"" + U::xml_str(data, "slice9") + "\": " + (i % 2 == 0 ? "x " : "y ") +
                    std::to_string((*slices)[i]) + " lies outside the " + std::to_string(width) + " x " +
                    std::to_string(height) + " picture \"" + U::xml_str(data, "src") + "\"");
  }
}

rt::Ref<BkSprite> BkUI::_load9SliceSprite(pugi::xml_node data, const std::string& loadCode) {
  rt::Ref<BkPoint> ratio = getResizeRatio(data);
  const uint32_t color = _loadColor(data);
  rt::Ref<BkPoint> point = _loadCompass(data, "resize_point");
  std::optional<SizeLimits> limits = calcMaxMinSize(data);
  std::string src = U::xml_gfx(data, "src");
  const bool scaled = static_cast<bool>(data.child("scale_src"));
  if (scaled) {
    const std::string chosen = loadScaledSrc(data, "src", "scale_src").value_or("");
    // When a scaled copy takes over, the original's key is handed to the cleanup list, as the
    // sprite is built from the copy.
    if (chosen != src) addToCleanup(src);
    src = chosen;
  }
  // A tab menu's back panel is flat chrome unless it names its own picture.
  if (src.empty() && loadCode == "tab_menu") src = BkUIAssets::IMG_CHROME_FLAT;
  double width = toInt(checkedSize(_loadWidth(data), data, "width"));
  double height = toInt(checkedSize(_loadHeight(data), data, "height"));
  if (limits) {
    width = toInt(std::min(std::max(width, limits->min_width), limits->max_width));
    height = toInt(std::min(std::max(height, limits->min_height), limits->max_height));
  }
  // Callers have to expect null: graphicByRule turns it into no graphic. It is tested after the
  // limits, which may raise a side from 0.
  if (width == 0 || height == 0) return nullptr;
  chargePixels(width, height);
  std::optional<std::vector<int32_t>> slices = intArrayOf(U::xml_str(data, "slice9"));
  // The slices refer to the unscaled src, so they are checked before load9SliceSprite_scaleSub
  // moves them to the scaled picture.
  checkSlicesFitPicture(data, slices);
  const bool smooth = U::xml_bool(data, "smooth");
  const int32_t tile = _loadTileRule(data);
  BkGraphicAsset graphic = src.empty() ? BkGraphicAsset() : BkGraphicAsset(src);
  std::string id;
  if (scaled) {
    // The scaled copy lives in the bitmap cache only: the sprite takes it from there.
    slices = load9SliceSprite_scaleSub(data, slices, src);
    rt::Ref<BkGraphic> cachedCopy = BkG::bitmap ? BkG::bitmap->get(src) : nullptr;
    graphic = cachedCopy ? BkGraphicAsset(cachedCopy) : BkGraphicAsset();
    id = src;
  }
  return rt::make<BkUI9SliceSprite>(0, 0, graphic, display::Rectangle(0, 0, width, height),
                                    slices.value_or(std::vector<int32_t>()), tile, smooth, id, ratio->x(), point,
                                    U::trunc32(ratio->y()), false, color);
}

rt::Ref<BkSprite> BkUI::_loadText(pugi::xml_node data) {
  const std::string text = _loadString(data, "text");
  const int32_t width = toInt(checkedSize(_loadWidth(data, 100), data, "width"));
  const int32_t height = toInt(checkedSize(_loadHeight(data, -1), data, "height"));
  std::optional<std::string> font = _loadFontFace(data);
  if (U::xml_bool(data, "input")) throw rt::Error("BkUI._loadText(): <text> with input has been deprecated. Use <input_text> instead.");
  std::optional<std::string> align = U::xml_str(data, "align");
  if (align->empty()) align.reset();
  const int32_t size = toInt(checkedSize(_loadHeight(data, 8, "size", "floor"), data, "size"));
  const uint32_t color = _loadColor(data);
  rt::Ref<BorderDef> border = _loadBorder(data);
  // Made empty, formatted, then measured before any picture of the text is
  // painted: the picture is booked against the layout's budget first.
  auto widget = rt::make<BkUIText>(0, 0, width, std::string(), size);
  widget->setFormat(font, size, color, align);
  border->apply(*widget);
  chargeTextPicture(*widget, text, height);
  widget->set_text(text);
  widget->drawFrame();
  if (data.child("param")) widget->set_params(getParams(data));
  if (height >= 1 && widget->get_height() != height) widget->resize(widget->get_width(), height);
  widget->set_text(" ");
  widget->set_text(text);
  return widget;
}

void BkUI::chargeTextPicture(BkUIText& widget, const std::string& text, int32_t height) {
  display::TextField& field = *widget.textField;
  // Only the inner field gets the text here, to be measured; _loadText calls set_text once the
  // pixels are booked.
  field.setText(text);
  // The text holds its picture twice (painted and shown), three times with a border.
  const double copies = widget.borderStyle == BkTextBorderStyle::NONE ? 2 : 3;
  // The taller of text and asked height counts: a text 16 high with a height of 30 books max(16 +
  // 4, 30) = 30, and a border makes it three pictures of that size.
  chargePixels(field.width(), std::max<double>(field.textHeight() + 4, height), copies);
}

rt::Ref<BkSprite> BkUI::_loadRegion(pugi::xml_node data) {
  // An empty node gives a region with its default size; _loadTabMenu uses this for a region back.
  if (!data) return rt::make<BkUIRegion>();
  double width = toInt(checkedSize(_loadWidth(data), data, "width"));
  double height = toInt(checkedSize(_loadHeight(data), data, "height"));
  if (std::optional<SizeLimits> limits = calcMaxMinSize(data)) {
    width = toInt(std::min(std::max(width, limits->min_width), limits->max_width));
    height = toInt(std::min(std::max(height, limits->min_height), limits->max_height));
  }
  auto region = rt::make<BkUIRegion>(0, 0, width, height);
  region->set_visible(U::xml_bool(data, "visible", true));
  return region;
}

}  // namespace brindlekit
