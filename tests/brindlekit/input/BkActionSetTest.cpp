// Action sets: holding actions once each, update order and the active flag,
// destruction, and both JSON forms (the set's own and the manager's, which
// fromJson reads), including data of the wrong shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brindlekit/input/actions/BkActionSet.h"
#include "runtime/Json.h"
#include "tests/brindlekit/core/CoreTestSupport.h"
#include "tests/brindlekit/input/TraceLines.h"

namespace brindlekit::test {
namespace {

// Writes "<name>.update" / "<name>.destroy" into a shared log.
template <class Base>
class LoggedAction : public Base {
 public:
  // The log belongs to the test and is kept as a bare pointer, so it must outlive the action.
  LoggedAction(std::string name, std::vector<std::string>* log) : Base(std::move(name)), log(log) {}
  // The base update is not called, so inputs and callbacks play no part and the log shows only the
  // order of the calls. The name needs "this->" because the base class is a template parameter.
  void update() override { log->push_back(this->name + ".update"); }
  void destroy() override {
    log->push_back(this->name + ".destroy");
    // The base version still has to run, as the override would otherwise leave the action's own
    // teardown undone.
    Base::destroy();
  }
  std::vector<std::string>* log;
};
using LoggedDigital = LoggedAction<BkActionDigital>;
using LoggedAnalog = LoggedAction<BkActionAnalog>;

std::vector<std::string> namesOf(const auto& actions) {
  std::vector<std::string> names;
  for (const auto& action : actions) names.push_back(action->name);
  return names;
}

class BkActionSetTest : public CoreTest {
 protected:
  // Being a fixture member, the log starts empty for each test and outlives the sets and actions
  // made in the test body.
  std::vector<std::string> log;
};

TEST_F(BkActionSetTest, AddsEachActionOnceToTheListOfItsTypeAndRemovesOnRequest) {
  // Actions can be handed over at construction, and the set then starts active with them already
  // in its digital list.
  auto given = BkActionSet::DigitalList{rt::make<BkActionDigital>("held")};
  BkActionSet set("menu", given);
  EXPECT_TRUE(set.active);
  EXPECT_EQ(namesOf(set.digitalActions), (std::vector<std::string>{"held"}));
  EXPECT_TRUE(set.analogActions.empty());

  auto fire = rt::make<LoggedDigital>("fire", &log);
  auto aim = rt::make<LoggedAnalog>("aim", &log);
  EXPECT_TRUE(set.add(fire));
  // The same object is refused the second time, so one step cannot update it twice through this
  // set.
  EXPECT_FALSE(set.add(fire));
  EXPECT_TRUE(set.add(aim));
  EXPECT_FALSE(set.add(nullptr));
  EXPECT_EQ(namesOf(set.digitalActions), (std::vector<std::string>{"held", "fire"}));
  EXPECT_EQ(namesOf(set.analogActions), (std::vector<std::string>{"aim"}));

  // Kept alive and usable when not destroyed; destroyed by default.
  EXPECT_TRUE(set.remove(aim, false));
  EXPECT_TRUE(log.empty());
  // Without the second argument the action is destroyed as it leaves, which puts "fire.destroy"
  // into the log.
  EXPECT_TRUE(set.remove(fire));
  EXPECT_EQ(log, (std::vector<std::string>{"fire.destroy"}));
  EXPECT_FALSE(set.remove(fire));
  EXPECT_FALSE(set.remove(nullptr));
  EXPECT_EQ(log.size(), 1u);  // nothing destroyed for an action not held
}

TEST_F(BkActionSetTest, UpdatesDigitalBeforeAnalogOnlyWhileActive) {
  BkActionSet set("play");
  // The analog action is added first on purpose: the expected log still has it last, so the kind
  // of action decides the order and, within a kind, the order of adding.
  set.add(rt::make<LoggedAnalog>("aim", &log));
  set.add(rt::make<LoggedDigital>("left", &log));
  set.add(rt::make<LoggedDigital>("right", &log));
  set.update();
  EXPECT_EQ(log, (std::vector<std::string>{"left.update", "right.update", "aim.update"}));
  log.clear();
  // The flag stops the whole update but removes nothing, so switching it back on brings all three
  // actions back.
  set.active = false;
  set.update();
  EXPECT_TRUE(log.empty());
  set.active = true;
  set.update();
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(BkActionSetTest, DestroyDestroysEveryActionAndLeavesAnEmptySetThatStillWorks) {
  BkActionSet set("play");
  set.add(rt::make<LoggedDigital>("left", &log));
  set.add(rt::make<LoggedAnalog>("aim", &log));
  // Destruction goes through the digital list before the analog one and empties both, while the
  // name is kept.
  set.destroy();
  EXPECT_EQ(log, (std::vector<std::string>{"left.destroy", "aim.destroy"}));
  EXPECT_TRUE(set.digitalActions.empty());
  EXPECT_TRUE(set.analogActions.empty());
  EXPECT_EQ(set.name, "play");
  set.update();
  // This is a new object that only shares the name of a destroyed action, and the emptied set
  // holds neither.
  EXPECT_FALSE(set.remove(rt::make<BkActionDigital>("left")));
}

TEST_F(BkActionSetTest, ToJsonWritesFieldsInOrderWithActionsAsObjectsAndTabIndent) {
  BkActionSet set("menu");
  set.add(rt::make<BkActionDigital>("accept"));
  auto pointer = rt::make<BkActionAnalog>("point");
  // The handle is given a value so that the output shows one set handle, 4, beside the -1 of an
  // action that was given none.
  pointer->steamHandle = 4;
  set.add(pointer);
  set.active = false;
  // Here each action is a full object and the digital list comes first. The type field is 0 for
  // digital and 1 for analog.
  EXPECT_EQ(set.toJson(),
            "{\n"
            "\t\"name\": \"menu\",\n"
            "\t\"digitalActions\": [\n"
            "\t\t{\n"
            "\t\t\t\"type\": 0,\n"
            "\t\t\t\"name\": \"accept\",\n"
            "\t\t\t\"steamHandle\": -1\n"
            "\t\t}\n"
            "\t],\n"
            "\t\"analogActions\": [\n"
            "\t\t{\n"
            "\t\t\t\"type\": 1,\n"
            "\t\t\t\"name\": \"point\",\n"
            "\t\t\t\"steamHandle\": 4\n"
            "\t\t}\n"
            "\t],\n"
            "\t\"active\": false\n"
            "}");
  // A set without actions still writes both keys, with empty arrays, so a reader of this form need
  // not handle absent lists.
  const rt::Dynamic empty = rt::Json::parse(BkActionSet("none").toJson());
  EXPECT_EQ(empty.asObject()->get("digitalActions").asArray()->items.size(), 0u);
  EXPECT_EQ(empty.asObject()->get("active"), rt::Dynamic(true));
}

TEST_F(BkActionSetTest, FromJsonBuildsActiveSetsWithCallbacksFromActionNames) {
  int digitalCalls = 0;
  const rt::Dynamic data = rt::Json::parse(R"({"name": "play", "digitalActions": ["left", "right"], "active": false})");
  // The callback given here is shared by every digital action that is created. No analog callback
  // is passed, and the data has no analog list.
  rt::Ref<BkActionSet> set = BkActionSet::fromJson(data, [&](BkActionDigital&) { ++digitalCalls; });
  ASSERT_TRUE(set);
  EXPECT_EQ(set->name, "play");
  EXPECT_TRUE(set->active);  // "active" is not read
  EXPECT_EQ(namesOf(set->digitalActions), (std::vector<std::string>{"left", "right"}));
  EXPECT_TRUE(set->analogActions.empty());
  // Calling it by hand shows that it was attached, without needing an input that triggers the
  // action.
  set->digitalActions[0]->callback(*set->digitalActions[0]);
  EXPECT_EQ(digitalCalls, 1);
}

// Data of the wrong shape never fails: it gives no set, or a set without the
// unreadable part, and a diagnostic line says which part was not read.
TEST_F(BkActionSetTest, FromJsonOfMalformedData) {
  struct Row {
    const char* json;
    bool makesSet;
    std::string name;
    std::vector<std::string> digital, analog;
    std::string message;  // part of the diagnostic line; empty for none
  };
  // A null document and an absent or null name give no set and no message. A number or boolean as
  // name is turned into text, so 7 becomes "7", while a list or object is refused with a message.
  // Inside an action list each entry becomes text, even null and [2], so five entries make five
  // actions.
  const Row rows[] = {
      {"null", false, "", {}, {}, ""},
      {R"({"digitalActions": ["left"]})", false, "", {}, {}, ""},
      {R"({"name": null, "digitalActions": ["left"]})", false, "", {}, {}, ""},
      {"[1, 2]", false, "", {}, {}, "not an object"},
      {"\"play\"", false, "", {}, {}, "not an object"},
      {"42", false, "", {}, {}, "not an object"},
      {R"({"name": ["a"]})", false, "", {}, {}, "\"name\" is not a text"},
      {R"({"name": {"a": 1}})", false, "", {}, {}, "\"name\" is not a text"},
      {R"({"name": 7})", true, "7", {}, {}, ""},
      {R"({"name": true})", true, "true", {}, {}, ""},
      {R"({"name": "play", "digitalActions": "left"})", true, "play", {}, {}, "\"digitalActions\" is not an array"},
      {R"({"name": "play", "analogActions": {"aim": 1}})", true, "play", {}, {}, "\"analogActions\" is not an array"},
      {R"({"name": "play", "digitalActions": 3, "analogActions": ["aim"]})", true, "play", {}, {"aim"},
       "\"digitalActions\" is not an array"},
      {R"({"name": "play", "digitalActions": null, "analogActions": null})", true, "play", {}, {}, ""},
      {R"({"name": "play", "digitalActions": [1, true, null, "up", [2]]})", true, "play",
       {"1", "true", "null", "up", "[2]"}, {}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.json);
    TraceLines trace;
    rt::Ref<BkActionSet> set = BkActionSet::fromJson(rt::Json::parse(row.json));
    // A mismatch ends the test here, before the fields of a set that may be null are read.
    ASSERT_EQ(static_cast<bool>(set), row.makesSet);
    if (set) {
      EXPECT_EQ(set->name, row.name);
      EXPECT_EQ(namesOf(set->digitalActions), row.digital);
      EXPECT_EQ(namesOf(set->analogActions), row.analog);
    }
    if (row.message.empty()) {
      // The streamed part is evaluated only when the expectation fails, and then there is at least
      // one line, so front() does not touch an empty list.
      EXPECT_TRUE(trace.lines.empty()) << trace.lines.front();
    } else {
      // One unreadable part gives exactly one line, and the check must stop here if there is none,
      // because the next line reads the first entry.
      ASSERT_EQ(trace.lines.size(), 1u);
      EXPECT_NE(trace.lines[0].find(row.message), std::string::npos) << trace.lines[0];
    }
  }
}

}  // namespace
}  // namespace brindlekit::test
