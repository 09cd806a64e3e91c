/*
 * Turns presses and hovers on an icon into opacity changes and one handler call. The constructor
 * hooks four listeners; press and release cooperate through _mouseDown, so a release counts only
 * if a press on the button came first. destroy unhooks them and drops the handler.
 */
#include "brindlekit/system/ui/BkSystemButton.h"

#include "display/PointerTarget.h"
#include "display/events/MouseEvent.h"

namespace brindlekit {

namespace {

constexpr std::string_view kEvents[] = {display::MouseEvent::MOUSE_UP, display::MouseEvent::MOUSE_DOWN,
                                        display::PointerTarget::MOUSE_OUT, display::PointerTarget::MOUSE_OVER};

}  // namespace

BkSystemButton::BkSystemButton(rt::Ref<display::BitmapData> icon, std::function<void()> upHandler, bool toggleMode) {
  if (icon) changeIcon(icon);
  this->upHandler = std::move(upHandler);
  this->toggleMode = toggleMode;
  // Each listener id sits at the index of its event in kEvents, and destroy removes them by that
  // shared index, so both orders must change together.
  listeners_[0] = addEventListener(kEvents[0], [this](display::Event&) { onMouseUp(); });
  listeners_[1] = addEventListener(kEvents[1], [this](display::Event&) { onMouseDown(); });
  listeners_[2] = addEventListener(kEvents[2], [this](display::Event&) { onMouseOut(); });
  listeners_[3] = addEventListener(kEvents[3], [this](display::Event&) { onMouseOver(); });
}

void BkSystemButton::changeIcon(const rt::Ref<display::BitmapData>& icon) {
  if (_icon) removeChild(_icon);
  _icon = rt::make<display::Bitmap>(icon);
  addChild(_icon);
}

bool BkSystemButton::set_toggled(bool value) {
  if (toggleMode) setAlpha(value ? TOGGLED_ALPHA : 1.0);
  return toggled = value;
}

void BkSystemButton::destroy() {
  for (int i = 0; i < 4; ++i) removeEventListener(kEvents[i], listeners_[i]);
  _icon = nullptr;
  upHandler = nullptr;
}

void BkSystemButton::onMouseDown() { _mouseDown = true; }

void BkSystemButton::onMouseUp() {
  if (!enabled || !_mouseDown) return;
  set_toggled(!toggled);
  _mouseDown = false;
  // The handler may destroy this button (a window's close button does).
  if (upHandler) {
    // Running a copy keeps the callable alive when destroy, called from inside it, clears
    // upHandler. Nothing here touches the button afterwards.
    auto handler = upHandler;
    handler();
  }
}

void BkSystemButton::onMouseOver() {
  if (enabled) setAlpha(alpha() - HOVER_ALPHA_STEP);
}

void BkSystemButton::onMouseOut() {
  if (enabled) setAlpha(alpha() + HOVER_ALPHA_STEP);
}

}  // namespace brindlekit
