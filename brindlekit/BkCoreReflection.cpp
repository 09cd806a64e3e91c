// Registration of the core classes for access by name: the scripting
// bridge, the UI layouts, tweens and saved data read and write their fields
// this way. A write by name to a property runs its setter; a plain field is
// stored directly.
#include <algorithm>

#include "brindlekit/BkBasic.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/BkObjectKind.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/text/BkText.h"
#include "brindlekit/ui/BkBar.h"
#include "brindlekit/group/BkGroupIteratorObject.h"
#include "brindlekit/group/BkSpriteGroup.h"
#include "brindlekit/BkRenderMethod.h"
#include "brindlekit/system/ui/BkSoundTray.h"
#include "brindlekit/system/BkBGSprite.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/util/BkPath.h"
#include "brindlekit/graphics/atlas/BkAtlas.h"
#include "brindlekit/util/BkBitmapDataUtil.h"
#include "brindlekit/util/BkGradient.h"
#include "brindlekit/util/BkPath.h"
#include "brindlekit/util/BkStringUtil.h"
#include "brindlekit/ui/BkButton.h"
#include "brindlekit/ui/BkSpriteButton.h"
#include "brindlekit/addons/ui/BkUIReflection.h"
#include "brindlekit/animation/BkAnimationReflection.h"
#include "brindlekit/graphics/BkGraphicsReflection.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/frames/BkImageFrame.h"
#include "brindlekit/math/BkMathReflection.h"
#include "brindlekit/tweens/BkMotionReflection.h"
#include "brindlekit/util/BkColorReflection.h"
#include "brindlekit/util/BkUtilReflection.h"
#include "brindlekit/input/BkKeyManager.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/input/BkSwipe.h"
#include "brindlekit/input/actions/BkActionManager.h"
#include "brindlekit/input/gamepad/BkGamepadManager.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "brindlekit/input/touch/BkTouchManager.h"
#include "brindlekit/math/BkCallbackPoint.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/tweens/BkTweenReflection.h"
#include "brindlekit/util/BkBaseSignal.h"
#include "brindlekit/BkState.h"
#include "brindlekit/BkSubState.h"
#include "brindlekit/BkTypedGroupBase.h"
#include "brindlekit/system/debug/DebugReflection.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/system/frontEnds/InputFrontEnd.h"
#include "brindlekit/system/frontEnds/InputPluginFrontEnds.h"
#include "brindlekit/system/frontEnds/PluginFrontEnd.h"
#include "brindlekit/system/frontEnds/SignalFrontEnd.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/system/frontEnds/VCRFrontEnd.h"
#include "brindlekit/math/BkRandom.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/util/BkSave.h"
#include "brindlekit/system/frontEnds/BitmapLogFrontEnd.h"
#include "brindlekit/system/frontEnds/ConsoleFrontEnd.h"
#include "brindlekit/system/frontEnds/DebuggerFrontEnd.h"
#include "brindlekit/system/frontEnds/DiagnosticFrontEnds.h"
#include "brindlekit/system/frontEnds/LogFrontEnd.h"
#include "brindlekit/system/frontEnds/WatchFrontEnd.h"
#include "brindlekit/system/BkSystemReflection.h"
#include "brindlekit/system/scaleModes/BaseScaleMode.h"
#include "brindlekit/system/scaleModes/ScaleModeReflection.h"
#include "brindlekit/tile/BkBaseTilemap.h"
#include "brindlekit/tile/BkTileblock.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"

