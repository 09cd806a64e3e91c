// The console's command runner: lines typed against the names the console
// was given, read and written through the engine's reflection, in a sandbox
// with a time limit; and the completion list narrowing the names it offers.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "brindlekit/BkSprite.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/system/debug/completion/CompletionList.h"
#include "brindlekit/system/debug/console/ConsoleUtil.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "brindlekit/util/BkLuaLimits.h"
#include "tests/brindlekit/core/CoreTestSupport.h"
#include "tests/runtime/FaultCases.h"
#include "tests/runtime/FuzzMutator.h"

namespace brindlekit::test {
namespace {

// Types lines into the console runner and compares what it would print, then drives the completion
// list with filters and keys. Each test starts from a fresh interpreter that knows a sprite at 10,
// 20, the BkPoint class and a doubling function; answer() turns both a value and a thrown error
// into text, so good and bad lines are checked alike. Several tests end by reading sprite.y, which
// still gives 20 if the console survived. The time-limit and mutation tests share a stepped clock
// installed in BkLuaLimits, which they take out again before they end.
class ConsoleTranscriptTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Must come before the registrations below, since init drops the names given so far.
    ConsoleUtil::init();
    sprite = rt::make<BkSprite>(10, 20);
    sprite->makeGraphic(8, 4);
    ConsoleUtil::registerObject("sprite", rt::Dynamic(sprite));
    // The class itself is registered, not a point, so a line can construct one with BkPoint(3, 4)
    // as well as call its statics.
    ConsoleUtil::registerObject("BkPoint", rt::Dynamic(rt::ClassRegistry::instance().findClass("brindlekit.math.BkPoint")));
    ConsoleUtil::registerFunction("twice", rt::Dynamic(rt::Function::closure([](rt::Args a) {
                                    return rt::Dynamic(a.empty() ? 0.0 : a[0].toFloat() * 2);
                                  })));
  }
  void TearDown() override {
    // The interpreter was given the sprite by name, so it is let go before the sprite is
    // destroyed; the base teardown runs last, mirroring SetUp.
    ConsoleUtil::interp = nullptr;
    ConsoleUtil::parser = nullptr;
    sprite->destroy();
    sprite = nullptr;
    CoreTest::TearDown();
  }
  // What the console would print for a line: its value, or "error: " and the reason.
  static std::string answer(const std::string& line) {
    try {
      return ConsoleUtil::runCommand(line).toString();
    } catch (const rt::Error& error) {
      // Other exception types are not caught here: they escape and fail the test, so a line that
      // ends in anything but rt::Error can't pass as a clear message.
      return "error: " + error.message();
    }
  }

  // The object the lines reach as "sprite", so what a line writes can be checked from C++ and the
  // other way round.
  rt::Ref<BkSprite> sprite;
};

TEST_F(ConsoleTranscriptTest, LinesEvaluateReadAndWriteFieldsByName) {
  struct Step {
    const char* line;
    const char* shows;
  };
  // Order matters, as each line sees what earlier ones left. sprite.x goes from 10 to 42 and then
  // to 5 through setPosition, which makes x + y 5 + 6 = 11. The global n stays 7 across lines, so
  // both n * 2 and the typed local's 2 * n give 14. An assignment shows null, not the value
  // assigned.
  const Step transcript[] = {
      {"1 + 2", "3"},
      {"sprite.x", "10"},
      {"sprite.x = 42", "null"},
      {"sprite.x", "42"},
      {"sprite.width", "8"},
      {"sprite:setPosition(5, 6)", "null"},
      {"sprite.x + sprite.y", "11"},
      {"twice(21)", "42"},
      {"BkPoint(3, 4).y", "4"},
      {"n = 7", "null"},
      {"n * 2;", "14"},
      {"local a: Int = 2 return a * n", "14"},
      {"string.rep('ab', 2)", "abab"},
      {"({\"x\": 1, y = 2}).x", "1"},
      {";", "null"},
  };
  for (const Step& step : transcript) EXPECT_EQ(answer(step.line), step.shows) << step.line;
  // Read from the C++ object, to show that the lines changed the sprite itself and not a copy held
  // by the interpreter.
  EXPECT_DOUBLE_EQ(sprite->x, 5);
  EXPECT_DOUBLE_EQ(sprite->y, 6);
}

