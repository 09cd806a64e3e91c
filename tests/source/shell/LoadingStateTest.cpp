// The loading gate: the level set on the way into play, the loads the screen
// waits for (through stand-in futures), the minimum display time, and a
// failed load leading back to the menu instead of waiting for ever.
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "brindlekit/BkGame.h"
#include "brindlekit/BkState.h"
#include "brindlekit/util/BkTimer.h"
#include "brindlekit/util/BkTimerManager.h"
#include "host/Promise.h"
#include "source/shell/LoadingState.h"
#include "source/shell/Paths.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {
namespace {

using LibraryPromise = host::Promise<rt::Ref<host::AssetLibrary>>;

// Puts a loading screen under the test's control. The static loaders are replaced by ones that
// record each request and hand back a future, which stays pending until the test completes or
// fails its promise. Time moves only through advance(), so a test decides in which order loads,
// failures and the minimum display time arrive, then reads the outcome from requested().
class LoadingStateTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game = rt::make<brindlekit::BkGame>(1280, 720, nullptr, 1.0, 120, 120, true);
    menu = rt::make<brindlekit::BkState>();
    target = rt::make<brindlekit::BkState>();
    savedMenuScreen = LoadingState::menuScreen;
    LoadingState::menuScreen = [this] { return menu; };
    LoadingState::loaders.hasSound = [this](const std::string& path) { return cachedSounds.count(path) > 0; };
    // Each request adds one path and one promise, so the same index in soundLoads and
    // soundPromises means the same load. The library loader below keeps the same pairing.
    LoadingState::loaders.loadSound = [this](const std::string& path) {
      soundLoads.push_back(path);
      soundPromises.emplace_back();
      return soundPromises.back().future();
    };
    LoadingState::loaders.loadLibrary = [this](const std::string& id) {
      libraryLoads.push_back(id);
      libraryPromises.emplace_back();
      return libraryPromises.back().future();
    };
    LoadingState::loaders.initSongsManifest = [this] { return songsManifest.future(); };
    // Only these ids get a manifest path. Tests using another week depend on that: week5 stands
    // for an unregistered library, and week1 has to be added by the test that wants its load to
    // start.
    for (const std::string id : {"shared", "wobbet", "week3"}) {
      host::Assets::libraryPaths()[id] = "manifest/" + id + ".json";
    }
  }
  void TearDown() override {
    if (screen) screen->destroy();
    screen = nullptr;
    // The loaders and menuScreen are static and their lambdas capture this fixture, so they must
    // be put back before it goes away, or a later test would call into a dead object.
    LoadingState::loaders = LoadingState::defaultLoaders();
    LoadingState::menuScreen = savedMenuScreen;
    game = nullptr;
    GameTest::TearDown();
  }
  // Builds the screen and runs create(), which asks for the songs manifest. Sounds are requested
  // only after the test completes that promise.
  rt::Ref<LoadingState> open(const std::string& songName, bool needsVoices, int week) {
    auto song = rt::make<Song>(songName, std::vector<Section>{});
    song->needsVoices = needsVoices;
    screen = rt::make<LoadingState>(target, false, song, week);
    screen->create();
    return screen;
  }
  void advance(double seconds) { brindlekit::BkTimer::globalManager->update(seconds); }
  // Null as long as no switch has been asked for, which is how the tests see that the gate is
  // still closed.
  brindlekit::BkState* requested() const { return game->_requestedState.get(); }

  rt::Ref<brindlekit::BkGame> game;
  rt::Ref<brindlekit::BkState> menu;
  rt::Ref<brindlekit::BkState> target;
  rt::Ref<LoadingState> screen;
  std::set<std::string> cachedSounds;
  std::vector<std::string> soundLoads;
  std::vector<std::string> libraryLoads;
  std::deque<host::Promise<bool>> soundPromises;
  std::deque<LibraryPromise> libraryPromises;
  LibraryPromise songsManifest;
  std::function<rt::Ref<brindlekit::BkState>()> savedMenuScreen;
};

TEST_F(LoadingStateTest, LoadAndSwitchSetsTheWeeksLevelAndSwitchesAtOnce) {
  LoadingState::loadAndSwitchState(target, false, 0);
  EXPECT_EQ(Paths::currentLevel, "week0");
  EXPECT_EQ(requested(), target.get());
  LoadingState::loadAndSwitchState(target, true, 3);  // no music playing: nothing to stop
  EXPECT_EQ(Paths::currentLevel, "week3");
}

