/*
 * Builds a text button on top of the typed button, adding a label that follows the button's width,
 * a label style for each state and an icon painted into the graphic. The constructor only stores
 * its arguments; construct makes the label and then sizes the button. Each mouse handler lets the
 * typed button act first and then applies the label style for the state entered. Icons work on a
 * private backup of the pixels: addIcon saves it before stamping, and removeIcon paints it back.
 */
#include "brindlekit/addons/ui/BkUIButton.h"

#include <algorithm>
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/FontDef.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/text/BkTextAlign.h"
#include "display/text/TextField.h"
#include "display/text/TextFormat.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "display/BitmapData.h"

namespace brindlekit {

BkUIButton::BkUIButton(double x, double y, std::optional<std::string> label, BkButtonEvent::Callback onClick,
                       bool loadDefaultGraphics, bool loadBlank, uint32_t color)
    : BkUITypedButton(x, y, std::move(onClick)),
      initialLabel_(std::move(label)),
      loadDefaultGraphics_(loadDefaultGraphics),
      loadBlank_(loadBlank),
      initialColor_(color) {}

void BkUIButton::construct() {
  BkUITypedButton::construct();
  set_color(initialColor_);
  // No label at all leaves the button without a text object, whereas an empty string still creates
  // one.
  if (initialLabel_) {
    auto text = rt::make<BkUIText>(0, 0, 80, initialLabel_, 8);
    set_label(text);
    text->setFormat(std::nullopt, 8, 0x333333, std::string("center"));
  }
  // Has to be set before the sizing below, which passes the flag to doResize.
  if (loadBlank_) _no_graphic = true;
  if (loadDefaultGraphics_) {
    resize(get_width(), get_height());
  } else {
    doResize(get_width(), get_height(), _no_graphic);
  }
}

void BkUIButton::destroy() {
  if (_noIconGraphicsBkup) _noIconGraphicsBkup->dispose();
  _noIconGraphicsBkup = nullptr;
  BkUITypedButton::destroy();
}

// Runs the typed button's reset, then fits the text to the button's width in whole pixels. A label
// that is not a text keeps what the base class gave it.
void BkUIButton::resetHelpers() {
  BkUITypedButton::resetHelpers();
  auto* text = dynamic_cast<BkText*>(_spriteLabel);
  if (!text) return;
  const auto w = static_cast<int32_t>(get_width());
  text->set_width(w);
  // Only measured (a text paints when drawn): the field width and size set next lay it out anew.
  text->set_fieldWidth(text->get_width());
  text->set_size(text->get_size());
}

rt::Ref<BkUIText> BkUIButton::getLabel() { return rt::Ref<BkUIText>(dynamic_cast<BkUIText*>(label.get())); }

rt::Ref<BkUIText> BkUIButton::setLabel(const rt::Ref<BkUIText>& text) {
  set_label(text);
  return getLabel();
}

// Returns the formatted text, or null when the label is missing or is not a text.
BkText* BkUIButton::setLabelFormat(std::optional<std::string> font, int32_t size, uint32_t color,
                                   std::optional<std::string> alignment, std::optional<BkTextBorderStyle> borderStyle,
                                   uint32_t borderColor, bool embeddedFont) {
  auto* text = dynamic_cast<BkText*>(label.get());
  if (!text) return nullptr;
  text->setFormat(std::move(font), size, color, std::move(alignment), borderStyle, borderColor, embeddedFont);
  return text;
}

// Does nothing without a loaded graphic. With center set, the iconX and iconY passed in are
// replaced by the centred position.
void BkUIButton::addIcon(BkSprite& icon, int32_t iconX, int32_t iconY, bool center) {
  if (!graphic || !graphic->bitmap || !BkG::bitmap) return;
  // Two clones are taken: this one stays free of the icon for removeIcon, and the second goes into
  // the bitmap cache to be stamped, so the graphic in use until now is not painted on.
  _noIconGraphicsBkup = graphic->bitmap->clone();
  // The key joins the button's and the icon's own keys, so the same button picture with another
  // icon gets another cache entry.
  const std::string key = graphic->key.value_or("") + ",icon:" + (icon.graphic ? icon.graphic->key.value_or("") : "");
  rt::Ref<BkGraphic> withIcon = BkG::bitmap->add(_noIconGraphicsBkup->clone(), false, key);
  loadGraphic(withIcon, true, static_cast<int32_t>(get_width()), static_cast<int32_t>(get_height()));
  if (center) {
    // For an 80 by 20 button and a 16 by 16 icon this gives x = 32 and y = 2.
    iconX = static_cast<int32_t>((get_width() - icon.get_width()) * 0.5);
    iconY = static_cast<int32_t>((get_height() - icon.get_height()) * 0.5);
  }
  // The state frames lie in one column, each a button height below the last. With a height of 20
  // and iconY of 2, frame 2 is stamped at y = 42 plus its label offset.
  for (int32_t i = 0; i < numFrames; ++i) {
    // Frames after the third reuse the third offset, so frames 3, 4 and 5 all read entry 2. A
    // missing or null offset counts as 0.
    const size_t offsetIndex = static_cast<size_t>(std::min(i, 2));
    const BkPoint* offset = offsetIndex < labelOffsets.size() ? labelOffsets[offsetIndex].get() : nullptr;
    stamp(icon, iconX + static_cast<int32_t>(offset ? offset->x() : 0),
          iconY + static_cast<int32_t>(get_height() * i) + static_cast<int32_t>(offset ? offset->y() : 0));
  }
}

// Restores the saved pixels inside the current bitmap instead of loading another graphic, so the
// frames stay as they are. The backup is kept, which makes a repeated call harmless.
void BkUIButton::removeIcon() {
  if (!_noIconGraphicsBkup || !graphic || !graphic->bitmap) return;
  display::BitmapData& pixels = *graphic->bitmap;
  pixels.fillRect(pixels.rect(), 0x00000000);
  pixels.copyPixels(*_noIconGraphicsBkup, _noIconGraphicsBkup->rect(), display::Point(0, 0));
  pixels.markDirty();
  dirty = true;
}

void BkUIButton::changeIcon(BkSprite& icon) {
  removeIcon();
  addIcon(icon, 0, 0, true);
}

void BkUIButton::onUpHandler() {
  BkUITypedButton::onUpHandler();
  applyStateStyle(up_style, up_toggle_style);
}

void BkUIButton::onDownHandler() {
  BkUITypedButton::onDownHandler();
  applyStateStyle(down_style, down_toggle_style);
}

void BkUIButton::onOverHandler() {
  BkUITypedButton::onOverHandler();
  applyStateStyle(over_style, over_toggle_style);
}

void BkUIButton::onOutHandler() {
  BkUITypedButton::onOutHandler();
  applyStateStyle(up_style, up_toggle_style);
}

// A null style or a label that is not a text leaves the label as it was. A style without a colour
// still sets one, namely 0.
void BkUIButton::applyStateStyle(const rt::Ref<ButtonLabelStyle>& untoggled,
                                 const rt::Ref<ButtonLabelStyle>& whenToggled) {
  // Read after the typed button's handler: a release shows the new state's.
  const rt::Ref<ButtonLabelStyle>& style = toggled ? whenToggled : untoggled;
  auto* text = dynamic_cast<BkText*>(label.get());
  if (!style || !text) return;
  text->set_color(style->color.value_or(0));
  if (style->border) style->border->apply(*text);
}

// The six styles are shared by reference, so editing one afterwards affects both buttons. A source
// that is not a BkUIButton gives only the typed button's part.
void BkUIButton::copyStyle(BkUITypedButton& other) {
  BkUITypedButton::copyStyle(other);
  auto* source = dynamic_cast<BkUIButton*>(&other);
  if (!source) return;
  up_style = source->up_style;
  over_style = source->over_style;
  down_style = source->down_style;
  up_toggle_style = source->up_toggle_style;
  over_toggle_style = source->over_toggle_style;
  down_toggle_style = source->down_toggle_style;
  auto* from = dynamic_cast<BkText*>(source->label.get());
  auto* to = dynamic_cast<BkText*>(label.get());
  if (!from || !to) return;
  // A font of its own travels as a font definition; the engine's default
  // font as the format it is shown with.
  if (from->get_font().find(BkAssets::FONT_DEFAULT) == std::string::npos) {
    FontDef::copyFromBkText(*from)->apply(nullptr, to);
    return;
  }
  rt::Ref<display::TextFormat> format = from->textField ? from->textField->defaultTextFormat() : nullptr;
  // Without a text field or format the copy falls back to size 0 and white.
  const int32_t size = format && format->size ? static_cast<int32_t>(*format->size) : 0;
  const uint32_t color = format && format->color ? *format->color : 0xFFFFFFu;
  const std::string alignment = BkTextAlign::fromOpenFL(format ? format->align : std::nullopt);
  // Reading the source's embedded flag switches embedded fonts on for it too.
  to->setFormat(std::nullopt, size, color, alignment, from->borderStyle, from->borderColor, from->get_embedded());
}

// The copy starts at 0, 0 and skips the default graphics, because copyGraphic supplies the picture
// straight afterwards. Its label is made from the text alone, and copyStyle then gives it the
// look.
rt::Ref<BkSprite> BkUIButton::clone() {
  auto* text = dynamic_cast<BkText*>(label.get());
  auto copy = rt::make<BkUIButton>(0, 0, text ? std::optional<std::string>(text->text) : std::nullopt,
                                   onUp ? onUp->callback : nullptr, false);
  copy->copyGraphic(*this);
  copy->copyStyle(*this);
  return copy;
}

}  // namespace brindlekit
