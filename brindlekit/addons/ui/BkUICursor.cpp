/*
 * Turns key, gamepad and mouse input into a position in a list of widgets, and into presses and
 * clicks on the widget found there. Each frame update() connects a gamepad if none is held,
 * follows a mouse that has moved, and lets _checkKeys read the binding lists filled by
 * setDefaultKeys. These steps share location and listIndex, and a change to either needs
 * _updateCursor after it to move the sprite. A click is carried from press to release by
 * _clickPressed and _clickTime. construct() must run before widgets are added, because it makes
 * the first list.
 */
#include "brindlekit/addons/ui/BkUICursor.h"

#include <algorithm>
#include <limits>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/addons/ui/BkMultiGamepad.h"
#include "brindlekit/addons/ui/BkMultiGamepadAnalogStick.h"
#include "brindlekit/addons/ui/BkMultiKey.h"
#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUIAssets.h"
#include "brindlekit/addons/ui/BkUICheckBox.h"
#include "brindlekit/addons/ui/BkUIMouse.h"
#include "brindlekit/addons/ui/interfaces/ICursorPointable.h"
#include "brindlekit/input/gamepad/BkGamepad.h"
#include "brindlekit/input/gamepad/BkGamepadManager.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/system/scaleModes/BaseScaleMode.h"
#include "brindlekit/util/BkDestroyUtil.h"
#include "display/Stage.h"
#include "display/events/MouseEvent.h"

