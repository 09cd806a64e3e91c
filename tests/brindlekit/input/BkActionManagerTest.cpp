// The action manager and its set register: the default set, activation per
// device and the active flags it gives, the by-device query, the JSON round
// trip and malformed set lists, the reset policies on a state switch, and the
// device signals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brindlekit/BkG.h"
#include "brindlekit/input/actions/ActionSetRegister.h"
#include "brindlekit/input/actions/BkActionInputDigital.h"
#include "brindlekit/input/actions/BkActionManager.h"
#include "brindlekit/system/frontEnds/SignalFrontEnd.h"
#include "brindlekit/util/BkSignal0.h"
#include "runtime/Json.h"
#include "tests/brindlekit/core/CoreTestSupport.h"
#include "tests/brindlekit/input/TraceLines.h"

namespace brindlekit::test {
namespace {

using Ids = std::vector<int32_t>;
constexpr int32_t ALL = BkInputDeviceID::ALL;
constexpr int32_t FIRST_ACTIVE = BkInputDeviceID::FIRST_ACTIVE;
constexpr int32_t NONE = BkInputDeviceID::NONE;

// Flags come back in list order, so position i in the result answers for set index i.
std::vector<bool> activeFlags(const std::vector<rt::Ref<BkActionSet>>& sets) {
  std::vector<bool> flags;
  for (const auto& set : sets) flags.push_back(set->active);
  return flags;
}

// Works on any list whose items point to something with a name, so it serves sets and both kinds
// of action. A null item would be dereferenced, so the lists must hold none.
std::vector<std::string> namesOf(const auto& list) {
  std::vector<std::string> names;
  for (const auto& item : list) names.push_back(item->name);
  return names;
}

// A register's whole record, for comparing in one go.
struct Record {
  // Each number is a set index, with -1 for no set.
  int32_t mouse, keyboard, gamepadAll, steamAll;
  // The position in each list is the device id, so {-1, 2} means that pad 0 has no set and pad 1
  // has set 2.
  Ids gamepads, steams;
  bool operator==(const Record&) const = default;
};
// The values are matched to the fields by position, so this order must follow the declaration
// order in Record.
Record recordOf(const ActionSetRegister& r) {
  return {r.mouseSet, r.keyboardSet, r.gamepadAllSet, r.steamControllerAllSet, r.gamepadSets, r.steamControllerSets};
}
// GoogleTest finds this operator through the namespace of Record and uses it to print both sides
// of a failed comparison as readable text.
std::ostream& operator<<(std::ostream& out, const Record& r) {
  out << "mouse " << r.mouse << " keyboard " << r.keyboard << " gamepadAll " << r.gamepadAll << " steamAll "
      << r.steamAll << " gamepads";
  for (int32_t id : r.gamepads) out << ' ' << id;
  out << " steams";
  for (int32_t id : r.steams) out << ' ' << id;
  return out;
}

// An input that is always on and counts its evaluations.
class Counting : public BkActionInputDigital {
 public:
  // The counter belongs to the caller and must outlive the input, which keeps a bare pointer to
  // it.
  explicit Counting(int* count) : BkActionInputDigital(BkInputDevice::OTHER, 0, BkInputStates::PRESSED), count(count) {}
  void update() override { ++*count; }
  bool check(BkAction&) override { return true; }
  int* count;
};

class BkActionManagerTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Each test gets its own manager, so sets and register entries don't carry over from one test
    // to the next.
    manager = rt::make<BkActionManager>();
  }
  // Three sets "a", "b", "c" at indices 0 to 2.
  void addThreeSets() {
    // The order of the names fixes the indices that the tests use: "a" is 0, "b" is 1 and "c" is
    // 2.
    for (const char* name : {"a", "b", "c"}) manager->addSet(rt::make<BkActionSet>(name));
  }
  rt::Ref<BkActionManager> manager;
};