namespace brindlekit {

namespace {
// Each registration routine builds one class description in the runtime's registry, and
// BkG::registerClasses runs them all in an order that puts base classes before derived ones. The
// helpers here turn loosely typed arguments into C++ values, filling in defaults for missing ones,
// and give C++-only data such as optionals, callbacks, factories and camera lists a form that can
// be read and written by name. A registration function returns early when its class is already
// known, so a derived class can call its base's registration first without registering it twice.
// Group functions work through walk on the live group, so calls by name act on the same members as
// C++ code does.
rt::Dynamic none() { return rt::Dynamic(); }
// Both a missing argument and an explicit null give the fallback, so a caller can skip a middle
// argument by passing null. For example, sort reads its order with number(a, 1, -1), which yields
// -1 for one argument and 1 for (f, 1).
double number(rt::Args a, size_t i, double fallback = 0) {
  return i < a.size() && !a[i].isNull() ? rt::fromDynamic<double>(a[i]) : fallback;
}
// Same rule as number(): missing and null both mean the fallback. That is how forEach(f) runs
// without recursion, since flag(a, 1) finds no second argument and returns false.
bool flag(rt::Args a, size_t i, bool fallback = false) {
  return i < a.size() && !a[i].isNull() ? rt::fromDynamic<bool>(a[i]) : fallback;
}

// The guard at the top of the registration functions. The registry answers null for a type until
// its ClassBuilder has run, so a non-null answer means the work is done.
template <class T>
bool registered() {
  return rt::ClassRegistry::instance().classOf<T>() != nullptr;
}

// A camera list as an array value, and back.
rt::Dynamic cameraListValue(const BkCameraListRef& list) {
  // A missing list reads as null rather than as an empty array, which keeps "no list set" distinct
  // from "a list with no cameras".
  if (!list) return rt::Dynamic();
  return rt::toDynamic(*list);
}
// The inverse of cameraListValue: null becomes a null pointer, and an array becomes a newly
// allocated list, so an empty array still gives a non-null, empty list.
BkCameraListRef cameraListFrom(const rt::Dynamic& value) {
  if (value.isNull()) return nullptr;
  return std::make_shared<BkCameraList>(rt::fromDynamic<BkCameraList>(value));
}
// Reads through get_cameras() and not the _cameras field, so the caller sees whatever the getter
// resolves. BkBasic also registers _cameras on its own for the raw value.
rt::Dynamic cameraListOf(rt::Object& o) { return cameraListValue(static_cast<BkBasic&>(o).get_cameras()); }
void setCameraListOf(rt::Object& o, const rt::Dynamic& v) { static_cast<BkBasic&>(o).set_cameras(cameraListFrom(v)); }

// Registered with no matching setter, so the member list can be read by name but not replaced. A
// group whose list is gone reads as null.
rt::Dynamic membersOf(rt::Object& o) {
  auto& group = static_cast<BkTypedGroupBase&>(o);
  return group.members ? rt::toDynamic(*group.members) : rt::Dynamic();
}

// forEach* by name: the function gets each member passing the test, and with
// `recurse` the members of member groups too.
template <class Test>
void eachMember(BkTypedGroupBase& group, const rt::Dynamic& function, bool recurse, Test test) {
  // A value that is not a function ends the call before the walk starts, so passing null is a
  // no-op and not an error.
  if (!function.isFunction()) return;
  group.walk([&](BkBasic* member) {
    // Without recurse this stays null for every member, and a nested group is then treated like
    // any other member.
    BkTypedGroupBase* inner = recurse ? BkTypedGroupBase::resolveGroup(member) : nullptr;
    // Nested members come before the group that holds them. With members [A, G] and G holding [B,
    // C], a recursive forEach calls the function with A, B, C and then G.
    if (inner) eachMember(*inner, function, recurse, test);
    // The test controls the call for this member but not the descent above it, so the members of a
    // nested group are still visited when the group itself fails the test.
    if (test(*member)) function.asFunction()->call({rt::Dynamic(rt::refOf(member))});
  });
}

// recycle by name: a member that does not exist is revived and handed out;
// otherwise one made by the factory (a function, or a class made with no
// arguments) is added.
rt::Dynamic recycleByName(BkTypedGroupBase& group, rt::Args a) {
  // The conditional yields a temporary in either case, and binding it to a const reference keeps
  // it alive to the end of the function.
  const rt::Dynamic& maker = a.empty() ? rt::Dynamic() : a[0];
  // Reviving is the default: only a real boolean false as the third argument turns it off. Fewer
  // than three arguments, null or a number all leave it on.
  const bool revive = a.size() < 3 || !a[2].isBool() || a[2].asBool();
  // Only a class narrows the search below. With a factory function, or no maker, wanted is null
  // and the first member that does not exist is taken whatever its type.
  const rt::ClassInfo* wanted = maker.isClass() ? maker.asClass() : nullptr;
  rt::Ref<BkBasic> found;
  group.walk([&](BkBasic* member) {
    // The callback has no way to end the walk, so once a member is found the remaining ones are
    // skipped here. This keeps the first match from being overwritten by a later one.
    if (found || member->exists) return;
    if (!wanted || wanted->isInstance(*member)) found = rt::refOf(member);
  });
  // Reuse is settled before the maker is touched, so a factory function is not called while the
  // group still has a member to hand out.
  if (found) {
    if (revive) found->revive();
    return rt::Dynamic(found);
  }
  // Stays null when the maker is neither a function nor a class that can be created, and the
  // function then returns null with the group unchanged.
  rt::Ref<BkBasic> made;
  if (maker.isFunction()) made = rt::fromDynamic<rt::Ref<BkBasic>>(maker.asFunction()->call({}));
  if (wanted && wanted->canCreate()) made = rt::dynamicCast<BkBasic>(wanted->create({}));
  if (!made) return rt::Dynamic();
  // The new member goes in through the method registered as "add", looked up by name on the group
  // value, and not by a direct addBasic call. The result of add is not examined: the made member
  // is returned either way.
  rt::Dynamic groupValue(rt::refOf(&group));
  const std::vector<rt::Dynamic> addArgs{rt::Dynamic(made)};
  rt::Reflect::callMethod(groupValue, "add", addArgs);
  return rt::Dynamic(made);
}

// getFirstAvailable by name (class, force): the first member that does not
// exist, of the class when one is given; with `force` only of exactly it.
rt::Dynamic firstAvailableByName(BkTypedGroupBase& group, rt::Args a) {
  // A first argument that is not a class counts as no class at all, so the search then accepts any
  // member that does not exist.
  const rt::ClassInfo* wanted = !a.empty() && a[0].isClass() ? a[0].asClass() : nullptr;
  const bool force = flag(a, 1);
  // An exact match needs a class to compare with, so force without one gives null and does not
  // fall back to the first free member.
  if (force && !wanted) return none();
  rt::Ref<BkBasic> found;
  group.walk([&](BkBasic* member) {
    if (found || member->exists) return;
    // Both tests are needed for the two modes. With wanted set to BkSprite, a free BkBGSprite
    // passes isInstance because it is registered as derived from BkSprite, but with force the next
    // line rejects it since its own class differs.
    if (wanted && !wanted->isInstance(*member)) return;
    if (force && rt::ClassRegistry::instance().classOf(*member) != wanted) return;
    found = rt::refOf(member);
  });
  return found ? rt::Dynamic(found) : none();
}

// getRandom by name (startIndex, length): a random slot, as the typed group's.
rt::Dynamic randomMember(BkTypedGroupBase& group, rt::Args a) {
  // Gives null until the shared generator exists, as well as for a group without a member list.
  if (!group.members || !BkG::random) return none();
  // A negative start is raised to 0, and a fraction is cut off by the cast: -3 becomes 0 and 2.9
  // becomes 2.
  const int32_t start = std::max(0, static_cast<int32_t>(number(a, 0)));
  int32_t length = static_cast<int32_t>(number(a, 1));
  // A length that is omitted, zero or negative means the whole group length. In a group of 8,
  // getRandom() therefore asks for start 0 and length 8.
  if (length <= 0) length = group.length;
  const rt::Ref<BkBasic> member = BkG::random->getObject(*group.members, nullptr, start, length);
  // The slot picked may hold no member, in which case the result is null.
  return member ? rt::Dynamic(member) : none();
}

// sort by name: stable, by function(order, a, b) < 0.
void sortByName(BkTypedGroupBase& group, const rt::Dynamic& function, int32_t order) {
  // Nothing is reordered when the list is missing or the first argument is not a function.
  if (!group.members || !function.isFunction()) return;
  const rt::Ref<rt::Function>& compare = function.asFunction();
  std::stable_sort(group.members->begin(), group.members->end(),
                   [&](const rt::Ref<BkBasic>& x, const rt::Ref<BkBasic>& y) {
                     // Only the sign of the result matters: below zero puts x before y, while zero
                     // or above does not. Two members for which the function returns 0 both ways
                     // keep their present order. The function must rank members consistently,
                     // because std::stable_sort requires a strict weak ordering.
                     return compare->call({rt::Dynamic(order), rt::Dynamic(x), rt::Dynamic(y)}).toFloat() < 0;
                   });
}

// A sub-state's open and close callbacks as function values: a written
// function is kept and called with no arguments; null clears it.
template <auto Field>
rt::Dynamic callbackOf(rt::Object& o) {
  // Reading an unset callback gives null, so a script can test whether one is present.
  const BkSubState::Callback& callback = static_cast<BkSubState&>(o).*Field;
  if (!callback) return none();
  // The closure captures a copy of the callback and not a reference to the field. It keeps working
  // after the field is overwritten or the sub-state is gone, and it goes on calling the callback
  // that was set when it was read.
  return rt::Dynamic(rt::Function::closure([callback](rt::Args) {
    callback();
    return rt::Dynamic();
  }));
}
template <auto Field>
void setCallbackOf(rt::Object& o, const rt::Dynamic& v) {
  BkSubState::Callback& callback = static_cast<BkSubState&>(o).*Field;
  // Any value that is not a function clears the callback, not just null, and no error is raised.
  if (!v.isFunction()) {
    callback = nullptr;
    return;
  }
  // The function value is moved into the stored callback's own capture, so it stays alive as long
  // as the callback does. Whatever it returns is dropped.
  callback = [function = v.asFunction()] { function->call({}); };
}

// The first state's maker: reads as a function making a new one; takes a
// state class made with no arguments, or a function returning a state.
rt::Dynamic initialStateOf(rt::Object& o) {
  // The copy captured below means a function read here keeps making the same kind of state even if
  // _initialState is assigned again later.
  const BkGame::StateFactory& factory = static_cast<BkGame&>(o)._initialState;
  if (!factory) return none();
  return rt::Dynamic(rt::Function::closure([factory](rt::Args) { return rt::Dynamic(factory()); }));
}
void setInitialStateOf(rt::Object& o, const rt::Dynamic& v) {
  BkGame::StateFactory& factory = static_cast<BkGame&>(o)._initialState;
  // A class that cannot be created with no arguments falls past this branch and, as it is no
  // function either, ends in the error below.
  if (v.isClass() && v.asClass()->canCreate()) {
    const rt::ClassInfo* type = v.asClass();
    // Assigning creates no state. The class is remembered, and each call of the factory creates a
    // new instance, so a restart does not get a used state back.
    factory = [type] { return rt::dynamicCast<BkState>(type->create({})); };
  } else if (v.isFunction()) {
    // The function runs on every factory call, and its result is converted to a state at that
    // moment, not when the property is written.
    factory = [function = v.asFunction()] { return rt::fromDynamic<rt::Ref<BkState>>(function->call({})); };
  } else {
    // Null lands here too. In contrast to the sub-state callbacks, this property cannot be cleared
    // by name, and a failed write leaves the earlier factory in place.
    throw rt::Error("BkGame._initialState takes a state class or a function making a state");
  }
}

// Unset (null) lets the camera decide.
rt::Dynamic pixelPerfectRenderOf(rt::Object& o) {
  // Three readings are possible: null for unset, or an explicit true or false. Turning unset into
  // false would lose the difference between "off" and "not decided here".
  const std::optional<bool>& value = static_cast<BkObject&>(o).pixelPerfectRender;
  return value ? rt::Dynamic(*value) : none();
}
void setPixelPerfectRenderOf(rt::Object& o, const rt::Dynamic& v) {
  // Goes through the setter and not the field, with null mapped to an empty optional, so writing
  // back a value that was just read restores the same setting.
  static_cast<BkObject&>(o).set_pixelPerfectRender(v.isNull() ? std::nullopt
                                                              : std::optional<bool>(rt::fromDynamic<bool>(v)));
}

// The tray class: any registered class that makes a BkSoundTray with no
// arguments (the tray is made when the volume first shows).
rt::Dynamic customSoundTrayOf(rt::Object& o) {
  // With no custom class set, the registered BkSoundTray class is returned, so a reader gets the
  // class in effect and need not handle an unset case.
  const rt::ClassInfo* custom = static_cast<BkGame&>(o)._customSoundTray;
  return rt::Dynamic(custom ? custom : rt::ClassRegistry::instance().classOf<BkSoundTray>());
}
void setCustomSoundTrayOf(rt::Object& o, const rt::Dynamic& v) {
  // The registry's entry for BkSoundTray is what candidates are measured against, so that class
  // has to be registered before this property is written.
  const rt::ClassInfo* tray = rt::ClassRegistry::instance().classOf<BkSoundTray>();
  const rt::ClassInfo* type = v.isClass() ? v.asClass() : nullptr;
  // Climbs the base chain until it meets the tray class or runs out. A class two levels below
  // BkSoundTray is accepted after two steps, BkSoundTray itself after none, and an unrelated class
  // ends with base null and is refused.
  const rt::ClassInfo* base = type;
  while (base && base != tray) base = base->base();
  // All three conditions are checked before anything is stored, so a refused value leaves the
  // current tray class unchanged.
  if (!type || !base || !type->canCreate()) {
    throw rt::Error("BkGame._customSoundTray takes a sound tray class that can be created, not " + v.toString());
  }
  static_cast<BkGame&>(o)._customSoundTray = type;
}

// Does not register its base class itself. BkG::registerClasses calls it directly after
// BkSprite::registerClass, and that order should be kept.
void registerBGSprite() {
  if (registered<BkBGSprite>()) return;
  rt::ClassBuilder<BkBGSprite, BkSprite>("brindlekit.system.BkBGSprite")
      .constructor<>()
      .method("draw", [](BkBGSprite& s, rt::Args) { s.draw(); return none(); });
}

// Called from BkGame::registerClass, whose _customSoundTray property looks this class up in the
// registry.
void registerSoundTray() {
  if (registered<BkSoundTray>()) return;
  using T = BkSoundTray;
  rt::ClassBuilder<T>("brindlekit.system.ui.BkSoundTray")
      .constructor<>()
      .field<&T::active>("active")
      .field<&T::_timer>("_timer")
      .field<&T::_width>("_width")
      .field<&T::_defaultScale>("_defaultScale")
      .method("show", [](T& t, rt::Args a) { t.show(flag(a, 0)); return none(); })
      .method("update", [](T& t, rt::Args a) { t.update(number(a, 0)); return none(); })
      .method("screenCenter", [](T& t, rt::Args) { t.screenCenter(); return none(); });
}

// Null until a render method has been chosen. After that it is an integer, the same form in which
// registerClasses stores the BkRenderMethod values, so the two can be compared directly.
rt::Dynamic renderMethodValue() {
  return BkG::renderMethod ? rt::Dynamic(static_cast<int32_t>(*BkG::renderMethod)) : none();
}

// Null while no game exists. It is registered without a setter, so the running game cannot be
// replaced by name.
rt::Dynamic gameValue() { return BkG::game ? rt::Dynamic(rt::refOf(BkG::game)) : rt::Dynamic(); }
rt::Ref<BkMouse> mouseValue() { return BkG::mouse; }
rt::Dynamic stateValue() { return rt::Dynamic(rt::refOf(BkG::get_state())); }
// This getter and drawRate exist to pair a plain static with its setter function: reading returns
// the stored number, while writing by name runs set_updateFramerate.
int32_t updateRate() { return BkG::updateFramerate; }
int32_t drawRate() { return BkG::drawFramerate; }
rt::Ref<BaseScaleMode> scaleModeValue() { return BkG::scaleMode; }
// Assigning the scale mode applies it at once, as the registry's setter does.
void setScaleMode(rt::Ref<BaseScaleMode> mode) { BkG::set_scaleMode(mode); }
}  // namespace

// Registered before any other class here, since objects, groups and states build on it. The guard
// on the first line lets each of them call it again at no cost.
void BkBasic::registerClass() {
  if (registered<BkBasic>()) return;
  using B = BkBasic;
  // The active, visible, alive and exists flags are bound together with their setters, so a write
  // by name has the same effects as the C++ call. The _cameras entry is the exception to watch: it
  // stores straight into the field and bypasses set_cameras, which the cameras entry goes through.
  rt::ClassBuilder<B>("brindlekit.BkBasic")
      .constructor<>()
      .field<&B::ID>("ID")
      .property<&B::active, &B::set_active>("active")
      .property<&B::visible, &B::set_visible>("visible")
      .property<&B::alive, &B::set_alive>("alive")
      .property<&B::exists, &B::set_exists>("exists")
      .field<&B::brindlekitType>("brindlekitType")
      .accessor<&B::get_camera, &B::set_camera>("camera")
      .accessor("cameras", &cameraListOf, &setCameraListOf)
      .accessor("_cameras", [](rt::Object& o) { return cameraListValue(static_cast<B&>(o)._cameras); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<B&>(o)._cameras = cameraListFrom(v); })
      .method<&B::set_visible>("set_visible")
      .method<&B::set_active>("set_active")
      .method<&B::set_exists>("set_exists")
      .method<&B::set_alive>("set_alive")
      .method<&B::get_camera>("get_camera")
      .method<&B::set_camera>("set_camera")
      .method("get_cameras", [](B& b, rt::Args) { return cameraListValue(b.get_cameras()); })
      .method("set_cameras", [](B& b, rt::Args a) { return cameraListValue(b.set_cameras(cameraListFrom(a[0]))); })
      .method("destroy", [](B& b, rt::Args) { b.destroy(); return none(); })
      .method("kill", [](B& b, rt::Args) { b.kill(); return none(); })
      .method("revive", [](B& b, rt::Args) { b.revive(); return none(); })
      .method("update", [](B& b, rt::Args a) { b.update(number(a, 0)); return none(); })
      .method("draw", [](B& b, rt::Args) { b.draw(); return none(); })
      .method("toString", [](B& b, rt::Args) { return rt::Dynamic(b.toString()); })
      .staticField<&B::idEnumerator>("idEnumerator");
}

void BkObject::registerClass() {
  if (registered<BkObject>()) return;
  // The base is registered first, so BkObject can be registered on its own without relying on the
  // order in registerClasses.
  BkBasic::registerClass();
  using O = BkObject;
  // Position, size, angle and the other entries bound as properties run their setters on a write.
  // Motion values such as velocity and drag are plain fields, so writing them by name stores the
  // value and does nothing more.
  rt::ClassBuilder<O, BkBasic>("brindlekit.BkObject")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // Missing arguments become 0, so creating an object with (10, 20) places it at x 10, y 20
        // with width and height 0.
        return rt::make<O>(number(a, 0), number(a, 1), number(a, 2), number(a, 3));
      })
      .property<&O::x, &O::set_x>("x")
      .property<&O::y, &O::set_y>("y")
      .property<&O::width, &O::set_width, &O::get_width>("width")
      .property<&O::height, &O::set_height, &O::get_height>("height")
      .property<&O::angle, &O::set_angle>("angle")
      .property<&O::moves, &O::set_moves>("moves")
      .property<&O::immovable, &O::set_immovable>("immovable")
      .property<&O::path, &O::set_path>("path")
      .accessor<&O::get_solid, &O::set_solid>("solid")
      .method("get_pixelPerfectRender",
              [](O& o, rt::Args) { return o.pixelPerfectRender ? rt::Dynamic(*o.pixelPerfectRender) : none(); })
      .method("set_pixelPerfectRender",
              [](O& o, rt::Args a) {
                // Calling with no argument means the same as passing null: the setting goes back
                // to unset.
                return rt::Dynamic(o.set_pixelPerfectRender(a.empty() || a[0].isNull() ? std::nullopt
                                                                                       : std::optional<bool>(a[0].asBool())));
              })
      .accessor("pixelPerfectRender", &pixelPerfectRenderOf, &setPixelPerfectRenderOf)
      .field<&O::pixelPerfectPosition>("pixelPerfectPosition")
      .field<&O::scrollFactor>("scrollFactor")
      .field<&O::velocity>("velocity")
      .field<&O::acceleration>("acceleration")
      .field<&O::drag>("drag")
      .field<&O::maxVelocity>("maxVelocity")
      .field<&O::last>("last")
      .field<&O::mass>("mass")
      .field<&O::elasticity>("elasticity")
      .field<&O::angularVelocity>("angularVelocity")
      .field<&O::angularAcceleration>("angularAcceleration")
      .field<&O::angularDrag>("angularDrag")
      .field<&O::maxAngular>("maxAngular")
      .field<&O::health>("health")
      .field<&O::touching>("touching")
      .field<&O::wasTouching>("wasTouching")
      .property<&O::allowCollisions, &O::set_allowCollisions>("allowCollisions")
      .field<&O::collisonXDrag>("collisonXDrag")
      .field<&O::_point>("_point")
      .field<&O::_rect>("_rect")
      .method("setPosition", [](O& o, rt::Args a) { o.setPosition(number(a, 0), number(a, 1)); return none(); })
      .method("initVars", [](O& o, rt::Args) { o.initVars(); return none(); })
      .method("getBoundingBox", [](O& o, rt::Args a) {
        // A bounding box depends on a camera, so without one the result is null. Unlike isOnScreen
        // and isPixelPerfectRender below, no null camera is passed on.
        BkCamera* camera = a.empty() ? nullptr : rt::fromDynamic<BkCamera*>(a[0]);
        return camera ? rt::Dynamic(o.getBoundingBox(*camera)) : none();
      })
      .method("isPixelPerfectRender", [](O& o, rt::Args a) {
        return rt::Dynamic(o.isPixelPerfectRender(a.empty() ? nullptr : rt::fromDynamic<BkCamera*>(a[0])));
      })
      .method<&O::set_path>("set_path")
      .method<&O::get_solid>("get_solid")
      .method<&O::set_solid>("set_solid")
      .method("setSize", [](O& o, rt::Args a) { o.setSize(number(a, 0), number(a, 1)); return none(); })
      .method("reset", [](O& o, rt::Args a) { o.reset(number(a, 0), number(a, 1)); return none(); })
      .method("updateMotion", [](O& o, rt::Args a) { o.updateMotion(number(a, 0)); return none(); })
      .method("getPosition", [](O& o, rt::Args) { return rt::Dynamic(o.getPosition()); })
      .method("getMidpoint", [](O& o, rt::Args) { return rt::Dynamic(o.getMidpoint()); })
      .method("getHitbox", [](O& o, rt::Args) { return rt::Dynamic(o.getHitbox()); })
      .method("isOnScreen", [](O& o, rt::Args a) {
        return rt::Dynamic(o.isOnScreen(a.empty() ? nullptr : rt::fromDynamic<BkCamera*>(a[0])));
      })
      .method("inWorldBounds", [](O& o, rt::Args) { return rt::Dynamic(o.inWorldBounds()); })
      .method("getScreenPosition", [](O& o, rt::Args a) {
        // Both arguments are optional: a missing point is converted from null and a missing camera
        // is passed as a null pointer, leaving the defaults to getScreenPosition.
        return rt::Dynamic(o.getScreenPosition(rt::fromDynamic<rt::Ref<BkPoint>>(a.empty() ? none() : a[0]),
                                               a.size() > 1 ? rt::fromDynamic<BkCamera*>(a[1]) : nullptr));
      })
      .method("screenCenter", [](O& o, rt::Args a) {
        // The axes arrive as a plain integer and are cast to BkAxes. An omitted or null argument
        // selects 2, so 2 must stay the value of the intended default if that enum is ever
        // renumbered.
        const int32_t axes = a.empty() || a[0].isNull() ? 2 : rt::fromDynamic<int32_t>(a[0]);
        o.screenCenter(static_cast<BkAxes>(axes));
        // Returns the object itself, so a script can chain another call onto it.
        return rt::Dynamic(rt::refOf(&o));
      })
      .method("hurt", [](O& o, rt::Args a) { o.hurt(number(a, 0)); return none(); })
      .method("isTouching", [](O& o, rt::Args a) { return rt::Dynamic(o.isTouching(static_cast<int32_t>(number(a, 0)))); })
      .method("justTouched", [](O& o, rt::Args a) { return rt::Dynamic(o.justTouched(static_cast<int32_t>(number(a, 0)))); })
      .staticField<&O::defaultPixelPerfectPosition>("defaultPixelPerfectPosition")
      .staticField<&O::SEPARATE_BIAS>("SEPARATE_BIAS");
}

