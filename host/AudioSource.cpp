#include "host/AudioSource.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "host/Application.h"
#include "host/AudioDevice.h"

namespace host {

namespace {

LPALGETSOURCEI64VSOFT sourceLatencyQuery() {
  static LPALGETSOURCEI64VSOFT query = [] {
    if (!AudioDevice::instance().hasSourceLatency()) return LPALGETSOURCEI64VSOFT(nullptr);
    return reinterpret_cast<LPALGETSOURCEI64VSOFT>(alGetProcAddress("alGetSourcei64vSOFT"));
  }();
  return query;
}

float peakOf(const int16_t* samples, int frames, int channels, int channel) {
  int peak = 0;
  for (int i = 0; i < frames; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i * channels + channel])));
  return peak / 32768.0f;
}

// The time a silent playback runs on: the application's clock (which tests
// may drive by hand), or the steady clock when there is no application.
double clockNowMs() {
  if (Application* application = Application::current()) return application->timeMs();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

AudioSource::AudioSource(rt::Ref<AudioBuffer> buffer) : buffer_(buffer), decoder_(buffer, kPieceFrames) {}

AudioSource::~AudioSource() { releaseAl(); }

void AudioSource::play(double startMs, int loops) {
  releaseAl();
  playing_ = false;
  silent_ = false;
  if (!playOnDevice(startMs, loops)) playSilently(startMs, loops);
}

void AudioSource::playSilently(double startMs, int loops) {
  releaseAl();
  silent_ = true;
  silentPlayback_.start(startMs, buffer_->lengthMs(), loops, clockNowMs());
  endMs_ = silentPlayback_.endMs();
  playing_ = true;
  AudioDevice::instance().add(this);
}

bool AudioSource::playOnDevice(double startMs, int loops) {
  AudioDevice& device = AudioDevice::instance();
  if (!device.isAvailable()) return false;
  int rate = buffer_->sampleRate();
  int64_t startFrame = static_cast<int64_t>(std::llround(std::max(0.0, startMs) * rate / 1000.0));
  decoder_.start(startFrame, loops);
  endMs_ = std::min<double>(startFrame, buffer_->frameCount()) * 1000.0 / rate;

  alGetError();
  alGenSources(1, &source_);
  alGenBuffers(kRingSize, alBuffers_.data());
  if (alGetError() != AL_NO_ERROR) {
    releaseAl();
    return false;
  }
  alSourcef(source_, AL_GAIN, static_cast<float>(volume_));
  alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
  applyPan();
  queuedCount_ = 0;
  pieceHead_ = 0;
  retiredCount_ = 0;
  startMs_ = endMs_;
  // Taken from the back, so the opening pieces go into the buffers in order.
  std::reverse_copy(alBuffers_.begin(), alBuffers_.end(), freeBuffers_.begin());
  freeCount_ = kRingSize;
  queueReadyPieces();
  playing_ = true;
  clock_.reset(startMs_);
  device.add(this);
  if (queuedCount_ == 0) {
    // Nothing to play (empty sound or a start at its end): complete at once
    // on the next update, like a sound that ended immediately.
    return true;
  }
  alSourcePlay(source_);
  return true;
}

void AudioSource::queueReadyPieces() {
  while (freeCount_ > 0) {
    PieceDecoder::Piece* decoded = decoder_.front();
    if (!decoded) return;
    queuePiece(freeBuffers_[--freeCount_], *decoded);
    decoder_.pop();
  }
}

void AudioSource::queuePiece(unsigned alBuffer, PieceDecoder::Piece& decoded) {
  Piece piece;
  piece.startFrame = decoded.startFrame;
  const int frames = decoded.frames;
  int16_t* samples = decoded.samples.data();
  const int channels = buffer_->channels();
  if (channels == 2 && pan_ != 0) {
    // Stereo data is panned by weighting its channels (OpenAL only places
    // mono sources); the change is heard once the queued pieces have played.
    float left = static_cast<float>(std::min(1.0, 1.0 - pan_));
    float right = static_cast<float>(std::min(1.0, 1.0 + pan_));
    for (int i = 0; i < frames; ++i) {
      samples[i * 2] = static_cast<int16_t>(samples[i * 2] * left);
      samples[i * 2 + 1] = static_cast<int16_t>(samples[i * 2 + 1] * right);
    }
  }
  piece.frames = frames;
  piece.leftPeak = peakOf(samples, frames, channels, 0);
  piece.rightPeak = channels == 2 ? peakOf(samples, frames, channels, 1) : piece.leftPeak;
  ALenum format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(alBuffer, format, samples, frames * channels * 2, buffer_->sampleRate());
  alSourceQueueBuffers(source_, 1, &alBuffer);
  pieces_[(pieceHead_ + queuedCount_) % kRingSize] = piece;
  ++queuedCount_;
  endMs_ = (piece.startFrame + frames) * 1000.0 / buffer_->sampleRate();
}

void AudioSource::update() {
  if (!playing_) return;
  rt::Ref<AudioSource> keepAlive(this);  // onComplete may drop the last owner
  if (silent_) {
    if (silentPlayback_.finished(clockNowMs())) finish();
    return;
  }
  refill();
  if (queuedCount_ == 0) {
    // An empty queue is the end only once the decoder has nothing more; else
    // it is behind, and its next piece plays when it is ready.
    if (decoder_.finished()) finish();
    return;
  }
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  // The ring ran dry during a long frame: carry on from where it stopped.
  if (state != AL_PLAYING) alSourcePlay(source_);
}

void AudioSource::refill() {
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0; --processed) {
    unsigned alBuffer = 0;
    alSourceUnqueueBuffers(source_, 1, &alBuffer);
    retired_[1] = retired_[0];
    retired_[0] = pieces_[pieceHead_];
    retiredCount_ = std::min(retiredCount_ + 1, 2);
    pieceHead_ = (pieceHead_ + 1) % kRingSize;
    --queuedCount_;
    freeBuffers_[freeCount_++] = alBuffer;
  }
  queueReadyPieces();
}