namespace brindlekit {

namespace {

// Key codes; named apart from the sprite's own LEFT, RIGHT, UP and DOWN facings.
constexpr int32_t KEY_TAB = 9, KEY_ENTER = 13, KEY_SHIFT = 16;
constexpr int32_t KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40;
constexpr int32_t KEY_A = 65, KEY_D = 68, KEY_S = 83, KEY_W = 87;
constexpr int32_t NUMPADTWO = 98, NUMPADFOUR = 100, NUMPADSIX = 102, NUMPADEIGHT = 104;
constexpr int32_t PAD_A = 0, PAD_LEFT_SHOULDER = 4, PAD_RIGHT_SHOULDER = 5;
constexpr int32_t PAD_DPAD_UP = 11, PAD_DPAD_DOWN = 12, PAD_DPAD_LEFT = 13, PAD_DPAD_RIGHT = 14;
constexpr int32_t LEFT_ANALOG_STICK = 19, RIGHT_ANALOG_STICK = 20;

rt::Ref<BkBaseMultiInput> key(int32_t code, BkBaseMultiInput::Inputs combos = std::nullopt,
                              BkBaseMultiInput::Inputs forbiddens = std::nullopt) {
  return rt::make<BkMultiKey>(code, std::move(combos), std::move(forbiddens));
}

void destroyInputs(BkUICursor::Inputs& inputs) {
  for (auto& input : inputs) {
    if (input) input->destroy();
  }
  inputs.clear();
}

}  // namespace

// Settings are just stored here; construct() loads the picture and builds the bindings. Without an
// asset the screen height decides: 400 and up takes the big finger, 399 the small one.
BkUICursor::BkUICursor(Callback callback, int32_t inputMethod, int32_t defaultKeys, std::optional<std::string> asset)
    : BkUISprite(0, 0), callback(std::move(callback)), inputMethod(inputMethod), defaultKeys_(defaultKeys) {
  asset_ = asset.value_or(BkG::height >= 400 ? BkUIAssets::IMG_FINGER_BIG : BkUIAssets::IMG_FINGER_SMALL);
}

void BkUICursor::construct() {
  BkUISprite::construct();
  loadGraphic(asset_);
  // This empty list gives addWidget a place to put widgets before any call of addWidgetList, which
  // takes it over if it is still empty.
  _lists.push_back(rt::make<CursorWidgetList>());
  anchor = rt::make<Anchor>(-2, 0, Anchor::LEFT, Anchor::CENTER, Anchor::RIGHT, Anchor::CENTER);
  setDefaultKeys(defaultKeys_);
  scrollFactor->set(0, 0);
  // A toolkit mouse that is already installed is shared; otherwise one is made on the old mouse's
  // container and installed. With no mouse at all _newMouse stays null, so its users test it.
  if (auto* installed = dynamic_cast<BkUIMouse*>(BkG::mouse.get())) {
    _newMouse = rt::refOf(installed);
  } else if (BkG::mouse) {
    _newMouse = rt::make<BkUIMouse>(BkG::mouse->cursorContainer);
    BkG::set_mouse(_newMouse);
  }
}

BkUICursor::Widgets& BkUICursor::widgets() {
  // An index outside the lists yields the member noWidgets_ instead of failing. Readers see an
  // empty list, but an add made in that state would land in noWidgets_ and belong to no list.
  if (listIndex < 0 || static_cast<size_t>(listIndex) >= _lists.size()) return noWidgets_;
  return _lists[listIndex]->widgets;
}

const BkUICursor::Widgets& BkUICursor::widgets() const { return const_cast<BkUICursor*>(this)->widgets(); }

// --- bindings ---

void BkUICursor::_addToKeys(Inputs& keys, rt::Ref<BkBaseMultiInput> input) {
  for (const auto& held : keys) {
    if (held->equals(input.get())) return;
  }
  keys.push_back(std::move(input));
}

void BkUICursor::_clearKeys() {
  for (Inputs* inputs : {&keysUp, &keysDown, &keysLeft, &keysRight, &keysClick}) destroyInputs(*inputs);
}

// Drops the inputs without destroying them, so _clearKeys has to come first when the lists own
// live inputs.
void BkUICursor::_newKeys() {
  for (Inputs* inputs : {&keysUp, &keysDown, &keysLeft, &keysRight, &keysClick}) inputs->clear();
}

// Replaces all five binding lists, including inputs added by hand. The code is remembered so that
// set_gamepad can build the same bindings again for another pad.
void BkUICursor::setDefaultKeys(int32_t code) {
  _defaultCode = code;
  _clearKeys();
  _newKeys();
  addKeyGroups(code);
  // The pad is looked up before the gamepad groups are added, because those inputs take _gamepad
  // as it is when they are made.
  if (!_gamepad) _gamepad = rt::refOf(getGamepad(true));
  addGamepadGroups(code);
}

// The code is a set of flags tested one by one, so groups combine: 0x101 binds both Tab and the
// arrows. Enter is asked for by each group, and _addToKeys keeps a single copy.
void BkUICursor::addKeyGroups(int32_t code) {
  if (code & KEYS_TAB) {
    // Shift is forbidden here because Shift with Tab is the binding for left; otherwise that one
    // press could move the cursor both ways.
    _addToKeys(keysRight, key(KEY_TAB, std::nullopt, std::vector<int32_t>{KEY_SHIFT}));
    _addToKeys(keysLeft, key(KEY_TAB, std::vector<int32_t>{KEY_SHIFT}));
    _addToKeys(keysClick, key(KEY_ENTER));
  }
  struct Group {
    int32_t flag, right, left, down, up;
  };
  const Group groups[] = {{KEYS_ARROWS, KEY_RIGHT, KEY_LEFT, KEY_DOWN, KEY_UP},
                          {KEYS_WASD, KEY_D, KEY_A, KEY_S, KEY_W},
                          {KEYS_NUMPAD, NUMPADSIX, NUMPADFOUR, NUMPADTWO, NUMPADEIGHT}};
  for (const Group& g : groups) {
    if (!(code & g.flag)) continue;
    _addToKeys(keysRight, key(g.right));
    _addToKeys(keysLeft, key(g.left));
    _addToKeys(keysDown, key(g.down));
    _addToKeys(keysUp, key(g.up));
    _addToKeys(keysClick, key(KEY_ENTER));
  }
}

void BkUICursor::addGamepadGroups(int32_t code) {
  auto button = [this](int32_t id) -> rt::Ref<BkBaseMultiInput> { return rt::make<BkMultiGamepad>(_gamepad, id); };
  // A stick binding is one axis pushed one way. Up is the negative side of Y and left the negative
  // side of X, matching screen coordinates.
  auto stick = [this](int32_t id, XY axis, bool positive) -> rt::Ref<BkBaseMultiInput> {
    return rt::make<BkMultiGamepadAnalogStick>(_gamepad, StickInput{id, axis, positive});
  };
  if (code & GAMEPAD_DPAD) {
    _addToKeys(keysLeft, button(PAD_DPAD_LEFT));
    _addToKeys(keysRight, button(PAD_DPAD_RIGHT));
    _addToKeys(keysDown, button(PAD_DPAD_DOWN));
    _addToKeys(keysUp, button(PAD_DPAD_UP));
    _addToKeys(keysClick, button(PAD_A));
  }
  if (code & GAMEPAD_SHOULDER_BUTTONS) {
    _addToKeys(keysLeft, button(PAD_LEFT_SHOULDER));
    _addToKeys(keysRight, button(PAD_RIGHT_SHOULDER));
    _addToKeys(keysClick, button(PAD_A));
  }
  for (const auto& [flag, id] : {std::pair{GAMEPAD_LEFT_STICK, LEFT_ANALOG_STICK},
                                 std::pair{GAMEPAD_RIGHT_STICK, RIGHT_ANALOG_STICK}}) {
    if (!(code & flag)) continue;
    _addToKeys(keysLeft, stick(id, XY::X, false));
    _addToKeys(keysRight, stick(id, XY::X, true));
    _addToKeys(keysUp, stick(id, XY::Y, false));
    _addToKeys(keysDown, stick(id, XY::Y, true));
    _addToKeys(keysClick, button(PAD_A));
  }
}

// The preference is asked first. When it yields nothing and the search is exhaustive, ids from 0
// up to the number of active pads are tried until one answers. A null result means no manager or
// no pad found.
BkGamepad* BkUICursor::getGamepad(bool exhaustive) const {
  BkGamepadManager* pads = BkG::gamepads.get();
  if (!pads) return nullptr;
  BkGamepad* found = nullptr;
  switch (gamepadAutoConnect.kind) {
    case GamepadAutoConnectPreference::Kind::Never:
      break;
    case GamepadAutoConnectPreference::Kind::FirstActive:
      found = pads->getFirstActiveGamepad();
      break;
    case GamepadAutoConnectPreference::Kind::LastActive:
      found = pads->lastActive.get();
      break;
    case GamepadAutoConnectPreference::Kind::GamepadID:
      found = pads->getByID(gamepadAutoConnect.id);
      break;
  }
  for (int32_t id = 0; !found && exhaustive && id < pads->get_numActiveGamepads(); ++id) found = pads->getByID(id);
  return found;
}

BkGamepad* BkUICursor::set_gamepad(BkGamepad* gamepad) {
  // The pad is stored before the bindings are rebuilt, so the new inputs are made for it. Given
  // null, setDefaultKeys searches for a pad itself and may pick up another one.
  _gamepad = rt::refOf(gamepad);
  setDefaultKeys(_defaultCode);
  for (Inputs* inputs : {&keysUp, &keysDown, &keysLeft, &keysRight, &keysClick}) {
    for (const auto& input : *inputs) {
      if (auto* padInput = dynamic_cast<BkMultiGamepad*>(input.get())) padInput->gamepad = _gamepad;
    }
  }
  return gamepad;
}

void BkUICursor::autoConnectGamepad() {
  // Runs each frame, so a pad that is already held ends it at once. The search is not exhaustive:
  // a pad is taken here just when the preference names it.
  if (_gamepad) return;
  if (BkGamepad* found = getGamepad(false)) set_gamepad(found);
}

// --- registration ---

void BkUICursor::addTo(Widgets& list, IBkUIWidget* widget) {
  if (!widget) return;
  // A pointable widget is taken whole, even if it is a group as well. Other groups are walked down
  // through their members, and anything else is ignored. A null member fails the cast and returns
  // at the top.
  if (dynamic_cast<ICursorPointable*>(widget)) {
    list.push_back(rt::refOf(&widget->widgetSprite()));
  } else if (auto* group = dynamic_cast<BkUIGroup*>(widget)) {
    if (const auto* slots = group->memberSlots()) {
      for (const auto& member : *slots) addTo(list, dynamic_cast<IBkUIWidget*>(member.get()));
    }
  }
  sortXY(list);
}

void BkUICursor::sortXY(Widgets& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const rt::Ref<BkSprite>& a, const rt::Ref<BkSprite>& b) { return _sortXYVisible(*a, *b) < 0; });
}

