// The action system reached by name: actions, their inputs, sets, the
// manager with its register, the device record and the three enumerations.
#include "brindlekit/input/actions/ActionSetRegister.h"
#include "brindlekit/input/actions/BkActionInputAnalogClickAndDragMouseMotion.h"
#include "brindlekit/input/actions/BkActionInputAnalogGamepad.h"
#include "brindlekit/input/actions/BkActionInputAnalogMousePosition.h"
#include "brindlekit/input/actions/BkActionInputDigitalGamepad.h"
#include "brindlekit/input/actions/BkActionInputDigitalIBkInput.h"
#include "brindlekit/input/actions/BkActionInputDigitalKeyboard.h"
#include "brindlekit/input/actions/BkActionInputDigitalMouse.h"
#include "brindlekit/input/actions/BkActionInputDigitalMouseWheel.h"
#include "brindlekit/input/actions/BkActionManager.h"
#include "brindlekit/input/actions/BkInputDeviceObject.h"
#include "brindlekit/input/actions/BkSteamController.h"
#include "brindlekit/input/gamepad/BkGamepad.h"
#include "brindlekit/input/BkInputView.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/DynamicArray.h"

namespace brindlekit {

namespace {

// The value handed back by methods that have nothing to return. The method lambdas give back an
// rt::Dynamic, so a void call still needs one, and callers by name see null.
rt::Dynamic none() { return rt::Dynamic(); }
// Reads a number by position. A missing argument, a null or any other non-number gives the
// fallback and raises no error: intArg(a, 2, 10) on a list of two gives 10, and on a third
// argument of 4 gives 4.
int32_t intArg(rt::Args a, size_t i, int32_t fallback = 0) {
  return i < a.size() && a[i].isNumber() ? a[i].toInt() : fallback;
}
// Same rule as intArg, but the fraction is kept, which values such as the 0.1 defaults below need.
double numberArg(rt::Args a, size_t i, double fallback = 0) {
  return i < a.size() && a[i].isNumber() ? a[i].toFloat() : fallback;
}
// True only for a real bool that is true; a missing argument, null or the number 1 gives false. A
// parameter whose default is true therefore can't go through here and is tested in place, as in
// removeAll.
bool boolArg(rt::Args a, size_t i) { return i < a.size() && a[i].isBool() && a[i].asBool(); }
// A missing argument gives a null reference. Callers that need a real object, because the C++
// method takes a reference, must test the result before they dereference it.
template <class T>
rt::Ref<T> objectArg(rt::Args a, size_t i) {
  return i < a.size() ? rt::fromDynamic<rt::Ref<T>>(a[i]) : nullptr;
}
// Missing and null both become the empty string, so a caller that must tell them from a given
// empty text has to look at the argument first, as the BkInputDeviceObject factory does. A value
// that is not a string is turned into its text.
std::string textArg(rt::Args a, size_t i) {
  return i < a.size() && !a[i].isNull() ? (a[i].isString() ? a[i].asString() : a[i].toString()) : std::string();
}
// A device kind by name: one of the kinds' numbers, UNKNOWN (0) to NONE (9).
BkInputDevice deviceOf(const rt::Dynamic& value) {
  // Null counts as 0, UNKNOWN. A value that is neither null nor a number becomes -1, so that it
  // fails the range test below in the same way as a number out of range.
  const int32_t kind = value.isNull() ? 0 : value.isNumber() ? value.toInt() : -1;
  // Must stay ahead of the cast, which checks nothing itself. With NONE at 9, 0 and 9 pass, while
  // -1 and 10 throw.
  if (kind < 0 || kind > static_cast<int32_t>(BkInputDevice::NONE)) {
    throw rt::Error("BkInputDevice: " + value.toString() + " is not a device kind (0 to 9)");
  }
  // Past the test above the number is one of the kinds from UNKNOWN to NONE.
  return static_cast<BkInputDevice>(kind);
}
// A missing argument is read as 0, so leaving the device out means UNKNOWN, whereas a wrong value
// still throws through deviceOf.
BkInputDevice deviceArg(rt::Args a, size_t i) { return deviceOf(i < a.size() ? a[i] : rt::Dynamic(0)); }
// A function value called with the action.
template <class Action>
typename Action::Callback callbackArg(rt::Args a, size_t i) {
  // Anything but a function gives an empty callback, which is also how a script clears one:
  // assigning null reaches this line through setCallback.
  if (i >= a.size() || !a[i].isFunction()) return nullptr;
  // A copy of the function value, captured by the lambda below. The callback is kept by the action
  // long after the argument list of this call is gone, so it must not refer to the list.
  rt::Dynamic function = a[i];
  // The action arrives as a plain reference and is wrapped in a counted one, since a function
  // value takes rt::Dynamic arguments.
  return [function](Action& action) { function.asFunction()->call({rt::Dynamic(rt::refOf(&action))}); };
}

// A callback read by name: a function value that calls it with its action.
template <class Action>
rt::Dynamic callbackValue(Action& action) {
  // An unset callback reads as null, not as a function that does nothing, so a script can test for
  // it.
  if (!action.callback) return rt::Dynamic();
  // A counted reference, so the action lives at least as long as the function value a script may
  // have stored.
  rt::Ref<Action> held(&action);
  // The closure takes its callback from the action at the time of the call, not at the time of the
  // read.
  return rt::Dynamic(rt::Function::closure([held](rt::Args) {
    // Tested again here because the callback may have been cleared since the closure was made;
    // calling an empty callback would throw.
    if (held->callback) held->callback(*held);
    return rt::Dynamic();
  }));
}
// Wraps the value in a list of one so that callbackArg does the conversion for both the factories
// and the property setters. A value that is not a function clears the callback.
template <class Action>
void setCallback(Action& action, const rt::Dynamic& value) {
  // A named local array, because the argument list is built on its address and is read in the next
  // statement.
  const rt::Dynamic args[] = {value};
  action.callback = callbackArg<Action>(rt::Args(args, 1), 0);
}
// Unset reads as null, which keeps it apart from a real 0. numberOrUnset is the way back.
rt::Dynamic optionalNumber(const std::optional<double>& value) { return value ? rt::Dynamic(*value) : rt::Dynamic(); }
// A null, or any other value that is not a number, clears the optional.
std::optional<double> numberOrUnset(const rt::Dynamic& value) {
  return value.isNumber() ? std::optional<double>(value.toFloat()) : std::nullopt;
}
// A list of ints given by name: numbers only, others read as -1.
std::vector<int32_t> intsOf(const rt::Dynamic& value) {
  // Stays empty when the value is not an array, so callers that must tell no list from an empty
  // one test isArray themselves, as cheapChecksum does.
  std::vector<int32_t> ints;
  if (!value.isArray()) return ints;
  // Items that are not numbers keep their place as -1 and are not dropped, so positions still
  // match the given list: 3, null, 7 gives 3, -1, 7. The write-back in clearSetFromArray depends
  // on that.
  for (const rt::Dynamic& item : value.asArray()->items) ints.push_back(item.isNumber() ? item.toInt() : -1);
  return ints;
}
// Unlike intsOf, this drops items that are null or of another class, so later items move up: set,
// null, set gives two entries, and the last one sits at index 1 instead of 2.
template <class T>
std::vector<rt::Ref<T>> objectsOf(const rt::Dynamic& value) {
  std::vector<rt::Ref<T>> objects;
  if (!value.isArray()) return objects;
  for (const rt::Dynamic& item : value.asArray()->items) {
    // The declaration in the condition converts and tests in one step; a null reference is not
    // added.
    if (rt::Ref<T> object = rt::fromDynamic<rt::Ref<T>>(item)) objects.push_back(object);
  }
  return objects;
}
// Gives null for a missing argument, so the callers' isArray tests work without a separate length
// check.
rt::Dynamic argAt(rt::Args a, size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); }
// staticAccessor takes the address of a function as its template argument, so the axis constants
// are reached through these two small functions.
bool analogAxisX() { return BkActionInputAnalog::A_X; }
bool analogAxisY() { return BkActionInputAnalog::A_Y; }

// Builds a new array on each read. Pushing to or removing from it does not change the C++ list; a
// script has to assign a whole list where a setter exists, or call the add and remove methods.
template <class List>
rt::Dynamic listValue(const List& list) {
  auto array = rt::make<rt::DynamicArray>();
  for (const auto& item : list) array->push(rt::Dynamic(item));
  return rt::Dynamic(array);
}

void registerEnums() {
  auto& registry = rt::ClassRegistry::instance();
  // The first enumeration stands for all three, since they are added together below.
  if (registry.findEnum("brindlekit.input.actions.BkInputDevice")) return;
  auto& device = registry.addEnum("brindlekit.input.actions.BkInputDevice");
  // Runs up to and including NONE, so with NONE at 9 it adds ten values. Names come from nameOf
  // and numbers from the enum itself, so a kind added before NONE is picked up here without a
  // change.
  for (int32_t i = 0; i <= static_cast<int32_t>(BkInputDevice::NONE); ++i) {
    device.value(nameOf(static_cast<BkInputDevice>(i)), rt::Dynamic(i));
  }
  // These numbers are written by hand, while get_type hands out the enum's own number by a cast.
  // Both must agree, so a change to BkInputType has to be repeated here.
  registry.addEnum("brindlekit.input.actions.BkInputType")
      .value("DIGITAL", rt::Dynamic(0))
      .value("ANALOG", rt::Dynamic(1));
  // Also written by hand: resetOnStateSwitch is read and written as a number, so the order must
  // follow the ResetPolicy enum.
  registry.addEnum("brindlekit.input.actions.ResetPolicy")
      .value("NONE", rt::Dynamic(0))
      .value("ALL_SETS", rt::Dynamic(1))
      .value("DEFAULT_SET_ONLY", rt::Dynamic(2));
}

// Registers the inputs with each base ahead of the classes built on it; keep that order when
// adding one.
void registerInputs() {
  using I = BkActionInput;
  // The type and device are offered both as properties and as get_ methods, and have no setter,
  // while deviceID, inputID and trigger are plain fields open to writing.
  rt::ClassBuilder<I>("brindlekit.input.actions.BkActionInput")
      .method("get_type", [](I& i, rt::Args) { return rt::Dynamic(static_cast<int32_t>(i.type)); })
      .method("get_device", [](I& i, rt::Args) { return rt::Dynamic(static_cast<int32_t>(i.device)); })
      .accessor("type", [](rt::Object& o) { return rt::Dynamic(static_cast<int32_t>(static_cast<I&>(o).type)); })
      .accessor("device", [](rt::Object& o) { return rt::Dynamic(static_cast<int32_t>(static_cast<I&>(o).device)); })
      .staticMethod("compareState",
                    [](rt::Args a) { return rt::Dynamic(I::compareState(intArg(a, 0), intArg(a, 1))); })
      .field<&I::deviceID>("deviceID")
      .field<&I::destroyed>("destroyed")
      .field<&I::inputID>("inputID")
      .field<&I::trigger>("trigger")
      .method("update", [](I& i, rt::Args) { i.update(); return none(); })
      .method("destroy", [](I& i, rt::Args) { i.destroy(); return none(); })
      .method("check", [](I& i, rt::Args a) {
        // check takes the action by reference, so a missing or wrong argument is answered with
        // false before anything is dereferenced.
        auto action = objectArg<BkAction>(a, 0);
        return rt::Dynamic(action ? i.check(*action) : false);
      });
  // Adds no members of its own; it is here as the base that the digital inputs below name.
  rt::ClassBuilder<BkActionInputDigital, I>("brindlekit.input.actions.BkActionInputDigital");
  rt::ClassBuilder<BkActionInputDigitalKeyboard, BkActionInputDigital>(
      "brindlekit.input.actions.BkActionInputDigitalKeyboard")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<BkActionInputDigitalKeyboard>(intArg(a, 0), intArg(a, 1));
      });
  rt::ClassBuilder<BkActionInputDigitalMouse, BkActionInputDigital>("brindlekit.input.actions.BkActionInputDigitalMouse")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<BkActionInputDigitalMouse>(intArg(a, 0), intArg(a, 1));
      });
  rt::ClassBuilder<BkActionInputDigitalMouseWheel, BkActionInputDigital>(
      "brindlekit.input.actions.BkActionInputDigitalMouseWheel")
      .field<&BkActionInputDigitalMouseWheel::sign>("sign")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // The first argument is a bool, so a number passed there reads as false; the trigger
        // follows as a number.
        return rt::make<BkActionInputDigitalMouseWheel>(boolArg(a, 0), intArg(a, 1));
      });
  rt::ClassBuilder<BkActionInputDigitalGamepad, BkActionInputDigital>(
      "brindlekit.input.actions.BkActionInputDigitalGamepad")
      .method("toString", [](BkActionInputDigitalGamepad& i, rt::Args) { return rt::Dynamic(i.toString()); })
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // With the third argument left out the input listens to FIRST_ACTIVE, the same fallback
        // that addGamepad uses on a digital action.
        return rt::make<BkActionInputDigitalGamepad>(intArg(a, 0), intArg(a, 1),
                                                     intArg(a, 2, BkInputDeviceID::FIRST_ACTIVE));
      });
  rt::ClassBuilder<BkActionInputDigitalIBkInput, BkActionInputDigital>(
      "brindlekit.input.actions.BkActionInputDigitalIBkInput");

  using A = BkActionInputAnalog;
  // The axis and both values can be written by name, whereas xMoved and yMoved are given without a
  // setter, each as a view made from the address of the input's own member.
  rt::ClassBuilder<A, I>("brindlekit.input.actions.BkActionInputAnalog")
      .staticAccessor<&analogAxisX>("A_X")
      .staticAccessor<&analogAxisY>("A_Y")
      .field<&A::axis>("axis")
      .field<&A::x>("x")
      .field<&A::y>("y")
      .accessor("xMoved", [](rt::Object& o) { return BkInputView::of(&static_cast<A&>(o).xMoved); })
      .accessor("yMoved", [](rt::Object& o) { return BkInputView::of(&static_cast<A&>(o).yMoved); })
      .method("updateValues", [](A& i, rt::Args a) {
        i.updateValues(numberArg(a, 0), numberArg(a, 1));
        return none();
      })
      .method("checkAxis", [](A& i, rt::Args a) { return rt::Dynamic(i.checkAxis(boolArg(a, 0), intArg(a, 1))); });
  using P = BkActionInputAnalogMousePosition;
  rt::ClassBuilder<P, A>("brindlekit.input.actions.BkActionInputAnalogMousePosition")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // The axis falls back to AXIS_EITHER, not to 0 as the trigger does, so the fallback has to
        // be passed by hand.
        return rt::make<P>(intArg(a, 0), intArg(a, 1, A::AXIS_EITHER));
      });
  using M = BkActionInputAnalogMouseMotion;
  rt::ClassBuilder<M, A>("brindlekit.input.actions.BkActionInputAnalogMouseMotion")
      .field<&M::lastX>("lastX")
      .field<&M::lastY>("lastY")
      .field<&M::pixelsPerUnit>("pixelsPerUnit")
      .field<&M::deadZone>("deadZone")
      .field<&M::invertX>("invertX")
      .field<&M::invertY>("invertY")
      .method("updateXYPosition", [](M& m, rt::Args a) {
        m.updateXYPosition(numberArg(a, 0), numberArg(a, 1));
        return none();
      })
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // The fallbacks 10 and 0.1 appear again in the click-and-drag factory and in the two mouse
        // motion methods of the analog action; change all four together, or the same input made in
        // two ways will behave differently.
        return rt::make<M>(intArg(a, 0), intArg(a, 1, A::AXIS_EITHER), intArg(a, 2, 10), numberArg(a, 3, 0.1),
                           boolArg(a, 4), boolArg(a, 5));
      });
  using D = BkActionInputAnalogClickAndDragMouseMotion;
  rt::ClassBuilder<D, M>("brindlekit.input.actions.BkActionInputAnalogClickAndDragMouseMotion")
      .field<&D::button>("button")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // Takes one more leading number than the plain mouse motion, so everything after it sits
        // one place later: the axis at index 2, the 10 at 3, the 0.1 at 4 and the two bools at 5
        // and 6.
        return rt::make<D>(intArg(a, 0), intArg(a, 1), intArg(a, 2, A::AXIS_EITHER), intArg(a, 3, 10),
                           numberArg(a, 4, 0.1), boolArg(a, 5), boolArg(a, 6));
      });
  rt::ClassBuilder<BkActionInputAnalogGamepad, A>("brindlekit.input.actions.BkActionInputAnalogGamepad")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<BkActionInputAnalogGamepad>(intArg(a, 0), intArg(a, 1), intArg(a, 2, A::AXIS_EITHER),
                                                    intArg(a, 3, BkInputDeviceID::FIRST_ACTIVE));
      });
}

