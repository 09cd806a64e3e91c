/*
 * Decides each frame which registered thing has been hovered long enough and moves one shared
 * tooltip to it. The update pass adds up hover time per entry and calls show once an entry is due,
 * or hide once the mouse has left. Showing completes the entry's style, hands style and anchor to
 * the tooltip, adds it to the owning screen, places it and flips it if it leaves the screen. The
 * index of the shown entry, -1 for none, ties these steps together: hide ignores every other
 * index, and show treats a repeated one as a move.
 */
#include "brindlekit/addons/ui/BkUITooltipManager.h"

#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUIState.h"
#include "brindlekit/addons/ui/BkUISubState.h"
#include "brindlekit/math/BkPoint.h"
#include "runtime/ClassInfo.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/Type.h"

namespace brindlekit {

namespace {

rt::Dynamic dataField(const BkUITooltipManager::TooltipInfo& data, std::string_view name) {
  return data ? data->get(name) : rt::Dynamic();
}


}  // namespace

// At most one owner is kept: a given state wins and the substate is then dropped.
BkUITooltipManager::BkUITooltipManager(BkUIState* ownerState, BkUISubState* ownerSubState)
    : state(ownerState), subState(ownerState ? nullptr : ownerSubState) {
  tooltip = rt::make<BkUITooltip>(100, 50);
  lastPosition = BkPoint::get(0, 0);
  // The defaults are copies taken before any tooltip has been shown, so later changes to the
  // shared tooltip's style and anchor do not reach them.
  defaultAnchor = tooltip->anchor->clone();
  defaultStyle = BkUITooltip::cloneStyle(tooltip->style);
}

// The data must not be null here; callers check or create it first.
TooltipStyle BkUITooltipManager::completedStyle(const TooltipInfo& data) const {
  return BkUITooltip::styleFix(rt::fromDynamic<TooltipStyle>(data->get("style")), defaultStyle);
}

BkState* BkUITooltipManager::owner() const {
  if (state) return state;
  return subState;
}

// The layout's "default:tooltip" definition, read by the layout itself.
void BkUITooltipManager::init() {
  // The layout must already be loaded into the screen's _ui. Without a layout or a definition the
  // defaults from the constructor stay in force.
  rt::Ref<BkUI> ui = state ? state->_ui : (subState ? subState->_ui : nullptr);
  if (!ui) return;
  pugi::xml_node definition = ui->getDefinition("default:tooltip");
  if (!definition) return;
  rt::Ref<rt::AnonObject> info = ui->_loadTooltipData(definition);
  defaultStyle = BkUITooltip::cloneStyle(rt::fromDynamic<TooltipStyle>(info->get("style")));
  tooltip->set_style(defaultStyle);
}

// Lays the button exactly over the thing. The scroll factor is copied too, since otherwise the two
// would drift apart once the camera scrolls.
void BkUITooltipManager::align(BkSprite& button, BkObject& thing) {
  button.set_x(thing.x);
  button.set_y(thing.y);
  button.set_width(thing.get_width());
  button.set_height(thing.get_height());
  if (button.scrollFactor && thing.scrollFactor) {
    button.scrollFactor->set(thing.scrollFactor->x(), thing.scrollFactor->y());
  }
}

void BkUITooltipManager::add(BkObject* thing, TooltipInfo data) {
  if (!thing) return;
  if (_init && data) data->set("style", rt::Dynamic(completedStyle(data)));
  // A toolkit button reports its own hover, so it becomes the entry's button and no thing is
  // stored. Registering it again swaps the data and restarts the hover time, but keeps the enabled
  // and sticky flags.
  if (dynamic_cast<IBkUIButton*>(thing)) {
    const int32_t found = findBtn(thing);
    if (found >= 0) {
      list[found]->data = data;
      list[found]->count = 0;
      return;
    }
    list.push_back(rt::make<BkUITooltipEntry>(rt::refOf(dynamic_cast<BkSprite*>(thing)), data));
    return;
  }
  const int32_t found = findObj(thing);
  if (found >= 0) {
    list[found]->data = data;
    list[found]->count = 0;
    align(*list[found]->btn, *thing);
    return;
  }
  // Anything else gets a clear button of the same size on top, added to the screen so that it is
  // updated with it and can report the mouse.
  auto hit = rt::make<BkUIButton>(0, 0, std::string(), nullptr, false, true);
  hit->resize(thing->get_width(), thing->get_height());
  align(*hit, *thing);
  if (BkState* screen = owner()) screen->add(hit);
  list.push_back(rt::make<BkUITooltipEntry>(hit, data, rt::refOf(thing)));
}

void BkUITooltipManager::remove(BkObject* thing) {
  const int32_t index = dynamic_cast<IBkUIButton*>(thing) ? findBtn(thing) : findObj(thing);
  if (index < 0) return;
  // Hiding comes before the erase, while the index still names this entry.
  if (index == current) hide(index);
  // This reference keeps the entry alive after the list has let go of it, so it can still be
  // destroyed.
  rt::Ref<BkUITooltipEntry> entry = list[index];
  list.erase(list.begin() + index);
  entry->destroy();
}

void BkUITooltipManager::clear() {
  while (!list.empty()) {
    rt::Ref<BkUITooltipEntry> entry = list.back();
    list.pop_back();
    entry->destroy();
  }
}

void BkUITooltipManager::update(double elapsed) {
  // Entries added while the loop runs wait for the next frame; the second test in the loop covers
  // a list that has become shorter.
  const size_t count = list.size();
  for (size_t i = 0; i < count && i < list.size(); ++i) {
    BkUITooltipEntry& entry = *list[i];
    const auto index = static_cast<int32_t>(i);
    if (!entry.enabled) {
      hide(index);
      entry.count = 0;
      continue;
    }
    BkSprite& btn = *entry.btn;
    if (entry.obj) {
      // The thing may have moved, resized or been hidden since the last frame, so its clear button
      // is brought in line before its mouse state is read.
      align(btn, *entry.obj);
      btn.visible = entry.obj->visible;
    }
    IBkUIButton* button = entry.button();
    // A sticky entry skips this reset: its hover time stays, so once due it remains due after the
    // mouse has left.
    if (!entry.sticky && (!btn.visible || !button || button->get_justMousedOut() || button->get_mouseIsOut())) {
      entry.count = 0;
      hide(index);
    } else if (button && button->get_mouseIsOver()) {
      entry.count += elapsed;
    }
    // A missing or negative own delay is ignored. Otherwise passing either delay is enough: with
    // 0.1 here and 0.05 in the data, the entry is due just after 0.05, while an own delay of 0.5
    // does not hold it back beyond 0.1.
    const rt::Dynamic ownDelay = dataField(entry.data, "delay");
    const bool due = entry.count > delay ||
                     (ownDelay.isNumber() && ownDelay.toFloat() >= 0 && entry.count > ownDelay.toFloat());
    if (!due) continue;
    const rt::Dynamic moving = dataField(entry.data, "moving");
    // The entry already shown is passed on again just when its data asks to follow a moving
    // button.
    if (index != current || (moving.isBool() && moving.asBool())) show(index);
  }
}

void BkUITooltipManager::show(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(list.size())) return;
  BkUITooltipEntry& entry = *list[index];
  if (!entry.btn->visible || (entry.obj && !entry.obj->visible)) return;
  // A repeated call shifts the tooltip by as much as the button has moved: a button going from 40
  // to 46 moves it by 6. Text, style and anchor are not read again.
  if (index == current) {
    const double dx = entry.btn->x - lastPosition->x();
    const double dy = entry.btn->y - lastPosition->y();
    lastPosition->set(entry.btn->x, entry.btn->y);
    tooltip->set_x(tooltip->x + dx);
    tooltip->set_y(tooltip->y + dy);
    return;
  }
  // Taking over from another entry needs no hide, as the shared tooltip is simply refilled; a
  // later hide for the old index does nothing.
  current = index;
  TooltipInfo data = entry.data;
  // The new record is stored in the entry as well, so the init mark set below is found next time.
  if (!data) data = entry.data = rt::make<rt::AnonObject>();
  // The style is completed once per record and written back, so a record already shown keeps its
  // style even if the default style changes later.
  if (!(data->get("init").isBool() && data->get("init").asBool())) {
    data->set("style", rt::Dynamic(completedStyle(data)));
    data->set("init", rt::Dynamic(true));
  }
  bool autoSizeVertical = true, autoSizeHorizontal = true;
  if (TooltipStyle style = rt::fromDynamic<TooltipStyle>(data->get("style"))) {
    tooltip->set_style(style);
    autoSizeVertical = style->get("autoSizeVertical").isBool() ? style->get("autoSizeVertical").asBool() : true;
    autoSizeHorizontal = style->get("autoSizeHorizontal").isBool() ? style->get("autoSizeHorizontal").asBool() : true;
  }
  if (auto anchor = rt::fromDynamic<rt::Ref<Anchor>>(data->get("anchor"))) {
    tooltip->set_anchor(anchor);
  } else if (defaultAnchor) {
    tooltip->set_anchor(defaultAnchor);
  }
  // Adding a member already there changes nothing.
  if (BkState* screen = owner()) screen->add(tooltip);
  showWidget(entry, autoSizeVertical, autoSizeHorizontal, true);
  // A fixed position overrides the place that show has just chosen beside the button.
  if (fixedPosition) fixedPosition->anchor->anchorThing(*tooltip, *fixedPosition->object);
  // The flip test reads the tooltip's position and size, so it must follow the placement, and a
  // flipped anchor takes effect only by placing the tooltip again.
  if (autoFlipAnchor && checkAutoFlip(*tooltip, fixedPosition ? fixedPosition->anchor : nullptr)) {
    if (fixedPosition) {
      fixedPosition->anchor->anchorThing(*tooltip, *fixedPosition->object);
    } else {
      showWidget(entry, autoSizeVertical, autoSizeHorizontal, showTooltipArrow);
    }
  }
  lastPosition->set(entry.btn->x, entry.btn->y);
}

