#pragma once
// What an animation controller needs of the sprite it animates: its frame list (by
// position and by name), a way to show one of those frames, and the few sprite fields
// the controller reads. The sprite implements this; tests implement it with a plain
// list of names.
#include <cstdint>
#include <string>
#include <string_view>

namespace brindlekit {

class BkAnimationController;

class IBkAnimationTarget {
 public:
  virtual ~IBkAnimationTarget() = default;

  // False while the sprite has no frame collection at all.
  virtual bool hasAnimationFrames() const = 0;
  // The collection's number of frames; 0 without a collection.
  virtual int32_t animationFrameCount() const = 0;
  // Name of the frame at that position; null for an unnamed frame or a position
  // outside the list. The pointer stays valid while the collection does.
  virtual const std::string* animationFrameName(int32_t index) const = 0;
  // Position of the frame the collection's name table holds under that name; -1 when none.
  virtual int32_t animationFrameIndexOf(std::string_view name) const = 0;
  // Shows the frame at that position; a position outside the list shows no frame,
  // which makes the sprite fall back to its collection's first frame.
  virtual void showAnimationFrame(int32_t index) = 0;
  // Name of the frame shown now; null when it has none or no frame is shown.
  virtual const std::string* shownAnimationFrameName() const = 0;
  // The sprite's cached frame pixels must be rebuilt (flip changes).
  virtual void markAnimationDirty() = 0;
  // The sprite's angle in degrees and, for pre-rotated graphics, the degrees between
  // two baked rotations (0 otherwise).
  virtual double animationAngle() const = 0;
  virtual double animationBakedRotationAngle() const = 0;
  // A controller of this target now has (active) or no longer has a current or
  // pre-rotated animation, so its `update` can or cannot do anything. Lets the
  // sprite leave an idle controller alone on its hot paths.
  virtual void animationActivityChanged(const BkAnimationController* /*controller*/, bool /*active*/) {}

 protected:
  IBkAnimationTarget() = default;
  IBkAnimationTarget(const IBkAnimationTarget&) = default;
  IBkAnimationTarget& operator=(const IBkAnimationTarget&) = default;
};

}  // namespace brindlekit
