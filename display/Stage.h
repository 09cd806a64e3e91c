#pragma once

#include <string>

#include "display/DisplayObjectContainer.h"

namespace display {

// The root of the display list: its size is the window's, and it sends the
// frame, resize and focus events to the objects on it.
class Stage : public DisplayObjectContainer {
 public:
  Stage(int width, int height, double frameRate = 60);
  void construct() override;

  int stageWidth() const { return stageWidth_; }
  int stageHeight() const { return stageHeight_; }
  // Changes the size and sends "resize" when it differs.
  void resize(int width, int height);

  double frameRate() const { return frameRate_; }
  // Clamped to 0.01 … 1000 frames per second.
  void setFrameRate(double fps);

  std::string scaleMode = "noScale";
  std::string align = "topLeft";
  std::string displayState = "normal";
  uint32_t color = 0xFFFFFF;
  // The type of the window's render context: "opengl" unless the host says
  // the window draws without GL ("software"). The engine picks its render
  // path from it.
  std::string contextType = "opengl";

  // Last mouse position in stage pixels.
  double mouseX() const { return mouseX_; }
  double mouseY() const { return mouseY_; }
  void setMousePosition(double x, double y) { mouseX_ = x; mouseY_ = y; }

  // The object that receives keyboard events (null: the stage itself).
  DisplayObject* focus() const { return focus_.get(); }
  void setFocus(DisplayObject* object);

  // "enterFrame" to every object on the stage, parents before children.
  void broadcastEnterFrame();
  // "activate" / "deactivate" to every object on the stage.
  void broadcast(std::string_view type);

 private:
  void broadcastTo(DisplayObject& object, Event& event);

  int stageWidth_;
  int stageHeight_;
  double frameRate_;
  double mouseX_ = 0;
  double mouseY_ = 0;
  rt::Ref<DisplayObject> focus_;  // kept alive while focused
};

}  // namespace display
