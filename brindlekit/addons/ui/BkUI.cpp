// The container's life: construction, the event and request route, focus,
// the tongue, the update delay, clean-up and destruction.
#include "brindlekit/addons/ui/BkUI.h"

#include <algorithm>

#include "brindlekit/BkG.h"
#include "brindlekit/BkState.h"
#include "brindlekit/BkSubState.h"
#include "brindlekit/addons/ui/BkUIDropDownMenu.h"
#include "brindlekit/addons/ui/BkUIState.h"
#include "brindlekit/addons/ui/BkUISubState.h"
#include "brindlekit/addons/ui/interfaces/IBkUIClickable.h"
#include "brindlekit/addons/ui/interfaces/IBkUIState.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"

namespace brindlekit {

namespace {

// The drop-down menu keeps the focus while its list is open; it is the only
// widget whose focus suppresses the others.
bool isDropDown(IBkUIWidget* widget) { return dynamic_cast<BkUIDropDownMenu*>(widget) != nullptr; }

// Gives null for an empty slot or a member that is no sprite, so callers test the result or pass
// it to a function that accepts null.
BkSprite* spriteOf(const rt::Ref<BkBasic>& member) { return dynamic_cast<BkSprite*>(member.get()); }

}  // namespace

BkUI::BkUI(pugi::xml_node data, IEventGetter* owner, BkUI* outer, IFireTongue* tongue, const std::string&,
           const Variables* variables)
    : BkUIGroup(0, 0), _ptr_tongue(tongue), _ptr(owner), _superIndexUI(outer), _constructData(data) {
  // The container keeps its own copy, so variables set here later do not reach the caller's map.
  if (variables) _variable_index = std::make_unique<Variables>(*variables);
}

// Takes this container off the static focus list, which would otherwise keep a dangling pointer.
// It does so without set_focus, whose callbacks would look at the focused widget and walk the
// members.
BkUI::~BkUI() { dropFocusQuietly(); }

void BkUI::construct() {
  BkUIGroup::construct();
  pugi::xml_node data = _constructData;
  // Cleared before loading, so a second construct() does not load the same layout again.
  _constructData = {};
  if (data) load(data);
}

rt::Ref<BkUI> BkUI::createUI(pugi::xml_node data) {
  // The child is made without data so that its path is set before load() runs and the load gets
  // this container's source name. This container becomes both its owner and its outer container,
  // held as plain pointers.
  auto child = rt::make<BkUI>(pugi::xml_node(), this, this, _ptr_tongue, liveFilePath);
  child->liveFilePath = liveFilePath;
  if (data) child->load(data, _sourceName);
  return child;
}

BkState* BkUI::deepestScreen() {
  BkState* screen = BkG::get_state();
  while (screen && screen->subState) screen = screen->subState.get();
  return screen;
}

IBkUIState* BkUI::getLeafUIState() { return dynamic_cast<IBkUIState*>(deepestScreen()); }

IFireTongue* BkUI::__getTongue() {
  BkState* screen = deepestScreen();
  if (auto* state = dynamic_cast<BkUIState*>(screen)) return state->_tongue;
  if (auto* subState = dynamic_cast<BkUISubState*>(screen)) return subState->_tongue;
  return nullptr;
}

void BkUI::event(const std::string& name, rt::Object* sender, const rt::Dynamic& data, const BkUIParams& params) {
  if (IBkUIState* screen = getLeafUIState()) screen->getEvent(name, rt::Dynamic(rt::refOf(sender)), data, params);
}

rt::Dynamic BkUI::request(const std::string& name, rt::Object* sender, const rt::Dynamic& data,
                          const BkUIParams& params) {
  IBkUIState* screen = getLeafUIState();
  return screen ? screen->getRequest(name, rt::Dynamic(rt::refOf(sender)), data, params) : rt::Dynamic();
}

void BkUI::forceFocus(bool give, IBkUIWidget* widget) {
  if (IBkUIState* screen = getLeafUIState()) screen->forceFocus(give, widget);
}

void BkUI::getEvent(const std::string& name, const rt::Dynamic& sender, const rt::Dynamic& data,
                    const BkUIParams& params) {
  if (!_ptr) return;
  _ptr->getEvent(name, sender, data, params);
  if (name != "post_load" || !_asset_index || _forwardingPostLoad) return;
  // A child whose owner is this container sends the event back here; the
  // flag ends that round trip.
  _forwardingPostLoad = true;
  // The owner's handler has already run. The copy holds references, so a child's handler may add
  // or remove assets without upsetting the loop or freeing one still to be visited.
  std::vector<rt::Ref<BkSprite>> assets;
  for (const auto& [key, asset] : *_asset_index) assets.push_back(asset);
  for (const rt::Ref<BkSprite>& asset : assets) {
    if (auto* child = dynamic_cast<BkUI*>(asset.get())) child->getEvent("post_load", sender, data, nullptr);
  }
  _forwardingPostLoad = false;
}

rt::Dynamic BkUI::getRequest(const std::string& name, const rt::Dynamic& sender, const rt::Dynamic& data,
                             const BkUIParams& params) {
  return _ptr ? _ptr->getRequest(name, sender, data, params) : rt::Dynamic();
}

bool BkUI::get_isRoot() const {
  // The null test matters: without a UI screen the cast gives null, which would otherwise match a
  // container that has no owner. The cast also makes both sides pointers to the same base before
  // they are compared.
  return _ptr != nullptr && static_cast<IEventGetter*>(getLeafUIState()) == _ptr;
}

void BkUI::update(double elapsed) {
  if (do_safe_input_delay) {
    // Until the delay has passed no member is updated. With a delay of 0.01 and steps of 0.004 the
    // sums are 0.004, 0.008 and 0.012, so the third update is the first to reach the members. The
    // flag then stays off until something sets it again.
    _safe_input_delay_elapsed += BkG::elapsed;
    if (_safe_input_delay_elapsed <= safe_input_delay_time) return;
    do_safe_input_delay = false;
  }
  BkUIGroup::update(elapsed);
}

IBkUIWidget* BkUI::set_focus(IBkUIWidget* widget) {
  // The old focus is let go first: lifting its suppression clears the flag on all members, which
  // would undo what onFocus sets for a new drop-down.
  if (focus) onFocusLost(focus);
  focus = widget;
  // Remembered now because forgetFreedWidget can no longer ask a half-freed widget for its type.
  focusSuppresses_ = widget && isDropDown(widget);
  listFocus();
  if (widget) onFocus(widget);
  return widget;
}

std::vector<BkUI*>& BkUI::focusedContainers() {
  // Never freed: widgets released during the program's exit still look here.
  static auto* containers = new std::vector<BkUI*>();
  return *containers;
}

// Brings the static list in line with this container's focus; it must run after every change of
// focus. The search keeps a container from being listed twice.
void BkUI::listFocus() {
  std::vector<BkUI*>& containers = focusedContainers();
  auto found = std::find(containers.begin(), containers.end(), this);
  if (focus && found == containers.end()) containers.push_back(this);
  if (!focus && found != containers.end()) containers.erase(found);
}

void BkUI::dropFocusQuietly() {
  focus = nullptr;
  focusSuppresses_ = false;
  listFocus();
}

void BkUI::liftSuppression() {
  if (!memberSlots()) return;
  for (const auto& member : *memberSlots()) setWidgetSuppression(spriteOf(member), nullptr, false);
}

// Searches depth first and compares addresses, so the widget matches itself as well as any group
// around it.
bool BkUI::holds(BkSprite& asset, const BkSprite& widget) {
  if (&asset == &widget) return true;
  auto* group = dynamic_cast<BkUIGroup*>(&asset);
  if (!group || !group->memberSlots()) return false;
  for (const auto& member : *group->memberSlots()) {
    if (BkSprite* inner = spriteOf(member); inner && holds(*inner, widget)) return true;
  }
  return false;
}

void BkUI::releaseFocusEverywhere(BkSprite& leaving) {
  // A copy: letting a focus go changes the list.
  const std::vector<BkUI*> containers = focusedContainers();
  for (BkUI* container : containers) {
    if (container->focus && holds(leaving, container->focus->widgetSprite())) container->set_focus(nullptr);
  }
}

void BkUI::forgetFreedWidget(const IBkUIWidget* widget) {
  const std::vector<BkUI*> containers = focusedContainers();
  for (BkUI* container : containers) {
    if (container->focus != widget) continue;
    // Read before dropFocusQuietly() clears it. set_focus(nullptr) would not do here, since
    // onFocusLost casts the old widget.
    const bool suppressed = container->focusSuppresses_;
    container->dropFocusQuietly();
    if (suppressed) container->liftSuppression();
  }
}

void BkUI::onFocus(IBkUIWidget* widget) {
  if (!isDropDown(widget) || !memberSlots()) return;
  for (const auto& member : *memberSlots()) setWidgetSuppression(spriteOf(member), widget, true);
  // A tab menu passes the flag to every clickable widget of its pages, the
  // focused menu among them when it sits on one: the open menu must still
  // take its own header's click.
  if (auto* menu = dynamic_cast<IBkUIClickable*>(widget)) menu->set_skipButtonUpdate(false);
}

void BkUI::onFocusLost(IBkUIWidget* widget) {
  if (!isDropDown(widget)) return;
  liftSuppression();
}

// Sets or clears the skip flag on the clickable widgets at or below the asset. A clickable one
// takes the flag itself and its own members are not visited; other groups are searched at any
// depth.
void BkUI::setWidgetSuppression(BkSprite* asset, IBkUIWidget* spared, bool suppress) {
  if (!asset) return;
  if (auto* clickable = dynamic_cast<IBkUIClickable*>(asset)) {
    // Only a drop-down can be spared, so a null `spared`, as used when lifting, matches nothing
    // and every widget reached is cleared.
    const bool isSpared = isDropDown(dynamic_cast<IBkUIWidget*>(asset)) && dynamic_cast<IBkUIWidget*>(asset) == spared;
    if (!isSpared) clickable->set_skipButtonUpdate(suppress);
    return;
  }
  auto* group = dynamic_cast<BkUIGroup*>(asset);
  if (!group || !group->memberSlots()) return;
  for (const auto& member : *group->memberSlots()) setWidgetSuppression(spriteOf(member), spared, suppress);
}

IFireTongue* BkUI::set_tongue(IFireTongue* tongue) {
  _ptr_tongue = tongue;
  // A std::function because the lambda calls itself for plain groups, which only need walking. A
  // nested container gets set_tongue instead and passes the tongue to its own members, so the walk
  // stops there.
  std::function<void(BkUIGroup&)> passOn = [&](BkUIGroup& group) {
    if (!group.memberSlots()) return;
    for (const auto& member : *group.memberSlots()) {
      if (auto* child = dynamic_cast<BkUI*>(member.get())) {
        child->set_tongue(tongue);
      } else if (auto* inner = dynamic_cast<BkUIGroup*>(member.get())) {
        passOn(*inner);
      }
    }
  };
  passOn(*this);
  return _ptr_tongue;
}

// Removes the noted bitmaps from the cache. Call it before destroy(), which drops the key list
// without removing them; a second call finds no list and does nothing.
void BkUI::cleanup() {
  if (_assetsToCleanUp && BkG::bitmap) {
    for (const std::string& key : *_assetsToCleanUp) BkG::bitmap->removeByKey(key);
  }
  _assetsToCleanUp = nullptr;
  _scaledAssets = nullptr;
}

void BkUI::destroy() {
  // Must come first, while the members are still there: the search walks them to find focused
  // widgets inside this container, and lifting a suppression walks the members of the container
  // that held the focus.
  releaseFocusEverywhere(*this);
  // The own focus may be a widget outside this container, which the search above does not match.
  dropFocusQuietly();
  _group_index = nullptr;
  _asset_index = nullptr;
  _tag_index = nullptr;
  _definition_index = nullptr;
  _variable_index = nullptr;
  _mode_index = nullptr;
  // From here on events stop at this container and requests return an empty value.
  _ptr = nullptr;
  _superIndexUI = nullptr;
  _ptr_tongue = nullptr;
  cursorLists = nullptr;
  _failure_checks = nullptr;
  _assetsToCleanUp = nullptr;
  _scaledAssets = nullptr;
  BkUIGroup::destroy();
}

}  // namespace brindlekit
