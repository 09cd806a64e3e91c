/*
 * Lays out a group's members as one page of a longer list. Nearly every change, be it a new
 * widget, size, spacing, stacking or scroll index, ends in refreshList(), which takes the page
 * buttons out, places the widgets that fit, hides the others and puts back the buttons that are
 * needed. A click on a page button moves the scroll index by one widget and lays the list out
 * again. While _skipRefresh is set, refreshList() returns at once, so several changes can be made
 * for the price of one layout.
 */
#include "brindlekit/addons/ui/BkUIList.h"

#include <algorithm>
#include <cmath>

#include "brindlekit/addons/ui/BkUIAssets.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUISpriteButton.h"
#include "brindlekit/math/BkPoint.h"

namespace brindlekit {

BkUIList::BkUIList(double x, double y, std::vector<rt::Ref<BkSprite>> widgets, double width, double height,
                   std::string more, int32_t stack, double gap, rt::Ref<BkPoint> prevOffset,
                   rt::Ref<BkPoint> nextOffset, rt::Ref<BkUITypedButton> prev, rt::Ref<BkUITypedButton> next)
    : BkUIGroup(x, y),
      stacking(stack),
      spacing(gap),
      prevButtonOffset(std::move(prevOffset)),
      nextButtonOffset(std::move(nextOffset)),
      prevButton(std::move(prev)),
      nextButton(std::move(next)),
      moreString(std::move(more)),
      initialWidgets_(std::move(widgets)),
      initialWidth_(width),
      initialHeight_(height) {}

void BkUIList::construct() {
  BkUIGroup::construct();
  // _skipRefresh is still true here, so these adds do not lay anything out; the one layout happens
  // in setSize() at the end.
  for (const rt::Ref<BkSprite>& widget : initialWidgets_) add(widget);
  initialWidgets_.clear();
  // A button passed in gets its callback only if it is one of these two classes. One of another
  // class is kept and placed, but its clicks are left to the caller. With no button given, a
  // default one is made.
  if (prevButton && (dynamic_cast<BkUIButton*>(prevButton.get()) || dynamic_cast<BkUISpriteButton*>(prevButton.get()))) {
    prevButton->onUp->callback = [this] { onClick(-1); };
  } else if (!prevButton) {
    prevButton = makePageButton(-1);
  }
  if (nextButton && (dynamic_cast<BkUIButton*>(nextButton.get()) || dynamic_cast<BkUISpriteButton*>(nextButton.get()))) {
    nextButton->onUp->callback = [this] { onClick(1); };
  } else if (!nextButton) {
    nextButton = makePageButton(1);
  }
  if (!prevButtonOffset) prevButtonOffset = BkPoint::get(0, 0);
  if (!nextButtonOffset) nextButtonOffset = BkPoint::get(0, 0);
  // Has to come before setSize(), which puts back the value it finds and then refreshes; left
  // true, the list would never be laid out.
  _skipRefresh = false;
  setSize(initialWidth_, initialHeight_);
}

// Builds an arrow button for a step of -1 or 1. The stacking at this moment picks the image and
// label place, so a later set_stacking() moves the button but keeps its arrow.
rt::Ref<BkUITypedButton> BkUIList::makePageButton(int32_t step) {
  auto button = rt::make<BkUIButton>(0, 0, std::string(" "), [this, step] { onClick(step); });
  const bool vertical = stacking != 0;
  const bool previous = step < 0;
  const std::string& image = vertical ? (previous ? BkUIAssets::IMG_BUTTON_ARROW_UP : BkUIAssets::IMG_BUTTON_ARROW_DOWN)
                                      : (previous ? BkUIAssets::IMG_BUTTON_ARROW_LEFT : BkUIAssets::IMG_BUTTON_ARROW_RIGHT);
  button->loadGraphicsUpOverDown(rt::Dynamic(image));
  rt::Ref<BkUIText> text = button->getLabel();
  text->set_fieldWidth(100);
  text->set_width(100);
  // The count of 0 is a placeholder; refreshList() writes the real number when it shows the
  // button.
  text->set_text(getMoreString(0));
  // Measured after the image is loaded, because the label is placed from the arrow's size: to its
  // right in a vertical list, below it in a horizontal one.
  const double w = button->get_width();
  const double h = button->get_height();
  if (vertical) {
    button->setAllLabelOffsets(0, 0);
    button->setCenterLabelOffset(w + 2, previous ? h - text->get_height() : 0);
    text->set_alignment("left");
  } else if (previous) {
    // Lines up the right edges of label and arrow: an arrow 20 wide with a label 100 wide gives an
    // offset of -80.
    button->setAllLabelOffsets(w - text->get_width(), h + 2);
    text->set_alignment("right");
  } else {
    button->setAllLabelOffsets(0, h + 2);
    text->set_alignment("left");
  }
  return button;
}

void BkUIList::destroy() {
  prevButton = nullptr;
  nextButton = nullptr;
  // The points are handed back with put() and the references dropped at once, so that they are not
  // used after being returned.
  if (prevButtonOffset) prevButtonOffset->put();
  if (nextButtonOffset) nextButtonOffset->put();
  prevButtonOffset = nullptr;
  nextButtonOffset = nullptr;
  BkUIGroup::destroy();
}

rt::Ref<BkSprite> BkUIList::add(const rt::Ref<BkSprite>& sprite) {
  rt::Ref<BkSprite> added = BkUIGroup::add(sprite);
  refreshList();
  return added;
}

// Adds without a new layout, for adding many widgets in a row; the caller has to run refreshList()
// afterwards.
rt::Ref<BkSprite> BkUIList::safeAdd(const rt::Ref<BkSprite>& sprite) { return BkUIGroup::add(sprite); }

std::string BkUIList::getMoreString(int32_t count) const {
  std::string text = moreString;
  const std::string marker = "<X>";
  const std::string number = std::to_string(count);
  // Replaces every marker and goes on searching behind the inserted number: "<X> more..." with 3
  // becomes "3 more...".
  for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + number.size())) {
    text.replace(at, marker.size(), number);
  }
  return text;
}

