/*
 * Publishes the debugger's windows, tools, console, completion list and tooltips in the class
 * registry, so that scripts can create them and reach their members by name. registerClasses runs
 * one function per group, with base classes ahead of the classes built on them. A binding either
 * points straight at a native member or uses a lambda that unpacks the dynamic arguments, calls
 * the method and packs its result. The helpers at the top convert optionals, rectangles, class
 * lists, callbacks and events by building new values, so changing a converted value does not
 * change the native object it came from.
 */
#include "brindlekit/system/debug/DebugReflection.h"

#include <algorithm>
#include <map>
#include <utility>

#include "brindlekit/math/AccessorMethods.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/math/ReflectionArgs.h"
#include "brindlekit/system/debug/BkDebugger.h"
#include "brindlekit/system/debug/BkDebuggerLayout.h"
#include "brindlekit/system/debug/DebuggerGraphic.h"
#include "brindlekit/system/debug/DebuggerUtil.h"
#include "brindlekit/system/debug/Tooltip.h"
#include "brindlekit/system/debug/TooltipOverlay.h"
#include "brindlekit/system/debug/Window.h"
#include "brindlekit/system/debug/completion/CompletionList.h"
#include "brindlekit/system/debug/console/ConsoleUtil.h"
#include "brindlekit/system/debug/interaction/Interaction.h"
#include "brindlekit/system/debug/interaction/tools/Eraser.h"
#include "brindlekit/system/debug/interaction/tools/Mover.h"
#include "brindlekit/system/debug/interaction/tools/Pointer.h"
#include "brindlekit/system/debug/interaction/tools/Transform.h"
#include "brindlekit/system/debug/watch/Tracker.h"
#include "brindlekit/system/debug/watch/TrackerProfile.h"
#include "brindlekit/system/ui/BkSystemButton.h"
#include "runtime/AnonObject.h"
#include "runtime/DynamicArray.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "runtime/StringMap.h"
#include "display/Graphics.h"
#include "display/events/KeyboardEvent.h"
#include "display/events/MouseEvent.h"
#include "brindlekit/BkState.h"
#include "brindlekit/input/BkPointer.h"
#include "brindlekit/BkTypedGroup.h"

