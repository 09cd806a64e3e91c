/*
 * Shows a pop-up panel with a title, a body and an arrow on the side that faces its target. A
 * style record of named values drives the look: construct completes it with styleFix and hands it
 * to refresh, which makes the parts, loads the arrow picture and adds them to the group. show then
 * sets the texts, sizes the panel, places the arrow and anchors the whole to a target. Panel and
 * outline pictures are drawn once per combination of values and reused through the BkG::bitmap
 * cache. show and set_anchor work on parts that refresh makes, so construct has to run first.
 */
#include "brindlekit/addons/ui/BkUITooltip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "brindlekit/BkG.h"
#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "display/BitmapData.h"
#include "display/text/TextField.h"
#include "runtime/ClassInfo.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/Type.h"

namespace brindlekit {

namespace {

using rt::Dynamic;

// The style fields in the order they are completed.
const char* const kStyleFields[] = {"titleFormat", "bodyFormat", "titleBorder", "bodyBorder", "titleOffset",
                                    "bodyOffset", "background", "borderColor", "arrow", "borderSize",
                                    "titleWidth", "bodyWidth", "autoSizeHorizontal", "autoSizeVertical",
                                    "leftPadding", "rightPadding", "topPadding", "bottomPadding"};
// Numbers where a negative value counts as unset; -1 marks them unset.
const char* const kCountFields[] = {"titleWidth", "bodyWidth", "borderSize", "leftPadding", "rightPadding",
                                    "topPadding", "bottomPadding"};
const char* const kFormatFields[] = {"align", "blockIndent", "bold", "bullet", "color", "font",
                                     "indent", "italic", "kerning", "leading", "leftMargin", "letterSpacing",
                                     "rightMargin", "size", "tabStops", "target", "underline", "url"};

bool isCountField(std::string_view name) {
  return std::any_of(std::begin(kCountFields), std::end(kCountFields), [&](const char* f) { return name == f; });
}

// A borderSize of -1 is unset and gets a default, while 0 is a real value that stays and gives a
// panel without a frame.
bool unset(const rt::AnonObject& style, std::string_view name) {
  const Dynamic value = style.get(name);
  if (value.isNull()) return true;
  return isCountField(name) && value.isNumber() && value.toFloat() < 0;
}

Dynamic field(const TooltipStyle& style, std::string_view name) { return style ? style->get(name) : Dynamic(); }

// Fractions are cut off, so 2.9 reads as 2. A missing record, a null or a value that is no number
// gives the fallback.
int32_t intField(const TooltipStyle& style, std::string_view name, int32_t fallback = 0) {
  const Dynamic value = field(style, name);
  return value.isNumber() ? static_cast<int32_t>(value.toFloat()) : fallback;
}

// The cast goes through a signed 64-bit integer because a colour may be stored as a negative
// number, and converting a negative double straight to unsigned is undefined. Thus -16777216
// becomes 0xFF000000.
uint32_t colourField(const TooltipStyle& style, std::string_view name) {
  const Dynamic value = field(style, name);
  return value.isNumber() ? static_cast<uint32_t>(static_cast<int64_t>(value.toFloat())) : 0u;
}

std::string hex(uint32_t colour) {
  char text[12];
  std::snprintf(text, sizeof text, "0x%08X", colour);
  return text;
}

// A by-name object's method, when its class has one.
bool hasMethod(const Dynamic& target, const char* name) {
  const rt::ClassInfo* info = target.isInstance() ? rt::Type::getClass(target) : nullptr;
  return info && info->findMember(name);
}

// A value whose class has no clone member is handed back as it is, so the copy and the source then
// share one object.
Dynamic cloneOf(const Dynamic& value) {
  return hasMethod(value, "clone") ? rt::Reflect::callMethod(value, "clone", {}) : value;
}

// Fonts and borders are the layout's records, reached by name: each is
// applied through its own "apply" when it has one.
void applyLook(const Dynamic& look, BkText& text) {
  if (!hasMethod(look, "apply")) return;
  const Dynamic argument(rt::refOf(&text));
  rt::Reflect::callMethod(look, "apply", rt::Args(&argument, 1));
}

// A text's font: the style's record, or the built-in black when there is
// no record to apply (a toolkit text is white by itself, unreadable on the
// pale default background).
void applyFormat(const Dynamic& format, BkText& text) {
  if (hasMethod(format, "apply")) {
    applyLook(format, text);
  } else {
    text.set_color(0xFF000000);
  }
}

// A built-in font or border of the layout, made by name when that record
// is available; otherwise the text keeps its own look.
Dynamic defaultLook(const char* path) {
  // Gives null when the class can't be resolved or created; applyFormat and applyLook both accept
  // that. Only the font record is adjusted further, to size 8 and, if it has a format, to black.
  const rt::ClassInfo* info = rt::Type::resolveClass(path);
  if (!info || !info->canCreate()) return Dynamic();
  Dynamic made = rt::Type::createInstance(info, {});
  if (std::string(path).find("FontDef") != std::string::npos) {
    rt::Reflect::setProperty(made, "size", Dynamic(8));
    const Dynamic format = rt::Reflect::getProperty(made, "format");
    if (!format.isNull()) rt::Reflect::setProperty(format, "color", Dynamic(0xFF000000u));
  }
  return made;
}

// Objects are made anew on each call, so two tooltips completed from here don't share an offset
// point or a font record.
Dynamic builtInDefault(std::string_view name) {
  if (name == "titleFormat" || name == "bodyFormat") return defaultLook("brindlekit.addons.ui.FontDef");
  if (name == "titleBorder" || name == "bodyBorder") return defaultLook("brindlekit.addons.ui.BorderDef");
  if (name == "titleOffset" || name == "bodyOffset") return Dynamic(BkPoint::get(0, 0));
  if (name == "titleWidth" || name == "bodyWidth") return Dynamic(100);
  if (name == "background") return Dynamic(0x00FFFFCAu);
  if (name == "borderColor") return Dynamic(0xFF000000u);
  if (name == "borderSize") return Dynamic(1);
  if (name == "arrow") return Dynamic(BkUITooltip::DEFAULT_ARROW);
  if (name == "autoSizeHorizontal" || name == "autoSizeVertical") return Dynamic(true);
  return Dynamic(0);  // the paddings
}

BkPoint* pointField(const TooltipStyle& style, std::string_view name) {
  const Dynamic value = field(style, name);
  return value.isInstance() ? dynamic_cast<BkPoint*>(value.asInstance().get()) : nullptr;
}

}  // namespace

// --- style records ---

TooltipStyle BkUITooltip::styleFix(TooltipStyle style, const TooltipStyle& defaults) {
  // A new record starts with every field unset, the counts as -1 and the rest as null, so the
  // steps below fill it like a partly filled one. The order is the priority: the style's own
  // values, then the defaults, then the built-in ones. A record passed in is changed in place and
  // returned.
  if (!style) {
    style = rt::make<rt::AnonObject>();
    for (const char* name : kStyleFields) style->set(name, isCountField(name) ? Dynamic(-1) : Dynamic());
  }
  if (defaults) {
    for (const char* name : kStyleFields) {
      if (unset(*style, name)) style->set(name, defaults->get(name));
    }
    for (const char* name : {"titleFormat", "bodyFormat"}) {
      const Dynamic own = style->get(name);
      const Dynamic theirs = defaults->get(name);
      // A font that was just taken from the defaults is the same object as theirs and has nothing
      // to fill. A font of the style's own is completed in place, attribute by attribute.
      if (own.isNull() || own == theirs) continue;
      fillFontDefNulls(own, theirs);
    }
  }
  for (const char* name : kStyleFields) {
    if (unset(*style, name)) style->set(name, builtInDefault(name));
  }
  return style;
}

// The result holds just the fields in kStyleFields. Points, fonts and borders are copied so that
// changing them in the copy leaves the source alone; other values, such as an arrow bitmap, are
// passed on as they are. A null style gives a record of nulls.
TooltipStyle BkUITooltip::cloneStyle(const TooltipStyle& style) {
  auto copy = rt::make<rt::AnonObject>();
  for (const char* name : kStyleFields) {
    const std::string_view n = name;
    const Dynamic value = field(style, n);
    if (n == "titleOffset" || n == "bodyOffset") {
      BkPoint* point = pointField(style, n);
      copy->set(n, point ? Dynamic(BkPoint::get(point->x(), point->y())) : Dynamic());
    } else if (n == "titleFormat" || n == "bodyFormat" || n == "titleBorder" || n == "bodyBorder") {
      copy->set(n, cloneOf(value));
    } else {
      copy->set(n, value);
    }
  }
  return copy;
}

void BkUITooltip::fillFontDefNulls(const Dynamic& target, const Dynamic& source) {
  if (!target.isInstance() || !source.isInstance()) return;
  auto read = [](const Dynamic& d, const char* name) { return rt::Reflect::getProperty(d, name); };
  // A size of 0 counts as unset, as does a null or empty name, file or extension. The border is
  // cloned, so target and source don't come to share one.
  if (read(target, "size").toFloat() == 0) rt::Reflect::setProperty(target, "size", read(source, "size"));
  for (const char* name : {"name", "file", "extension"}) {
    const Dynamic own = read(target, name);
    if (own.isNull() || own.toString().empty()) rt::Reflect::setProperty(target, name, read(source, name));
  }
  if (read(target, "border").isNull()) rt::Reflect::setProperty(target, "border", cloneOf(read(source, "border")));
  if (rt::Type::getClass(target)->findMember("format")) fillFormatNulls(read(target, "format"), read(source, "format"));
}

void BkUITooltip::fillFormatNulls(const Dynamic& target, const Dynamic& source) {
  if (target.isNull() || source.isNull()) return;
  for (const char* name : kFormatFields) {
    if (!rt::Reflect::getProperty(target, name).isNull()) continue;
    // A platform format may lack some attributes: only those the source has are copied.
    const Dynamic theirs = rt::Reflect::getProperty(source, name);
    if (!theirs.isNull()) rt::Reflect::setProperty(target, name, theirs);
  }
}

// --- the widget ---

BkUITooltip::BkUITooltip(int32_t width, int32_t height, rt::Ref<Anchor> anchorArg, TooltipStyle styleArg)
    : BkUIGroup(0, 0), style(std::move(styleArg)), anchor(std::move(anchorArg)), initialWidth_(width),
      initialHeight_(height) {}

// The first refresh uses empty texts and the constructor's size; the real texts arrive with show.
void BkUITooltip::construct() {
  BkUIGroup::construct();
  if (!anchor) anchor = rt::make<Anchor>(0, 0, Anchor::LEFT, Anchor::TOP, Anchor::RIGHT, Anchor::TOP);
  TooltipStyle fixed = styleFix(style);
  refresh(initialWidth_, initialHeight_, "", "", anchor, fixed);
  setScrollFactor(0, 0);
}

// The record is stored as given, without styleFix and without redrawing. Text looks, widths,
// offsets, paddings and colours take effect at the next show, but the arrow picture is loaded by
// refresh alone.
const TooltipStyle& BkUITooltip::set_style(const TooltipStyle& value) {
  style = value;
  return style;
}

int32_t BkUITooltip::borderSize() const { return std::max(0, intField(style, "borderSize")); }

void BkUITooltip::refresh(int32_t width, int32_t height, const std::string& titleText, const std::string& bodyText,
                          rt::Ref<Anchor> newAnchor, TooltipStyle newStyle) {
  // What existed before the call is noted first, because the parts are created at once but added
  // to the group only at the end, and each may be added just once. newStyle and newAnchor must not
  // be null, as both are dereferenced below.
  const bool hadBkg = _bkg != nullptr, hadTitle = _titleText != nullptr;
  const bool hadArrow = _arrow != nullptr, hadBody = _bodyText != nullptr;
  if (!_bkg) _bkg = rt::make<BkSprite>(0, 0);
  if (!_arrow) _arrow = rt::make<BkSprite>(0, 0);
  // Font and border are applied here only to a text that is being created. Later changes of style
  // reach the texts through applyTextLooks in show.
  auto makeText = [&](rt::Ref<BkUIText>& text, const char* format, const char* border) {
    if (text) return;
    text = rt::make<BkUIText>(0, 0, width);
    applyFormat(field(newStyle, format), *text);
    applyLook(field(newStyle, border), *text);
  };
  makeText(_titleText, "titleFormat", "titleBorder");
  makeText(_bodyText, "bodyFormat", "bodyBorder");
  _titleText->set_text(titleText);
  _bodyText->set_text(bodyText);
  _arrow->set_color(colourField(newStyle, "background"));
  if (field(newStyle, "arrow").isNull()) newStyle->set("arrow", Dynamic(DEFAULT_ARROW));
  const Dynamic arrowImage = newStyle->get("arrow");
  rt::Ref<BkGraphic> arrowGraphic =
      arrowImage.isString() ? BkG::bitmap->add(arrowImage.asString())
                            : BkG::bitmap->add(rt::fromDynamic<rt::Ref<display::BitmapData>>(arrowImage));
  // The arrow picture is a row of square frames as wide as the picture is high: one 12 pixels high
  // is cut into frames of 12 by 12. Its frames must run right, down, left, up, since the
  // animations below are tied to them by index.
  const int32_t side = arrowGraphic && arrowGraphic->bitmap ? arrowGraphic->bitmap->height() : 0;
  _arrow->loadGraphic(arrowGraphic, true, side, side);
  if (!hadArrow) {
    const char* directions[] = {"right", "down", "left", "up"};
    for (int32_t frame = 0; frame < 4; ++frame) _arrow->animation->add(directions[frame], {frame}, 0, false);
  }
  refreshBkg(width, height, newStyle);
  // The field has to change before the calls below, because getArrowAnchor and makeArrowBkg read
  // the border from style and not from newStyle.
  style = newStyle;
  // The outline is added before the panel, arrow and texts, so it comes first in the member order,
  // with the panel and then the arrow after it.
  if (!hadArrow && intField(style, "borderSize") > 0) {
    _arrowBkg = rt::make<BkSprite>(0, 0);
    add(_arrowBkg);
  }
  anchor = newAnchor;
  // This comes before makeArrowBkg because it chooses the arrow's animation, and the outline is
  // drawn from the current frame and cached under the animation's name.
  _anchorArrow = getArrowAnchor(anchor, _anchorArrow);
  if (_arrowBkg) makeArrowBkg(_arrowBkg);
  if (!hadBkg) add(_bkg);
  if (!hadArrow) add(_arrow);
  if (!hadTitle) add(_titleText);
  if (!hadBody) add(_bodyText);
}

// A panel of 200 by 50 in the built-in colours has the key "200,50,0x00FFFFCA,1,0xFF000000".
// Whatever changes the drawn panel has to be part of the key, or a cached picture with the old
// look would be used.
std::string BkUITooltip::getStyleKey(int32_t width, int32_t height, const TooltipStyle& style) {
  return std::to_string(width) + "," + std::to_string(height) + "," + hex(colourField(style, "background")) + "," +
         field(style, "borderSize").toString() + "," + hex(colourField(style, "borderColor"));
}

void BkUITooltip::refreshBkg(int32_t width, int32_t height, const TooltipStyle& s) {
  const std::string key = getStyleKey(width, height, s);
  if (!BkG::bitmap->checkCache(key)) {
    const int32_t w = std::max(width, 1), h = std::max(height, 1);
    const int32_t b = intField(s, "borderSize");
    // The frame is what remains of a full fill in the border colour once the inside is painted
    // over. For 100 by 40 with a border of 2, the background covers 96 by 36 from 2, 2. Sides
    // below 1 are raised to 1 so that there is a bitmap to fill.
    auto bitmap = rt::make<display::BitmapData>(w, h, false, b > 0 ? colourField(s, "borderColor")
                                                                      : colourField(s, "background"));
    if (b > 0) bitmap->fillRect(display::Rectangle(b, b, w - 2 * b, h - 2 * b), colourField(s, "background"));
    BkG::bitmap->add(bitmap, true, key);
  }
  _bkg->loadGraphic(key);
}

// The playing animation is part of the key since each direction has its own outline. An arrow to
// the right in the built-in style gives "arrowBkg:16777162,1,-16777216,right".
std::string BkUITooltip::arrowOutlineKey() const {
  const std::string* playing = _arrow && _arrow->animation ? _arrow->animation->get_name() : nullptr;
  auto signedText = [](uint32_t colour) { return std::to_string(static_cast<int32_t>(colour)); };
  return "arrowBkg:" + signedText(colourField(style, "background")) + "," + field(style, "borderSize").toString() +
         "," + signedText(colourField(style, "borderColor")) + "," + (playing ? *playing : std::string("null"));
}

rt::Ref<BkSprite> BkUITooltip::makeArrowBkg(rt::Ref<BkSprite> outline) {
  if (!outline) outline = rt::make<BkSprite>(0, 0);
  const std::string key = arrowOutlineKey();
  if (!BkG::bitmap->checkCache(key)) {
    const int32_t b = borderSize();
    // The outline is larger than the arrow by the border on each side: an arrow of 12 by 12 with a
    // border of 1 gets 14 by 14. It is loaded into the sprite before stamping, as stamp draws on
    // the sprite's own picture.
    auto bitmap = rt::make<display::BitmapData>(static_cast<int32_t>(_arrow->get_width() + 2 * b),
                                                static_cast<int32_t>(_arrow->get_height() + 2 * b), true, 0u);
    BkG::bitmap->add(bitmap, false, key);
    outline->loadGraphic(key);
    const uint32_t colour = _arrow->color;
    _arrow->set_color(colourField(style, "borderColor"));
    // The arrow is stamped in the border colour at eight spots around the centre. The centre
    // itself, at b, b, is left out because the real arrow lies there, which is why show puts the
    // outline b to the left of and above the arrow. The arrow's colour is put back afterwards.
    const int32_t spots[8][2] = {{0, 0}, {b, 0}, {2 * b, 0}, {0, b}, {2 * b, b}, {0, 2 * b}, {b, 2 * b}, {2 * b, 2 * b}};
    for (const auto& spot : spots) outline->stamp(*_arrow, spot[0], spot[1]);
    _arrow->set_color(colour);
  }
  outline->loadGraphic(key);
  return outline;
}

rt::Ref<Anchor> BkUITooltip::getArrowAnchor(const rt::Ref<Anchor>& a, rt::Ref<Anchor> target) {
  const int32_t b = intField(style, "borderSize");
  const auto& xs = a->x->side;
  const auto& xf = a->x->flush;
  const auto& ys = a->y->side;
  const auto& yf = a->y->flush;
  // Outside means that side and flush name opposite edges, so the tooltip lies beside the target
  // on that axis; inside means that they name the same edge, so the two are level there.
  const bool outsideX = (xs == Anchor::LEFT && xf == Anchor::RIGHT) || (xs == Anchor::RIGHT && xf == Anchor::LEFT);
  const bool outsideY = (ys == Anchor::TOP && yf == Anchor::BOTTOM) || (ys == Anchor::BOTTOM && yf == Anchor::TOP);
  const bool insideX = (xs == Anchor::LEFT && xf == Anchor::LEFT) || (xs == Anchor::RIGHT && xf == Anchor::RIGHT);
  const bool insideY = (ys == Anchor::TOP && yf == Anchor::TOP) || (ys == Anchor::BOTTOM && yf == Anchor::BOTTOM);
  // Only when exactly one axis is outside is there a clear side for the arrow. The flipped anchor
  // puts it on the panel's edge facing the target, and the shift by b moves it over the frame, so
  // the border doesn't cut it off from the panel. An arrow flush LEFT, for example, plays "right"
  // and moves b to the left.
  if (outsideX != outsideY) {
    if (outsideX) {
      target = a->getFlipped(true, false, target);
      if (target->x->flush == Anchor::LEFT) {
        target->x->offset -= b;
        _arrow->animation->play("right");
      } else if (target->x->flush == Anchor::RIGHT) {
        target->x->offset += b;
        _arrow->animation->play("left");
      }
    } else {
      target = a->getFlipped(false, true, target);
      if (target->y->flush == Anchor::TOP) {
        target->y->offset -= b;
        _arrow->animation->play("down");
      } else if (target->y->flush == Anchor::BOTTOM) {
        target->y->offset += b;
        _arrow->animation->play("up");
      }
    }
  }
  // Inside on one axis: the arrow keeps out of the frame on that side. With
  // no arrow anchor yet there is nothing to adjust.
  if (insideX != insideY && target) {
    if (insideX) {
      if (target->x->flush == Anchor::LEFT) target->x->offset += b;
      if (target->x->flush == Anchor::RIGHT) target->x->offset -= b;
    } else {
      if (target->y->flush == Anchor::TOP) target->y->offset += b;
      if (target->y->flush == Anchor::BOTTOM) target->y->offset -= b;
    }
  }
  // Without an arrow anchor the tooltip's own anchor is returned, so _anchorArrow and anchor can
  // be the same object. Code that changes the offsets of one has to allow for that.
  return target ? target : a;
}

// The arrow may turn to another direction, so an existing outline is fetched or drawn again after
// the arrow anchor is known. The value must not be null.
const rt::Ref<Anchor>& BkUITooltip::set_anchor(const rt::Ref<Anchor>& value) {
  anchor = value;
  _anchorArrow = getArrowAnchor(anchor, _anchorArrow);
  if (_arrowBkg) makeArrowBkg(_arrowBkg);
  return anchor;
}

double BkUITooltip::get_height() const {
  const auto* slots = memberSlots();
  if (!slots || slots->empty()) return 0;
  // The height spans the members that are not texts, visible or not: a panel from 0 to 40 and an
  // arrow from 40 to 52 give 52. Texts are passed over, so a text field taller than the panel
  // doesn't count. The infinities mark that no member was counted, which gives 0.
  double top = INFINITY, bottom = -INFINITY;
  for (const auto& member : *slots) {
    auto* sprite = dynamic_cast<BkSprite*>(member.get());
    if (!sprite || dynamic_cast<BkText*>(sprite)) continue;
    top = std::min(top, sprite->y);
    bottom = std::max(bottom, sprite->y + sprite->get_height());
  }
  return top == INFINITY ? 0 : bottom - top;
}

void BkUITooltip::hide() {
  visible = false;
  active = false;
}

void BkUITooltip::applyTextLooks() {
  applyFormat(field(style, "titleFormat"), *_titleText);
  applyFormat(field(style, "bodyFormat"), *_bodyText);
  applyLook(field(style, "titleBorder"), *_titleText);
  applyLook(field(style, "bodyBorder"), *_bodyText);
}

void BkUITooltip::show(BkObject& target, std::optional<std::string> titleArg, std::optional<std::string> bodyArg,
                       bool autoSizeVertical, bool autoSizeHorizontal, bool showArrow) {
  const std::string titleText = titleArg.value_or(std::string());
  const std::string bodyText = bodyArg.value_or(std::string());
  visible = true;
  active = true;
  // The parts are laid out with the group at 0, 0, clearing what an earlier show left behind; the
  // whole is moved to the target near the end.
  set_x(0);
  set_y(0);
  _bkg->setPosition(0, 0);
  _arrow->setPosition(0, 0);
  if (_arrowBkg) _arrowBkg->setPosition(0, 0);
  // Without a frame there is no outline: one is made so the layout below holds.
  _arrowBkg = makeArrowBkg(_arrowBkg);
  _arrow->set_color(colourField(style, "background"));
  _arrowBkg->visible = showArrow;
  _arrow->visible = showArrow;
  for (const auto& [widthField, text] : {std::pair{"titleWidth", _titleText}, std::pair{"bodyWidth", _bodyText}}) {
    // A width that is missing, zero or negative leaves the text's present width alone.
    const int32_t w = intField(style, widthField, -1);
    if (w > 0) {
      text->set_fieldWidth(w);
      text->set_width(w);
    }
  }
  // Looks and strings are set and the texts updated before anything is measured, because the sizes
  // read below depend on them.
  applyTextLooks();
  _titleText->set_text(titleText);
  _bodyText->set_text(bodyText);
  _titleText->update(0);
  _bodyText->update(0);
  const int32_t th = static_cast<int32_t>(_titleText->textField->textHeight() + 4);
  if (BkPoint* offset = pointField(style, "titleOffset")) {
    _titleText->setPosition(static_cast<int32_t>(offset->x()), static_cast<int32_t>(offset->y()));
  }
  // The body starts under the title: with th at 20, the title at y 2 and a body offset of 3, it
  // lands at y 25.
  if (BkPoint* offset = pointField(style, "bodyOffset")) {
    _bodyText->setPosition(static_cast<int32_t>(offset->x()),
                           static_cast<int32_t>(th + _titleText->y + offset->y()));
  }
  int32_t w = static_cast<int32_t>(_bkg->get_width());
  int32_t h = static_cast<int32_t>(_bkg->get_height());
  // An empty text has no extent, so a tooltip with just a title is sized by the title alone.
  auto extentX = [](const BkUIText& t) { return t.text.empty() ? 0.0 : t.x + t.get_width(); };
  auto extentY = [](const BkUIText& t) { return t.text.empty() ? 0.0 : t.y + t.get_height(); };
  if (autoSizeHorizontal) w = static_cast<int32_t>(std::max(extentX(*_titleText), extentX(*_bodyText)));
  if (autoSizeVertical) {
    h = static_cast<int32_t>(std::max(extentY(*_titleText), extentY(*_bodyText)));
    // The panel is kept at least as high as the outline, so an arrow at its side has room.
    h = static_cast<int32_t>(std::max<double>(h, _arrowBkg->get_height()));
  }
  for (const char* padding : {"leftPadding", "rightPadding", "topPadding", "bottomPadding"}) {
    if (field(style, padding).isNull()) style->set(padding, Dynamic(0));
  }
  const int32_t left = intField(style, "leftPadding"), right = intField(style, "rightPadding");
  const int32_t top = intField(style, "topPadding"), bottom = intField(style, "bottomPadding");
  w += left + right;
  h += top + bottom;
  // The panel is redrawn at its new size before the arrow is placed, since the arrow is anchored
  // to the panel's edges.
  refreshBkg(w, h, style);
  // The offsets are changed for this one placement and then put back as whole numbers, so repeated
  // shows don't add up. They must be back before anchor is used below, as it may be the same
  // object.
  const double savedX = static_cast<int32_t>(_anchorArrow->x->offset);
  const double savedY = static_cast<int32_t>(_anchorArrow->y->offset);
  _anchorArrow->x->offset = static_cast<int32_t>(_anchorArrow->x->offset - anchor->x->offset);
  _anchorArrow->y->offset = static_cast<int32_t>(_anchorArrow->y->offset + anchor->y->offset);
  _anchorArrow->anchorThing(*_arrow, *_bkg);
  _anchorArrow->x->offset = savedX;
  _anchorArrow->y->offset = savedY;
  // An arrow left of the panel has a negative x. At -12, panel and texts move 12 to the right and
  // the arrow goes to 0, so the group's content starts at its origin. The next block does the same
  // for y. The outline is placed later, from the arrow.
  if (_arrow->x < 0) {
    const int32_t d = static_cast<int32_t>(std::abs(_arrow->x));
    for (BkSprite* part : {_bkg.get(), static_cast<BkSprite*>(_titleText.get()), static_cast<BkSprite*>(_bodyText.get())}) {
      part->set_x(part->x + d);
    }
    _arrow->set_x(0);
  }
  if (_arrow->y < 0) {
    const int32_t d = static_cast<int32_t>(std::abs(_arrow->y));
    for (BkSprite* part : {_bkg.get(), static_cast<BkSprite*>(_titleText.get()), static_cast<BkSprite*>(_bodyText.get())}) {
      part->set_y(part->y + d);
    }
    _arrow->set_y(0);
  }
  // A title without a body is centred in the height inside the paddings: with h 50, paddings of 5
  // and 5 and th 20, it moves down by 10. The top padding is added in the loop below.
  if (!titleText.empty() && bodyText.empty()) {
    _titleText->set_y(_titleText->y + static_cast<int32_t>((h - (top + bottom) - th) * 0.5));
  }
  for (BkUIText* text : {_titleText.get(), _bodyText.get()}) {
    text->set_x(text->x + left);
    text->set_y(text->y + top);
    // An empty text is laid on the panel at the panel's width, so it can't reach out past it
    // sideways.
    if (text->text.empty()) {
      text->setPosition(_bkg->x, _bkg->y);
      text->set_width(_bkg->get_width());
    }
  }
  // The target is used only now that the parts have their final sizes and places. The casts then
  // drop fractions, so the tooltip sits on whole pixels.
  anchor->anchorThing(*this, target);
  set_x(static_cast<int32_t>(x));
  set_y(static_cast<int32_t>(y));
  const int32_t b = intField(style, "borderSize");
  _arrowBkg->setPosition(static_cast<int32_t>(_arrow->x - b), static_cast<int32_t>(_arrow->y - b));
  _titleText->x = static_cast<int32_t>(_titleText->x);
  _bodyText->x = static_cast<int32_t>(_bodyText->x);
  for (BkSprite* part : {_bkg.get(), _arrowBkg.get(), _arrow.get()}) {
    part->x = static_cast<int32_t>(part->x);
    part->y = static_cast<int32_t>(part->y);
  }
}

}  // namespace brindlekit
