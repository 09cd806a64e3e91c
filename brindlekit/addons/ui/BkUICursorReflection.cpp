/*
 * Lets scripts reach the cursor and its inputs by name, converting between C++ values and Dynamic
 * ones. Converters mostly come in pairs, such as inputsValue and inputsOf: one turns a field into
 * a new array or record, the other reads it back, and the registration functions bind them as
 * accessors, methods and factories. Because reading a list builds a new array, pushing onto that
 * array does not change the cursor; it has to be assigned back. registerInputs sets up the input
 * types first, then addCursorMembers extends a class builder that its caller passes in.
 */
#include "brindlekit/addons/ui/BkUICursorReflection.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/addons/ui/BkMultiGamepadAnalogStick.h"
#include "brindlekit/addons/ui/BkMultiKey.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/ToolkitEnumValue.h"
#include "brindlekit/addons/ui/UIReflectionSupport.h"
#include "brindlekit/addons/ui/GamepadAutoConnectPreference.h"
#include "runtime/EnumInfo.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassRegistry.h"
#include "runtime/ConversionError.h"
#include "runtime/DynamicArray.h"
#include "runtime/Function.h"

namespace brindlekit {

namespace {

constexpr const char* kXY = "brindlekit.addons.ui.XY";

using rt::Args;
using rt::Dynamic;
using ui_reflection::arg;

using Ids = BkBaseMultiInput::Inputs;

// A list of input ids by name: an array of numbers, or null for none.
Ids idsOf(const Dynamic& value) {
  // Any value that is not an array gives nullopt, which is distinct from the empty list an empty
  // array gives.
  if (!value.isArray()) return std::nullopt;
  std::vector<int32_t> ids;
  // An item that is not a number becomes -1 rather than being dropped, so positions hold: [5, "a"]
  // becomes 5, -1.
  for (const Dynamic& item : value.asArray()->items) ids.push_back(item.isNumber() ? item.toInt() : -1);
  return ids;
}
Dynamic idsValue(const Ids& ids) {
  if (!ids) return Dynamic();
  auto array = rt::make<rt::DynamicArray>();
  for (int32_t id : *ids) array->push(Dynamic(id));
  return Dynamic(array);
}
int32_t intOf(const Dynamic& value, int32_t fallback = 0) { return value.isNumber() ? value.toInt() : fallback; }

// The stick record read and written by name: { id, axis, positive }, the
// axis as XY's index.
Dynamic stickValue(const std::optional<StickInput>& stick) {
  if (!stick) return Dynamic();
  auto record = rt::make<rt::AnonObject>();
  record->set("id", Dynamic(stick->id));
  record->set("axis", ToolkitEnumValue::of(kXY, static_cast<int32_t>(stick->axis)));
  record->set("positive", Dynamic(stick->positive));
  return Dynamic(record);
}
std::optional<StickInput> stickOf(const Dynamic& value) {
  // Only a record gives a stick; null or another value gives none. Fields that read as null fall
  // back: id to 0, axis to X, positive to false.
  if (!value.isObject()) return std::nullopt;
  const rt::Ref<rt::AnonObject>& record = value.asObject();
  StickInput stick;
  stick.id = intOf(record->get("id"));
  const Dynamic axis = record->get("axis");
  stick.axis = axis.isNull() ? XY::X : static_cast<XY>(ToolkitEnumValue::indexOf(axis, kXY));
  const Dynamic positive = record->get("positive");
  stick.positive = positive.isBool() && positive.asBool();
  return stick;
}

template <class T>
rt::Ref<T> objectOf(const Dynamic& value) {
  return rt::fromDynamic<rt::Ref<T>>(value);
}

void registerBase() {
  using B = BkBaseMultiInput;
  // combos and forbiddens are optional lists, so they go through idsValue and idsOf, while input
  // is bound straight to its field. A list written by name replaces the old one as a whole.
  rt::ClassBuilder<B>("brindlekit.addons.ui.BkBaseMultiInput")
      .constructor()
      .field<&B::input>("input")
      .accessor("combos", [](rt::Object& o) { return idsValue(static_cast<B&>(o).combos); },
                [](rt::Object& o, const Dynamic& v) { static_cast<B&>(o).combos = idsOf(v); })
      .accessor("forbiddens", [](rt::Object& o) { return idsValue(static_cast<B&>(o).forbiddens); },
                [](rt::Object& o, const Dynamic& v) { static_cast<B&>(o).forbiddens = idsOf(v); })
      .method("destroy", [](B& b, Args) { b.destroy(); return Dynamic(); })
      .method("checkJustPressed", [](B& b, Args) { return Dynamic(b.checkJustPressed()); })
      .method("checkJustReleased", [](B& b, Args) { return Dynamic(b.checkJustReleased()); })
      .method("checkPressed", [](B& b, Args) { return Dynamic(b.checkPressed()); })
      .method("checkCombos", [](B& b, Args a) { return Dynamic(b.checkCombos(arg(a, 0).isBool() && arg(a, 0).asBool())); })
      .method("checkForbiddens",
              [](B& b, Args a) { return Dynamic(b.checkForbiddens(arg(a, 0).isBool() && arg(a, 0).asBool())); })
      .method("pressed", [](B& b, Args) { return Dynamic(b.pressed()); })
      .method("justPressed", [](B& b, Args) { return Dynamic(b.justPressed()); })
      .method("justReleased", [](B& b, Args) { return Dynamic(b.justReleased()); })
      .method("passCombosAndForbiddens", [](B& b, Args a) {
        // The two defaults differ: anything but a Bool counts as true for the first argument and
        // as false for the second, so two nulls give (true, false).
        const bool combo = !arg(a, 0).isBool() || arg(a, 0).asBool();
        const bool forbidden = arg(a, 1).isBool() && arg(a, 1).asBool();
        return Dynamic(b.passCombosAndForbiddens(combo, forbidden));
      })
      .method("equals", [](B& b, Args a) { return Dynamic(b.equals(objectOf<B>(arg(a, 0)).get())); });
}

// Goes from parent to child: BkMultiKey and BkMultiGamepad name BkBaseMultiInput as their parent,
// and BkMultiGamepadAnalogStick names BkMultiGamepad. Each factory reads its arguments by
// position, the last two being optional id lists.
void registerKinds() {
  rt::ClassBuilder<BkMultiKey, BkBaseMultiInput>("brindlekit.addons.ui.BkMultiKey")
      .factory([](Args a) -> rt::Ref<rt::Object> {
        return rt::make<BkMultiKey>(intOf(arg(a, 0)), idsOf(arg(a, 1)), idsOf(arg(a, 2)));
      });
  using G = BkMultiGamepad;
  rt::ClassBuilder<G, BkBaseMultiInput>("brindlekit.addons.ui.BkMultiGamepad")
      .factory([](Args a) -> rt::Ref<rt::Object> {
        return rt::make<G>(objectOf<BkGamepad>(arg(a, 0)), intOf(arg(a, 1)), idsOf(arg(a, 2)), idsOf(arg(a, 3)));
      })
      .field<&G::gamepad>("gamepad");
  using S = BkMultiGamepadAnalogStick;
  rt::ClassBuilder<S, G>("brindlekit.addons.ui.BkMultiGamepadAnalogStick")
      .factory([](Args a) -> rt::Ref<rt::Object> {
        return rt::make<S>(objectOf<BkGamepad>(arg(a, 0)), stickOf(arg(a, 1)), idsOf(arg(a, 2)), idsOf(arg(a, 3)));
      })
      .accessor("sInput", [](rt::Object& o) { return stickValue(static_cast<S&>(o).sInput); },
                [](rt::Object& o, const Dynamic& v) { static_cast<S&>(o).sInput = stickOf(v); })
      .staticMethod("getStickInput", [](Args a) {
        // Looks a stick up by its name; anything but a string gives null, and so does a lookup
        // that finds none.
        return stickValue(arg(a, 0).isString() ? S::getStickInput(arg(a, 0).asString()) : std::nullopt);
      });
}

Dynamic inputsValue(const BkUICursor::Inputs& inputs) {
  auto array = rt::make<rt::DynamicArray>();
  for (const auto& input : inputs) array->push(Dynamic(input));
  return Dynamic(array);
}
// A list written by name: an array of multi-inputs (null: none); a key name,
// a number or an array holding anything else is refused, not read as [].
BkUICursor::Inputs inputsOf(const Dynamic& value) {
  // The list is built apart and assigned by the caller only on success, so a refused item leaves
  // the cursor's old inputs in place.
  BkUICursor::Inputs inputs;
  if (value.isNull()) return inputs;
  if (!value.isArray()) throw rt::ConversionError(value, "an Array of multi-inputs");
  for (const Dynamic& item : value.asArray()->items) {
    auto input = objectOf<BkBaseMultiInput>(item);
    if (!input) throw rt::ConversionError(item, "a multi-input");
    inputs.push_back(input);
  }
  return inputs;
}

// List is a template argument, not a function parameter, so the two lambdas reach the field
// without capturing anything.
template <BkUICursor::Inputs BkUICursor::*List>
void addInputList(rt::ClassBuilder<BkUICursor, BkUISprite>& cursor, const char* name) {
  cursor.accessor(
      name, [](rt::Object& o) { return inputsValue(static_cast<BkUICursor&>(o).*List); },
      [](rt::Object& o, const Dynamic& v) { static_cast<BkUICursor&>(o).*List = inputsOf(v); });
}

// The callback read by name calls the cursor's own with (name, widget).
Dynamic callbackValue(BkUICursor& cursor) {
  if (!cursor.callback) return Dynamic();
  // The strong reference keeps the cursor alive for as long as a script holds the function.
  rt::Ref<BkUICursor> held(&cursor);
  return Dynamic(rt::Function::closure([held](Args a) {
    // Looked up again at each call: after the callback is replaced the same function reaches the
    // new one, and after it is cleared the call does nothing.
    if (!held->callback) return Dynamic();
    const Dynamic widget = arg(a, 1);
    auto* target = widget.isInstance() ? dynamic_cast<IBkUIWidget*>(widget.asInstance().get()) : nullptr;
    held->callback(arg(a, 0).isString() ? arg(a, 0).asString() : std::string(), target);
    return Dynamic();
  }));
}
void setCallback(BkUICursor& cursor, const Dynamic& value) {
  if (!value.isFunction()) {
    cursor.callback = nullptr;
    return;
  }
  // The lambda holds a reference to the script's function. Reading callback afterwards gives a new
  // wrapper from callbackValue, not this function, so the two are different objects.
  cursor.callback = [function = value.asFunction()](const std::string& name, IBkUIWidget* widget) {
    // The script gets the widget's sprite object in place of the interface pointer, or null if
    // there is no widget.
    const Dynamic args[] = {Dynamic(name), widget ? Dynamic(rt::refOf(&widget->widgetSprite())) : Dynamic()};
    function->call(Args(args, 2));
  };
}

Dynamic listsValue(const BkUICursor& cursor) {
  auto array = rt::make<rt::DynamicArray>();
  // The array is new but its entries are the cursor's own lists, so a change to an entry's x or y
  // reaches the cursor, while a push does not.
  for (const auto& list : cursor._lists) array->push(Dynamic(list));
  return Dynamic(array);
}

std::vector<rt::Ref<CursorWidgetList>> widgetListsOf(const Dynamic& value) {
  std::vector<rt::Ref<CursorWidgetList>> lists;
  if (value.isNull()) return lists;
  if (!value.isArray()) throw rt::Error("_lists: an array of CursorWidgetList is expected, not " + value.toString());
  for (const Dynamic& item : value.asArray()->items) {
    auto list = objectOf<CursorWidgetList>(item);
    // A null entry must not get through: jumpTo and jumpToXY dereference each entry without a
    // test.
    if (!list) throw rt::Error("_lists: " + item.toString() + " is not a CursorWidgetList");
    lists.push_back(list);
  }
  return lists;
}

// The widget list and the list of lists a search is given by name; either may be null.
std::optional<BkUICursor::Widgets> searchWidgetsOf(const Dynamic& value) {
  // Null becomes nullopt and later a null pointer, while an empty array stays a list with no
  // items. spotsOf tells the two apart: even an empty widget list hides the list of lists.
  if (value.isNull()) return std::nullopt;
  return rt::fromDynamic<BkUICursor::Widgets>(value);
}
std::optional<std::vector<rt::Ref<CursorWidgetList>>> searchListsOf(const Dynamic& value) {
  if (value.isNull()) return std::nullopt;
  return widgetListsOf(value);
}
template <class V>
const V* pointerTo(const std::optional<V>& value) {
  // The pointer aims into the optional passed in, so callers must keep that optional in a named
  // local until the search returns.
  return value ? &*value : nullptr;
}

// `_addToKeys(keys, input)` by name: the input joins the array it is given
// (a script's own array) unless one that equals it is there already.
void addToKeyList(const Dynamic& keys, const rt::Ref<BkBaseMultiInput>& input) {
  if (!keys.isArray()) throw rt::Error("_addToKeys: an array of inputs is expected, not " + keys.toString());
  if (!input) throw rt::Error("_addToKeys: an input is expected");
  auto& items = keys.asArray()->items;
  for (const Dynamic& held : items) {
    auto other = objectOf<BkBaseMultiInput>(held);
    // Compared with equals, not by identity, so a second object that equals a held input is left
    // out. Entries that convert to no input are passed over.
    if (other && other->equals(input.get())) return;
  }
  keys.asArray()->push(Dynamic(input));
}

// The current list's widgets, always those of `_lists[listIndex]`.
CursorWidgetList* currentList(BkUICursor& cursor) {
  const int32_t index = cursor.listIndex;
  // No current list gives null instead of an error; reading _widgets then yields an empty array,
  // while writing throws because there is nowhere to store the widgets.
  if (index < 0 || static_cast<size_t>(index) >= cursor._lists.size()) return nullptr;
  return cursor._lists[index].get();
}
Dynamic readCurrentWidgets(rt::Object& o) {
  auto array = rt::make<rt::DynamicArray>();
  if (CursorWidgetList* list = currentList(static_cast<BkUICursor&>(o))) {
    for (const auto& widget : list->widgets) array->push(Dynamic(widget));
  }
  return Dynamic(array);
}
void writeCurrentWidgets(rt::Object& o, const Dynamic& value) {
  CursorWidgetList* list = currentList(static_cast<BkUICursor&>(o));
  if (!list) throw rt::Error("the cursor has no current widget list");
  // Null empties the list. The widgets are replaced inside the shared CursorWidgetList, so a
  // script holding that list sees them too, and the cursor's location is left as it was.
  list->widgets = value.isNull() ? CursorWidgetList::Widgets()
                                 : rt::fromDynamic<CursorWidgetList::Widgets>(value);
}
std::vector<IBkUIWidget*> widgetsOf(const Dynamic& value) {
  std::vector<IBkUIWidget*> widgets;
  if (!value.isArray()) return widgets;
  for (const Dynamic& item : value.asArray()->items) {
    // Items that are not widgets are skipped without an error, unlike in inputsOf. The result
    // holds plain pointers, which stay valid only while something else, such as the script's
    // array, keeps the objects alive.
    if (auto* widget = item.isInstance() ? dynamic_cast<IBkUIWidget*>(item.asInstance().get()) : nullptr) {
      widgets.push_back(widget);
    }
  }
  return widgets;
}
Dynamic spriteOrder(Args a, int32_t (*order)(BkSprite&, BkSprite&)) {
  auto left = objectOf<BkSprite>(arg(a, 0));
  auto right = objectOf<BkSprite>(arg(a, 1));
  if (!left || !right) throw rt::Error("the cursor's sort compares two sprites");
  return Dynamic(order(*left, *right));
}

constexpr const char* kAutoConnect = "brindlekit.addons.ui.GamepadAutoConnectPreference";
constexpr int32_t kGamepadID = static_cast<int32_t>(GamepadAutoConnectPreference::Kind::GamepadID);

Dynamic preferenceValue(const GamepadAutoConnectPreference& preference) {
  // Kinds without an id need only their index. GamepadID carries the pad's id as its one argument,
  // so a new value is built on each read.
  if (preference.kind != GamepadAutoConnectPreference::Kind::GamepadID) {
    return ToolkitEnumValue::of(kAutoConnect, static_cast<int32_t>(preference.kind));
  }
  return Dynamic(rt::make<ToolkitEnumValue>(kAutoConnect, "GamepadID", kGamepadID, std::vector<Dynamic>{Dynamic(preference.id)}));
}
// A preference by name: one of the enumeration's values (GamepadID with
// its id), or a kind's number as before, GamepadID then meaning pad 0.
GamepadAutoConnectPreference preferenceOf(const Dynamic& value) {
  if (value.isInstance()) {
    auto* own = dynamic_cast<const ToolkitEnumValue*>(value.asInstance().get());
    // Path, index and argument count are all checked before args()[0] is read: GamepadID with 2
    // gives id 2, while a bare number falls through to indexOf and gets id 0.
    if (own && own->enumPath() == kAutoConnect && own->index() == kGamepadID && own->args().size() == 1) {
      return GamepadAutoConnectPreference::gamepadID(rt::fromDynamic<int32_t>(own->args()[0]));
    }
  }
  const int32_t kind = ToolkitEnumValue::indexOf(value, kAutoConnect);
  return {static_cast<GamepadAutoConnectPreference::Kind>(kind), 0};
}

}  // namespace

void BkUICursorReflection::registerAutoConnectPreference() {
  auto& registry = rt::ClassRegistry::instance();
  if (registry.findEnum(kAutoConnect)) return;
  rt::EnumInfo& info = registry.addEnum(kAutoConnect);
  // A name's position here is its index, which preferenceOf casts straight to Kind, so the order
  // must match Kind's numbering.
  const char* const plain[] = {"Never", "FirstActive", "LastActive"};
  for (int32_t i = 0; i < 3; ++i) info.value(plain[i], Dynamic(rt::make<ToolkitEnumValue>(kAutoConnect, plain[i], i)));
  info.constructor("GamepadID", 1, [](Args a) {
    // Converted to int32_t and back, so the stored argument is an integer that preferenceOf can
    // read again.
    const Dynamic id(rt::fromDynamic<int32_t>(a[0]));
    return Dynamic(rt::make<ToolkitEnumValue>(kAutoConnect, "GamepadID", kGamepadID, std::vector<Dynamic>{id}));
  });
}

void BkUICursorReflection::registerInputs() {
  // Stands before the guard, so it runs on every call; stickValue and stickOf name their axis
  // through these values.
  ToolkitEnumValue::registerValues(kXY, {"X", "Y"});
  // The base class stands for the whole group: once it is registered, the kinds and
  // CursorWidgetList are taken as registered too.
  if (rt::ClassRegistry::instance().classOf<BkBaseMultiInput>()) return;
  registerBase();
  registerKinds();
  using L = CursorWidgetList;
  // widgets has a getter and no setter: a script gets a copy here and changes the current list's
  // widgets through the cursor's _widgets.
  rt::ClassBuilder<L>("brindlekit.addons.ui.CursorWidgetList")
      .constructor()
      .field<&L::x>("x")
      .field<&L::y>("y")
      .field<&L::width>("width")
      .field<&L::height>("height")
      .accessor("widgets", [](rt::Object& o) {
        auto array = rt::make<rt::DynamicArray>();
        for (const auto& widget : static_cast<L&>(o).widgets) array->push(Dynamic(widget));
        return Dynamic(array);
      });
}

void BkUICursorReflection::addCursorMembers(rt::ClassBuilder<BkUICursor, BkUISprite>& cursor) {
  using T = BkUICursor;
  addInputList<&T::keysUp>(cursor, "keysUp");
  addInputList<&T::keysDown>(cursor, "keysDown");
  addInputList<&T::keysLeft>(cursor, "keysLeft");
  addInputList<&T::keysRight>(cursor, "keysRight");
  addInputList<&T::keysClick>(cursor, "keysClick");
  // gamepad goes through get_gamepad and set_gamepad, while _gamepad below binds the field itself
  // and skips whatever those two do.
  cursor
      .accessor("gamepad", [](rt::Object& o) { return Dynamic(rt::refOf(static_cast<T&>(o).get_gamepad())); },
                [](rt::Object& o, const Dynamic& v) { static_cast<T&>(o).set_gamepad(objectOf<BkGamepad>(v).get()); })
      .accessor("gamepadAutoConnect",
                [](rt::Object& o) { return preferenceValue(static_cast<T&>(o).gamepadAutoConnect); },
                [](rt::Object& o, const Dynamic& v) { static_cast<T&>(o).gamepadAutoConnect = preferenceOf(v); })
      .accessor("callback", [](rt::Object& o) { return callbackValue(static_cast<T&>(o)); },
                [](rt::Object& o, const Dynamic& v) { setCallback(static_cast<T&>(o), v); })
      .accessor("_lists", [](rt::Object& o) { return listsValue(static_cast<T&>(o)); },
                [](rt::Object& o, const Dynamic& v) { static_cast<T&>(o)._lists = widgetListsOf(v); })
      .method("_findNextY",
              [](T& t, Args a) {
                const auto widgets = searchWidgetsOf(arg(a, 2));
                const auto lists = searchListsOf(arg(a, 3));
                return Dynamic(t._findNextY(intOf(arg(a, 0)), intOf(arg(a, 1)), pointerTo(widgets), pointerTo(lists)));
              })
      .method("_wrapY",
              [](T& t, Args a) {
                const auto widgets = searchWidgetsOf(arg(a, 2));
                const auto lists = searchListsOf(arg(a, 3));
                return Dynamic(t._wrapY(intOf(arg(a, 0)), intOf(arg(a, 1)), pointerTo(widgets), pointerTo(lists)));
              })
      .method("_flipAnchor",
              [](T& t, Args a) {
                auto target = objectOf<BkObject>(arg(a, 1));
                // _flipAnchor takes the object by reference, so null is refused here.
                if (!target) throw rt::Error("_flipAnchor: an object to flip the anchor around is expected");
                t._flipAnchor(ui_reflection::textArg(a, 0), *target);
                return Dynamic();
              })
      .method("_getWidgetPoint", [](T& t, Args a) { return Dynamic(t._getWidgetPoint(objectOf<BkCamera>(arg(a, 0)).get())); })
      .method("_addToKeys",
              [](T&, Args a) {
                // The cursor is not used here: the input lands in the array passed in. An array
                // read from keysUp is a copy, so a script must assign it back for the cursor to
                // see the addition.
                addToKeyList(arg(a, 0), objectOf<BkBaseMultiInput>(arg(a, 1)));
                return Dynamic();
              })
      .method("_clearKeys",
              [](T& t, Args) {
                t._clearKeys();
                return Dynamic();
              })
      .method("_newKeys",
              [](T& t, Args) {
                t._newKeys();
                return Dynamic();
              })
      .method("addWidgetsFromUI",
              [](T& t, Args a) {
                // A null layout adds nothing, since addWidgetsFromUI needs a reference.
                if (auto ui = objectOf<BkUI>(arg(a, 0))) t.addWidgetsFromUI(*ui);
                return Dynamic();
              })
      .accessor("_widgets", &readCurrentWidgets, &writeCurrentWidgets)
      .field<&T::_rightAnchor>("_rightAnchor")
      .field<&T::_topAnchor>("_topAnchor")
      .field<&T::_leftAnchor>("_leftAnchor")
      .field<&T::_bottomAnchor>("_bottomAnchor")
      .field<&T::_gamepad>("_gamepad")
      .method("addWidgetList",
              [](T& t, Args a) {
                t.addWidgetList(widgetsOf(arg(a, 0)));
                return Dynamic();
              })
      .method<&T::set_location>("set_location")
      .method<&T::set_listIndex>("set_listIndex")
      .method("getGamepad", [](T& t, Args a) { return Dynamic(rt::refOf(t.getGamepad(ui_reflection::argOr<bool>(a, 0, true)))); })
      .method("get_gamepad", [](T& t, Args) { return Dynamic(rt::refOf(t.get_gamepad())); })
      .method("set_gamepad",
              [](T& t, Args a) { return Dynamic(rt::refOf(t.set_gamepad(objectOf<BkGamepad>(arg(a, 0)).get()))); })
      .staticMethod("_sortXYVisible", [](Args a) { return spriteOrder(a, &T::_sortXYVisible); })
      .staticMethod("_sortIDVisible", [](Args a) { return spriteOrder(a, &T::_sortIDVisible); })
      .staticMethod("_sortXYWidgetList", [](Args a) {
        auto left = objectOf<CursorWidgetList>(arg(a, 0));
        auto right = objectOf<CursorWidgetList>(arg(a, 1));
        if (!left || !right) throw rt::Error("_sortXYWidgetList compares two widget lists");
        return Dynamic(T::_sortXYWidgetList(*left, *right));
      });
}

}  // namespace brindlekit
