/*
 * Reads a border from layout attributes and copies its four values onto an engine text. A
 * non-empty "border" picks the style by itself; otherwise the shorthands are tried in turn and
 * supply style and colour together.
 */
#include "brindlekit/addons/ui/BorderDef.h"

#include "brindlekit/addons/ui/U.h"
#include "brindlekit/text/BkText.h"
#include "brindlekit/util/BkColor.h"

namespace brindlekit {

namespace {

// Text that is no colour gives 0 instead of throwing, unlike "border_color". The cast through
// int32_t keeps all 32 bits, the top one included.
uint32_t colorOrZero(const std::string& text) {
  std::optional<BkColor> color = BkColor::fromString(text);
  return color ? static_cast<uint32_t>(static_cast<int32_t>(*color)) : 0u;
}

}  // namespace

BkText& BorderDef::apply(BkText& text) const {
  text.set_borderStyle(style);
  text.set_borderColor(color);
  text.set_borderSize(size);
  text.set_borderQuality(quality);
  return text;
}

rt::Ref<BorderDef> BorderDef::fromXML(const pugi::xml_node& data) {
  const std::string border = U::xml_str(data, "border");
  auto result = rt::make<BorderDef>(BkTextBorderStyle::NONE, U::xml_color(data, "border_color", true, 0u).value_or(0),
                                    U::xml_f(data, "border_size", 1), U::xml_f(data, "border_quality", 0));
  // Any non-empty "border" turns the shorthands off; a word not matched below leaves the style at
  // NONE.
  if (border.empty()) {
    const std::pair<const char*, BkTextBorderStyle> shorthands[] = {{"shadow", BkTextBorderStyle::SHADOW},
                                                                   {"outline", BkTextBorderStyle::OUTLINE},
                                                                   {"outline_fast", BkTextBorderStyle::OUTLINE_FAST}};
    // The first usable shorthand wins: with shadow="none" and outline="red", shadow is skipped,
    // the style becomes OUTLINE and "red" replaces the colour from "border_color".
    for (const auto& [attribute, style] : shorthands) {
      const std::string value = U::xml_str(data, attribute, style != BkTextBorderStyle::OUTLINE_FAST);
      if (value.empty() || value == "false" || value == "none") continue;
      result->style = style;
      result->color = colorOrZero(value);
      break;
    }
  } else if (border == "outline") {
    result->style = BkTextBorderStyle::OUTLINE;
  } else if (border == "outline_fast") {
    result->style = BkTextBorderStyle::OUTLINE_FAST;
  } else if (border == "shadow") {
    result->style = BkTextBorderStyle::SHADOW;
  }
  return result;
}

}  // namespace brindlekit
