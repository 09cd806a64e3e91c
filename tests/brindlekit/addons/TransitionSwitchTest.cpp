// The switch sequence of a transitionable state, driven step by step: how
// many steps a requested switch takes with no transition, a fade, tiles, the
// skip flags and descriptions that cannot run; the screen stays covered until
// the next state replaces it; a second request is refused; the finish
// callback runs once.
#include <memory>
#include <string>
#include <vector>

#include "AddonsTestSupport.h"
#include "brindlekit/addons/transition/Transition.h"
#include "brindlekit/addons/transition/TransitionStatus.h"
#include "brindlekit/addons/transition/TransitionTiles.h"
#include "display/BitmapData.h"

namespace brindlekit::addons_test {
namespace {

class Screen : public BkTransitionableState {
 public:
  Screen(std::string name, rt::Ref<TransitionData> in = nullptr, rt::Ref<TransitionData> out = nullptr)
      : BkTransitionableState(std::move(in), std::move(out)), name(std::move(name)) {}
  std::string name;
  int creates = 0;
  void create() override {
    ++creates;
    BkTransitionableState::create();
  }
};

Transition* openTransition(BkState* state) { return dynamic_cast<Transition*>(state->subState.get()); }

rt::Ref<TransitionData> fade(double duration, double dy = 1) {
  return rt::make<TransitionData>("fade", 0xFF000000u, duration, rt::make<BkPoint>(0, dy), nullptr,
                                  rt::make<BkRect>(0, 0, 1280, 720));
}

rt::Ref<TransitionData> tiles(std::shared_ptr<TransitionTileData> tile = nullptr, double duration = 0.1) {
  return rt::make<TransitionData>("tiles", 0xFF000000u, duration, rt::make<BkPoint>(1, 0), std::move(tile),
                                  rt::make<BkRect>(0, 0, 64, 32));
}

std::shared_ptr<TransitionTileData> tileData(BkGraphicAsset asset, int32_t width, int32_t height,
                                             std::optional<int32_t> frameRate = std::nullopt) {
  auto data = std::make_shared<TransitionTileData>();
  data->asset = std::move(asset);
  data->width = width;
  data->height = height;
  data->frameRate = frameRate;
  return data;
}

class TransitionSwitchTest : public GameTest {
 protected:
  rt::Ref<Screen> first;

  void startOn(rt::Ref<TransitionData> out) {
    start([this, out] { return rt::Ref<BkState>(first = rt::make<Screen>("A", nullptr, out)); });
    step();
  }

  struct Outcome {
    int steps = 0;               // steps from the request until the next state is current
    bool coveredAtSwitch = false;  // the old state's finished transition was still open
    bool secondRefused = true;
    int finishCalls = 0;
    std::string finalName;
  };

