#pragma once
// Drives a toolkit screen without a mouse: a pointing finger that sits
// beside one widget, moved to the neighbouring widget by direction keys,
// gamepad buttons or stick pushes, and clicking the widget with a click key
// or button by sending real mouse events to the stage at the widget's centre
// (with the game's mouse pinned there), so widgets written for the mouse
// react as to the mouse. Every move, press and click is reported to the
// owner through the callback.
//
// Widgets are kept in lists (one per group a layout names, or one for the
// whole screen); left and right step through a list in reading order, up
// and down go to the nearest widget above or below, and invisible widgets
// are stepped over.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "brindlekit/addons/ui/Anchor.h"
#include "brindlekit/addons/ui/BkBaseMultiInput.h"
#include "brindlekit/addons/ui/BkUISprite.h"
#include "brindlekit/addons/ui/CursorWidgetList.h"
#include "brindlekit/addons/ui/GamepadAutoConnectPreference.h"
#include "brindlekit/addons/ui/SortMethod.h"

namespace brindlekit {

class BkCamera;
class BkGamepad;
class BkUI;
class BkUIGroup;
class BkUIMouse;

class BkUICursor : public BkUISprite {
 public:
  using Callback = std::function<void(const std::string& name, IBkUIWidget* widget)>;
  using Inputs = std::vector<rt::Ref<BkBaseMultiInput>>;
  using Widgets = CursorWidgetList::Widgets;

  static constexpr int32_t KEYS_TAB = 0x1;
  static constexpr int32_t KEYS_WASD = 0x10;
  static constexpr int32_t KEYS_ARROWS = 0x100;
  static constexpr int32_t KEYS_NUMPAD = 0x1000;
  static constexpr int32_t GAMEPAD_DPAD = 0x10000;
  static constexpr int32_t GAMEPAD_LEFT_STICK = 0x100000;
  static constexpr int32_t GAMEPAD_RIGHT_STICK = 0x1000000;
  static constexpr int32_t GAMEPAD_SHOULDER_BUTTONS = 0x10000000;
  static constexpr int32_t INPUT_NONE = 0;
  static constexpr int32_t INPUT_KEYS = 1;
  static constexpr int32_t INPUT_GAMEPAD = 0x10;
  static inline const std::string JUMP_EVENT = "cursor_jump";
  static inline const std::string DOWN_EVENT = "cursor_down";
  static inline const std::string CLICK_EVENT = "cursor_click";

  explicit BkUICursor(Callback callback, int32_t inputMethod = INPUT_KEYS, int32_t defaultKeys = KEYS_TAB,
                      std::optional<std::string> asset = std::nullopt);
  void construct() override;
  void destroy() override;
  void update(double elapsed) override;
  bool set_visible(bool value) override;

  // --- registration ---
  void addWidgetsFromUI(BkUI& ui);
  void addWidgetList(const std::vector<IBkUIWidget*>& list);
  void addWidget(IBkUIWidget* widget);
  bool removeWidget(IBkUIWidget* widget);
  void clearWidgets();
  void sortWidgets(SortMethod method);
  void setDefaultKeys(int32_t code);

  // --- position ---
  IBkUIWidget* getCurrentWidget() const;
  int32_t set_location(int32_t value);
  int32_t set_listIndex(int32_t value);
  bool jumpTo(IBkUIWidget* widget);
  bool jumpToXY(double x, double y);
  void findVisibleLocation(int32_t start, bool forwards = true, bool wrap = true);

  // --- gamepad ---
  BkGamepad* getGamepad(bool exhaustive = true) const;
  BkGamepad* get_gamepad() const { return _gamepad.get(); }
  BkGamepad* set_gamepad(BkGamepad* gamepad);

  // --- moving and clicking (one step, searches, synthetic mouse) ---
  void _checkKeys();
  void _doInput(int32_t x, int32_t y, int32_t depth = 0);
  int32_t _findNextY(int32_t direction, int32_t location, const Widgets* widgetList,
                     const std::vector<rt::Ref<CursorWidgetList>>* listList) const;
  int32_t _wrapY(int32_t direction, int32_t location, const Widgets* widgetList,
                 const std::vector<rt::Ref<CursorWidgetList>>* listList) const;
  static int32_t _wrapX(int32_t x, int32_t location, int32_t length);
  void _updateCursor();
  void _flipAnchor(const std::string& side, BkObject& target);
  rt::Ref<BkPoint> _getWidgetPoint(BkCamera* camera = nullptr);
  void _doPress(rt::Ref<BkPoint> point = nullptr);
  void _doMouseMove(rt::Ref<BkPoint> point = nullptr);
  void _doRelease(rt::Ref<BkPoint> point = nullptr);
  // Appends the input unless one that equals it is in the list already.
  static void _addToKeys(Inputs& keys, rt::Ref<BkBaseMultiInput> input);
  // Every input of the five lists destroyed, then the lists emptied.
  void _clearKeys();
  void _newKeys();
  bool _clickKeysJustPressed() const;
  bool _clickKeysPressed() const;
  static int32_t _sortXYVisible(BkSprite& a, BkSprite& b);
  static int32_t _sortIDVisible(BkSprite& a, BkSprite& b);
  static int32_t _sortXYWidgetList(const CursorWidgetList& a, const CursorWidgetList& b);

  Callback callback;
  bool wrap = true;
  int32_t location = -1;
  int32_t listIndex = 0;
  bool ignoreNextInput = false;
  GamepadAutoConnectPreference gamepadAutoConnect;
  Inputs keysUp, keysDown, keysLeft, keysRight, keysClick;
  rt::Ref<Anchor> anchor;
  bool dispatchEvents = true;
  int32_t inputMethod;
  std::vector<rt::Ref<CursorWidgetList>> _lists;
  rt::Ref<BkUIMouse> _newMouse;
  double lastMouseX = 0;
  double lastMouseY = 0;
  bool _clickPressed = false;
  int32_t _defaultCode = KEYS_TAB;
  rt::Ref<Anchor> _rightAnchor, _topAnchor, _leftAnchor, _bottomAnchor;
  double _clickTime = 0;
  rt::Ref<BkGamepad> _gamepad;

 private:
  // The current list's widgets (empty once the cursor is destroyed).
  Widgets& widgets();
  const Widgets& widgets() const;
  int32_t widgetCount() const { return static_cast<int32_t>(widgets().size()); }
  static void addTo(Widgets& list, IBkUIWidget* widget);
  static void sortXY(Widgets& list);
  void report(const std::string& name, IBkUIWidget* widget) const;
  void dispatchMouse(std::string_view type, double x, double y) const;
  void addKeyGroups(int32_t code);
  void addGamepadGroups(int32_t code);
  void autoConnectGamepad();

  int32_t defaultKeys_;
  std::string asset_;
  Widgets noWidgets_;
};

}  // namespace brindlekit
