/*
 * Keeps an ordered list of owned children and holds each child's parent and stage pointers in step
 * with it. Additions go through addChildAt and removals through removeChildAt, which update the
 * list, set the pointers and dispatch the events. Listeners run in the middle of these calls and
 * may change the tree, so the order of steps matters.
 */
#include "display/DisplayObjectContainer.h"

#include <algorithm>

#include "runtime/Error.h"

namespace display {

DisplayObjectContainer::~DisplayObjectContainer() {
  for (auto& child : children_) child->forgetParentAndStage();
}

void DisplayObjectContainer::forgetParentAndStage() {
  DisplayObject::forgetParentAndStage();
  forgetStageOfChildren();
}

// Each call is virtual, so nested containers clear their own subtrees in turn. It clears the
// parent too, which is why the parent is set again afterwards.
void DisplayObjectContainer::forgetStageOfChildren() {
  for (auto& child : children_) {
    DisplayObjectContainer* self = this;
    child->forgetParentAndStage();
    child->setParent(self);  // only the stage is gone; the child stays ours
  }
}

rt::Ref<DisplayObject> DisplayObjectContainer::addChild(const rt::Ref<DisplayObject>& child) {
  // With three children, a new child gets index 3, while one already here gets 2, the top place
  // after the move. Null is passed on for addChildAt to reject.
  const int index = child && child->parent() == this ? numChildren() - 1 : numChildren();
  return addChildAt(child, index);
}

void DisplayObjectContainer::checkInsertable(const rt::Ref<DisplayObject>& child) const {
  if (!child) throw rt::Error("Parameter child must be non-null.");
  // A cycle would make every walk up the parents endless, so this container and all its ancestors
  // are refused.
  for (const DisplayObject* o = this; o; o = o->parent()) {
    if (o == child.get()) throw rt::Error("An object cannot be added as a child of itself or one of its children.");
  }
}

rt::Ref<DisplayObject> DisplayObjectContainer::addChildAt(const rt::Ref<DisplayObject>& child, int index) {
  checkInsertable(child);
  const bool moving = child->parent() == this;
  // A move adds no entry, so the last valid index is one lower than for an insertion.
  const int limit = moving ? numChildren() - 1 : numChildren();
  if (index < 0 || index > limit) throw rt::Error("The supplied index is out of bounds.");
  if (moving) {
    setChildIndex(child, index);
    return child;
  }
  if (child->parent()) child->parent()->removeChild(child);
  children_.insert(children_.begin() + index, child);
  // The parent is set before the event because eventParent() returns it. The stage follows last,
  // so "added" precedes "addedToStage".
  child->setParent(this);
  Event added(Event::ADDED, true);
  child->dispatchEvent(added);
  if (stage()) child->setStage(stage());
  return child;
}

rt::Ref<DisplayObject> DisplayObjectContainer::removeChild(const rt::Ref<DisplayObject>& child) {
  const int index = getChildIndex(child.get());
  if (index < 0) throw rt::Error("The supplied DisplayObject must be a child of the caller.");
  return removeChildAt(index);
}

rt::Ref<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) throw rt::Error("The supplied index is out of bounds.");
  // This reference keeps the child alive through its listeners and the erase, until it is
  // returned.
  rt::Ref<DisplayObject> child = children_[index];
  Event removed(Event::REMOVED, true);
  child->dispatchEvent(removed);
  if (child->stage()) child->setStage(nullptr);
  // Listeners may have rearranged the children: remove by identity.
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
  child->setParent(nullptr);
  return child;
}

void DisplayObjectContainer::removeChildren() {
  while (!children_.empty()) removeChildAt(numChildren() - 1);
}

const rt::Ref<DisplayObject>& DisplayObjectContainer::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) throw rt::Error("The supplied index is out of bounds.");
  return children_[index];
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  for (int i = 0; i < numChildren(); ++i) {
    if (children_[i].get() == child) return i;
  }
  return -1;
}

void DisplayObjectContainer::setChildIndex(const rt::Ref<DisplayObject>& child, int index) {
  const int current = getChildIndex(child.get());
  if (current < 0) throw rt::Error("The supplied DisplayObject must be a child of the caller.");
  if (index < 0 || index >= numChildren()) throw rt::Error("The supplied index is out of bounds.");
  // The argument may refer to the very element in children_ that erase overwrites, so a copy is
  // taken first. Since erasing precedes inserting, index is the final position: moving A to 2 in
  // A, B, C gives B, C, A.
  rt::Ref<DisplayObject> keep = child;
  children_.erase(children_.begin() + current);
  children_.insert(children_.begin() + index, keep);
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
  for (const DisplayObject* o = object; o; o = o->parent()) {
    if (o == this) return true;
  }
  return false;
}

void DisplayObjectContainer::setStage(Stage* stage) {
  DisplayObject::setStage(stage);
  // Index loop: listeners of the stage events may change the children.
  for (std::size_t i = 0; i < children_.size(); ++i) {
    // Held by value so that a listener removing the child cannot destroy it during its own call.
    rt::Ref<DisplayObject> child = children_[i];
    child->setStage(stage);
  }
}

}  // namespace display