namespace brindlekit {

namespace {

using namespace reflection_args;

// Serves both as the result of bindings whose native method returns nothing and as the null passed
// on for an argument the script left out. Having it return rt::Dynamic keeps every return in a
// lambda of one type.
rt::Dynamic none() { return rt::Dynamic(); }

// Turns an unset point into null and a set one into a new record. Writing x on that record changes
// only the record: to change a window's minSize, a script assigns a whole point, which comes back
// through pointFrom.
rt::Dynamic pointValue(const std::optional<display::Point>& point) {
  if (!point) return rt::Dynamic();
  auto record = rt::make<rt::AnonObject>();
  record->set("x", rt::Dynamic(point->x));
  record->set("y", rt::Dynamic(point->y));
  return rt::Dynamic(record);
}

// The reverse of pointValue. The coordinates are read by name, so a record or any object with x
// and y will do: {x: 200, y: 100} becomes Point(200, 100). Null gives an unset optional, which is
// how a script clears minSize or maxSize.
std::optional<display::Point> pointFrom(const rt::Dynamic& value) {
  if (value.isNull()) return std::nullopt;
  return display::Point(rt::Reflect::getProperty(value, "x").toFloat(), rt::Reflect::getProperty(value, "y").toFloat());
}

// A rectangle given by name: anything with x, y, width and height.
std::optional<display::Rectangle> rectangleFrom(const rt::Dynamic& value) {
  // Null means that no rectangle was given, which differs from a rectangle of zero size. Both
  // updateBounds and the window factory pass the unset optional on to the native code.
  if (value.isNull()) return std::nullopt;
  auto read = [&value](const char* name) { return rt::Reflect::getProperty(value, name).toFloat(); };
  return display::Rectangle(read("x"), read("y"), read("width"), read("height"));
}

// Each read makes a new BkRect, so editing the one got from a window's _bounds leaves the window
// as it is. That accessor has no setter; scripts change the bounds through updateBounds.
rt::Dynamic rectangleValue(const std::optional<display::Rectangle>& rect) {
  if (!rect) return rt::Dynamic();
  return rt::Dynamic(rt::make<BkRect>(rect->x, rect->y, rect->width, rect->height));
}

rt::Dynamic listValue(const std::vector<std::string>& names) { return rt::toDynamic(names); }

// Together with optionalTextFrom this keeps "no text" apart from "empty text": an unset optional
// becomes null, while a set but empty one becomes an empty string.
rt::Dynamic optionalText(const std::optional<std::string>& text) { return text ? rt::Dynamic(*text) : rt::Dynamic(); }
// Only null gives an unset optional. A value that is not a string is accepted too and taken by its
// toString.
std::optional<std::string> optionalTextFrom(const rt::Dynamic& v) {
  return v.isNull() ? std::nullopt : std::optional<std::string>(v.toString());
}

// Builds a new array on each call, so pushing a class onto it does not extend the profile. A
// script has to assign the changed array back to extensions.
rt::Dynamic classesValue(const std::optional<std::vector<const rt::ClassInfo*>>& classes) {
  if (!classes) return rt::Dynamic();
  auto list = rt::make<rt::DynamicArray>();
  for (const rt::ClassInfo* info : *classes) list->push(rt::Dynamic(info));
  return rt::Dynamic(list);
}
// Anything but an array, null included, gives an unset optional, while an empty array gives a set
// but empty list.
std::optional<std::vector<const rt::ClassInfo*>> classesFrom(const rt::Dynamic& v) {
  if (!v.isArray()) return std::nullopt;
  std::vector<const rt::ClassInfo*> classes;
  // An item that is not a class becomes a null entry instead of being dropped, so the result keeps
  // the array's length and positions: a class followed by the number 5 gives two entries, the
  // second null.
  for (const rt::Dynamic& item : v.asArray()->items) classes.push_back(item.isClass() ? item.asClass() : nullptr);
  return classes;
}

// Rows a completion list is given by name: each is a sprite with its own
// bitmap, so a script's count is bounded well above what fits on screen.
constexpr int32_t kMaxCompletionRows = 64;

// A row count given by name: within 0 to the cap, else a clear error.
int32_t completionRows(rt::Args a, const char* caller) {
  // A count left out is read as 0, which is allowed and asks for a list without rows.
  const int32_t rows = value<int32_t>(a, 0, 0);
  // Both ends are included: 0 and 64 pass, -1 and 65 throw. The check runs before the list or its
  // entries are made, so a refused count creates nothing. The caller's name goes into the message
  // because the factory and createPopupEntries share this check.
  if (rows < 0 || rows > kMaxCompletionRows) {
    throw rt::Error(std::string(caller) + ": " + std::to_string(rows) + " rows asked for; a completion list has 0 to " +
                    std::to_string(kMaxCompletionRows));
  }
  return rows;
}

// The list's text callbacks as function values of one argument (the text, or null).
using TextCallback = std::function<void(const std::optional<std::string>&)>;
// Wraps a native callback so that a script can call it. The closure holds its own copy, so a
// function value read earlier still calls the old callback after the list is given a new one. An
// unset callback reads as null, and calling the closure without an argument passes an unset text.
rt::Dynamic textCallbackValue(const TextCallback& callback) {
  if (!callback) return none();
  return rt::Dynamic(rt::Function::closure([callback](rt::Args a) {
    callback(optionalTextFrom(given(a, 0) ? a[0] : none()));
    return none();
  }));
}
// Wraps a script function as a native callback. Null or any other value that is not a function
// clears the callback. Reading a callback and assigning it back does not unwrap it: each round
// trip adds one more layer around the same function.
TextCallback textCallbackFrom(const rt::Dynamic& value) {
  if (!value.isFunction()) return nullptr;
  // The lambda captures the function handle itself, so the callback does not depend on the
  // script's variable staying in scope.
  return [function = value.asFunction()](const std::optional<std::string>& text) {
    // The argument array is a local that exists only while the call runs. An unset text reaches
    // the script as null.
    const rt::Dynamic args[] = {optionalText(text)};
    function->call(rt::Args(args, 1));
  };
}

// Mouse events are not objects of their own: by name one is a record of
// `type`, `stageX`, `stageY` and `buttonDown`.
display::MouseEvent mouseEventFrom(const rt::Dynamic& value) {
  // A missing record is refused here, because the bindings pass null when the script gave no
  // argument. Fields inside a record are treated more leniently: a missing type means a mouse
  // move.
  if (value.isNull()) throw rt::Error("a mouse event record {type, stageX, stageY, buttonDown} is expected");
  auto field = [&value](const char* name) { return rt::Reflect::getProperty(value, name); };
  const rt::Dynamic type = field("type");
  // Only a real boolean true counts as a pressed button. A missing field, or a value of another
  // type, means the button is up.
  const rt::Dynamic down = field("buttonDown");
  return display::MouseEvent(type.isNull() ? display::MouseEvent::MOUSE_MOVE : type.toString(), field("stageX").toFloat(),
                             field("stageY").toFloat(), down.isBool() && down.asBool());
}

// Key events likewise: a record of `type` ("keyDown" or "keyUp"), `keyCode`
// and the modifier flags `ctrlKey`, `altKey` and `shiftKey`.
display::KeyboardEvent keyboardEventFrom(const rt::Dynamic& value) {
  // Follows the same rule as for mouse events: no record is an error, while a record without a
  // type is taken as a key press.
  if (value.isNull()) throw rt::Error("a key event record {type, keyCode, ctrlKey, altKey, shiftKey} is expected");
  auto field = [&value](const char* name) { return rt::Reflect::getProperty(value, name); };
  // Reads one modifier flag. Only a boolean true counts as held, so a record that names just
  // ctrlKey leaves altKey and shiftKey off.
  auto held = [&field](const char* name) {
    const rt::Dynamic flag = field(name);
    return flag.isBool() && flag.asBool();
  };
  const rt::Dynamic type = field("type");
  // The code is read as a signed integer and then made unsigned, so a negative number wraps
  // around: -1 becomes 4294967295.
  const uint32_t keyCode = static_cast<uint32_t>(field("keyCode").toInt());
  return display::KeyboardEvent(type.isNull() ? display::KeyboardEvent::KEY_DOWN : type.toString(), 0, keyCode, 0,
                                held("ctrlKey"), held("altKey"), held("shiftKey"));
}

// The interaction's own pointer as a record of its positions: a copy, so a
// script holding it keeps nothing of the debugger alive.
rt::Dynamic pointerSnapshot(const BkPointer* pointer) {
  // An interaction without a pointer reads as null. The record holds the positions at the moment
  // of the read, so a script that follows the pointer must read the property again.
  if (!pointer) return none();
  auto record = rt::make<rt::AnonObject>();
  record->set("x", rt::Dynamic(pointer->x));
  record->set("y", rt::Dynamic(pointer->y));
  record->set("screenX", rt::Dynamic(pointer->screenX));
  record->set("screenY", rt::Dynamic(pointer->screenY));
  return rt::Dynamic(record);
}

// The interaction's key tables read as maps from key code to value; they
// change only with key events.
template <class V>
rt::Dynamic keyMapValue(const std::map<int32_t, V>* keys) {
  // A table that does not exist gives null, which a script can tell from a table without entries,
  // which gives an empty map.
  if (!keys) return none();
  auto map = rt::make<rt::StringMap>();
  // The string map needs text keys, so each code is written in decimal: the entry for code 65 is
  // found under "65". The map is a copy, and adding to it presses no key.
  for (const auto& [code, state] : *keys) map->set(std::to_string(code), rt::Dynamic(state));
  return rt::Dynamic(map);
}

// One factory serves Window, Watch and Tracker, whose constructors take the same eight arguments
// in the same order. A change to that parameter list has to be made here as well, or in each of
// the three classes alike. Interaction has a factory of its own, since it is built from a sprite
// instead.
template <class W>
rt::Ref<rt::Object> makeWindow(rt::Args a) {
  // Arguments the script leaves out get the defaults given here: an empty text first, true for the
  // flags at positions 4 and 7, false for the one at 6, and no rectangle at 5. Positions count
  // from 0.
  return rt::make<W>(value<std::string>(a, 0, ""), object<display::BitmapData>(a, 1), number(a, 2), number(a, 3),
                     flag(a, 4, true), rectangleFrom(given(a, 5) ? a[5] : rt::Dynamic()), flag(a, 6, false),
                     flag(a, 7, true));
}

// One name answers for the whole set, because registerClasses adds all the groups in one run and
// registerShell adds this name first. If the name is changed there, it must be changed here too,
// or a second call would register everything again.
bool alreadyRegistered() { return rt::ClassRegistry::instance().findClass("brindlekit.system.debug.BkDebugger"); }

void registerShell() {
  rt::ClassBuilder<BkDebugger>("brindlekit.system.debug.BkDebugger").constructor<>();
  auto& layouts = rt::ClassRegistry::instance().addEnum("brindlekit.system.debug.BkDebuggerLayout");
  // Each layout is registered under its position, so LEFT has the value 4. The bound of 6, the
  // name table and the enum must stay the same length and in the same order: a layout added to the
  // enum needs a name in the table and a higher bound here.
  for (int i = 0; i < 6; ++i) layouts.value(kDebuggerLayoutNames[i], rt::Dynamic(i));
  using U = DebuggerUtil;
  // The helpers for text fields are static, so scripts call them without an instance. By name,
  // fixSize hands its argument back as it came, or null when there is none.
  rt::ClassBuilder<U>("brindlekit.system.debug.DebuggerUtil")
      .constructor<>()
      .staticMethod("createTextField",
                    [](rt::Args a) {
                      return rt::Dynamic(U::createTextField(number(a, 0), number(a, 1),
                                                            value<uint32_t>(a, 2, 0xFFFFFFFFu), value<int32_t>(a, 3, 12)));
                    })
      .staticMethod("initTextField",
                    [](rt::Args a) {
                      // A null field skips the set-up, and null is returned. Otherwise the script
                      // gets back the same field it passed in, set up in place, so the call can be
                      // used inside an expression.
                      auto field = object<display::TextField>(a, 0);
                      if (field) U::initTextField(*field, number(a, 1), number(a, 2), value<uint32_t>(a, 3, 0xFFFFFFFFu),
                                                  value<int32_t>(a, 4, 12));
                      return rt::Dynamic(field);
                    })
      .staticMethod("fixSize", [](rt::Args a) { return given(a, 0) ? a[0] : rt::Dynamic(); });
}

// Each debugger image is a class of its own, made from the template by its index, so each needs
// its own registration. The index also picks the name through classPathOf, which keeps class and
// name paired.
template <int Index>
void registerGraphic() {
  using G = DebuggerGraphic<Index>;
  rt::ClassBuilder<G>(DebuggerImages::classPathOf(Index))
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // Without arguments a graphic is made with zeros for the first two values, true for the
        // flag and all bits set in the last.
        return rt::make<G>(value<int32_t>(a, 0, 0), value<int32_t>(a, 1, 0), flag(a, 2, true),
                           value<uint32_t>(a, 3, 0xFFFFFFFFu));
      })
      .template staticAccessor<&G::get_resourceName, &G::set_resourceName>("resourceName");
}

