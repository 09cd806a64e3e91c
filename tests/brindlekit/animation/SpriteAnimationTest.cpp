// A sprite showing an atlas animation: the controller turns time into the sprite's
// shown frame, and the sprite's frame changes keep or drop the animations.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/BkG.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/atlas/BkAtlasFrames.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "display/BitmapData.h"

using brindlekit::BkAtlasFrames;
using brindlekit::BkG;
using brindlekit::BkSprite;

namespace {

// Frames listed out of order, with numbers 1, 2 and 10 and one rotated frame.
const char* kAtlas = R"(<TextureAtlas>
  <SubTexture name="dance10" x="0" y="0" width="10" height="20"/>
  <SubTexture name="dance1" x="10" y="0" width="10" height="20"/>
  <SubTexture name="dance2" x="20" y="0" width="20" height="10" rotated="true"/>
  <SubTexture name="hey0" x="40" y="0" width="10" height="20"/>
</TextureAtlas>)";

// Gives each test a sprite already showing the atlas above, so tests only add animations and step
// time. The bitmap is blank because the tests compare frame names, sizes and flags, not pixels.
class SpriteAnimation : public testing::Test {
 protected:
  void SetUp() override {
    BkG::initStatics();
    // TearDown clears this pointer, so each test gets a new bitmap front end and no graphic cached
    // under "dancer" by an earlier test.
    if (!BkG::bitmap) BkG::bitmap = rt::make<brindlekit::BitmapFrontEnd>();
    brindlekit::BkGraphic::defaultPersist = false;
    // At 64 by 32 the image holds every region of the atlas; the rightmost ends at x = 50 and the
    // lowest at y = 20.
    auto image = BkG::bitmap->add(rt::make<display::BitmapData>(64, 32, true, 0u), false, std::string("dancer"));
    sprite = rt::make<BkSprite>();
    sprite->set_frames(BkAtlasFrames::fromSparrow(image, std::string(kAtlas)));
  }
  void TearDown() override {
    // The sprite goes first, while the bitmap front end that holds its graphic still exists.
    sprite->destroy();
    sprite = nullptr;
    BkG::shutdown();
    BkG::bitmap = nullptr;
  }

  // Covers both a sprite without a frame and a frame without a name, so a failed comparison prints
  // text instead of dereferencing null.
  std::string shown() const { return sprite->frame && sprite->frame->name ? *sprite->frame->name : "(none)"; }

  rt::Ref<BkSprite> sprite;
};

}  // namespace

TEST_F(SpriteAnimation, UpdatesShowTheFramesInNumberOrder) {
  // 8 frames per second fed in exact 1/16 s steps: a frame lasts two steps.
  sprite->animation->addByPrefix("dance", "dance", 8, false);
  // Collects names instead of setting a flag, so that a callback fired twice would show up as a
  // second entry.
  std::vector<std::string> finished;
  sprite->animation->finishCallback = [&](const std::string& name) { finished.push_back(name); };
  sprite->animation->play("dance");
  EXPECT_EQ(shown(), "dance1");
  std::vector<std::string> seen;
  for (int step = 0; step < 8; ++step) {
    sprite->update(1.0 / 16);
    seen.push_back(shown());
  }
  // A frame changes only once more than 1/8 s has gathered. After two steps the total is exactly
  // 1/8 s and dance1 stays; the third step moves on and leaves 1/16 s over, so dance10 comes at
  // the fifth. The order is 1, 2, 10, where sorting the names as text would put dance10 before
  // dance2.
  EXPECT_EQ(seen, (std::vector<std::string>{"dance1", "dance1", "dance2", "dance2", "dance10", "dance10", "dance10",
                                            "dance10"}));
  EXPECT_EQ(finished, (std::vector<std::string>{"dance"}));
  // The rotated frame's untrimmed picture is the region with its sides exchanged.
  sprite->animation->play("dance", true, false, 1);
  // Frame 1 of the animation is dance2, stored as 20 by 10, so the sprite must report 10 by 20.
  EXPECT_EQ(sprite->frameWidth, 10);
  EXPECT_EQ(sprite->frameHeight, 20);
}

TEST_F(SpriteAnimation, FlippedAnimationsMirrorTheSprite) {
  sprite->animation->addByPrefix("left", "dance", 10);
  sprite->animation->addByPrefix("right", "dance", 10, true, true);
  sprite->animation->play("left");
  EXPECT_FALSE(sprite->checkFlipX());
  // Cleared by hand so that the check below can only see a mark made by the second play call.
  sprite->dirty = false;
  sprite->animation->play("right");
  EXPECT_TRUE(sprite->dirty);
  // Both animations use the same frames; the flip belongs to the animation, and the sprite asks
  // for it through its controller.
  EXPECT_TRUE(sprite->checkFlipX());
}

TEST_F(SpriteAnimation, NewFramesDropAnimationsUnlessAskedToKeepThem) {
  sprite->animation->addByPrefix("dance", "dance", 10);
  sprite->animation->addByNames("hey", {"hey0"});
  sprite->animation->play("dance", false, false, 1);
  // Keeps the same collection for both calls below, so the flag passed to the first is what
  // differs between them, not the frames.
  auto sameFrames = sprite->frames;

  // With the flag set, the playing animation keeps its position as well as its name, and
  // animations that are not playing stay in the table.
  sprite->setFrames(sameFrames, true);
  ASSERT_NE(sprite->animation->get_curAnim(), nullptr);
  EXPECT_EQ(*sprite->animation->get_name(), "dance");
  EXPECT_EQ(sprite->animation->get_curAnim()->get_curFrame(), 1);
  EXPECT_NE(sprite->animation->getByName("hey"), nullptr);

  // Setting the very same collection still clears the table: the setter does not treat equal
  // frames as nothing to do.
  sprite->set_frames(sameFrames);
  EXPECT_EQ(sprite->animation->get_curAnim(), nullptr);
  EXPECT_EQ(sprite->animation->getByName("dance"), nullptr);
  EXPECT_EQ(sprite->animation->get_frameIndex(), 0);
}