TEST_F(ConsoleTranscriptTest, BadLinesGiveAClearMessageAndKeepTheConsoleWorking) {
  struct Step {
    const char* line;
    const char* message;
  };
  // The messages are fragments, searched for anywhere in the answer. The pcall line matters most:
  // a stop must end the whole line, or a script could catch it and go on looping.
  const Step transcript[] = {
      {"1 +", "Syntax error: console:1: unexpected symbol near '<eof>'"},
      {"nothing.x", "Unknown variable: nothing"},
      {"sprite.noSuchField = 1", "noSuchField"},
      {"error('boom')", "boom"},
      {"sprite.x()", "attempt to call field 'x'"},
      {"while true do end", "The line was stopped: it ran past its budget"},
      {"pcall(function() while true do end end)", "The line was stopped"},
      {"local t = {} for i = 1, 1e9 do t[i] = i end", "The line was stopped"},
  };
  for (const Step& step : transcript) {
    const std::string shown = answer(step.line);
    // A search from the end that may start no later than position 0 can match just at the front,
    // so this is a prefix test.
    EXPECT_EQ(shown.rfind("error: ", 0), 0u) << step.line << " gave " << shown;
    EXPECT_NE(shown.find(step.message), std::string::npos) << step.line << " gave " << shown;
  }
  EXPECT_EQ(answer("sprite.y"), "20") << "the console goes on after every error";
}

// A clock ten milliseconds further on at every read: a line's time limit
// passes after a known number of instruction-count hooks, not of seconds.
int clockReads = 0;
std::chrono::steady_clock::time_point clockOfTenMsSteps() {
  // The count rises before it is used, so after a reset the first read gives 10 ms and the second
  // 20 ms.
  return std::chrono::steady_clock::time_point(std::chrono::milliseconds(10 * ++clockReads));
}

TEST_F(ConsoleTranscriptTest, ALineWhoseCostGrowsWithTheSquareOfItsLoopIsStoppedByTheTimeLimit) {
  BkLuaLimits::useClock(&clockOfTenMsSteps);
  // The counter is shared with the mutation test, so it is reset for the exact count below to hold
  // in any test order.
  clockReads = 0;
  // Each assignment goes through the console's record of the table, whose
  // cost grows with its size: few instructions, ever longer ones.
  const std::string line = faulttest::text("console-global-table-fill.txt");
  EXPECT_EQ(answer(line), "error: The line was stopped: it ran past its budget of 200 ms and was ended by the "
                          "instruction-count hook");
  // The start reads 10 ms, so hook k sees 10 * k ms gone by. Hook 20 sees exactly 200, which is
  // not yet past the limit; hook 21 sees 210 and stops the line, making 22 reads.
  EXPECT_EQ(clockReads, 1 + 21) << "the start of the line, then each hook until the 21st passes the limit";
  BkLuaLimits::useClock(nullptr);
  EXPECT_EQ(answer("sprite.y"), "20") << "the console goes on";
}

TEST_F(ConsoleTranscriptTest, ALineOfLongPatternSearchesIsStoppedAtItsFirstSearch) {
  // The search's steps are counted as it is walked (9,999 start positions,
  // each trying up to 9,999 lengths): the first passes the line's whole
  // budget and is stopped there, so none of the 200 searches is run.
  const std::string line = faulttest::text("console-pattern-200-calls.txt");
  const std::string shown = answer(line);
  // Just the start of the message is compared; it names string.find, which tells this stop apart
  // from the one made by the instruction-count hook.
  EXPECT_EQ(shown.rfind("error: The line was stopped: a call of string.find ran past the ", 0), 0u) << shown;
  // There is no b to find, so each start runs to the end of the text: 100 + 99 + ... + 1, about
  // 5,050 steps, fits the budget.
  EXPECT_EQ(answer("string.rep('a', 100):find('a-b')"), "null") << "a short search still runs";
  EXPECT_EQ(answer("sprite.y"), "20") << "the console goes on";
}

TEST_F(ConsoleTranscriptTest, MutatedLinesGiveAValueOrAClearError) {
  // With this clock a mutation that loops forever is ended after a few hooks instead of costing
  // 200 real milliseconds each time.
  BkLuaLimits::useClock(&clockOfTenMsSteps);
  const char* const samples[] = {
      "sprite.x",           "1 + 2 * 3",         "twice(21)", "local t = {1, 2, 3} return #t",
      "sprite.x = sprite.x", "BkPoint.get(1, 2).x", R"({"x": 1, "y": [2, 3]})", "local a: Int = 3; return a",
      "for i = 1, 3 do sprite.y = sprite.y end", "string.rep('ab', 3)",
  };
  // A fixed start, raised by one per sample, gives each sample its own mutator seed and the same
  // seeds on each run.
  uint32_t seed = 0x5eed65;
  int refused = 0;
  for (const char* sample : samples) {
    fuzztest::Mutator mutator(seed++);
    for (int i = 0; i < 300; ++i) {
      const std::string input = mutator.mutate(sample);
      // The input is printed in escaped form, so a failure names the exact line even when it holds
      // unprintable bytes.
      SCOPED_TRACE(::testing::PrintToString(input));
      // A value and an rt::Error are equally good outcomes for the 300 mutations of each sample;
      // anything else thrown fails the test.
      try {
        ConsoleUtil::runCommand(input);
      } catch (const rt::Error&) {
        ++refused;
      }
    }
    // Whatever the lines did, the console still answers.
    sprite->set_x(10);
    EXPECT_EQ(answer("sprite.x"), "10") << sample;
  }
  // Guards the test itself: with no refusal at all, the mutations would not have reached the error
  // paths.
  EXPECT_GT(refused, 0);
  BkLuaLimits::useClock(nullptr);
}

