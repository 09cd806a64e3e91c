#pragma once
// The video player of the cut-scenes: a bitmap of the display list showing
// the current picture of a WebM file. Pictures are decoded ahead on a thread
// of their own and shown on the display list's enter-frame event, each when
// the player's clock (the display clock, paused with the player) reaches its
// time; a picture whose time passed before it could be shown is dropped so
// the video keeps time. The player makes no sound: a cut-scene's sound track
// is played by the engine's sound system and kept in step with
// `renderedCount`.
//
// Events (plain display events, main thread): "play" when it starts or
// resumes playing, "stop" when it stops, "restart" on a restart and on every
// pause or resume, "complete" when the last picture has had its time (the
// player then stops itself, which sends "stop").
#include <cstdint>
#include <functional>
#include <memory>

#include "display/Bitmap.h"
#include "display/events/EventDispatcher.h"
#include "source/cutscene/WebmDecodeThread.h"
#include "source/cutscene/WebmIoFile.h"

namespace beatwick {

class WebmPlayer : public display::Bitmap {
 public:
  WebmPlayer();
  ~WebmPlayer() override;
  void construct() override;

  // Opens the reader's video, ready to play from its first picture; does not
  // start playing. The player never makes a sound of its own, whatever
  // `sound` says.
  void fuck(const rt::Ref<WebmIoFile>& io, bool sound);
  // Starts playing when not playing.
  void play();
  // When playing: stops, and sends "stop" unless `quiet`.
  void stop(bool quiet = false);
  // Back to the first picture and playing again ("restart", then "play").
  void restart();
  // false pauses (the count shown so far is kept aside and reads 0), true
  // resumes (the count comes back, the clock goes on from the pause).
  void changePlaying(bool playing);
  // Forgets the count kept aside by the last pause.
  void removePause();

  // Shows the picture due now; the enter-frame listener calls it.
  void advance();

  // Pictures shown (or passed) since the last restart; 0 while paused.
  int32_t renderedCount = 0;
  // Whether a picture was shown while playing since the video was opened.
  bool wasHitOnce = false;
  // Pictures whose time passed before they could be shown.
  int32_t droppedCount = 0;

  // The clock the player keeps time by, in milliseconds (the display clock
  // unless replaced).
  std::function<int32_t()> getTimer;

  bool playing() const { return playing_; }
  bool opened() const { return decoding_ != nullptr; }
  double frameRate() const;
  // Pictures decoded ahead and waiting.
  int ready() const;

  // The shown size; setting one scales the picture to it.
  double width() const;
  double height() const;
  void setWidth(double value);
  void setHeight(double value);

 private:
  double position() const;
  void show(const WebmDecodeThread::Picture& picture);
  void complete(int32_t total);
  void send(std::string_view type);

  std::unique_ptr<WebmDecodeThread> decoding_;
  display::ListenerId enterFrame_ = 0;
  bool playing_ = false;
  bool ended_ = false;
  int32_t savedCount_ = 0;
  // The clock: while playing, position = now − startedAt_; otherwise
  // position = heldAt_.
  double startedAt_ = 0;
  double heldAt_ = 0;
};

}  // namespace beatwick
