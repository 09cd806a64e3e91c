// Songs back to back: songs of the free-play list, each chosen in free play
// and played in bot play, then free play again. What the caches hold once
// free play is back after a song (pictures, sounds, glyphs, the sound list's
// members) must not grow past what they held after the first song: every
// song loads its own stage,
// characters, music and texts, and all of it has to go again when the next
// screen comes. Twenty songs play to their end without the songs' audio (the
// chart, cut short, ends them); ten more with their music and voices, which
// set the clock to the real time, end once they have started.
#include <functional>
#include <string>
#include <vector>

#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "display/text/GlyphCache.h"
#include "host/Assets.h"
#include "source/menus/FreeplayState.h"
#include "source/play/PlayLaunch.h"
#include "source/shell/CoolUtil.h"
#include "source/shell/Paths.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

// Steps a screen may take to come up or a song to end; only keeps a broken run from hanging.
constexpr int kMostSteps = 120 * 30;

struct CacheCounts {
  size_t graphics = 0, sounds = 0, glyphs = 0;
  int32_t soundListMembers = 0;  // the sound front end's list: played and destroyed sounds wait there for reuse
};

CacheCounts countCaches() {
  return {brindlekit::BkG::bitmap->size(), host::Assets::cachedSoundCount(),
          display::GlyphCache::instance().glyphCount(), brindlekit::BkG::sound->list->length};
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
  // its end, or ended once it started; back in free play.
  enum class Ending { ByItsChart, OnceStarted };
  void playFromFreePlay(const SongMetadata& entry, Ending ending) {
    PlayChoice choice;
    choice.song = shortChart(entry.songName);
    choice.storyWeek = entry.week;
    PlayLaunch::choose(choice);
    PlayLaunch::switchToPlay(false);
    ASSERT_TRUE(stepUntil([] { return PlayState::instance && !PlayState::instance->startingSong; }))
        << "the song did not start";
    if (ending == Ending::OnceStarted) {
      steps(30);
      ASSERT_NE(PlayState::instance, nullptr);
      PlayState::instance->endSong();
    }
    ASSERT_TRUE(stepUntil([this] { return freePlay() != nullptr; })) << "free play did not come back after the song";
    steps(60);  // its in-transition, the score line rolling
  }
  // Plays `songs` songs down the list from a new free play; the caches'
  // counts in free play after each.
  std::vector<CacheCounts> playSongs(int songs, Ending ending) {
    std::vector<CacheCounts> counts;
    game->_requestedState = rt::make<FreeplayState>();
    step();
    EXPECT_NE(freePlay(), nullptr);
    if (!freePlay() || freePlay()->songs.size() < 2) return counts;
    const std::vector<SongMetadata> list = freePlay()->songs;
    for (int song = 0; song < songs; ++song) {
      const SongMetadata& entry = list[static_cast<size_t>(song) % list.size()];
      SCOPED_TRACE(entry.songName);
      playFromFreePlay(entry, ending);
      if (HasFatalFailure()) return counts;
      counts.push_back(countCaches());
    }
    return counts;
  }
  static void expectNoMoreThanAfterTheFirst(const std::vector<CacheCounts>& counts) {
    ASSERT_FALSE(counts.empty());
    const CacheCounts& first = counts.front();
    EXPECT_GT(first.graphics, 0u);
    EXPECT_GT(first.sounds, 0u);
    EXPECT_GT(first.glyphs, 0u);
    for (size_t i = 1; i < counts.size(); ++i) {
      SCOPED_TRACE("after song " + std::to_string(i + 1));
      EXPECT_LE(counts[i].graphics, first.graphics);
      EXPECT_LE(counts[i].sounds, first.sounds);
      EXPECT_LE(counts[i].glyphs, first.glyphs);
      EXPECT_LE(counts[i].soundListMembers, first.soundListMembers);
    }
  }
};

TEST_F(CachesAcrossSongsTest, TwentySongsToTheirEnd) {
  const std::vector<CacheCounts> counts = playSongs(20, Ending::ByItsChart);
  ASSERT_EQ(counts.size(), 20u);
  expectNoMoreThanAfterTheFirst(counts);
}

TEST_F(CachesAcrossSongsTest, TenSongsWithTheirMusicAndVoices) {
  registerPack(true);
  const std::vector<CacheCounts> counts = playSongs(10, Ending::OnceStarted);
  ASSERT_EQ(counts.size(), 10u);
  expectNoMoreThanAfterTheFirst(counts);
}

}  // namespace
}  // namespace beatwick::test
