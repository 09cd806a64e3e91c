#pragma once
// The animation table of one sprite: builds named animations from frame indices,
// names, or name prefixes, plays one of them at a time, and is the only path by which
// animations change the sprite's shown frame (`set_frameIndex`), firing the frame and
// finish callbacks. Instead of named animations it can hold one pre-rotated animation
// that picks the frame from the sprite's angle.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/IBkAnimationTarget.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkAnimationSet;
class BkPrerotatedAnimation;

class BkAnimationController : public rt::Object {
 public:
  using FrameList = BkAnimation::FrameList;
  // Ordered by name, so copying and clearing walk the table in a stable order.
  using Table = std::map<std::string, rt::Ref<BkAnimation>, std::less<>>;
  // (animation name or null, position within the animation, frame index)
  using FrameCallback = std::function<void(const std::string* name, int32_t frameNumber, int32_t frameIndex)>;
  using FinishCallback = std::function<void(const std::string& name)>;

  explicit BkAnimationController(IBkAnimationTarget* sprite);

  // Creating animations. Each replaces an entry of the same name (the old one stays
  // current until the next play) and adds nothing when no frame is found.
  void add(std::string_view name, FrameList frames, double frameRate = 30, bool looped = true,
           bool flipX = false, bool flipY = false);
  void add(std::string_view name, std::vector<int32_t> frames, double frameRate = 30,
           bool looped = true, bool flipX = false, bool flipY = false);
  void addByNames(std::string_view name, const std::vector<std::string>& frameNames,
                  int32_t frameRate = 30, bool looped = true, bool flipX = false, bool flipY = false);
  void addByIndices(std::string_view name, std::string_view prefix, const std::vector<int32_t>& indices,
                    std::string_view postfix, int32_t frameRate = 30, bool looped = true,
                    bool flipX = false, bool flipY = false);
  void addByStringIndices(std::string_view name, std::string_view prefix,
                          const std::vector<std::string>& indices, std::string_view postfix,
                          int32_t frameRate = 30, bool looped = true, bool flipX = false,
                          bool flipY = false);
  void addByPrefix(std::string_view name, std::string_view prefix, int32_t frameRate = 30,
                   bool looped = true, bool flipX = false, bool flipY = false);

  // Extending an animation's own (possibly shared) frame list.
  void append(std::string_view name, const std::vector<int32_t>& frames);
  void appendByNames(std::string_view name, const std::vector<std::string>& frameNames);
  void appendByIndices(std::string_view name, std::string_view prefix,
                       const std::vector<int32_t>& indices, std::string_view postfix);
  void appendByStringIndices(std::string_view name, std::string_view prefix,
                             const std::vector<std::string>& indices, std::string_view postfix);
  void appendByPrefix(std::string_view name, std::string_view prefix);

  // Frame finding, in positions of the sprite's frame list.
  void findByPrefix(std::vector<int32_t>& target, std::string_view prefix) const;
  // Sorts the matched positions by the number after the prefix and appends them.
  void byPrefixHelper(std::vector<int32_t>& target, std::vector<int32_t> matched,
                      std::string_view prefix) const;
  int32_t findSpriteFrame(std::string_view prefix, int32_t index, std::string_view postfix) const;
  void byIndicesHelper(std::vector<int32_t>& target, std::string_view prefix,
                       const std::vector<int32_t>& indices, std::string_view postfix) const;
  void byStringIndicesHelper(std::vector<int32_t>& target, std::string_view prefix,
                             const std::vector<std::string>& indices, std::string_view postfix) const;
  void byNamesHelper(std::vector<int32_t>& target, const std::vector<std::string>& frameNames) const;

  // Playing. A name that is not in the table changes nothing; no name stops and clears
  // the current animation.
  void play(std::optional<std::string_view> animName, bool force = false, bool reversed = false,
            int32_t frame = 0);
  void pause();
  void resume();
  void stop();
  void reset();
  void finish();
  void reverse();
  void randomFrame();
  void update(double elapsed);
  void fireCallback();
  void fireFinishCallback(const std::string& name);

  // Managing the table. A name the table lacks but the shared set has is
  // taken into the table from the set first (by play and getByName alike).
  rt::Ref<BkAnimation> getByName(std::string_view name) const;
  // Sprites of one frame collection share the animation list `set` instead of
  // each building its own: the table takes an animation from it only when
  // it is asked for. Cleared with the table (a change of frames clears both).
  void useShared(rt::Ref<BkAnimationSet> set);
  const rt::Ref<BkAnimationSet>& shared() const { return _shared; }
  // Takes every animation of the shared set into the table (for a reader of the whole table).
  void takeAllShared();
  void remove(std::string_view name);
  void clearAnimations();
  void clearPrerotated();
  void destroyAnimations();
  void createPrerotated(BkAnimationController* parent = nullptr);
  BkAnimationController* copyFrom(BkAnimationController* source);
  void destroy();

  // The sprite takes the table out around a change of its frame collection and puts it
  // back afterwards; in between the controller works without one.
  std::unique_ptr<Table> takeAnimations();
  void putAnimations(std::unique_ptr<Table> table);
  const Table* animations() const { return _animations.get(); }

  // Properties.
  const rt::Ref<BkAnimation>& get_curAnim() const { return _curAnim; }
  const rt::Ref<BkAnimation>& set_curAnim(const rt::Ref<BkAnimation>& value);
  const std::string* get_name() const;
  void set_name(std::optional<std::string_view> value) { play(value); }
  bool get_paused() const;
  bool set_paused(bool value);
  bool get_finished() const;
  bool set_finished(bool value);
  int32_t get_frameIndex() const { return frameIndex_; }
  int32_t set_frameIndex(int32_t value);
  const std::string* get_frameName() const;
  std::string_view set_frameName(std::string_view value);
  int32_t get_frames() const;
  const rt::Ref<BkPrerotatedAnimation>& prerotated() const { return _prerotated; }
  IBkAnimationTarget* sprite() const { return _sprite; }

  FrameCallback callback;
  FinishCallback finishCallback;

 private:
  bool hasFrames() const { return _sprite != nullptr && _sprite->hasAnimationFrames(); }
  int32_t numFrames() const { return _sprite != nullptr ? _sprite->animationFrameCount() : 0; }
  Table::iterator find(std::string_view name);
  // `find`, then the shared set: an animation it has joins the table.
  Table::iterator findOrShare(std::string_view name);
  // Tells the sprite whether `update` can do anything now (a current or a
  // pre-rotated animation); called after every change of either.
  void noteActivity();
  void store(std::string_view name, FrameList frames, double frameRate, bool looped, bool flipX,
             bool flipY);
  void appendTo(std::string_view name, const std::vector<int32_t>& positions);

  IBkAnimationTarget* _sprite;  // back-pointer, does not own
  std::unique_ptr<Table> _animations;
  rt::Ref<BkAnimationSet> _shared;
  rt::Ref<BkAnimation> _curAnim;
  rt::Ref<BkPrerotatedAnimation> _prerotated;
  int32_t frameIndex_ = -1;
};

}  // namespace brindlekit
