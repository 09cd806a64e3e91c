// The keyboard and its key lists reached by name: scripts read
// `keys.justPressed.ENTER` and call `checkStatus` like engine code does.
#include <algorithm>
#include <string>

#include "brindlekit/input/BkBaseKeyList.h"
#include "brindlekit/input/BkInputView.h"
#include "brindlekit/input/BkKeyManager.h"
#include "brindlekit/input/keyboard/BkKeyList.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "runtime/ClassBuilder.h"
#include "runtime/AnonObject.h"
#include "runtime/DynamicArray.h"
#include "display/events/KeyboardEvent.h"
#include "brindlekit/system/replay/CodeValuePair.h"

namespace brindlekit {

namespace {

// A missing argument reads as 0 rather than indexing past the end, so a script may leave off
// trailing numbers.
int32_t intArg(rt::Args a, size_t i) { return i < a.size() ? rt::fromDynamic<int32_t>(a[i]) : 0; }

// A list of key codes given by name; null stays null.
std::optional<std::vector<int32_t>> codesArg(rt::Args a, size_t i) {
  // A missing argument or one that isn't an array gives nullopt, which the callers pass on as a
  // null pointer. An empty array still gives an empty list, so the manager can tell the two apart.
  if (i >= a.size() || !a[i].isArray()) return std::nullopt;
  std::vector<int32_t> codes;
  for (const rt::Dynamic& value : a[i].asArray()->items) codes.push_back(value.toInt());
  return codes;
}

// A key event given by name: key code, character code, location and the
// ctrl, alt and shift flags.
display::KeyboardEvent eventArg(std::string_view type, rt::Args a, size_t first) {
  // Only a real boolean true sets a flag: a missing argument, a number or a string reads as false.
  auto flagAt = [&](size_t i) { return i < a.size() && a[i].isBool() && a[i].asBool(); };
  // Negative codes are raised to 0 before the cast, because -1 as an unsigned value would become
  // 4294967295.
  auto code = [&](size_t i) { return static_cast<uint32_t>(std::max(0, intArg(a, i))); };
  // The event takes the character code before the key code, while scripts give the key code first,
  // hence first + 1 ahead of first. With first = 1, the key code is argument 1, the character code
  // 2, the location 3 and the flags 4 to 6.
  return display::KeyboardEvent(type, code(first + 1), code(first), code(first + 2), flagAt(first + 3),
                                flagAt(first + 4), flagAt(first + 5));
}

// The inputs as views, so a script never holds an input itself.
rt::Dynamic inputViews(const std::vector<BkInput*>& inputs) {
  auto array = rt::make<rt::DynamicArray>();
  for (BkInput* input : inputs) array->push(BkInputView::of(input));
  return rt::Dynamic(array);
}

// Shared by checkKeyArrayState and the any... methods, which differ only in the state they pass.
// The manager gets a pointer into a local list, valid only until this call returns.
rt::Dynamic checkArray(BkKeyManager& k, rt::Args a, BkInputState state) {
  auto codes = codesArg(a, 0);
  return rt::Dynamic(k.checkKeyArrayState(codes ? &*codes : nullptr, state));
}

void registerBaseKeyList() {
  using L = BkBaseKeyList;
  rt::ClassBuilder<L>("brindlekit.input.BkBaseKeyList")
      .field<&L::status>("status")
      .accessor<&L::get_ANY>("ANY")
      .accessor<&L::get_NONE>("NONE")
      // The manager owns its lists, so the back-pointer is read-only.
      .accessor("keyManager",
                [](rt::Object& o) {
                  // The manager is wrapped in a counted reference for the script; a list without
                  // one reads as an empty value.
                  BkKeyManager* manager = static_cast<L&>(o).keyManager;
                  return manager ? rt::Dynamic(rt::refOf(manager)) : rt::Dynamic();
                })
      .method("get_ANY", [](L& l, rt::Args) { return rt::Dynamic(l.get_ANY()); })
      .method("get_NONE", [](L& l, rt::Args) { return rt::Dynamic(l.get_NONE()); })
      .method("check", [](L& l, rt::Args a) { return rt::Dynamic(l.check(intArg(a, 0))); });
}

void registerKeyList() {
  rt::ClassBuilder<BkKeyList, BkBaseKeyList> builder("brindlekit.input.keyboard.BkKeyList");
// Each table row becomes one read-only property: the row ENTER binds get_ENTER under the name
// "ENTER". CODE goes unused here, since the getter alone gives the answer.
#define BK_KEY_ACCESSOR(NAME, CODE) builder.accessor<&BkKeyList::get_##NAME>(#NAME);
  BK_KEY_TABLE(BK_KEY_ACCESSOR)
#undef BK_KEY_ACCESSOR
}

void registerKeyManager() {
  using K = BkKeyManager;
  rt::ClassBuilder<K>("brindlekit.input.BkKeyManager")
      .method<&K::update>("update")
      .method<&K::reset>("reset")
      .method<&K::onFocus>("onFocus")
      .method<&K::onFocusLost>("onFocusLost")
      .method<&K::destroy>("destroy")
      .field<&K::enabled>("enabled")
      .field<&K::preventDefaultKeys>("preventDefaultKeys")
      .accessor("_keyListArray",
                [](rt::Object& o) {
                  // The array is built anew on each read, so a script that adds or removes entries
                  // changes its own copy and not the manager's list.
                  std::vector<BkInput*> inputs;
                  for (auto& key : static_cast<K&>(o)._keyListArray) inputs.push_back(key.get());
                  return inputViews(inputs);
                })
      .accessor("_keyListMap",
                [](rt::Object& o) {
                  auto map = rt::make<rt::AnonObject>();
                  // Object fields are named by strings, so the key codes become decimal text: code
                  // 13 is found under "13".
                  for (auto& [code, key] : static_cast<K&>(o)._keyListMap) map->set(std::to_string(code), BkInputView::of(key));
                  return rt::Dynamic(map);
                })
      .method("getKey", [](K& k, rt::Args a) { return BkInputView::of(k.getKey(intArg(a, 0))); })
      .method("getIsDown", [](K& k, rt::Args) { return inputViews(k.getIsDown()); })
      .method("onKeyDown", [](K& k, rt::Args a) {
        auto event = eventArg(display::KeyboardEvent::KEY_DOWN, a, 0);
        k.onKeyDown(event);
        return rt::Dynamic();
      })
      .method("onKeyUp", [](K& k, rt::Args a) {
        auto event = eventArg(display::KeyboardEvent::KEY_UP, a, 0);
        k.onKeyUp(event);
        return rt::Dynamic();
      })
      .method("resolveKeyCode",
              [](K& k, rt::Args a) { return rt::Dynamic(k.resolveKeyCode(eventArg(display::KeyboardEvent::KEY_DOWN, a, 0))); })
      // Whether the key's default action was held back.
      .method("handlePreventDefaultKeys", [](K& k, rt::Args a) {
        // The manager marks this event if it holds the default action back. Because the event is
        // new for the call, the flag read afterwards tells what this call did. Argument 0 serves
        // both as the code to test and as the event's key code.
        auto event = eventArg(display::KeyboardEvent::KEY_DOWN, a, 0);
        k.handlePreventDefaultKeys(intArg(a, 0), event);
        return rt::Dynamic(event.isDefaultPrevented());
      })
      .method("inKeyArray", [](K& k, rt::Args a) {
        // The list takes argument 0, so the event's own values start at argument 1.
        auto codes = codesArg(a, 0);
        return rt::Dynamic(k.inKeyArray(codes ? &*codes : nullptr, eventArg(display::KeyboardEvent::KEY_DOWN, a, 1)));
      })
      .field<&K::pressed>("pressed")
      .field<&K::justPressed>("justPressed")
      .field<&K::released>("released")
      .field<&K::justReleased>("justReleased")
      .method("checkStatus",
              [](K& k, rt::Args a) { return rt::Dynamic(k.checkStatus(intArg(a, 0), intArg(a, 1))); })
      .method("checkKeyArrayState", [](K& k, rt::Args a) { return checkArray(k, a, intArg(a, 1)); })
      .method("anyPressed", [](K& k, rt::Args a) { return checkArray(k, a, BkInputStates::PRESSED); })
      .method("anyJustPressed", [](K& k, rt::Args a) { return checkArray(k, a, BkInputStates::JUST_PRESSED); })
      .method("anyJustReleased", [](K& k, rt::Args a) { return checkArray(k, a, BkInputStates::JUST_RELEASED); })
      .method("firstPressed", [](K& k, rt::Args) { return rt::Dynamic(k.firstPressed()); })
      .method("firstJustPressed", [](K& k, rt::Args) { return rt::Dynamic(k.firstJustPressed()); })
      .method("firstJustReleased", [](K& k, rt::Args) { return rt::Dynamic(k.firstJustReleased()); })
      .method("updateKeyStates", [](K& k, rt::Args a) {
        // The second argument counts only as a real boolean; left out, it is false.
        k.updateKeyStates(intArg(a, 0), a.size() > 1 && a[1].isBool() && a[1].asBool());
        return rt::Dynamic();
      });
  using B = BkKeyboard;
  // BkKeyManager is named as the parent class, so only what the keyboard adds is listed here.
  rt::ClassBuilder<B, K>("brindlekit.input.keyboard.BkKeyboard")
      .accessor("_nativeCorrection",
                [](rt::Object& o) {
                  auto map = rt::make<rt::AnonObject>();
                  for (auto& [native, code] : static_cast<B&>(o)._nativeCorrection) {
                    // Native codes become text keys as in _keyListMap, and the object is likewise
                    // a copy: changing it leaves the keyboard's correction table as it was.
                    map->set(std::to_string(native), rt::Dynamic(code));
                  }
                  return rt::Dynamic(map);
                })
      .method("record", [](B& b, rt::Args) {
        auto pairs = b.record();
        // No recording comes back as an empty value, which a script can tell from an array.
        if (!pairs) return rt::Dynamic();
        auto array = rt::make<rt::DynamicArray>();
        // Each pair is copied into an object of its own, so the script's array stays valid after
        // this result is gone.
        for (const CodeValuePair& pair : *pairs) array->push(rt::Dynamic(rt::make<CodeValuePair>(pair.code, pair.value)));
        return rt::Dynamic(array);
      })
      .method("playback", [](B& b, rt::Args a) {
        std::vector<CodeValuePair> pairs;
        // Anything but an array leaves the list empty, and playback is still called with it.
        if (!a.empty() && a[0].isArray()) {
          for (const rt::Dynamic& item : a[0].asArray()->items) {
            // Items that aren't CodeValuePair objects are skipped and the rest keep their order: a
            // pair, the number 5 and another pair play back as two pairs. The pairs are copied, so
            // later changes by the script don't reach the list passed on.
            if (auto pair = rt::dynamicCast<CodeValuePair>(item.isInstance() ? item.asInstance() : rt::Ref<rt::Object>())) {
              pairs.push_back(*pair);
            }
          }
        }
        b.playback(pairs);
        return rt::Dynamic();
      });
}

}  // namespace

// Registers the input classes once: a later call finds BkKeyManager in the registry and returns
// before adding anything twice. BkKeyManager is added near the end, after the views and lists its
// members hand out.
void BkKeyManager::registerClasses() {
  if (rt::ClassRegistry::instance().classOf<BkKeyManager>()) return;
  BkInputView::registerClass();
  // The state names give scripts the values that checkStatus, checkKeyArrayState and a list's
  // status work with.
  rt::ClassRegistry::instance()
      .addEnum("brindlekit.input.BkInputState")
      .value("JUST_RELEASED", rt::Dynamic(BkInputStates::JUST_RELEASED))
      .value("RELEASED", rt::Dynamic(BkInputStates::RELEASED))
      .value("PRESSED", rt::Dynamic(BkInputStates::PRESSED))
      .value("JUST_PRESSED", rt::Dynamic(BkInputStates::JUST_PRESSED));
  // The base list goes ahead of the key list, which names it as its parent; registerKeyManager
  // keeps the same order for the manager and the keyboard.
  registerBaseKeyList();
  registerKeyList();
  registerKeyManager();
}

}  // namespace brindlekit