void AudioSource::finish() {
  playing_ = false;
  releaseAl();
  // A copy: the callback may make its owner drop this source's callback.
  if (std::function<void()> callback = onComplete) callback();
}

void AudioSource::stop() {
  if (!playing_) return;
  // Stopped before its start was heard, it ended at its start.
  endMs_ = std::max(positionMs(), startMs_);
  playing_ = false;
  releaseAl();
}

void AudioSource::releaseAl() {
  AudioDevice::instance().remove(this);
  decoder_.halt();
  if (source_) {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    source_ = 0;
  }
  if (alBuffers_[0]) {
    alDeleteBuffers(kRingSize, alBuffers_.data());
    alBuffers_.fill(0);
  }
  queuedCount_ = 0;
  pieceHead_ = 0;
  freeCount_ = 0;
}

double AudioSource::queuePositionMs(bool heard, int64_t* mixClockNs) const {
  const double rate = buffer_->sampleRate();
  // A source that ran dry (its refill came late) has played every queued
  // piece and waits for the next update to carry on. Its offset reads 0 while
  // it waits, which would map to a piece heard long ago.
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state == AL_STOPPED) return endMs_;
  double offsetFrames = 0;
  double latencyFrames = 0;
  if (LPALGETSOURCEI64VSOFT query = sourceLatencyQuery()) {
    ALint64SOFT values[2] = {0, 0};
    query(source_, AL_SAMPLE_OFFSET_LATENCY_SOFT, values);
    if (mixClockNs) *mixClockNs = mixClockOf(values[0]);
    offsetFrames = static_cast<double>(values[0]) / 4294967296.0;
    latencyFrames = static_cast<double>(values[1]) / 1e9 * rate;
    AudioDevice::instance().noteOutputLatency(static_cast<double>(values[1]) / 1e6);
  } else {
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    offsetFrames = offset;
  }
  return mappedPositionMs(heard ? offsetFrames - latencyFrames : offsetFrames);
}

int64_t AudioSource::mixClockOf(int64_t offset) const {
  if (!AudioDevice::instance().hasDeviceClock()) return 0;
  ALint64SOFT values[2] = {0, 0};
  sourceLatencyQuery()(source_, AL_SAMPLE_OFFSET_CLOCK_SOFT, values);
  // A mix between the two reads: the offset read is not the one this clock
  // goes with.
  return values[0] == offset ? values[1] : 0;
}

