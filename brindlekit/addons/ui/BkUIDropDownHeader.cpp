/*
 * Puts together a drop-down's head from a background, a text and a square button. The constructor
 * only stores what it is given; construct() makes the missing parts, then places and adds them.
 * The background must exist first, because the button takes its height and place from it and a new
 * text its width.
 */
#include "brindlekit/addons/ui/BkUIDropDownHeader.h"

#include "brindlekit/addons/ui/BkUI9SliceSprite.h"
#include "brindlekit/addons/ui/BkUIAssets.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/util/BkDestroyUtil.h"
#include "brindlekit/util/BkStringUtil.h"

namespace brindlekit {

BkUIDropDownHeader::BkUIDropDownHeader(int32_t width, rt::Ref<BkSprite> background, rt::Ref<BkUIText> text,
                                       rt::Ref<BkUISpriteButton> button)
    : BkUIGroup(), background(std::move(background)), text(std::move(text)), button(std::move(button)),
      width_(width) {}

void BkUIDropDownHeader::construct() {
  BkUIGroup::construct();
  if (!background) {
    background = rt::make<BkUI9SliceSprite>(0, 0, BkUIAssets::IMG_BOX, display::Rectangle(0, 0, width_, 20),
                                            BkUI9SliceSprite::Slices{1, 1, 14, 14});
  }
  if (!button) makeButton();
  placeButton();
  if (!text) text = rt::make<BkUIText>(0, 0, static_cast<int32_t>(background->get_width()));
  // Applies to a text handed in as well, whose position and colour are overwritten.
  text->setPosition(2, 4);
  text->set_color(0xFF000000);
  add(background);
  add(button);
  add(text);
}

void BkUIDropDownHeader::makeButton() {
  auto arrow = rt::make<BkSprite>(0, 0);
  arrow->loadGraphic(BkUIAssets::IMG_DROPDOWN);
  button = rt::make<BkUISpriteButton>(0, 0, arrow);
  const BkUITypedButton::Assets assets = {rt::Dynamic(BkUIAssets::IMG_BUTTON_THIN)};
  const BkUITypedButton::Slices slices = {*BkStringUtil::toIntArray(std::string("6,6,11,11"))};
  button->loadGraphicSlice9(&assets, 80, 20, &slices, 0, -1, false, 18, 18);
}

// The drawn square sits at the header's right end while the hit area grows
// to the left over the whole header; the arrow moves with the square.
void BkUIDropDownHeader::placeButton() {
  button->resize(background->get_height(), background->get_height());
  button->set_x(background->x + background->get_width() - button->get_width());
  button->set_width(width_);
  // With width_ 120 and a 20-pixel frame the offset drops by 100, which moves the drawing right
  // without the hit area.
  button->offset->set_x(button->offset->x() - (width_ - button->frameWidth));
  button->set_x(offset->x());
  // A label that is not a sprite is left alone. The arrow adds the button's offset to its own, so
  // this has to follow the change above.
  if (auto* arrow = dynamic_cast<BkSprite*>(button->label.get())) {
    arrow->offset->set_x(arrow->offset->x() + button->offset->x());
  }
}

void BkUIDropDownHeader::destroy() {
  BkUIGroup::destroy();
  background = BkDestroyUtil::destroy(background);
  text = BkDestroyUtil::destroy(text);
  button = BkDestroyUtil::destroy(button);
}

}  // namespace brindlekit