void BkUICursor::addWidget(IBkUIWidget* widget) { addTo(widgets(), widget); }

// The entries are dereferenced, so none may be null. A list whose sprites equal a held one in the
// same order is ignored, which also covers an empty list while an empty one is held.
void BkUICursor::addWidgetList(const std::vector<IBkUIWidget*>& list) {
  for (const auto& held : _lists) {
    if (held->widgets.size() != list.size()) continue;
    bool same = true;
    for (size_t i = 0; same && i < list.size(); ++i) same = held->widgets[i].get() == &list[i]->widgetSprite();
    if (same) return;
  }
  // The infinite start lets the first widget set all four edges. Widgets at 10,20 sized 30 by 10
  // and at 50,20 sized 20 by 15 give the edges 10, 20, 70 and 35, so a box of 60 by 15.
  double left = std::numeric_limits<double>::infinity(), top = left;
  double right = -left, bottom = -left;
  for (IBkUIWidget* widget : list) {
    const BkSprite& s = widget->widgetSprite();
    left = std::min(left, s.x);
    top = std::min(top, s.y);
    right = std::max(right, s.x + s.get_width());
    bottom = std::max(bottom, s.y + s.get_height());
  }
  rt::Ref<CursorWidgetList> record;
  if (_lists.size() == 1 && _lists[0]->widgets.empty()) {
    record = _lists[0];
  } else {
    record = rt::make<CursorWidgetList>();
    _lists.push_back(record);
  }
  // A list without widgets keeps its box at the origin.
  if (!list.empty()) {
    record->x = static_cast<int32_t>(left);
    record->y = static_cast<int32_t>(top);
    record->width = static_cast<int32_t>(right - left);
    record->height = static_cast<int32_t>(bottom - top);
  }
  for (IBkUIWidget* widget : list) addTo(record->widgets, widget);
  // Sorting can move lists to other positions while listIndex stays as it is. This is why
  // addWidgetsFromUI chooses the list after the last one has been added.
  std::stable_sort(_lists.begin(), _lists.end(),
                   [](const auto& a, const auto& b) { return _sortXYWidgetList(*a, *b) < 0; });
  for (const auto& held : _lists) sortXY(held->widgets);
}

