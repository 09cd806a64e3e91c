/*
 * Runs a single input's press state machine through scripts of events and steps. Events change the
 * input between updates, update moves it on, and the tests then read current. The main subject is
 * a release that arrives before a step has seen the press: releaseKeepingUnseenPress holds it back
 * for one step, while release acts at once. Other tests set current by hand to check the state
 * queries, or pass times along to check which press and release are remembered.
 */
#include "brindlekit/input/BkInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace brindlekit;
using namespace brindlekit::BkInputStates;

// One step of a script: the events that arrive before the step ('d' down,
// 'u' up event, 'x' a release as sampled inputs make it, 'r' reset), then
// the update, then the state the step must see.
struct Step {
  // Applied from left to right; an empty string is a step in which nothing arrives, which lets a
  // state age.
  std::string events;
  BkInputState seen;
};

struct Script {
  const char* name;
  std::vector<Step> steps;
};

// The order of the characters matters: "du" leaves a press with its release held back, while "ud"
// on a held key ends it and starts a new press.
void applyEvents(BkInput& input, const std::string& events) {
  for (char e : events) {
    if (e == 'd') input.press();
    if (e == 'u') input.releaseKeepingUnseenPress();
    if (e == 'x') input.release();
    if (e == 'r') input.reset();
  }
}

// Take the tap script: "du" and one update show JUST_PRESSED, the next update without events shows
// JUST_RELEASED, and a third shows RELEASED. So a press and a release that fall between the same
// two steps are still seen one after the other.
TEST(BkInputTest, PressMachineOverSteps) {
  const std::vector<Script> scripts = {
      {"held over several steps",
       {{"d", JUST_PRESSED}, {"", PRESSED}, {"", PRESSED}, {"u", JUST_RELEASED}, {"", RELEASED}, {"", RELEASED}}},
      {"a tap between two steps is just pressed, then just released",
       {{"du", JUST_PRESSED}, {"", JUST_RELEASED}, {"", RELEASED}}},
      {"down, up and down again between two steps is a press held on",
       {{"dud", JUST_PRESSED}, {"", PRESSED}, {"u", JUST_RELEASED}, {"", RELEASED}}},
      {"two taps between two steps count as one",
       {{"dudu", JUST_PRESSED}, {"", JUST_RELEASED}, {"", RELEASED}}},
      {"a tap, then a down before its release was shown, is held on",
       {{"du", JUST_PRESSED}, {"d", PRESSED}, {"", PRESSED}, {"u", JUST_RELEASED}}},
      {"a tap, then another before its release was shown, ends once",
       {{"du", JUST_PRESSED}, {"du", JUST_RELEASED}, {"", RELEASED}}},
      {"a sampled release between two steps acts at once",
       {{"dx", JUST_RELEASED}, {"", RELEASED}}},
      {"a sampled release drops a held-back one",
       {{"du", JUST_PRESSED}, {"x", JUST_RELEASED}, {"", RELEASED}, {"d", JUST_PRESSED}, {"", PRESSED}}},
      {"reset drops a held-back release",
       {{"du", JUST_PRESSED}, {"r", RELEASED}, {"", RELEASED}, {"d", JUST_PRESSED}, {"", PRESSED}}},
      {"up and down while held shows just pressed again",
       {{"d", JUST_PRESSED}, {"", PRESSED}, {"ud", JUST_PRESSED}, {"", PRESSED}}},
      {"key repeat keeps pressed",
       {{"d", JUST_PRESSED}, {"d", PRESSED}, {"d", PRESSED}, {"u", JUST_RELEASED}}},
      {"two downs between the same steps skip just pressed",
       {{"dd", PRESSED}, {"", PRESSED}}},
      {"up while released stays released",
       {{"u", RELEASED}, {"uu", RELEASED}, {"d", JUST_PRESSED}}},
      {"reset while just pressed goes straight to released",
       {{"d", JUST_PRESSED}, {"r", RELEASED}, {"", RELEASED}}},
      {"down in the just-released step",
       {{"d", JUST_PRESSED}, {"u", JUST_RELEASED}, {"d", JUST_PRESSED}, {"", PRESSED}}},
  };
  for (const Script& script : scripts) {
    // A new input for each script, so that a release held back at the end of one cannot show up in
    // the next.
    BkInput input(65);
    for (size_t i = 0; i < script.steps.size(); ++i) {
      applyEvents(input, script.steps[i].events);
      // Must run after the events and before the check, also in steps without events, since this
      // is what turns JUST_PRESSED into PRESSED and JUST_RELEASED into RELEASED.
      input.update();
      EXPECT_EQ(input.current, script.steps[i].seen) << script.name << ", step " << i;
    }
  }
}

