#include "display/media/Sound.h"

#include <fstream>
#include <iterator>

#include "host/AudioSource.h"
#include "runtime/Error.h"

namespace display {

Sound::Sound(rt::Ref<host::AudioBuffer> buffer) : buffer_(std::move(buffer)) {
  if (buffer_) id3_ = ID3Info{buffer_->title(), buffer_->artist()};
}

rt::Ref<Sound> Sound::fromAudioBuffer(rt::Ref<host::AudioBuffer> buffer) {
  if (!buffer) return nullptr;
  return rt::make<Sound>(std::move(buffer));
}

int Sound::length() const { return buffer_ ? static_cast<int>(buffer_->lengthMs()) : 0; }

void Sound::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw rt::Error("Cannot open sound file " + path);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  buffer_ = host::AudioBuffer::fromOgg(std::move(bytes), path, true);
  spare_ = nullptr;
  id3_ = ID3Info{buffer_->title(), buffer_->artist()};
  rt::Ref<Sound> keep = rt::refOf(this);  // a listener may drop the last reference
  Event id3(ID3);
  dispatchEvent(id3);
  Event complete(COMPLETE);
  dispatchEvent(complete);
}

void Sound::close() {
  buffer_ = nullptr;
  spare_ = nullptr;
}

rt::Ref<SoundChannel> Sound::play(double startTime, int loops, const rt::Ref<SoundTransform>& transform) {
  if (!buffer_) return nullptr;
  // The last playback, when it is over and nobody holds it any more, plays
  // again: a sound stopped and restarted (a song's voices put back in time
  // with the music) makes no new source, decoder or decoding thread.
  const bool reusable = spare_ && spare_->refCount() == 1 && !spare_->isPlaying() &&
                        !spare_->hasEventListener(SoundChannel::SOUND_COMPLETE);
  if (!reusable) spare_ = rt::make<SoundChannel>(rt::make<host::AudioSource>(buffer_));
  rt::Ref<SoundChannel> channel = spare_;
  if (transform) {
    channel->setSoundTransform(transform);
  } else {
    channel->setVolumeAndPan(1, 0);  // a new channel's
  }
  channel->start(startTime, loops);
  return channel;
}

}  // namespace display
