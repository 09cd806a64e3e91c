#pragma once
// Rotates and scales one selected sprite with the mouse: an outline 5
// pixels outside the sprite's hitbox, turned with the sprite, with a round
// rotate marker at the top left and square scale markers at the other
// corners (across, both ways, down). A read-out beside the sprite shows the
// angle or the size while a marker is dragged.
#include <array>
#include <string>

#include "brindlekit/BkSprite.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/debug/TooltipOverlay.h"
#include "brindlekit/system/debug/interaction/tools/Tool.h"
#include "runtime/Function.h"

namespace display {
class Graphics;
}

namespace brindlekit {

class Transform : public Tool {
 public:
  static constexpr double OUTLINE_PADDING = 5.0;
  static constexpr double MARKER_SIZE = 3.0;
  static constexpr double MARKER_INTERACTION_DISTANCE = 5.0;
  static constexpr double RESIZE_STEP = 10.0;
  static constexpr const char* CURSOR_ROTATE = "transformRotate";
  static constexpr const char* CURSOR_SCALE_X = "transformScaleX";
  static constexpr const char* CURSOR_SCALE_Y = "transformScaleY";
  static constexpr const char* CURSOR_SCALE_XY = "transformScaleXY";
  static constexpr int32_t MARKER_ROTATE = 0;
  static constexpr int32_t MARKER_SCALE_X = 1;
  static constexpr int32_t MARKER_SCALE_XY = 2;
  static constexpr int32_t MARKER_SCALE_Y = 3;

  Transform();
  ~Transform() override;

  rt::Ref<BkPoint> _actionTargetStartScale;
  double _actionTargetStartAngle = 0;
  rt::Ref<BkPoint> _actionStartPoint;
  bool _actionHappening = false;
  int32_t _actionMarker = -1;
  rt::Ref<BkPoint> _actionScaleDirection;
  rt::Ref<TooltipOverlay> _tooltip;
  std::array<rt::Ref<BkPoint>, 4> _markers;
  rt::Ref<BkSprite> _target;
  rt::Ref<BkRect> _targetArea;
  rt::Ref<BkPoint> _mouseCursor;

  Tool& init(Interaction& brain) override;
  void activate() override;
  void deactivate() override;
  void update() override;
  void draw() override;
  void updateTargetArea();
  void updateMarkersPosition();
  void updateMarkersRotation(double width, double height);
  void handleInteractionsWithMarkersUI();
  void startAction(int32_t marker);
  void stopAction();
  void updateAction();
  void updateRotateAction();
  void updateScaleAction();
  void updateScaleActionDirection();
  void showTooltip(const std::string& message);
  void drawTargetAreaOutline(display::Graphics& graphics);
  void drawMarkers(display::Graphics& graphics);
  static const std::string& getCursorNameByMarker(int32_t marker);
  static std::string formatFloat(double value);

 private:
  double scrollX() const;
  double scrollY() const;

  rt::Ref<rt::Function> stateSwitchListener_;
};

}  // namespace brindlekit