// The just states are included in the wider ones: JUST_PRESSED also counts as pressed and
// JUST_RELEASED also as released, but not the other way round.
TEST(BkInputTest, StateTestsFollowCurrentAndRejectUnknownStates) {
  struct Row {
    BkInputState current;
    bool justReleased, released, pressed, justPressed;
  };
  const Row rows[] = {
      {JUST_RELEASED, true, true, false, false},
      {RELEASED, false, true, false, false},
      {PRESSED, false, false, true, false},
      {JUST_PRESSED, false, false, true, true},
      {5, false, false, false, false},
  };
  for (const Row& row : rows) {
    BkInput input(1);
    // Set directly, without press or update, so the queries are tested apart from the transitions
    // and a state such as 5 can be tried too.
    input.current = row.current;
    EXPECT_EQ(input.get_justReleased(), row.justReleased) << row.current;
    EXPECT_EQ(input.get_released(), row.released) << row.current;
    EXPECT_EQ(input.get_pressed(), row.pressed) << row.current;
    EXPECT_EQ(input.get_justPressed(), row.justPressed) << row.current;
    EXPECT_EQ(input.hasState(JUST_RELEASED), row.justReleased) << row.current;
    EXPECT_EQ(input.hasState(RELEASED), row.released) << row.current;
    EXPECT_EQ(input.hasState(PRESSED), row.pressed) << row.current;
    EXPECT_EQ(input.hasState(JUST_PRESSED), row.justPressed) << row.current;
    // In the last row current is itself 5, so a plain comparison with current would answer true;
    // an unknown state has to be rejected whatever current holds.
    EXPECT_FALSE(input.hasState(5));
  }
}

TEST(BkInputTest, DownAndUpBetweenStepsKeepsThePressUntilAStepSawIt) {
  BkInput input(1);
  input.press();
  input.releaseKeepingUnseenPress();
  // The release has arrived but current still shows the press; only releasePending records that
  // the key is already up.
  EXPECT_EQ(input.current, JUST_PRESSED);
  EXPECT_TRUE(input.releasePending);
  // This first update shows the press and leaves the release waiting; the second one delivers the
  // release and clears the flag.
  input.update();
  EXPECT_TRUE(input.get_justPressed());
  input.update();
  EXPECT_TRUE(input.get_justReleased());
  EXPECT_FALSE(input.releasePending);
}

// Each event of a script carries a time: 'd' down and 'u' up (held back when
// no step saw the press), then '.' a step. The input keeps when its press and
// its release happened, whatever state the steps show.
TEST(BkInputTest, PressAndReleaseKeepTheirOwnTimes) {
  // The clock is the position in the string, counted from 1, and steps use up a position too. In
  // "d.u.d." the downs come at 1 and 5 and the up at 3, so the input must end with 5 and 3. In
  // "dud." the second down cancels the held-back release, so the press time stays 1 and no release
  // time remains.
  struct Script {
    const char* name;
    std::string events;
    double pressedAt, releasedAt;  // NaN: none
  };
  const double none = BkInput::kNoTime;
  const std::vector<Script> scripts = {
      {"a held key keeps its press's time", "d.", 1, none},
      {"a tap between two steps keeps both", "du..", 1, 2},
      {"repeated downs of a held key are no new press", "d.d.d.", 1, none},
      {"down, up, down before a step is the first press held on", "dud.", 1, none},
      {"a press after a release has its own time", "d.u.d.", 5, 3},
  };
  for (const Script& script : scripts) {
    BkInput input(1);
    double time = 0;
    for (char e : script.events) {
      // Advanced before the event is handled, so the first event has time 1.
      time += 1;
      if (e == 'd') input.press(time);
      if (e == 'u') input.releaseKeepingUnseenPress(time);
      if (e == '.') input.update();
    }
    // NaN is not equal to itself, so a missing time has to be tested with isnan; a plain == would
    // fail for the rows that expect none.
    const auto same = [](double a, double b) { return std::isnan(a) ? std::isnan(b) : a == b; };
    EXPECT_TRUE(same(input.pressTimeMs, script.pressedAt)) << script.name << ": " << input.pressTimeMs;
    EXPECT_TRUE(same(input.releaseTimeMs, script.releasedAt)) << script.name << ": " << input.releaseTimeMs;
    // A reset has to forget both times, also where the script left a press and a release behind.
    input.reset();
    EXPECT_TRUE(std::isnan(input.pressTimeMs) && std::isnan(input.releaseTimeMs)) << script.name;
  }
}

}  // namespace
