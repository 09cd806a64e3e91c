#pragma once
// The engine's value bar as a toolkit widget: a name, event parameters and a
// style record from which it rebuilds its graphics whenever it is resized or
// restyled, so a layout can size it like any other widget. It sends no
// events of its own.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/addons/ui/interfaces/IBkUIWidget.h"
#include "brindlekit/addons/ui/interfaces/IHasParams.h"
#include "brindlekit/addons/ui/interfaces/IResizable.h"
#include "brindlekit/ui/BkBar.h"

namespace brindlekit {

// How a toolkit bar is drawn; an absent field takes the bar's default. An
// image source that is absent (not merely empty) still asks for an image bar.
struct BkUIBarStyle : public rt::Object {
  std::optional<uint32_t> emptyColor;
  std::optional<uint32_t> filledColor;
  std::optional<uint32_t> borderColor;
  std::optional<std::vector<uint32_t>> emptyColors;
  std::optional<std::vector<uint32_t>> filledColors;
  std::optional<int32_t> chunkSize;
  std::optional<int32_t> gradRotation;
  std::optional<std::string> emptyImgSrc;
  std::optional<std::string> filledImgSrc;
};

class BkUIBar : public BkBar, public IBkUIWidget, public IResizable, public IHasParams {
 public:
  BkUIBar(double x = 0, double y = 0, std::optional<BkBarFillDirection> direction = std::nullopt, int32_t width = 100,
          int32_t height = 10, rt::Ref<rt::Object> parent = nullptr, std::string variable = "", double min = 0,
          double max = 100, bool showBorder = false);
  ~BkUIBar() override;

  // No container keeps its focus on a destroyed widget.
  void destroy() override;
  void resize(double width, double height) override;
  const rt::Ref<BkUIBarStyle>& set_style(const rt::Ref<BkUIBarStyle>& value);
  BkUIParams set_params(const BkUIParams& value) override;
  rt::Ref<BkSprite> clone() override;

  BkSprite& widgetSprite() override { return *this; }
  const std::optional<std::string>& widgetName() const override { return name; }
  bool widgetBroadcasts() const override { return broadcastToBkUI; }

  std::optional<std::string> name;
  rt::Ref<BkUIBarStyle> style;
  BkUIParams params;
  bool broadcastToBkUI = false;
};

}  // namespace brindlekit