void BkTypedGroupBase::registerClass() {
  if (registered<BkTypedGroupBase>()) return;
  BkBasic::registerClass();
  using G = BkTypedGroupBase;
  // The registered name differs from the C++ type name, and scripts must use the registered one.
  // members, memberAdded and memberRemoved have no setter and are read-only by name, whereas the
  // underscored signal fields can be stored to directly.
  rt::ClassBuilder<G, BkBasic>("brindlekit.group.BkTypedGroup")
      .property<&G::maxSize, &G::set_maxSize>("maxSize")
      .field<&G::length>("length")
      .field<&G::_marker>("_marker")
      .accessor<&G::get_memberAdded>("memberAdded")
      .accessor<&G::get_memberRemoved>("memberRemoved")
      .accessor("members", &membersOf)
      .field<&G::_memberAdded>("_memberAdded")
      .field<&G::_memberRemoved>("_memberRemoved")
      .method<&G::set_maxSize>("set_maxSize")
      .method("getFirstAvailable", [](G& g, rt::Args a) { return firstAvailableByName(g, a); })
      .method("getRandom", [](G& g, rt::Args a) { return randomMember(g, a); })
      .method("iterator", [](G& g, rt::Args a) {
        // The iterator receives the group's member list and the optional first argument, or null
        // when there is none.
        return rt::Dynamic(rt::make<BkGroupIteratorObject>(g.members, a.empty() ? none() : a[0]));
      })
      .method("forEachOfType", [](G& g, rt::Args a) {
        // The class comes first here, which shifts the function to the second argument and recurse
        // to the third, one place later than in the other forEach methods. Without a class nothing
        // is called.
        const rt::ClassInfo* type = !a.empty() && a[0].isClass() ? a[0].asClass() : nullptr;
        if (!type) return none();
        eachMember(g, a.size() > 1 ? a[1] : none(), flag(a, 2), [type](BkBasic& m) { return type->isInstance(m); });
        return none();
      })
      .method("get_members", [](G& g, rt::Args) { return g.members ? rt::toDynamic(*g.members) : none(); })
      .method("recycle", [](G& g, rt::Args a) { return recycleByName(g, a); })
      .method("sort", [](G& g, rt::Args a) {
        // The order defaults to -1 and is handed unchanged to the compare function as its first
        // argument, so that function decides what it means.
        sortByName(g, a.empty() ? none() : a[0], static_cast<int32_t>(number(a, 1, -1)));
        return none();
      })
      .method("forEach", [](G& g, rt::Args a) {
        // The test accepts everything, so members that are dead or do not exist are included.
        eachMember(g, a.empty() ? none() : a[0], flag(a, 1), [](BkBasic&) { return true; });
        return none();
      })
      .method("forEachAlive", [](G& g, rt::Args a) {
        // Both flags are required: a member that is alive but does not exist is skipped.
        eachMember(g, a.empty() ? none() : a[0], flag(a, 1), [](BkBasic& m) { return m.exists && m.alive; });
        return none();
      })
      .method("forEachDead", [](G& g, rt::Args a) {
        // Looks at alive alone, so this is not the exact opposite of forEachAlive. A member that
        // is alive but does not exist is visited by neither.
        eachMember(g, a.empty() ? none() : a[0], flag(a, 1), [](BkBasic& m) { return !m.alive; });
        return none();
      })
      .method("forEachExists", [](G& g, rt::Args a) {
        // Ignores alive, so a dead member that still exists is visited here and by forEachDead as
        // well.
        eachMember(g, a.empty() ? none() : a[0], flag(a, 1), [](BkBasic& m) { return m.exists; });
        return none();
      })
      .method("add", [](G& g, rt::Args a) { return rt::Dynamic(g.addBasic(rt::fromDynamic<rt::Ref<BkBasic>>(a[0]))); })
      .method("insert", [](G& g, rt::Args a) {
        // The position is cut to a whole number and is 0 when null, which asks for insertion at
        // the front.
        return rt::Dynamic(g.insertBasic(static_cast<int32_t>(number(a, 0)), rt::fromDynamic<rt::Ref<BkBasic>>(a[1])));
      })
      .method("remove", [](G& g, rt::Args a) {
        // The second argument defaults to false when it is left out.
        return rt::Dynamic(g.removeBasic(rt::fromDynamic<rt::Ref<BkBasic>>(a[0]), flag(a, 1)));
      })
      .method("replace", [](G& g, rt::Args a) {
        return rt::Dynamic(
            g.replaceBasic(rt::fromDynamic<rt::Ref<BkBasic>>(a[0]), rt::fromDynamic<rt::Ref<BkBasic>>(a[1])));
      })
      .method("clear", [](G& g, rt::Args) { g.clear(); return none(); })
      .method("getFirstNull", [](G& g, rt::Args) { return rt::Dynamic(g.getFirstNull()); })
      .method("getFirstExisting", [](G& g, rt::Args) { return rt::Dynamic(g.getFirstExisting()); })
      .method("getFirstAlive", [](G& g, rt::Args) { return rt::Dynamic(g.getFirstAlive()); })
      .method("getFirstDead", [](G& g, rt::Args) { return rt::Dynamic(g.getFirstDead()); })
      .method("countLiving", [](G& g, rt::Args) { return rt::Dynamic(g.countLiving()); })
      .method("countDead", [](G& g, rt::Args) { return rt::Dynamic(g.countDead()); });
}