// Calls registerGraphic once for each index, from left to right. The index is a template argument
// and must be known at compile time, so an ordinary loop could not do this. A sequence of three
// would register 0, 1 and 2 in that order, and an empty one would do nothing.
template <int... I>
void registerGraphics(std::integer_sequence<int, I...>) {
  (registerGraphic<I>(), ...);
}

// Writing toggled by name goes through set_toggled, so whatever the button does on a change
// happens for scripts too, while enabled and toggleMode are bound as plain fields. The icon method
// is wrapped by hand because its argument has to be turned into a bitmap first.
void registerButton() {
  using B = BkSystemButton;
  rt::ClassBuilder<B>("brindlekit.system.ui.BkSystemButton")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // A button made without a handler gets an empty function, and one made without the flag
        // gets false.
        return rt::make<B>(object<display::BitmapData>(a, 0),
                           value<std::function<void()>>(a, 1, nullptr), flag(a, 2, false));
      })
      .field<&B::upHandler>("upHandler")
      .field<&B::enabled>("enabled")
      .field<&B::toggleMode>("toggleMode")
      .property<&B::toggled, &B::set_toggled>("toggled")
      .field<&B::_icon>("_icon")
      .field<&B::_mouseDown>("_mouseDown")
      .method("changeIcon", [](B& b, rt::Args a) { b.changeIcon(object<display::BitmapData>(a, 0)); return none(); })
      .method<&B::destroy>("destroy")
      .method<&B::onMouseUp>("onMouseUp")
      .method<&B::onMouseDown>("onMouseDown")
      .method<&B::onMouseOut>("onMouseOut")
      .method<&B::onMouseOver>("onMouseOver");
  accessorMethodsOf<B>("brindlekit.system.ui.BkSystemButton", {}, {"toggled"});
}