void BkUICursor::addWidgetsFromUI(BkUI& ui) {
  // The lists the layout's cursor element names, each walked as one list;
  // the cursor is placed on the first widget of the first.
  if (ui.cursorLists) {
    for (const auto& sprites : *ui.cursorLists) {
      std::vector<IBkUIWidget*> list;
      for (const auto& sprite : sprites) {
        if (auto* widget = dynamic_cast<IBkUIWidget*>(sprite.get())) list.push_back(widget);
      }
      addWidgetList(list);
    }
    set_location(0);
    set_listIndex(0);
    return;
  }
  const auto* slots = ui.memberSlots();
  if (!slots) return;
  // Without named lists the direct members all go into the current list, and groups among them are
  // opened by addTo.
  for (const auto& member : *slots) {
    auto* widget = dynamic_cast<IBkUIWidget*>(member.get());
    if (widget && (dynamic_cast<ICursorPointable*>(widget) || dynamic_cast<BkUIGroup*>(widget))) addWidget(widget);
  }
}

// Looks in the current list alone and compares sprite addresses. location is left as it is, so
// afterwards it may stand for the next widget or lie past the end, which getCurrentWidget answers
// with null.
bool BkUICursor::removeWidget(IBkUIWidget* widget) {
  if (!widget) return false;
  Widgets& list = widgets();
  auto found = std::find_if(list.begin(), list.end(),
                            [&](const rt::Ref<BkSprite>& held) { return held.get() == &widget->widgetSprite(); });
  if (found == list.end()) return false;
  list.erase(found);
  sortXY(list);
  return true;
}

void BkUICursor::clearWidgets() { widgets().clear(); }

// The chosen order lasts until the next add or removal, since those sort the list by position
// again.
void BkUICursor::sortWidgets(SortMethod method) {
  Widgets& list = widgets();
  auto order = method == SortMethod::ID ? &_sortIDVisible : &_sortXYVisible;
  std::stable_sort(list.begin(), list.end(),
                   [order](const rt::Ref<BkSprite>& a, const rt::Ref<BkSprite>& b) { return order(*a, *b) < 0; });
}

