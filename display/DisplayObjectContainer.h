#pragma once

#include <vector>

#include "display/DisplayObject.h"

namespace display {

// A display object with children, drawn in order (the last child on top).
class DisplayObjectContainer : public DisplayObject {
 public:
  DisplayObjectContainer() = default;
  // Children that outlive their container no longer point at it (or its stage).
  ~DisplayObjectContainer() override;

  // Adds the child on top; a child that has another parent leaves it first.
  rt::Ref<DisplayObject> addChild(const rt::Ref<DisplayObject>& child);
  // Throws rt::Error when the index is not 0 … numChildren, or the child is this
  // container or one of its ancestors.
  rt::Ref<DisplayObject> addChildAt(const rt::Ref<DisplayObject>& child, int index);
  // Throws rt::Error when the object is not a child of this container.
  rt::Ref<DisplayObject> removeChild(const rt::Ref<DisplayObject>& child);
  rt::Ref<DisplayObject> removeChildAt(int index);
  void removeChildren();
  int numChildren() const { return static_cast<int>(children_.size()); }
  // Throws rt::Error for an index out of range.
  const rt::Ref<DisplayObject>& getChildAt(int index) const;
  // -1 when not a child.
  int getChildIndex(const DisplayObject* child) const;
  void setChildIndex(const rt::Ref<DisplayObject>& child, int index);
  // True for this container itself and for every descendant.
  bool contains(const DisplayObject* object) const;

  const std::vector<rt::Ref<DisplayObject>>& children() const { return children_; }

 private:
  void setStage(Stage* stage) override;
  void forgetParentAndStage() override;
  void forgetStageOfChildren();
  void checkInsertable(const rt::Ref<DisplayObject>& child) const;

  std::vector<rt::Ref<DisplayObject>> children_;
};

}  // namespace display