// Registers the window class and the classes that share its constructor. Members that are
// optionals, such as minSize and _drag, go through accessors that turn them into records or null.
// Position and visibility can be read but not written here, so scripts change them with reposition
// and setVisible. The casts in the accessors hold only for a Window or a class derived from it, so
// these lambdas must not be reused for an unrelated class.
void registerWindow() {
  using W = Window;
  rt::ClassBuilder<W>("brindlekit.system.debug.Window")
      .factory(makeWindow<W>)
      .staticField<&W::BG_COLOR>("BG_COLOR")
      .staticField<&W::HEADER_COLOR>("HEADER_COLOR")
      .staticField<&W::HEADER_ALPHA>("HEADER_ALPHA")
      .staticField<&W::HEADER_HEIGHT>("HEADER_HEIGHT")
      .staticField<&W::WINDOW_AMOUNT>("WINDOW_AMOUNT")
      .accessor("minSize", [](rt::Object& o) { return pointValue(static_cast<W&>(o).minSize); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<W&>(o).minSize = pointFrom(v); })
      .accessor("maxSize", [](rt::Object& o) { return pointValue(static_cast<W&>(o).maxSize); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<W&>(o).maxSize = pointFrom(v); })
      .field<&W::toggleButton>("toggleButton")
      .field<&W::_width>("_width")
      .field<&W::_height>("_height")
      .accessor("_bounds", [](rt::Object& o) { return rectangleValue(static_cast<W&>(o)._bounds); })
      .field<&W::_background>("_background")
      .field<&W::_header>("_header")
      .field<&W::_shadow>("_shadow")
      .field<&W::_title>("_title")
      .field<&W::_handle>("_handle")
      .field<&W::_icon>("_icon")
      .field<&W::_closeButton>("_closeButton")
      .field<&W::_overHeader>("_overHeader")
      .field<&W::_overHandle>("_overHandle")
      .accessor("_drag", [](rt::Object& o) { return pointValue(static_cast<W&>(o)._drag); })
      .field<&W::_dragging>("_dragging")
      .field<&W::_resizing>("_resizing")
      .field<&W::_resizable>("_resizable")
      .field<&W::_closable>("_closable")
      .field<&W::_alwaysOnTop>("_alwaysOnTop")
      .field<&W::_id>("_id")
      .method("destroy", [](W& w, rt::Args) { w.destroy(); return none(); })
      .method("close", [](W& w, rt::Args) { w.close(); return none(); })
      .method("resize", [](W& w, rt::Args a) { w.resize(number(a, 0), number(a, 1)); return none(); })
      .method("reposition", [](W& w, rt::Args a) { w.reposition(number(a, 0), number(a, 1)); return none(); })
      .method("updateBounds", [](W& w, rt::Args a) { w.updateBounds(rectangleFrom(given(a, 0) ? a[0] : none())); return none(); })
      .method("setVisible", [](W& w, rt::Args a) { w.setVisible(flag(a, 0)); return none(); })
      .method("toggleVisible", [](W& w, rt::Args) { w.toggleVisible(); return none(); })
      .method("putOnTop", [](W& w, rt::Args) { w.putOnTop(); return none(); })
      .method("update", [](W& w, rt::Args) { w.update(); return none(); })
      .method<&W::loadSaveData>("loadSaveData")
      .method<&W::initSaveData>("initSaveData")
      .method<&W::init>("init")
      .method<&W::onMouseMove>("onMouseMove")
      .method<&W::onMouseDown>("onMouseDown")
      .method<&W::onMouseUp>("onMouseUp")
      .method<&W::bound>("bound")
      .method<&W::updateSize>("updateSize")
      .accessor("visible", [](rt::Object& o) { return rt::Dynamic(static_cast<W&>(o).visible()); })
      .accessor("x", [](rt::Object& o) { return rt::Dynamic(static_cast<W&>(o).x()); })
      .accessor("y", [](rt::Object& o) { return rt::Dynamic(static_cast<W&>(o).y()); });
  // Window is named as the base and is registered just above, so the base entry exists before the
  // derived one. Only the way to create a watch window is added here; members that Watch itself
  // declares are not listed.
  rt::ClassBuilder<Watch, W>("brindlekit.system.debug.watch.Watch").factory(makeWindow<Watch>);
  // Built on Watch rather than directly on Window, so this line has to follow the one for Watch.
  rt::ClassBuilder<Tracker, Watch>("brindlekit.system.debug.watch.Tracker").factory(makeWindow<Tracker>);
  using P = TrackerProfile;
  rt::ClassBuilder<P>("brindlekit.system.debug.watch.TrackerProfile")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // A first argument that is missing or not a class makes a profile with a null class
        // instead of an error.
        auto profile = rt::make<P>(given(a, 0) && a[0].isClass() ? a[0].asClass() : nullptr);
        // The lists are assigned after construction and only when given, so a profile made from a
        // class alone keeps the values its constructor set.
        if (given(a, 1)) profile->variables = rt::fromDynamic<std::vector<std::string>>(a[1]);
        if (given(a, 2)) profile->extensions = classesFrom(a[2]);
        return profile;
      })
      .accessor("objectClass", [](rt::Object& o) { return rt::Dynamic(static_cast<P&>(o).objectClass); },
                [](rt::Object& o, const rt::Dynamic& v) {
                  // Assigning anything that is not a class clears objectClass.
                  static_cast<P&>(o).objectClass = v.isClass() ? v.asClass() : nullptr;
                })
      .accessor("variables",
                [](rt::Object& o) {
                  // The list is optional: unset reads as null, which is different from a profile
                  // that lists no variables and reads as an empty array.
                  auto& variables = static_cast<P&>(o).variables;
                  return variables ? listValue(*variables) : rt::Dynamic();
                },
                [](rt::Object& o, const rt::Dynamic& v) {
                  // Null unsets the list, and any other value is converted to a list of strings.
                  // This differs from extensions, where every value that is not an array unsets
                  // it.
                  static_cast<P&>(o).variables =
                      v.isNull() ? std::nullopt : std::optional(rt::fromDynamic<std::vector<std::string>>(v));
                })
      .accessor("extensions", [](rt::Object& o) { return classesValue(static_cast<P&>(o).extensions); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<P&>(o).extensions = classesFrom(v); })
      .method<&P::toString>("toString");
}

// Registers the overlay that shows a tip and the static Tooltip class that adds and removes
// overlays for sprites. maxSize has no setter here, so scripts can only read it.
void registerTooltips() {
  using O = TooltipOverlay;
  rt::ClassBuilder<O>("brindlekit.system.debug.TooltipOverlay")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // The overlay is handed a plain pointer to the sprite. The counted reference it comes from
        // lasts until the end of this statement, and so covers the whole constructor call.
        return rt::make<O>(object<display::Sprite>(a, 0).get(), value<std::string>(a, 1, ""), number(a, 2), number(a, 3));
      })
      .staticField<&O::BG_COLOR>("BG_COLOR")
      .staticField<&O::TEXT_ALPHA>("TEXT_ALPHA")
      .staticField<&O::MARGIN_X>("MARGIN_X")
      .staticField<&O::MARGIN_Y>("MARGIN_Y")
      .field<&O::_width>("_width")
      .field<&O::_height>("_height")
      .field<&O::_background>("_background")
      .field<&O::_shadow>("_shadow")
      .field<&O::textField>("textField")
      .field<&O::owner>("owner")
      .accessor("maxSize", [](rt::Object& o) { return pointValue(static_cast<O&>(o).maxSize); })
      .method("setText", [](O& t, rt::Args a) { t.setText(value<std::string>(a, 0, "")); return none(); })
      .method("resize", [](O& t, rt::Args a) { t.resize(number(a, 0), number(a, 1)); return none(); })
      .method<&O::updateSize>("updateSize")
      .method("reposition", [](O& t, rt::Args a) { t.reposition(number(a, 0), number(a, 1)); return none(); })
      .method("setVisible", [](O& t, rt::Args a) { t.setVisible(flag(a, 0)); return none(); })
      .method<&O::toggleVisible>("toggleVisible")
      .method<&O::putOnTop>("putOnTop")
      .method<&O::update>("update")
      .method<&O::ensureOnScreen>("ensureOnScreen")
      .method("handleMouseEvents",
              [](O& t, rt::Args a) {
                // Called without a record, this passes null and ends in mouseEventFrom's error, so
                // the overlay never receives an event without one.
                t.handleMouseEvents(mouseEventFrom(given(a, 0) ? a[0] : none()));
                return none();
              })
      .method<&O::destroy>("destroy");
  rt::ClassBuilder<Tooltip>("brindlekit.system.debug.Tooltip")
      .staticField<&Tooltip::_container>("_container")
      .staticMethod("init", [](rt::Args a) { Tooltip::init(object<display::Sprite>(a, 0)); return none(); })
      .staticMethod("add", [](rt::Args a) {
        // Returns the overlay that was made, so a script can go on to move it or change its text.
        // A tip text left out is passed as an empty one.
        return rt::Dynamic(Tooltip::add(object<display::Sprite>(a, 0).get(), value<std::string>(a, 1, "")));
      })
      .staticMethod("remove", [](rt::Args a) { return rt::Dynamic(Tooltip::remove(object<display::Sprite>(a, 0).get())); });
}

