#pragma once
// The sprite group every composite widget derives from: a layout name, a
// switch for its event reports and automatic bounds (after each add and
// remove the group measures the rectangle around its members).
#include <optional>
#include <string>

#include "brindlekit/addons/ui/interfaces/IBkUIWidget.h"
#include "brindlekit/group/BkSpriteGroup.h"
#include "runtime/Dynamic.h"

namespace brindlekit {

class BkRect;

class BkUIGroup : public BkSpriteGroup, public IBkUIWidget {
 public:
  explicit BkUIGroup(double x = 0, double y = 0);

  // No container keeps its focus on the group or on anything inside it.
  void destroy() override;
  rt::Ref<BkSprite> add(const rt::Ref<BkSprite>& sprite) override;
  rt::Ref<BkSprite> remove(const rt::Ref<BkSprite>& sprite, bool splice = false) override;
  void setScrollFactor(double x, double y);
  bool hasThis(const rt::Dynamic& thing) const;
  // Sets the group's size to the extent of its members; a widget member
  // counts with its size, any other sprite as a point.
  void calcBounds(BkRect* rect = nullptr);
  void floorAll();

  BkSprite& widgetSprite() override { return *this; }
  const std::optional<std::string>& widgetName() const override { return name; }
  bool widgetBroadcasts() const override { return broadcastToBkUI; }

  // The member list, or null once the group is destroyed.
  const BkTypedGroupBase::Slots* memberSlots() const { return group && group->members ? group->members.get() : nullptr; }

  std::optional<std::string> name;
  bool broadcastToBkUI = true;
  bool autoBounds = true;
};

}  // namespace brindlekit