void BkState::registerClass() {
  if (registered<BkState>()) return;
  BkTypedGroupBase::registerClass();
  using S = BkState;
  // subStateOpened and subStateClosed are read through their getters and have no setter, while the
  // underscored fields expose the stored signals. Writing subState or _requestedSubState only
  // stores the reference; openSubState, closeSubState and resetSubState are the calls that run the
  // state's own logic.
  rt::ClassBuilder<S, BkTypedGroupBase>("brindlekit.BkState")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> { return rt::make<S>(static_cast<int32_t>(number(a, 0))); })
      .field<&S::persistentUpdate>("persistentUpdate")
      .field<&S::persistentDraw>("persistentDraw")
      .field<&S::destroySubStates>("destroySubStates")
      .field<&S::subState>("subState")
      .field<&S::_requestedSubState>("_requestedSubState")
      .field<&S::_requestSubStateReset>("_requestSubStateReset")
      .accessor<&S::get_bgColor, &S::set_bgColor>("bgColor")
      .accessor<&S::get_subStateOpened>("subStateOpened")
      .accessor<&S::get_subStateClosed>("subStateClosed")
      .field<&S::_subStateOpened>("_subStateOpened")
      .field<&S::_subStateClosed>("_subStateClosed")
      .method<&S::get_bgColor>("get_bgColor")
      .method<&S::set_bgColor>("set_bgColor")
      .method("switchTo", [](S& s, rt::Args a) {
        // An omitted argument is converted from null and still passed to switchTo, whose answer is
        // returned to the caller.
        return rt::Dynamic(s.switchTo(rt::fromDynamic<rt::Ref<BkState>>(a.empty() ? rt::Dynamic() : a[0])));
      })
      .method("create", [](S& s, rt::Args) { s.create(); return none(); })
      .method("openSubState", [](S& s, rt::Args a) {
        // Leaving the argument out is the same as passing null.
        s.openSubState(rt::fromDynamic<rt::Ref<BkSubState>>(a.empty() ? rt::Dynamic() : a[0]));
        return none();
      })
      .method("closeSubState", [](S& s, rt::Args) { s.closeSubState(); return none(); })
      .method("resetSubState", [](S& s, rt::Args) { s.resetSubState(); return none(); })
      .method("tryUpdate", [](S& s, rt::Args a) { s.tryUpdate(number(a, 0)); return none(); })
      .method<&S::onResize>("onResize")
      .method<&S::onFocus>("onFocus")
      .method<&S::onFocusLost>("onFocusLost");
}

