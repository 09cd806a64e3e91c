/*
 * Runs one playback by forwarding to a host audio source, and keeps the channel alive while it is
 * heard. Starting puts a counted reference on a list shared by the channels; a stop, or the
 * source's completion callback, takes it off again and may thereby free the channel.
 */
#include "display/media/SoundChannel.h"

namespace display {

namespace {

std::vector<rt::Ref<SoundChannel>>& playingChannels() {
  static std::vector<rt::Ref<SoundChannel>> channels;
  return channels;
}

}  // namespace

SoundChannel::SoundChannel(rt::Ref<host::AudioSource> source) : source_(std::move(source)) {
  // The callback holds a plain pointer, since a counted one would make channel and source keep
  // each other alive. The destructor therefore has to clear it.
  source_->onComplete = [this] { completed(); };
}

SoundChannel::~SoundChannel() {
  if (source_) {
    source_->onComplete = nullptr;
    source_->stop();
  }
}

void SoundChannel::start(double startMs, int loops) {
  source_->play(startMs, loops);
  // leavePlaying() removes one entry, so a channel should have left the list before it is started
  // again.
  playingChannels().push_back(rt::refOf(this));
}

double SoundChannel::position() const { return source_->positionMs(); }
double SoundChannel::devicePosition() const { return source_->devicePositionMs(); }
double SoundChannel::mixPosition() const { return source_->mixPositionMs(); }
double SoundChannel::heardAheadOf(const SoundChannel& other) const { return source_->heardAheadOfMs(*other.source_); }
bool SoundChannel::moveBeside(const SoundChannel& leader) { return source_->moveBeside(*leader.source_); }

void SoundChannel::stop() {
  source_->stop();
  rt::Ref<SoundChannel> last = leavePlaying();  // may free this object on return
}

rt::Ref<SoundChannel> SoundChannel::leavePlaying() {
  auto& channels = playingChannels();
  for (auto it = channels.begin(); it != channels.end(); ++it) {
    if (it->get() == this) {
      // Moved out before the erase, so that erasing destroys an empty reference and cannot free
      // this channel in mid-loop.
      rt::Ref<SoundChannel> held = std::move(*it);
      channels.erase(it);
      return held;
    }
  }
  return nullptr;
}

rt::Ref<SoundTransform> SoundChannel::soundTransform() const {
  return rt::make<SoundTransform>(source_->volume(), source_->pan());
}

void SoundChannel::setSoundTransform(const rt::Ref<SoundTransform>& transform) {
  // A null transform leaves volume and pan as they are.
  if (transform) setVolumeAndPan(transform->volume, transform->pan);
}

void SoundChannel::setVolumeAndPan(double volume, double pan) {
  source_->setVolume(volume);
  source_->setPan(pan);
}

double SoundChannel::leftPeak() const { return source_->leftPeak(); }
double SoundChannel::rightPeak() const { return source_->rightPeak(); }

void SoundChannel::completed() {
  // Keep this object alive through the listeners, then let go of the
  // playing reference.
  rt::Ref<SoundChannel> keep = leavePlaying();
  Event event(SOUND_COMPLETE);
  dispatchEvent(event);
}

}  // namespace display
