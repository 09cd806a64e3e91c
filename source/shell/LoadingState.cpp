/*
 * Holds the player on an animated screen until a set of loads and a timer have finished, then
 * switches to target. create builds the sprites and asks for the songs manifest; its completion
 * runs startLoading, which enters each pending load in the join kept in callbacks, and the
 * finished join calls onLoad. Failed loads and unknown libraries go to onLoadFailed instead, which
 * sets failed_ and disarms the join so that the two exits exclude each other. loadAndSwitchState
 * uses none of this waiting.
 */
#include "source/shell/LoadingState.h"

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/system/BkSound.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/util/BkTimer.h"
#include "host/AssetManifest.h"
#include "host/AssetPath.h"
#include "host/Assets.h"
#include "host/AudioBuffer.h"
#include "host/Promise.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"
#include "source/shell/Main.h"
#include "source/shell/Paths.h"

namespace beatwick {

namespace {

const std::string kSongs = "songs";

// Reads the sound during the call, so the returned future is already settled. An rt::Error becomes
// a failed future, which lets callers handle it through onError like a late failure.
host::Future<bool> loadSoundNow(const std::string& path) {
  try {
    host::Assets::getAudioBuffer(path, true);
    return host::Future<bool>::completed(true);
  } catch (const rt::Error& error) {
    return host::Future<bool>::failed(error.message());
  }
}

}  // namespace

// hasSound answers false here, so each song file checked goes through loadSound.
LoadingState::Loaders LoadingState::defaultLoaders() {
  return {
      [](const std::string&) { return false; },
      &loadSoundNow,
      [](const std::string& id) { return host::Assets::loadLibrary(id); },
      [] { return LoadingState::initSongsManifest(); },
  };
}

LoadingState::Loaders LoadingState::loaders = LoadingState::defaultLoaders();
// firstScreen() returns a factory and the second pair of parentheses calls it, so a new screen is
// made only when a load has failed.
std::function<rt::Ref<brindlekit::BkState>()> LoadingState::menuScreen = [] { return Main::firstScreen()(); };

rt::Ref<brindlekit::BkState> LoadingState::getNextState(const rt::Ref<brindlekit::BkState>& target, bool stopMusic,
                                                        int storyWeek) {
  // Week 0 gives the level "week0", although startLoading waits for the library "wobbet" in that
  // case.
  Paths::setCurrentLevel("week" + std::to_string(storyWeek));
  if (stopMusic && brindlekit::BkG::sound && brindlekit::BkG::sound->music) brindlekit::BkG::sound->music->stop();
  return target;
}

void LoadingState::loadAndSwitchState(const rt::Ref<brindlekit::BkState>& target, bool stopMusic, int storyWeek) {
  brindlekit::BkG::switchState(getNextState(target, stopMusic, storyWeek));
}

std::string LoadingState::getSongPath(const Song& song) { return Paths::inst(song.song); }

std::string LoadingState::getVocalPath(const Song& song) { return Paths::voices(song.song); }

host::Future<rt::Ref<host::AssetLibrary>> LoadingState::initSongsManifest() {
  // An already registered library is handed back as it is, without reading the manifest again.
  if (auto library = host::Assets::getLibrary(kSongs)) return host::Future<rt::Ref<host::AssetLibrary>>::completed(library);
  const auto& paths = host::Assets::libraryPaths();
  const auto entry = paths.find(kSongs);
  // With no path registered for the library, its ID serves as the path.
  const std::string path = entry == paths.end() ? kSongs : entry->second;
  try {
    auto manifest = host::AssetManifest::loadFromFile(path, host::AssetPath::folderOf(path));
    if (!manifest) return host::Future<rt::Ref<host::AssetLibrary>>::failed("Cannot parse asset manifest for library \"songs\"");
    auto library = host::AssetLibrary::fromManifest(manifest);
    if (!library) return host::Future<rt::Ref<host::AssetLibrary>>::failed("Cannot open library \"songs\"");
    // Registered before the future is returned, so a later call takes the early return at the top.
    host::Assets::registerLibrary(kSongs, library);
    return host::Future<rt::Ref<host::AssetLibrary>>::completed(library);
  } catch (const rt::Error& error) {
    return host::Future<rt::Ref<host::AssetLibrary>>::failed("There is no asset library with an ID of \"songs\": " +
                                                              error.message());
  }
}

// Only stores its arguments; loading begins in create. song may be null, and then the screen waits
// for the libraries and the timer alone.
LoadingState::LoadingState(rt::Ref<brindlekit::BkState> target, bool stopMusic, rt::Ref<Song> song, int storyWeek)
    : MusicBeatState(), target(std::move(target)), stopMusic(stopMusic), song_(std::move(song)), storyWeek_(storyWeek) {}

void LoadingState::create() {
  // The base screen's set-up (in-transition, UI root) is not wanted here.
  const double width = brindlekit::BkG::width;
  const double height = brindlekit::BkG::height;
  logo = rt::make<brindlekit::BkSprite>(-150, -100);
  if (auto frames = Paths::getSparrowAtlas("logoBumpin")) logo->set_frames(frames);
  logo->set_antialiasing(true);
  logo->animation->addByPrefix("bump", "logo bumpin", 24);
  logo->animation->play(std::string_view("bump"));
  logo->updateHitbox();

  duvDance = rt::make<brindlekit::BkSprite>(width * 0.4, height * 0.07);
  if (auto frames = Paths::getSparrowAtlas("duvDanceTitle")) duvDance->set_frames(frames);
  // Index 30 follows danceRight's last index, 29, and leads back to 0, so alternating the two
  // animations runs through the dance in order.
  duvDance->animation->addByIndices("danceLeft", "duvDance", {30, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, "",
                                     24, false);
  duvDance->animation->addByIndices("danceRight", "duvDance", {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29},
                                     "", 24, false);
  duvDance->set_antialiasing(true);
  add(duvDance);
  add(logo);

  // The reference captured by both callbacks keeps this screen alive for as long as the future
  // holds them.
  rt::Ref<LoadingState> self(this);
  loaders.initSongsManifest()
      .onComplete([self](const rt::Ref<host::AssetLibrary>&) { self->startLoading(); })
      .onError([self](const std::string& message) { self->onLoadFailed("the songs library", message); });
}

void LoadingState::startLoading() {
  if (failed_) return;
  rt::Ref<LoadingState> self(this);
  // The join is owned by this screen, so its final callback must not own the
  // screen back; destroy() clears it before the screen goes.
  callbacks = rt::make<MultiCallback>([this] { onLoad(); });
  // Entered first and completed only by the timer below, so the join cannot finish while loads
  // that settle at once are still being entered.
  auto introComplete = callbacks->add("introComplete");
  // checkLibrary throws when a library has no known path; caught here, that leads to the menu like
  // a failed load.
  try {
    // A screen made by name before any chart was loaded has no song to wait for.
    if (song_) checkLoadSong(getSongPath(*song_));
    if (song_ && song_->needsVoices) checkLoadSong(getVocalPath(*song_));
    checkLibrary("shared");
    // Week 3 waits for "week3"; week 0 or below waits for "wobbet".
    checkLibrary(storyWeek_ > 0 ? "week" + std::to_string(storyWeek_) : "wobbet");
  } catch (const rt::Error& error) {
    onLoadFailed("the song's assets", error.message());
    return;
  }
  if (brindlekit::BkG::camera) brindlekit::BkG::camera->fade(brindlekit::BkG::camera->bgColor, FADE_TIME, true);
  auto timer = rt::make<brindlekit::BkTimer>();
  // The screen stays for at least 0.5 + 1.0 = 1.5 seconds. Slower loads overlap this time rather
  // than adding to it.
  timer->start(FADE_TIME + MIN_TIME, [introComplete](brindlekit::BkTimer*) { introComplete(); });
}

void LoadingState::checkLoadSong(const std::string& path) {
  if (loaders.hasSound(path)) return;
  // Entered before the load starts, since the loader may return a finished future. The "song:"
  // prefix keeps these entries apart from the "library:" ones.
  auto callback = callbacks->add("song:" + path);
  rt::Ref<LoadingState> self(this);
  loaders.loadSound(path)
      .onComplete([callback](const bool&) { callback(); })
      .onError([self, path](const std::string& message) { self->onLoadFailed(path, message); });
}

void LoadingState::checkLibrary(const std::string& library) {
  RT_TRACE(host::Assets::hasLibrary(library) ? "true" : "false");
  // A library that is already present needs no entry in the join.
  if (host::Assets::getLibrary(library)) return;
  // Thrown before the entry is added, so no entry is left that nothing would complete.
  if (host::Assets::libraryPaths().count(library) == 0) throw rt::Error("Missing library: " + library);
  auto callback = callbacks->add("library:" + library);
  rt::Ref<LoadingState> self(this);
  loaders.loadLibrary(library)
      .onComplete([callback](const rt::Ref<host::AssetLibrary>&) { callback(); })
      .onError([self, library](const std::string& message) { self->onLoadFailed("library " + library, message); });
}

// Whatever failed will not arrive: waiting would keep the player here for
// ever, so the screen goes back to the menu once.
void LoadingState::onLoadFailed(const std::string& what, const std::string& message) {
  // Several loads can fail in one run; the first one is logged and switches, the others stop here.
  if (failed_) return;
  failed_ = true;
  RT_TRACE("Cannot load " + what + ": " + message + "; back to the menu");
  // callbacks is still null when the songs manifest itself failed. Otherwise, clearing the
  // callback keeps the remaining loads from switching to target after the menu was chosen.
  if (callbacks) callbacks->callback = nullptr;
  brindlekit::BkG::switchState(menuScreen());
}

void LoadingState::onLoad() {
  if (failed_) return;
  // The music is left playing during the wait and is stopped only when the switch is due.
  if (stopMusic && brindlekit::BkG::sound && brindlekit::BkG::sound->music) brindlekit::BkG::sound->music->stop();
  brindlekit::BkG::switchState(target);
}

void LoadingState::beatHit() {
  MusicBeatState::beatHit();
  if (logo) logo->animation->play(std::string_view("bump"));
  // Flipped before it is read: it starts false, so the first beat makes it true and plays
  // "danceRight", the second "danceLeft".
  danceLeft = !danceLeft;
  if (duvDance) duvDance->animation->play(std::string_view(danceLeft ? "danceRight" : "danceLeft"));
}

void LoadingState::destroy() {
  MusicBeatState::destroy();
  // A load that completes after the switch must not switch again.
  if (callbacks) callbacks->callback = nullptr;
  // Dropped only after its callback is cleared, because the join can no longer be reached from
  // here afterwards.
  callbacks = nullptr;
}

}  // namespace beatwick
