#pragma once
// The gate into play. loadAndSwitchState sets the asset level of the story
// week and switches at once. The screen itself (a bumping logo and a dancer)
// waits for the song's audio, the "shared" library and the week's library
// and a minimum display time before it switches; a load that fails is logged
// and the screen goes back to the menu instead of waiting for ever.
#include <functional>
#include <optional>
#include <string>

#include "brindlekit/BkSprite.h"
#include "brindlekit/BkState.h"
#include "host/AssetLibrary.h"
#include "host/Future.h"
#include "source/shell/MultiCallback.h"
#include "source/shell/MusicBeatState.h"
#include "source/song/Song.h"

namespace beatwick {

class LoadingState : public MusicBeatState {
 public:
  static constexpr double MIN_TIME = 1.0;
  static constexpr double FADE_TIME = 0.5;

  // How the screen loads; tests replace them with their own futures.
  struct Loaders {
    std::function<bool(const std::string& path)> hasSound;
    std::function<host::Future<bool>(const std::string& path)> loadSound;
    std::function<host::Future<rt::Ref<host::AssetLibrary>>(const std::string& id)> loadLibrary;
    std::function<host::Future<rt::Ref<host::AssetLibrary>>()> initSongsManifest;
  };
  static Loaders loaders;
  static Loaders defaultLoaders();
  // Where a failed load leads.
  static std::function<rt::Ref<brindlekit::BkState>()> menuScreen;

  // `storyWeek` and `song` are the play's story week and chart.
  static void loadAndSwitchState(const rt::Ref<brindlekit::BkState>& target, bool stopMusic, int storyWeek);
  static rt::Ref<brindlekit::BkState> getNextState(const rt::Ref<brindlekit::BkState>& target, bool stopMusic,
                                                   int storyWeek);
  static std::string getSongPath(const Song& song);
  static std::string getVocalPath(const Song& song);
  // Registers the "songs" library from its manifest without loading its assets.
  static host::Future<rt::Ref<host::AssetLibrary>> initSongsManifest();

  LoadingState(rt::Ref<brindlekit::BkState> target, bool stopMusic, rt::Ref<Song> song, int storyWeek);

  void create() override;
  void destroy() override;
  void beatHit() override;

  void checkLoadSong(const std::string& path);
  void checkLibrary(const std::string& library);
  void onLoad();

  rt::Ref<brindlekit::BkState> target;
  bool stopMusic = false;
  rt::Ref<MultiCallback> callbacks;
  rt::Ref<brindlekit::BkSprite> logo;
  rt::Ref<brindlekit::BkSprite> duvDance;
  bool danceLeft = false;

 private:
  void startLoading();
  void onLoadFailed(const std::string& what, const std::string& message);

  rt::Ref<Song> song_;
  int storyWeek_;
  bool failed_ = false;
};

}  // namespace beatwick