// Registers the interpreter that runs console expressions and the static ConsoleUtil that holds it
// with the parser. A command can be run in one step with runCommand, or parsed once with
// parseCommand and the result given to runExpr.
void registerConsole() {
  using I = Interp;
  rt::ClassBuilder<I>("brindlekit.system.debug.console._ConsoleUtil.Interp")
      .constructor<>()
      .method("getGlobals", [](I& i, rt::Args) { return listValue(i.getGlobals()); })
      .method("toArray", [](I& i, rt::Args a) { return rt::toDynamic(i.toArray(given(a, 0) ? a[0] : none())); })
      .method("get", [](I& i, rt::Args a) { return i.get(given(a, 0) ? a[0] : none(), value<std::string>(a, 1, "")); })
      .method("set", [](I& i, rt::Args a) {
        // A missing object or value is passed on as null and a missing name as an empty text; this
        // binding leaves it to the interpreter to decide what they mean. Its result is returned to
        // the script unchanged.
        return i.set(given(a, 0) ? a[0] : none(), value<std::string>(a, 1, ""), given(a, 2) ? a[2] : none());
      });
  using C = ConsoleUtil;
  rt::ClassBuilder<C>("brindlekit.system.debug.console.ConsoleUtil")
      .staticField<&C::interp>("interp")
      .staticField<&C::parser>("parser")
      .staticMethod("parseCommand", [](rt::Args a) { return rt::Dynamic(C::parseCommand(value<std::string>(a, 0, ""))); })
      .staticMethod("runExpr",
                    [](rt::Args a) {
                      // The expression has to be the object that parseCommand returned, because
                      // the native method needs the parsed form and not its text. Null is refused
                      // before it is dereferenced.
                      auto expression = object<ConsoleExpr>(a, 0);
                      if (!expression) throw rt::Error("runExpr takes an expression made by parseCommand");
                      return C::runExpr(*expression);
                    })
      .staticMethod<&C::init>("init")
      .staticMethod("runCommand", [](rt::Args a) { return C::runCommand(value<std::string>(a, 0, "")); })
      .staticMethod("registerObject", [](rt::Args a) {
        // Registers a value under a name for the console. Without a second argument the name is
        // registered with null.
        C::registerObject(value<std::string>(a, 0, ""), given(a, 1) ? a[1] : none());
        return none();
      })
      .staticMethod("registerFunction", [](rt::Args a) {
        C::registerFunction(value<std::string>(a, 0, ""), given(a, 1) ? a[1] : none());
        return none();
      })
      .staticMethod("getFields", [](rt::Args a) { return listValue(C::getFields(given(a, 0) ? a[0] : none())); })
      .staticMethod("sortFields", [](rt::Args a) {
        // The script's array is first converted to a native list, so its own order stays as it was
        // and the sorted names come back as a new array. No argument gives the same as an empty
        // list.
        return listValue(C::sortFields(given(a, 0) ? rt::fromDynamic<std::vector<std::string>>(a[0])
                                                   : std::vector<std::string>()));
      })
      .staticMethod("log", [](rt::Args a) { C::log(given(a, 0) ? a[0] : none()); return none(); });
}

// Registers the list together with its two parts, the entry rows and the scroll bar. The callbacks
// completed and selectionChanged go through accessors, since native functions and script functions
// have different forms and must be wrapped in each direction.
void registerCompletion() {
  using E = CompletionListEntry;
  // Selection can be changed by assigning selected or by calling set_selected. Both lead to the
  // same native method, so the results agree.
  rt::ClassBuilder<E>("brindlekit.system.debug.completion.CompletionListEntry")
      .constructor<>()
      .property<&E::selected, &E::set_selected>("selected")
      .field<&E::background>("background")
      .field<&E::label>("label")
      .staticField<&E::normalBitmapData>("normalBitmapData")
      .staticField<&E::highlightBitmapData>("highlightBitmapData")
      .method("set_selected", [](E& e, rt::Args a) { return rt::Dynamic(e.set_selected(flag(a, 0))); })
      .staticMethod("initBitmapDatas", [](rt::Args) { E::initBitmapDatas(); return none(); })
      .method("setItem", [](E& e, rt::Args a) { e.setItem(value<std::string>(a, 0, "")); return none(); });
  using S = CompletionListScrollBar;
  rt::ClassBuilder<S>("brindlekit.system.debug.completion.CompletionListScrollBar")
      .constructor<int32_t, int32_t, int32_t, int32_t>()
      .field<&S::handle>("handle")
      .method<&S::updateHandle>("updateHandle");
  using L = CompletionList;
  // A script can ask for rows in two ways, here and through createPopupEntries, and both check the
  // count with completionRows. Writing filter calls set_filter instead of storing the text
  // directly, so a script's assignment takes the same path as a call by name.
  rt::ClassBuilder<L>("brindlekit.system.debug.completion.CompletionList")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> { return rt::make<L>(completionRows(a, "CompletionList")); })
      .field<&L::items>("items")
      .field<&L::originalItems>("originalItems")
      .field<&L::selectedIndex>("selectedIndex")
      .field<&L::lowerVisibleIndex>("lowerVisibleIndex")
      .field<&L::upperVisibleIndex>("upperVisibleIndex")
      .field<&L::scrollBar>("scrollBar")
      .field<&L::actualHeight>("actualHeight")
      .accessor("filter", [](rt::Object& o) { return optionalText(static_cast<L&>(o).filter); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<L&>(o).set_filter(optionalTextFrom(v)); })
      .method("show", [](L& l, rt::Args a) {
        // The items are copied into a native list, so changing the script's array afterwards does
        // not change what is shown. Without an array the list is shown with no items.
        l.show(number(a, 0), given(a, 1) ? rt::fromDynamic<std::vector<std::string>>(a[1]) : std::vector<std::string>());
        return none();
      })
      .method("setY", [](L& l, rt::Args a) { l.setY(number(a, 0)); return none(); })
      .method<&L::close>("close")
      .accessor("completed", [](rt::Object& o) { return textCallbackValue(static_cast<L&>(o).completed); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<L&>(o).completed = textCallbackFrom(v); })
      .accessor("selectionChanged", [](rt::Object& o) { return textCallbackValue(static_cast<L&>(o).selectionChanged); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<L&>(o).selectionChanged = textCallbackFrom(v); })
      .field<&L::closed>("closed")
      .field<&L::entries>("entries")
      .method("set_filter", [](L& l, rt::Args a) { return optionalText(l.set_filter(optionalTextFrom(given(a, 0) ? a[0] : none()))); })
      .method("setItems",
              [](L& l, rt::Args a) {
                // Called without an argument, this replaces the items with an empty list instead
                // of leaving the old ones in place.
                l.setItems(given(a, 0) ? rt::fromDynamic<std::vector<std::string>>(a[0]) : std::vector<std::string>());
                return none();
              })
      .method<&L::updateLabels>("updateLabels")
      .method<&L::updateSelectedItem>("updateSelectedItem")
      .method("filterItems",
              [](L& l, rt::Args a) { return listValue(l.filterItems(optionalTextFrom(given(a, 0) ? a[0] : none()))); })
      .method("createPopupEntries",
              [](L& l, rt::Args a) {
                // The count is checked before the native call, so a refused one leaves the
                // existing entries as they are.
                l.createPopupEntries(completionRows(a, "createPopupEntries"));
                return none();
              })
      .method<&L::createScrollBar>("createScrollBar")
      .method("bound", [](L& l, rt::Args a) { return rt::Dynamic(l.bound(value<int32_t>(a, 0, 0))); })
      .method("sortItems", [](L& l, rt::Args a) {
        // The list is the second argument and the text the first. It is a native copy, so the
        // sorted order appears only in the returned array and the script's own array is left
        // alone.
        std::vector<std::string> list = given(a, 1) ? rt::fromDynamic<std::vector<std::string>>(a[1])
                                                    : std::vector<std::string>();
        return listValue(l.sortItems(value<std::string>(a, 0, ""), list));
      })
      .staticMethod("startsWithExt", [](rt::Args a) {
        return rt::Dynamic(L::startsWithExt(value<std::string>(a, 0, ""), value<std::string>(a, 1, "")));
      })
      .method("updateIndices", [](L& l, rt::Args a) { l.updateIndices(value<int32_t>(a, 0, 0)); return none(); })
      .method<&L::updateEntries>("updateEntries")
      .method("onKeyDown", [](L& l, rt::Args a) { l.onKeyDown(value<uint32_t>(a, 0, 0)); return none(); });
}