// Hidden sprites go last wherever they are; the rest run top to bottom, then left to right.
// Visible sprites at 0,50 and 100,20 and a hidden one at 0,0 end up as 100,20, then 0,50, then the
// hidden one.
int32_t BkUICursor::_sortXYVisible(BkSprite& a, BkSprite& b) {
  if (a.visible != b.visible) return a.visible ? -1 : 1;
  if (a.y != b.y) return a.y < b.y ? -1 : 1;
  if (a.x != b.x) return a.x < b.x ? -1 : 1;
  return 0;
}

int32_t BkUICursor::_sortIDVisible(BkSprite& a, BkSprite& b) {
  if (a.visible != b.visible) return a.visible ? -1 : 1;
  if (a.ID != b.ID) return a.ID < b.ID ? -1 : 1;
  return 0;
}

int32_t BkUICursor::_sortXYWidgetList(const CursorWidgetList& a, const CursorWidgetList& b) {
  if (a.y != b.y) return a.y < b.y ? -1 : 1;
  if (a.x != b.x) return a.x < b.x ? -1 : 1;
  return 0;
}

// --- position ---

IBkUIWidget* BkUICursor::getCurrentWidget() const {
  const Widgets& list = widgets();
  if (location < 0 || location >= static_cast<int32_t>(list.size()) || !list[location]) return nullptr;
  return dynamic_cast<IBkUIWidget*>(list[location].get());
}

// Bounded at the top alone: in a list of three, 5 becomes 2, and in an empty list 0 becomes -1. A
// negative value is kept, and _updateCursor then hides the cursor.
int32_t BkUICursor::set_location(int32_t value) {
  location = value < widgetCount() ? value : widgetCount() - 1;
  _updateCursor();
  return location;
}

int32_t BkUICursor::set_listIndex(int32_t value) {
  const int32_t lastList = static_cast<int32_t>(_lists.size()) - 1;
  // The first widget, judged against the list being left.
  const int32_t first = 0 < widgetCount() ? 0 : widgetCount() - 1;
  // With no lists lastList is -1, and std::clamp needs an upper bound that is not below the lower
  // one, hence the inner max.
  listIndex = std::clamp(value, 0, std::max(lastList, 0));
  location = first;
  _updateCursor();
  _updateCursor();
  return listIndex;
}

bool BkUICursor::set_visible(bool value) { return BkUISprite::set_visible(value); }

void BkUICursor::_updateCursor() {
  if (location < 0 || _lists.empty()) {
    visible = false;
    return;
  }
  active = true;
  visible = true;
  const Widgets& list = widgets();
  if (location >= static_cast<int32_t>(list.size()) || !list[location]) return;
  BkSprite* target = list[location].get();
  // Taking over the target's scroll factor makes the cursor move along with it when the camera
  // scrolls.
  if (target->scrollFactor) scrollFactor->set(target->scrollFactor->x(), target->scrollFactor->y());
  // For a check box the cursor points at the box graphic instead of the whole widget.
  if (auto* box = dynamic_cast<BkUICheckBox*>(target); box && box->box) target = box->box.get();
  anchor->anchorThing(*this, *target);
  bool flipHorizontally = false;
  // The position just computed is tested: a widget at the left edge leaves no room for the finger
  // on that side and pushes x below 0, so it goes to the other side and its picture is mirrored.
  if (x < 0) {
    _flipAnchor(Anchor::LEFT, *target);
    flipHorizontally = true;
  } else if (x > BkG::width + get_width()) {
    _flipAnchor(Anchor::RIGHT, *target);
    flipHorizontally = true;
  }
  bool flipVertically = false;
  if (y < 0) {
    _flipAnchor(Anchor::TOP, *target);
    flipVertically = true;
  } else if (y > BkG::height + get_height()) {
    _flipAnchor(Anchor::BOTTOM, *target);
    flipVertically = true;
  }
  // Set on each placement, so a cursor that fits again loses an earlier flip.
  set_flipX(flipHorizontally);
  set_flipY(flipVertically);
}