TEST_F(LoadingStateTest, WaitsForTheSongTheLibrariesAndTheMinimumTime) {
  open("Tolp Battle", true, 3);
  EXPECT_TRUE(soundLoads.empty()) << "nothing loads before the songs library is registered";
  songsManifest.complete(nullptr);
  EXPECT_EQ(soundLoads, (std::vector<std::string>{"songs:assets/songs/tolp-battle/Inst.ogg",
                                                  "songs:assets/songs/tolp-battle/Voices.ogg"}));
  EXPECT_EQ(libraryLoads, (std::vector<std::string>{"shared", "week3"}));
  // Two sounds, two libraries and the display timer: 2 + 2 + 1 = 5.
  EXPECT_EQ(screen->callbacks->numRemaining, 5);

  for (auto& promise : soundPromises) promise.complete(true);
  for (auto& promise : libraryPromises) promise.complete(nullptr);
  // All four loads are done, so only the timer holds the gate: 1.4 s is short of 1.5 s, and the
  // next 0.2 s brings it to 1.6 s.
  advance(1.4);
  EXPECT_EQ(requested(), nullptr) << "the screen stays for 1.5 s";
  advance(0.2);
  EXPECT_EQ(requested(), target.get());
}

TEST_F(LoadingStateTest, WithEverythingPresentOnlyTheTimerIsWaitedFor) {
  // The song needs no voices, so having Inst.ogg cached is enough to leave no sound to load.
  cachedSounds = {"songs:assets/songs/wobbet/Inst.ogg"};
  registerTestLibrary("shared", {});
  registerTestLibrary("wobbet", {});
  open("Wobbet", false, 0);
  songsManifest.complete(nullptr);
  EXPECT_TRUE(soundLoads.empty());
  EXPECT_TRUE(libraryLoads.empty());
  EXPECT_EQ(screen->callbacks->getUnfired(), (std::vector<std::string>{"0:introComplete"}));
  // Exactly 1.5 s is enough; the minimum time is inclusive.
  advance(1.5);
  EXPECT_EQ(requested(), target.get());
}

TEST_F(LoadingStateTest, AFailedLoadGoesBackToTheMenuOnceAndLateLoadsChangeNothing) {
  open("Dimbaloo", true, 1);
  // Without this path the screen would go back to the menu by itself, as week5 does in a later
  // test, and the failing load would not be what is tested.
  host::Assets::libraryPaths()["week1"] = "manifest/week1.json";
  songsManifest.complete(nullptr);
  testing::internal::CaptureStdout();
  // "shared" is requested first and the week's library second, so back() is week1 and front() is
  // shared.
  libraryPromises.back().fail("There is no manifest for asset library \"week1\"");
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(requested(), menu.get());
  EXPECT_NE(printed.find("week1"), std::string::npos) << printed;

  // Everything else now finishes and the minimum time passes, which would open the gate had week1
  // loaded. The request must still be for the menu.
  for (auto& promise : soundPromises) promise.complete(true);
  libraryPromises.front().complete(nullptr);
  advance(2);
  EXPECT_EQ(requested(), menu.get()) << "the failed screen never switches to its target";
}

TEST_F(LoadingStateTest, AnUnregisteredLibraryOrSongsManifestAlsoLeadsBackToTheMenu) {
  open("Plinket", false, 5);  // no manifest path for week5
  songsManifest.complete(nullptr);
  EXPECT_EQ(requested(), menu.get());

  // Clears the first half's menu request, so that the second half can't pass on a leftover result.
  game->_requestedState = nullptr;
  screen->destroy();
  // A fresh promise replaces the completed one. The initSongsManifest lambda reads this member on
  // each call, so the next open() gets the new future without reinstalling the loader.
  songsManifest = LibraryPromise();
  soundLoads.clear();
  open("Plinket", false, 1);
  songsManifest.fail("There is no asset library with an ID of \"songs\"");
  EXPECT_EQ(requested(), menu.get());
  EXPECT_TRUE(soundLoads.empty());
}

// The folder is the song's name in lower case with the space turned into a hyphen. The same
// strings reach hasSound and loadSound, so cachedSounds entries must be written in this form.
TEST_F(LoadingStateTest, SongPathsUseTheSongFolder) {
  Song song("Tolp Battle", {});
  EXPECT_EQ(LoadingState::getSongPath(song), "songs:assets/songs/tolp-battle/Inst.ogg");
  EXPECT_EQ(LoadingState::getVocalPath(song), "songs:assets/songs/tolp-battle/Voices.ogg");
}

}  // namespace
}  // namespace beatwick::test