void BkSubState::registerClass() {
  if (registered<BkSubState>()) return;
  BkState::registerClass();
  using S = BkSubState;
  rt::ClassBuilder<S, BkState>("brindlekit.BkSubState")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // Read as an unsigned 32-bit value and not through number() and a signed cast, so a value
        // with the top bit set, such as 0xFF000000, fits. Omitted or null gives 0.
        return rt::make<S>(a.empty() || a[0].isNull() ? 0u : rt::fromDynamic<uint32_t>(a[0]));
      })
      .field<&S::_bgColor>("_bgColor")
      .accessor("openCallback", &callbackOf<&BkSubState::openCallback>, &setCallbackOf<&BkSubState::openCallback>)
      .accessor("closeCallback", &callbackOf<&BkSubState::closeCallback>, &setCallbackOf<&BkSubState::closeCallback>)
      // The parent holds the sub-state, so the back-pointer is read-only.
      .accessor("_parentState",
                [](rt::Object& o) {
                  // The stored pointer is plain and may be null when the sub-state has no parent,
                  // so it is checked before a reference is made from it.
                  BkState* parent = static_cast<BkSubState&>(o)._parentState;
                  return parent ? rt::Dynamic(rt::refOf(parent)) : none();
                })
      .field<&S::_bgSprite>("_bgSprite")
      .field<&S::_created>("_created")
      .method("close", [](S& s, rt::Args) { s.close(); return none(); });
}