double AudioSource::mappedPositionMs(double frames) const {
  const double rate = buffer_->sampleRate();
  if (frames < 0) {
    // Still hearing pieces already taken off the queue.
    for (int i = 0; i < retiredCount_; ++i) {
      frames += retired_[i].frames;
      if (frames >= 0) return (retired_[i].startFrame + frames) * 1000.0 / rate;
    }
    // Nothing of this playback heard yet: the start lies that much ahead.
    if (retiredCount_ == 0) return startMs_ + frames * 1000.0 / rate;
    return retired_[retiredCount_ - 1].startFrame * 1000.0 / rate;
  }
  for (int i = 0; i < queuedCount_; ++i) {
    const Piece& piece = pieces_[(pieceHead_ + i) % kRingSize];
    if (frames < piece.frames) return (piece.startFrame + frames) * 1000.0 / rate;
    frames -= piece.frames;
  }
  return endMs_;
}

double AudioSource::devicePositionMs() const {
  if (silent_ && playing_) return silentPlayback_.positionMs(clockNowMs());
  if (!playing_ || queuedCount_ == 0) return endMs_;
  return queuePositionMs(true);
}

double AudioSource::mixPositionMs() const {
  if (silent_ && playing_) return silentPlayback_.positionMs(clockNowMs());
  if (!playing_ || queuedCount_ == 0) return endMs_;
  return queuePositionMs(false);
}

double AudioSource::aheadOfMs(const AudioSource& other, double (AudioSource::*read)() const) const {
  double otherMs = (other.*read)();
  double ownMs = (this->*read)();
  const double otherAfterMs = (other.*read)();
  if (otherAfterMs != otherMs) {
    otherMs = otherAfterMs;
    ownMs = (this->*read)();
  }
  return ownMs - otherMs;
}

double AudioSource::heardAheadOfMs(const AudioSource& other) const {
  return aheadOfMs(other, &AudioSource::devicePositionMs);
}

double AudioSource::mixedAheadOfMs(const AudioSource& other) const {
  return aheadOfMs(other, &AudioSource::mixPositionMs);
}

bool AudioSource::moveBeside(const AudioSource& leader) {
  if (!playsOnDevice() || !leader.playsOnDevice()) return false;
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING) return false;
  // One reading of both, then the move: the mixer takes a new offset from
  // its next mix on, where the leader goes on from the offset just read.
  const double rate = buffer_->sampleRate();
  const double behindFrames = -mixedAheadOfMs(leader) * rate / 1000.0;
  ALint offset = 0;
  alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
  int64_t queuedFrames = 0;
  for (int i = 0; i < queuedCount_; ++i) queuedFrames += pieces_[(pieceHead_ + i) % kRingSize].frames;
  const int64_t target = offset + std::llround(behindFrames);
  if (target < 0 || target >= queuedFrames) return false;
  if (target == offset) return true;
  alGetError();
  alSourcei(source_, AL_SAMPLE_OFFSET, static_cast<ALint>(target));
  return alGetError() == AL_NO_ERROR;
}

double AudioSource::positionMs() const {
  if (silent_ && playing_) return silentPlayback_.positionMs(clockNowMs());
  if (!playing_ || queuedCount_ == 0) return endMs_;
  double nowMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
  int64_t mixClockNs = 0;
  const double heardMs = queuePositionMs(true, &mixClockNs);
  AudioDevice& device = AudioDevice::instance();
  // The mix this position came with may have been seen sooner than now.
  const double stepSeenMs = mixClockNs != 0 ? device.mixSeenAtMs(mixClockNs, nowMs) : nowMs;
  double position = clock_.update(heardMs, nowMs, device.mixPeriodMs(), stepSeenMs);
  // Before the start is heard the position lies before it (below 0 for a
  // start at 0), so that what is timed on it is timed on what is heard.
  return std::min(position, buffer_->lengthMs());
}

void AudioSource::setVolume(double volume) {
  volume_ = std::clamp(volume, 0.0, 1.0);
  if (source_) alSourcef(source_, AL_GAIN, static_cast<float>(volume_));
}

void AudioSource::setPan(double pan) {
  pan_ = std::clamp(pan, -1.0, 1.0);
  if (source_) applyPan();
}

void AudioSource::applyPan() {
  // A mono source placed on the unit circle in front of the listener.
  float x = static_cast<float>(pan_);
  float z = -std::sqrt(std::max(0.0f, 1.0f - x * x));
  alSource3f(source_, AL_POSITION, x, 0, z);
}

double AudioSource::leftPeak() const {
  return playing_ && queuedCount_ > 0 ? pieces_[pieceHead_].leftPeak * volume_ : 0;
}

double AudioSource::rightPeak() const {
  return playing_ && queuedCount_ > 0 ? pieces_[pieceHead_].rightPeak * volume_ : 0;
}

}  // namespace host
