#include "display/media/SoundChannel.h"

namespace display {

SoundChannel::SoundChannel(rt::Ref<host::AudioSource> source) : source_(std::move(source)) {
  source_->onComplete = [this] { completed(); };
}

SoundChannel::~SoundChannel() {
  if (source_) {
    source_->onComplete = nullptr;
    source_->stop();
  }
}

bool SoundChannel::start(double startMs, int loops) {
  if (!source_->play(startMs, loops)) return false;
  selfWhilePlaying_ = rt::refOf(this);
  return true;
}

double SoundChannel::position() const { return source_->positionMs(); }

void SoundChannel::stop() {
  source_->stop();
  selfWhilePlaying_ = nullptr;  // may free this object: last statement
}

rt::Ref<SoundTransform> SoundChannel::soundTransform() const {
  return rt::make<SoundTransform>(source_->volume(), source_->pan());
}

void SoundChannel::setSoundTransform(const rt::Ref<SoundTransform>& transform) {
  if (!transform) return;
  source_->setVolume(transform->volume);
  source_->setPan(transform->pan);
}

double SoundChannel::leftPeak() const { return source_->leftPeak(); }
double SoundChannel::rightPeak() const { return source_->rightPeak(); }

void SoundChannel::completed() {
  // Keep this object alive through the listeners, then let go of the
  // playing reference.
  rt::Ref<SoundChannel> keep = std::move(selfWhilePlaying_);
  Event event(SOUND_COMPLETE);
  dispatchEvent(event);
}

}  // namespace display