  // Requests a switch to B, then after one step a switch to C, and steps
  // until a new state is current.
  Outcome leave() {
    Outcome out;
    auto b = rt::make<Screen>("B");
    auto c = rt::make<Screen>("C");
    BkG::switchState(b);
    bool wrapped = false;
    for (int i = 1; i <= 400 && current() == first.get(); ++i) {
      if (Transition* t = openTransition(first.get()); t && !wrapped) {
        wrapped = true;
        auto original = t->get_finishCallback();
        t->set_finishCallback([original, &out] {
          ++out.finishCalls;
          if (original) original();
        });
      }
      if (i == 2) {
        BkG::switchState(c);
        out.secondRefused = game->_requestedState.get() != c.get();
      }
      Transition* t = openTransition(first.get());
      out.coveredAtSwitch = t && t->_effect && t->_effect->finished;
      step();
      out.steps = i;
    }
    out.finalName = static_cast<Screen*>(current())->name;
    for (int i = 0; i < 5; ++i) step();  // no late second call
    return out;
  }
};

TEST_F(TransitionSwitchTest, SwitchSequenceTable) {
  auto twoFrameStrip = rt::make<display::BitmapData>(64, 32, true, 0xFFFFFFFFu);
  auto bogus = fade(0.05);
  bogus->type = "wipe";
  struct Case {
    const char* name;
    std::function<rt::Ref<TransitionData>()> out;
    bool skipOut;
    int steps;
    bool covered;
  };
  const std::vector<Case> cases = {
      {"none: no description", [] { return nullptr; }, false, 1, false},
      {"none: type none", [] { return rt::make<TransitionData>("none"); }, false, 1, false},
      // 5 steps of tween, then the finish timer one step later, then the switch.
      {"fade 0.05 s", [] { return fade(0.05); }, false, 7, true},
      {"fade, skip flag", [] { return fade(0.05); }, true, 1, false},
      // Two tiles, 0.05 s apart (half that inside the sub-state, 3 steps);
      // 15 frames at 40 per second run at twice the rate (19 steps); then
      // the finish timer and the switch.
      {"tiles", [] { return tiles(); }, false, 24, true},
      {"tiles, skip flag", [] { return tiles(); }, true, 1, false},
      {"invalid: unknown type", [bogus] { return bogus; }, false, 1, false},
      {"invalid: two-frame strip", [twoFrameStrip] { return tiles(tileData(twoFrameStrip, 32, 32)); }, false, 1, false},
      {"invalid: frame rate 0", [] { return tiles(tileData(nullptr, 32, 32, 0)); }, false, 1, false},
      {"invalid: tile width 0", [] { return tiles(tileData(nullptr, 0, 32)); }, false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startOn(c.out());
    BkTransitionableState::skipNextTransOut = c.skipOut;
    Outcome o = leave();
    EXPECT_EQ(o.finalName, "B");
    EXPECT_EQ(o.steps, c.steps);
    EXPECT_EQ(o.coveredAtSwitch, c.covered);
    EXPECT_FALSE(BkTransitionableState::skipNextTransOut);
    if (c.covered) {
      EXPECT_TRUE(o.secondRefused);
      EXPECT_EQ(o.finishCalls, 1);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(TransitionSwitchTest, InTransitionOpensCoveredAndClosesWhenUncovered) {
  auto in = fade(0.03, -1);
  start([this, in] { return rt::Ref<BkState>(first = rt::make<Screen>("A", in)); });
  step();
  Transition* t = openTransition(first.get());
  ASSERT_NE(t, nullptr);
  rt::Ref<TransitionEffect> effect = t->_effect;
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->_endStatus, TransitionStatus::EMPTY);
  int steps = 1;
  while (first->subState && steps < 100) {
    step();
    ++steps;
  }
  EXPECT_EQ(first->subState, nullptr);
  EXPECT_TRUE(effect->finished);
  // 3 tween steps; in the 4th the finish timer fires before the state's
  // update, which closes the sub-state.
  EXPECT_EQ(steps, 4);
}

TEST_F(TransitionSwitchTest, SkipInFlagIsConsumedOnlyByAStateWithAnInTransition) {
  BkTransitionableState::skipNextTransIn = true;
  start([this] { return rt::Ref<BkState>(first = rt::make<Screen>("A")); });
  step();
  EXPECT_TRUE(BkTransitionableState::skipNextTransIn);  // A had none to skip
  auto b = rt::make<Screen>("B", fade(0.05));
  BkG::switchState(b);
  step();
  step();
  EXPECT_EQ(current(), b.get());
  EXPECT_EQ(b->subState, nullptr);
  EXPECT_FALSE(BkTransitionableState::skipNextTransIn);
}

TEST_F(TransitionSwitchTest, InvalidInTransitionOpensNothing) {
  auto in = tiles(tileData(nullptr, 32, 32, 0));
  start([this, in] { return rt::Ref<BkState>(first = rt::make<Screen>("A", in)); });
  step();
  EXPECT_EQ(first->subState, nullptr);
  EXPECT_EQ(first->_requestedSubState, nullptr);
}

TEST_F(TransitionSwitchTest, DefaultsAreCopiedAtConstruction) {
  auto defaultIn = fade(1);
  BkTransitionableState::defaultTransIn = defaultIn;
  auto screen = rt::make<Screen>("A");
  BkTransitionableState::defaultTransIn = fade(2);
  EXPECT_EQ(screen->transIn.get(), defaultIn.get());
  EXPECT_EQ(screen->transOut, nullptr);
  EXPECT_TRUE(screen->get_hasTransIn());
  EXPECT_FALSE(screen->get_hasTransOut());
  screen->destroy();
  EXPECT_EQ(screen->transIn, nullptr);
  EXPECT_EQ(screen->_onExit, nullptr);
}

TEST_F(TransitionSwitchTest, NextStateStartsCoveredByItsInTransition) {
  startOn(fade(0.05));
  auto b = rt::make<Screen>("B", fade(0.5, -1));
  BkG::switchState(b);
  for (int i = 0; i < 20 && current() != b.get(); ++i) step();
  ASSERT_EQ(current(), b.get());
  // Opened in the very step that created it, before the first draw.
  Transition* t = openTransition(b.get());
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->_effect->finished);
}


// A screen that asks to leave inside its own create, as a screen does when
// what it needs turns out to be unusable.
class LeavesWhileCreated : public Screen {
 public:
  using Screen::Screen;
  rt::Ref<BkState> next;
  void create() override {
    BkG::switchState(next);
    Screen::create();
  }
};

TEST_F(TransitionSwitchTest, ASwitchRequestedDuringCreateFadesOutInsteadOfIn) {
  auto b = rt::make<Screen>("B");
  rt::Ref<LeavesWhileCreated> leaving;
  start([&] {
    leaving = rt::make<LeavesWhileCreated>("A", fade(0.05, -1), fade(0.05));
    leaving->next = b;
    return rt::Ref<BkState>(leaving);
  });
  step();
  Transition* t = openTransition(leaving.get());
  ASSERT_NE(t, nullptr) << "the out-transition is open, not replaced by the in-transition";
  EXPECT_EQ(t->_effect->_endStatus, TransitionStatus::FULL);
  int steps = 1;
  while (current() != b.get() && steps < 100) {
    step();
    ++steps;
  }
  EXPECT_EQ(current(), b.get());
  EXPECT_LE(steps, 10) << "the fade of 0.05 s ends and the switch follows";
}

TEST_F(TransitionSwitchTest, WhileLeavingTheCoverCannotBeReplacedOrClosed) {
  struct Case {
    const char* name;
    int atStep;  // steps after the request
    std::function<void(BkState&)> interfere;
  };
  const std::vector<Case> cases = {
      {"a sub-state opened as the leave starts", 0,
       [](BkState& s) { s.openSubState(rt::make<BkSubState>()); }},
      {"a sub-state opened while the cover plays", 2,
       [](BkState& s) { s.openSubState(rt::make<BkSubState>()); }},
      {"the cover closed while it plays", 2, [](BkState& s) { s.closeSubState(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startOn(fade(0.05));
    auto b = rt::make<Screen>("B");
    BkG::switchState(b);
    int steps = 0;
    while (current() == first.get() && steps < 100) {
      if (steps == c.atStep) c.interfere(*first);
      step();
      ++steps;
      if (current() == first.get()) {
        EXPECT_NE(openTransition(first.get()), nullptr) << "after step " << steps;
      }
    }
    EXPECT_EQ(current(), b.get());
    EXPECT_EQ(steps, 7) << "as long as a leave nothing got in the way of";
    TearDown();
    SetUp();
  }
}

TEST_F(TransitionSwitchTest, SubStatesOpenAndCloseAsUsualWhenNotLeaving) {
  startOn(fade(0.05));
  auto menu = rt::make<BkSubState>();
  first->openSubState(menu);
  step();
  EXPECT_EQ(first->subState, menu);
  first->closeSubState();
  step();
  EXPECT_EQ(first->subState, nullptr);
}

}  // namespace
}  // namespace brindlekit::addons_test