void BkUITooltipManager::showWidget(BkUITooltipEntry& entry, bool autoSizeVertical, bool autoSizeHorizontal,
                                    bool showArrow) {
  auto text = [&](const char* name) {
    // A null text is passed on as an absent value, which the tooltip can tell from an empty
    // string.
    const rt::Dynamic value = dataField(entry.data, name);
    return value.isNull() ? std::optional<std::string>() : std::optional<std::string>(value.toString());
  };
  tooltip->show(*entry.btn, text("title"), text("body"), autoSizeVertical, autoSizeHorizontal, showArrow);
}

bool BkUITooltipManager::checkAutoFlip(BkUITooltip& widget, rt::Ref<Anchor> anchor) {
  // Each axis is tested on its own. On a screen 640 wide, a tooltip at 600 that is 80 wide ends at
  // 680 and flips in x; one ending exactly at 640 does not.
  const bool flipX = widget.x < 0 || widget.x + widget.get_width() > BkG::width;
  const bool flipY = widget.y < 0 || widget.y + widget.get_height() > BkG::height;
  if (!flipX && !flipY) return false;
  if (!anchor) anchor = widget.anchor;
  anchor->getFlipped(flipX, flipY, anchor);
  // The widget's arrow follows its anchor.
  widget.set_anchor(widget.anchor);
  return true;
}

