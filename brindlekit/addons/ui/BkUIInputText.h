#pragma once
// The editable text field as a toolkit widget: a name, a resize for the
// layout, and every edit reported through the UI event route.
#include <optional>
#include <string>

#include "brindlekit/addons/ui/BkInputText.h"
#include "brindlekit/addons/ui/interfaces/IBkUIWidget.h"
#include "brindlekit/addons/ui/interfaces/IHasParams.h"
#include "brindlekit/addons/ui/interfaces/IResizable.h"

namespace brindlekit {

class BkUIInputText : public BkInputText, public IBkUIWidget, public IResizable, public IHasParams {
 public:
  static inline const std::string CHANGE_EVENT = "change_input_text";
  static inline const std::string ENTER_EVENT = "enter_input_text";
  static inline const std::string DELETE_EVENT = "delete_input_text";
  static inline const std::string INPUT_EVENT = "input_input_text";

  BkUIInputText(double x = 0, double y = 0, double width = 150, std::optional<std::string> text = std::nullopt,
                int32_t size = 8, uint32_t textColor = 0xFF000000, uint32_t backgroundColor = 0xFFFFFFFF,
                bool embeddedFont = true)
      : BkInputText(x, y, width, std::move(text), size, textColor, backgroundColor, embeddedFont) {}

  void onChange(const std::string& action) override;
  // No container keeps its focus on a destroyed widget.
  void destroy() override;
  void resize(double width, double height) override;
  BkUIParams set_params(const BkUIParams& value) override { return BkInputText::set_params(value); }

  BkSprite& widgetSprite() override { return *this; }
  const std::optional<std::string>& widgetName() const override { return name; }
  bool widgetBroadcasts() const override { return broadcastToBkUI; }

  std::optional<std::string> name;
  bool broadcastToBkUI = true;
};

}  // namespace brindlekit
