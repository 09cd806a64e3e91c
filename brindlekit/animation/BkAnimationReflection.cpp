/*
 * Binds the animation classes to the runtime's class registry, so that reads, writes and calls by
 * name end in the C++ getters, setters and methods. registerClasses runs four registration steps,
 * base class first and controller last. A call by name arrives as a list of dynamic values; small
 * helpers turn a position in it into a typed value or a fallback, a lambda calls the object, and
 * the result travels back as a dynamic value, null where the operation has none to give. The
 * animation table and the callbacks need converters of their own, which work on copies or wrappers
 * rather than on the controller's members.
 */
#include "brindlekit/animation/BkAnimationReflection.h"

#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/animation/BkPrerotatedAnimation.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/graphics/frames/BkFramesCollection.h"
#include "brindlekit/math/ReflectionArgs.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/DynamicArray.h"
#include "runtime/StringMap.h"

namespace brindlekit {

namespace {

using namespace reflection_args;

// An unnamed animation reads as null, which a script can tell apart from one named with an empty
// string.
rt::Dynamic nameOf(const std::optional<std::string>& name) { return name ? rt::Dynamic(*name) : rt::Dynamic(); }
// The same rule for the controller's getters, which report a missing name as a null pointer.
rt::Dynamic nameOf(const std::string* name) { return name ? rt::Dynamic(*name) : rt::Dynamic(); }

// The fallback stands in for an argument that was not given, so a call by name may leave out
// trailing numbers.
int32_t integer(rt::Args args, size_t i, int32_t fallback = 0) {
  return given(args, i) ? rt::fromDynamic<int32_t>(args[i]) : fallback;
}

// Keeps "not given" apart from an empty string. play, set_name, set_frameName and remove depend on
// that difference; callers that do not care use textOr.
std::optional<std::string> text(rt::Args args, size_t i) {
  return given(args, i) ? std::optional<std::string>(rt::fromDynamic<std::string>(args[i])) : std::nullopt;
}

// Merges a missing argument with an empty string, for operations that take plain text and have no
// notion of an absent name.
std::string textOr(rt::Args args, size_t i) { return text(args, i).value_or(std::string()); }

// A list that was not given becomes an empty one, so the operation still runs, with nothing to go
// through.
template <class T>
std::vector<T> list(rt::Args args, size_t i) {
  return given(args, i) ? rt::fromDynamic<std::vector<T>>(args[i]) : std::vector<T>();
}

// The target interface does not derive from rt::Object, so this is a cast across to the other base
// of the concrete sprite. A null sprite, or a target that is not an rt::Object, reads as null.
rt::Dynamic objectOf(IBkAnimationTarget* sprite) {
  auto* object = dynamic_cast<rt::Object*>(sprite);
  return object ? rt::Dynamic(rt::refOf(object)) : rt::Dynamic();
}

// The frame-finding helpers append to the caller's list in place, so a list
// passed by name grows as the caller's own array.
template <class Fill>
rt::Dynamic appendInto(rt::Args args, Fill fill) {
  // Without a list there is nothing to append to, so fill is not even run.
  if (!given(args, 0)) return rt::Dynamic();
  const rt::Ref<rt::DynamicArray>& array = args[0].asArray();
  // fill works on a typed copy that starts with the caller's present contents, so it sees the same
  // list a C++ caller would pass.
  std::vector<int32_t> target = rt::fromDynamic<std::vector<int32_t>>(args[0]);
  const size_t before = target.size();
  fill(target);
  // Only the new tail is pushed back. With [4, 5] passed in and 9 found, before is 2, the copy is
  // [4, 5, 9] and just 9 is pushed; copying from 0 would leave the caller with 4 and 5 twice. This
  // relies on fill adding at the end: changes it makes to earlier elements do not reach the
  // caller's array.
  for (size_t i = before; i < target.size(); ++i) array->push(rt::Dynamic(target[i]));
  return rt::Dynamic();
}

// Builds a new map on each read. The animations in it are the controller's own objects, but adding
// or removing a key changes only the map; the table follows only when the map is assigned back
// through setAnimationTable.
rt::Dynamic animationTable(rt::Object& o) {
  auto& controller = static_cast<BkAnimationController&>(o);
  // A script reading the whole table sees the shared animations as the controller's own.
  controller.takeAllShared();
  // Read after takeAllShared, since animations still held only by a shared set would otherwise be
  // absent from the map. A controller without a table reads as null, not as an empty map.
  const auto* table = controller.animations();
  if (table == nullptr) return rt::Dynamic();
  auto map = rt::make<rt::StringMap>();
  for (const auto& [name, animation] : *table) map->set(name, rt::Dynamic(animation));
  return rt::Dynamic(map);
}

void setAnimationTable(rt::Object& o, const rt::Dynamic& value) {
  auto& controller = static_cast<BkAnimationController&>(o);
  // Null takes the table away from the controller; the result of takeAnimations is dropped here.
  if (value.isNull()) {
    controller.takeAnimations();
    return;
  }
  // The replacement is filled completely before the controller gets it, so a value that fails to
  // convert and throws leaves the present table in place.
  auto table = std::make_unique<BkAnimationController::Table>();
  for (const auto& [name, animation] : value.asMap()->entries) {
    table->insert_or_assign(name, rt::fromDynamic<rt::Ref<BkAnimation>>(animation));
  }
  // Ownership of the new table moves to the controller.
  controller.putAnimations(std::move(table));
}

rt::Dynamic frameCallback(rt::Object& o) {
  // A copy, not a reference: the function handed out keeps calling this callback even after the
  // controller is given another one.
  auto callback = static_cast<BkAnimationController&>(o).callback;
  if (!callback) return rt::Dynamic();
  return rt::Dynamic(rt::Function::closure([callback](rt::Args args) {
    auto name = text(args, 0);
    // The callback takes the name by pointer, null when none was given. It points into the local
    // above, so it is valid only for the duration of this call.
    callback(name ? &*name : nullptr, integer(args, 1), integer(args, 2));
    return rt::Dynamic();
  }));
}

// The reverse of frameCallback: wraps a script function in the C++ signature. Null removes the
// callback, which then reads back as null.
void setFrameCallback(rt::Object& o, const rt::Dynamic& value) {
  auto& controller = static_cast<BkAnimationController&>(o);
  if (value.isNull()) {
    controller.callback = nullptr;
    return;
  }
  // The lambda holds this reference, so the function lives at least as long as the callback that
  // calls it.
  rt::Ref<rt::Function> function = value.asFunction();
  controller.callback = [function](const std::string* name, int32_t frameNumber, int32_t frameIndex) {
    // A null name pointer reaches the script as null. The order is name, frame number, frame
    // index, the same order in which frameCallback unpacks its arguments.
    function->call({{name ? rt::Dynamic(*name) : rt::Dynamic(), rt::Dynamic(frameNumber), rt::Dynamic(frameIndex)}});
  };
}

// Unlike the frame callback, this type is converted by the runtime's generic conversion in both
// directions, so no wrapper is written out here.
rt::Dynamic finishCallback(rt::Object& o) {
  return rt::toDynamic(static_cast<BkAnimationController&>(o).finishCallback);
}

void setFinishCallback(rt::Object& o, const rt::Dynamic& value) {
  static_cast<BkAnimationController&>(o).finishCallback =
      rt::fromDynamic<BkAnimationController::FinishCallback>(value);
}

void registerBase() {
  using A = BkBaseAnimation;
  // curIndex is read straight from the field but written through set_curIndex, so a tween on it
  // also moves the sprite's frame when the animation is current. The calls below go through
  // virtual methods, so an override in a derived animation runs even though it is bound here.
  rt::ClassBuilder<A>("brindlekit.animation.BkBaseAnimation")
      .property<&A::curIndex, &A::set_curIndex>("curIndex")
      .field<&A::parent>("parent")
      .accessor(
          "name", [](rt::Object& o) { return nameOf(static_cast<A&>(o).name); },
          [](rt::Object& o, const rt::Dynamic& v) {
            // Null clears the name. Only this field changes: the key under which a controller's
            // table holds the animation stays as it was.
            static_cast<A&>(o).name = v.isNull() ? std::nullopt : std::optional<std::string>(rt::fromDynamic<std::string>(v));
          })
      .method("get_name", [](A& a, rt::Args) { return nameOf(a.name); })
      .method("clone",
              [](A& a, rt::Args args) { return rt::Dynamic(a.clone(object<BkAnimationController>(args, 0).get())); })
      .method("set_curIndex", [](A& a, rt::Args args) { return rt::Dynamic(a.set_curIndex(integer(args, 0))); })
      .method("destroy", [](A& a, rt::Args) { a.destroy(); return rt::Dynamic(); })
      .method("update", [](A& a, rt::Args args) { a.update(number(args, 0)); return rt::Dynamic(); });
}

void registerAnimation() {
  using A = BkAnimation;
  // Naming BkBaseAnimation as the base is what connects these members with those bound in
  // registerBase. Rate and current frame go through their setters, while delay, paused, looped,
  // the flips and the other fields are written directly, with no further effect at the time of the
  // write.
  rt::ClassBuilder<A, BkBaseAnimation>("brindlekit.animation.BkAnimation")
      .accessor<&A::get_frameRate, &A::set_frameRate>("frameRate")
      .accessor<&A::get_curFrame, &A::set_curFrame>("curFrame")
      .accessor<&A::get_numFrames>("numFrames")
      .field<&A::delay>("delay")
      .field<&A::finished>("finished")
      .field<&A::paused>("paused")
      .field<&A::looped>("looped")
      .field<&A::reversed>("reversed")
      .field<&A::flipX>("flipX")
      .field<&A::flipY>("flipY")
      .field<&A::_frameTimer>("_frameTimer")
      .accessor(
          "frames",
          [](rt::Object& o) {
            const auto& frames = static_cast<A&>(o).frames;
            // An animation without a frame list reads as null, which differs from one whose list
            // is empty.
            return frames ? rt::toDynamic(*frames) : rt::Dynamic();
          },
          [](rt::Object& o, const rt::Dynamic& v) {
            // Makes a new list and points the animation at it instead of editing the old one.
            // Frame lists can be shared with a BkAnimationSet and the animations made from it, and
            // those must keep their frames.
            static_cast<A&>(o).frames =
                v.isNull() ? nullptr : std::make_shared<std::vector<int32_t>>(rt::fromDynamic<std::vector<int32_t>>(v));
          })
      .method("set_frameRate", [](A& a, rt::Args args) { return rt::Dynamic(a.set_frameRate(number(args, 0))); })
      .method("set_curFrame", [](A& a, rt::Args args) { return rt::Dynamic(a.set_curFrame(integer(args, 0))); })
      .method("get_numFrames", [](A& a, rt::Args) { return rt::Dynamic(a.get_numFrames()); })
      .method("play",
              [](A& a, rt::Args args) {
                // The start frame falls back to 0 when it is not given.
                a.play(flag(args, 0), flag(args, 1), integer(args, 2));
                return rt::Dynamic();
              })
      .method("restart", [](A& a, rt::Args) { a.restart(); return rt::Dynamic(); })
      .method("stop", [](A& a, rt::Args) { a.stop(); return rt::Dynamic(); })
      .method("reset", [](A& a, rt::Args) { a.reset(); return rt::Dynamic(); })
      .method("finish", [](A& a, rt::Args) { a.finish(); return rt::Dynamic(); })
      .method("pause", [](A& a, rt::Args) { a.pause(); return rt::Dynamic(); })
      .method("resume", [](A& a, rt::Args) { a.resume(); return rt::Dynamic(); })
      .method("reverse", [](A& a, rt::Args) { a.reverse(); return rt::Dynamic(); });
}

// staticAccessor is bound to a function, so the constant is wrapped in one.
std::string prerotatedName() { return BkPrerotatedAnimation::PREROTATED; }

void registerPrerotated() {
  using P = BkPrerotatedAnimation;
  // rotations and baked are plain fields. The constructor derives the first from the second, but a
  // later write to either by name does not recompute the other.
  rt::ClassBuilder<P, BkBaseAnimation>("brindlekit.animation.BkPrerotatedAnimation")
      .factory([](rt::Args args) -> rt::Ref<rt::Object> {
        // Takes the controller and the degrees between two baked pictures. With 22.5 the
        // constructor computes floor(360 / 22.5 + 0.5) = floor(16.5), so rotations is 16.
        return rt::make<P>(object<BkAnimationController>(args, 0).get(), number(args, 1));
      })
      .field<&P::rotations>("rotations")
      .field<&P::baked>("baked")
      .accessor<&P::get_angle, &P::set_angle>("angle")
      .method("set_angle", [](P& p, rt::Args args) { return rt::Dynamic(p.set_angle(number(args, 0))); })
      .method("get_angle", [](P& p, rt::Args) { return rt::Dynamic(p.get_angle()); })
      .staticAccessor<&prerotatedName>("PREROTATED");
}

// Registers the operations that create or extend animations; the trailing
// arguments take the defaults the operations give them.
void registerBuilding(rt::ClassBuilder<BkAnimationController>& builder) {
  using C = BkAnimationController;
  builder
      .method("add",
              [](C& c, rt::Args a) {
                // The third argument falls back to 30 and the fourth to true. It is read as a
                // floating-point number here, whereas the addBy operations below read theirs as an
                // integer.
                c.add(textOr(a, 0), list<int32_t>(a, 1), number(a, 2, 30), flag(a, 3, true), flag(a, 4), flag(a, 5));
                return rt::Dynamic();
              })
      .method("addByNames",
              [](C& c, rt::Args a) {
                c.addByNames(textOr(a, 0), list<std::string>(a, 1), integer(a, 2, 30), flag(a, 3, true), flag(a, 4),
                             flag(a, 5));
                return rt::Dynamic();
              })
      .method("addByIndices",
              [](C& c, rt::Args a) {
                // Prefix, indices and postfix come before the number here, so the fallbacks 30 and
                // true move to positions 4 and 5. A postfix that is not given is passed as an
                // empty string.
                c.addByIndices(textOr(a, 0), textOr(a, 1), list<int32_t>(a, 2), textOr(a, 3), integer(a, 4, 30),
                               flag(a, 5, true), flag(a, 6), flag(a, 7));
                return rt::Dynamic();
              })
      .method("addByStringIndices",
              [](C& c, rt::Args a) {
                // The indices stay text, so "007" and "7" remain different entries; addByIndices
                // takes them as integers.
                c.addByStringIndices(textOr(a, 0), textOr(a, 1), list<std::string>(a, 2), textOr(a, 3),
                                     integer(a, 4, 30), flag(a, 5, true), flag(a, 6), flag(a, 7));
                return rt::Dynamic();
              })
      .method("addByPrefix",
              [](C& c, rt::Args a) {
                c.addByPrefix(textOr(a, 0), textOr(a, 1), integer(a, 2, 30), flag(a, 3, true), flag(a, 4), flag(a, 5));
                return rt::Dynamic();
              })
      .method("append",
              [](C& c, rt::Args a) {
                // The append operations take only a name and the frames to add, so there are no
                // rate, looping or flip fallbacks to supply.
                c.append(textOr(a, 0), list<int32_t>(a, 1));
                return rt::Dynamic();
              })
      .method("appendByNames",
              [](C& c, rt::Args a) {
                c.appendByNames(textOr(a, 0), list<std::string>(a, 1));
                return rt::Dynamic();
              })
      .method("appendByIndices",
              [](C& c, rt::Args a) {
                c.appendByIndices(textOr(a, 0), textOr(a, 1), list<int32_t>(a, 2), textOr(a, 3));
                return rt::Dynamic();
              })
      .method("appendByStringIndices",
              [](C& c, rt::Args a) {
                c.appendByStringIndices(textOr(a, 0), textOr(a, 1), list<std::string>(a, 2), textOr(a, 3));
                return rt::Dynamic();
              })
      .method("appendByPrefix",
              [](C& c, rt::Args a) {
                c.appendByPrefix(textOr(a, 0), textOr(a, 1));
                return rt::Dynamic();
              })
      .method("findByPrefix",
              [](C& c, rt::Args a) {
                // Position 0 is the list that appendInto handles, so the operation's own arguments
                // start at 1. The lambda may capture by reference because appendInto runs it
                // before returning.
                return appendInto(a, [&](std::vector<int32_t>& t) { c.findByPrefix(t, textOr(a, 1)); });
              })
      .method("byPrefixHelper",
              [](C& c, rt::Args a) {
                return appendInto(a, [&](std::vector<int32_t>& t) { c.byPrefixHelper(t, list<int32_t>(a, 1), textOr(a, 2)); });
              })
      .method("byIndicesHelper",
              [](C& c, rt::Args a) {
                return appendInto(a, [&](std::vector<int32_t>& t) {
                  c.byIndicesHelper(t, textOr(a, 1), list<int32_t>(a, 2), textOr(a, 3));
                });
              })
      .method("byStringIndicesHelper",
              [](C& c, rt::Args a) {
                return appendInto(a, [&](std::vector<int32_t>& t) {
                  c.byStringIndicesHelper(t, textOr(a, 1), list<std::string>(a, 2), textOr(a, 3));
                });
              })
      .method("byNamesHelper",
              [](C& c, rt::Args a) {
                return appendInto(a, [&](std::vector<int32_t>& t) { c.byNamesHelper(t, list<std::string>(a, 1)); });
              })
      // The frame's position in the sprite's frame list (identity), -1 when absent.
      .method("getFrameIndex", [](C& c, rt::Args a) {
        // Frame identity can be looked up only in a real BkSprite's collection. Any other target,
        // a null one, or a sprite without frames gives -1.
        auto* sprite = dynamic_cast<BkSprite*>(c.sprite());
        auto frame = rt::fromDynamic<rt::Ref<BkFrame>>(a.empty() ? rt::Dynamic() : a[0]);
        return rt::Dynamic(sprite && sprite->frames ? sprite->frames->getFrameIndex(frame) : -1);
      })
      .method("findSpriteFrame", [](C& c, rt::Args a) {
        return rt::Dynamic(c.findSpriteFrame(textOr(a, 0), integer(a, 1), textOr(a, 2)));
      });
}

void registerController() {
  using C = BkAnimationController;
  // Kept in a named variable because registerBuilding adds further methods to the same class after
  // the chain below.
  rt::ClassBuilder<C> builder("brindlekit.animation.BkAnimationController");
  // _sprite, _curAnim, _prerotated and frames are given a getter only. _curAnim goes through
  // get_curAnim just as curAnim does, so both names show the same animation.
  builder
      .factory([](rt::Args args) -> rt::Ref<rt::Object> {
        // Casts from the object to the interface it may implement. An object that does not
        // implement it gives null, and the controller is then made with a null target.
        auto* sprite = dynamic_cast<IBkAnimationTarget*>(object<rt::Object>(args, 0).get());
        return rt::make<C>(sprite);
      })
      .accessor("_sprite", [](rt::Object& o) { return objectOf(static_cast<C&>(o).sprite()); })
      .accessor("_curAnim", [](rt::Object& o) { return rt::Dynamic(static_cast<C&>(o).get_curAnim()); })
      .accessor("_prerotated", [](rt::Object& o) { return rt::Dynamic(static_cast<C&>(o).prerotated()); })
      .accessor("_animations", &animationTable, &setAnimationTable)
      .accessor("callback", &frameCallback, &setFrameCallback)
      .accessor("finishCallback", &finishCallback, &setFinishCallback)
      .accessor<&C::get_curAnim, &C::set_curAnim>("curAnim")
      .accessor(
          "name", [](rt::Object& o) { return nameOf(static_cast<C&>(o).get_name()); },
          [](rt::Object& o, const rt::Dynamic& v) {
            // Uses the value's text form, so this write does not insist on a string as the
            // frameName one does. Null is passed on as no name.
            static_cast<C&>(o).set_name(v.isNull() ? std::nullopt : std::optional<std::string>(v.toString()));
          })
      .accessor(
          "frameName", [](rt::Object& o) { return nameOf(static_cast<C&>(o).get_frameName()); },
          [](rt::Object& o, const rt::Dynamic& v) { static_cast<C&>(o).set_frameName(rt::fromDynamic<std::string>(v)); })
      .accessor<&C::get_frameIndex, &C::set_frameIndex>("frameIndex")
      .accessor<&C::get_paused, &C::set_paused>("paused")
      .accessor<&C::get_finished, &C::set_finished>("finished")
      .accessor<&C::get_frames>("frames")
      .method("get_curAnim", [](C& c, rt::Args) { return rt::Dynamic(c.get_curAnim()); })
      .method("set_curAnim",
              [](C& c, rt::Args args) { return rt::Dynamic(c.set_curAnim(object<BkAnimation>(args, 0))); })
      .method("get_name", [](C& c, rt::Args) { return nameOf(c.get_name()); })
      .method("set_name",
              [](C& c, rt::Args args) {
                auto name = text(args, 0);
                // The view points into the local name, which therefore has to outlive the call.
                c.set_name(name ? std::optional<std::string_view>(*name) : std::nullopt);
                // Returns the name that was asked for, as an assignment would, and not what the
                // controller holds afterwards.
                return nameOf(name);
              })
      .method("get_paused", [](C& c, rt::Args) { return rt::Dynamic(c.get_paused()); })
      .method("set_paused", [](C& c, rt::Args args) { return rt::Dynamic(c.set_paused(flag(args, 0))); })
      .method("get_finished", [](C& c, rt::Args) { return rt::Dynamic(c.get_finished()); })
      .method("set_finished", [](C& c, rt::Args args) { return rt::Dynamic(c.set_finished(flag(args, 0))); })
      .method("get_frameIndex", [](C& c, rt::Args) { return rt::Dynamic(c.get_frameIndex()); })
      .method("set_frameIndex", [](C& c, rt::Args args) { return rt::Dynamic(c.set_frameIndex(integer(args, 0))); })
      .method("get_frames", [](C& c, rt::Args) { return rt::Dynamic(c.get_frames()); })
      .method("get_frameName", [](C& c, rt::Args) { return nameOf(c.get_frameName()); })
      .method("set_frameName",
              [](C& c, rt::Args args) {
                auto name = text(args, 0);
                // Without a name the shown frame is left alone and the result is null.
                if (name) c.set_frameName(*name);
                return name ? rt::Dynamic(*name) : rt::Dynamic();
              })
      .method("play",
              [](C& c, rt::Args args) {
                auto name = text(args, 0);
                // A missing name is passed as no name, not as an empty one, so the controller can
                // treat the two differently. The start frame falls back to 0.
                c.play(name ? std::optional<std::string_view>(*name) : std::nullopt, flag(args, 1), flag(args, 2),
                       integer(args, 3));
                return rt::Dynamic();
              })
      .method("getByName", [](C& c, rt::Args args) { return rt::Dynamic(c.getByName(text(args, 0).value_or(""))); })
      .method("remove",
              [](C& c, rt::Args args) {
                // Without a name nothing is removed, whereas getByName above looks up the empty
                // string in that case.
                if (auto name = text(args, 0)) c.remove(*name);
                return rt::Dynamic();
              })
      .method("fireCallback", [](C& c, rt::Args) { c.fireCallback(); return rt::Dynamic(); })
      .method("fireFinishCallback",
              [](C& c, rt::Args args) {
                c.fireFinishCallback(textOr(args, 0));
                return rt::Dynamic();
              })
      .method("createPrerotated",
              [](C& c, rt::Args args) {
                c.createPrerotated(object<C>(args, 0).get());
                return rt::Dynamic();
              })
      .method("copyFrom",
              [](C& c, rt::Args args) { return rt::Dynamic(rt::refOf(c.copyFrom(object<C>(args, 0).get()))); })
      .method("pause", [](C& c, rt::Args) { c.pause(); return rt::Dynamic(); })
      .method("resume", [](C& c, rt::Args) { c.resume(); return rt::Dynamic(); })
      .method("stop", [](C& c, rt::Args) { c.stop(); return rt::Dynamic(); })
      .method("reset", [](C& c, rt::Args) { c.reset(); return rt::Dynamic(); })
      .method("finish", [](C& c, rt::Args) { c.finish(); return rt::Dynamic(); })
      .method("reverse", [](C& c, rt::Args) { c.reverse(); return rt::Dynamic(); })
      .method("randomFrame", [](C& c, rt::Args) { c.randomFrame(); return rt::Dynamic(); })
      .method("clearAnimations", [](C& c, rt::Args) { c.clearAnimations(); return rt::Dynamic(); })
      .method("clearPrerotated", [](C& c, rt::Args) { c.clearPrerotated(); return rt::Dynamic(); })
      .method("destroyAnimations", [](C& c, rt::Args) { c.destroyAnimations(); return rt::Dynamic(); })
      .method("update", [](C& c, rt::Args args) { c.update(number(args, 0)); return rt::Dynamic(); })
      .method("destroy", [](C& c, rt::Args) { c.destroy(); return rt::Dynamic(); });
  // Passing the same builder puts these operations on the class registered above instead of
  // starting a second registration.
  registerBuilding(builder);
}

}  // namespace

void BkAnimationReflection::registerClasses() {
  // The controller is registered last, so finding it means the other three steps have already run.
  // A class added here should be registered before registerController, or this check would no
  // longer vouch for it.
  if (rt::ClassRegistry::instance().classOf<BkAnimationController>()) return;
  registerBase();
  registerAnimation();
  registerPrerotated();
  registerController();
}

}  // namespace brindlekit
