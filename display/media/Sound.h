#pragma once
// Sound data that can be played any number of times at once, each playback a
// SoundChannel. Made from decoded or streamed data (the asset libraries give
// those), or loaded from an Ogg Vorbis file with `load`, which dispatches
// "id3" when the tags are known and then "complete".
#include <string>
#include <string_view>

#include "display/events/EventDispatcher.h"
#include "display/media/ID3Info.h"
#include "display/media/SoundChannel.h"
#include "display/media/SoundTransform.h"
#include "host/AudioBuffer.h"

namespace display {

class Sound : public EventDispatcher {
 public:
  static constexpr std::string_view COMPLETE = "complete";
  static constexpr std::string_view ID3 = "id3";

  Sound() = default;
  explicit Sound(rt::Ref<host::AudioBuffer> buffer);

  static rt::Ref<Sound> fromAudioBuffer(rt::Ref<host::AudioBuffer> buffer);

  // Length in whole milliseconds (0 while empty).
  int length() const;
  const ID3Info& id3() const { return id3_; }
  bool isLoaded() const { return buffer_ != nullptr; }
  const rt::Ref<host::AudioBuffer>& buffer() const { return buffer_; }

  // Reads an Ogg Vorbis file and keeps it for streaming. Throws rt::Error
  // naming the file when it is missing or not Ogg Vorbis.
  void load(const std::string& path);
  void close();

  // Starts a playback at `startTime` ms that replays from there `loops` more
  // times. Returns null when there is no sound data. Without an audio output
  // the channel still runs (silently) on the clock.
  rt::Ref<SoundChannel> play(double startTime = 0, int loops = 0,
                             const rt::Ref<SoundTransform>& transform = nullptr);

 private:
  rt::Ref<host::AudioBuffer> buffer_;
  ID3Info id3_;
  // The channel of the last playback, played again by the next one when it
  // has ended and only this sound holds it.
  rt::Ref<SoundChannel> spare_;
};

}  // namespace display
