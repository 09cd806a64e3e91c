/*
 * Lets a set of sprites be handled as one sprite. The members live in an inner BkTypedGroup whose
 * slot list _sprites shares; both are made in construct() and dropped in destroy(), so methods
 * test them before use. Sprites joining through add, addAll or insert are first fitted to the
 * group by preAdd, and remove takes the shift in position back. A typical setter compares the new
 * value with the old, runs a static transform over the members and only then stores it: position
 * and angle pass on differences, flags and colour the value itself. registerClass offers these
 * operations to scripts by name.
 */
#include "brindlekit/group/BkSpriteGroup.h"

#include <algorithm>
#include <limits>

#include "brindlekit/BkCamera.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/math/BkCallbackPoint.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/util/BkDestroyUtil.h"

namespace brindlekit {

BkSpriteGroup::BkSpriteGroup(double x, double y, int32_t maxSize) : BkSprite(x, y), maxSize_(maxSize) {}

void BkSpriteGroup::construct() {
  BkSprite::construct();  // places the group while it has no members to carry
  group = rt::make<BkTypedGroup<BkSprite>>(maxSize_);
  // Shares the inner group's slot list instead of copying it, so members added through the group
  // show up in the loops here.
  _sprites = group->members;
}

// Replaces the object's and the sprite's set-up: the group has no animation,
// colour transform or last position, and its points pass changes on.
void BkSpriteGroup::initVars() {
  brindlekitType = KIND_SPRITEGROUP;
  // The four callbacks copy the point's coordinates to the members as they are, not as
  // differences. They capture this, so the points must not go on reporting after the group is
  // gone; destroy() sees to that.
  offset = rt::make<BkCallbackPoint>([this](BkPoint& p) { transformChildren<BkPoint*>(offsetTransform, &p); });
  origin = rt::make<BkCallbackPoint>([this](BkPoint& p) { transformChildren<BkPoint*>(originTransform, &p); });
  scale = rt::make<BkCallbackPoint>([this](BkPoint& p) { transformChildren<BkPoint*>(scaleTransform, &p); });
  scrollFactor =
      rt::make<BkCallbackPoint>([this](BkPoint& p) { transformChildren<BkPoint*>(scrollFactorTransform, &p); });
  scale->set(1, 1);
  scrollFactor->set(1, 1);
  velocity = BkPoint::get();
  acceleration = BkPoint::get();
  drag = BkPoint::get();
  maxVelocity = BkPoint::get(10000, 10000);
}

// The points go first, so they can no longer pass changes to members being torn down. Clearing
// _sprites ends the member loops, which test it on each pass, and the base class is destroyed
// last.
void BkSpriteGroup::destroy() {
  for (rt::Ref<BkPoint>* point : {&offset, &origin, &scale, &scrollFactor}) {
    if (*point) (*point)->destroy();
    *point = nullptr;
  }
  group = BkDestroyUtil::destroy(group);
  _sprites = nullptr;
  BkSprite::destroy();
}

// Marks the group itself through BkBasic, then hands the kill on to the inner group; revive()
// mirrors this.
void BkSpriteGroup::kill() {
  BkBasic::kill();
  if (group) group->kill();
}

void BkSpriteGroup::revive() {
  BkBasic::revive();
  if (group) group->revive();
}

// Members are updated before the group's own motion is applied, and that motion depends on moves
// while the members' update does not.
void BkSpriteGroup::update(double elapsed) {
  if (group) group->update(elapsed);
  if (moves) updateMotion(elapsed);
}

// The group has no picture of its own: drawing it means drawing its members.
void BkSpriteGroup::draw() {
  if (group) group->draw();
}

// ---------------------------------------------------------------- members

void BkSpriteGroup::preAdd(BkSprite& sprite) {
  // A joining sprite's position is read as relative to the group: at (10, 5) in a group at (100,
  // 50) it ends up at (110, 55).
  sprite.set_x(sprite.x + x);
  sprite.set_y(sprite.y + y);
  // Opacities multiply, so a sprite at 0.5 joining a group at 0.5 shows at 0.25.
  sprite.set_alpha(sprite.alpha * alpha);
  if (sprite.scrollFactor && scrollFactor) sprite.scrollFactor->copyFrom(scrollFactor);
  sprite.set_cameras(_cameras);
  // Has to follow the move above, because the rectangle is converted using the sprite's final
  // position.
  if (clipRect) clipRectTransform(sprite, {clipRect.get(), x, y});
}

// Returns null and leaves the sprite as it was if there is no sprite or the group has been
// destroyed.
rt::Ref<BkSprite> BkSpriteGroup::add(const rt::Ref<BkSprite>& sprite) {
  if (!sprite || !group) return nullptr;
  preAdd(*sprite);
  return group->add(sprite);
}

void BkSpriteGroup::addAll(const std::vector<rt::Ref<BkSprite>>& sprites) {
  if (!group) return;
  // Null entries are skipped only for the fitting; the list itself is passed on unchanged.
  for (const rt::Ref<BkSprite>& sprite : sprites) {
    if (sprite) preAdd(*sprite);
  }
  group->addAll(sprites);
}

// Fits the sprite as add() does; position is a slot in the member list and not a place on screen.
rt::Ref<BkSprite> BkSpriteGroup::insert(int32_t position, const rt::Ref<BkSprite>& sprite) {
  if (!sprite || !group) return nullptr;
  preAdd(*sprite);
  return group->insert(position, sprite);
}

rt::Ref<BkSprite> BkSpriteGroup::remove(const rt::Ref<BkSprite>& sprite, bool splice) {
  if (!sprite || !group) return nullptr;
  // Reverses the shift made by preAdd: in a group at x 100, a member at 110 goes back to 10. The
  // group's camera list is taken away too.
  sprite->set_x(sprite->x - x);
  sprite->set_y(sprite->y - y);
  sprite->set_cameras(nullptr);
  return group->remove(sprite, splice);
}

rt::Ref<BkSprite> BkSpriteGroup::replace(const rt::Ref<BkSprite>& oldSprite, const rt::Ref<BkSprite>& newSprite) {
  return group ? group->replace(oldSprite, newSprite) : nullptr;
}

rt::Ref<BkSprite> BkSpriteGroup::recycle(const BkTypedGroup<BkSprite>::Factory& factory, bool force, bool revive_) {
  return group ? group->recycle(factory, force, revive_) : nullptr;
}

void BkSpriteGroup::clear() {
  if (group) group->clear();
}

void BkSpriteGroup::forEach(const BkTypedGroup<BkSprite>::Function& fn, bool recurse) {
  if (group) group->forEach(fn, recurse);
}
void BkSpriteGroup::forEachAlive(const BkTypedGroup<BkSprite>::Function& fn, bool recurse) {
  if (group) group->forEachAlive(fn, recurse);
}
void BkSpriteGroup::forEachExists(const BkTypedGroup<BkSprite>::Function& fn, bool recurse) {
  if (group) group->forEachExists(fn, recurse);
}
void BkSpriteGroup::forEachDead(const BkTypedGroup<BkSprite>::Function& fn, bool recurse) {
  if (group) group->forEachDead(fn, recurse);
}
void BkSpriteGroup::sort(const BkTypedGroup<BkSprite>::Comparator& function, int32_t order) {
  if (group) group->sort(function, order);
}

// Applies several transforms to each member in a single pass, pairing functions[f] with values[f].
// If there are fewer values than functions, nothing is applied at all; surplus values are ignored.
// Members that do not exist are passed over.
void BkSpriteGroup::multiTransformChildren(const std::vector<Transform<double>>& functions,
                                           const std::vector<double>& values) {
  if (!group || values.size() < functions.size()) return;
  for (size_t i = 0; _sprites && i < _sprites->size(); ++i) {
    // The local reference keeps the member alive while the functions run, even if one of them
    // takes it out of the group. The bounds are read afresh on each pass for the same reason.
    rt::Ref<BkBasic> member = (*_sprites)[i];
    auto* sprite = static_cast<BkSprite*>(member.get());
    if (!sprite || !sprite->exists) continue;
    for (size_t f = 0; f < functions.size(); ++f) functions[f](*sprite, values[f]);
  }
}

// ---------------------------------------------------------------- object operations

void BkSpriteGroup::reset(double newX, double newY) {
  revive();
  setPosition(newX, newY);
  for (size_t i = 0; _sprites && i < _sprites->size(); ++i) {
    rt::Ref<BkBasic> member = (*_sprites)[i];
    if (auto* sprite = static_cast<BkSprite*>(member.get())) sprite->reset(newX, newY);
  }
}

void BkSpriteGroup::setPosition(double newX, double newY) {
  // The differences must be computed before x and y change. Moving from 10 to 15 shifts the
  // members by 5.
  multiTransformChildren({xTransform, yTransform}, {newX - x, newY - y});
  // The members have already moved, so the setters may only store the values. Without the flag a
  // move by 5 would shift the members by 10.
  _skipTransformChildren = true;
  set_x(newX);
  set_y(newY);
  _skipTransformChildren = false;
}

namespace {

// The extent of the members along one axis: the furthest far edge less the
// nearest near edge.
template <class Near, class Size>
double extent(const std::shared_ptr<BkTypedGroupBase::Slots>& sprites, int32_t length, Near nearEdge, Size size) {
  // The list may contain empty slots, which are skipped; an empty or destroyed group measures 0.
  // Members at 10 with size 20 and at 50 with size 5 give 55 - 10 = 45.
  if (!sprites || length == 0) return 0;
  double lowest = std::numeric_limits<double>::infinity();
  double highest = -std::numeric_limits<double>::infinity();
  for (const rt::Ref<BkBasic>& member : *sprites) {
    auto* sprite = static_cast<BkSprite*>(member.get());
    if (!sprite) continue;
    // The infinite starting values make the first sprite set both ends, so groups lying wholly at
    // negative coordinates are measured correctly too.
    lowest = std::min(lowest, nearEdge(*sprite));
    highest = std::max(highest, nearEdge(*sprite) + size(*sprite));
  }
  return highest - lowest;
}

}  // namespace

// Worked out from the members on each call, so it follows their movements without anything to keep
// in step. Members that do not exist still count.
double BkSpriteGroup::get_width() const {
  return extent(_sprites, get_length(), [](BkSprite& s) { return s.x; }, [](BkSprite& s) { return s.get_width(); });
}

double BkSpriteGroup::get_height() const {
  return extent(_sprites, get_length(), [](BkSprite& s) { return s.y; }, [](BkSprite& s) { return s.get_height(); });
}

// One visible, existing member on screen is enough, and the search stops there. A group without
// members is never on screen.
bool BkSpriteGroup::isOnScreen(BkCamera* camera) {
  for (size_t i = 0; _sprites && i < _sprites->size(); ++i) {
    rt::Ref<BkBasic> member = (*_sprites)[i];
    auto* sprite = static_cast<BkSprite*>(member.get());
    if (sprite && sprite->exists && sprite->visible && sprite->isOnScreen(camera)) return true;
  }
  return false;
}

// Asks the members in list order and stops at the first hit, passing over hidden and non-existing
// ones.
bool BkSpriteGroup::pixelsOverlapPoint(const rt::Ref<BkPoint>& point, uint32_t mask, BkCamera* camera) {
  for (size_t i = 0; _sprites && i < _sprites->size(); ++i) {
    rt::Ref<BkBasic> member = (*_sprites)[i];
    auto* sprite = static_cast<BkSprite*>(member.get());
    if (sprite && sprite->exists && sprite->visible && sprite->pixelsOverlapPoint(point, mask, camera)) return true;
  }
  return false;
}

// Recolours the members and joins the positions they report in list order. Without fetchPositions
// the result is nullopt; with it, a search that found nothing gives an empty list, so callers can
// tell the two apart.
std::optional<std::vector<rt::Ref<BkPoint>>> BkSpriteGroup::replaceColor(uint32_t color, uint32_t newColor,
                                                                          bool fetchPositions) {
  std::vector<rt::Ref<BkPoint>> positions;
  for (size_t i = 0; _sprites && i < _sprites->size(); ++i) {
    rt::Ref<BkBasic> member = (*_sprites)[i];
    auto* sprite = static_cast<BkSprite*>(member.get());
    if (!sprite) continue;
    auto found = sprite->replaceColor(color, newColor, fetchPositions);
    if (fetchPositions && found) positions.insert(positions.end(), found->begin(), found->end());
  }
  if (!fetchPositions) return std::nullopt;
  return positions;
}

// The clones enter through copy->add and are therefore fitted to the new group by preAdd like any
// other sprite.
rt::Ref<BkSprite> BkSpriteGroup::clone() {
  auto copy = rt::make<BkSpriteGroup>(x, y, get_maxSize());
  for (size_t i = 0; _sprites && i < _sprites->size(); ++i) {
    rt::Ref<BkBasic> member = (*_sprites)[i];
    if (auto* sprite = static_cast<BkSprite*>(member.get())) copy->add(sprite->clone());
  }
  return copy;
}

// ---------------------------------------------------------------- setters

rt::Ref<BkFrame> BkSpriteGroup::set_frame(const rt::Ref<BkFrame>& value) { return value; }

// Passes on the difference, so members keep their places relative to each other: from 10 to 15
// each one shifts by 5. The old x is needed for this, hence it is stored last. While the group
// does not exist, only its own x changes.
double BkSpriteGroup::set_x(double value) {
  if (!_skipTransformChildren && exists && x != value) transformChildren<double>(xTransform, value - x);
  return x = value;
}

double BkSpriteGroup::set_y(double value) {
  if (!_skipTransformChildren && exists && y != value) transformChildren<double>(yTransform, value - y);
  return y = value;
}

// Adds the difference to the members' own angles; their positions are not turned around the group.
double BkSpriteGroup::set_angle(double value) {
  if (exists && angle != value) transformChildren<double>(angleTransform, value - angle);
  return angle = value;
}

double BkSpriteGroup::set_alpha(double value) {
  // Clamped before the comparison, so asking for 1.5 when alpha is already 1 changes nothing.
  value = std::clamp(value, 0.0, 1.0);
  if (exists && alpha != value) {
    // Normally members are scaled by the ratio: going from 0.5 to 0.25 passes 0.5, and a member at
    // 0.8 drops to 0.4. From an old alpha of 0 there is no ratio to form, as it would divide by
    // zero, so the members receive the value itself, as they do with directAlpha.
    if (directAlpha || alpha == 0) {
      transformChildren<double>(directAlphaTransform, value);
    } else {
      transformChildren<double>(alphaTransform, value / alpha);
    }
  }
  return alpha = value;
}

// Like the flag setters below, this gives the members the value itself, so any differences between
// them are lost. Setting the value the group already has does not reach them.
int32_t BkSpriteGroup::set_facing(int32_t value) {
  if (exists && facing != value) transformChildren<int32_t>(facingTransform, value);
  return facing = value;
}

bool BkSpriteGroup::set_flipX(bool value) {
  if (exists && flipX != value) transformChildren<bool>(flipXTransform, value);
  return flipX = value;
}

bool BkSpriteGroup::set_flipY(bool value) {
  if (exists && flipY != value) transformChildren<bool>(flipYTransform, value);
  return flipY = value;
}

bool BkSpriteGroup::set_moves(bool value) {
  if (exists && moves != value) transformChildren<bool>(movesTransform, value);
  return moves = value;
}

bool BkSpriteGroup::set_immovable(bool value) {
  if (exists && immovable != value) transformChildren<bool>(immovableTransform, value);
  return immovable = value;
}

// The old state is asked from get_solid(), and storing the new one is left to BkObject.
bool BkSpriteGroup::set_solid(bool value) {
  if (exists && get_solid() != value) transformChildren<bool>(solidTransform, value);
  return BkObject::set_solid(value);
}

// Unset is a third state beside true and false, so going from false to unset is a change and is
// passed on.
bool BkSpriteGroup::set_pixelPerfectRender(std::optional<bool> value) {
  if (exists && pixelPerfectRender != value) transformChildren<std::optional<bool>>(pixelPerfectTransform, value);
  return BkObject::set_pixelPerfectRender(value);
}

uint32_t BkSpriteGroup::set_color(uint32_t value) {
  if (exists && color != value) transformChildren<uint32_t>(gColorTransform, value);
  return color = value;
}

std::optional<display::BlendMode> BkSpriteGroup::set_blend(std::optional<display::BlendMode> value) {
  if (exists && blend != value) transformChildren<std::optional<display::BlendMode>>(blendTransform, value);
  return blend = value;
}

// There is no test for an equal value here, so a rectangle edited in place takes effect by setting
// it again. The group's position goes along because each member needs the rectangle relative to
// itself.
const rt::Ref<BkRect>& BkSpriteGroup::set_clipRect(const rt::Ref<BkRect>& rect) {
  if (exists) transformChildren<ClipRectValue>(clipRectTransform, {rect.get(), x, y});
  return BkSprite::set_clipRect(rect);
}

bool BkSpriteGroup::set_visible(bool value) {
  if (exists && visible != value) transformChildren<bool>(visibleTransform, value);
  return visible = value;
}

bool BkSpriteGroup::set_active(bool value) {
  if (exists && active != value) transformChildren<bool>(activeTransform, value);
  return active = value;
}

// Must not depend on exists as the other setters do: a group switched off could otherwise never
// switch its members back on. set_alive() leaves that condition out too.
bool BkSpriteGroup::set_exists(bool value) {
  if (exists != value) transformChildren<bool>(existsTransform, value);
  return exists = value;
}

bool BkSpriteGroup::set_alive(bool value) {
  if (alive != value) transformChildren<bool>(aliveTransform, value);
  return alive = value;
}

// Cameras are passed on even while the group does not exist, so its members have the right ones
// when it comes back.
rt::Ref<BkCamera> BkSpriteGroup::set_camera(const rt::Ref<BkCamera>& camera) {
  if (get_camera() != camera) transformChildren<rt::Ref<BkCamera>>(cameraTransform, camera);
  return BkBasic::set_camera(camera);
}

BkCameraListRef BkSpriteGroup::set_cameras(BkCameraListRef list) {
  // The members are served before the list is moved into the base class, since the move leaves the
  // parameter empty.
  if (get_cameras() != list) transformChildren<BkCameraListRef>(camerasTransform, list);
  return BkBasic::set_cameras(std::move(list));
}

// ---------------------------------------------------------------- transforms

void BkSpriteGroup::xTransform(BkSprite& s, double v) { s.set_x(s.x + v); }
void BkSpriteGroup::yTransform(BkSprite& s, double v) { s.set_y(s.y + v); }
void BkSpriteGroup::angleTransform(BkSprite& s, double v) { s.set_angle(s.angle + v); }
void BkSpriteGroup::alphaTransform(BkSprite& s, double v) {
  if (s.alpha != 0 || v == 0) {
    s.set_alpha(s.alpha * v);
  } else {
    s.set_alpha(1 / v);
  }
}
// Overwrites the member's alpha whatever it was, so afterwards it no longer differs from its
// neighbours.
void BkSpriteGroup::directAlphaTransform(BkSprite& s, double v) { s.set_alpha(v); }
void BkSpriteGroup::facingTransform(BkSprite& s, int32_t v) { s.set_facing(v); }
void BkSpriteGroup::flipXTransform(BkSprite& s, bool v) { s.set_flipX(v); }
void BkSpriteGroup::flipYTransform(BkSprite& s, bool v) { s.set_flipY(v); }
void BkSpriteGroup::movesTransform(BkSprite& s, bool v) { s.set_moves(v); }
void BkSpriteGroup::pixelPerfectTransform(BkSprite& s, std::optional<bool> v) { s.set_pixelPerfectRender(v); }
void BkSpriteGroup::gColorTransform(BkSprite& s, uint32_t v) { s.set_color(v); }
void BkSpriteGroup::blendTransform(BkSprite& s, std::optional<display::BlendMode> v) { s.set_blend(v); }
void BkSpriteGroup::immovableTransform(BkSprite& s, bool v) { s.set_immovable(v); }
void BkSpriteGroup::visibleTransform(BkSprite& s, bool v) { s.set_visible(v); }
void BkSpriteGroup::activeTransform(BkSprite& s, bool v) { s.set_active(v); }
void BkSpriteGroup::solidTransform(BkSprite& s, bool v) { s.set_solid(v); }
void BkSpriteGroup::aliveTransform(BkSprite& s, bool v) { s.set_alive(v); }
void BkSpriteGroup::existsTransform(BkSprite& s, bool v) { s.set_exists(v); }
void BkSpriteGroup::cameraTransform(BkSprite& s, rt::Ref<BkCamera> v) { s.set_camera(v); }
void BkSpriteGroup::camerasTransform(BkSprite& s, BkCameraListRef v) { s.set_cameras(std::move(v)); }
// Copies the coordinates into the member's own point instead of sharing the group's, so the member
// can still be changed alone. The transforms for origin, scale and scroll factor work alike, and a
// missing point on either side means no change.
void BkSpriteGroup::offsetTransform(BkSprite& s, BkPoint* v) {
  if (s.offset && v) s.offset->set(v->x(), v->y());
}
void BkSpriteGroup::originTransform(BkSprite& s, BkPoint* v) {
  if (s.origin && v) s.origin->set(v->x(), v->y());
}
void BkSpriteGroup::scaleTransform(BkSprite& s, BkPoint* v) {
  if (s.scale && v) s.scale->set(v->x(), v->y());
}
void BkSpriteGroup::scrollFactorTransform(BkSprite& s, BkPoint* v) {
  if (s.scrollFactor && v) s.scrollFactor->set(v->x(), v->y());
}
// Turns a rectangle given relative to the group into one relative to the member. With the group at
// x 100, the member at 130 and the rectangle at 50, the member gets 50 - 130 + 100 = 20. Width and
// height stay the same, and a null rectangle removes the clipping.
void BkSpriteGroup::clipRectTransform(BkSprite& s, ClipRectValue v) {
  if (!v.rect) {
    s.set_clipRect(nullptr);
    return;
  }
  // Each member gets a rectangle of its own, as the result depends on where the member stands.
  s.set_clipRect(BkRect::get(v.rect->x - s.x + v.groupX, v.rect->y - s.y + v.groupY, v.rect->width, v.rect->height));
}

}  // namespace brindlekit