void BkUICursor::_flipAnchor(const std::string& side, BkObject& target) {
  // Each side has its own mirrored anchor, passed back into getFlipped on later calls. The main
  // anchor is not altered, so the next placement starts from the preferred side again.
  auto flip = [&](rt::Ref<Anchor>& mirrored, bool flipX, bool flipY) {
    mirrored = anchor->getFlipped(flipX, flipY, mirrored);
    mirrored->anchorThing(*this, target);
  };
  if (side == Anchor::LEFT && anchor->x->side == Anchor::LEFT) flip(_leftAnchor, true, false);
  if (side == Anchor::RIGHT && anchor->x->side == Anchor::RIGHT) flip(_rightAnchor, true, false);
  if (side == Anchor::TOP && anchor->y->side == Anchor::TOP) flip(_topAnchor, false, true);
  if (side == Anchor::BOTTOM && anchor->y->side == Anchor::BOTTOM) flip(_bottomAnchor, false, true);
}

// --- per frame ---

void BkUICursor::update(double elapsed) {
  autoConnectGamepad();
  if (BkG::mouse && (lastMouseX != BkG::mouse->x || lastMouseY != BkG::mouse->y)) {
    // Following the mouse moves the cursor but must not reveal or hide it, so visibility is put
    // back after the jump.
    const bool wasVisible = visible;
    jumpToXY(BkG::mouse->x, BkG::mouse->y);
    visible = wasVisible;
    lastMouseX = BkG::mouse->x;
    lastMouseY = BkG::mouse->y;
  }
  _checkKeys();
  // Time is added after the keys are checked. A press sets _clickTime to 0, this line makes it
  // positive, and so the release in _checkKeys can come on the next frame at the earliest.
  _clickTime += elapsed;
  BkUISprite::update(elapsed);
}

void BkUICursor::_checkKeys() {
  const int32_t oldLocation = location;
  const bool wasVisible = visible;
  auto firstJustPressed = [](const Inputs& inputs) {
    return std::any_of(inputs.begin(), inputs.end(), [](const auto& input) { return input->justPressed(); });
  };
  if (firstJustPressed(keysUp)) _doInput(0, -1);
  if (firstJustPressed(keysDown)) _doInput(0, 1);
  if (firstJustPressed(keysLeft)) _doInput(-1, 0);
  if (firstJustPressed(keysRight)) _doInput(1, 0);
  // A direction key that brings back a hidden cursor just shows it where it was, cut to the last
  // widget if the list has shrunk. An old location of -1 means there is no such place, so the move
  // itself stands.
  if (!wasVisible && visible && oldLocation != -1) {
    location = std::min(oldLocation, widgetCount() - 1);
    _updateCursor();
  }
  if (_clickKeysJustPressed()) {
    if (ignoreNextInput) {
      ignoreNextInput = false;
    } else {
      _clickPressed = true;
      _clickTime = 0;
      _doPress();
    }
  }
  // While a click key is held, a mouse move is sent each frame to keep the pointer on the widget.
  // The first frame without one, once time has passed, sends the release and ends the click.
  if (_clickKeysPressed()) {
    _clickPressed = true;
    _doMouseMove();
  } else if (_clickTime > 0 && _clickPressed) {
    _doRelease();
    _clickPressed = false;
  }
}

bool BkUICursor::_clickKeysJustPressed() const {
  return std::any_of(keysClick.begin(), keysClick.end(), [](const auto& input) { return input->justPressed(); });
}

bool BkUICursor::_clickKeysPressed() const {
  return std::any_of(keysClick.begin(), keysClick.end(), [](const auto& input) { return input->pressed(); });
}

// --- clicking ---

rt::Ref<BkPoint> BkUICursor::_getWidgetPoint(BkCamera* camera) {
  if (!camera) camera = BkG::camera.get();
  IBkUIWidget* widget = getCurrentWidget();
  // Callers must expect null when there is no current widget or no camera.
  if (!widget || !camera) return nullptr;
  BkSprite& sprite = widget->widgetSprite();
  rt::Ref<BkPoint> point = sprite.getScreenPosition(BkPoint::get(), nullptr);
  // The position is scaled by the camera and half the sprite's size is added to reach the middle:
  // position 100,50 at scale 2 with size 40 by 20 gives 220,110. The point comes from the pool,
  // and the caller puts it back.
  point->set(point->x() * camera->totalScaleX + sprite.get_width() / 2,
             point->y() * camera->totalScaleY + sprite.get_height() / 2);
  return point;
}

