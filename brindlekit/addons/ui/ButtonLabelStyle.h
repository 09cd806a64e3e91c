#pragma once
// The look of a label: font, border, colour and alignment, each applied only
// when set.
#include <cstdint>
#include <optional>
#include <string>

#include "brindlekit/addons/ui/BorderDef.h"
#include "brindlekit/addons/ui/FontDef.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkText;

class ButtonLabelStyle : public rt::Object {
 public:
  explicit ButtonLabelStyle(rt::Ref<FontDef> font = nullptr, std::optional<std::string> align = std::nullopt,
                            std::optional<uint32_t> color = std::nullopt, rt::Ref<BorderDef> border = nullptr)
      : font(std::move(font)), border(std::move(border)), color(color), align(std::move(align)) {}

  void apply(BkText& text) const;

  rt::Ref<FontDef> font;
  rt::Ref<BorderDef> border;
  std::optional<uint32_t> color;
  std::optional<std::string> align;
};

}  // namespace brindlekit