TEST_F(BkActionManagerTest, RegisterRecordsActivationsPerDevice) {
  struct Row {
    const char* what;
    Record before;
    int32_t setIndex;
    BkInputDevice device;
    int32_t deviceID;
    bool doActivate;
    Record after;
  };
  const Record empty{-1, -1, -1, -1, {}, {}};
  // Set 1 sits on the keyboard and on pads 0 and 2, and set 2 on pad 1 and Steam slot 0. A row
  // that clears one set for one kind of device therefore shows whether the same set was left alone
  // elsewhere.
  const Record mixed{0, 1, -1, 3, {1, 2, 1}, {2, -1}};
  // Clearing overwrites slots with -1 and keeps the list length, because positions are device ids.
  // Activating set 0 for all devices turns gamepads {1, 2, 1} into {-1, -1, -1}, as gamepadAll now
  // speaks for them, and leaves both Steam fields as they were. A handle past the end grows the
  // list: Steam handle 3 turns {2, -1} into {2, -1, -1, 0}.
  const Row rows[] = {
      {"gamepad id grows the list with empty slots", empty, 2, BkInputDevice::GAMEPAD, 1, true, {-1, -1, -1, -1, {-1, 2}, {}}},
      {"all devices", mixed, 0, BkInputDevice::ALL, ALL, true, {0, 0, 0, 3, {-1, -1, -1}, {2, -1}}},
      {"all devices off", mixed, 0, BkInputDevice::ALL, ALL, false, {-1, -1, -1, 3, {-1, -1, -1}, {2, -1}}},
      {"NONE device clears mouse, keyboard, all gamepads", mixed, 1, BkInputDevice::NONE, ALL, true,
       {-1, -1, -1, 3, {-1, -1, -1}, {2, -1}}},
      {"gamepad NONE id takes one set out of the gamepads", mixed, 1, BkInputDevice::GAMEPAD, NONE, true,
       {0, 1, -1, 3, {-1, 2, -1}, {2, -1}}},
      {"gamepad first active without pads", mixed, 1, BkInputDevice::GAMEPAD, FIRST_ACTIVE, true, mixed},
      {"gamepad other negative id", mixed, 1, BkInputDevice::GAMEPAD, -7, true, mixed},
      {"mouse off whatever it held", mixed, 5, BkInputDevice::MOUSE, 0, false, {-1, 1, -1, 3, {1, 2, 1}, {2, -1}}},
      {"keyboard ignores the id", mixed, 2, BkInputDevice::KEYBOARD, NONE, true, {0, 2, -1, 3, {1, 2, 1}, {2, -1}}},
      {"steam first active stores nothing", mixed, 1, BkInputDevice::STEAM_CONTROLLER, FIRST_ACTIVE, true, mixed},
      {"steam all", mixed, 1, BkInputDevice::STEAM_CONTROLLER, ALL, true, {0, 1, -1, 1, {1, 2, 1}, {-1, -1}}},
      {"steam NONE id", mixed, 2, BkInputDevice::STEAM_CONTROLLER, NONE, true, {0, 1, -1, 3, {1, 2, 1}, {-1, -1}}},
      {"steam handle", mixed, 0, BkInputDevice::STEAM_CONTROLLER, 3, true, {0, 1, -1, 3, {1, 2, 1}, {2, -1, -1, 0}}},
      {"wheel is no activation device", mixed, 0, BkInputDevice::MOUSE_WHEEL, ALL, true, mixed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new register for each row, loaded field by field, keeps the rows independent of their
    // order.
    ActionSetRegister r;
    r.mouseSet = row.before.mouse;
    r.keyboardSet = row.before.keyboard;
    r.gamepadAllSet = row.before.gamepadAll;
    r.steamControllerAllSet = row.before.steamAll;
    r.gamepadSets = row.before.gamepads;
    r.steamControllerSets = row.before.steams;
    r.setActivate(row.setIndex, row.device, row.deviceID, row.doActivate);
    EXPECT_EQ(recordOf(r), row.after);
  }
}

TEST_F(BkActionManagerTest, RegisterMarksTheRecordedSetsActive) {
  std::vector<rt::Ref<BkActionSet>> sets;
  for (const char* name : {"a", "b", "c", "d"}) sets.push_back(rt::make<BkActionSet>(name));
  ActionSetRegister r;
  // Sets are created active, so the four false flags show that marking also switches off what the
  // register does not name.
  r.markActiveSets(sets);
  EXPECT_EQ(activeFlags(sets), (std::vector<bool>{false, false, false, false}));

  // Pad 1 is filled while pad 0 has no entry, so marking has to skip the -1 that fills the gap.
  r.activate(2, BkInputDevice::GAMEPAD, 1);
  r.activate(0, BkInputDevice::KEYBOARD);
  r.activate(9, BkInputDevice::MOUSE);  // beyond the list: recorded, marks nothing
  r.activate(3, BkInputDevice::STEAM_CONTROLLER, 0);
  r.markActiveSets(sets);
  EXPECT_EQ(r.mouseSet, 9);
  // Set 0 is on through the keyboard, set 2 through pad 1 and set 3 through Steam slot 0. Nothing
  // names set 1.
  EXPECT_EQ(activeFlags(sets), (std::vector<bool>{true, false, true, true}));

  // A set for all gamepads overrides the per-pad entries.
  r.gamepadAllSet = 1;
  r.markActiveSets(sets);
  // Set 2 goes off because pad 1 was the only slot naming it, while set 3 stays on through the
  // Steam list, which gamepadAllSet does not affect.
  EXPECT_EQ(activeFlags(sets), (std::vector<bool>{true, true, false, true}));
  // One out of range does not.
  r.gamepadAllSet = 4;
  r.markActiveSets(sets);
  EXPECT_EQ(activeFlags(sets), (std::vector<bool>{true, false, true, true}));
}

TEST_F(BkActionManagerTest, RegisterHelpers) {
  Ids list{2, 0, 2, -1, 1};
  // Matching entries are replaced, not erased, since erasing would shift the later entries to
  // other device ids.
  ActionSetRegister::clearSetFromArray(2, list);
  EXPECT_EQ(list, (Ids{-1, 0, -1, -1, 1}));
  // Passing -1 clears every entry, whatever set it holds, where other values clear just their own
  // matches.
  ActionSetRegister::clearSetFromArray(-1, list);
  EXPECT_EQ(list, (Ids{-1, -1, -1, -1, -1}));

  const Ids oneTwoThree{1, 2, 3};
  const Ids minusOne{-1};
  const Ids none;
  const Ids big{300, 254, -600};
  EXPECT_EQ(ActionSetRegister::cheapChecksum(nullptr), 0);
  EXPECT_EQ(ActionSetRegister::cheapChecksum(&none), 0);
  // Two running sums are kept. The first goes 1, 3, 6 and the second adds up the first: 1, 4, 10.
  // The result is 10 * 256 + 6 = 2566, so the order of the entries matters as well as their
  // values.
  EXPECT_EQ(ActionSetRegister::cheapChecksum(&oneTwoThree), 2566);
  // Both sums are -1, and shifting one up and combining it with the other gives -1 again.
  EXPECT_EQ(ActionSetRegister::cheapChecksum(&minusOne), -1);
  // 45, 44 (299 mod 255), -46 (-301 mod 255): sums 45, 89, 43.
  EXPECT_EQ(ActionSetRegister::cheapChecksum(&big), (43 << 8) | -46);

  // Nothing to move without a Steam controller; an index outside is harmless.
  std::vector<rt::Ref<BkActionSet>> sets{rt::make<BkActionSet>("a")};
  ActionSetRegister r;
  r.changeSteamControllerActionSet(0, 5, sets);
  r.changeSteamControllerActionSet(0, 0, sets);
  r.destroy();
  EXPECT_TRUE(r.gamepadSets.empty());
}

TEST_F(BkActionManagerTest, FirstActionMakesTheDefaultSetForEveryDeviceButSteam) {
  auto jump = rt::make<BkActionDigital>("jump");
  EXPECT_TRUE(manager->addAction(jump));
  ASSERT_EQ(manager->get_numSets(), 1);
  EXPECT_EQ(manager->defaultSet, manager->getSet(0));
  EXPECT_EQ(manager->getSetName(0), "default");
  EXPECT_TRUE(manager->defaultSet->active);
  // The default set is index 0 for mouse, keyboard and all gamepads together. The per-pad lists
  // stay empty, and the Steam field keeps its -1.
  EXPECT_EQ(recordOf(*manager->register_), (Record{0, 0, 0, -1, {}, {}}));
  EXPECT_EQ(namesOf(manager->defaultSet->digitalActions), (std::vector<std::string>{"jump"}));
  // The set already holds this same object, so it is refused and not listed twice.
  EXPECT_FALSE(manager->addAction(jump));

  auto other = rt::make<BkActionManager>();
  // Index 5 names no set, so the action is refused, yet the call still creates the default set in
  // a manager that had none.
  EXPECT_FALSE(other->addAction(jump, 5));
  EXPECT_EQ(other->get_numSets(), 1);
  EXPECT_EQ(other->getSetName(0), "default");
}

TEST_F(BkActionManagerTest, SetsByIndexAndName) {
  addThreeSets();
  // This reference keeps "b" alive after the manager drops it, so its contents can still be
  // examined below.
  const rt::Ref<BkActionSet> b = manager->getSet(1);
  // A set already held and a null set both give -1 in place of an index.
  EXPECT_EQ(manager->addSet(b), -1);
  EXPECT_EQ(manager->addSet(nullptr), -1);
  EXPECT_EQ(manager->getSetIndex("c"), 2);
  EXPECT_EQ(manager->getSetIndex("z"), -1);
  // These are the nearest indices on either side of the valid range 0 to 2. They give a null set
  // and an empty name.
  for (int32_t outside : {-1, 3}) {
    EXPECT_FALSE(manager->getSet(outside));
    EXPECT_EQ(manager->getSetName(outside), "");
  }
  // Every action of the list is tried; one refusal makes the answer false.
  auto left = rt::make<BkActionDigital>("left");
  // Destroying an action empties its inputs, so it needs one here to make that visible after
  // removal.
  left->addKey(1, BkInputStates::PRESSED);
  b->add(left);
  auto right = rt::make<BkActionDigital>("right");
  // "left" is already in set 1 and is refused, but "right" after it is still added, so a false
  // answer does not mean that nothing changed.
  EXPECT_FALSE(manager->addActions({left, right}, 1));
  EXPECT_EQ(namesOf(b->digitalActions), (std::vector<std::string>{"left", "right"}));
  // An empty list has no refusal in it and so counts as success.
  EXPECT_TRUE(manager->addActions({}, 1));
  EXPECT_FALSE(manager->addActions({rt::make<BkActionDigital>("up")}, 7));

  EXPECT_TRUE(manager->removeAction(left, 1));
  EXPECT_TRUE(left->inputs.empty());  // destroyed on the way out
  // The action was taken out by the first call, so there is nothing left to remove.
  EXPECT_FALSE(manager->removeAction(left, 1));
  EXPECT_FALSE(manager->removeAction(right, 9));

  // Removing a set does not renumber the register: index 1 now names "c".
  manager->activateSet(1, BkInputDevice::KEYBOARD, ALL);
  // Passing false leaves the set intact, which is why "right" is still in it on the next line.
  EXPECT_TRUE(manager->removeSet(b, false));
  EXPECT_EQ(namesOf(b->digitalActions), (std::vector<std::string>{"right"}));
  EXPECT_FALSE(manager->removeSet(b));
  EXPECT_EQ(manager->getSetActivatedForDevice(BkInputDevice::KEYBOARD)->name, "c");
  // "c" was off when index 1 was activated and meant "b". Its flag is on now because the marks
  // were worked out again over the shorter list.
  EXPECT_EQ(activeFlags(manager->sets), (std::vector<bool>{false, true}));
}

TEST_F(BkActionManagerTest, ActivationDecidesWhichSetsAreActiveAndUpdated) {
  addThreeSets();
  // New sets start active, but no register entry names these three, so the manager has switched
  // them off.
  EXPECT_EQ(activeFlags(manager->sets), (std::vector<bool>{false, false, false}));
  manager->activateSet(1, BkInputDevice::KEYBOARD, ALL);
  EXPECT_EQ(activeFlags(manager->sets), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(manager->getSetActivatedForDevice(BkInputDevice::KEYBOARD), manager->getSet(1));
  manager->activateSet(2, BkInputDevice::GAMEPAD, 0);
  manager->activateSet(0, BkInputDevice::MOUSE, ALL);
  // Handle 1 makes the Steam list {-1, 2}. Set 2 is now named twice, by pad 0 and by this
  // controller, which matters for the deactivation below.
  manager->activateSet(2, BkInputDevice::STEAM_CONTROLLER, 1);
  EXPECT_EQ(activeFlags(manager->sets), (std::vector<bool>{true, true, true}));

  // Only active sets evaluate their actions in the manager's step.
  auto probe = rt::make<BkActionDigital>("probe");
  int evaluations = 0;
  probe->add(rt::make<Counting>(&evaluations));
  manager->getSet(1)->add(probe);
  manager->update();
  // The probe is in set 1, which is on through the keyboard, so one step evaluates it once.
  EXPECT_EQ(evaluations, 1);

  // Deactivating for every device keeps only the Steam controller's entry.
  manager->deactivateSet(0);
  EXPECT_EQ(recordOf(*manager->register_), (Record{-1, -1, -1, -1, {-1}, {-1, 2}}));
  EXPECT_EQ(activeFlags(manager->sets), (std::vector<bool>{false, false, true}));
  manager->update();
  // Set 1 lost its keyboard entry and is off, so this second step does not reach the probe.
  EXPECT_EQ(evaluations, 1);
}

TEST_F(BkActionManagerTest, SetActivatedForDevice) {
  addThreeSets();
  // The slots are written directly, without activation, so the active flags of the sets stay off.
  // The query answers from the register alone and does not look at those flags.
  ActionSetRegister& r = *manager->register_;
  r.mouseSet = 0;
  r.keyboardSet = 1;
  r.gamepadSets = {2, -1};
  r.steamControllerSets = {-1, 1};
  struct Row {
    BkInputDevice device;
    int32_t id;
    const char* expected;  // set name, or "" for none
  };
  // Mouse and keyboard have one slot each and ignore the id. Pad 1 holds -1 and pad 5 is past the
  // end of the list, and both give no set. ALL does not gather the per-pad entries, so it finds
  // nothing while gamepadAllSet is -1.
  const Row perPad[] = {
      {BkInputDevice::MOUSE, NONE, "a"},
      {BkInputDevice::KEYBOARD, 4, "b"},
      {BkInputDevice::GAMEPAD, 0, "c"},
      {BkInputDevice::GAMEPAD, 1, ""},
      {BkInputDevice::GAMEPAD, 5, ""},
      {BkInputDevice::GAMEPAD, ALL, ""},
      {BkInputDevice::GAMEPAD, NONE, ""},
      {BkInputDevice::GAMEPAD, FIRST_ACTIVE, ""},  // no pad is in use
      {BkInputDevice::STEAM_CONTROLLER, 1, "b"},
      {BkInputDevice::STEAM_CONTROLLER, FIRST_ACTIVE, ""},
      {BkInputDevice::ALL, ALL, ""},
      {BkInputDevice::OTHER, 0, ""},
  };
  auto check = [&](const Row& row) {
    rt::Ref<BkActionSet> set = manager->getSetActivatedForDevice(row.device, row.id);
    EXPECT_EQ(set ? set->name : "", row.expected) << nameOf(row.device) << " " << row.id;
  };
  for (const Row& row : perPad) check(row);

  r.gamepadAllSet = 1;
  r.steamControllerAllSet = 2;
  // A set for all pads answers for any pad number, even 9, which has no slot, and hides the "c"
  // stored for pad 0. FIRST_ACTIVE differs by device: for gamepads it needs a pad in use, while
  // for Steam it gives the common set "c".
  const Row withAll[] = {
      {BkInputDevice::GAMEPAD, 0, "b"},
      {BkInputDevice::GAMEPAD, 9, "b"},
      {BkInputDevice::GAMEPAD, ALL, "b"},
      {BkInputDevice::GAMEPAD, FIRST_ACTIVE, ""},
      {BkInputDevice::GAMEPAD, NONE, ""},
      {BkInputDevice::STEAM_CONTROLLER, 0, "c"},
      {BkInputDevice::STEAM_CONTROLLER, FIRST_ACTIVE, "c"},
      {BkInputDevice::STEAM_CONTROLLER, NONE, ""},
      {BkInputDevice::ALL, ALL, "b"},
      {BkInputDevice::ALL, 0, ""},
  };
  for (const Row& row : withAll) check(row);
}

TEST_F(BkActionManagerTest, JsonRoundTripRecreatesSetsUnactivated) {
  // This creates the default set on the way, so the export below holds two sets although only one
  // is added by hand.
  manager->addAction(rt::make<BkActionDigital>("jump"));
  auto menu = rt::make<BkActionSet>("menu");
  menu->add(rt::make<BkActionDigital>("accept"));
  menu->add(rt::make<BkActionDigital>("back"));
  menu->add(rt::make<BkActionAnalog>("point"));
  manager->addSet(menu);
  const std::string text = manager->exportToJson();
  // Actions are written by name only and the active flag is left out, so neither callbacks nor
  // activation survive an export.
  EXPECT_EQ(text,
            "{\n\t\"actionSets\": [\n"
            "\t\t{\n\t\t\t\"name\": \"default\",\n\t\t\t\"analogActions\": [],\n"
            "\t\t\t\"digitalActions\": [\n\t\t\t\t\"jump\"\n\t\t\t]\n\t\t},\n"
            "\t\t{\n\t\t\t\"name\": \"menu\",\n\t\t\t\"analogActions\": [\n\t\t\t\t\"point\"\n\t\t\t],\n"
            "\t\t\t\"digitalActions\": [\n\t\t\t\t\"accept\",\n\t\t\t\t\"back\"\n\t\t\t]\n\t\t}\n"
            "\t]\n}");

  auto copy = rt::make<BkActionManager>();
  copy->activateSet(1, BkInputDevice::KEYBOARD, ALL);  // recorded before the sets exist
  int analogMade = 0;
  // The callback for digital actions is left null. The analog one is handed to each analog action
  // that is created.
  const int32_t added = copy->initFromJson(rt::Json::parse(text), nullptr, [&](BkActionAnalog&) { ++analogMade; });
  EXPECT_EQ(added, 2);
  EXPECT_EQ(namesOf(copy->sets), (std::vector<std::string>{"default", "menu"}));
  EXPECT_EQ(namesOf(copy->getSet(1)->digitalActions), (std::vector<std::string>{"accept", "back"}));
  EXPECT_EQ(namesOf(copy->getSet(1)->analogActions), (std::vector<std::string>{"point"}));
  EXPECT_EQ(activeFlags(copy->sets), (std::vector<bool>{false, true}));
  // A set named "default" was read, but the name alone does not make it the manager's default set.
  EXPECT_FALSE(copy->defaultSet);
  copy->getSet(1)->analogActions[0]->callback(*copy->getSet(1)->analogActions[0]);
  EXPECT_EQ(analogMade, 1);
  EXPECT_EQ(copy->exportToJson(), text);

  // Sets are told apart by identity: the same data adds them again.
  EXPECT_EQ(copy->initFromJson(rt::Json::parse(text)), 2);
  EXPECT_EQ(copy->get_numSets(), 4);
  // The names now occur twice, at 1 and 3 for "menu", and the lookup returns the first.
  EXPECT_EQ(copy->getSetIndex("menu"), 1);

  EXPECT_EQ(rt::make<BkActionManager>()->exportToJson(), "{\n\t\"actionSets\": []\n}");
}

// Set lists of the wrong shape add what can be read and say what could not.
TEST_F(BkActionManagerTest, InitFromMalformedSetLists) {
  struct Row {
    const char* json;
    int32_t added;
    std::vector<std::string> names;
    std::vector<std::string> messages;  // a part of each diagnostic line, in order
  };
  // In the long list the entry without a name and the null are skipped silently, while 5, [1] and
  // the name that is a list each give a line. That makes three messages and one set. In the last
  // row only the unreadable action list is lost, and the set itself is kept.
  const Row rows[] = {
      {"null", 0, {}, {}},
      {"{}", 0, {}, {}},
      {R"({"actionSets": null})", 0, {}, {}},
      {R"({"actionSets": []})", 0, {}, {}},
      {"[]", 0, {}, {"not an object"}},
      {"3", 0, {}, {"not an object"}},
      {R"({"actionSets": "play"})", 0, {}, {"\"actionSets\" is not an array"}},
      {R"({"actionSets": {"name": "play"}})", 0, {}, {"\"actionSets\" is not an array"}},
      {R"({"actionSets": [{"digitalActions": ["up"]}, {"name": "play"}, 5, null, [1], {"name": ["x"]}]})", 1, {"play"},
       {"the set is 5", "the set is [1]", "\"name\" is not a text"}},
      {R"({"actionSets": [{"name": "play", "digitalActions": {"up": 1}, "analogActions": ["aim"]}]})", 1, {"play"},
       {"\"digitalActions\" is not an array"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.json);
    // The collector has to exist before the data is read, and a new one for each row keeps the
    // lines of different rows apart.
    TraceLines trace;
    auto fresh = rt::make<BkActionManager>();
    EXPECT_EQ(fresh->initFromJson(rt::Json::parse(row.json)), row.added);
    EXPECT_EQ(namesOf(fresh->sets), row.names);
    // The sizes must agree before the loop, which indexes both lists by the same number, so a
    // mismatch ends the test here.
    ASSERT_EQ(trace.lines.size(), row.messages.size());
    for (size_t i = 0; i < row.messages.size(); ++i) {
      EXPECT_NE(trace.lines[i].find(row.messages[i]), std::string::npos) << trace.lines[i];
    }
  }
}

TEST_F(BkActionManagerTest, ResetPolicyOnStateSwitch) {
  struct Row {
    ResetPolicy policy;
    std::vector<std::string> left;
  };
  const Row rows[] = {
      {ResetPolicy::NONE, {"default", "menu"}},
      {ResetPolicy::DEFAULT_SET_ONLY, {"menu"}},
      {ResetPolicy::ALL_SETS, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.policy));
    auto fresh = rt::make<BkActionManager>();
    auto jump = rt::make<BkActionDigital>("jump");
    jump->addKey(1, BkInputStates::PRESSED);
    fresh->addAction(jump);
    auto menu = rt::make<BkActionSet>("menu");
    auto accept = rt::make<BkActionDigital>("accept");
    accept->addKey(2, BkInputStates::PRESSED);
    menu->add(accept);
    fresh->addSet(menu);
    // The policy is set after construction and still takes effect, so it is consulted when the
    // signal arrives.
    fresh->resetOnStateSwitch = row.policy;
    BkG::signals->preStateSwitch->dispatch();
    EXPECT_EQ(namesOf(fresh->sets), row.left);
    EXPECT_EQ(static_cast<bool>(fresh->defaultSet), row.policy == ResetPolicy::NONE);
    // DEFAULT_SET_ONLY destroys "jump" but leaves "accept" its key. ALL_SETS destroys both.
    EXPECT_EQ(jump->inputs.empty(), row.policy != ResetPolicy::NONE);  // destroyed with its set
    EXPECT_EQ(accept->inputs.empty(), row.policy == ResetPolicy::ALL_SETS);
    // The register keeps its record: index 0 now names whatever sits there.
    EXPECT_EQ(fresh->register_->keyboardSet, 0);
    // The signal is shared by all managers, so without this the manager of one row would still
    // react to the switches of the later rows.
    fresh->destroy();
  }
  // A destroyed manager no longer listens; the switch finds nothing to do.
  manager->addAction(rt::make<BkActionDigital>("jump"));
  manager->destroy();
  BkG::signals->preStateSwitch->dispatch();
  EXPECT_TRUE(manager->sets.empty());
  EXPECT_FALSE(manager->addAction(rt::make<BkActionDigital>("late")));
  // Destruction closes the way through addAction, but a set can still be added and gets index 0 in
  // the emptied list.
  EXPECT_EQ(manager->addSet(rt::make<BkActionSet>("late")), 0);
  manager->update();
}

TEST_F(BkActionManagerTest, DeviceSignals) {
  std::vector<std::string> connected;
  std::vector<std::string> disconnected;
  // The listener holds a reference to the caller's list, so that list must live as long as the
  // signal may fire. Each event becomes "device/id/model", as in "4/1/xinput".
  auto record = [](std::vector<std::string>& into) {
    return listener([&into](rt::Args a) {
      into.push_back(std::to_string(a[0].toInt()) + "/" + std::to_string(a[1].toInt()) + "/" + a[2].toString());
    });
  };
  manager->deviceConnected->add(record(connected));
  manager->deviceDisconnected->add(record(disconnected));

  // A connection is always reported, the model in lower case.
  manager->onDeviceConnected(1, "XInput");
  EXPECT_EQ(connected, (std::vector<std::string>{"4/1/xinput"}));

  // A disconnection only when the pad's set is active.
  addThreeSets();
  // The sets exist but none is activated for pad 1, so nothing is reported.
  manager->onDeviceDisconnected(1, "XInput");
  manager->activateSet(2, BkInputDevice::GAMEPAD, 1);
  manager->onDeviceDisconnected(0, "XInput");
  manager->onDeviceDisconnected(1, "XInput");
  // Of the three calls only the last one counts, since set 2 is active for pad 1 and not for pad
  // 0.
  EXPECT_EQ(disconnected, (std::vector<std::string>{"4/1/xinput"}));

  // A Steam controller takes the set for all controllers on arrival.
  manager->register_->steamControllerAllSet = 0;
  manager->onSteamConnected(3);
  EXPECT_TRUE(manager->getSet(0)->active);
  EXPECT_EQ(connected.back(), "5/3/");
  // A handle of -1 names no controller and adds no entry, which the final count of 2 confirms.
  manager->onSteamDisconnected(-1);
  manager->onSteamDisconnected(3);
  EXPECT_EQ(disconnected.back(), "5/3/");
  EXPECT_EQ(disconnected.size(), 2u);
}

}  // namespace
}  // namespace brindlekit::test