void BkUIList::onClick(int32_t step) {
  set_scrollIndex(scrollIndex + step);
  refreshList();
}

int32_t BkUIList::set_scrollIndex(int32_t value) {
  scrollIndex = value;
  refreshList();
  return scrollIndex;
}

int32_t BkUIList::set_stacking(int32_t value) {
  stacking = value;
  refreshList();
  return stacking;
}

double BkUIList::set_spacing(double value) {
  spacing = value;
  refreshList();
  return spacing;
}

const std::string& BkUIList::set_moreString(const std::string& value) {
  moreString = value;
  refreshList();
  return moreString;
}

void BkUIList::setSize(double width, double height) {
  // The old value is restored rather than set to false, so a caller that is already holding back
  // refreshes keeps doing so.
  const bool wasSkipping = _skipRefresh;
  _skipRefresh = true;
  set_width(width);
  set_height(height);
  _skipRefresh = wasSkipping;
  refreshList();
}

double BkUIList::set_width(double value) {
  width_ = value;
  refreshList();
  return value;
}

double BkUIList::set_height(double value) {
  height_ = value;
  refreshList();
  return value;
}

bool BkUIList::set_visible(bool value) {
  // The group's own change comes first, because refreshList() then decides the visibility of each
  // widget again.
  BkUIGroup::set_visible(value);
  refreshList();
  return value;
}

void BkUIList::setMoreLabel(BkUITypedButton* button, int32_t count) {
  if (auto* text = dynamic_cast<BkUIButton*>(button)) {
    // Only a BkUIButton has its text changed; other buttons stay as they are.
    if (rt::Ref<BkUIText> label = text->getLabel()) label->set_text(getMoreString(count));
  }
}

void BkUIList::refreshList() {
  if (_skipRefresh) return;
  autoBounds = false;
  // The page buttons are members of the same group while shown, so they are taken out before the
  // loop below, which would otherwise treat them as list entries.
  for (BkUITypedButton* button : {prevButton.get(), nextButton.get()}) {
    if (button && hasThis(rt::Dynamic(rt::refOf(static_cast<BkSprite*>(button))))) {
      BkUIGroup::remove(rt::refOf(static_cast<BkSprite*>(button)), true);
    }
  }
  const bool vertical = stacking != 0;
  if (prevButton) {
    // Puts the buttons outside the list's area with a gap of 2: in a vertical list with offset 0,
    // a previous button 20 high gets y = -22 and the next button y = height + 2. Truncation keeps
    // them on whole pixels.
    prevButton->set_x(std::trunc(vertical ? prevButtonOffset->x() : prevButtonOffset->x() - prevButton->get_width() - 2));
    prevButton->set_y(std::trunc(vertical ? prevButtonOffset->y() - prevButton->get_height() - 2 : prevButtonOffset->y()));
  }
  if (nextButton) {
    nextButton->set_x(std::trunc(vertical ? nextButtonOffset->x() : width_ + nextButtonOffset->x() + 2));
    nextButton->set_y(std::trunc(vertical ? height_ + nextButtonOffset->y() + 2 : nextButtonOffset->y()));
  }
  double along = 0;
  int32_t last = 0;
  const auto* slots = memberSlots();
  const int32_t count = slots ? static_cast<int32_t>(slots->size()) : 0;
  for (int32_t i = 0; i < count; ++i) {
    auto* widget = static_cast<BkSprite*>((*slots)[static_cast<size_t>(i)].get());
    if (!widget) continue;
    const double size = vertical ? widget->get_height() : widget->get_width();
    const double room = vertical ? height_ : width_;
    // With room 100, spacing 5 and widgets 30 high, the ends fall at 30, 65 and 100, so three fit
    // and a fourth, ending at 135, is hidden. A room of 0 or less means no limit.
    const bool fits = i >= scrollIndex && (along + size <= room || room <= 0);
    if (!fits) {
      widget->set_x(0);
      widget->set_y(0);
      widget->set_active(false);
      widget->set_visible(false);
      continue;
    }
    widget->set_active(true);
    widget->set_visible(true);
    widget->set_x(x + (vertical ? 0 : along));
    widget->set_y(y + (vertical ? along : 0));
    last = i;
    along += size + spacing;
  }
  amountPrevious = scrollIndex;
  // With five widgets and the last shown at index 2, 5 - 2 - 1 = 2 are still to come.
  amountNext = count - last - 1;
  if (amountPrevious > 0 && prevButton) {
    BkUIGroup::add(prevButton);
    setMoreLabel(prevButton.get(), amountPrevious);
  }
  if (amountNext > 0 && nextButton) {
    BkUIGroup::add(nextButton);
    setMoreLabel(nextButton.get(), amountNext);
  }
}

}  // namespace brindlekit
