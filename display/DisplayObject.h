#pragma once

#include <optional>
#include <string>
#include <vector>

#include "display/BitmapFilter.h"
#include "display/BlendMode.h"
#include "display/Transform.h"
#include "display/events/EventDispatcher.h"
#include "display/geom/ColorTransform.h"
#include "display/geom/Matrix.h"
#include "display/geom/Rectangle.h"

namespace display {

class BitmapData;
class DisplayObjectContainer;
class Graphics;
class Stage;

// Anything on the display list: a position, scale, rotation (degrees), alpha,
// visibility, optional clip (`scrollRect`) and colour transform, drawn under its
// parent's transform and clip.
class DisplayObject : public EventDispatcher {
 public:
  DisplayObject() = default;
  ~DisplayObject() override = default;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  double x() const { return x_; }
  void setX(double v) { x_ = v; }
  double y() const { return y_; }
  void setY(double v) { y_ = v; }
  double scaleX() const { return scaleX_; }
  void setScaleX(double v) { scaleX_ = v; }
  double scaleY() const { return scaleY_; }
  void setScaleY(double v) { scaleY_ = v; }
  double rotation() const { return rotation_; }
  // Degrees, clockwise on screen.
  void setRotation(double degrees);
  double alpha() const { return alpha_; }
  // Clamped to 0 … 1; NaN counts as 0.
  void setAlpha(double v);
  bool visible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }
  BlendMode blendMode() const { return blendMode_; }
  void setBlendMode(BlendMode mode) { blendMode_ = mode; }

  // Filters are stored and given back; reads give a copy of the list.
  std::vector<rt::Ref<BitmapFilter>> filters() const { return filters_; }
  void setFilters(std::vector<rt::Ref<BitmapFilter>> filters) { filters_ = std::move(filters); }

  // The clip rectangle in local coordinates; its x, y scroll the content. Reads give a copy.
  std::optional<Rectangle> scrollRect() const { return scrollRect_; }
  void setScrollRect(std::optional<Rectangle> rect) { scrollRect_ = rect; }

  // `transform.colorTransform` / `transform.matrix`: reads give copies, assign back to change.
  Transform transform() { return Transform(this); }
  const ColorTransform& colorTransformRef() const { return colorTransform_; }
  void setColorTransform(const ColorTransform& ct) { colorTransform_ = ct; }

  // Position, scale and rotation as a matrix from local to parent space.
  Matrix localMatrix() const;
  void setLocalMatrix(const Matrix& m);
  // Local to stage (or to the top of the tree when off stage), including scroll offsets.
  Matrix concatenatedMatrix() const;
  Point localToGlobal(const Point& p) const;
  Point globalToLocal(const Point& p) const;

  DisplayObjectContainer* parent() const { return parent_; }
  // Null while the object is not on a stage.
  Stage* stage() const { return stage_; }
  DisplayObject* root() const;

  EventDispatcher* eventParent() const override;

  // What renderers draw for the object itself, before its children: recorded
  // graphics, and/or a bitmap placed at the local origin (text fields render
  // their text into one).
  virtual const Graphics* drawnGraphics() const { return nullptr; }
  virtual const BitmapData* drawnBitmap() const { return nullptr; }
  virtual bool drawnBitmapSmoothing() const { return false; }

 private:
  friend class DisplayObjectContainer;
  friend class Stage;
  void setParent(DisplayObjectContainer* parent) { parent_ = parent; }
  // Moves this object (and its subtree) onto or off a stage, dispatching
  // "addedToStage" / "removedFromStage" on the way.
  virtual void setStage(Stage* stage);
  // Drops the parent and stage pointers without events, when the parent is
  // being destroyed and can no longer be told about.
  virtual void forgetParentAndStage();

  std::string name_;
  double x_ = 0;
  double y_ = 0;
  double scaleX_ = 1;
  double scaleY_ = 1;
  double rotation_ = 0;
  double alpha_ = 1;
  bool visible_ = true;
  BlendMode blendMode_ = BlendMode::Normal;
  std::vector<rt::Ref<BitmapFilter>> filters_;
  std::optional<Rectangle> scrollRect_;
  ColorTransform colorTransform_;
  DisplayObjectContainer* parent_ = nullptr;
  Stage* stage_ = nullptr;
};

}  // namespace display
