// The title screen: the intro text file, the beat table of the intro, first
// entry and re-entry, the accept flow and the version request that runs in
// the background, and the saved week unlocks read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/source/menus/MenuTestSupport.h"
#include "host/HttpRequest.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/system/BkSound.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/util/BkSave.h"
#include "host/Promise.h"
#include "runtime/DynamicArray.h"
#include "runtime/TraceFunction.h"
#include "source/menus/Alphabet.h"

namespace beatwick::test {
namespace {

using brindlekit::BkG;
using Lines = TitleState::IntroLines;

constexpr int32_t kEnter = 13;

TEST(TitleIntroText, ParsingTable) {
  struct Case {
    const char* name;
    std::string text;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"two parts", "shake it--till it moves", {{"shake it", "till it moves"}}},
      {"one part and three parts", "alone\na--b--c", {{"alone"}, {"a", "b", "c"}}},
      {"carriage returns stay", "x--y\r\nz\r\n", {{"x", "y\r"}, {"z\r"}, {""}}},
      {"final line feed gives an empty line", "a--b\n", {{"a", "b"}, {""}}},
      {"empty lines inside", "a\n\nb", {{"a"}, {""}, {"b"}}},
      {"separator only", "--", {{"", ""}}},
      {"nothing trimmed", " a -- b ", {{" a ", " b "}}},
      {"empty file", "", {{""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TitleState::parseIntroText(c.text), c.expected);
  }
}

class TitleStateTest : public MenuTest {
 protected:
  rt::Ref<TitleState> enter(const std::string& introText = "first part--second part") {
    auto title = rt::make<TitleState>();
    start(title, {{"assets/data/introText.txt", introText}});
    return title;
  }
  // A title screen that follows another (same run, same game).
  rt::Ref<TitleState> reenter() {
    auto title = rt::make<TitleState>();
    BkG::switchState(title);
    step();
    return title;
  }
};

TEST_F(TitleStateTest, MissingIntroFileReadsAsOneEmptyLine) {
  auto title = rt::make<TitleState>();
  start(title);
  EXPECT_EQ(TitleState::getIntroTextShit(), Lines{{""}});
  EXPECT_EQ(title->curWacky, std::vector<std::string>{""});
}

TEST_F(TitleStateTest, IntroBeatTable) {
  auto title = enter();
  seconds(1.05);
  ASSERT_NE(title->credGroup, nullptr);
  title->curWacky = {"first part", "second part", "third part"};
  struct Beat {
    int32_t beat;
    std::vector<std::string> texts;  // lines shown after the beat
    std::vector<double> ys;
    bool crewVisible;
  };
  const std::vector<Beat> table = {
      {1, {"tallowjet", "corvelline", "mossbright", "grimwheel"}, {200, 260, 320, 380}, false},
      {2, {"tallowjet", "corvelline", "mossbright", "grimwheel"}, {200, 260, 320, 380}, false},
      {3, {"tallowjet", "corvelline", "mossbright", "grimwheel", "present"}, {200, 260, 320, 380, 440}, false},
      {4, {}, {}, false},
      {5, {"BOUGHT TO YOU BY"}, {70}, false},
      {6, {"BOUGHT TO YOU BY", "THESE CLOWNS"}, {70, 145}, true},
      {7, {"BOUGHT TO YOU BY", "THESE CLOWNS"}, {70, 145}, true},
      {8, {}, {}, false},
      {9, {"first part"}, {200}, false},
      {10, {"first part"}, {200}, false},
      {11, {"first part", "second part"}, {200, 260}, false},
      {12, {}, {}, false},
      {13, {"Beatwick"}, {200}, false},
      {14, {"Beatwick", "VS"}, {200, 260}, false},
      {15, {"Beatwick", "VS", "PELLO"}, {200, 260, 320}, false},
  };
  for (const Beat& row : table) {
    SCOPED_TRACE(row.beat);
    title->curBeat = row.beat;
    title->beatHit();
    std::vector<std::string> texts;
    std::vector<double> ys;
    for (int32_t i = 0; i < title->textGroup->length; ++i) {
      auto* line = static_cast<Alphabet*>(title->textGroup->at(i));
      texts.push_back(line->text);
      ys.push_back(line->y);
      // Every line is centred on its own width, and drawn over the black layer.
      EXPECT_GT(line->get_width(), 0);
      EXPECT_NEAR(line->x, (BkG::width - line->get_width()) / 2, 1e-9);
      EXPECT_EQ(title->credGroup->at(i + 1), line);
    }
    EXPECT_EQ(texts, row.texts);
    EXPECT_EQ(ys, row.ys);
    EXPECT_EQ(title->theCrew->visible, row.crewVisible);
    EXPECT_FALSE(title->skippedIntro);
  }
  EXPECT_EQ(title->theCrew->y, 126);
  title->curBeat = 16;
  title->beatHit();
  EXPECT_TRUE(title->skippedIntro);
  EXPECT_TRUE(std::none_of(title->members->begin(), title->members->end(),
                           [&](const auto& member) { return member.get() == title->credGroup.get(); }));
  // Beats after the intro change nothing that is shown, and skip only once.
  for (int32_t beat : {1, 9, 16}) {
    title->curBeat = beat;
    title->beatHit();
  }
  EXPECT_TRUE(title->skippedIntro);
}

TEST_F(TitleStateTest, ChosenLineWithoutSecondPartAddsAnEmptyLine) {
  auto title = enter("lonely");
  seconds(1.05);
  EXPECT_EQ(title->curWacky, std::vector<std::string>{"lonely"});
  for (int32_t beat : {9, 11, 12, 13}) {
    title->curBeat = beat;
    title->beatHit();
    if (beat == 11) {
      ASSERT_EQ(title->textGroup->length, 2);
      EXPECT_EQ(static_cast<Alphabet*>(title->textGroup->at(1))->get_length(), 0);
    }
  }
  EXPECT_EQ(static_cast<Alphabet*>(title->textGroup->at(0))->y, 200);
}

TEST_F(TitleStateTest, FirstEntryAndReentry) {
  auto title = enter();
  // The first second: nothing built yet, and ENTER does nothing.
  step(60);
  tap(kEnter);
  EXPECT_EQ(title->logoBl, nullptr);
  EXPECT_FALSE(TitleState::initialized);
  seconds(0.5);
  ASSERT_NE(title->logoBl, nullptr);
  EXPECT_TRUE(TitleState::initialized);
  EXPECT_FALSE(title->transitioning);
  EXPECT_FALSE(title->skippedIntro);
  EXPECT_EQ(Conductor::bpm, 102);

  // The default transitions, made once and taken by this screen.
  auto transIn = brindlekit::BkTransitionableState::defaultTransIn;
  auto transOut = brindlekit::BkTransitionableState::defaultTransOut;
  ASSERT_NE(transIn, nullptr);
  ASSERT_NE(transOut, nullptr);
  EXPECT_EQ(transIn->type, "fade");
  EXPECT_EQ(transIn->color, 0xFF000000u);
  EXPECT_EQ(transIn->duration, 1.0);
  EXPECT_EQ(transOut->duration, 0.7);
  EXPECT_EQ(transIn->direction->y(), -1);
  EXPECT_EQ(transOut->direction->y(), 1);
  EXPECT_EQ(transIn->region->width, 1280 * 1.4);
  EXPECT_EQ(transIn->region->height, 720 * 1.4);
  EXPECT_EQ(title->transOut, transOut);

  // The music fades in from 0 to 0.7 over four seconds.
  ASSERT_NE(BkG::sound->music, nullptr);
  rt::Ref<brindlekit::BkSound> music = BkG::sound->music;
  EXPECT_LT(music->get_volume(), 0.1);
  seconds(4.1);
  EXPECT_NEAR(music->get_volume(), 0.7, 1e-6);

  // ENTER during the intro skips it 1.2 s later, once however often pressed.
  tap(kEnter);
  tap(kEnter);
  seconds(1.0);
  EXPECT_FALSE(title->skippedIntro);
  seconds(0.3);
  EXPECT_TRUE(title->skippedIntro);

  // Re-entry: no intro, no new transitions, the music left alone, tempo again.
  Conductor::changeBPM(150);
  music->set_volume(0.9);
  auto again = reenter();
  // The title's 0.7 s fade-out, then the new title's first second.
  seconds(0.8);
  EXPECT_FALSE(again->skippedIntro);
  seconds(1.0);
  EXPECT_TRUE(again->skippedIntro);
  EXPECT_EQ(brindlekit::BkTransitionableState::defaultTransIn, transIn);
  EXPECT_EQ(BkG::sound->music, music);
  EXPECT_NEAR(music->get_volume(), 0.9, 1e-9);
  EXPECT_EQ(Conductor::bpm, 102);
}

class TitleAcceptTest : public TitleStateTest {
 protected:
  // Enters the title and waits until the intro can be skipped, then skips it.
  rt::Ref<TitleState> onTitle() {
    auto title = enter();
    seconds(1.05);
    title->skipIntro();
    return title;
  }
  bool onMainMenu() const { return dynamic_cast<MainMenuState*>(current()) != nullptr; }
};

TEST_F(TitleAcceptTest, AcceptWithoutVersionAddressOpensTheMainMenu) {
  int requests = 0;
  TitleState::versionRequest = [&](const std::string&) {
    ++requests;
    return host::Future<std::string>::completed("0.2.7.1");
  };
  auto title = onTitle();
  MainMenuState::firstStart = false;
  tap(kEnter);
  EXPECT_TRUE(title->transitioning);
  EXPECT_TRUE(MainMenuState::firstStart);
  tap(kEnter);  // ignored while leaving
  seconds(1.9);
  EXPECT_FALSE(onMainMenu());
  // After two seconds the switch waits for the 0.7 s fade-out.
  seconds(0.8);
  EXPECT_TRUE(onMainMenu());
  EXPECT_EQ(requests, 0);
}

TEST_F(TitleAcceptTest, BackFromTheMainMenuShowsTheTitleAfterOneSecondWithTheFlash) {
  onTitle();
  tap(kEnter);
  seconds(2.8);
  ASSERT_TRUE(onMainMenu());
  seconds(1);
  // The menu music has played on for a while: the new title's first update
  // catches up on every beat up to here, beat 16 among them.
  ASSERT_NE(BkG::sound->music, nullptr);
  BkG::sound->music->set_time(20000);
  tap(brindlekit::BkKey::ESCAPE);
  seconds(0.8);  // the main menu's fade-out
  auto* again = dynamic_cast<TitleState*>(current());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->logoBl, nullptr) << "nothing before the first second";
  // Beat 16 may be reached by that catch-up before the title is built, which
  // order the first update and the one-second timer take depends on the frames.
  again->skipIntro();
  EXPECT_FALSE(again->skippedIntro) << "nothing to skip yet";
  seconds(1.1);
  ASSERT_NE(again->logoBl, nullptr);
  EXPECT_TRUE(again->skippedIntro);
  EXPECT_EQ(BkG::camera->_fxFlashColor, 0xFFFFFFFFu);
  EXPECT_GT(BkG::camera->_fxFlashAlpha, 0.5) << "the four-second flash has begun";
  // The title is on the screen, the intro's black layer and lines are not,
  // also after the beats that would show lines.
  seconds(10);
  EXPECT_GE(again->indexOf(again->logoBl.get()), 0);
  EXPECT_GE(again->indexOf(again->pelloDance.get()), 0);
  EXPECT_LT(again->indexOf(again->credGroup.get()), 0) << "the intro's layer covers the title";
}

TEST_F(TitleAcceptTest, VersionRequestRunsInTheBackground) {
  struct Case {
    const char* name;
    int outcome;  // 0 answer, 1 failure, 2 no answer at all
    bool errorLine;
  };
  for (const Case& c : {Case{"answer", 0, false}, Case{"failure", 1, true}, Case{"no answer", 2, true}}) {
    SCOPED_TRACE(c.name);
    host::Promise<std::string> promise;
    std::vector<std::string> asked;
    TitleState::versionAddress = [] { return std::string("https://version.test/beatwick.txt"); };
    TitleState::versionRequest = [&](const std::string& address) {
      asked.push_back(address);
      return promise.future();
    };
    auto title = onTitle();
    tap(kEnter);
    seconds(2.0);
    ASSERT_EQ(asked, std::vector<std::string>{"https://version.test/beatwick.txt"});
    // Frames go on while the request is out.
    const int64_t stepsBefore = game->steps;
    seconds(0.5);
    EXPECT_EQ(game->steps, stepsBefore + 60);
    EXPECT_FALSE(onMainMenu());
    traces.clear();
    if (c.outcome == 0) promise.complete("0.2.7.1");
    if (c.outcome == 1) promise.fail("cannot connect");
    seconds(c.outcome == 2 ? TitleState::VERSION_TIME_OUT + 1.5 : 1.0);
    EXPECT_TRUE(onMainMenu());
    int errorLines = 0;
    for (const std::string& line : traces) errorLines += line.rfind("error: ", 0) == 0;
    EXPECT_EQ(errorLines, c.errorLine ? 1 : 0);
    // A late answer finds the title gone and changes nothing.
    if (c.outcome == 2) promise.complete("late");
    step(2);
    EXPECT_TRUE(onMainMenu());
    TitleState::resetStatics();
  }
}

TEST_F(TitleAcceptTest, PlainHttpAddressIsNotRequested) {
  TitleState::versionAddress = [] { return std::string("http://version.test/beatwick.txt"); };
  TitleState::versionRequest = [](const std::string& address) {
    return host::HttpRequest::get(address, 100);
  };
  onTitle();
  tap(kEnter);
  seconds(2.8);
  EXPECT_TRUE(onMainMenu());
  EXPECT_EQ(tracedCount("error: only https addresses are requested: http://version.test/beatwick.txt"), 1);
}

TEST_F(TitleStateTest, SavedWeekUnlocksAreReadBack) {
  struct Case {
    const char* name;
    rt::Dynamic saved;
    std::vector<bool> expected;
  };
  auto flags = [](std::vector<rt::Dynamic> values) {
    return rt::Dynamic(rt::make<rt::DynamicArray>(std::move(values)));
  };
  const std::vector<Case> cases = {
      {"nothing saved", rt::Dynamic(), {true, true, true}},
      {"progress kept", flags({true, false, true, true, false}), {true, false, true, true, false}},
      {"first week always open", flags({false, true}), {true, true}},
      {"empty list", flags({}), {true}},
      {"not a list", rt::Dynamic("yes"), {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoryMenuState::resetStatics();
    BkG::save->bind(TitleState::SAVE_NAME, std::string(TitleState::SAVE_PATH));
    BkG::save->data->set("weekUnlocked", c.saved);
    BkG::save->flush();
    auto title = rt::make<TitleState>();
    if (!game) {
      start(title);
    } else {
      BkG::switchState(title);
      step();
    }
    EXPECT_EQ(StoryMenuState::weekUnlocked, c.expected);
  }
}

}  // namespace
}  // namespace beatwick::test
