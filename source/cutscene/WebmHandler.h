#pragma once
// Drives the one WebM player of the game: opens a video on it, plays,
// pauses and hides it, places it in the letterbox rectangle, and turns the
// player's events into the flags the cut-scene screen reads.
#include <vector>

#include "source/cutscene/IVideoHandler.h"
#include "source/cutscene/WebmIoFile.h"
#include "source/cutscene/WebmPlayer.h"

namespace beatwick {

class WebmHandler : public IVideoHandler {
 public:
  WebmHandler() = default;
  // Stops listening to the player, which may outlive the handler on the
  // display list.
  ~WebmHandler() override;

  rt::Ref<WebmPlayer> webm;
  rt::Ref<WebmIoFile> io;
  bool initialized = false;

  // Opens `vidPath` on a new player, listens to its events and hides it.
  // Throws rt::Error naming the file when the video cannot be opened.
  void makePlayer();
  // Opens `vidPath` on the existing player (this is how the one player
  // switches to another video). Throws like makePlayer.
  void updatePlayer();

  void play() override;
  void stop() override;
  void restart() override;
  void pause() override;
  void resume() override;
  void togglePause() override;
  void clearPause() override;
  void show() override;
  void hide() override;
  void alpha() override;
  void unalpha() override;
  void update(double elapsed) override;

  void onPlay() { played = true; }
  void onStop() { stopped = true; }
  void onRestart() { restarted = true; }
  void onEnd();

 private:
  std::vector<display::ListenerId> listeners_;
};

}  // namespace beatwick
