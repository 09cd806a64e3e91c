#pragma once
// A fixed list of animation descriptions (name, frame positions, rate, looping,
// flips) that many sprites of one frame collection share: a sprite that uses
// the set can play any of its animations, but holds an animation of its own
// only once it plays it, and every animation made from the set shares the
// set's frame list. Built once from a controller whose table already holds the
// animations (found by prefix, name or index the usual way).
#include <string>
#include <string_view>
#include <vector>

#include "brindlekit/animation/BkAnimation.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkAnimationController;

class BkAnimationSet : public rt::Object {
 public:
  struct Entry {
    std::string name;
    BkAnimation::FrameList frames;
    double frameRate;
    bool looped;
    bool flipX;
    bool flipY;
  };

  // The animations of `source`'s table, in its (name) order; their frame lists are shared, not copied.
  static rt::Ref<BkAnimationSet> of(const BkAnimationController& source);

  const Entry* find(std::string_view name) const;
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;  // sorted by name
};

}  // namespace brindlekit
