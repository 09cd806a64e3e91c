#pragma once
// The stream-based video handler. This platform has no stream player, so
// its stream calls have no effect: it keeps its flags and the display
// settings of its (empty) video object. Nothing in the game creates one; it
// stays available as the other kind GlobalVideo can hold.
#include "display/Bitmap.h"
#include "runtime/Dynamic.h"
#include "source/cutscene/IVideoHandler.h"

namespace beatwick {

class VideoHandler : public IVideoHandler {
 public:
  // The size of a new video object.
  static constexpr int kDefaultWidth = 320;
  static constexpr int kDefaultHeight = 240;

  VideoHandler() = default;

  // Always null here: this platform has no stream to attach.
  rt::Ref<rt::Object> netStream;
  rt::Ref<display::Bitmap> video;
  // When true, stopping does not set `stopped`.
  bool ignoreShit = false;

  // Makes the video object, invisible.
  void init1();
  void init2() {}
  // Sizes the video to the game once the stream knows its video.
  void client_onMetaData(const rt::Dynamic& metadata);
  // Status and error reports of the stream: `info` is the event's info
  // object, whose "code" names what happened.
  void netConnection_onNetStatus(const rt::Dynamic& info);
  void netStream_onAsyncError(const rt::Dynamic& error);
  void onPlay(const rt::Dynamic& info);
  void onEnd(const rt::Dynamic& info);
  void onStop();
  void onRestart() { restarted = true; }

  void play() override;
  void stop() override;
  void restart() override;
  void pause() override { paused = true; }
  void resume() override { paused = false; }
  void togglePause() override { paused = !paused; }
  void clearPause() override { paused = false; }
  void show() override;
  void hide() override;
  void alpha() override;
  void unalpha() override;
  void update(double elapsed) override;
};

}  // namespace beatwick
