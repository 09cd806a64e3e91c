// The pack's modchart runs a whole song's worth of hooks against a play
// without a single script error, and uses the camera, HUD, note, actor and
// tween functions it is meant to show.
#include "PackFixture.h"
#include "tests/source/modchart/ModchartTestSupport.h"

namespace assetpack_test {
namespace {

class ModchartPackTest : public beatwick::test::ModchartTest {
 protected:
  void SetUp() override {
    ModchartTest::SetUp();
    ASSERT_EQ(Pack::get().error(), "") << "the pack's manifests must all load (is the pack built?)";
    host::Assets::registerLibrary("default", rt::Ref<host::AssetLibrary>(Pack::get().library("default")));
    before = std::filesystem::current_path();
    std::filesystem::current_path(packFolder());  // script pictures are read beside the game
    play->folder = "dimbaloo";
  }
  void TearDown() override {
    std::filesystem::current_path(before);
    ModchartTest::TearDown();
  }
  std::filesystem::path before;
};

TEST_F(ModchartPackTest, TheShippedScriptPlaysThroughWithoutErrors) {
  ASSERT_TRUE(Pack::get().library("default")->exists("assets/data/dimbaloo/modchart.lua", host::AssetType::TEXT));
  bridge = beatwick::ModchartState::createModchartState(*play);
  ASSERT_TRUE(bridge->isOpen());
  play->addNote(1000, 1, true);
  bridge->executeState("start", {rt::Dynamic("Dimbaloo")});
  ASSERT_EQ(beatwick::ModchartState::luaSprites.count("glow"), 1u);
  auto glow = beatwick::ModchartState::luaSprites.at("glow");
  EXPECT_EQ(play->slotOf(glow.get()), 0);  // behind the singers

  const double beatMs = 60000.0 / 120;
  double tiltSeen = 0;
  for (int beat = 1; beat <= 170; ++beat) {
    bridge->setVar("curBeat", static_cast<double>(beat));
    bridge->executeState("beatHit", {rt::Dynamic(beat)});
    for (int frame = 0; frame < 60; ++frame) {
      bridge->setVar("songPos", beat * beatMs + frame * beatMs / 60);
      bridge->setVar("cameraZoom", brindlekit::BkG::camera->zoom);
      bridge->executeState("update", {rt::Dynamic(1.0 / 120)});
      tiltSeen = std::max(tiltSeen, std::abs(bridge->getVar("camHudAngle", "float").toFloat()));
      tweens->update(beatMs / 60 / 1000);
    }
    if (beat == 40) { EXPECT_GT(glow->alpha, 0.5); }
    if (beat == 100) { EXPECT_NE(play->receptors[3]->y, 40); }
  }
  for (const std::string& line : traces) EXPECT_EQ(line.find("Lua error"), std::string::npos) << line;
  EXPECT_TRUE(bridge->isOpen());
  EXPECT_GT(tiltSeen, 1);
  EXPECT_LT(glow->alpha, 0.01);  // faded out again
  EXPECT_FALSE(play->opponent->played.empty());
  EXPECT_EQ(play->receptors[3]->angle, 0);  // set straight at the end of the sway
}

}  // namespace
}  // namespace assetpack_test
