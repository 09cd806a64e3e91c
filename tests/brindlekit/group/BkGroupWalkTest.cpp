// A group's update and draw walks step and draw members of exactly the
// engine's sprite class without the virtual calls (and without holding them
// while nothing is called). Whatever the member, the walk must leave it as
// its own update and draw would: a twin outside the group, given the same
// set-up, is stepped and drawn directly and compared to the bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "brindlekit/BkSprite.h"
#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/math/BkCallbackPoint.h"
#include "brindlekit/sprite/SpriteFixture.h"

namespace brindlekit::testing {
namespace {

// A game's own sprite class: its update and draw must still be called.
struct GameSprite : BkSprite {
  using BkSprite::BkSprite;
  int updates = 0;
  int draws = 0;
  void update(double elapsed) override {
    ++updates;
    BkSprite::update(elapsed);
  }
  void draw() override {
    ++draws;
    BkSprite::draw();
  }
};

struct WalkCase {
  const char* what;
  bool gameClass;
  std::function<void(BkSprite&, std::vector<std::string>& heard)> setUp;
};

// Frames of 2 x 2 from an 8 x 2 sheet, played at 30 frames a second.
void playFourFrames(BkSprite& sprite, std::vector<std::string>&) {
  sprite.loadGraphic(BkGraphicAsset(patternBitmap(8, 2)), true, 2, 2);
  sprite.animation->add("run", std::vector<int32_t>{0, 1, 2, 3}, 30);
  sprite.animation->play("run");
}

const WalkCase kCases[] = {
    {"drifting", false, [](BkSprite& s, auto&) { s.velocity->set(120, -30); }},
    {"drifting beyond the limits", false,
     [](BkSprite& s, auto&) {
       s.velocity->set(500, -500);
       s.maxVelocity->set(100, 50);
     }},
    {"accelerating under drag", false,
     [](BkSprite& s, auto&) {
       s.acceleration->set(40, 0);
       s.drag->set(0, 15);
       s.velocity->set(3, 9);
     }},
    {"turning by itself", false, [](BkSprite& s, auto&) { s.angularVelocity = 90; }},
    {"-0 angle", false, [](BkSprite& s, auto&) { s.set_angle(-0.0); }},
    {"touching", false, [](BkSprite& s, auto&) { s.touching = BkObject::FLOOR; }},
    {"not moving", false,
     [](BkSprite& s, auto&) {
       s.velocity->set(10, 10);
       s.moves = false;
     }},
    {"playing an animation", false, playFourFrames},
    {"callback velocity", false,
     [](BkSprite& s, std::vector<std::string>& heard) {
       s.velocity = rt::make<BkCallbackPoint>([&heard](BkPoint& p) { heard.push_back("x" + std::to_string(p.x())); },
                                              [&heard](BkPoint& p) { heard.push_back("y" + std::to_string(p.y())); });
       s.velocity->set(6, 8);
     }},
    {"inactive", false,
     [](BkSprite& s, auto&) {
       s.velocity->set(10, 10);
       s.active = false;
     }},
    {"invisible", false,
     [](BkSprite& s, auto&) {
       s.velocity->set(10, 10);
       s.visible = false;
     }},
    {"not existing", false,
     [](BkSprite& s, auto&) {
       s.velocity->set(10, 10);
       s.exists = false;
     }},
    {"game class, drifting", true, [](BkSprite& s, auto&) { s.velocity->set(120, -30); }},
    {"game class, playing an animation", true, playFourFrames},
};

// What a step and a draw can change, as bits, with the calls a game class
// counted and the frame an animation shows.
std::vector<uint64_t> stateOf(const BkSprite& s) {
  std::vector<uint64_t> state;
  for (double value : {s.x, s.y, s.angle, s.angularVelocity, s.velocity->x(), s.velocity->y(), s.last->x(),
                       s.last->y()}) {
    state.push_back(std::bit_cast<uint64_t>(value));
  }
  state.push_back(static_cast<uint64_t>(s.touching));
  state.push_back(static_cast<uint64_t>(s.wasTouching));
  state.push_back(s._angleChanged);
  state.push_back(s.animation && s.animation->get_curAnim() ? s.animation->get_curAnim()->get_curFrame() : 99);
  if (const auto* game = dynamic_cast<const GameSprite*>(&s)) {
    state.push_back(static_cast<uint64_t>(game->updates));
    state.push_back(static_cast<uint64_t>(game->draws));
  }
  return state;
}

class BkGroupWalkTest : public SpriteFixture {
 protected:
  void SetUp() override {
    SpriteFixture::SetUp();
    previousDraw_ = BkSprite::drawOnCameras;
    BkSprite::drawOnCameras = [this](BkSprite& s) { drawn.push_back(&s); };
  }
  void TearDown() override {
    BkSprite::drawOnCameras = previousDraw_;
    SpriteFixture::TearDown();
  }

  rt::Ref<BkSprite> made(bool gameClass) {
    rt::Ref<BkSprite> s = gameClass ? rt::Ref<BkSprite>(rt::make<GameSprite>(5, 7)) : rt::make<BkSprite>(5, 7);
    sprites.push_back(s);
    s->makeGraphic(4, 4);
    return s;
  }

  std::vector<BkSprite*> drawn;

 private:
  std::function<void(BkSprite&)> previousDraw_;
};

TEST_F(BkGroupWalkTest, WalkedMembersEndAsTheirOwnUpdateAndDrawLeaveThem) {
  constexpr double kElapsed = 1.0 / 60;
  for (const WalkCase& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> heardWalked, heardDirect;
    rt::Ref<BkSprite> walked = made(c.gameClass);
    rt::Ref<BkSprite> direct = made(c.gameClass);
    c.setUp(*walked, heardWalked);
    c.setUp(*direct, heardDirect);
    auto group = rt::make<BkTypedGroup<BkSprite>>();
    // Neighbours on both sides, so the walk's look-ahead passes over the member.
    for (int i = 0; i < 10; ++i) group->add(made(false));
    group->add(walked);
    for (int i = 0; i < 10; ++i) group->add(made(false));
    for (int step = 0; step < 4; ++step) {
      SCOPED_TRACE(step);
      group->update(kElapsed);
      if (direct->exists && direct->active) direct->update(kElapsed);
      drawn.clear();
      group->draw();
      const bool walkedDrawn = std::count(drawn.begin(), drawn.end(), walked.get()) == 1;
      drawn.clear();
      if (direct->exists && direct->visible) direct->draw();
      EXPECT_EQ(walkedDrawn, drawn.size() == 1);
      EXPECT_EQ(stateOf(*walked), stateOf(*direct));
      EXPECT_EQ(heardWalked, heardDirect);
    }
    group->clear();
  }
}

TEST_F(BkGroupWalkTest, AMemberKilledByAnotherDuringTheWalkIsNotSteppedAgain) {
  // The second member kills the first one's neighbour ahead of it: the walk
  // must read the flags of that member when it reaches it, not before.
  struct Killer : BkSprite {
    using BkSprite::BkSprite;
    BkBasic* victim = nullptr;
    void update(double elapsed) override {
      BkSprite::update(elapsed);
      victim->kill();
    }
  };
  auto group = rt::make<BkTypedGroup<BkSprite>>();
  auto killer = rt::make<Killer>();
  sprites.push_back(killer);
  auto victim = made(false);
  victim->velocity->set(60, 0);
  killer->victim = victim.get();
  group->add(killer);
  group->add(victim);
  group->update(1.0);
  EXPECT_EQ(victim->x, 5);
  EXPECT_FALSE(victim->exists);
  group->clear();
}

}  // namespace
}  // namespace brindlekit::testing