void BkGame::registerClass() {
  if (registered<BkGame>()) return;
  // The tray class must be in the registry before _customSoundTray is used. Without it the
  // setter's search would find no tray class to stop at and would refuse every value.
  registerSoundTray();
  using G = BkGame;
  // Neither a constructor nor a factory is declared, unlike for the state classes. Most entries
  // are plain fields, so writing _state or _requestedState by name only stores a reference;
  // switchState is the method that acts on it. soundTray belongs to the sound front end and reads
  // as null until that exists.
  rt::ClassBuilder<G>("brindlekit.BkGame")
      .field<&G::focusLostFramerate>("focusLostFramerate")
      .field<&G::ticks>("ticks")
      .field<&G::filtersEnabled>("filtersEnabled")
      .field<&G::_gameJustStarted>("_gameJustStarted")
      .field<&G::_state>("_state")
      .field<&G::_total>("_total")
      .field<&G::_startTime>("_startTime")
      .field<&G::_accumulator>("_accumulator")
      .field<&G::_elapsedMS>("_elapsedMS")
      .field<&G::_stepMS>("_stepMS")
      .field<&G::_stepSeconds>("_stepSeconds")
      .field<&G::_maxAccumulation>("_maxAccumulation")
      .field<&G::_lostFocus>("_lostFocus")
      .field<&G::_skipSplash>("_skipSplash")
      .field<&G::_startFullscreen>("_startFullscreen")
      .field<&G::_requestedState>("_requestedState")
      .field<&G::_resetGame>("_resetGame")
      .field<&G::getTimer>("getTimer")
      .accessor("_initialState", &initialStateOf, &setInitialStateOf)
      .field<&G::_filters>("_filters")
      // The mouse listens on it, so it is not replaced.
      .accessor("_inputContainer", [](rt::Object& o) { return rt::Dynamic(static_cast<G&>(o)._inputContainer); })
      // The sound front end makes and keeps the volume overlay.
      .accessor("soundTray", [](rt::Object&) { return BkG::sound ? rt::toDynamic(BkG::sound->soundTray) : none(); })
      .method("setFilters", [](G& g, rt::Args a) {
        // The whole array is converted to a typed list before the call, so setFilters receives a
        // complete new list.
        g.setFilters(rt::fromDynamic<std::vector<rt::Ref<display::BitmapFilter>>>(a.empty() ? none() : a[0]));
        return none();
      })
      .accessor("_customSoundTray", &customSoundTrayOf, &setCustomSoundTrayOf)
      .method("onEnterFrame", [](G& g, rt::Args) { g.onEnterFrame(); return none(); })
      .method<&G::create>("create")
      .method<&G::onFocus>("onFocus")
      .method<&G::onFocusLost>("onFocusLost")
      .method<&G::onResize>("onResize")
      .method<&G::resetGame>("resetGame")
      .method<&G::switchState>("switchState")
      .method<&G::gameStart>("gameStart")
      .method<&G::step>("step")
      .method<&G::update>("update")
      .method<&G::updateElapsed>("updateElapsed")
      .method<&G::updateInput>("updateInput")
      .method<&G::draw>("draw")
      .method<&G::handleReplayRequests>("handleReplayRequests")
      .method("getTicks", [](G& g, rt::Args) { return rt::Dynamic(g.getTicks()); })
      .method("resizeGame", [](G& g, rt::Args a) {
        // Fractions are cut off, so 800.9 becomes 800, and a missing size becomes 0.
        g.resizeGame(static_cast<int32_t>(number(a, 0)), static_cast<int32_t>(number(a, 1)));
        return none();
      });
}

