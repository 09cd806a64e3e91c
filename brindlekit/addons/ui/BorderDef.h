#pragma once
// A text border: style, colour, size and quality, read from the border
// attributes of a layout element and applied to an engine text.
#include <cstdint>

#include <pugixml.hpp>

#include "brindlekit/text/BkTextBorderStyle.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkText;

class BorderDef : public rt::Object {
 public:
  explicit BorderDef(BkTextBorderStyle style = BkTextBorderStyle::NONE, uint32_t color = 0, double size = 1,
                     double quality = 1)
      : style(style), color(color), size(size), quality(quality) {}

  BkText& apply(BkText& text) const;
  rt::Ref<BorderDef> clone() const { return rt::make<BorderDef>(style, color, size, quality); }
  // "border" (exact case) or the shorthands "shadow", "outline",
  // "outline_fast"; throws for a "border_color" that is no colour.
  static rt::Ref<BorderDef> fromXML(const pugi::xml_node& data);

  BkTextBorderStyle style;
  uint32_t color;
  double size;
  double quality;
};

}  // namespace brindlekit