// A tool's brain given by name: the layer it is to work for, never null.
Interaction& brainArg(rt::Args a) {
  rt::Ref<Interaction> brain = object<Interaction>(a, 0);
  // Throwing here lets init take a plain reference without a null check of its own. The reference
  // is meant for use during the call, while the script's argument still holds the object.
  if (!brain) throw rt::Error("init: an Interaction is expected as the tool's brain");
  return *brain;
}

// The debugger's drawing surface a tool draws into, never null.
display::Graphics& graphicsArg(rt::Args a, const char* caller) {
  rt::Ref<display::Graphics> graphics = object<display::Graphics>(a, 0);
  // Two drawing methods of Transform share this check, and the caller's name in the message tells
  // the script which of them lacked its surface.
  if (!graphics) throw rt::Error(std::string(caller) + ": a Graphics is expected");
  return *graphics;
}

// Each tool's init keeps the tool it was called on as its own result, so a
// script can chain from it as the layer does.
template <class K>
rt::Dynamic initTool(K& tool, rt::Args a) {
  // brainArg runs first, so a missing brain throws before init has touched the tool. The tool type
  // is a template parameter so that the call is made on the tool's own class, and refOf turns the
  // returned reference into a counted one that the script can hold.
  return rt::Dynamic(rt::refOf(&tool.init(brainArg(a))));
}