TEST_F(ConsoleTranscriptTest, OnlyTheNamesGivenAreReachable) {
  for (const char* name : {"io", "os", "package", "require", "ffi", "debug", "jit", "loadfile", "dofile", "load",
                           "loadstring", "print", "collectgarbage", "setfenv", "getfenv", "newproxy", "coroutine"}) {
    // The whole message is compared, so a name that exists but fails in some other way doesn't
    // count as unreachable.
    EXPECT_EQ(answer(std::string("return ") + name), std::string("error: console:1: Unknown variable: ") + name)
        << name;
  }
  EXPECT_EQ(answer("getmetatable(sprite)"), "false") << "the handles' metatable stays hidden";
  // rfind from position 0 returns either 0 or npos, so this too asks whether the answer starts
  // with "error: ".
  EXPECT_NE(answer("setmetatable(sprite, {})").rfind("error: ", 0), std::string::npos);
}

TEST_F(ConsoleTranscriptTest, RegisteringKeepsOnlyObjectsAndFunctions) {
  ConsoleUtil::registerObject("five", rt::Dynamic(5));
  // Null is kept, unlike the number 5: the name becomes known and holds nothing. That is why
  // nothing.x below fails as an index of a nil value, where an unregistered name gives "Unknown
  // variable".
  ConsoleUtil::registerObject("nothing", rt::Dynamic());
  ConsoleUtil::registerFunction("notAFunction", rt::Dynamic("text"));
  const std::vector<std::string> names = ConsoleUtil::interp->getGlobals();
  EXPECT_EQ(std::count(names.begin(), names.end(), "five"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "notAFunction"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "nothing"), 1);
  EXPECT_EQ(answer("nothing"), "null");
  EXPECT_EQ(answer("nothing.x"), "error: console:1: attempt to index global 'nothing' (a nil value)");
  EXPECT_THROW(ConsoleUtil::interp->get(rt::Dynamic(), "x"), rt::Error);
  ConsoleUtil::init();
  EXPECT_EQ(answer("sprite"), "error: console:1: Unknown variable: sprite") << "init drops every name";
}

TEST_F(ConsoleTranscriptTest, FieldListsShowPropertiesOnceAndUnderscoreNamesLast) {
  // "__z" comes before "_a" because '_' (95) sorts below 'a' (97); both follow the plain names.
  EXPECT_EQ(ConsoleUtil::sortFields({"b", "_a", "A", "__z", "a"}),
            (std::vector<std::string>{"A", "a", "b", "__z", "_a"}));
  for (const rt::Dynamic& value : {rt::Dynamic(), rt::Dynamic(3), rt::Dynamic(true)}) {
    EXPECT_TRUE(ConsoleUtil::getFields(value).empty()) << value.toString();
  }
  const std::vector<std::string> fields = ConsoleUtil::getFields(rt::Dynamic(sprite));
  for (const char* name : {"x", "angle", "scale", "width"}) {
    // Exactly one: a property that has both a field and accessors must not be listed twice.
    EXPECT_EQ(std::count(fields.begin(), fields.end(), name), 1) << name;
  }
  for (const std::string& name : fields) {
    EXPECT_NE(name.rfind("get_", 0), 0u) << name;
    EXPECT_NE(name.rfind("set_", 0), 0u) << name;
  }
  EXPECT_EQ(ConsoleUtil::sortFields(fields), fields);
  // Given a class instead of an instance, the list holds its statics, such as get.
  const auto statics = ConsoleUtil::getFields(rt::Dynamic(rt::ClassRegistry::instance().findClass("brindlekit.math.BkPoint")));
  EXPECT_NE(std::count(statics.begin(), statics.end(), "get"), 0);
}

