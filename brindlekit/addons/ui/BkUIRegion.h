#pragma once
// An invisible named rectangle that takes up space in a layout: one clear
// pixel with a hitbox of the region's size.
#include <optional>
#include <string>

#include "brindlekit/BkSprite.h"
#include "brindlekit/addons/ui/interfaces/IBkUIWidget.h"
#include "brindlekit/addons/ui/interfaces/IResizable.h"

namespace brindlekit {

class BkUIRegion : public BkSprite, public IBkUIWidget, public IResizable {
 public:
  BkUIRegion(double x = 0, double y = 0, double width = 16, double height = 16)
      : BkSprite(x, y), initialWidth_(width), initialHeight_(height) {}
  void construct() override;
  // No container keeps its focus on a destroyed widget.
  void destroy() override;
  void resize(double width, double height) override;

  BkSprite& widgetSprite() override { return *this; }
  const std::optional<std::string>& widgetName() const override { return name; }
  bool widgetBroadcasts() const override { return broadcastToBkUI; }

  bool broadcastToBkUI = true;
  std::optional<std::string> name;

 private:
  double initialWidth_;
  double initialHeight_;
};

}  // namespace brindlekit
