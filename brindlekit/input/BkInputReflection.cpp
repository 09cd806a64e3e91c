// The keyboard and its key lists reached by name: scripts read
// `keys.justPressed.ENTER` and call `checkStatus` like engine code does.
#include "brindlekit/input/BkBaseKeyList.h"
#include "brindlekit/input/BkKeyManager.h"
#include "brindlekit/input/keyboard/BkKeyList.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "runtime/ClassBuilder.h"
#include "runtime/DynamicArray.h"

namespace brindlekit {

namespace {

int32_t intArg(rt::Args a, size_t i) { return i < a.size() && a[i].isNumber() ? a[i].toInt() : 0; }

// A list of key codes given by name; null stays null.
std::optional<std::vector<int32_t>> codesArg(rt::Args a, size_t i) {
  if (i >= a.size() || !a[i].isArray()) return std::nullopt;
  std::vector<int32_t> codes;
  for (const rt::Dynamic& value : a[i].asArray()->items) codes.push_back(value.toInt());
  return codes;
}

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
      .method("check", [](L& l, rt::Args a) { return rt::Dynamic(l.check(intArg(a, 0))); });
}

void registerKeyList() {
  rt::ClassBuilder<BkKeyList, BkBaseKeyList> builder("brindlekit.input.keyboard.BkKeyList");
#define BK_KEY_ACCESSOR(NAME, CODE) builder.accessor<&BkKeyList::get_##NAME>(#NAME);
  BK_KEY_TABLE(BK_KEY_ACCESSOR)
#undef BK_KEY_ACCESSOR
}

void registerKeyManager() {
  using K = BkKeyManager;
  rt::ClassBuilder<K>("brindlekit.input.BkKeyManager")
      .field<&K::enabled>("enabled")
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
        k.updateKeyStates(intArg(a, 0), a.size() > 1 && a[1].isBool() && a[1].asBool());
        return rt::Dynamic();
      });
  rt::ClassBuilder<BkKeyboard, K>("brindlekit.input.keyboard.BkKeyboard");
}

}  // namespace

void BkKeyManager::registerClasses() {
  if (rt::ClassRegistry::instance().classOf<BkKeyManager>()) return;
  registerBaseKeyList();
  registerKeyList();
  registerKeyManager();
}

}  // namespace brindlekit
