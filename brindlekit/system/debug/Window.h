#pragma once
// The base of every debugger panel: a self-drawn window with a dark title
// bar, a translucent body, a shadow line, a title, an optional icon, resize
// grip and close button. The title bar moves it, the grip resizes it, and
// it can be kept inside a rectangle. A window without a close button keeps
// its visibility in the engine save's "windowSettings", indexed by the order
// in which such windows are made.
#include <cstdint>
#include <optional>
#include <string>

#include "display/Bitmap.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/events/EventDispatcher.h"
#include "display/geom/Point.h"
#include "display/geom/Rectangle.h"
#include "display/text/TextField.h"

namespace brindlekit {

class BkSystemButton;

class Window : public display::Sprite {
 public:
  static uint32_t BG_COLOR;
  static uint32_t HEADER_COLOR;
  static double HEADER_ALPHA;
  static int32_t HEADER_HEIGHT;
  static int32_t WINDOW_AMOUNT;
  // Entries written when the save has no list yet.
  static constexpr int SAVED_WINDOWS = 10;
  static constexpr double NO_LIMIT = 1.79e+308;

  explicit Window(const std::string& title, rt::Ref<display::BitmapData> icon = nullptr, double width = 0,
                  double height = 0, bool resizable = true, std::optional<display::Rectangle> bounds = std::nullopt,
                  bool closable = false, bool alwaysOnTop = true);

  std::optional<display::Point> minSize;
  std::optional<display::Point> maxSize;
  rt::Ref<BkSystemButton> toggleButton;
  int32_t _width = 0;
  int32_t _height = 0;
  std::optional<display::Rectangle> _bounds;
  rt::Ref<display::Bitmap> _background;
  rt::Ref<display::Bitmap> _header;
  rt::Ref<display::Bitmap> _shadow;
  rt::Ref<display::TextField> _title;
  rt::Ref<display::Bitmap> _handle;
  rt::Ref<display::Bitmap> _icon;
  rt::Ref<BkSystemButton> _closeButton;
  bool _overHeader = false;
  bool _overHandle = false;
  std::optional<display::Point> _drag;
  bool _dragging = false;
  bool _resizing = false;
  bool _resizable = true;
  bool _closable = false;
  bool _alwaysOnTop = true;
  int32_t _id = 0;

  virtual void destroy();
  virtual void toggleVisible();
  virtual void update() {}

  void close() { destroy(); }
  void resize(double width, double height);
  void reposition(double x, double y);
  void updateBounds(std::optional<display::Rectangle> bounds);
  void setVisible(bool value);
  void putOnTop();
  void loadSaveData();
  void initSaveData();
  void init();
  void onMouseMove();
  void onMouseDown();
  void onMouseUp();
  void bound();
  void updateSize();

 private:
  display::Point pointerInside() const;
  void listenOnStage(display::Stage& stage);

  display::ListenerId enterFrameListener_ = 0;
  display::ListenerId mouseDownListener_ = 0;
  display::ListenerId stageMoveListener_ = 0;
  display::ListenerId stageUpListener_ = 0;
  rt::Ref<display::Stage> listenedStage_;
};

}  // namespace brindlekit
