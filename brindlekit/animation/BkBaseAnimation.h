#pragma once
// The base of every animation kind: the controller whose table holds it, its name and
// the index of the frame it shows. Only the controller's current animation reaches
// the sprite, and only through the controller's frameIndex.
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Object.h"

namespace brindlekit {

class BkAnimationController;

class BkBaseAnimation : public rt::Object {
 public:
  BkBaseAnimation(BkAnimationController* parent, std::optional<std::string> name);

  // Stores the index and, when this is the parent's current animation, shows it.
  virtual int32_t set_curIndex(int32_t value);
  // Drops the parent and the name; the animation is not used afterwards.
  virtual void destroy();
  virtual void update(double elapsed);
  // A fresh animation of the same kind for another controller; none in the base.
  virtual rt::Ref<BkBaseAnimation> clone(BkAnimationController* newParent);

  BkAnimationController* parent;  // back-pointer, does not own
  std::optional<std::string> name;
  int32_t curIndex = 0;
};

}  // namespace brindlekit
