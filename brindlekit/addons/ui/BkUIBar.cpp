/*
 * Rebuilds a value bar's graphics from its style record each time the bar is resized or given a
 * new style. The style has to be in place before resize runs; set_style stores it and then resizes
 * to the current bar size, and clone follows the same order. After the graphics are made, the
 * range and value are applied again so the new picture shows the current fill.
 */
#include "brindlekit/addons/ui/BkUIBar.h"

#include "brindlekit/addons/ui/BkUI.h"

#include "brindlekit/BkG.h"
#include "brindlekit/graphics/frames/BkImageFrame.h"
#include "runtime/Error.h"

namespace brindlekit {

BkUIBar::BkUIBar(double x, double y, std::optional<BkBarFillDirection> direction, int32_t width, int32_t height,
                 rt::Ref<rt::Object> parent, std::string variable, double min, double max, bool showBorder)
    : BkBar(x, y, direction, width, height, std::move(parent), std::move(variable), min, max, showBorder) {}

BkUIBar::~BkUIBar() = default;

void BkUIBar::resize(double width, double height) {
  // Every creator sets a style first; without one there is nothing to draw from.
  if (!style) throw rt::Error("BkUIBar: resize needs a style");
  set_width(width);
  set_height(height);
  // The size is read back through the getters and cut to whole pixels, so a width of 100.7 gives a
  // barWidth of 100.
  barWidth = static_cast<int32_t>(get_width());
  barHeight = static_cast<int32_t>(get_height());
  if (BkG::renderBlit) makeGraphic(barWidth, barHeight, 0x00000000, true);
  const BkUIBarStyle& s = *style;
  const bool hasBorder = s.borderColor.has_value();
  const uint32_t emptyColor = s.emptyColor.value_or(0xFF000000);
  const uint32_t filledColor = s.filledColor.value_or(0xFFFF0000);
  const uint32_t borderColor = s.borderColor.value_or(0xFF000000);
  // The three kinds of bar are tested independently, not as alternatives, so one style can run
  // more than one of these steps, in this order.
  if (s.filledColor) createFilledBar(emptyColor, filledColor, hasBorder, borderColor);
  if (s.filledColors) {
    createGradientBar(s.emptyColors.value_or(std::vector<uint32_t>{0xFF000000}), *s.filledColors,
                      s.chunkSize.value_or(1), s.gradRotation.value_or(180), hasBorder, borderColor);
  }
  // An absent source differs from an empty string, so it enters this branch with a null graphic;
  // only an explicit empty string skips the image bar.
  if (s.filledImgSrc != std::optional<std::string>(std::string())) {
    const BkGraphicAsset empty = s.emptyImgSrc && !s.emptyImgSrc->empty() ? BkGraphicAsset(*s.emptyImgSrc) : nullptr;
    const BkGraphicAsset filled = s.filledImgSrc ? BkGraphicAsset(*s.filledImgSrc) : nullptr;
    createImageBar(empty, filled, emptyColor, filledColor);
  }
  setRange(min, max);
  set_value(value);
}

// Needs a non-null style, since resize throws without one.
const rt::Ref<BkUIBarStyle>& BkUIBar::set_style(const rt::Ref<BkUIBarStyle>& value) {
  style = value;
  resize(barWidth, barHeight);
  return style;
}

BkUIParams BkUIBar::set_params(const BkUIParams& value) {
  params = value;
  return params;
}

rt::Ref<BkSprite> BkUIBar::clone() {
  int32_t w = static_cast<int32_t>(get_width());
  int32_t h = static_cast<int32_t>(get_height());
  bool hasBorder = false;
  if (style && style->borderColor) {
    hasBorder = true;
    // A bordered bar gives up 2 pixels each way, one per side, before the constructor is told to
    // show a border: 102 by 12 is passed on as 100 by 10.
    w -= 2;
    h -= 2;
  }
  auto copy = rt::make<BkUIBar>(x, y, fillDirection, w, h, parent, parentVariable, min, max, hasBorder);
  // The copy shares the style record, so a later change to its fields reaches both bars at their
  // next resize.
  copy->style = style;
  if (style) copy->resize(copy->barWidth, copy->barHeight);
  copy->set_value(value);
  return copy;
}

void BkUIBar::destroy() {
  BkUI::releaseFocusEverywhere(*this);
  BkBar::destroy();
}

}  // namespace brindlekit
