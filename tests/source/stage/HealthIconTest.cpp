// Health icons from the pack's icon grid: the cells of every id, mirroring on
// the player's side, the pixel-art faces drawn sharp, and following a tracker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brindlekit/BkSprite.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/math/BkPoint.h"
#include "runtime/Object.h"
#include "runtime/Reflect.h"
#include "source/stage/HealthIcon.h"
#include "tests/source/PackAssets.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {
namespace {

// Builds health icons from the pack's grid picture and checks which cells they show and where they
// sit. An icon holds one animation for each face, named by id, whose frames are cell numbers in
// the grid; construction plays the one asked for. The tracking tests move a second sprite, call
// update and read the icon's position, since following happens during update. The tracker is held
// without ownership, so the test decides when it dies.
class HealthIconTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Only the default library is registered here, as these tests build no characters. The
    // function returns an error text, so an empty string means success.
    ASSERT_EQ(registerPackLibraries({"default"}), "") << "the pack must be built beside the game";
  }
  static std::vector<int32_t> cellsOf(const HealthIcon& icon, const std::string& id) {
    auto anim = icon.animation->getByName(id);
    // Returns a copy of the cell list, or an empty list when the icon has no such face, so a
    // comparison fails with a readable message and no null is dereferenced.
    return anim ? *anim->frames : std::vector<int32_t>{};
  }
};

// Expected cells for one face; sharp means that antialiasing is off.
struct IconCase {
  const char* id;
  std::vector<int32_t> cells;
  bool sharp;
};

// The pixel faces zov-pixel, ostrel and pallix repeat one cell, so both entries show the same
// picture, while the duv faces have a single entry. Sharpness belongs to the id and not to the
// cell: duv and duv-pixel both show cell 16, but only the second is drawn unsmoothed.
const std::vector<IconCase> kIcons = {
    {"zov", {0, 1}, false},          {"zov-car", {0, 1}, false},
    {"zov-christmas", {0, 1}, false}, {"zov-pixel", {21, 21}, true},
    {"fenwit", {2, 3}, false},        {"dremm", {4, 5}, false},
    {"pello", {24, 25}, false},       {"tibba", {6, 7}, false},
    {"tibba-car", {6, 7}, false},     {"korvash", {8, 9}, false},
    {"face", {10, 11}, false},        {"tolp", {12, 13}, false},
    {"ostrel", {22, 22}, true},       {"ostrel-angry", {22, 22}, true},
    {"pallix", {23, 23}, true},       {"zov-old", {14, 15}, false},
    {"duv", {16}, false},             {"duv-christmas", {16}, false},
    {"duv-pixel", {16}, true},        {"hoskels-christmas", {17, 18}, false},
    {"grumlet", {19, 20}, false},     {"grumlet-christmas", {19, 20}, false},
};

TEST_F(HealthIconTest, EveryIdShowsItsCellsOfTheGridMirroredOnThePlayersSide) {
  for (const IconCase& expected : kIcons) {
    for (bool player : {false, true}) {
      const std::string what = std::string(expected.id) + (player ? " (player)" : "");
      auto icon = rt::make<HealthIcon>(std::string(expected.id), player);
      ASSERT_NE(icon->frames, nullptr) << what;
      EXPECT_EQ(icon->frameWidth, 150) << what;
      EXPECT_EQ(icon->frameHeight, 150) << what;
      auto current = icon->animation->get_curAnim();
      // The animation is dereferenced from here on, so an id that started no animation has to end
      // the test.
      ASSERT_NE(current, nullptr) << what;
      EXPECT_EQ(current->name, expected.id) << what;
      EXPECT_EQ(*current->frames, expected.cells) << what;
      // The mirroring is read from the animation itself, which is where the side passed to the
      // constructor ends up.
      EXPECT_EQ(current->flipX, player) << what;
      EXPECT_FALSE(current->flipY) << what;
      // The rate must be 0, so the cells of a face are separate pictures to pick from and not a
      // film. A new icon shows the first of them, for example cell 12 for tolp.
      EXPECT_DOUBLE_EQ(current->get_frameRate(), 0) << what;
      EXPECT_EQ(icon->animation->get_frameIndex(), expected.cells[0]) << what;
      EXPECT_EQ(icon->antialiasing, !expected.sharp) << what;
      EXPECT_DOUBLE_EQ(icon->scrollFactor->x(), 0) << what;
      EXPECT_DOUBLE_EQ(icon->scrollFactor->y(), 0) << what;
      // Every icon knows every face, so the play session may switch at will.
      EXPECT_EQ(cellsOf(*icon, "grumlet-christmas"), (std::vector<int32_t>{19, 20})) << what;
    }
  }
}