void BkUITooltipManager::hide(int32_t index) {
  // Ignoring other indices lets update call this every frame for each entry that is not hovered.
  if (index != current || index < 0) return;
  tooltip->hide();
  if (BkState* screen = owner()) screen->remove(tooltip, true);
  current = -1;
}

void BkUITooltipManager::hideCurrent() {
  if (current >= 0) hide(current);
}

int32_t BkUITooltipManager::findBtn(BkObject* button) const {
  if (!button) return -1;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i]->btn.get() == button) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t BkUITooltipManager::findObj(BkObject* object) const {
  // Toolkit buttons have entries with a null thing, so searching for null would match one of them.
  if (!object) return -1;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i]->obj.get() == object) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t BkUITooltipManager::findThing(BkObject* thing) const {
  if (!thing) return -1;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i]->obj.get() == thing || (dynamic_cast<IBkUIButton*>(thing) && list[i]->btn.get() == thing)) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

bool BkUITooltipManager::enableTooltipFor(BkObject* thing, bool enabled) {
  const int32_t index = findThing(thing);
  if (index < 0) return false;
  list[index]->enabled = enabled;
  return true;
}

void BkUITooltipManager::stickyTooltipFor(BkObject* thing, bool sticky) {
  const int32_t index = findThing(thing);
  if (index >= 0) list[index]->sticky = sticky;
}