void BkUICursor::dispatchMouse(std::string_view type, double x, double y) const {
  display::Stage* stage = BkG::get_stage();
  if (!stage) return;
  display::MouseEvent event(type, x, y);
  stage->dispatchEvent(event);
}

void BkUICursor::report(const std::string& name, IBkUIWidget* widget) const {
  if (callback) callback(name, widget);
}

void BkUICursor::_doPress(rt::Ref<BkPoint> point) {
  IBkUIWidget* widget = getCurrentWidget();
  if (!widget) return;
  // Remembers whether the point was taken from the pool here. A point passed in belongs to the
  // caller and is not put back.
  const bool made = !point;
  if (made && !(point = _getWidgetPoint())) return;
  const double zoom = BkG::camera ? BkG::camera->zoom : 1;
  // Switching dispatchEvents off silences the stage events alone; the callback still hears of the
  // press.
  if (dispatchEvents) dispatchMouse(display::MouseEvent::MOUSE_DOWN, zoom * point->x(), zoom * point->y());
  report(DOWN_EVENT, widget);
  if (made) point->put();
}

void BkUICursor::_doMouseMove(rt::Ref<BkPoint> point) {
  const bool made = !point;
  if (made && !(point = _getWidgetPoint())) return;
  if (dispatchEvents && BkG::mouse) {
    // A missing or zero scale counts as 1, so the division below is defined. With a scale of 2, a
    // point at 200 puts the mouse at 100.
    const double scaleX = BkG::scaleMode && BkG::scaleMode->scale->x() != 0 ? BkG::scaleMode->scale->x() : 1;
    const double scaleY = BkG::scaleMode && BkG::scaleMode->scale->y() != 0 ? BkG::scaleMode->scale->y() : 1;
    BkG::mouse->_globalScreenX = static_cast<int32_t>(point->x() / scaleX);
    BkG::mouse->_globalScreenY = static_cast<int32_t>(point->y() / scaleY);
    BkG::mouse->updatePositions();
    // Stops the real pointer from taking the position back while the click is held; _doRelease
    // ends this with followRealPointer.
    if (_newMouse) _newMouse->updateGlobalScreenPosition = false;
    dispatchMouse(display::MouseEvent::MOUSE_MOVE, point->x(), point->y());
  }
  if (made) point->put();
}

void BkUICursor::_doRelease(rt::Ref<BkPoint> point) {
  IBkUIWidget* widget = getCurrentWidget();
  if (!widget) return;
  const bool made = !point;
  if (made && !(point = _getWidgetPoint())) return;
  const double zoom = BkG::camera ? BkG::camera->zoom : 1;
  if (dispatchEvents) {
    dispatchMouse(display::MouseEvent::MOUSE_UP, zoom * point->x(), zoom * point->y());
    // A click follows the mouse up just when a press is pending, which is why _checkKeys clears
    // _clickPressed after this call and not before.
    if (_clickPressed) dispatchMouse(display::MouseEvent::CLICK, zoom * point->x(), zoom * point->y());
  }
  report(CLICK_EVENT, widget);
  if (made) point->put();
  // Comes last, so the handlers of the release and the click still find the mouse at the widget.
  if (_newMouse) _newMouse->followRealPointer();
}

// --- end of life ---

void BkUICursor::destroy() {
  BkUISprite::destroy();
  // When the game still uses this mouse, the cursor merely lets go of its reference and leaves it
  // installed.
  if (BkG::mouse == _newMouse) _newMouse = nullptr;
  for (Inputs* inputs : {&keysUp, &keysDown, &keysLeft, &keysRight, &keysClick}) destroyInputs(*inputs);
  anchor = BkDestroyUtil::destroy(anchor);
  // Emptying the lists gives up the cursor's references; the widgets themselves are not destroyed
  // here.
  for (const auto& list : _lists) list->widgets.clear();
  _lists.clear();
  // Frees whatever the callback had captured; report() tests for an empty callback, so a late call
  // does nothing.
  callback = nullptr;
}

}  // namespace brindlekit