TEST_F(SpriteAnimation, LoadingFromAnotherSpriteCopiesItsAnimations) {
  sprite->animation->addByPrefix("dance", "dance", 10);
  sprite->animation->play("dance");
  // At 10 frames per second a frame lasts 0.1 s, so this moves the sprite off its first frame.
  // Without it, a copy that merely started the animation again would pass too.
  sprite->update(0.15);
  auto copy = rt::make<BkSprite>();
  copy->loadGraphicFromSprite(*sprite);
  EXPECT_EQ(*copy->animation->get_name(), "dance");
  EXPECT_EQ(copy->animation->get_frameIndex(), sprite->animation->get_frameIndex());
  // Compares the frame objects themselves: the copy shares the source's frames and does not build
  // its own.
  EXPECT_EQ(copy->frame, sprite->frame);
  // TearDown destroys only the fixture's sprite, so a sprite made inside a test has to be
  // destroyed there.
  copy->destroy();
}

TEST_F(SpriteAnimation, UpdatesRunTheAnimationHoweverItBecameCurrentOrStopped) {
  // 8 frames per second and 0.2 s steps: every running update moves on a frame,
  // which the frame callback reports.
  sprite->animation->addByPrefix("dance", "dance", 8);
  sprite->animation->addByPrefix("mirrored", "dance", 8, true, true, true);
  const rt::Ref<brindlekit::BkAnimationController> controller = sprite->animation;
  int32_t frameChanges = 0;
  // Counting callbacks works even where the shown frame could not tell, such as an animation that
  // loops back to a frame already seen.
  controller->callback = [&](const std::string*, int32_t, int32_t) { ++frameChanges; };
  // Runs one update and reports whether it changed the frame. The count is taken first, so frame
  // changes made by the step itself, such as the first frame of a play call, are left out.
  auto advances = [&] {
    const int32_t before = frameChanges;
    sprite->update(0.2);
    return frameChanges != before;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    bool runs;
  };
  // The steps build on each other and cannot be reordered: each starts from the state the one
  // before left. "dance" is removed in the fourth step, so all later steps use "mirrored", and
  // each stopping step follows one that left an animation running.
  const std::vector<Step> steps = {
      {"play", [&] { controller->play("dance"); }, true},
      {"play nothing", [&] { controller->play(std::nullopt); }, false},
      {"current set", [&] { controller->set_curAnim(controller->getByName("dance")); }, true},
      {"current removed", [&] { controller->remove("dance"); }, false},
      {"played by name", [&] { controller->set_name(std::string_view("mirrored")); }, true},
      {"frame set by name", [&] { controller->set_frameName("hey0"); }, false},
      {"played again", [&] { controller->play("mirrored"); }, true},
      {"random frame", [&] { controller->randomFrame(); }, false},
      {"current set again", [&] { controller->set_curAnim(controller->getByName("mirrored")); }, true},
      {"table cleared", [&] { controller->clearAnimations(); }, false},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(advances(), step.runs) << step.what;
    // The mirrored animation flips the sprite exactly while it is current.
    const bool mirrored = controller->get_name() && *controller->get_name() == "mirrored";
    // The flips must also end when the animation stops being current, for example after a frame is
    // set by name, and not only when another one starts.
    EXPECT_EQ(sprite->checkFlipX(), mirrored) << step.what;
    EXPECT_EQ(sprite->checkFlipY(), mirrored) << step.what;
  }
}

TEST_F(SpriteAnimation, ASpriteRunsAControllerItWasGivenAndTheOneGivenBack) {
  auto other = rt::make<BkSprite>();
  other->set_frames(sprite->frames);
  other->animation->addByPrefix("dance", "dance", 8);
  other->animation->play("dance");
  // Holds the sprite's own controller while the sprite's member points to the borrowed one;
  // without this reference the assignment below could release it.
  const rt::Ref<brindlekit::BkAnimationController> own = sprite->animation;

  // The borrowed controller plays (for the sprite it was made for) whenever
  // this sprite updates, though this sprite's own controller stays idle.
  sprite->animation = other->animation;
  // Read from the other sprite's controller, because the borrowed one moves that sprite's frames
  // and not this one's.
  const int32_t before = other->animation->get_frameIndex();
  // 0.2 s is longer than the 0.125 s a frame lasts at 8 frames per second, so one update is enough
  // to see a change.
  sprite->update(0.2);
  EXPECT_NE(other->animation->get_frameIndex(), before);

  // Its own controller, started while lent out and given back, plays too.
  own->addByPrefix("dance", "dance", 8);
  own->play("dance");
  // Only the assignment tells the sprite that it has a running controller again, since play was
  // called while the controller was not attached.
  sprite->animation = own;
  const std::string shownBefore = shown();
  sprite->update(0.2);
  EXPECT_NE(shown(), shownBefore);
  // The sprite has its own controller back by now, so the two sprites share none when they are
  // destroyed.
  other->destroy();
}
