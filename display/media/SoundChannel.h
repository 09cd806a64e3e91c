#pragma once
// One running playback of a Sound. Dispatches "soundComplete" when playback
// reaches its end (after all loops); `stop` ends it without the event.
//
// A playing channel is kept alive by the list of playing channels, as a sound
// that is heard must go on even when the caller dropped its reference; it
// leaves the list when it completes or is stopped, and the list lets go of
// whatever still plays when the program ends.
#include <string_view>

#include "display/events/EventDispatcher.h"
#include "display/media/SoundTransform.h"
#include "host/AudioSource.h"

namespace display {

class SoundChannel : public EventDispatcher {
 public:
  static constexpr std::string_view SOUND_COMPLETE = "soundComplete";

  explicit SoundChannel(rt::Ref<host::AudioSource> source);
  ~SoundChannel() override;

  // Playback position in milliseconds; after the end or a stop, where it
  // ended.
  double position() const;
  // The position as the device reports it, unsmoothed, and the position its
  // mixer has reached (see host::AudioSource): for comparing two channels
  // and for starting one beside another.
  double devicePosition() const;
  double mixPosition() const;
  // How far this channel is heard ahead of `other` (negative: behind), both
  // read together; and this channel moved to where `leader` is mixed, so
  // that the two are heard together (see host::AudioSource::moveBeside).
  double heardAheadOf(const SoundChannel& other) const;
  bool moveBeside(const SoundChannel& leader);
  void stop();
  bool isPlaying() const { return source_ && source_->isPlaying(); }

  // A copy of the current volume and pan.
  rt::Ref<SoundTransform> soundTransform() const;
  // Takes over the transform's volume and pan at once.
  void setSoundTransform(const rt::Ref<SoundTransform>& transform);
  void setVolumeAndPan(double volume, double pan);

  double leftPeak() const;
  double rightPeak() const;

  // Starts the source (silently, on the clock, when there is no audio
  // output) and keeps the channel on the list of playing channels.
  void start(double startMs, int loops);

 private:
  void completed();
  // Takes this channel off the list of playing channels; returns the
  // reference the list held (null when it was not on it).
  rt::Ref<SoundChannel> leavePlaying();

  rt::Ref<host::AudioSource> source_;
};

}  // namespace display
