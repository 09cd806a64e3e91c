/*
 * A button that carries a sprite or sprite group where a text would be. The label waits in
 * initialLabel_ until construct hands it to the base button, and a resize centres it again. For a
 * group, the members are first lined up with one another, then the base class centres the group as
 * a whole.
 */
#include "brindlekit/addons/ui/BkUISpriteButton.h"

#include "brindlekit/group/BkSpriteGroup.h"

namespace brindlekit {

BkUISpriteButton::BkUISpriteButton(double x, double y, rt::Ref<BkSprite> label, BkButtonEvent::Callback onClick)
    : BkUITypedButton(x, y, std::move(onClick)), initialLabel_(std::move(label)) {
  // White in every state, so each state change re-tints the label white.
  up_color = over_color = down_color = 0xFFFFFFFF;
  up_toggle_color = over_toggle_color = down_toggle_color = 0xFFFFFFFF;
}

void BkUISpriteButton::construct() {
  BkUITypedButton::construct();
  if (initialLabel_) set_label(initialLabel_);
  // The button's label now owns the sprite, so the waiting reference is dropped.
  initialLabel_ = nullptr;
}

void BkUISpriteButton::resize(double width, double height) {
  BkUITypedButton::resize(width, height);
  autoCenterLabel();
}

void BkUISpriteButton::autoCenterLabel() {
  if (!label) return;
  if (auto* labelGroup = dynamic_cast<BkSpriteGroup*>(label.get()); labelGroup && labelGroup->group) {
    auto members = labelGroup->group->members;
    if (members) {
      for (const rt::Ref<BkBasic>& member : *members) {
        // Empty slots are skipped. The cast is unchecked, so members must be sprites.
        if (auto* sprite = static_cast<BkSprite*>(member.get())) {
          sprite->set_x(-(sprite->get_width() * 0.5));
          sprite->set_y(-(sprite->get_height() * 0.5));
        }
      }
      // Measured after the first pass has centred the members on one point, so their old offsets
      // do not widen the group. In a group 40 wide, members of 40 and 20 then go to x 0 and 10.
      const double groupWidth = labelGroup->get_width();
      const double groupHeight = labelGroup->get_height();
      for (const rt::Ref<BkBasic>& member : *members) {
        if (auto* sprite = static_cast<BkSprite*>(member.get())) {
          sprite->set_x((groupWidth - sprite->get_width()) * 0.5);
          sprite->set_y((groupHeight - sprite->get_height()) * 0.5);
        }
      }
    }
  }
  BkUITypedButton::autoCenterLabel();
}

}  // namespace brindlekit