// Registers the shared action base first, then the digital and the analog action, which add the
// input-building methods and the callback.
void registerActions() {
  using A = BkAction;
  // Assigning inputs replaces the whole list at once, without going through the add methods, and
  // drops items that are not inputs. The type has no setter.
  rt::ClassBuilder<A>("brindlekit.input.actions.BkAction")
      .method("get_type", [](A& a, rt::Args) { return rt::Dynamic(static_cast<int32_t>(a.type)); })
      .field<&A::name>("name")
      .field<&A::steamHandle>("steamHandle")
      .field<&A::triggered>("triggered")
      .method("get_inputs", [](A& a, rt::Args) { return rt::Dynamic(listValue(a.inputs)); })
      .accessor("type", [](rt::Object& o) { return rt::Dynamic(static_cast<int32_t>(static_cast<A&>(o).type)); })
      .accessor("inputs", [](rt::Object& o) { return listValue(static_cast<A&>(o).inputs); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<A&>(o).inputs = objectsOf<BkActionInput>(v); })
      .accessor("_x", [](rt::Object& o) { return optionalNumber(static_cast<A&>(o)._x); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<A&>(o)._x = numberOrUnset(v); })
      .accessor("_y", [](rt::Object& o) { return optionalNumber(static_cast<A&>(o)._y); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<A&>(o)._y = numberOrUnset(v); })
      .accessor("_timestamp",
                [](rt::Object& o) {
                  const auto& stamp = static_cast<A&>(o)._timestamp;
                  // An unset stamp reads as 0, not as null as _x and _y do. The stamp goes out as
                  // a double, which holds whole numbers exactly up to 2^53.
                  return stamp ? rt::Dynamic(static_cast<double>(*stamp)) : rt::Dynamic(0);
                },
                [](rt::Object& o, const rt::Dynamic& v) {
                  // A value that is not a number unsets the stamp. Writing 0 does not: it stores a
                  // stamp of 0.
                  static_cast<A&>(o)._timestamp =
                      v.isNumber() ? std::optional<int64_t>(static_cast<int64_t>(v.toFloat())) : std::nullopt;
                })
      .field<&A::_checked>("_checked")
      .field<&A::steamOriginsChanged>("steamOriginsChanged")
      .method("getFirstSteamOrigin", [](A& a, rt::Args) { return rt::Dynamic(a.getFirstSteamOrigin()); })
      .method("getSteamOrigins", [](A&, rt::Args args) { return argAt(args, 0); })
      .method("check", [](A& a, rt::Args) { return rt::Dynamic(a.check()); })
      .method("update", [](A& a, rt::Args) { a.update(); return none(); })
      .method("destroy", [](A& a, rt::Args) { a.destroy(); return none(); })
      .method("toString", [](A& a, rt::Args) { return rt::Dynamic(a.toString()); })
      .method("addGenericInput", [](A& a, rt::Args args) {
        a.addGenericInput(objectArg<BkActionInput>(args, 0));
        // Returns the action itself, so calls can be chained.
        return rt::Dynamic(rt::refOf(&a));
      })
      .method("checkExists", [](A& a, rt::Args args) {
        return rt::Dynamic(a.checkExists(objectArg<BkActionInput>(args, 0).get()));
      })
      .method("remove", [](A& a, rt::Args args) {
        // Here the second argument counts as false when left out, the opposite of removeAll below.
        a.remove(objectArg<BkActionInput>(args, 0), boolArg(args, 1));
        return none();
      })
      .method("removeAll", [](A& a, rt::Args args) {
        // True unless an explicit false is given: no argument gives true, null gives true, false
        // gives false. The empty test must come first, as it guards the reads of the first
        // argument.
        a.removeAll(args.empty() || !args[0].isBool() || args[0].asBool());
        return none();
      })
      .method("match", [](A& a, rt::Args args) {
        auto other = objectArg<BkAction>(args, 0);
        // The null test short-circuits, so a missing or wrong argument gives false and is never
        // dereferenced.
        return rt::Dynamic(other && a.match(*other));
      });

  using G = BkActionDigital;
  // Captured by value in the method lambdas below, because those are kept by the registry after
  // this function has returned.
  auto self = [](G& g) { return rt::Dynamic(rt::refOf(&g)); };
  rt::ClassBuilder<G, A>("brindlekit.input.actions.BkActionDigital")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // Both arguments may be left out, which gives an action with an empty name and no
        // callback.
        return rt::make<G>(textArg(a, 0), callbackArg<G>(a, 1));
      })
      .method("add", [self](G& g, rt::Args a) { g.add(objectArg<BkActionInput>(a, 0)); return self(g); })
      .method("addKey", [self](G& g, rt::Args a) { g.addKey(intArg(a, 0), intArg(a, 1)); return self(g); })
      .method("addGamepad", [self](G& g, rt::Args a) {
        // The third argument is the device id. The analog addGamepad has the axis in that place
        // and the device id fourth, so arguments can't be carried over from one to the other.
        g.addGamepad(intArg(a, 0), intArg(a, 1), intArg(a, 2, BkInputDeviceID::FIRST_ACTIVE));
        return self(g);
      })
      .method("addMouse", [self](G& g, rt::Args a) { g.addMouse(intArg(a, 0), intArg(a, 1)); return self(g); })
      .method("addMouseWheel",
              [self](G& g, rt::Args a) { g.addMouseWheel(boolArg(a, 0), intArg(a, 1)); return self(g); })
      .accessor("callback", [](rt::Object& o) { return callbackValue(static_cast<G&>(o)); },
                [](rt::Object& o, const rt::Dynamic& v) { setCallback(static_cast<G&>(o), v); });

  using N = BkActionAnalog;
  auto selfAnalog = [](N& n) { return rt::Dynamic(rt::refOf(&n)); };
  // The x and y properties are read through the getters and have no setter; the raw _x and _y of
  // the base are the ones that can be written or cleared by name.
  rt::ClassBuilder<N, A>("brindlekit.input.actions.BkActionAnalog")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<N>(textArg(a, 0), callbackArg<N>(a, 1));
      })
      .accessor<&N::get_x>("x")
      .accessor<&N::get_y>("y")
      .method("get_x", [](N& n, rt::Args) { return rt::Dynamic(n.get_x()); })
      .method("get_y", [](N& n, rt::Args) { return rt::Dynamic(n.get_y()); })
      .accessor("callback", [](rt::Object& o) { return callbackValue(static_cast<N&>(o)); },
                [](rt::Object& o, const rt::Dynamic& v) { setCallback(static_cast<N&>(o), v); })
      .method("add", [selfAnalog](N& n, rt::Args a) { n.add(objectArg<BkActionInput>(a, 0)); return selfAnalog(n); })
      .method("addGamepad", [selfAnalog](N& n, rt::Args a) {
        // Leaving out both trailing arguments gives either axis on the first active pad; to name a
        // pad the axis must be given too.
        n.addGamepad(intArg(a, 0), intArg(a, 1), intArg(a, 2, N::AXIS_EITHER),
                     intArg(a, 3, BkInputDeviceID::FIRST_ACTIVE));
        return selfAnalog(n);
      })
      .method("addMousePosition", [selfAnalog](N& n, rt::Args a) {
        n.addMousePosition(intArg(a, 0), intArg(a, 1, N::AXIS_EITHER));
        return selfAnalog(n);
      })
      .method("addMouseMotion", [selfAnalog](N& n, rt::Args a) {
        // Same argument order and fallbacks as the mouse motion factory above.
        n.addMouseMotion(intArg(a, 0), intArg(a, 1, N::AXIS_EITHER), intArg(a, 2, 10), numberArg(a, 3, 0.1),
                         boolArg(a, 4), boolArg(a, 5));
        return selfAnalog(n);
      })
      .method("addMouseClickAndDragMotion", [selfAnalog](N& n, rt::Args a) {
        // Same argument order and fallbacks as the click-and-drag factory above.
        n.addMouseClickAndDragMotion(intArg(a, 0), intArg(a, 1), intArg(a, 2, N::AXIS_EITHER), intArg(a, 3, 10),
                                     numberArg(a, 4, 0.1), boolArg(a, 5), boolArg(a, 6));
        return selfAnalog(n);
      });
}