// Registers the base Tool first and then the four tools that name it as their base. Each of them
// binds init again for its own type through initTool. The _brain accessor has no setter, so a
// script gives a tool its brain by calling init.
void registerTools() {
  using T = Tool;
  rt::ClassBuilder<T>("brindlekit.system.debug.interaction.tools.Tool")
      .constructor<>()
      .field<&T::button>("button")
      .field<&T::cursor>("cursor")
      .field<&T::cursorInUse>("cursorInUse")
      .field<&T::_name>("_name")
      .accessor("_shortcut", [](rt::Object& o) { return optionalText(static_cast<T&>(o)._shortcut); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<T&>(o)._shortcut = optionalTextFrom(v); })
      .method("init", [](T& t, rt::Args a) { return initTool(t, a); })
      .method("destroy", [](T& t, rt::Args) { t.destroy(); return none(); })
      .method("getName", [](T& t, rt::Args) { return rt::Dynamic(t.getName()); })
      .method<&T::isActive>("isActive")
      .method<&T::onButtonClicked>("onButtonClicked")
      .method("setCursorInUse", [](T& t, rt::Args a) { t.setCursorInUse(value<std::string>(a, 0, "")); return none(); })
      .method<&T::useDefaultCursor>("useDefaultCursor")
      .accessor("_brain", [](rt::Object& o) { return rt::Dynamic(rt::refOf(static_cast<T&>(o)._brain)); }, nullptr)
      .method("setButton", [](T& t, rt::Args a) { t.setButton(object<display::BitmapData>(a, 0)); return none(); })
      .method("setCursor", [](T& t, rt::Args a) { t.setCursor(object<display::BitmapData>(a, 0)); return none(); })
      .method("update", [](T& t, rt::Args) { t.update(); return none(); })
      .method("draw", [](T& t, rt::Args) { t.draw(); return none(); })
      .method("activate", [](T& t, rt::Args) { t.activate(); return none(); })
      .method("deactivate", [](T& t, rt::Args) { t.deactivate(); return none(); });
  using P = Pointer;
  // The selection state and the methods that change it are all bound, so a script can run a
  // selection step by step. When stopSelection is called without an argument, its flag is true.
  rt::ClassBuilder<P, T>("brindlekit.system.debug.interaction.tools.Pointer")
      .constructor<>()
      .field<&P::_selectionStartPoint>("_selectionStartPoint")
      .field<&P::_selectionEndPoint>("_selectionEndPoint")
      .field<&P::_selectionHappening>("_selectionHappening")
      .field<&P::_selectionCancelled>("_selectionCancelled")
      .field<&P::_selectionArea>("_selectionArea")
      .method<&P::cancelSelection>("cancelSelection")
      .field<&P::_itemsInSelectionArea>("_itemsInSelectionArea")
      .method<&P::startSelection>("startSelection")
      .method<&P::updateConsoleSelection>("updateConsoleSelection")
      .method("init", [](P& p, rt::Args a) { return initTool(p, a); })
      .method("stopSelection", [](P& p, rt::Args a) { p.stopSelection(flag(a, 0, true)); return none(); })
      .method<&P::calculateSelectionArea>("calculateSelectionArea")
      .method("handleItemAddition", [](P& p, rt::Args a) {
        // The list is copied but its items are counted references, so the tool works on the very
        // objects that the script passed. No argument means an empty selection.
        p.handleItemAddition(given(a, 0) ? rt::fromDynamic<std::vector<rt::Ref<BkBasic>>>(a[0])
                                         : std::vector<rt::Ref<BkBasic>>());
        return none();
      });
  // Dragging is bound as its separate steps, startDragging, doDragging and stopDragging, along
  // with the flag and the last cursor position kept between them.
  rt::ClassBuilder<Mover, T>("brindlekit.system.debug.interaction.tools.Mover")
      .constructor<>()
      .field<&Mover::_dragging>("_dragging")
      .field<&Mover::_lastCursorPosition>("_lastCursorPosition")
      .method<&Mover::stopDragging>("stopDragging")
      .method("init", [](Mover& m, rt::Args a) { return initTool(m, a); })
      .method<&Mover::startDragging>("startDragging")
      .method<&Mover::doDragging>("doDragging");
  rt::ClassBuilder<Eraser, T>("brindlekit.system.debug.interaction.tools.Eraser")
      .constructor<>()
      .method("init", [](Eraser& e, rt::Args a) { return initTool(e, a); })
      .method("findAndDelete",
              [](Eraser& e, rt::Args a) {
                // Without a group there is nothing to search, so the call does nothing and raises
                // no error.
                if (auto items = object<BkGroup>(a, 0)) e.findAndDelete(*items, flag(a, 1));
                return none();
              })
      .method("doDeletion", [](Eraser& e, rt::Args a) { e.doDeletion(flag(a, 0)); return none(); });
  using X = Transform;
  // Binds the scaling and rotating tool with the state that one action keeps from start to stop:
  // the start point, the target's starting scale and angle, and the marker in use. In startAction
  // a marker left out becomes -1, so it is not mistaken for marker 0.
  rt::ClassBuilder<X, T>("brindlekit.system.debug.interaction.tools.Transform")
      .constructor<>()
      .field<&X::_actionHappening>("_actionHappening")
      .field<&X::_actionTargetStartScale>("_actionTargetStartScale")
      .field<&X::_actionTargetStartAngle>("_actionTargetStartAngle")
      .field<&X::_actionStartPoint>("_actionStartPoint")
      .field<&X::_actionScaleDirection>("_actionScaleDirection")
      .method<&X::updateTargetArea>("updateTargetArea")
      .method("init", [](X& x, rt::Args a) { return initTool(x, a); })
      .method<&X::updateMarkersPosition>("updateMarkersPosition")
      .method("updateMarkersRotation", [](X& x, rt::Args a) {
        x.updateMarkersRotation(number(a, 0), number(a, 1));
        return none();
      })
      .method<&X::handleInteractionsWithMarkersUI>("handleInteractionsWithMarkersUI")
      .method("startAction", [](X& x, rt::Args a) { x.startAction(value<int32_t>(a, 0, -1)); return none(); })
      .method<&X::stopAction>("stopAction")
      .method<&X::updateAction>("updateAction")
      .method<&X::updateRotateAction>("updateRotateAction")
      .method<&X::updateScaleAction>("updateScaleAction")
      .method<&X::updateScaleActionDirection>("updateScaleActionDirection")
      .method("showTooltip", [](X& x, rt::Args a) { x.showTooltip(value<std::string>(a, 0, "")); return none(); })
      .method("drawTargetAreaOutline", [](X& x, rt::Args a) {
        // The surface is required, and graphicsArg throws before anything is drawn when it is
        // missing.
        x.drawTargetAreaOutline(graphicsArg(a, "drawTargetAreaOutline"));
        return none();
      })
      .method("drawMarkers", [](X& x, rt::Args a) { x.drawMarkers(graphicsArg(a, "drawMarkers")); return none(); })
      .field<&X::_actionMarker>("_actionMarker")
      .field<&X::_target>("_target")
      .field<&X::_targetArea>("_targetArea")
      .field<&X::_mouseCursor>("_mouseCursor")
      .field<&X::_tooltip>("_tooltip")
      .accessor("_markers", [](rt::Object& o) {
        // The array is new on each read, but its points are the tool's own: moving one of them
        // moves the real marker, while adding or removing entries changes only the script's array.
        std::vector<rt::Ref<BkPoint>> markers(static_cast<X&>(o)._markers.begin(), static_cast<X&>(o)._markers.end());
        return rt::toDynamic(markers);
      })
      .staticMethod("getCursorNameByMarker", [](rt::Args a) {
        // A missing index is passed as -1 here too, which keeps it apart from the first marker.
        return rt::Dynamic(X::getCursorNameByMarker(value<int32_t>(a, 0, -1)));
      })
      .staticMethod("formatFloat", [](rt::Args a) { return rt::Dynamic(X::formatFloat(number(a, 0))); });
}

