#pragma once
// An engine text that a layout can name, that carries a parameter list for
// events, and that resizes by searching for the font size at which its text
// fills the requested height.
#include <cstdint>
#include <optional>
#include <string>

#include "brindlekit/addons/ui/interfaces/IBkUIWidget.h"
#include "brindlekit/addons/ui/interfaces/IHasParams.h"
#include "brindlekit/addons/ui/interfaces/IResizable.h"
#include "brindlekit/text/BkText.h"

namespace brindlekit {

class BkUIText : public BkText, public IBkUIWidget, public IResizable, public IHasParams {
 public:
  // Font sizes tried by one resize before it gives up and keeps the old size.
  static constexpr int32_t RESIZE_STEP_LIMIT = 999;

  explicit BkUIText(double x = 0, double y = 0, double fieldWidth = 0, std::optional<std::string> text = std::nullopt,
                    int32_t size = 8, bool embeddedFont = true);

  // Steps the font size until the text's picture fills the height, so a
  // label grows and shrinks with its button.
  // No container keeps its focus on a destroyed widget.
  void destroy() override;
  void resize(double width, double height) override;
  rt::Ref<BkSprite> clone() override;
  double set_minimumHeight(double value);
  BkUIParams set_params(const BkUIParams& value) override;

  BkSprite& widgetSprite() override { return *this; }
  const std::optional<std::string>& widgetName() const override { return name; }
  bool widgetBroadcasts() const override { return broadcastToBkUI; }

  bool broadcastToBkUI = true;
  std::optional<std::string> name;
  BkUIParams params;
  double minimumHeight = 1;

 private:
  void refreshFrame();
};

}  // namespace brindlekit
