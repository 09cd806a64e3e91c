/*
 * Rotates or scales one selected sprite through four markers placed around it. Activation picks
 * the target; each update then refreshes the pointer position, the target's area and the markers,
 * tests the pointer against the markers, and applies the running action until the button is
 * released. Area, markers and pointer are kept in screen coordinates, with camera scroll
 * subtracted, so that they can be compared and drawn directly. Scaling works from values stored
 * when the action starts.
 */
#include "brindlekit/system/debug/interaction/tools/Transform.h"

#include <cmath>
#include <numbers>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/math/BkAngle.h"
#include "brindlekit/math/BkMath.h"
#include "brindlekit/system/debug/DebuggerGraphic.h"
#include "brindlekit/system/debug/Tooltip.h"
#include "brindlekit/system/debug/interaction/DebugDrawing.h"
#include "brindlekit/system/debug/interaction/Interaction.h"
#include "brindlekit/system/frontEnds/DebuggerFrontEnd.h"
#include "brindlekit/system/frontEnds/SignalFrontEnd.h"
#include "display/Graphics.h"

namespace brindlekit {

namespace {

constexpr uint32_t kMarkerColor = 0xFF00FF;

}  // namespace

Transform::Transform()
    : _actionTargetStartScale(rt::make<BkPoint>()),
      _actionStartPoint(rt::make<BkPoint>()),
      _actionScaleDirection(rt::make<BkPoint>()),
      _targetArea(rt::make<BkRect>()),
      _mouseCursor(rt::make<BkPoint>()) {}

Transform::~Transform() {
  // The listener captures this tool by plain pointer, so it must not stay registered after the
  // tool is gone.
  if (stateSwitchListener_ && BkG::signals) BkG::signals->preStateSwitch->remove(stateSwitchListener_);
}

Tool& Transform::init(Interaction& brain) {
  Tool::init(brain);
  _name = "Transform";
  setButton(rt::make<GraphicTransformTool>(0, 0));
  setCursor(rt::make<GraphicTransformCursorDefault>(0, 0));
  brain.registerCustomCursor(CURSOR_ROTATE, rt::make<GraphicTransformCursorRotate>(0, 0));
  brain.registerCustomCursor(CURSOR_SCALE_X, rt::make<GraphicTransformCursorScaleX>(0, 0));
  brain.registerCustomCursor(CURSOR_SCALE_Y, rt::make<GraphicTransformCursorScaleY>(0, 0));
  brain.registerCustomCursor(CURSOR_SCALE_XY, rt::make<GraphicTransformCursorScaleXY>(0, 0));
  // This tooltip has no owner; the tool itself shows, places and hides it during an action.
  _tooltip = Tooltip::add(nullptr, "");
  _tooltip->textField->setWordWrap(false);
  for (auto& marker : _markers) marker = rt::make<BkPoint>();
  _actionHappening = false;
  _actionMarker = -1;
  _tooltip->setVisible(false);
  // A state switch must never leave the tool holding an object of the old state.
  stateSwitchListener_ = rt::Function::closure([this](rt::Args) {
    _target = nullptr;
    return rt::Dynamic();
  });
  if (BkG::signals) BkG::signals->preStateSwitch->add(stateSwitchListener_);
  return *this;
}

// Without a camera the scroll is 0, so world and screen positions coincide.
double Transform::scrollX() const { return BkG::camera ? BkG::camera->scroll->x() : 0; }
double Transform::scrollY() const { return BkG::camera ? BkG::camera->scroll->y() : 0; }

void Transform::activate() {
  _target = nullptr;
  BkGroup& selection = *_brain->selectedItems;
  // An empty selection leaves the tool without a target and the normal selection outlines switched
  // on.
  if (selection.length == 0) return;
  const auto& members = selection.members;
  for (size_t i = 0; members && i < members->size(); ++i) {
    auto* object = dynamic_cast<BkObject*>((*members)[i].get());
    // The first object that passes ends the search, so the other selected objects are not
    // transformed. The target is chosen only here; a later change of selection needs a new
    // activation.
    if (!object || !object->scrollFactor || !object->isOnScreen()) continue;
    _target = rt::refOf(dynamic_cast<BkSprite*>(object));
    break;
  }
  _brain->shouldDrawItemsSelection = false;
}

void Transform::deactivate() { _brain->shouldDrawItemsSelection = true; }

void Transform::update() {
  if (!isActive() || !_target) return;
  // A target destroyed while selected has let go of its points: drop it.
  if (!_target->scrollFactor || !_target->scale || !_target->origin) {
    _target = nullptr;
    // Ending the action also hides the tooltip, which would otherwise stay on screen with no
    // target to follow.
    if (_actionHappening) stopAction();
    useDefaultCursor();
    return;
  }
  // With the pointer at world x 350 and a scroll of 300, the cursor is at screen x 50.
  _mouseCursor->set(_brain->brindlekitPointer->x() - scrollX(), _brain->brindlekitPointer->y() - scrollY());
  // The order matters: markers are built from the area, and the pointer is tested against the
  // markers.
  updateTargetArea();
  updateMarkersPosition();
  handleInteractionsWithMarkersUI();
  if (_actionHappening) {
    updateAction();
    if (_brain->pointerJustReleased) stopAction();
  }
}

void Transform::updateTargetArea() {
  if (!_target) {
    _targetArea->set(0, 0, 0, 0);
    return;
  }
  _targetArea->set(_target->x - scrollX(), _target->y - scrollY(), _target->get_width(), _target->get_height());
}

void Transform::updateMarkersPosition() {
  const double x = _targetArea->x - OUTLINE_PADDING, y = _targetArea->y - OUTLINE_PADDING;
  const double w = _targetArea->width + 2 * OUTLINE_PADDING, h = _targetArea->height + 2 * OUTLINE_PADDING;
  // Corners run clockwise from the top left. The cursor name table uses the same indices, so the
  // two must change together.
  _markers[0]->set(x, y);
  _markers[1]->set(x + w, y);
  _markers[2]->set(x + w, y + h);
  _markers[3]->set(x, y + h);
  if (_target && _target->angle != 0) updateMarkersRotation(w, h);
}

void Transform::updateMarkersRotation(double width, double height) {
  const double radians = std::numbers::pi / 180 * _target->angle;
  const double c = BkMath::fastCos(radians), s = BkMath::fastSin(radians);
  // The centre is taken before the loop, which overwrites marker 0. For a padded box of 100 by 50
  // at 90 degrees, that marker's offset (-50, -25) becomes about (25, -50).
  const double cx = _markers[0]->x() + width * 0.5, cy = _markers[0]->y() + height * 0.5;
  for (auto& marker : _markers) {
    const double px = marker->x() - cx, py = marker->y() - cy;
    marker->set(cx + px * c - py * s, cy + px * s + py * c);
  }
}

void Transform::handleInteractionsWithMarkersUI() {
  // A running action keeps its marker and cursor even when the pointer strays from the marker.
  if (_actionHappening) return;
  const std::string* name = &getCursorNameByMarker(-1);
  for (int32_t i = 0; i < 4; ++i) {
    // When several markers are in reach, a press takes the lowest index, while mere hovering shows
    // the cursor of the highest.
    if (_mouseCursor->distanceTo(_markers[static_cast<size_t>(i)]) > MARKER_INTERACTION_DISTANCE) continue;
    name = &getCursorNameByMarker(i);
    if (_brain->pointerJustPressed) {
      startAction(i);
      break;
    }
  }
  if (name->empty()) useDefaultCursor();
  else setCursorInUse(*name);
}

void Transform::startAction(int32_t marker) {
  if (_actionHappening) return;
  _actionMarker = marker;
  _actionHappening = true;
  // Uses the same screen coordinates as the per-frame cursor, so on the press frame the distance
  // is zero and scaling changes nothing yet.
  _actionStartPoint->set(_brain->brindlekitPointer->x() - scrollX(), _brain->brindlekitPointer->y() - scrollY());
  _actionTargetStartAngle = BkAngle::angleBetweenPoint(*_target, _markers[0], true);
  _actionTargetStartScale->set(_target->scale->x(), _target->scale->y());
}

void Transform::updateAction() {
  if (!_actionHappening || _actionMarker < 0 || !_target) return;
  if (_actionMarker == MARKER_ROTATE) updateRotateAction();
  else updateScaleAction();
}

void Transform::stopAction() {
  _actionHappening = false;
  _actionMarker = -1;
  _tooltip->setVisible(false);
}

void Transform::updateRotateAction() {
  const double angle = BkAngle::angleBetweenPoint(*_target, _brain->brindlekitPointer, true);
  // The angle is set outright from the pointer's position and the stored start angle, not added up
  // frame by frame.
  _target->set_angle(angle - _actionTargetStartAngle);
  showTooltip("deg: " + formatFloat(_target->angle) + "\nrad: " +
              formatFloat(std::numbers::pi / 180 * _target->angle));
}

void Transform::updateScaleActionDirection() {
  // A distance of zero counts as positive, which has no effect because it is multiplied by that
  // distance.
  _actionScaleDirection->set(_mouseCursor->x() - _actionStartPoint->x() >= 0 ? 1 : -1,
                             _mouseCursor->y() - _actionStartPoint->y() >= 0 ? 1 : -1);
}

void Transform::updateScaleAction() {
  updateScaleActionDirection();
  // The change is measured from the start of the drag, so errors do not build up. Moving right by
  // RESIZE_STEP from a start scale of 1.5 gives 2.5; moving left by as much gives 0.5.
  const double dx =
      std::fabs(_mouseCursor->x() - _actionStartPoint->x()) * _actionScaleDirection->x() / RESIZE_STEP;
  const double dy =
      std::fabs(_mouseCursor->y() - _actionStartPoint->y()) * _actionScaleDirection->y() / RESIZE_STEP;
  if (_actionMarker == MARKER_SCALE_X || _actionMarker == MARKER_SCALE_XY) {
    _target->scale->set_x(dx + _actionTargetStartScale->x());
  }
  if (_actionMarker == MARKER_SCALE_XY || _actionMarker == MARKER_SCALE_Y) {
    _target->scale->set_y(dy + _actionTargetStartScale->y());
  }
  _target->updateHitbox();
  // Puts the origin at the middle of the frame after the hitbox update: a 32 by 16 frame gives
  // (16, 8).
  _target->origin->set(_target->frameWidth * 0.5, _target->frameHeight * 0.5);
  showTooltip("w: " + formatFloat(_target->get_width()) + "\nh: " + formatFloat(_target->get_height()));
}

// Needs a target, as the text is placed at the target's screen position.
void Transform::showTooltip(const std::string& message) {
  if (!_tooltip->visible()) _tooltip->setVisible(true);
  _tooltip->setX(_target->x - scrollX());
  _tooltip->setY(_target->y - scrollY());
  _tooltip->setText(message);
}

void Transform::draw() {
  display::Graphics* gfx = DebugDrawing::begin();
  if (!gfx || !_target || !_target->scale || !isActive()) return;
  drawTargetAreaOutline(*gfx);
  drawMarkers(*gfx);
  DebugDrawing::commit();
}

void Transform::drawTargetAreaOutline(display::Graphics& gfx) {
  gfx.lineStyle(0.9, kMarkerColor, 1.0, false, "normal", "square");
  gfx.moveTo(_markers[0]->x(), _markers[0]->y());
  // The closing 0 brings the line back to the first corner.
  for (int i : {0, 1, 2, 3, 0}) gfx.lineTo(_markers[static_cast<size_t>(i)]->x(), _markers[static_cast<size_t>(i)]->y());
}

void Transform::drawMarkers(display::Graphics& gfx) {
  gfx.lineStyle(0.9, kMarkerColor, 1.0, false, "normal", "square");
  gfx.beginFill(kMarkerColor);
  gfx.drawCircle(_markers[0]->x(), _markers[0]->y(), MARKER_SIZE * 0.9);
  for (size_t i = 1; i < 4; ++i) {
    // Shifting by half the size centres each square on its corner, the point from which the
    // pointer's distance is measured.
    gfx.drawRect(_markers[i]->x() - MARKER_SIZE * 0.5, _markers[i]->y() - MARKER_SIZE * 0.5, MARKER_SIZE,
                 MARKER_SIZE);
  }
  gfx.endFill();
}

const std::string& Transform::getCursorNameByMarker(int32_t marker) {
  // Kept as strings so following the mouse over the markers copies nothing.
  static const std::string names[] = {CURSOR_ROTATE, CURSOR_SCALE_X, CURSOR_SCALE_XY, CURSOR_SCALE_Y, ""};
  // Any index outside 0 to 3, such as the -1 for no marker, gives the empty name, which the caller
  // turns into the default cursor. The strings are static, so a pointer to the result stays valid.
  return names[marker >= 0 && marker < 4 ? marker : 4];
}

std::string Transform::formatFloat(double value) {
  // Without a debugger, 3 decimals are used.
  return rt::Dynamic(BkMath::roundDecimal(value, BkG::debugger ? BkG::debugger->get_precision() : 3)).toString();
}

}  // namespace brindlekit
