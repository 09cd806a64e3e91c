// Songs back to back: twenty songs of the free-play list, each chosen in free
// play and played to its end in bot play (the chart cut short; without the
// songs' audio, so the chart's end ends it), then free play again.
// What the caches hold once free play is back after a song (pictures, sounds,
// glyphs) must not grow past what they held after the first song: every song
// loads its own stage, characters, music and texts, and all of it has to go
// again when the next screen comes.
#include <functional>
#include <string>
#include <vector>

#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "display/text/GlyphCache.h"
#include "host/Assets.h"
#include "source/menus/FreeplayState.h"
#include "source/play/PlayLaunch.h"
#include "source/shell/CoolUtil.h"
#include "source/shell/Paths.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

constexpr int kSongs = 20;
// Steps a screen may take to come up or a song to end; only keeps a broken run from hanging.
constexpr int kMostSteps = 120 * 30;

struct CacheCounts {
  size_t graphics = 0, sounds = 0, glyphs = 0;
};

CacheCounts countCaches() {
  return {brindlekit::BkG::bitmap->size(), host::Assets::cachedSoundCount(),
          display::GlyphCache::instance().glyphCount()};
}

class CachesAcrossSongsTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    setting("botplay", rt::Dynamic(true));
    PlayScreens::freeplayMenu = [] { return rt::make<FreeplayState>(); };
  }
  bool stepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < kMostSteps; ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }
  FreeplayState* freePlay() const { return dynamic_cast<FreeplayState*>(game->_state.get()); }
  // The chart free play would load for `title`, cut to its first two sections.
  static rt::Ref<Song> shortChart(const std::string& title) {
    auto song = Song::loadFromJson(Highscore::formatSong(FreeplayState::scoreKey(title), 1),
                                   FreeplayState::chartFolder(title));
    if (song->notes.size() > 2) song->notes.resize(2);
    return song;
  }
  // From free play: the song is chosen as ACCEPT chooses it and played to
  // its end; back in free play.
  void playFromFreePlay(const SongMetadata& entry) {
    PlayChoice choice;
    choice.song = shortChart(entry.songName);
    choice.storyWeek = entry.week;
    PlayLaunch::choose(choice);
    PlayLaunch::switchToPlay(false);
    ASSERT_TRUE(stepUntil([] { return PlayState::instance && !PlayState::instance->startingSong; }))
        << "the song did not start";
    ASSERT_TRUE(stepUntil([this] { return freePlay() != nullptr; })) << "free play did not come back after the song";
    steps(60);  // its in-transition, the score line rolling
  }
};

TEST_F(CachesAcrossSongsTest, AfterTheFirstSongTheCachesHoldNoMoreThanTheyDidThen) {
  game->_requestedState = rt::make<FreeplayState>();
  step();
  ASSERT_NE(freePlay(), nullptr);
  const std::vector<SongMetadata> list = freePlay()->songs;
  ASSERT_GE(list.size(), 2u);

  std::vector<CacheCounts> counts;
  for (int song = 0; song < kSongs; ++song) {
    const SongMetadata& entry = list[static_cast<size_t>(song) % list.size()];
    SCOPED_TRACE(entry.songName);
    playFromFreePlay(entry);
    if (HasFatalFailure()) return;
    counts.push_back(countCaches());
  }
  const CacheCounts& first = counts.front();
  EXPECT_GT(first.graphics, 0u);
  EXPECT_GT(first.sounds, 0u);
  EXPECT_GT(first.glyphs, 0u);
  for (size_t i = 1; i < counts.size(); ++i) {
    SCOPED_TRACE("after song " + std::to_string(i + 1));
    EXPECT_LE(counts[i].graphics, first.graphics);
    EXPECT_LE(counts[i].sounds, first.sounds);
    EXPECT_LE(counts[i].glyphs, first.glyphs);
  }
}

}  // namespace
}  // namespace beatwick::test