void BkUITooltipManager::showTooltipFor(BkObject* thing, bool showIt) {
  const int32_t index = findThing(thing);
  if (index < 0) return;
  if (showIt) {
    // Forgetting the current index makes show fill and place the tooltip anew instead of treating
    // the call as a move. Unless the entry is sticky, the next update hides it again if the mouse
    // is not over it.
    current = -1;
    show(index);
  } else {
    hide(index);
  }
}

bool BkUITooltipManager::doesCurrentTooltipBelongTo(BkObject* thing, bool recursive) const {
  if (auto* group = dynamic_cast<BkUIGroup*>(thing)) {
    const int32_t index = findObj(thing);
    // A group that is registered itself answers for itself; its members are searched only when it
    // is not.
    if (index >= 0) return index == current;
    if (!recursive || !group->memberSlots()) return false;
    for (const auto& member : *group->memberSlots()) {
      if (auto* object = dynamic_cast<BkObject*>(member.get()); object && doesCurrentTooltipBelongTo(object, true)) {
        return true;
      }
    }
    return false;
  }
  const int32_t index = dynamic_cast<BkUIButton*>(thing) ? findBtn(thing) : findObj(thing);
  return index >= 0 && index == current;
}

const std::optional<BkUITooltipManager::FixedPosition>& BkUITooltipManager::set_fixedPosition(
    std::optional<FixedPosition> value) {
  fixedPosition = std::move(value);
  if (tooltip && tooltip->visible) show(current);
  return fixedPosition;
}

bool BkUITooltipManager::set_showTooltipArrow(bool value) {
  showTooltipArrow = value;
  if (tooltip && tooltip->visible) {
    if (tooltip->_arrowBkg) tooltip->_arrowBkg->visible = value;
    if (tooltip->_arrow) tooltip->_arrow->visible = value;
  }
  return value;
}

BkCameraListRef BkUITooltipManager::set_cameras(BkCameraListRef value) {
  if (tooltip) tooltip->set_cameras(value);
  cameras = value;
  return cameras;
}

void BkUITooltipManager::destroy() {
  for (auto& entry : list) entry->destroy();
  list.clear();
  // The shared tooltip is on the screen only while it shows: destroyed here,
  // its texts let go of their graphics, which the cache then frees.
  if (tooltip) tooltip->destroy();
  tooltip = nullptr;
  // The point came from the pool in the constructor and goes back to it here, so it must not be
  // used afterwards.
  if (lastPosition) lastPosition->put();
  lastPosition = nullptr;
  state = nullptr;
  subState = nullptr;
  defaultAnchor = nullptr;
  defaultStyle = nullptr;
}

}  // namespace brindlekit
