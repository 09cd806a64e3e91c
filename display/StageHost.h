#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display/AlertBox.h"
#include "display/PointerTarget.h"
#include "display/Stage.h"
#include "host/ApplicationListener.h"

namespace host {
class Application;
}

namespace display {

class GLRenderer;
class SoftwareStageRenderer;

// Connects a Stage to the application: every update event sends "enterFrame"
// to the stage's objects and every render event draws the stage (through GL
// when the window has a GL context, on the CPU when it has none; not at all
// headless); input, focus and window events become the stage's
// keyboard, mouse, "activate"/"deactivate", "resize" and full-screen changes.
// Keyboard events go to the focused object, mouse events to the stage. The
// stage's frame rate and display state are applied to the application and
// window on each frame. The window's alerts that the system cannot show are
// drawn on top of the stage (AlertBox); while one is open, key presses and
// clicks go to it, not to the game.
class StageHost : public host::ApplicationListener {
 public:
  // Listens to `application` until destroyed. The stage takes the window's
  // size (when there is a window) and the application's frame rate, and gets
  // Lib::current (made when there is none) as a child.
  StageHost(host::Application& application, rt::Ref<Stage> stage);
  ~StageHost() override;
  StageHost(const StageHost&) = delete;
  StageHost& operator=(const StageHost&) = delete;

  const rt::Ref<Stage>& stage() const { return stage_; }
  // Null when headless or when the window draws without GL.
  GLRenderer* renderer() const { return renderer_.get(); }
  // Set when the window draws without GL.
  SoftwareStageRenderer* softwareRenderer() const { return software_.get(); }
  // Shows an alert over the stage until the player closes it.
  void showAlert(const std::string& message, const std::string& title);
  // The alerts open now, the newest last.
  const std::vector<rt::Ref<AlertBox>>& alerts() const { return alerts_; }

  void onUpdate(int deltaMs) override;
  void onRender() override;
  void onKeyDown(const host::KeyboardEvent& event) override;
  void onKeyUp(const host::KeyboardEvent& event) override;
  void onTextInput(const host::TextInputEvent& event) override;
  void onMouseDown(const host::MouseEvent& event) override;
  void onMouseUp(const host::MouseEvent& event) override;
  void onMouseMove(const host::MouseEvent& event) override;
  void onMouseWheel(const host::MouseEvent& event) override;
  void onMouseLeave() override;
  void onTouchBegin(const host::TouchEvent& event) override;
  void onTouchMove(const host::TouchEvent& event) override;
  void onTouchEnd(const host::TouchEvent& event) override;
  void onFocusIn() override;
  void onFocusOut() override;
  void onResize(int width, int height) override;
  void onFullscreen(bool fullscreen) override;

 private:
  void dispatchKey(std::string_view type, const host::KeyboardEvent& event);
  void dispatchMouse(std::string_view type, const host::MouseEvent& event, int delta = 0);
  void dispatchTouch(std::string_view type, const host::TouchEvent& event);
  void closeNewestAlert();
  // The open alerts stay above whatever the game put on the stage since.
  void keepAlertsOnTop();

  host::Application& application_;
  rt::Ref<Stage> stage_;
  std::unique_ptr<GLRenderer> renderer_;
  std::unique_ptr<SoftwareStageRenderer> software_;
  PointerTarget pointer_;
  std::vector<rt::Ref<AlertBox>> alerts_;
};

}  // namespace display
