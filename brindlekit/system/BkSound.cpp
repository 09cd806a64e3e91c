#include "brindlekit/system/BkSound.h"

#include <algorithm>
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/system/BkSoundGroup.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/tweens/BkTween.h"
#include "brindlekit/tweens/misc/NumTween.h"
#include "display/media/Sound.h"
#include "display/media/SoundChannel.h"
#include "display/media/SoundTransform.h"
#include "runtime/Trace.h"

namespace brindlekit {

namespace {

std::string numberText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

}  // namespace

BkSound::BkSound() = default;

BkSound::~BkSound() {
  // A channel may outlive the sound (the platform keeps playing channels);
  // it must not call back into freed memory.
  cancelFade();
  detachChannel();
  if (_sound) {
    _sound->removeEventListener(display::Sound::ID3, _id3Listener);
    _sound->removeEventListener(display::Sound::COMPLETE, _loadListener);
  }
}

void BkSound::construct() {
  BkBasic::construct();
  reset();
}

// --- loading ---

BkSound* BkSound::loadEmbedded(const BkSoundAsset& asset, bool newLooped, bool newAutoDestroy, Callback complete) {
  if (asset.isNone()) return this;
  cleanup(true);
  if (asset.sound) {
    _sound = asset.sound;
  } else if (asset.factory) {
    _sound = asset.factory();
  } else if (asset.id) {
    _sound = SoundFrontEnd::cache(*asset.id);  // a missing sound is reported there and stays silent
  }
  return init(newLooped, newAutoDestroy, std::move(complete));
}

BkSound* BkSound::loadStream(const std::string& url, bool newLooped, bool newAutoDestroy, Callback complete,
                             Callback onLoad) {
  cleanup(true);
  _sound = rt::make<display::Sound>();
  display::Sound* data = _sound.get();
  _id3Listener = _sound->addEventListener(display::Sound::ID3, [this, data](display::Event&) {
    name = data->id3().songName;
    artist = data->id3().artist;
    data->removeEventListener(display::Sound::ID3, _id3Listener);
  });
  _loadListener = _sound->addEventListener(display::Sound::COMPLETE, [this, data, onLoad](display::Event&) {
    data->removeEventListener(display::Sound::COMPLETE, _loadListener);
    // The sound may have been reloaded meanwhile: only its current data counts.
    if (_sound.get() != data) return;
    _length = data->length();
    if (onLoad) onLoad();
  });
  // Set up before loading: the platform may finish the load (and run onLoad,
  // which may play the sound) before load returns.
  init(newLooped, newAutoDestroy, std::move(complete));
  rt::Ref<display::Sound> loading = _sound;  // a callback may reload the sound meanwhile
  try {
    loading->load(url);
  } catch (const std::exception& error) {
    RT_TRACE(error.what());
  }
  return this;
}

BkSound* BkSound::init(bool newLooped, bool newAutoDestroy, Callback complete) {
  looped = newLooped;
  autoDestroy = newAutoDestroy;
  updateTransform();
  exists = true;
  onComplete = std::move(complete);
  _length = _sound ? _sound->length() : 0;
  endTime = _length;
  return this;
}

BkSound* BkSound::proximity(double newX, double newY, const rt::Ref<BkObject>& target, double radius, bool pan) {
  x = newX;
  y = newY;
  _target = target;
  _radius = radius;
  _proximityPan = pan;
  return this;
}

// --- playback ---

BkSound* BkSound::play(bool forceRestart, double startTime, std::optional<double> newEndTime) {
  if (!exists) return this;
  if (forceRestart) {
    cleanup(false, true);
  } else if (_channel) {
    return this;
  }
  if (_paused) {
    resume();
  } else {
    startSound(startTime);
  }
  endTime = newEndTime;
  return this;
}

BkSound* BkSound::resume() {
  if (_paused) startSound(_time);
  return this;
}

BkSound* BkSound::pause() {
  if (!_channel) return this;
  _time = channelTime();
  _paused = true;
  cleanup(false, false);
  return this;
}

BkSound* BkSound::stop() {
  cleanup(autoDestroy, true);
  return this;
}

void BkSound::startSound(double startTime) {
  if (!_sound) return;
  _time = startTime;
  _startedAt = startTime;
  _paused = false;
  _channel = _sound->play(_time, 0, _transform);
  if (_channel) {
    _channelListener = _channel->addEventListener(display::SoundChannel::SOUND_COMPLETE,
                                                  [this](display::Event&) { stopped(); });
    active = true;
  } else {
    exists = false;
    active = false;
  }
}

void BkSound::stopped() {
  // Keeps the sound, its channel (which is dispatching the completion) and
  // the running function alive through a callback that may destroy the
  // sound or drop its last reference.
  rt::Ref<BkSound> self(this);
  rt::Ref<display::SoundChannel> channel = _channel;
  if (std::function<void()> callback = onComplete) callback();
  if (looped) {
    cleanup(false, true);
    if (exists) startSound(loopTime);
  } else {
    cleanup(autoDestroy, true);
  }
}

void BkSound::detachChannel() {
  if (!_channel) return;
  _channel->removeEventListener(display::SoundChannel::SOUND_COMPLETE, _channelListener);
  _channel->stop();
  _channel = nullptr;
}

void BkSound::cleanup(bool destroySound, bool resetPosition) {
  if (destroySound) {
    reset();
    return;
  }
  detachChannel();
  active = false;
  if (resetPosition) {
    _time = 0;
    _paused = false;
  }
}

// --- per step ---

double BkSound::channelTime() const {
  // Never before where it was started (the channel's position is, until the
  // start is heard): a sound's time does not go back when it resumes.
  return std::max(_startedAt, _channel->position());
}

void BkSound::update(double) {
  if (!_channel) return;
  _time = channelTime();
  double factor = 1;
  if (_target) {
    const double dx = _target->x - x;
    const double dy = _target->y - y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // A range of 0 or less would divide by zero and hand NaN to the mixer:
    // such a sound is only heard at its own point, straight ahead.
    const bool hasRange = _radius > 0;
    factor = hasRange ? 1 - std::clamp(distance / _radius, 0.0, 1.0) : (distance == 0 ? 1.0 : 0.0);
    if (_proximityPan && _transform) {
      _transform->pan = hasRange ? std::clamp((x - _target->x) / _radius, -1.0, 1.0) : 0.0;
    }
  }
  _volumeAdjust = factor;
  updateTransform();
  if (!_channel) return;
  const double volume = _transform ? _transform->volume : 0;
  if (volume > 0) {
    amplitudeLeft = _channel->leftPeak() / volume;
    amplitudeRight = _channel->rightPeak() / volume;
    amplitude = (amplitudeLeft + amplitudeRight) * 0.5;
  } else {
    amplitude = amplitudeLeft = amplitudeRight = 0;
  }
  if (endTime && _time >= *endTime) stopped();
}

void BkSound::updateTransform() {
  // A destroyed sound has no transform until it is loaded again.
  if (!_transform) return;
  const SoundFrontEnd* front = BkG::sound.get();
  const double master = front ? (front->muted ? 0.0 : 1.0) * front->volume : 1.0;
  const double groupVolume = _group ? _group->volume : 1.0;
  _transform->volume = master * groupVolume * _volume * _volumeAdjust;
  if (_channel) _channel->setSoundTransform(_transform);
}

// --- properties ---

double BkSound::get_pan() const { return _transform ? _transform->pan : 0; }

double BkSound::set_pan(double value) {
  if (_transform) _transform->pan = value;
  return value;
}

double BkSound::set_volume(double value) {
  _volume = std::clamp(value, 0.0, 1.0);
  updateTransform();
  return value;
}

double BkSound::set_time(double value) {
  if (_channel) {
    cleanup(false, true);
    startSound(value);
  }
  _time = value;
  return value;
}

BkSoundGroup* BkSound::set_group(BkSoundGroup* group) {
  if (group == _group) return group;
  BkSoundGroup* old = _group;
  // Stored first: the group's add/remove call back here and find it done.
  _group = group;
  if (old) old->remove(rt::Ref<BkSound>(this));
  if (group) group->add(rt::Ref<BkSound>(this));
  updateTransform();
  return group;
}

// --- fades ---

void BkSound::cancelFade() {
  if (!fadeTween) return;
  fadeTween->cancel();
  fadeTween = nullptr;
}

BkSound* BkSound::startFade(double from, double to, double duration, FadeCallback complete) {
  cancelFade();
  TweenOptions options;
  options.onComplete = std::move(complete);
  // The sound cancels its fade when it is destroyed or freed, so the tween
  // never calls a sound that is gone.
  fadeTween = BkTween::num(from, to, duration, options, [this](double value) { volumeTween(value); });
  return this;
}

BkSound* BkSound::fadeOut(double duration, double to, FadeCallback complete) {
  return startFade(_volume, to, duration, std::move(complete));
}

BkSound* BkSound::fadeIn(double duration, double from, double to, FadeCallback complete) {
  if (!_channel) play();
  return startFade(from, to, duration, std::move(complete));
}

// --- focus ---

void BkSound::onFocusLost() {
  _alreadyPaused = _paused;
  pause();
}

void BkSound::onFocus() {
  if (!_alreadyPaused) resume();
}

// --- life ---

void BkSound::releasePlayback() {
  _transform = nullptr;
  exists = false;
  active = false;
  _target = nullptr;
  name.reset();
  artist.reset();
  detachChannel();
  if (_sound) {
    _sound->removeEventListener(display::Sound::ID3, _id3Listener);
    _sound->removeEventListener(display::Sound::COMPLETE, _loadListener);
    _sound = nullptr;
  }
  onComplete = nullptr;
}

void BkSound::reset() {
  releasePlayback();
  BkBasic::destroy();
  x = y = 0;
  _time = 0;
  _paused = false;
  _volume = 1;
  _volumeAdjust = 1;
  looped = false;
  loopTime = 0;
  endTime = 0.0;
  _target = nullptr;
  _radius = 0;
  _proximityPan = false;
  visible = false;
  amplitude = amplitudeLeft = amplitudeRight = 0;
  autoDestroy = false;
  if (!_transform) _transform = rt::make<display::SoundTransform>();
  _transform->pan = 0;
}

void BkSound::destroy() {
  cancelFade();
  if (_group) set_group(nullptr);
  releasePlayback();
  BkBasic::destroy();
}

void BkSound::kill() {
  BkBasic::kill();
  cleanup(false, true);
}

std::string BkSound::toString() const {
  return std::string("(playing: ") + (get_playing() ? "true" : "false") + " | time: " + numberText(_time) +
         " | length: " + numberText(_length) + " | volume: " + numberText(_volume) + ")";
}

}  // namespace brindlekit
