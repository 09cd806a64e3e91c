/*
 * Holds a group's actions in two lists, one per input type, and runs, saves and rebuilds them.
 * `add` and `remove` choose the list from the action's `type` and compare by address, `update`
 * walks both lists while the set is active, and `destroy` ends the actions and empties the lists.
 * `toJson` writes whole action records, while `fromJson` reads lists of names, makes new actions
 * from them and reports fields of the wrong type through `complain`.
 */
#include "brindlekit/input/actions/BkActionSet.h"

#include <algorithm>

#include "runtime/AnonObject.h"
#include "runtime/DynamicArray.h"
#include "runtime/Json.h"
#include "runtime/Trace.h"

namespace brindlekit {

namespace {

// Actions are the same only when they are the same object, so two separate actions that share a
// name can both be held.
template <class List, class Action>
bool addOnce(List& list, Action* action) {
  if (std::find_if(list.begin(), list.end(), [action](const auto& held) { return held.get() == action; }) !=
      list.end()) {
    return false;
  }
  list.emplace_back(action);
  return true;
}

// Erasing keeps the order of the remaining actions, which is also their update order. One match is
// enough, as `addOnce` never stores an object twice.
template <class List, class Action>
bool takeOut(List& list, Action* action) {
  auto found = std::find_if(list.begin(), list.end(), [action](const auto& held) { return held.get() == action; });
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

// The type is written as its number, 0 for DIGITAL and 1 for ANALOG, not as its name.
rt::Dynamic actionJson(const BkAction& action) {
  auto object = rt::make<rt::AnonObject>();
  object->set("type", rt::Dynamic(static_cast<int32_t>(action.type)));
  object->set("name", rt::Dynamic(action.name));
  object->set("steamHandle", rt::Dynamic(action.steamHandle));
  return rt::Dynamic(object);
}

// An empty slot is written as null rather than skipped, so each position in the array matches its
// position in the list.
template <class List>
rt::Dynamic actionsJson(const List& list) {
  auto array = rt::make<rt::DynamicArray>();
  for (const auto& action : list) array->push(action ? actionJson(*action) : rt::Dynamic());
  return rt::Dynamic(array);
}

void complain(const std::string& message) { RT_TRACE("BkActionSet.fromJson: " + message); }

// The names of an action list; a list of another type is left out.
std::vector<std::string> actionNames(const rt::AnonObject& data, const char* key) {
  std::vector<std::string> names;
  if (!data.has(key)) return names;
  const rt::Dynamic value = data.get(key);
  if (value.isNull()) return names;
  if (!value.isArray()) {
    complain(std::string("\"") + key + "\" is not an array of action names; no actions read from it");
    return names;
  }
  // An element that is not a text is still used, through its text form, so the result has one name
  // per element.
  for (const rt::Dynamic& element : value.asArray()->items) {
    names.push_back(element.isString() ? element.asString() : element.toString());
  }
  return names;
}

}  // namespace

// The `type` field selects the list and the cast then confirms the class. An action whose type
// says DIGITAL but which is no `BkActionDigital` is refused, as the list could not hold it.
bool BkActionSet::add(const rt::Ref<BkAction>& action) {
  if (!action) return false;
  if (action->type == BkInputType::DIGITAL) {
    auto* digital = dynamic_cast<BkActionDigital*>(action.get());
    return digital && addOnce(digitalActions, digital);
  }
  if (action->type == BkInputType::ANALOG) {
    auto* analog = dynamic_cast<BkActionAnalog*>(action.get());
    return analog && addOnce(analogActions, analog);
  }
  return false;
}

bool BkActionSet::remove(const rt::Ref<BkAction>& action, bool destroy) {
  if (!action) return false;
  bool found = false;
  if (action->type == BkInputType::DIGITAL) {
    found = takeOut(digitalActions, action.get());
  } else if (action->type == BkInputType::ANALOG) {
    found = takeOut(analogActions, action.get());
  }
  // Destroyed only after it has left the list, and never when it was not held here, so another
  // set's action is left untouched.
  if (found && destroy) action->destroy();
  return found;
}

void BkActionSet::update() {
  if (!active) return;
  // Lengths are read again each turn: an action's update may change a list.
  for (size_t i = 0; i < digitalActions.size(); ++i) {
    // The local reference keeps the action alive and reachable while it updates, even if that
    // update removes it or makes the vector move its elements.
    rt::Ref<BkActionDigital> action = digitalActions[i];
    if (action) action->update();
  }
  for (size_t i = 0; i < analogActions.size(); ++i) {
    rt::Ref<BkActionAnalog> action = analogActions[i];
    if (action) action->update();
  }
}

void BkActionSet::destroy() {
  for (size_t i = 0; i < digitalActions.size(); ++i) {
    if (digitalActions[i]) digitalActions[i]->destroy();
  }
  digitalActions.clear();
  for (size_t i = 0; i < analogActions.size(); ++i) {
    if (analogActions[i]) analogActions[i]->destroy();
  }
  analogActions.clear();
}

std::string BkActionSet::toJson() const {
  auto object = rt::make<rt::AnonObject>();
  object->set("name", rt::Dynamic(name));
  object->set("digitalActions", actionsJson(digitalActions));
  object->set("analogActions", actionsJson(analogActions));
  object->set("active", rt::Dynamic(active));
  return rt::Json::stringify(rt::Dynamic(object), "\t");
}

// Every action of a kind gets the same callback. The `active` key is not read, so a new set starts
// with the default, true.
rt::Ref<BkActionSet> BkActionSet::fromJson(const rt::Dynamic& data, BkActionDigital::Callback callbackDigital,
                                           BkActionAnalog::Callback callbackAnalog) {
  if (data.isNull()) return nullptr;
  if (!data.isObject()) {
    complain("the set is " + data.toString() + ", not an object; no set made");
    return nullptr;
  }
  const rt::AnonObject& object = *data.asObject();
  const rt::Dynamic nameValue = object.has("name") ? object.get("name") : rt::Dynamic();
  // A missing name and a null one end here alike, without a diagnostic line.
  if (nameValue.isNull()) return nullptr;
  if (nameValue.isArray() || nameValue.isObject()) {
    complain("\"name\" is not a text; no set made");
    return nullptr;
  }
  DigitalList digital;
  for (const std::string& actionName : actionNames(object, "digitalActions")) {
    digital.push_back(rt::make<BkActionDigital>(actionName, callbackDigital));
  }
  AnalogList analog;
  for (const std::string& actionName : actionNames(object, "analogActions")) {
    analog.push_back(rt::make<BkActionAnalog>(actionName, callbackAnalog));
  }
  const std::string setName = nameValue.isString() ? nameValue.asString() : nameValue.toString();
  return rt::make<BkActionSet>(setName, std::move(digital), std::move(analog));
}

}  // namespace brindlekit