// Registers the set, its register, the manager and the device record. The manager comes after
// nearly everything else, and registerClasses relies on that.
void registerSets() {
  using S = BkActionSet;
  // Both action lists are given as copies without a setter, so a script changes a set through add
  // and remove. The active flag is a plain field, and writing it does not touch the register.
  rt::ClassBuilder<S>("brindlekit.input.actions.BkActionSet")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> { return rt::make<S>(textArg(a, 0)); })
      .field<&S::name>("name")
      .method("get_digitalActions", [](S& s, rt::Args) { return rt::Dynamic(listValue(s.digitalActions)); })
      .method("get_analogActions", [](S& s, rt::Args) { return rt::Dynamic(listValue(s.analogActions)); })
      .accessor("digitalActions", [](rt::Object& o) { return listValue(static_cast<S&>(o).digitalActions); })
      .accessor("analogActions", [](rt::Object& o) { return listValue(static_cast<S&>(o).analogActions); })
      .field<&S::active>("active")
      .method("attachSteamController", [](S& s, rt::Args a) {
        // The second argument counts as true unless it is an explicit false, so it can't use
        // boolArg.
        s.attachSteamController(intArg(a, 0), a.size() < 2 || !a[1].isBool() || a[1].asBool());
        return none();
      })
      .method("attachSteamControllerSub", [](S& s, rt::Args a) {
        // Converted into locals because the call below takes pointers to them; they last until it
        // returns.
        auto digital = objectsOf<BkActionDigital>(argAt(a, 3));
        auto analog = objectsOf<BkActionAnalog>(argAt(a, 4));
        // A null pointer says that no list was given, whereas an empty array arrives as a pointer
        // to an empty list. A missing third argument reads as 0, the number registered for
        // DIGITAL.
        s.attachSteamControllerSub(intArg(a, 0), boolArg(a, 1), static_cast<BkInputType>(intArg(a, 2)),
                                   argAt(a, 3).isArray() ? &digital : nullptr, argAt(a, 4).isArray() ? &analog : nullptr);
        return none();
      })
      .method("toJson", [](S& s, rt::Args) { return rt::Dynamic(s.toJson()); })
      .method("add", [](S& s, rt::Args a) { return rt::Dynamic(s.add(objectArg<BkAction>(a, 0))); })
      .method("remove", [](S& s, rt::Args a) {
        // The action is destroyed along with its removal unless the caller passes an explicit
        // false.
        const bool destroy = a.size() < 2 || !a[1].isBool() || a[1].asBool();
        return rt::Dynamic(s.remove(objectArg<BkAction>(a, 0), destroy));
      })
      .method("update", [](S& s, rt::Args) { s.update(); return none(); })
      .method("destroy", [](S& s, rt::Args) { s.destroy(); return none(); })
      .staticMethod("fromJson", [](rt::Args a) {
        return rt::Dynamic(S::fromJson(a.empty() ? rt::Dynamic() : a[0], callbackArg<BkActionDigital>(a, 1),
                                       callbackArg<BkActionAnalog>(a, 2)));
      });

  using R = ActionSetRegister;
  // The set fields hold numbers, not set objects. The two per-device lists are read as copies, so
  // a script changes an entry by assigning a whole list, in which items that are not numbers
  // become -1.
  rt::ClassBuilder<R>("brindlekit.input.actions._BkActionManager.ActionSetRegister")
      .constructor()
      .field<&R::mouseSet>("mouseSet")
      .field<&R::keyboardSet>("keyboardSet")
      .field<&R::gamepadAllSet>("gamepadAllSet")
      .field<&R::steamControllerAllSet>("steamControllerAllSet")
      .method("get_gamepadSets", [](R& r, rt::Args) { return rt::Dynamic(listValue(r.gamepadSets)); })
      .method("get_steamControllerSets", [](R& r, rt::Args) { return rt::Dynamic(listValue(r.steamControllerSets)); })
      .accessor("gamepadSets", [](rt::Object& o) { return listValue(static_cast<R&>(o).gamepadSets); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<R&>(o).gamepadSets = intsOf(v); })
      .accessor("steamControllerSets", [](rt::Object& o) { return listValue(static_cast<R&>(o).steamControllerSets); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<R&>(o).steamControllerSets = intsOf(v); })
      .method("destroy", [](R& r, rt::Args) { r.destroy(); return none(); })
      .method("activate", [](R& r, rt::Args a) {
        // A device id left out means FIRST_ACTIVE here, while activateSet on the manager reads it
        // as 0.
        r.activate(intArg(a, 0), deviceArg(a, 1), intArg(a, 2, BkInputDeviceID::FIRST_ACTIVE));
        return none();
      })
      .method("setActivate", [](R& r, rt::Args a) {
        // The fourth argument chooses between activating and deactivating; left out, it activates.
        r.setActivate(intArg(a, 0), deviceArg(a, 1), intArg(a, 2, BkInputDeviceID::FIRST_ACTIVE),
                      a.size() < 4 || !a[3].isBool() || a[3].asBool());
        return none();
      })
      .method("markActiveSets", [](R& r, rt::Args a) { r.markActiveSets(objectsOf<BkActionSet>(argAt(a, 0))); return none(); })
      .method("syncDevice", [](R& r, rt::Args a) {
        r.syncDevice(deviceArg(a, 0), objectsOf<BkActionSet>(argAt(a, 1)));
        return none();
      })
      .method("update", [](R& r, rt::Args a) { r.update(objectsOf<BkActionSet>(argAt(a, 0))); return none(); })
      .method("updateSteam", [](R& r, rt::Args a) { r.updateSteam(objectsOf<BkActionSet>(argAt(a, 0))); return none(); })
      .method("updateSteamInputs", [](R& r, rt::Args a) {
        r.updateSteamInputs(objectsOf<BkActionSet>(argAt(a, 0)));
        return none();
      })
      .method("updateSteamOrigins", [](R& r, rt::Args a) {
        // Unlike its neighbours this one has a result, handed back as a new array.
        return listValue(r.updateSteamOrigins(objectsOf<BkActionSet>(argAt(a, 0))));
      })
      .method("updateDigitalActionOrigins", [](R&, rt::Args) { return none(); })
      .method("updateAnalogActionOrigins", [](R&, rt::Args) { return none(); })
      .method("changeSteamControllerActionSet", [](R& r, rt::Args a) {
        r.changeSteamControllerActionSet(intArg(a, 0), intArg(a, 1), objectsOf<BkActionSet>(argAt(a, 2)));
        return none();
      })
      .staticMethod("cheapChecksum", [](rt::Args a) {
        // Kept in a named local, since the next line passes its address. A value that is not an
        // array is passed on as a null pointer, which keeps it apart from an empty list.
        const std::vector<int32_t> list = intsOf(argAt(a, 0));
        return rt::Dynamic(R::cheapChecksum(argAt(a, 0).isArray() ? &list : nullptr));
      })
      // The list given is changed in place, as its caller sees it.
      .staticMethod("clearSetFromArray", [](rt::Args a) {
        const rt::Dynamic list = argAt(a, 1);
        if (!list.isArray()) return none();
        // The C++ method works on plain ints, so it gets a converted copy, which the loop below
        // writes back.
        std::vector<int32_t> entries = intsOf(list);
        // A missing set index is read as -1, not as 0, so that leaving it out does not name the
        // first set.
        R::clearSetFromArray(intArg(a, 0, -1), entries);
        // Writes back every entry, not just the cleared ones, so an item that was not a number
        // comes back as -1. The same index is used on both lists, so the call above must not make
        // entries longer.
        for (size_t i = 0; i < entries.size(); ++i) list.asArray()->items[i] = rt::Dynamic(entries[i]);
        return none();
      });

  using M = BkActionManager;
  // The set list is a copy without a setter; sets come and go through addSet and removeSet.
  rt::ClassBuilder<M>("brindlekit.input.actions.BkActionManager")
      .factory([](rt::Args) -> rt::Ref<rt::Object> { return rt::make<M>(); })
      .method("get_sets", [](M& m, rt::Args) { return rt::Dynamic(listValue(m.sets)); })
      .accessor("sets", [](rt::Object& o) { return listValue(static_cast<M&>(o).sets); })
      .accessor("resetOnStateSwitch",
                [](rt::Object& o) { return rt::Dynamic(static_cast<int32_t>(static_cast<M&>(o).resetOnStateSwitch)); },
                [](rt::Object& o, const rt::Dynamic& v) {
                  // A value that is not a number becomes -1, which the next test turns away.
                  const int32_t index = v.isNumber() ? v.toInt() : -1;
                  // Unlike a wrong device kind, a wrong policy does not throw: the current one
                  // stays. With the numbers registered above, 2 is taken and 3 changes nothing.
                  if (index >= 0 && index <= static_cast<int32_t>(ResetPolicy::DEFAULT_SET_ONLY)) {
                    static_cast<M&>(o).resetOnStateSwitch = static_cast<ResetPolicy>(index);
                  }
                })
      .method("get_numSets", [](M& m, rt::Args) { return rt::Dynamic(m.get_numSets()); })
      .method("addActions", [](M& m, rt::Args a) {
        // Items that are not actions are dropped before the call, so the result speaks for the
        // remaining ones only. The set index falls back to 0, as it does in C++.
        return rt::Dynamic(m.addActions(objectsOf<BkAction>(argAt(a, 0)), intArg(a, 1)));
      })
      .method("onChange", [](M& m, rt::Args) { m.onChange(); return none(); })
      .method("onDeviceConnected", [](M& m, rt::Args a) {
        // By name the event takes the gamepad itself, as the gamepad manager's signals carry it,
        // and is unpacked here into the id and model name that the C++ method wants. Any other
        // argument is ignored.
        if (auto pad = objectArg<BkGamepad>(a, 0)) m.onDeviceConnected(pad->id, nameOf(pad->get_model()));
        return none();
      })
      .method("onDeviceDisconnected", [](M& m, rt::Args a) {
        if (auto pad = objectArg<BkGamepad>(a, 0)) m.onDeviceDisconnected(pad->id, nameOf(pad->get_model()));
        return none();
      })
      .method("onSteamConnected", [](M& m, rt::Args a) { m.onSteamConnected(intArg(a, 0, -1)); return none(); })
      .method("onSteamDisconnected", [](M& m, rt::Args a) { m.onSteamDisconnected(intArg(a, 0, -1)); return none(); })
      .method("updateSteamControllers", [](M& m, rt::Args) { m.updateSteamControllers(); return none(); })
      .method("updateSteamOrigins", [](M& m, rt::Args) { m.updateSteamOrigins(); return none(); })
      .method("onStateSwitched", [](M& m, rt::Args) { m.onStateSwitched(); return none(); })
      .method("onFocus", [](M& m, rt::Args) { m.onFocus(); return none(); })
      .method("onFocusLost", [](M& m, rt::Args) { m.onFocusLost(); return none(); })
      .field<&M::register_>("register")
      .field<&M::defaultSet>("defaultSet")
      .field<&M::deviceDisconnected>("deviceDisconnected")
      .field<&M::deviceConnected>("deviceConnected")
      .field<&M::inputsChanged>("inputsChanged")
      .accessor<&M::get_numSets>("numSets")
      .method("addSet", [](M& m, rt::Args a) { return rt::Dynamic(m.addSet(objectArg<BkActionSet>(a, 0))); })
      .method("removeSet", [](M& m, rt::Args a) {
        // Same default as the C++ signature: the set is destroyed unless the caller passes an
        // explicit false.
        const bool destroy = a.size() < 2 || !a[1].isBool() || a[1].asBool();
        return rt::Dynamic(m.removeSet(objectArg<BkActionSet>(a, 0), destroy));
      })
      .method("addAction", [](M& m, rt::Args a) {
        return rt::Dynamic(m.addAction(objectArg<BkAction>(a, 0), intArg(a, 1)));
      })
      .method("removeAction", [](M& m, rt::Args a) {
        // The set index may be left out by name and then means set 0; the C++ method requires it.
        return rt::Dynamic(m.removeAction(objectArg<BkAction>(a, 0), intArg(a, 1)));
      })
      .method("getSet", [](M& m, rt::Args a) { return rt::Dynamic(m.getSet(intArg(a, 0))); })
      .method("getSetIndex", [](M& m, rt::Args a) { return rt::Dynamic(m.getSetIndex(textArg(a, 0))); })
      .method("getSetName", [](M& m, rt::Args a) { return rt::Dynamic(m.getSetName(intArg(a, 0))); })
      .method("activateSet", [](M& m, rt::Args a) {
        // With just a set index given, the device is UNKNOWN and the device id 0; a device number
        // out of range throws before the manager is called.
        m.activateSet(intArg(a, 0), deviceArg(a, 1), intArg(a, 2));
        return none();
      })
      .method("deactivateSet", [](M& m, rt::Args a) {
        // Left out, the device id means ALL, as in the C++ signature; activateSet above falls back
        // to 0 instead.
        m.deactivateSet(intArg(a, 0), intArg(a, 1, BkInputDeviceID::ALL));
        return none();
      })
      .method("getSetActivatedForDevice", [](M& m, rt::Args a) {
        return rt::Dynamic(m.getSetActivatedForDevice(deviceArg(a, 0), intArg(a, 1, BkInputDeviceID::ALL)));
      })
      .method("exportToJson", [](M& m, rt::Args) { return rt::Dynamic(m.exportToJson()); })
      .method("initFromJson", [](M& m, rt::Args a) {
        // Both callbacks are optional, and the result is the number of sets added.
        return rt::Dynamic(m.initFromJson(a.empty() ? rt::Dynamic() : a[0], callbackArg<BkActionDigital>(a, 1),
                                          callbackArg<BkActionAnalog>(a, 2)));
      })
      .method("update", [](M& m, rt::Args) { m.update(); return none(); })
      .method("reset", [](M& m, rt::Args) { m.reset(); return none(); })
      .method("destroy", [](M& m, rt::Args) { m.destroy(); return none(); });

  using O = BkInputDeviceObject;
  rt::ClassBuilder<O>("brindlekit.input.actions.BkInputDeviceObject")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        std::optional<std::string> model;
        // The model stays unset when it is missing or null, so it can be told from an empty name;
        // textArg alone would make them the same.
        if (a.size() > 2 && !a[2].isNull()) model = textArg(a, 2);
        // Throws for a device number out of range, as does assigning the device property, so a
        // script can't store a kind that the enum lacks.
        return rt::make<O>(deviceArg(a, 0), intArg(a, 1), model);
      })
      .accessor("device", [](rt::Object& o) { return rt::Dynamic(static_cast<int32_t>(static_cast<O&>(o).device)); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<O&>(o).device = deviceOf(v); })
      .method("get_device", [](O& o, rt::Args) { return rt::Dynamic(static_cast<int32_t>(o.device)); })
      .field<&O::id>("id")
      .field<&O::model>("model")
      .method("toString", [](O& o, rt::Args) { return rt::Dynamic(o.toString()); });
}

}  // namespace

void BkActionManager::registerClasses() {
  // Makes repeated calls harmless. The manager is registered in registerSets, the last step, so
  // finding it means that the steps before it have run; moving it to an earlier step would break
  // that.
  if (rt::ClassRegistry::instance().classOf<BkActionManager>()) return;
  registerEnums();
  registerInputs();
  BkSteamController::registerClasses();
  registerActions();
  registerSets();
}

}  // namespace brindlekit