// Registers the layer that owns the tools, the selection and the custom cursors. The pointer and
// the key tables are exposed as copies without setters, so scripts affect them by sending events
// through updateMouse, handleMouseClick and handleKeyEvent.
void registerInteraction() {
  using I = Interaction;
  // Window must already be registered as the base, which is why registerWindow runs earlier. The
  // window's eight constructor arguments do not apply, as this class is made from a single sprite.
  rt::ClassBuilder<I, Window>("brindlekit.system.debug.interaction.Interaction")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> { return rt::make<I>(object<display::Sprite>(a, 0)); })
      .field<&I::activeTool>("activeTool")
      .field<&I::selectedItems>("selectedItems")
      .field<&I::brindlekitPointer>("brindlekitPointer")
      .field<&I::pointerJustPressed>("pointerJustPressed")
      .field<&I::pointerJustReleased>("pointerJustReleased")
      .field<&I::pointerPressed>("pointerPressed")
      .field<&I::shouldDrawItemsSelection>("shouldDrawItemsSelection")
      .field<&I::_container>("_container")
      .field<&I::_customCursor>("_customCursor")
      .field<&I::_turn>("_turn")
      .field<&I::_debuggerInteraction>("_debuggerInteraction")
      .accessor("_tools", [](rt::Object& o) { return rt::toDynamic(static_cast<I&>(o)._tools); })
      .method("setActiveTool", [](I& i, rt::Args a) { i.setActiveTool(object<Tool>(a, 0)); return none(); })
      .method<&I::countToolsWithUIButton>("countToolsWithUIButton")
      .method("addTool", [](I& i, rt::Args a) {
        // A null tool is ignored, so none can enter the list through this binding. setActiveTool
        // differs: it passes null on to the native method.
        if (auto tool = object<Tool>(a, 0)) i.addTool(tool);
        return none();
      })
      .method<&I::isActive>("isActive")
      .method<&I::isInUse>("isInUse")
      .method<&I::keyPressed>("keyPressed")
      .method<&I::keyJustPressed>("keyJustPressed")
      .method<&I::clearSelection>("clearSelection")
      .method<&I::updateCustomCursors>("updateCustomCursors")
      .method<&I::saveSystemCursorInfo>("saveSystemCursorInfo")
      .method<&I::restoreSystemCursor>("restoreSystemCursor")

      .accessor("_keysDown", [](rt::Object& o) { return keyMapValue(static_cast<I&>(o)._keysDown.get()); }, nullptr)
      .accessor("_keysUp", [](rt::Object& o) { return keyMapValue(static_cast<I&>(o)._keysUp.get()); }, nullptr)
      .field<&I::_wasMouseVisible>("_wasMouseVisible")
      .field<&I::_wasUsingSystemCursor>("_wasUsingSystemCursor")
      .accessor("_brindlekitPointer", [](rt::Object& o) { return pointerSnapshot(static_cast<I&>(o)._brindlekitPointer.get()); },
                nullptr)
      .method("getTool",
              [](I& i, rt::Args a) {
                // The script passes the wanted class as a value, in the place of a compile-time
                // type. Without a class the loop matches nothing and the result is null.
                const rt::ClassInfo* wanted = given(a, 0) && a[0].isClass() ? a[0].asClass() : nullptr;
                for (const auto& tool : i._tools) {
                  // The tools are tried in list order and the first match wins, so asking for a
                  // class that several tools derive from returns the earliest of them.
                  if (wanted && wanted->isInstance(*tool)) return rt::Dynamic(tool);
                }
                return none();
              })
      .method("findItemsWithinArea",
              [](I& i, rt::Args a) {
                auto members = object<BkTypedGroupBase>(a, 1);
                auto area = object<BkRect>(a, 2);
                // The native method adds its finds to a list passed by reference, but this list is
                // a copy of the script's array. The script must therefore use the returned array,
                // since the one it passed in does not change.
                std::vector<rt::Ref<BkBasic>> items = given(a, 0) ? rt::fromDynamic<std::vector<rt::Ref<BkBasic>>>(a[0])
                                                                 : std::vector<rt::Ref<BkBasic>>();
                // Both the group and the area are needed for a search. If either is missing, the
                // script gets its starting items back with nothing added.
                if (members && area) i.findItemsWithinArea(items, *members, *area);
                return rt::toDynamic(items);
              })
      .method("findItemsWithinState",
              [](I& i, rt::Args a) {
                auto area = object<BkRect>(a, 2);
                std::vector<rt::Ref<BkBasic>> items = given(a, 0) ? rt::fromDynamic<std::vector<rt::Ref<BkBasic>>>(a[0])
                                                                 : std::vector<rt::Ref<BkBasic>>();
                // Only the area is checked here. A missing state is passed on as a null pointer,
                // and the copied list is returned in the same way as for findItemsWithinArea.
                if (area) i.findItemsWithinState(items, object<BkState>(a, 1).get(), *area);
                return rt::toDynamic(items);
              })
      .method<&I::drawItemsSelection>("drawItemsSelection")
      .method("getDebugGraphics", [](I& i, rt::Args) { return rt::Dynamic(rt::refOf(i.getDebugGraphics())); })
      .method("registerCustomCursor",
              [](I& i, rt::Args a) {
                // Registers a bitmap under a cursor name. A name left out is passed as an empty
                // text.
                i.registerCustomCursor(value<std::string>(a, 0, ""), object<display::BitmapData>(a, 1));
                return none();
              })
      .method("setToolsCursorVisibility", [](I& i, rt::Args a) { i.setToolsCursorVisibility(flag(a, 0)); return none(); })
      .method("setSystemCursorVisibility", [](I& i, rt::Args a) { i.setSystemCursorVisibility(flag(a, 0)); return none(); })
      .method("updateMouse",
              [](I& i, rt::Args a) {
                // The script's record is turned into a native event for this one call. Leaving it
                // out throws in mouseEventFrom, before the interaction changes anything.
                i.updateMouse(mouseEventFrom(given(a, 0) ? a[0] : none()));
                return none();
              })
      .staticMethod("belongsToDebugger",
                    [](rt::Args a) { return rt::Dynamic(I::belongsToDebugger(object<display::DisplayObject>(a, 0).get())); })
      .method<&I::handleDebuggerVisibilityChanged>("handleDebuggerVisibilityChanged")
      .method("handleMouseClick", [](I& i, rt::Args a) {
        i.handleMouseClick(mouseEventFrom(given(a, 0) ? a[0] : none()));
        return none();
      })
      .method("handleMouseInDebugger", [](I& i, rt::Args a) {
        // The event is a named local, so a method that takes it by plain reference can be given
        // it. Whatever the method changes on the event ends with this call and does not show in
        // the script's record.
        display::MouseEvent event = mouseEventFrom(given(a, 0) ? a[0] : none());
        i.handleMouseInDebugger(event);
        return none();
      })
      .method("handleKeyEvent", [](I& i, rt::Args a) {
        // A record with only a keyCode counts as a press of that key with no modifiers held. To
        // release it, the script sends the same code with the type "keyUp".
        i.handleKeyEvent(keyboardEventFrom(given(a, 0) ? a[0] : none()));
        return none();
      })
      .method<&I::postDraw>("postDraw");
}

}  // namespace

void DebugReflection::registerClasses() {
  // A repeated call ends here, before any builder runs, so no class is registered twice.
  if (alreadyRegistered()) return;
  // Comes first because it adds the name that alreadyRegistered looks for.
  registerShell();
  // Expands to the indices 0 up to, but not including, COUNT, so a new debugger image is
  // registered here once COUNT includes it.
  registerGraphics(std::make_integer_sequence<int, DebuggerImages::COUNT>());
  registerButton();
  // Must stay ahead of registerInteraction, whose class names Window as its base.
  registerWindow();
  registerTooltips();
  registerConsole();
  registerCompletion();
  registerTools();
  // Comes last, after both its base Window and the tools it works with have been registered.
  registerInteraction();
}

}  // namespace brindlekit
