#pragma once
// The engine's mouse (BkG.mouse): a pointer whose position follows the
// platform mouse over the game, sampled once per step; three buttons driven
// by the stage's button events; the wheel delta of the latest wheel event,
// visible for one step; and a cursor, either the engine's bitmap in the
// game's input container or the system cursor.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "brindlekit/graphics/BkBitmapClass.h"
#include "brindlekit/input/BkPointer.h"
#include "brindlekit/input/mouse/BkMouseButton.h"
#include "brindlekit/system/frontEnds/IBkInputManager.h"
#include "brindlekit/system/replay/MouseRecord.h"
#include "display/Bitmap.h"
#include "display/Sprite.h"
#include "display/events/EventDispatcher.h"
#include "runtime/Dynamic.h"
#include "runtime/Function.h"

namespace brindlekit {

class BkMouse : public BkPointer, public IBkInputManager {
 public:
  // Listens on `stage` when given; otherwise on the game's stage from the
  // first update on (the registry makes the mouse before the game is on a
  // stage). Hides the system cursor.
  explicit BkMouse(rt::Ref<display::Sprite> cursorContainer, display::EventDispatcher* stage = nullptr);
  ~BkMouse() override;
  void construct() override;
  // The mouse and the swipes by name; idempotent.
  static void registerClasses();

  bool enabled = true;
  int32_t wheel = 0;
  rt::Ref<display::Sprite> cursorContainer;
  bool visible = true;
  bool useSystemCursor = false;
  std::unique_ptr<BkMouseButton> _leftButton;
  std::unique_ptr<BkMouseButton> _middleButton;
  std::unique_ptr<BkMouseButton> _rightButton;
  rt::Ref<display::Bitmap> _cursor;
  rt::Ref<display::BitmapData> _cursorBitmapData;
  bool _wheelUsed = false;
  bool _visibleWhenFocusLost = true;
  int32_t _lastX = 0;
  int32_t _lastY = 0;
  int32_t _lastWheel = 0;
  int32_t _lastLeftButtonState = BkInputStates::RELEASED;
  int32_t _prevX = 0;
  int32_t _prevY = 0;

  bool get_justMoved() const { return x != _prevX || y != _prevY; }
  bool get_pressed() const { return _leftButton && _leftButton->get_pressed(); }
  bool get_justPressed() const { return _leftButton && _leftButton->get_justPressed(); }
  bool get_justReleased() const { return _leftButton && _leftButton->get_justReleased(); }
  int32_t get_justPressedTimeInTicks() const { return _leftButton ? _leftButton->justPressedTimeInTicks : -1; }
  bool get_pressedRight() const { return _rightButton && _rightButton->get_pressed(); }
  bool get_justPressedRight() const { return _rightButton && _rightButton->get_justPressed(); }
  bool get_justReleasedRight() const { return _rightButton && _rightButton->get_justReleased(); }
  int32_t get_justPressedTimeInTicksRight() const { return _rightButton ? _rightButton->justPressedTimeInTicks : -1; }
  bool get_pressedMiddle() const { return _middleButton && _middleButton->get_pressed(); }
  bool get_justPressedMiddle() const { return _middleButton && _middleButton->get_justPressed(); }
  bool get_justReleasedMiddle() const { return _middleButton && _middleButton->get_justReleased(); }
  int32_t get_justPressedTimeInTicksMiddle() const {
    return _middleButton ? _middleButton->justPressedTimeInTicks : -1;
  }

  // Runs through the manager contract too, so a subclass's step is the one used.
  virtual void update() override;
  void reset() override;
  void destroy() override;
  void onFocus() override;
  void onFocusLost() override;

  // The cursor picture: null for the default arrow, an image class, bitmap
  // data or an asset id; anything else is the default arrow. An asset id the
  // libraries do not have gives an empty cursor.
  void load(const rt::Dynamic& graphic = rt::Dynamic(), double scale = 1, int32_t xOffset = 0, int32_t yOffset = 0);
  void loadClass(const BkBitmapClassRef& graphic, double scale = 1, int32_t xOffset = 0, int32_t yOffset = 0);
  void unload();

  bool set_visible(bool value);
  bool set_useSystemCursor(bool value);
  void showCursor();
  void hideCursor();
  void showSystemCursor();
  void hideSystemCursor();

  void onGameStart() { set_visible(visible); }
  void onMouseWheel(int32_t delta);
  void onMouseLeave();

  // Null when nothing changed since the last record.
  std::optional<MouseRecord> record();
  void playback(const MouseRecord& record);

  void listenTo(display::EventDispatcher* stage);
  const rt::Ref<display::EventDispatcher>& stage() const { return _stage; }

 protected:
  // The mouse over the game's display object, in its unscaled coordinates.
  virtual display::Point gameMousePosition() const;

 private:
  void stopListening();
  void placeCursor(rt::Ref<display::Bitmap> cursor, double scale, int32_t xOffset, int32_t yOffset);
  void setContainerVisible(bool shown);
  bool containerVisible() const;

  rt::Ref<display::EventDispatcher> _stage;
  std::array<display::ListenerId, 8> _listeners{};
  rt::Ref<rt::Function> _gameStartListener;
};

}  // namespace brindlekit
