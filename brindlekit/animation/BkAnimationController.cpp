/*
 * Builds a sprite's named animations from frame indices or frame names, plays them, and passes
 * each frame change to the sprite and the callbacks. The creating and appending methods first
 * resolve their input to positions in the sprite's frame list; `store` or `appendTo` then changes
 * the table. `play` makes a table entry current, `update` gives it time, and frame changes end in
 * `set_frameIndex`. Callbacks run in the middle of these calls and may change the controller, so
 * methods hold their own reference to an animation they still need. Whenever the current or the
 * pre-rotated animation is set or cleared, `noteActivity` must follow.
 */
#include "brindlekit/animation/BkAnimationController.h"

#include <algorithm>

#include "brindlekit/animation/BkAnimationRandom.h"
#include "brindlekit/animation/BkAnimationSet.h"
#include "brindlekit/animation/BkFrameNameNumber.h"
#include "brindlekit/animation/BkPrerotatedAnimation.h"
#include "runtime/StringTools.h"

namespace brindlekit {

namespace {

// The text after the first "." at or after the end of the prefix: "run0001.png" with the
// prefix "run" has the postfix ".png".
size_t postfixLength(std::string_view name, std::string_view prefix) {
  // The search starts behind the prefix, so a dot inside the prefix is not taken for the start of
  // the postfix. The dot itself counts: in the example it is at 7 of 11 characters, which gives 4.
  // A name without a later dot has no postfix.
  size_t dot = name.find('.', prefix.size());
  return dot == std::string_view::npos ? 0 : name.size() - dot;
}

}  // namespace

// Only keeps the pointer and calls nothing on the sprite. The sprite must outlive the controller
// or `destroy` must be called first.
BkAnimationController::BkAnimationController(IBkAnimationTarget* sprite)
    : _sprite(sprite), _animations(std::make_unique<Table>()) {}

// ---- creating animations ------------------------------------------------------------

BkAnimationController::Table::iterator BkAnimationController::find(std::string_view name) {
  // The table's transparent comparison looks the view up without building a string. The table must
  // exist, so callers test `_animations` first.
  return _animations->find(name);
}

// Needs an existing table, like `find`. An entry already in the table wins over one of the same
// name in the shared set. The returned iterator is the table's end when neither has the name.
BkAnimationController::Table::iterator BkAnimationController::findOrShare(std::string_view name) {
  auto found = _animations->find(name);
  if (found != _animations->end() || !_shared) return found;
  const BkAnimationSet::Entry* entry = _shared->find(name);
  if (entry == nullptr) return found;
  auto animation = rt::make<BkAnimation>(this, entry->name, entry->frames, entry->frameRate, entry->looped,
                                         entry->flipX, entry->flipY);
  return _animations->emplace(entry->name, std::move(animation)).first;
}

void BkAnimationController::store(std::string_view name, FrameList frames, double frameRate,
                                  bool looped, bool flipX, bool flipY) {
  // While the table is taken out, a new animation is discarded, not queued.
  if (!_animations) return;
  auto animation = rt::make<BkAnimation>(this, std::string(name), std::move(frames), frameRate,
                                         looped, flipX, flipY);
  (*_animations)[std::string(name)] = std::move(animation);
}

// Only the upper bound is tested, so negative indices stay in the list. With 4 frames, {0, 5, 2,
// 9} is stored as {0, 2}. When nothing is dropped, the stored animation holds the caller's own
// list, and later appends show up there too.
void BkAnimationController::add(std::string_view name, FrameList frames, double frameRate,
                                bool looped, bool flipX, bool flipY) {
  if (!frames) return;
  const int32_t count = numFrames();
  // The caller's list is kept as it is when every index is valid; otherwise the invalid
  // ones are dropped from a copy, so the caller's list never changes.
  FrameList kept = frames;
  // Walking backwards keeps `i` valid for both lists: an erase moves only elements behind it,
  // which have been looked at already.
  for (size_t i = frames->size(); i-- > 0;) {
    if ((*frames)[i] < count) continue;
    if (kept == frames) kept = std::make_shared<std::vector<int32_t>>(*frames);
    kept->erase(kept->begin() + static_cast<std::ptrdiff_t>(i));
  }
  // An empty result leaves an existing animation of that name in place.
  if (kept->empty()) return;
  store(name, std::move(kept), frameRate, looped, flipX, flipY);
}

void BkAnimationController::add(std::string_view name, std::vector<int32_t> frames,
                                double frameRate, bool looped, bool flipX, bool flipY) {
  add(name, std::make_shared<std::vector<int32_t>>(std::move(frames)), frameRate, looped, flipX, flipY);
}

// Frames play in the order of the names given. Unknown names are skipped and repeated names repeat
// the frame.
void BkAnimationController::addByNames(std::string_view name, const std::vector<std::string>& frameNames,
                                       int32_t frameRate, bool looped, bool flipX, bool flipY) {
  if (!hasFrames()) return;
  auto positions = std::make_shared<std::vector<int32_t>>();
  byNamesHelper(*positions, frameNames);
  if (!positions->empty()) store(name, positions, frameRate, looped, flipX, flipY);
}

// Matches the number in the frame names, while `addByStringIndices` looks up the complete name.
void BkAnimationController::addByIndices(std::string_view name, std::string_view prefix,
                                         const std::vector<int32_t>& indices, std::string_view postfix,
                                         int32_t frameRate, bool looped, bool flipX, bool flipY) {
  if (!hasFrames()) return;
  auto positions = std::make_shared<std::vector<int32_t>>();
  byIndicesHelper(*positions, prefix, indices, postfix);
  if (!positions->empty()) store(name, positions, frameRate, looped, flipX, flipY);
}

void BkAnimationController::addByStringIndices(std::string_view name, std::string_view prefix,
                                               const std::vector<std::string>& indices,
                                               std::string_view postfix, int32_t frameRate,
                                               bool looped, bool flipX, bool flipY) {
  if (!hasFrames()) return;
  auto positions = std::make_shared<std::vector<int32_t>>();
  byStringIndicesHelper(*positions, prefix, indices, postfix);
  if (!positions->empty()) store(name, positions, frameRate, looped, flipX, flipY);
}

// Unlike the other creating methods, the order comes from the numbers in the frame names, not from
// the caller.
void BkAnimationController::addByPrefix(std::string_view name, std::string_view prefix,
                                        int32_t frameRate, bool looped, bool flipX, bool flipY) {
  if (!hasFrames()) return;
  std::vector<int32_t> matched;
  findByPrefix(matched, prefix);
  if (matched.empty()) return;
  auto positions = std::make_shared<std::vector<int32_t>>();
  byPrefixHelper(*positions, std::move(matched), prefix);
  store(name, positions, frameRate, looped, flipX, flipY);
}

// ---- extending animations -----------------------------------------------------------

void BkAnimationController::appendTo(std::string_view name, const std::vector<int32_t>& positions) {
  // The lookup may first bring the animation in from the shared set. The list is then extended in
  // place, so every animation holding the same list gets longer, including one that is playing.
  rt::Ref<BkAnimation> animation = getByName(name);
  if (!animation || !animation->frames) return;
  animation->frames->insert(animation->frames->end(), positions.begin(), positions.end());
}

// Filters like `add`: indices at or above the frame count are dropped, negative ones pass.
void BkAnimationController::append(std::string_view name, const std::vector<int32_t>& frames) {
  const int32_t count = numFrames();
  std::vector<int32_t> valid;
  for (int32_t index : frames) {
    if (index < count) valid.push_back(index);
  }
  appendTo(name, valid);
}

void BkAnimationController::appendByNames(std::string_view name, const std::vector<std::string>& frameNames) {
  // Asking for the animation first avoids searching the sprite's frames for a name that cannot be
  // extended.
  if (!hasFrames() || !getByName(name)) return;
  std::vector<int32_t> positions;
  byNamesHelper(positions, frameNames);
  appendTo(name, positions);
}

void BkAnimationController::appendByIndices(std::string_view name, std::string_view prefix,
                                            const std::vector<int32_t>& indices, std::string_view postfix) {
  if (!hasFrames() || !getByName(name)) return;
  std::vector<int32_t> positions;
  byIndicesHelper(positions, prefix, indices, postfix);
  appendTo(name, positions);
}

void BkAnimationController::appendByStringIndices(std::string_view name, std::string_view prefix,
                                                  const std::vector<std::string>& indices,
                                                  std::string_view postfix) {
  if (!hasFrames() || !getByName(name)) return;
  std::vector<int32_t> positions;
  byStringIndicesHelper(positions, prefix, indices, postfix);
  appendTo(name, positions);
}

void BkAnimationController::appendByPrefix(std::string_view name, std::string_view prefix) {
  if (!hasFrames() || !getByName(name)) return;
  std::vector<int32_t> matched;
  findByPrefix(matched, prefix);
  if (matched.empty()) return;
  std::vector<int32_t> positions;
  // Only the new frames are sorted among themselves; they follow the existing ones even when their
  // numbers are lower.
  byPrefixHelper(positions, std::move(matched), prefix);
  appendTo(name, positions);
}

// ---- finding frames -----------------------------------------------------------------

void BkAnimationController::findByPrefix(std::vector<int32_t>& target, std::string_view prefix) const {
  // The count is 0 without a sprite, so the loop never touches a null pointer. Positions are added
  // in ascending order, which the stable sort in `byPrefixHelper` relies on for equal numbers.
  const int32_t count = numFrames();
  for (int32_t i = 0; i < count; ++i) {
    const std::string* frameName = _sprite->animationFrameName(i);
    if (frameName != nullptr && rt::StringTools::startsWith(*frameName, prefix)) target.push_back(i);
  }
}

void BkAnimationController::byPrefixHelper(std::vector<int32_t>& target, std::vector<int32_t> matched,
                                           std::string_view prefix) const {
  if (matched.empty()) return;
  const std::string* first = _sprite->animationFrameName(matched.front());
  // The postfix length is measured once, on the first match, and used for all of them, so the
  // matched names should have postfixes of equal length.
  const size_t postfix = first != nullptr ? postfixLength(*first, prefix) : 0;
  auto number = [&](int32_t position) {
    const std::string* frameName = _sprite->animationFrameName(position);
    // A name without a readable number sorts as 0, ahead of positive numbers, instead of being
    // dropped.
    return frameName ? BkFrameNameNumber::read(*frameName, prefix.size(), postfix).value_or(0) : 0;
  };
  // Numbers compare as numbers (run2 before run10); equal numbers keep the list order.
  std::stable_sort(matched.begin(), matched.end(),
                   [&](int32_t a, int32_t b) { return number(a) < number(b); });
  target.insert(target.end(), matched.begin(), matched.end());
}

// Returns the first position whose name has both ends and whose number between them equals
// `index`, or -1. It scans the frame list for each call, so `byIndicesHelper` costs the number of
// indices times the number of frames.
int32_t BkAnimationController::findSpriteFrame(std::string_view prefix, int32_t index,
                                               std::string_view postfix) const {
  const int32_t count = numFrames();
  for (int32_t i = 0; i < count; ++i) {
    const std::string* frameName = _sprite->animationFrameName(i);
    if (frameName == nullptr || !rt::StringTools::startsWith(*frameName, prefix) ||
        !rt::StringTools::endsWith(*frameName, postfix)) {
      continue;
    }
    // The ends are tested first because the number is read by cutting off their lengths.
    auto number = BkFrameNameNumber::read(*frameName, prefix.size(), postfix.size());
    if (number && *number == index) return i;
  }
  return -1;
}

void BkAnimationController::byIndicesHelper(std::vector<int32_t>& target, std::string_view prefix,
                                            const std::vector<int32_t>& indices,
                                            std::string_view postfix) const {
  for (int32_t index : indices) {
    int32_t position = findSpriteFrame(prefix, index, postfix);
    if (position != -1) target.push_back(position);
  }
}

// Joins the parts to a full name, so zero padding counts: "run", "0001" and ".png" look up
// "run0001.png". The sprite is used unchecked here and in `byNamesHelper`; callers test
// `hasFrames` first.
void BkAnimationController::byStringIndicesHelper(std::vector<int32_t>& target, std::string_view prefix,
                                                  const std::vector<std::string>& indices,
                                                  std::string_view postfix) const {
  std::string frameName;
  for (const std::string& index : indices) {
    frameName.assign(prefix).append(index).append(postfix);
    int32_t position = _sprite->animationFrameIndexOf(frameName);
    if (position >= 0) target.push_back(position);
  }
}

void BkAnimationController::byNamesHelper(std::vector<int32_t>& target,
                                          const std::vector<std::string>& frameNames) const {
  for (const std::string& frameName : frameNames) {
    int32_t position = _sprite->animationFrameIndexOf(frameName);
    if (position >= 0) target.push_back(position);
  }
}

// ---- playing ------------------------------------------------------------------------

void BkAnimationController::play(std::optional<std::string_view> animName, bool force, bool reversed,
                                 int32_t frame) {
  // Without a name the sprite keeps the frame it shows; only the animation ends, and no finish
  // callback is fired.
  if (!animName) {
    if (_curAnim) _curAnim->stop();
    _curAnim = nullptr;
    noteActivity();
    return;
  }
  if (!_animations) return;
  auto found = findOrShare(*animName);
  if (found == _animations->end()) return;

  // The old flips are taken only from a different animation. From a start or a replay of the same
  // name the comparison is with no flip, so a flipped animation then marks the sprite dirty again.
  bool oldFlipX = false;
  bool oldFlipY = false;
  if (_curAnim && _curAnim->name != *animName) {
    oldFlipX = _curAnim->flipX;
    oldFlipY = _curAnim->flipY;
    _curAnim->stop();
  }
  // Held here as well: a callback fired by the play may replace or remove it.
  rt::Ref<BkAnimation> animation = found->second;
  // Set before the play, so that a frame callback fired by the start frame already reports this
  // animation.
  _curAnim = animation;
  noteActivity();
  // Unforced, the same animation still running in the same direction is only unpaused, and `frame`
  // is ignored.
  animation->play(force, reversed, frame);
  // The sprite is tested after the play because a callback may have called `destroy`, which clears
  // the pointer.
  if ((animation->flipX != oldFlipX || animation->flipY != oldFlipY) && _sprite != nullptr) {
    _sprite->markAnimationDirty();
  }
}

// These six forward to the current animation and do nothing without one. None clears it: after
// `stop` its name can still be read, unlike after a `play` without a name.
void BkAnimationController::pause() { if (_curAnim) _curAnim->pause(); }
void BkAnimationController::resume() { if (_curAnim) _curAnim->resume(); }
void BkAnimationController::stop() { if (_curAnim) _curAnim->stop(); }
void BkAnimationController::reset() { if (_curAnim) _curAnim->reset(); }
void BkAnimationController::finish() { if (_curAnim) _curAnim->finish(); }
void BkAnimationController::reverse() { if (_curAnim) _curAnim->reverse(); }

void BkAnimationController::randomFrame() {
  // The animation is cleared before the frame is set, so the callback reports no name and the next
  // `update` does not move on from the random frame.
  if (_curAnim) _curAnim->stop();
  _curAnim = nullptr;
  noteActivity();
  set_frameIndex(BkAnimationRandom::between(0, numFrames() - 1));
}

// A current animation takes precedence: the pre-rotated one follows the sprite's angle only while
// there is none.
void BkAnimationController::update(double elapsed) {
  if (_curAnim) {
    // Kept alive for the whole step even if a callback drops it from the table.
    rt::Ref<BkAnimation> animation = _curAnim;
    animation->update(elapsed);
  } else if (_prerotated && _sprite != nullptr) {
    _prerotated->set_angle(_sprite->animationAngle());
  }
}

// Only the presence of an animation counts, so a paused or finished one still reports activity.
void BkAnimationController::noteActivity() {
  if (_sprite != nullptr) _sprite->animationActivityChanged(this, _curAnim || _prerotated);
}

// Without a current animation there is no position, so the frame index is passed in its place. The
// name points into the animation and must be copied to be kept.
void BkAnimationController::fireCallback() {
  if (!callback) return;
  if (_curAnim) {
    callback(_curAnim->name ? &*_curAnim->name : nullptr, _curAnim->get_curFrame(), frameIndex_);
  } else {
    callback(nullptr, frameIndex_, frameIndex_);
  }
}

void BkAnimationController::fireFinishCallback(const std::string& name) {
  if (finishCallback) finishCallback(name);
}

// ---- managing the table -------------------------------------------------------------

rt::Ref<BkAnimation> BkAnimationController::getByName(std::string_view name) const {
  if (!_animations) return nullptr;
  // Taking a shared animation into the table changes what the table holds,
  // not what the controller can play: to a reader it was there all along.
  auto* self = const_cast<BkAnimationController*>(this);
  auto found = self->findOrShare(name);
  return found == _animations->end() ? nullptr : found->second;
}

// Animations already in the table stay, including those taken from an earlier set.
void BkAnimationController::useShared(rt::Ref<BkAnimationSet> set) { _shared = std::move(set); }

void BkAnimationController::takeAllShared() {
  if (!_shared || !_animations) return;
  for (const BkAnimationSet::Entry& entry : _shared->entries()) findOrShare(entry.name);
}

void BkAnimationController::remove(std::string_view name) {
  if (!_animations) return;
  // Dropping only the table entry would not be enough: the next `play` or `getByName` would take
  // the animation from the set again.
  if (_shared && _shared->find(name) != nullptr) {
    // A removed animation stays gone: the table takes the rest of the set and leaves it.
    takeAllShared();
    _shared = nullptr;
  }
  auto found = find(name);
  if (found == _animations->end()) return;
  // This reference keeps the animation alive through the erase, so it can be detached first and
  // destroyed last. The comparison is by identity: a current animation whose entry was replaced
  // under the same name plays on.
  rt::Ref<BkAnimation> animation = found->second;
  _animations->erase(found);
  // A destroyed animation must not stay current: the next update would run it.
  if (_curAnim == animation) {
    _curAnim = nullptr;
    noteActivity();
  }
  animation->destroy();
}

void BkAnimationController::clearAnimations() {
  // The table is emptied in place: destroying a sprite (a note hit in play)
  // must not allocate a fresh one.
  if (_animations) {
    // Destroying drops each frame list, so a reference held elsewhere can no longer play the
    // animation.
    for (auto& entry : *_animations) entry.second->destroy();
    _animations->clear();
  } else {
    _animations = std::make_unique<Table>();
  }
  _shared = nullptr;
  _curAnim = nullptr;
  noteActivity();
}

void BkAnimationController::clearPrerotated() {
  if (_prerotated) _prerotated->destroy();
  _prerotated = nullptr;
  noteActivity();
}

void BkAnimationController::destroyAnimations() {
  clearAnimations();
  clearPrerotated();
}

// Clears the named animations and the shared set too. With a `parent`, the new animation belongs
// to that controller and uses its sprite's baked angle, while the starting angle comes from this
// controller's own sprite.
void BkAnimationController::createPrerotated(BkAnimationController* parent) {
  destroyAnimations();
  BkAnimationController* owner = parent != nullptr ? parent : this;
  const double baked = owner->_sprite != nullptr ? owner->_sprite->animationBakedRotationAngle() : 0;
  _prerotated = rt::make<BkPrerotatedAnimation>(owner, baked);
  noteActivity();
  // Sets the angle at once instead of waiting for the next `update`.
  _prerotated->set_angle(_sprite != nullptr ? _sprite->animationAngle() : 0);
}

// Copies animations, the shared set and the shown frame, but not the callbacks or the playing
// position: the current animation starts again from its first frame.
BkAnimationController* BkAnimationController::copyFrom(BkAnimationController* source) {
  // Copying from itself would first destroy what it is about to copy.
  if (source == nullptr || source == this) return this;
  destroyAnimations();
  if (source->_animations) {
    for (const auto& [name, animation] : *source->_animations) {
      // Going through `add` checks the indices against this sprite's frame count. When all are
      // valid, both controllers share the list, and an append on one side reaches the other.
      add(name, animation->frames, animation->get_frameRate(), animation->looped, animation->flipX,
          animation->flipY);
    }
  }
  // Must follow `destroyAnimations`, which drops the set, and precede `play`, which may need it to
  // find the name.
  _shared = source->_shared;
  if (source->_prerotated) createPrerotated();
  if (source->_curAnim && source->_curAnim->name) play(std::string_view(*source->_curAnim->name));
  // Comes last because the play may have changed the shown frame. The source's index is reduced to
  // this sprite's frame count.
  set_frameIndex(source->frameIndex_);
  return this;
}

void BkAnimationController::destroy() {
  // Runs while the sprite pointer is still set, so the sprite is told that nothing is active. The
  // table is released afterwards because `clearAnimations` keeps it, or makes one if there is
  // none.
  destroyAnimations();
  _animations.reset();
  callback = nullptr;
  finishCallback = nullptr;
  _sprite = nullptr;
}

// The move leaves the table null, while the current animation and the shared set stay and `update`
// goes on working.
std::unique_ptr<BkAnimationController::Table> BkAnimationController::takeAnimations() {
  return std::move(_animations);
}

// Replaces any table that `clearAnimations` made in the meantime.
void BkAnimationController::putAnimations(std::unique_ptr<Table> table) { _animations = std::move(table); }

// ---- properties ---------------------------------------------------------------------

const rt::Ref<BkAnimation>& BkAnimationController::set_curAnim(const rt::Ref<BkAnimation>& value) {
  if (value != _curAnim) {
    if (_curAnim) _curAnim->stop();
    // Played before it becomes current, so its start frame reaches the sprite only with
    // its first time step.
    if (value) value->play(false, false, 0);
  }
  _curAnim = value;
  noteActivity();
  return _curAnim;
}

const std::string* BkAnimationController::get_name() const {
  return _curAnim && _curAnim->name ? &*_curAnim->name : nullptr;
}

bool BkAnimationController::get_paused() const { return _curAnim ? _curAnim->paused : false; }

bool BkAnimationController::set_paused(bool value) {
  if (_curAnim) value ? _curAnim->pause() : _curAnim->resume();
  return value;
}

// No animation counts as finished, though `get_paused` reports it as not paused.
bool BkAnimationController::get_finished() const { return _curAnim ? _curAnim->finished : true; }

// Only true has an effect; false does not restart an ended animation.
bool BkAnimationController::set_finished(bool value) {
  if (value && _curAnim) _curAnim->finish();
  return value;
}

int32_t BkAnimationController::set_frameIndex(int32_t value) {
  const int32_t count = numFrames();
  // Tested before the remainder, since a count of 0 would divide by zero. The old index stays and
  // no callback is fired.
  if (!hasFrames() || count <= 0) return frameIndex_;
  // Truncating remainder: the sign follows value, so -1 stays -1 (no frame, the sprite
  // then shows its first).
  value %= count;
  // With 8 frames, 10 shows frame 2 and -10 is passed on as -2. Sprite and index are both updated
  // before the callback, so it sees the new state.
  _sprite->showAnimationFrame(value);
  frameIndex_ = value;
  fireCallback();
  return frameIndex_;
}

const std::string* BkAnimationController::get_frameName() const {
  return _sprite != nullptr ? _sprite->shownAnimationFrameName() : nullptr;
}

std::string_view BkAnimationController::set_frameName(std::string_view value) {
  if (!hasFrames()) return value;
  const int32_t position = _sprite->animationFrameIndexOf(value);
  // An unknown name leaves the current animation playing. A known one ends it, or its next step
  // would replace the chosen frame.
  if (position < 0) return value;
  if (_curAnim) _curAnim->stop();
  _curAnim = nullptr;
  noteActivity();
  set_frameIndex(position);
  return value;
}

int32_t BkAnimationController::get_frames() const { return numFrames(); }

}  // namespace brindlekit
