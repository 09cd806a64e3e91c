#pragma once
// The engine's sound service (BkG::sound): master volume and mute flag that
// every sound's transform volume is multiplied by, the one music track, a
// recycled list of all other sounds, the default music and effects groups,
// and the mute and volume hot keys shown by the volume tray.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/system/BkSound.h"
#include "brindlekit/system/BkSoundGroup.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkKeyManager;
class BkSoundTray;

class SoundFrontEnd : public rt::Object {
 public:
  using Callback = BkSound::Callback;

  SoundFrontEnd();

  rt::Ref<BkSound> music;
  bool muted = false;
  std::function<void(double)> volumeHandler;
  std::vector<int32_t> volumeUpKeys = {BkKey::PLUS, BkKey::NUMPADPLUS};
  std::vector<int32_t> volumeDownKeys = {BkKey::MINUS, BkKey::NUMPADMINUS};
  std::vector<int32_t> muteKeys = {BkKey::ZERO, BkKey::NUMPADZERO};
  bool soundTrayEnabled = true;
  rt::Ref<BkSoundGroup> defaultMusicGroup;
  rt::Ref<BkSoundGroup> defaultSoundGroup;
  rt::Ref<BkTypedGroup<BkSound>> list;
  double volume = 1;
  // The volume tray the game object shows; none until the game makes one.
  rt::Ref<BkSoundTray> soundTray;

  void playMusic(const BkSoundAsset& asset, double volume = 1, bool looped = true, BkSoundGroup* group = nullptr);
  rt::Ref<BkSound> load(const BkSoundAsset& asset = nullptr, double volume = 1, bool looped = false,
                        BkSoundGroup* group = nullptr, bool autoDestroy = false, bool autoPlay = false,
                        const std::optional<std::string>& url = std::nullopt, Callback onComplete = nullptr,
                        Callback onLoad = nullptr);
  rt::Ref<BkSound> play(const BkSoundAsset& asset, double volume = 1, bool looped = false,
                        BkSoundGroup* group = nullptr, bool autoDestroy = true, Callback onComplete = nullptr);
  rt::Ref<BkSound> stream(const std::string& url, double volume = 1, bool looped = false,
                          BkSoundGroup* group = nullptr, bool autoDestroy = true, Callback onComplete = nullptr,
                          Callback onLoad = nullptr);
  // The library's sound for an id known as "SOUND" or else "MUSIC"; null
  // otherwise.
  static rt::Ref<display::Sound> cache(const std::string& id);
  void cacheAll();

  void pause();
  void resume();
  // Destroys the music and every sound that is not persistent (all when forced).
  void destroy(bool forceDestroy = false);
  void toggleMuted();
  void changeVolume(double amount);
  void showSoundTray();
  double set_volume(double value);

  // Advances the music and the sound list by one step, then the hot keys.
  void update(double elapsed);
  void onFocus();
  void onFocusLost();

 private:
  rt::Ref<BkSound> loadHelper(const rt::Ref<BkSound>& sound, double volume, BkSoundGroup* group,
                              bool autoPlay = false);
  void destroySound(const rt::Ref<BkSound>& sound);
  void loadSavedPrefs();
  void updateHotKeys();
  rt::Ref<BkSound> recycleSound();
};

}  // namespace brindlekit