TEST_F(ConsoleTranscriptTest, CompletionNarrowsTheFieldsAsTheFilterGrows) {
  CompletionList list(4);
  std::vector<std::string> completedWith;
  int closedCount = 0;
  list.completed = [&](const std::optional<std::string>& name) { completedWith.push_back(name.value_or("null")); };
  list.closed = [&] { ++closedCount; };
  list.show(0, ConsoleUtil::getFields(rt::Dynamic(sprite)));
  EXPECT_TRUE(list.visible());
  list.set_filter(std::string("sc"));
  // An assertion that ends the test, since front() on an empty list is undefined.
  ASSERT_FALSE(list.items.empty());
  EXPECT_EQ(list.items.front(), "scale") << "names that start with the filter come first, shorter first";
  const size_t withTwoLetters = list.items.size();
  list.set_filter(std::string("scrollF"));
  EXPECT_LT(list.items.size(), withTwoLetters);
  EXPECT_EQ(list.items, (std::vector<std::string>{"scrollFactor"}));
  list.onKeyDown(CompletionList::KEY_ENTER);
  EXPECT_EQ(completedWith, (std::vector<std::string>{"scrollFactor"}));
  EXPECT_FALSE(list.visible());
  EXPECT_EQ(closedCount, 1);
  // A filter that matches nothing closes the list.
  list.show(0, {"pos", "_pop", "Point", "xpo"});
  list.set_filter(std::string("po"));
  // "pos" starts with the filter. "_pop" goes before "xpo" although it is longer, and "Point",
  // which matches only when case is ignored, goes last.
  EXPECT_EQ(list.items, (std::vector<std::string>{"pos", "_pop", "xpo", "Point"}));
  list.set_filter(std::string("zz"));
  EXPECT_FALSE(list.visible());
  EXPECT_EQ(closedCount, 2);
  // Showing nothing while the filter is null ends hidden and empty.
  list.close();
  list.show(0, {});
  EXPECT_FALSE(list.visible());
  EXPECT_TRUE(list.items.empty());
}

TEST_F(ConsoleTranscriptTest, CompletionSelectionScrollsWithTheArrowKeys) {
  CompletionList list(10);
  std::vector<std::string> candidates;
  for (int i = 0; i < 15; ++i) candidates.push_back(std::string("c") + std::to_string(i));
  list.show(0, candidates);
  // Nine steps move the selection from 0 to 9, the last of the ten rows, so the list has no need
  // to scroll yet.
  for (int i = 0; i < 9; ++i) list.onKeyDown(CompletionList::KEY_DOWN);
  EXPECT_EQ(list.selectedIndex, 9);
  EXPECT_EQ(list.lowerVisibleIndex, 0);
  list.onKeyDown(CompletionList::KEY_DOWN);
  EXPECT_EQ(list.selectedIndex, 10);
  EXPECT_EQ(list.lowerVisibleIndex, 1);
  // Rows are reused while scrolling: with the first visible index at 1, row 9 shows candidate 1 +
  // 9 = 10.
  EXPECT_EQ(list.entries[9]->label->text(), "c10");
  EXPECT_TRUE(list.entries[9]->selected);
  // Ten more steps would reach 20, but the 15 candidates end at index 14.
  for (int i = 0; i < 10; ++i) list.onKeyDown(CompletionList::KEY_DOWN);
  EXPECT_EQ(list.selectedIndex, 14) << "the selection stops at the last candidate";
  for (int i = 0; i < 20; ++i) list.onKeyDown(CompletionList::KEY_UP);
  EXPECT_EQ(list.selectedIndex, 0);
  EXPECT_EQ(list.lowerVisibleIndex, 0);
  // The bar's handle shows the part of the list the rows show.
  CompletionList tall(10);
  std::vector<std::string> forty;
  for (int i = 0; i < 40; ++i) forty.push_back(std::string("n") + std::to_string(i));
  tall.show(0, forty);
  // Ten rows make a bar 200 high, and 10 of 40 items are visible: 200 * 10 / 40 = 50. Starting at
  // item 30, the handle sits at 200 * 30 / 40 = 150.
  EXPECT_DOUBLE_EQ(tall.scrollBar->handle->scaleY(), 50);
  tall.scrollBar->updateHandle(30, 40, 10);
  EXPECT_DOUBLE_EQ(tall.scrollBar->handle->y(), 150);
  // Five items in ten rows would work out at 400, so the handle is held to the bar's full 200.
  tall.scrollBar->updateHandle(0, 5, 10);
  EXPECT_DOUBLE_EQ(tall.scrollBar->handle->scaleY(), 200);
}

}  // namespace
}  // namespace brindlekit::test
