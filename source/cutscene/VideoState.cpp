/*
 * Runs one cut-scene from set-up to hand-over. create first checks that the video can play, then
 * silences the music, starts the sound track and starts the video; update afterwards moves the
 * sound after the pictures, reads the keys and reacts to the flags the handler raised since the
 * last frame. A missing part or a video that will not open ends in skip, a finished or accepted
 * one in update, and both go through leave, which restores auto-pause and switches the state once.
 * The music volume and auto-pause are shared with the whole engine, so their old values are kept
 * here until then.
 */
#include "source/cutscene/VideoState.h"

#include <algorithm>
#include <filesystem>

#include "brindlekit/BkG.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/input/keyboard/BkKeyList.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "host/Assets.h"
#include "runtime/Error.h"
#include "runtime/Std.h"
#include "runtime/Trace.h"
#include "source/cutscene/GlobalVideo.h"
#include "source/cutscene/IVideoHandler.h"
#include "source/cutscene/WebmHandler.h"

namespace beatwick {

using brindlekit::BkG;

VideoState::VideoState(const std::string& source, const rt::Ref<brindlekit::BkState>& toTrans)
    : leSource(source), transClass(toTrans) {}

// Replaces every ".webm", not just the last: "a.webm" with ".ogg" gives "a.ogg". The search goes
// on behind the inserted text, so an `ext` that itself contains ".webm" cannot loop forever. A
// name without ".webm" comes back unchanged.
std::string VideoState::companion(const std::string& ext) const {
  std::string name = leSource;
  const std::string webm = ".webm";
  for (size_t at = name.find(webm); at != std::string::npos; at = name.find(webm, at + ext.size())) {
    name.replace(at, webm.size(), ext);
  }
  return name;
}

void VideoState::create() {
  MusicBeatState::create();
  // Saved before the check below, because skip reaches leave, which writes this value back.
  autoPauseBefore_ = BkG::autoPause;
  const std::string missing = missingPart();
  if (!missing.empty()) {
    skip(missing);
    return;
  }
  BkG::autoPause = false;
  doShit = false;
  if (GlobalVideo::isWebm) readFrameCount();
  // The volume has to be read before the music is set to 0, or the end of the cut-scene would
  // restore silence.
  if (BkG::sound && BkG::sound->music) fuckingVolume = BkG::sound->music->get_volume();
  setMusicVolume(0);
  musicMuted_ = true;

  auto background = rt::make<brindlekit::BkSprite>(0, 0);
  background->makeGraphic(BkG::width, BkG::height, 0xFF000000u);
  add(background);

  defaultText =
      "If Your On HTML5\nTap Anything...\nThe Bottom Text Indicates If You\nAre Using HTML5...\n\n"
      "You Are Not Using HTML5...\nThe Video Didnt Load!";
  txt = rt::make<brindlekit::BkText>(0, 0, BkG::width, defaultText, 32);
  txt->setFormat("VCR OSD Mono", 32, 0xFFFFFFFFu, "center");
  txt->screenCenter();
  add(txt);

  if (GlobalVideo::isWebm) startSound();

  handler_->source(leSource);
  handler_->clearPause();
  if (GlobalVideo::isWebm) {
    try {
      // The cast relies on isWebm being true only while the handler is a WebmHandler. A file that
      // exists but does not open as a video throws here, after the sound has started, so skip has
      // to stop the sound too.
      static_cast<WebmHandler*>(handler_)->updatePlayer();
    } catch (const rt::Error& error) {
      skip(error.message());
      return;
    }
  }
  handler_->show();
  if (GlobalVideo::isWebm) {
    handler_->restart();
  } else {
    handler_->play();
  }
  if (useSound) vidSound->set_time(vidSound->get_length() * soundMultiplier);
  doShit = true;
}

// Also sets handler_, which create and skip use afterwards. The first missing part decides the
// reason.
std::string VideoState::missingPart() {
  handler_ = GlobalVideo::get();
  if (!handler_) return "no video player";
  if (!std::filesystem::is_regular_file(leSource)) return "the video file is missing";
  if (GlobalVideo::isWebm && !host::Assets::exists(companion(".txt"), host::AssetType::TEXT)) {
    return "its frame-count file \"" + companion(".txt") + "\" is missing";
  }
  return "";
}

// The one message of a skipped cut-scene; the music gets its volume back and
// auto-pause its setting.
void VideoState::skip(const std::string& reason) {
  RT_TRACE("Skipping the cut-scene \"" + leSource + "\": " + reason);
  skipped_ = true;
  notDone = false;
  // A skip before the music was silenced must leave its volume alone: fuckingVolume would still be
  // the default 1, not the music's own value.
  if (musicMuted_) setMusicVolume(fuckingVolume);
  if (vidSound) {
    vidSound->stop();
    vidSound = nullptr;
  }
  useSound = false;
  if (handler_) handler_->hide();
  leave();
}

void VideoState::readFrameCount() {
  const std::optional<int32_t> count = rt::Std::parseInt(host::Assets::getText(companion(".txt")));
  // No number gives 0, which makes keepSoundInStep return at once and also avoids a division by
  // zero there.
  videoFrames = count.value_or(0);
}

void VideoState::startSound() {
  const std::string id = companion(".ogg");
  // The sound is optional and may be listed under either asset type. Without it useSound stays
  // false and vidSound stays null.
  if (!host::Assets::exists(id, host::AssetType::MUSIC) && !host::Assets::exists(id, host::AssetType::SOUND)) return;
  useSound = true;
  // Kept (not destroyed when it ends), so a restart after the sound's end
  // still has a sound to resume; the screen switch destroys it.
  vidSound = BkG::sound->play(id, 1, false, nullptr, false, nullptr);
}

void VideoState::update(double elapsed) {
  MusicBeatState::update(elapsed);
  // A skipped cut-scene may have no handler, so nothing below may run for it.
  if (skipped_) return;
  if (useSound) keepSoundInStep();
  // Set again on each frame, so a volume raised elsewhere does not last while the video runs.
  if (notDone) setMusicVolume(0);
  handler_->update(elapsed);

  const rt::Ref<Controls> controls = get_controls();
  if (controls && controls->RESET()) handler_->restart();
  if (BkG::keys && BkG::keys->justPressed->get_P()) {
    txt->set_text(pauseText);
    RT_TRACE("PRESSED PAUSE");
    handler_->togglePause();
    // togglePause has already flipped the flag, so this reads the new state.
    if (handler_->paused) {
      handler_->alpha();
    } else {
      handler_->unalpha();
      txt->set_text(defaultText);
    }
  }
  const bool accept = controls && controls->ACCEPT();
  // A stop alone hides the video but does not leave; leaving takes ACCEPT or the end of the video.
  if (accept || handler_->ended || handler_->stopped) {
    txt->set_visible(false);
    handler_->hide();
    handler_->stop();
  }
  if (accept || handler_->ended) {
    notDone = false;
    setMusicVolume(fuckingVolume);
    txt->set_text(pauseText);
    leave();
  }
  // The flags last for one update. A RESET above raises restarted and played at once through the
  // player's events, so the video is shown again in this same frame, and then all four are cleared
  // so that none is handled twice.
  if (handler_->played || handler_->restarted) handler_->show();
  handler_->restarted = false;
  handler_->played = false;
  handler_->stopped = false;
  handler_->ended = false;
}

// The sound follows the share of pictures shown: it is moved when it drifts
// by kDriftLimit or more, paused at 0 when the video reports no pictures
// (paused or just restarted) and resumed at the video's place when pictures
// come again. Without a frame count there is no share to follow.
void VideoState::keepSoundInStep() {
  if (videoFrames <= 0 || !GlobalVideo::webm || !GlobalVideo::webm->webm) return;
  const WebmPlayer& player = *GlobalVideo::webm->webm;
  const bool hit = player.wasHitOnce;
  // With 150 of 300 pictures shown the share is 0.5, so a sound of 10000 ms belongs at 5000 and is
  // moved at 4950 or less and at 5050 or more. The clamp covers a video with more pictures than
  // its text file states.
  soundMultiplier = std::clamp(static_cast<double>(player.renderedCount) / videoFrames, 0.0, 1.0);
  if (doShit) {
    const double target = soundMultiplier * vidSound->get_length();
    const double time = vidSound->get_time();
    if (time >= target + kDriftLimit || time <= target - kDriftLimit) vidSound->set_time(target);
  }
  // Before the first picture a count of 0 does not mean a pause. Comparing with the previous share
  // makes pause and resume run once for each change instead of on every frame.
  if (hit) {
    if (soundMultiplier == 0 && prevSoundMultiplier != 0) {
      vidSound->pause();
      vidSound->set_time(0);
    }
    if (soundMultiplier != 0 && prevSoundMultiplier == 0) {
      vidSound->resume();
      vidSound->set_time(vidSound->get_length() * soundMultiplier);
    }
    prevSoundMultiplier = soundMultiplier;
  }
}

void VideoState::leave() {
  // A second call must not switch the state again.
  if (left_) return;
  left_ = true;
  BkG::autoPause = autoPauseBefore_;
  BkG::switchState(transClass);
}

void VideoState::setMusicVolume(double volume) {
  if (BkG::sound && BkG::sound->music) BkG::sound->music->set_volume(volume);
}

void VideoState::destroy() {
  if (vidSound) vidSound->stop();
  vidSound = nullptr;
  MusicBeatState::destroy();
}

}  // namespace beatwick
