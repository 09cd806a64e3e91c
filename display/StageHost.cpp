#include "display/StageHost.h"

#include "display/Lib.h"
#include "display/SoftwareStageRenderer.h"
#include "display/Sprite.h"
#include "display/events/KeyboardEvent.h"
#include "display/events/MouseEvent.h"
#include "display/events/TextEvent.h"
#include "display/events/TouchEvent.h"
#include "display/gl/GLRenderer.h"
#include "host/Application.h"
#include "host/Window.h"

namespace display {

StageHost::StageHost(host::Application& application, rt::Ref<Stage> stage)
    : application_(application), stage_(std::move(stage)) {
  if (host::Window* window = application_.window()) {
    stage_->resize(window->width(), window->height());
    // A window opened in full screen stays so: the first frame makes the
    // window follow the stage's display state.
    if (window->fullscreen() && stage_->displayState == "normal") stage_->displayState = "fullScreenInteractive";
    // What the game does not cover (the bands beside a game kept at its own
    // shape) shows the window's clear colour, not the stage's default white.
    stage_->color = static_cast<uint32_t>(window->background()) & 0xFFFFFFu;
    stage_->contextType = window->contextType();
    if (window->hasGLContext()) {
      window->makeCurrent();
      renderer_ = std::make_unique<GLRenderer>();
    } else if (!window->isHeadless()) {
      software_ = std::make_unique<SoftwareStageRenderer>();
    }
  }
  stage_->setFrameRate(application_.frameRate());
  // The root object the game attaches to lives on the stage.
  if (!Lib::current) Lib::current = rt::make<Sprite>();
  if (!Lib::current->parent()) stage_->addChild(Lib::current);
  if (host::Window* window = application_.window()) {
    window->setAlertPresenter([this](const std::string& message, const std::string& title) { showAlert(message, title); });
  }
  application_.addListener(this);
}

StageHost::~StageHost() {
  application_.removeListener(this);
  if (host::Window* window = application_.window()) window->setAlertPresenter(nullptr);
  if (renderer_ && application_.window()) application_.window()->makeCurrent();
  renderer_.reset();
}

void StageHost::onUpdate(int) {
  if (stage_->frameRate() != application_.frameRate()) application_.setFrameRate(stage_->frameRate());
  // The game switches full screen by setting the stage's display state.
  if (host::Window* window = application_.window()) {
    const bool wanted = stage_->displayState != "normal";
    if (window->fullscreen() != wanted) window->setFullscreen(wanted);
  }
  // The game's frame (its update and its draw into the cameras) needs no GL,
  // so it runs in the update, where it may overlap the driver's drawing of
  // the frame before.
  stage_->broadcastEnterFrame();
}

void StageHost::showAlert(const std::string& message, const std::string& title) {
  auto box = rt::make<AlertBox>(message, title);
  box->layOut(stage_->stageWidth(), stage_->stageHeight());
  stage_->addChild(box);
  alerts_.push_back(box);
}

void StageHost::closeNewestAlert() {
  if (alerts_.empty()) return;
  const rt::Ref<AlertBox> box = alerts_.back();
  alerts_.pop_back();
  if (box->parent()) stage_->removeChild(box);
}

void StageHost::keepAlertsOnTop() {
  const int count = stage_->numChildren();
  const int first = count - static_cast<int>(alerts_.size());
  for (size_t i = 0; i < alerts_.size(); ++i) {
    const int wanted = first + static_cast<int>(i);
    if (wanted < 0 || stage_->getChildAt(wanted) != alerts_[i]) {
      for (const auto& box : alerts_) stage_->addChild(box);
      return;
    }
  }
}

void StageHost::onRender() {
  keepAlertsOnTop();
  if (renderer_) {
    renderer_->render(*stage_, stage_->stageWidth(), stage_->stageHeight(), stage_->color);
  } else if (software_ && application_.window()) {
    software_->render(*stage_, stage_->stageWidth(), stage_->stageHeight(), stage_->color, *application_.window());
  }
}

void StageHost::dispatchKey(std::string_view type, const host::KeyboardEvent& event) {
  // An open alert takes the presses (a release still reaches the game, so a
  // key held as the alert opened is let go there too).
  if (!alerts_.empty() && type == KeyboardEvent::KEY_DOWN) {
    if (AlertBox::closesOnKey(static_cast<uint32_t>(event.keyCode))) closeNewestAlert();
    return;
  }
  KeyboardEvent key(type, event.charCode, static_cast<uint32_t>(event.keyCode), static_cast<uint32_t>(event.location),
                    event.ctrlKey, event.altKey, event.shiftKey);
  key.timeMs = event.timeMs;
  DisplayObject* target = stage_->focus();
  if (!target || !target->stage()) target = stage_.get();
  target->dispatchEvent(key);
}

void StageHost::onKeyDown(const host::KeyboardEvent& event) { dispatchKey(KeyboardEvent::KEY_DOWN, event); }

void StageHost::onKeyUp(const host::KeyboardEvent& event) { dispatchKey(KeyboardEvent::KEY_UP, event); }

void StageHost::onTextInput(const host::TextInputEvent& event) {
  TextEvent text(TextEvent::TEXT_INPUT, event.text);
  stage_->dispatchEvent(text);
}

void StageHost::dispatchMouse(std::string_view type, const host::MouseEvent& event, int delta) {
  stage_->setMousePosition(event.x, event.y);
  DisplayObject* target = PointerTarget::hit(*stage_, event.x, event.y);
  pointer_.track(*stage_, target, event.x, event.y);
  MouseEvent mouse(type, event.x, event.y, false, delta);
  const Point local = target->globalToLocal(Point(event.x, event.y));
  mouse.localX = local.x;
  mouse.localY = local.y;
  target->dispatchEvent(mouse);
}

void StageHost::onMouseDown(const host::MouseEvent& event) {
  if (!alerts_.empty()) {
    closeNewestAlert();
    return;
  }
  switch (event.button) {
    case host::MouseButton::MIDDLE: dispatchMouse(MouseEvent::MIDDLE_MOUSE_DOWN, event); break;
    case host::MouseButton::RIGHT: dispatchMouse(MouseEvent::RIGHT_MOUSE_DOWN, event); break;
    default: dispatchMouse(MouseEvent::MOUSE_DOWN, event); break;
  }
}

void StageHost::onMouseUp(const host::MouseEvent& event) {
  switch (event.button) {
    case host::MouseButton::MIDDLE: dispatchMouse(MouseEvent::MIDDLE_MOUSE_UP, event); break;
    case host::MouseButton::RIGHT: dispatchMouse(MouseEvent::RIGHT_MOUSE_UP, event); break;
    default: dispatchMouse(MouseEvent::MOUSE_UP, event); break;
  }
}

void StageHost::onMouseLeave() {
  pointer_.leave(*stage_);
  Event leave(Event::MOUSE_LEAVE);
  stage_->dispatchEvent(leave);
}

void StageHost::dispatchTouch(std::string_view type, const host::TouchEvent& event) {
  TouchEvent touch(type, event.id, event.x, event.y);
  stage_->dispatchEvent(touch);
}

void StageHost::onTouchBegin(const host::TouchEvent& event) { dispatchTouch(TouchEvent::TOUCH_BEGIN, event); }
void StageHost::onTouchMove(const host::TouchEvent& event) { dispatchTouch(TouchEvent::TOUCH_MOVE, event); }
void StageHost::onTouchEnd(const host::TouchEvent& event) { dispatchTouch(TouchEvent::TOUCH_END, event); }

void StageHost::onMouseMove(const host::MouseEvent& event) { dispatchMouse(MouseEvent::MOUSE_MOVE, event); }

void StageHost::onMouseWheel(const host::MouseEvent& event) {
  dispatchMouse(MouseEvent::MOUSE_WHEEL, event, static_cast<int>(event.deltaY));
}

void StageHost::onFocusIn() { stage_->broadcast(Event::ACTIVATE); }

void StageHost::onFocusOut() { stage_->broadcast(Event::DEACTIVATE); }

void StageHost::onResize(int width, int height) {
  stage_->resize(width, height);
  for (const auto& box : alerts_) box->layOut(width, height);
}

void StageHost::onFullscreen(bool fullscreen) {
  // Keep the game's own choice of full-screen state when it asked for one.
  if (!fullscreen) stage_->displayState = "normal";
  else if (stage_->displayState == "normal") stage_->displayState = "fullScreenInteractive";
}

}  // namespace display