void BkG::registerClasses() {
  // From here down the order matters: a class that others derive from is registered ahead of them.
  // Put a new class after its base.
  BkBasic::registerClass();
  BkObject::registerClass();
  BkTypedGroupBase::registerClass();
  BkGroupIteratorObject::registerClass();
  BkState::registerClass();
  BkSubState::registerClass();
  BkGame::registerClass();
  BkCamera::registerClass();
  BkSprite::registerClass();
  // Has to stay after BkSprite, which it names as its base but does not register.
  registerBGSprite();
  BkText::registerClass();
  BkBar::registerClass();
  BkSpriteGroup::registerClass();
  BkGradient::registerClass();
  BkBitmapDataUtil::registerClass();
  BkAtlas::registerClass();
  BitmapFrontEnd::registerClass();
  InputPluginFrontEnds::registerClasses();
  BkButton::registerClass();
  BkSpriteButton::registerClass();
  BkPoint::registerClass();
  BkCallbackPoint::registerClass();
  BkRect::registerClass();
  BkRandom::registerClass();
  BkBaseSignal::registerClasses();
  BkTweenReflection::registerClasses();
  BkMotionReflection::registerClasses();
  BkAnimationReflection::registerClasses();
  BkGraphicsReflection::registerClasses();
  BkImageFrame::registerClass();
  BkMathReflection::registerClasses();
  BkColorReflection::registerClasses();
  BkUtilReflection::registerClasses();
  BkKeyManager::registerClasses();
  BkMouse::registerClasses();
  BkTouchManager::registerClasses();
  BkActionManager::registerClasses();
  BkGamepadManager::registerClasses();
  DiagnosticFrontEnds::registerClasses();
  BkSound::registerClasses();
  BkStringUtil::registerClass();
  BkPath::registerClass();
  BkSystemReflection::registerClasses();
  ScaleModeReflection::registerClasses();
  BkUIReflection::registerClasses();
  DebugReflection::registerClasses();
  // Everything above relies on its own checks and is called each time, while everything below has
  // no check of its own here and is covered by this one. BkG therefore stands as the marker that
  // the enums, the globals and the closing registrations have been done.
  if (registered<BkG>()) return;
  // Values are stored as 32-bit integers taken from the C++ constants, so renumbering the
  // constants carries over to scripts without a change here.
  rt::ClassRegistry::instance()
      .addEnum("brindlekit.BkObjectKind")
      .value("KIND_NONE", rt::Dynamic(static_cast<int32_t>(KIND_NONE)))
      .value("KIND_OBJECT", rt::Dynamic(static_cast<int32_t>(KIND_OBJECT)))
      .value("KIND_GROUP", rt::Dynamic(static_cast<int32_t>(KIND_GROUP)))
      .value("KIND_TILEMAP", rt::Dynamic(static_cast<int32_t>(KIND_TILEMAP)))
      .value("KIND_SPRITEGROUP", rt::Dynamic(static_cast<int32_t>(KIND_SPRITEGROUP)));
  // The integer form has to match renderMethodValue, or a script comparing BkG.renderMethod with
  // DRAW_TILES or BLITTING would compare different kinds of value.
  rt::ClassRegistry::instance()
      .addEnum("brindlekit.BkRenderMethod")
      .value("DRAW_TILES", rt::Dynamic(static_cast<int32_t>(BkRenderMethod::DRAW_TILES)))
      .value("BLITTING", rt::Dynamic(static_cast<int32_t>(BkRenderMethod::BLITTING)));
  // Statics whose change must take effect at once, such as updateFramerate, scaleMode, mouse and
  // fullscreen, are bound to setter functions. game, renderMethod, state and onMobile have a
  // getter alone and are read-only. The remaining statics are stored directly, so assigning width
  // or camera by name triggers no further work.
  rt::ClassBuilder<BkG>("brindlekit.BkG")
      .staticField<&BkG::autoPause>("autoPause")
      .staticField<&BkG::fixedTimestep>("fixedTimestep")
      .staticField<&BkG::timeScale>("timeScale")
      .staticField<&BkG::worldDivisions>("worldDivisions")
      .staticField<&BkG::camera>("camera")
      .staticField<&BkG::VERSION>("VERSION")
      .staticAccessor<&scaleModeValue, &setScaleMode>("scaleMode")
      .staticAccessor<&gameValue>("game")
      .staticAccessor<&updateRate, &BkG::set_updateFramerate>("updateFramerate")
      .staticAccessor<&drawRate, &BkG::set_drawFramerate>("drawFramerate")
      .staticMethod<&BkG::set_updateFramerate>("set_updateFramerate")
      .staticMethod<&BkG::set_drawFramerate>("set_drawFramerate")
      .staticAccessor<&renderMethodValue>("renderMethod")
      .staticMethod("initRenderMethod", [](rt::Args) { initRenderMethod(); return rt::Dynamic(); })
      .staticMethod<&BkG::init>("init")
      .staticMethod<&BkG::reset>("reset")
      .staticField<&BkG::gamepads>("gamepads")
      .staticField<&BkG::renderBlit>("renderBlit")
      .staticField<&BkG::renderTile>("renderTile")
      .staticField<&BkG::elapsed>("elapsed")
      .staticField<&BkG::maxElapsed>("maxElapsed")
      .staticField<&BkG::width>("width")
      .staticField<&BkG::height>("height")
      .staticField<&BkG::worldBounds>("worldBounds")
      .staticField<&BkG::save>("save")
      .staticField<&BkG::random>("random")
      .staticField<&BkG::keys>("keys")
      .staticField<&BkG::inputs>("inputs")
      .staticField<&BkG::vcr>("vcr")
      .staticField<&BkG::bitmap>("bitmap")
      .staticField<&BkG::cameras>("cameras")
      .staticField<&BkG::plugins>("plugins")
      .staticField<&BkG::initialWidth>("initialWidth")
      .staticField<&BkG::initialHeight>("initialHeight")
      .staticField<&BkG::initialZoom>("initialZoom")
      .staticField<&BkG::sound>("sound")
      .staticField<&BkG::signals>("signals")
      .staticAccessor<&mouseValue, &BkG::set_mouse>("mouse")
      .staticField<&BkG::swipes>("swipes")
      .staticField<&BkG::touches>("touches")
      .staticField<&BkG::console>("console")
      .staticField<&BkG::log>("log")
      .staticField<&BkG::bitmapLog>("bitmapLog")
      .staticField<&BkG::watch>("watch")
      .staticField<&BkG::debugger>("debugger")
      .staticAccessor<&BkG::get_fullscreen, &BkG::set_fullscreen>("fullscreen")
      .staticAccessor<&stateValue>("state")
      .staticAccessor<&BkG::get_onMobile>("onMobile")
      .staticMethod("switchState", [](rt::Args a) {
        // With no argument a null state is converted and passed on, so the call is still made.
        switchState(rt::fromDynamic<rt::Ref<BkState>>(a.empty() ? rt::Dynamic() : a[0]));
        return rt::Dynamic();
      })
      .staticMethod("resetState", [](rt::Args) { resetState(); return rt::Dynamic(); })
      .staticMethod("resetGame", [](rt::Args) { resetGame(); return rt::Dynamic(); });
  // Adds to a class registered near the top of this function, so it must come after
  // BkObject::registerClass, and the BkG check above keeps a second call from adding the members
  // again.
  BkObject::registerCollisionMembers();
  registerExternalServices();
  BkBaseTilemap::registerClass();
  BkTileblock::registerClass();
}

}  // namespace brindlekit
