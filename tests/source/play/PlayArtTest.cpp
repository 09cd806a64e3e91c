// The pictures the menus prepare for a play are the ones the play shows: each
// one is in the pack, and the play's set-up and count-in take every one of
// them, on each stage, with the characters of different rows and with the
// pixel notes. A prepared picture that is broken reports what a loaded one
// reports.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "brindlekit/BkG.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/BkPreparedImages.h"
#include "host/Assets.h"
#include "runtime/TraceFunction.h"
#include "tests/source/PackCopy.h"
#include "source/stage/Character.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

class PlayArtTest : public TracedPlayTest {
 protected:
  void leavePlay() {
    play->destroy();
    play = nullptr;
    game->_state = rt::make<brindlekit::BkState>();
    game->_requestedState = game->_state;
    brindlekit::BkPreparedImages::clear();
  }
  // The problems reported with pictures (the song tracks are not registered).
  std::vector<std::string> problems() const {
    std::vector<std::string> lines;
    for (const std::string& line : traces) {
      if (line.find("Asset problem") != std::string::npos && line.find(".png") != std::string::npos) {
        lines.push_back(line);
      }
    }
    return lines;
  }

};

TEST_F(PlayArtTest, EveryPreparedPictureIsOneThePlayShows) {
  struct Case {
    const char* name;
    std::optional<std::string> stage, opponent, player, third, noteStyle;
  };
  const Case cases[] = {
      {"the hall with the default singers", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"brelling", std::string("brelling"), std::string("pello"), std::nullopt, std::nullopt, std::nullopt},
      {"pixel notes and singers", std::string("school"), std::string("ostrel"), std::string("zov-pixel"),
       std::string("duv-pixel"), std::string("pixel")},
      {"a packer-text atlas", std::nullopt, std::string("pallix"), std::string("zov-car"), std::string("duv-car"),
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto song = makeChart("Wobbet", 150, {{{3000, 0}, {3200, 5, 400}}});
    song->stage = c.stage;
    song->player2 = c.opponent;
    song->player1 = c.player;
    song->duvVersion = c.third;
    song->noteStyle = c.noteStyle;
    const std::vector<std::string> art = PlayState::artOf(*song);
    for (const std::string& id : art) EXPECT_TRUE(host::Assets::exists(id, host::AssetType::IMAGE)) << id;
    brindlekit::BkPreparedImages::prepare(art);
    EXPECT_EQ(brindlekit::BkPreparedImages::count(), std::set<std::string>(art.begin(), art.end()).size());
    traces.clear();
    start(song);
    runTo(0);  // through the count-in, which shows its three pictures
    EXPECT_EQ(brindlekit::BkPreparedImages::count(), 0u);
    for (const std::string& id : art) EXPECT_FALSE(brindlekit::BkPreparedImages::isPrepared(id)) << id;
    EXPECT_EQ(problems(), std::vector<std::string>());
    leavePlay();
  }
}

TEST_F(PlayArtTest, ABrokenPicturePreparedAheadIsReportedOnceAsWhenLoaded) {
  ScratchDir copies;
  const std::string file = "assets/images/healthBar.png";
  const std::string id = "assets/images/healthBar.png";
  std::vector<std::vector<std::string>> reports;
  for (const bool ahead : {false, true}) {
    PackCopy pack(copies.path() / (ahead ? "ahead" : "loaded"), packFolder());
    pack.damage(file, "\x89PNG\r\n\x1a\n not a picture");
    host::Assets::reset();
    brindlekit::BkAssets::clearProblemReports();
    ASSERT_EQ(pack.registerLibraries({"default", "shared", "wobbet", "week1", "pello"}), "");
    auto song = makeChart("Wobbet", 150, {{{3000, 0}}});
    if (ahead) {
      brindlekit::BkPreparedImages::prepare(PlayState::artOf(*song));
      ASSERT_TRUE(brindlekit::BkPreparedImages::isPrepared(id));
    }
    traces.clear();
    start(song);
    steps(240);
    ASSERT_NE(play->healthBar, nullptr);
    EXPECT_GT(play->healthBar->width, 0);
    reports.push_back(problems());
    leavePlay();
  }
  ASSERT_EQ(reports[0].size(), 1u);
  EXPECT_NE(reports[0][0].find(id), std::string::npos) << reports[0][0];
  EXPECT_EQ(reports[1], reports[0]);
}

TEST_F(PlayArtTest, ARestartedSongKeepsItsPicturesAndLetsThemGoAfterwards) {
  auto song = makeChart("Wobbet", 150, {{{3000, 0}}});
  song->stage = std::string("brelling");
  song->player2 = std::string("pello");
  start(song);
  const std::string atlas = *Character::atlasImageOf("pello");
  const rt::Ref<brindlekit::BkGraphic> before = PlayState::tolp->graphic;
  ASSERT_NE(before, nullptr);
  ASSERT_EQ(before->key, std::optional<std::string>(atlas));
  // Restarted the way the pause menu does: the same class made anew.
  brindlekit::BkG::resetState();
  step();
  ASSERT_NE(PlayState::instance, play.get());
  play = rt::Ref<PlayState>(PlayState::instance);
  EXPECT_EQ(PlayState::tolp->graphic, before);  // neither read nor uploaded again
  for (const std::string& id : PlayState::artOf(*song)) {
    const rt::Ref<brindlekit::BkGraphic> graphic = brindlekit::BkG::bitmap->get(id);
    if (graphic) { EXPECT_FALSE(graphic->persist) << id; }
  }
  EXPECT_EQ(problems(), std::vector<std::string>());
  // Leaving play for a screen that shows none of it lets the pictures go.
  game->_requestedState = rt::make<brindlekit::BkState>();
  step();
  play = nullptr;
  EXPECT_EQ(brindlekit::BkG::bitmap->get(atlas), nullptr);
}

}  // namespace
}  // namespace beatwick::test