// ---------------------------------------------------------------- reflection

#include "brindlekit/math/DisplayValueArgs.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"

namespace brindlekit {

namespace {

// A transform function called by name with (sprite, value); a missing or
// non-sprite first argument does nothing.
rt::Ref<BkSprite> spriteArg(rt::Args a) {
  return a.empty() ? nullptr : rt::fromDynamic<rt::Ref<BkSprite>>(a[0]);
}
// Hands out a shared null for an argument that was not given, so callers can convert without
// checking the count. The static keeps the reference valid after the return.
const rt::Dynamic& valueArg(rt::Args a, size_t i = 1) {
  static const rt::Dynamic null;
  return i < a.size() ? a[i] : null;
}

// Wraps one transform as a script function. The function is a template argument, so each instance
// has the plain signature that staticMethod is given below, and the value is converted to V first.
template <class V, void (*F)(BkSprite&, V)>
rt::Dynamic callTransform(rt::Args a) {
  if (rt::Ref<BkSprite> sprite = spriteArg(a)) F(*sprite, rt::fromDynamic<V>(valueArg(a)));
  return rt::Dynamic();
}

template <void (*F)(BkSprite&, BkPoint*)>
rt::Dynamic callPointTransform(rt::Args a) {
  // The reference is held in a local, so the point behind the raw pointer lives until the
  // transform returns.
  rt::Ref<BkPoint> point = rt::fromDynamic<rt::Ref<BkPoint>>(valueArg(a));
  if (rt::Ref<BkSprite> sprite = spriteArg(a)) F(*sprite, point.get());
  return rt::Dynamic();
}

// Only a real boolean counts as set; null, numbers and missing arguments become unset.
std::optional<bool> optionalFlag(const rt::Dynamic& v) {
  return v.isBool() ? std::optional<bool>(v.asBool()) : std::nullopt;
}

}  // namespace

void BkSpriteGroup::registerClass() {
  if (rt::ClassRegistry::instance().classOf<BkSpriteGroup>() != nullptr) return;
  // The base class is registered first because the builder below names it as the parent.
  BkSprite::registerClass();
  using G = BkSpriteGroup;
  rt::ClassBuilder<G, BkSprite>("brindlekit.group.BkSpriteGroup")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // Arguments that are missing or not numbers count as 0, for the position as well as for
        // maxSize.
        auto num = [&a](size_t i) { return i < a.size() && a[i].isNumber() ? a[i].toFloat() : 0.0; };
        return rt::make<G>(num(0), num(1), static_cast<int32_t>(num(2)));
      })
      .field<&G::group>("group")
      .field<&G::directAlpha>("directAlpha")
      .accessor<&G::get_length>("length")
      .accessor<&G::get_maxSize, &G::set_maxSize>("maxSize")
      .method("add",
              [](G& g, rt::Args a) {
                // A call without arguments becomes a null sprite, which add() turns into a null
                // result.
                return rt::Dynamic(g.add(rt::fromDynamic<rt::Ref<BkSprite>>(a.empty() ? rt::Dynamic() : a[0])));
              })
      .method("remove", [](G& g, rt::Args a) {
        // splice is true only for an explicit boolean true; leaving it out means false.
        const bool splice = a.size() > 1 && a[1].isBool() && a[1].asBool();
        return rt::Dynamic(g.remove(rt::fromDynamic<rt::Ref<BkSprite>>(a.empty() ? rt::Dynamic() : a[0]), splice));
      })
      .method("insert", [](G& g, rt::Args a) {
        return rt::Dynamic(g.insert(rt::fromDynamic<int32_t>(valueArg(a, 0)), rt::fromDynamic<rt::Ref<BkSprite>>(valueArg(a, 1))));
      })
      // The inner group recycles and sorts, as the typed methods do.
      .method("recycle", [](G& g, rt::Args a) {
        // The whole argument list goes to the inner group's method of the same name, so defaults
        // and conversions are decided there. A destroyed group answers null.
        return g.group ? rt::Reflect::callMethod(rt::Dynamic(g.group), "recycle", a) : rt::Dynamic();
      })
      .method("sort", [](G& g, rt::Args a) {
        return g.group ? rt::Reflect::callMethod(rt::Dynamic(g.group), "sort", a) : rt::Dynamic();
      })
      .method<&G::get_width>("get_width")
      .method<&G::get_height>("get_height")
      .method<&G::set_x>("set_x")
      .method<&G::set_y>("set_y")
      .method<&G::set_angle>("set_angle")
      .field<&G::_skipTransformChildren>("_skipTransformChildren")
      // The group's own member array: a different one would leave `group` apart from it.
      .accessor("_sprites", [](rt::Object& o) {
        const auto& sprites = static_cast<G&>(o)._sprites;
        return sprites ? rt::toDynamic(*sprites) : rt::Dynamic();
      })
      .method("initVars", [](G& g, rt::Args) { g.initVars(); return rt::Dynamic(); })
      .method("pixelsOverlapPoint", [](G& g, rt::Args a) {
        // An absent or non-numeric mask becomes 0xFF.
        const uint32_t mask = valueArg(a, 1).isNumber() ? static_cast<uint32_t>(valueArg(a, 1).toInt()) : 0xFF;
        return rt::Dynamic(g.pixelsOverlapPoint(rt::fromDynamic<rt::Ref<BkPoint>>(valueArg(a, 0)), mask,
                                                rt::fromDynamic<BkCamera*>(valueArg(a, 2))));
      })
      .method<&G::set_alpha>("set_alpha")
      .method<&G::set_facing>("set_facing")
      .method<&G::set_flipX>("set_flipX")
      .method<&G::set_flipY>("set_flipY")
      .method<&G::set_moves>("set_moves")
      .method<&G::set_immovable>("set_immovable")
      .method<&G::set_solid>("set_solid")
      .method<&G::set_color>("set_color")
      .method("set_blend", [](G& g, rt::Args a) {
        // Scripts see blend modes by name, so the argument is converted on the way in and the
        // result on the way out.
        return reflection_args::blendModeName(g.set_blend(reflection_args::blendModeValue(valueArg(a, 0))));
      })
      .method<&G::set_clipRect>("set_clipRect")
      .method<&G::set_active>("set_active")
      .method<&G::set_alive>("set_alive")
      .method<&G::set_exists>("set_exists")
      .method<&G::set_camera>("set_camera")
      .staticMethod("xTransform", &callTransform<double, &G::xTransform>)
      .staticMethod("yTransform", &callTransform<double, &G::yTransform>)
      .staticMethod("angleTransform", &callTransform<double, &G::angleTransform>)
      .staticMethod("alphaTransform", &callTransform<double, &G::alphaTransform>)
      .staticMethod("directAlphaTransform", &callTransform<double, &G::directAlphaTransform>)
      .staticMethod("facingTransform", &callTransform<int32_t, &G::facingTransform>)
      .staticMethod("flipXTransform", &callTransform<bool, &G::flipXTransform>)
      .staticMethod("flipYTransform", &callTransform<bool, &G::flipYTransform>)
      .staticMethod("movesTransform", &callTransform<bool, &G::movesTransform>)
      .staticMethod("pixelPerfectTransform", [](rt::Args a) {
        // Written out instead of using callTransform, so that optionalFlag decides what counts as
        // unset.
        if (rt::Ref<BkSprite> sprite = spriteArg(a)) G::pixelPerfectTransform(*sprite, optionalFlag(valueArg(a)));
        return rt::Dynamic();
      })
      .staticMethod("gColorTransform", &callTransform<uint32_t, &G::gColorTransform>)
      .staticMethod("blendTransform", [](rt::Args a) {
        if (rt::Ref<BkSprite> sprite = spriteArg(a)) {
          G::blendTransform(*sprite, reflection_args::blendModeValue(valueArg(a)));
        }
        return rt::Dynamic();
      })
      .staticMethod("immovableTransform", &callTransform<bool, &G::immovableTransform>)
      .staticMethod("visibleTransform", &callTransform<bool, &G::visibleTransform>)
      .staticMethod("activeTransform", &callTransform<bool, &G::activeTransform>)
      .staticMethod("solidTransform", &callTransform<bool, &G::solidTransform>)
      .staticMethod("aliveTransform", &callTransform<bool, &G::aliveTransform>)
      .staticMethod("existsTransform", &callTransform<bool, &G::existsTransform>)
      .staticMethod("cameraTransform", &callTransform<rt::Ref<BkCamera>, &G::cameraTransform>)
      .staticMethod("camerasTransform", [](rt::Args a) {
        if (rt::Ref<BkSprite> sprite = spriteArg(a)) {
          const rt::Dynamic& list = valueArg(a);
          // Null is passed on as no list at all, which differs from an empty one; anything else is
          // converted into a newly made list.
          G::camerasTransform(*sprite, list.isNull() ? nullptr
                                                     : std::make_shared<BkCameraList>(rt::fromDynamic<BkCameraList>(list)));
        }
        return rt::Dynamic();
      })
      .staticMethod("offsetTransform", &callPointTransform<&G::offsetTransform>)
      .staticMethod("originTransform", &callPointTransform<&G::originTransform>)
      .staticMethod("scaleTransform", &callPointTransform<&G::scaleTransform>)
      .staticMethod("scrollFactorTransform", &callPointTransform<&G::scrollFactorTransform>)
      // (sprite, rect, groupX, groupY): the rectangle as the member at its offset sees it.
      .staticMethod("clipRectTransform", [](rt::Args a) {
        // Held in a local for the length of the call, since the transform receives only a raw
        // pointer. A missing rectangle clears the sprite's clipping, and missing group coordinates
        // count as 0.
        rt::Ref<BkRect> rect = rt::fromDynamic<rt::Ref<BkRect>>(valueArg(a));
        const double groupX = valueArg(a, 2).isNumber() ? valueArg(a, 2).toFloat() : 0;
        const double groupY = valueArg(a, 3).isNumber() ? valueArg(a, 3).toFloat() : 0;
        if (rt::Ref<BkSprite> sprite = spriteArg(a)) G::clipRectTransform(*sprite, {rect.get(), groupX, groupY});
        return rt::Dynamic();
      });
}

}  // namespace brindlekit
