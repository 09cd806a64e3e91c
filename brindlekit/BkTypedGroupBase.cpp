#include "brindlekit/BkTypedGroupBase.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>
#include <unordered_set>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/util/BkExactType.h"
#include "brindlekit/util/BkPrefetch.h"

namespace brindlekit {

BkTypedGroupBase::BkTypedGroupBase(int32_t maxSize) : members(std::make_shared<Slots>()) {
  set_maxSize(maxSize);
  brindlekitType = KIND_GROUP;
}

BkTypedGroupBase::~BkTypedGroupBase() = default;

int32_t BkTypedGroupBase::set_maxSize(int32_t value) {
  // Absolute value without overflow: INT32_MIN has no positive twin.
  maxSize = value == INT32_MIN ? INT32_MAX : std::abs(value);
  if (_marker >= maxSize) _marker = 0;
  if (maxSize == 0 || !members || maxSize >= length) return maxSize;
  for (int32_t i = maxSize; i < length && i < static_cast<int32_t>(members->size()); ++i) {
    rt::Ref<BkBasic> member = (*members)[i];
    if (!member) continue;
    dispatchRemoved(member.get());
    member->destroy();
  }
  if (members && static_cast<int32_t>(members->size()) > maxSize) members->resize(maxSize);
  if (members) length = static_cast<int32_t>(members->size());
  return maxSize;
}

int32_t BkTypedGroupBase::indexOf(const BkBasic* object) const {
  if (!members || !object) return -1;
  for (size_t i = 0; i < members->size(); ++i) {
    if ((*members)[i].get() == object) return static_cast<int32_t>(i);
  }
  return -1;
}

rt::Ref<BkBasic> BkTypedGroupBase::addBasic(const rt::Ref<BkBasic>& object) {
  if (!object || !members) return object;
  if (indexOf(object.get()) >= 0) return object;
  const int32_t freeSlot = getFirstNull();
  if (freeSlot >= 0) {
    (*members)[freeSlot] = object;
  } else {
    if (isFull()) return object;
    members->push_back(object);
    ++length;
  }
  dispatchAdded(object.get());
  return object;
}

void BkTypedGroupBase::addBasics(const std::vector<rt::Ref<BkBasic>>& objects) {
  // Whoever listens for additions may change the group between them.
  if (_memberAdded || !members) {
    for (const rt::Ref<BkBasic>& object : objects) addBasic(object);
    return;
  }
  std::unordered_set<const BkBasic*> present;
  present.reserve(members->size() + objects.size());
  std::vector<int32_t> freeSlots;  // in order: the first null is filled first
  for (size_t i = 0; i < members->size(); ++i) {
    if ((*members)[i]) {
      present.insert((*members)[i].get());
    } else if (static_cast<int32_t>(i) < length) {
      freeSlots.push_back(static_cast<int32_t>(i));
    }
  }
  size_t nextFree = 0;
  for (const rt::Ref<BkBasic>& object : objects) {
    if (!object || !present.insert(object.get()).second) continue;
    if (nextFree < freeSlots.size()) {
      (*members)[static_cast<size_t>(freeSlots[nextFree++])] = object;
    } else {
      if (isFull()) {
        present.erase(object.get());
        continue;
      }
      members->push_back(object);
      ++length;
    }
  }
}

rt::Ref<BkBasic> BkTypedGroupBase::insertBasic(int32_t position, const rt::Ref<BkBasic>& object) {
  if (!object || !members) return object;
  if (indexOf(object.get()) >= 0) return object;
  // A negative position would index before the array; treat it as the front.
  position = std::max(position, 0);
  if (position < length && position < static_cast<int32_t>(members->size()) && !(*members)[position]) {
    (*members)[position] = object;
  } else {
    if (isFull()) return object;
    const size_t at = std::min<size_t>(static_cast<size_t>(position), members->size());
    members->insert(members->begin() + static_cast<std::ptrdiff_t>(at), object);
    ++length;
  }
  dispatchAdded(object.get());
  return object;
}

rt::Ref<BkBasic> BkTypedGroupBase::removeBasic(const rt::Ref<BkBasic>& object, bool splice) {
  if (!members) return nullptr;
  const int32_t index = indexOf(object.get());
  if (index < 0) return nullptr;
  if (splice) {
    members->erase(members->begin() + index);
    --length;
  } else {
    (*members)[index] = nullptr;
  }
  dispatchRemoved(object.get());
  return object;
}

rt::Ref<BkBasic> BkTypedGroupBase::replaceBasic(const rt::Ref<BkBasic>& oldObject,
                                                const rt::Ref<BkBasic>& newObject) {
  const int32_t index = indexOf(oldObject.get());
  if (index < 0) return nullptr;
  (*members)[index] = newObject;
  dispatchRemoved(oldObject.get());
  dispatchAdded(newObject.get());
  return newObject;
}

rt::Ref<BkBasic> BkTypedGroupBase::takeRotationSlot() {
  const int32_t slot = _marker;
  ++_marker;
  if (_marker >= maxSize) _marker = 0;
  if (!members || slot >= static_cast<int32_t>(members->size())) return nullptr;
  return (*members)[slot];
}

void BkTypedGroupBase::clear() {
  length = 0;
  if (!members) return;
  if (_memberRemoved) {
    for (size_t i = 0; i < members->size(); ++i) {
      rt::Ref<BkBasic> member = (*members)[i];
      if (member) dispatchRemoved(member.get());
    }
  }
  // The array object stays the same; empty it from the end.
  while (!members->empty()) members->pop_back();
}

int32_t BkTypedGroupBase::getFirstNull() const {
  for (int32_t i = 0; members && i < length && i < static_cast<int32_t>(members->size()); ++i) {
    if (!(*members)[i]) return i;
  }
  return -1;
}

namespace {
template <class Pred>
rt::Ref<BkBasic> firstWhere(const std::shared_ptr<BkTypedGroupBase::Slots>& members, int32_t length, Pred pred) {
  for (int32_t i = 0; members && i < length && i < static_cast<int32_t>(members->size()); ++i) {
    const rt::Ref<BkBasic>& member = (*members)[i];
    if (member && pred(*member)) return member;
  }
  return nullptr;
}
}  // namespace

rt::Ref<BkBasic> BkTypedGroupBase::getFirstExisting() const {
  return firstWhere(members, length, [](const BkBasic& m) { return m.exists; });
}

rt::Ref<BkBasic> BkTypedGroupBase::getFirstAlive() const {
  return firstWhere(members, length, [](const BkBasic& m) { return m.exists && m.alive; });
}

rt::Ref<BkBasic> BkTypedGroupBase::getFirstDead() const {
  return firstWhere(members, length, [](const BkBasic& m) { return !m.alive; });
}

int32_t BkTypedGroupBase::countLiving() const {
  int32_t count = 0;
  walk([&](BkBasic* m) { count += (m->exists && m->alive) ? 1 : 0; });
  return count;
}

int32_t BkTypedGroupBase::countDead() const {
  int32_t count = 0;
  walk([&](BkBasic* m) { count += m->alive ? 0 : 1; });
  return count;
}

namespace {

using Pass = BkBasic::Pass;

// The walks' memory hints (brindlekit/util/BkPrefetch.h) buy the most of
// anything on this path: without them the engine's part of a sprite-scene
// frame (BM_SpritePathEngine, Release, medians of 3) took 35-48% longer at
// 2,000 and 10,000 sprites, and without the steps after the member's own
// fields 8-43% longer.
//
// How far ahead of the visited slot each hint is given: far ahead the
// object's first line (its type, which the hints below test), then its own
// fields, then what those point at, then (for a draw) what those point at
// in turn: each step finds the memory the previous one asked for already
// there.
constexpr int32_t kFirstLine = 12;
constexpr int32_t kFields = 8;
constexpr int32_t kParts = 4;
constexpr int32_t kPartsOfParts = 2;
static_assert(kFirstLine > kFields && kFields > kParts && kParts > kPartsOfParts, "the farthest slot ahead comes first");

// The engine's own sprite, whose hints and update the walks give inline;
// null for any other class (a game's own sprite may override them).
template <class Basic>
auto* asEngineSprite(Basic* member) {
  using Sprite = std::conditional_t<std::is_const_v<Basic>, const BkSprite, BkSprite>;
  return isExactly<BkSprite>(*member) ? static_cast<Sprite*>(member) : nullptr;
}

// Step kStep of a member's hints: its fields, what they point at, then
// (a draw) the frame copy's rectangle. The member's first line was asked for
// at kFirstLine. The engine's own sprite gets them inline; any other class
// through its prefetch (see BkBasic::prefetch for what that buys).
template <Pass kPass, int32_t kStep>
[[gnu::always_inline]] inline void hintMember(const BkBasic* member) {
  if (!member) return;
  const BkSprite* sprite = asEngineSprite(member);
  if (!sprite) {
    member->prefetch(kPass, kStep);
    return;
  }
  if constexpr (kStep == 0) {
    sprite->prefetchFieldsPastFirstLine(kPass);
  } else if constexpr (kStep == 1) {
    sprite->prefetchParts(kPass);
  } else {
    sprite->prefetchFrameRect(kPass);
  }
}

// The hints given before visiting slot `index`, of the slots from there
// to `end`: each slot ahead that lies before the end.
template <Pass kPass, bool kAllAhead>
[[gnu::always_inline]] inline void hintSlotsAhead(const BkTypedGroupBase::Slots& slots, int32_t end, int32_t index) {
  if (kAllAhead || index + kFirstLine < end) hintLine(slots[index + kFirstLine].get());
  if (kAllAhead || index + kFields < end) hintMember<kPass, 0>(slots[index + kFields].get());
  if (kAllAhead || index + kParts < end) hintMember<kPass, 1>(slots[index + kParts].get());
  if (kPass == Pass::Draw && (kAllAhead || index + kPartsOfParts < end)) {
    hintMember<kPass, 2>(slots[index + kPartsOfParts].get());
  }
}

// As hintSlotsAhead, with one test of the end while the walk is far from it.
template <Pass kPass>
[[gnu::always_inline]] inline void hintAhead(const BkTypedGroupBase::Slots& slots, int32_t end, int32_t index) {
  if (index + kFirstLine < end) {
    hintSlotsAhead<kPass, true>(slots, end, index);
  } else {
    hintSlotsAhead<kPass, false>(slots, end, index);
  }
}

// The number of slots a walk visits now: it may change with every call.
int32_t walkEnd(const BkTypedGroupBase::Slots& slots, int32_t length) {
  return std::min(length, static_cast<int32_t>(slots.size()));
}

// The update and draw walks: slots 0 .. length-1, both re-read before each
// slot, the hints for the slots ahead given first. `visit` gets each member
// that is there unheld, and holds it for any call that may free it.
template <Pass kPass, class Visit>
[[gnu::always_inline]] inline void walkWithHints(const BkTypedGroupBase& group, Visit&& visit) {
  for (int32_t i = 0; group.members; ++i) {
    const BkTypedGroupBase::Slots& slots = *group.members;
    const int32_t end = walkEnd(slots, group.length);
    if (i >= end) break;
    hintAhead<kPass>(slots, end, i);
    if (BkBasic* member = slots[i].get()) visit(member);
  }
}

}  // namespace

// A member of exactly the engine's sprite class whose step calls nothing is
// stepped inline (nothing can free it meanwhile, so it is not held); any
// other member is held for its call.
void BkTypedGroupBase::update(double elapsed) {
  walkWithHints<Pass::Update>(*this, [elapsed](BkBasic* member) {
    if (!member->exists || !member->active) return;
    if (BkSprite* sprite = asEngineSprite(member); sprite && sprite->updateWithoutCalls(elapsed)) return;
    const rt::Ref<BkBasic> held(member);
    member->update(elapsed);
  });
}

void BkTypedGroupBase::draw() {
  BkCameraListRef previousDefaults = BkCamera::defaultCameras;
  BkCameraListRef groupCameras = get_cameras();
  if (groupCameras) BkCamera::defaultCameras = groupCameras;
  // The engine's sprite is drawn without the virtual call.
  walkWithHints<Pass::Draw>(*this, [](BkBasic* member) {
    if (!member->exists || !member->visible) return;
    const rt::Ref<BkBasic> held(member);
    if (BkSprite* sprite = asEngineSprite(member)) {
      sprite->BkSprite::draw();
    } else {
      member->draw();
    }
  });
  BkCamera::defaultCameras = previousDefaults;
}

void BkTypedGroupBase::kill() {
  walk([](BkBasic* m) {
    if (m->exists) m->kill();
  });
  BkBasic::kill();
}

void BkTypedGroupBase::revive() {
  walk([](BkBasic* m) {
    if (!m->exists) m->revive();
  });
  BkBasic::revive();
}

void BkTypedGroupBase::destroy() {
  BkBasic::destroy();
  // The fields keep pointing at the destroyed signals.
  if (_memberAdded) _memberAdded->destroy();
  if (_memberRemoved) _memberRemoved->destroy();
  if (!members) return;
  walk([](BkBasic* m) { m->destroy(); });
  members = nullptr;
}

const rt::Ref<BkSignal1>& BkTypedGroupBase::get_memberAdded() {
  if (!_memberAdded) _memberAdded = rt::make<BkSignal1>();
  return _memberAdded;
}

const rt::Ref<BkSignal1>& BkTypedGroupBase::get_memberRemoved() {
  if (!_memberRemoved) _memberRemoved = rt::make<BkSignal1>();
  return _memberRemoved;
}

void BkTypedGroupBase::dispatchAdded(BkBasic* member) {
  if (_memberAdded) _memberAdded->dispatch(rt::Dynamic(rt::refOf(member)));
}

void BkTypedGroupBase::dispatchRemoved(BkBasic* member) {
  if (_memberRemoved) _memberRemoved->dispatch(rt::Dynamic(rt::refOf(member)));
}

BkTypedGroupBase* BkTypedGroupBase::resolveGroup(BkBasic* objectOrGroup) {
  if (!objectOrGroup) return nullptr;
  if (objectOrGroup->brindlekitType == KIND_GROUP) return dynamic_cast<BkTypedGroupBase*>(objectOrGroup);
  if (objectOrGroup->brindlekitType == KIND_SPRITEGROUP) return objectOrGroup->innerGroup();
  return nullptr;
}

}  // namespace brindlekit
