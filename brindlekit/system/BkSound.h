#pragma once
// One playable sound (effect, voice track or music) over the platform's
// Sound, SoundChannel and SoundTransform. Adds what the platform lacks: a
// volume made of the master volume, mute flag, group volume, own volume and a
// proximity factor; pause and resume at the remembered position; looping to
// a chosen position; an optional end time; clean-up at the end of playback for
// recycling; fades through the tween engine; focus handling.
//
// Times are milliseconds of playback position.
#include <functional>
#include <optional>
#include <string>

#include "brindlekit/BkBasic.h"
#include "display/events/EventDispatcher.h"
#include "display/media/Sound.h"
#include "runtime/Object.h"

namespace display {
class Sound;
class SoundChannel;
class SoundTransform;
}  // namespace display

namespace brindlekit {

class BkObject;
class BkSoundGroup;
class NumTween;
class BkTween;

// What a sound can be loaded from: platform data, a factory making it (a
// sound type), or an asset id of the asset library.
struct BkSoundAsset {
  rt::Ref<display::Sound> sound;
  std::function<rt::Ref<display::Sound>()> factory;
  std::optional<std::string> id;

  BkSoundAsset() = default;
  BkSoundAsset(std::nullptr_t) {}
  BkSoundAsset(rt::Ref<display::Sound> s) : sound(std::move(s)) {}
  BkSoundAsset(const char* assetId) : id(assetId) {}
  BkSoundAsset(std::string assetId) : id(std::move(assetId)) {}
  static BkSoundAsset ofFactory(std::function<rt::Ref<display::Sound>()> f) {
    BkSoundAsset asset;
    asset.factory = std::move(f);
    return asset;
  }
  bool isNone() const { return !sound && !factory && !id; }
};

class BkSound : public BkBasic {
 public:
  using Callback = std::function<void()>;
  using FadeCallback = std::function<void(BkTween*)>;

  BkSound();
  ~BkSound() override;
  // Makes sounds, sound groups and the sound front end reachable by name
  // (after BkBasic); idempotent.
  static void registerClasses();
  void construct() override;

  double x = 0;
  double y = 0;
  bool persist = false;
  std::optional<std::string> name;
  std::optional<std::string> artist;
  double amplitude = 0;
  double amplitudeLeft = 0;
  double amplitudeRight = 0;
  bool autoDestroy = false;
  Callback onComplete;
  bool looped = false;
  double loopTime = 0;
  std::optional<double> endTime = 0.0;
  rt::Ref<NumTween> fadeTween;

  BkSound* loadEmbedded(const BkSoundAsset& asset, bool looped = false, bool autoDestroy = false,
                        Callback onComplete = nullptr);
  BkSound* loadStream(const std::string& url, bool looped = false, bool autoDestroy = false,
                      Callback onComplete = nullptr, Callback onLoad = nullptr);
  BkSound* proximity(double x, double y, const rt::Ref<BkObject>& target, double radius, bool pan = true);
  BkSound* play(bool forceRestart = false, double startTime = 0, std::optional<double> endTime = std::nullopt);
  BkSound* resume();
  BkSound* pause();
  BkSound* stop();
  BkSound* fadeOut(double duration = 1, double to = 0, FadeCallback onComplete = nullptr);
  BkSound* fadeIn(double duration = 1, double from = 0, double to = 1, FadeCallback onComplete = nullptr);
  double getActualVolume() const { return _volume * _volumeAdjust; }
  void setPosition(double newX = 0, double newY = 0) {
    x = newX;
    y = newY;
  }

  void update(double elapsed) override;
  void kill() override;
  // Also leaves its group and cancels its fade, so nothing reaches the sound
  // through them afterwards.
  void destroy() override;
  std::string toString() const override;

  void onFocus();
  void onFocusLost();

  double get_pan() const;
  double set_pan(double value);
  bool get_playing() const { return _channel != nullptr; }
  double get_volume() const { return _volume; }
  double set_volume(double value);
  double get_time() const { return _time; }
  double set_time(double value);
  double get_length() const { return _length; }
  BkSoundGroup* get_group() const { return _group; }
  BkSoundGroup* set_group(BkSoundGroup* group);

  // Runs the transform update (master volume, mute, group, own volume and
  // proximity into the transform, handed to a running channel).
  void updateTransform();
  void volumeTween(double value) { set_volume(value); }

  const rt::Ref<display::Sound>& sound() const { return _sound; }
  const rt::Ref<display::SoundChannel>& channel() const { return _channel; }
  const rt::Ref<display::SoundTransform>& transform() const { return _transform; }
  bool isPaused() const { return _paused; }
  double volumeAdjust() const { return _volumeAdjust; }
  bool proximityPans() const { return _proximityPan; }
  bool wasAlreadyPaused() const { return _alreadyPaused; }
  const rt::Ref<BkObject>& proximityTarget() const { return _target; }
  double proximityRadius() const { return _radius; }

 private:
  BkSound* init(bool looped, bool autoDestroy, Callback onComplete);
  void reset();
  void cleanup(bool destroySound, bool resetPosition = true);
  void startSound(double startTime);
  double channelTime() const;
  void stopped();
  // Drops the data, channel and transform; what reset and destroy share.
  void releasePlayback();
  void detachChannel();
  void cancelFade();
  BkSound* startFade(double from, double to, double duration, FadeCallback onComplete);

  rt::Ref<display::Sound> _sound;
  rt::Ref<display::SoundChannel> _channel;
  display::ListenerId _channelListener = 0;
  display::ListenerId _id3Listener = 0;
  display::ListenerId _loadListener = 0;
  rt::Ref<display::SoundTransform> _transform;
  bool _paused = false;
  double _volume = 1;
  double _time = 0;
  double _startedAt = 0;  // where the channel was started
  double _length = 0;
  double _volumeAdjust = 1;
  rt::Ref<BkObject> _target;
  double _radius = 0;
  bool _proximityPan = false;
  bool _alreadyPaused = false;
  // Not owning: the group holds its members and clears this when it goes.
  BkSoundGroup* _group = nullptr;

  friend class BkSoundGroup;
};

}  // namespace brindlekit
