#pragma once
// A full-screen cut-scene: plays one video through the current video handler
// (which lies above the game), plays the video's own sound track through the
// engine's sound system and keeps it in step with the pictures shown, holds
// the game's music silent meanwhile, and then hands over to `transClass`.
// P pauses and resumes, RESET restarts, ACCEPT skips.
//
// Files of a video "x.webm": the video itself (a file-system path), the
// frame-count text asset "x.txt" and the optional sound asset "x.ogg". A
// missing video, frame-count file or video player skips the cut-scene to
// `transClass` with one message; a frame count of 0 (or no number) plays the
// sound without keeping it in step.
#include <cstdint>
#include <string>

#include "brindlekit/system/BkSound.h"
#include "brindlekit/text/BkText.h"
#include "source/shell/MusicBeatState.h"

namespace beatwick {

class IVideoHandler;

class VideoState : public MusicBeatState {
 public:
  // The most the sound may drift from the pictures before it is moved, in ms.
  static constexpr double kDriftLimit = 50;

  VideoState(const std::string& source, const rt::Ref<brindlekit::BkState>& toTrans);

  void create() override;
  void update(double elapsed) override;
  void destroy() override;

  std::string leSource;
  rt::Ref<brindlekit::BkState> transClass;
  rt::Ref<brindlekit::BkText> txt;
  double fuckingVolume = 1;
  bool notDone = true;
  rt::Ref<brindlekit::BkSound> vidSound;
  bool useSound = false;
  double soundMultiplier = 1;
  double prevSoundMultiplier = 1;
  int32_t videoFrames = 0;
  std::string defaultText;
  bool doShit = false;
  std::string pauseText = "Press P To Pause/Unpause";

  // The name of one of the video's companion files: ".webm" replaced by `ext`.
  std::string companion(const std::string& ext) const;
  // Whether the cut-scene was skipped for a missing file or player.
  bool skipped() const { return skipped_; }

 private:
  // The reason the video cannot play, or "" when it can.
  std::string missingPart();
  void skip(const std::string& reason);
  void readFrameCount();
  void startSound();
  void keepSoundInStep();
  void leave();
  void setMusicVolume(double volume);

  IVideoHandler* handler_ = nullptr;
  bool autoPauseBefore_ = true;
  bool skipped_ = false;
  bool musicMuted_ = false;
  bool left_ = false;
};

}  // namespace beatwick
