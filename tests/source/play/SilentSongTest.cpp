// A song whose instrumental is missing from the pack, or cannot be read,
// still ends: the clock runs on without music, the song ends after its
// chart with one message, and its score is saved. The song-position bar is
// measured against that end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brindlekit/ui/BkBar.h"
#include "runtime/TraceFunction.h"
#include "source/song/Highscore.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

class SilentSongTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    Highscore::initStatics();
    PlayScreens::freeplayMenu = [this] { return menu = rt::make<brindlekit::BkState>(); };
    rt::setTraceFunction([this](std::string_view, int, std::string_view message) { traces.emplace_back(message); });
  }
  void TearDown() override {
    rt::setTraceFunction(nullptr);
    PlayTest::TearDown();
  }
  int tracedCount(const std::string& text) const {
    int count = 0;
    for (const std::string& line : traces) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }
  // A copy of the pack's song library with Wobbet's instrumental as given:
  // absent, or a file of that name holding `bytes`.
  void songLibraryWithInstrumental(const std::string* bytes) {
    std::vector<TestAsset> assets = {{"assets/songs/dimbaloo/Inst.ogg", host::AssetType::MUSIC}};
    if (bytes) {
      scratch.writeBytes("assets/songs/wobbet/Inst.ogg", std::vector<uint8_t>(bytes->begin(), bytes->end()));
      assets.push_back({"assets/songs/wobbet/Inst.ogg", host::AssetType::MUSIC});
    }
    registerTestLibrary("songs", assets, scratch.path().string());
  }

  rt::Ref<brindlekit::BkState> menu;
  std::vector<std::string> traces;
};

TEST_F(SilentSongTest, ASongWithoutItsInstrumentalEndsAfterItsChartAndSavesItsScore) {
  const std::string damaged = "OggS this is no sound at all";
  struct Case {
    const char* name;
    const std::string* instrumental;
  };
  const Case cases[] = {{"missing", nullptr}, {"unreadable", &damaged}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    traces.clear();
    menu = nullptr;
    Highscore::initStatics();
    songLibraryWithInstrumental(c.instrumental);
    setting("songPosition", rt::Dynamic(true));
    // One section at 100 bpm ends at 2400 ms; a bar (2400 ms) after the
    // last note is later: the song ends at 3400 ms.
    auto chart = makeChart("Wobbet", 100, {{{1000, 0}}});
    chart->validScore = true;
    start(chart);
    int guard = 0;
    while (!menu && guard++ < 2000) {
      if (PlayState::instance) play->songScore = 777;
      step();
    }
    ASSERT_TRUE(menu) << "the song ended";
    EXPECT_GE(Conductor::songPosition, 3400);
    EXPECT_LT(Conductor::songPosition, 3400 + 20) << "right after a bar past the last note";
    EXPECT_EQ(game->_requestedState, menu);
    EXPECT_EQ(Highscore::getScore("Wobbet", PlayState::storyDifficulty), 777);
    EXPECT_EQ(tracedCount("No playable instrumental for Wobbet"), 1);
    game->_state->destroy();
    game->_state = rt::make<brindlekit::BkState>();
    game->_requestedState = game->_state;
  }
}

TEST_F(SilentSongTest, TheSongPositionBarMovesInTenthsOfAPercent) {
  songLibraryWithInstrumental(nullptr);
  setting("songPosition", rt::Dynamic(true));
  auto chart = makeChart("Wobbet", 100, {{}, {}, {}, {}, {{9000, 0}}});  // ends at 12000 ms
  start(chart);
  runTo(100);
  ASSERT_TRUE(PlayState::songPosBar);
  brindlekit::BkBar& bar = *PlayState::songPosBar;
  EXPECT_EQ(bar.numDivisions, 1000);
  EXPECT_EQ(bar.max, 12000 - 1000);
  // At 0.3 % of the song 100 divisions would still show nothing.
  runTo(11000 * 0.003);
  step();
  EXPECT_GT(bar._filledBarRect.width, 0);
  EXPECT_LT(bar._filledBarRect.width, bar.barWidth * 0.01);
}

}  // namespace
}  // namespace beatwick::test