TEST_F(HealthIconTest, AnIdWithoutCellsShowsTheFirstCellSmoothly) {
  // Zov differs from a known face only in letter case, and duv-car and baby-lunko are valid
  // characters that have no face of their own. All of them end without a current animation on cell
  // 0, the cell zov also starts with.
  for (const char* id : {"Zov", "duv-car", "baby-lunko", "nobody"}) {
    auto icon = rt::make<HealthIcon>(std::string(id));
    EXPECT_EQ(icon->animation->get_curAnim(), nullptr) << id;
    EXPECT_EQ(icon->animation->get_frameIndex(), 0) << id;
    EXPECT_TRUE(icon->antialiasing) << id;
  }
  // Without arguments the icon is zov, unmirrored.
  auto unnamed = rt::make<HealthIcon>();
  ASSERT_NE(unnamed->animation->get_curAnim(), nullptr);
  EXPECT_EQ(unnamed->animation->get_curAnim()->name, "zov");
  EXPECT_FALSE(unnamed->animation->get_curAnim()->flipX);
}

TEST_F(HealthIconTest, FollowsItsTrackerUntilClearedOrFreed) {
  auto icon = rt::make<HealthIcon>(std::string("tolp"));
  // Sets a position the icon must keep, so that an update without a tracker shows itself as a
  // no-op.
  icon->setPosition(1, 2);
  icon->update(0.01);
  EXPECT_DOUBLE_EQ(icon->x, 1) << "without a tracker the icon stays put";

  auto title = rt::make<brindlekit::BkSprite>(100, 200);
  title->makeGraphic(300, 40);
  icon->sprTracker = title.get();
  icon->update(0.01);
  // The icon sits 10 to the right of the tracker's right edge and 30 above its top: 100 + 300 + 10
  // = 410 and 200 - 30 = 170.
  EXPECT_DOUBLE_EQ(icon->x, 410);
  EXPECT_DOUBLE_EQ(icon->y, 170);

  // The tracker's current width counts, not its frame's.
  title->set_width(50);
  title->setPosition(0, 0);
  icon->update(0.01);
  EXPECT_DOUBLE_EQ(icon->x, 60);
  EXPECT_DOUBLE_EQ(icon->y, -30);

  // Clearing the tracker leaves the icon where it last was, even though the title moves away.
  icon->sprTracker = nullptr;
  title->setPosition(500, 500);
  icon->update(0.01);
  EXPECT_DOUBLE_EQ(icon->x, 60);

  // The icon does not keep its tracker alive, and a freed one is no longer read.
  icon->sprTracker = title.get();
  // This drops the test's only reference, which destroys the sprite. The tracker must then read as
  // null, so the update below skips the follow step and the position stays at 60, -30.
  title = nullptr;
  EXPECT_EQ(icon->sprTracker.get(), nullptr);
  icon->update(0.01);
  EXPECT_DOUBLE_EQ(icon->x, 60);
  EXPECT_DOUBLE_EQ(icon->y, -30);
}

TEST_F(HealthIconTest, ByNameTheTrackerTakesOnlyASprite) {
  HealthIcon::registerClass();
  auto icon = rt::make<HealthIcon>(std::string("dremm"));
  auto title = rt::make<brindlekit::BkSprite>(100, 200);
  // Wraps the same icon, so writes by name can be checked through the typed handle.
  const rt::Dynamic target(icon);
  rt::Reflect::setProperty(target, "sprTracker", rt::Dynamic(title));
  EXPECT_EQ(icon->sprTracker.get(), title.get());
  EXPECT_EQ(rt::Reflect::getProperty(target, "sprTracker").asInstance().get(), title.get());
  // A value of the wrong kind does not throw and does not keep the old tracker: it clears it, and
  // reading it by name then gives null.
  rt::Reflect::setProperty(target, "sprTracker", rt::Dynamic("title"));
  EXPECT_EQ(icon->sprTracker.get(), nullptr);
  EXPECT_TRUE(rt::Reflect::getProperty(target, "sprTracker").isNull());
}

}  // namespace
}  // namespace beatwick::test
