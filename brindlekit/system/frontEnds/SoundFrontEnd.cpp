/*
 * Routes volume, mute, pause, focus and teardown to two holders of sounds: the single music track
 * and the recycled list. Loading takes a sound from that list, fills it from an asset or a stream,
 * then gives it its volume and group. Volume and mute changes reach the outside through
 * volumeHandler, and the hot keys go through the same public methods as game code, which also
 * bring up the tray. The constructor must create the list and both default groups, because loading
 * and teardown use them without a null test.
 */
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"

#include <algorithm>
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/input/BkKeyManager.h"
#include "brindlekit/system/frontEnds/InputFrontEnd.h"
#include "brindlekit/system/ui/BkSoundTray.h"
#include "brindlekit/util/BkSave.h"
#include "display/media/Sound.h"
#include "brindlekit/system/BkAssets.h"
#include "host/Assets.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassInfo.h"
#include "runtime/Trace.h"

namespace brindlekit {

using namespace BkInputStates;

namespace {

const BkKeyManager* keyboard() { return BkG::keys.get(); }

// Every slot of the list, null ones included, re-reading the length so a
// callback that adds sounds does not invalidate the walk.
template <class F>
void eachSound(BkTypedGroup<BkSound>& list, F&& f) {
  for (int32_t i = 0; i < list.length; ++i) f(list.at(i));
}

// The game's own tray class when it names one (its setter refuses any class
// that does not make a tray), else the engine's.
rt::Ref<BkSoundTray> makeSoundTray(const rt::ClassInfo* custom) {
  if (custom) {
    if (auto tray = rt::dynamicCast<BkSoundTray>(custom->create({}))) return tray;
  }
  return rt::make<BkSoundTray>();
}

}  // namespace

SoundFrontEnd::SoundFrontEnd() {
  list = rt::make<BkTypedGroup<BkSound>>();
  defaultSoundGroup = rt::make<BkSoundGroup>();
  defaultMusicGroup = rt::make<BkSoundGroup>();
  loadSavedPrefs();
}

// Missing or unusable entries leave the defaults, volume 1 and unmuted. The volume goes through
// set_volume, so a saved 1.7 becomes 1.
void SoundFrontEnd::loadSavedPrefs() {
  if (!BkG::save || !BkG::save->data) return;
  const rt::AnonObject& data = *BkG::save->data;
  if (data.has("volume")) {
    // A damaged value (not a number) would make every sound's volume NaN.
    const double saved = data.get("volume").toFloat();
    if (std::isfinite(saved)) {
      set_volume(saved);
    } else {
      RT_TRACE("The saved volume is not a number; the volume stays at 1");
    }
  }
  if (data.has("mute")) {
    const rt::Dynamic saved = data.get("mute");
    if (saved.isBool()) muted = saved.asBool();
  }
}

double SoundFrontEnd::set_volume(double value) {
  const double clamped = std::clamp(value, 0.0, 1.0);
  // The handler is called before the field changes, so it must go by its argument. While muted it
  // gets 0, but the new level is stored all the same.
  if (volumeHandler) volumeHandler(muted ? 0.0 : clamped);
  volume = clamped;
  return clamped;
}

void SoundFrontEnd::toggleMuted() {
  // The level survives muting: at volume 0.6 the handler gets 0 on mute and 0.6 on unmute.
  muted = !muted;
  if (volumeHandler) volumeHandler(muted ? 0.0 : volume);
  showSoundTray();
}

void SoundFrontEnd::changeVolume(double amount) {
  // Must come before set_volume, which reads the flag: muted at 0.5, a step of 0.1 then reports
  // 0.6 instead of 0.
  muted = false;
  set_volume(volume + amount);
  showSoundTray();
}

void SoundFrontEnd::showSoundTray() {
  if (!soundTrayEnabled) return;
  if (!soundTray && BkG::game) {
    // The game object has no tray of its own yet: without one the volume
    // would never be shown nor saved.
    soundTray = makeSoundTray(BkG::game->_customSoundTray);
    BkG::game->addChild(soundTray);
    soundTray->followGameFrames();
  }
  if (soundTray) soundTray->show();
}

void SoundFrontEnd::update(double elapsed) {
  if (music && music->active) music->update(elapsed);
  if (list && list->active) list->update(elapsed);
  updateHotKeys();
}

// Runs at most one action per call: mute wins over louder, louder over quieter. Keys count on
// release, so holding one down does not repeat the step.
void SoundFrontEnd::updateHotKeys() {
  const BkKeyManager* keys = keyboard();
  if (!keys) return;
  if (keys->checkKeyArrayState(&muteKeys, JUST_RELEASED)) {
    toggleMuted();
  } else if (keys->checkKeyArrayState(&volumeUpKeys, JUST_RELEASED)) {
    changeVolume(0.1);
  } else if (keys->checkKeyArrayState(&volumeDownKeys, JUST_RELEASED)) {
    changeVolume(-0.1);
  }
}

void SoundFrontEnd::playMusic(const BkSoundAsset& asset, double newVolume, bool looped, BkSoundGroup* group) {
  if (!music) {
    music = rt::make<BkSound>();
  } else if (music->active) {
    // The same object serves one track after another, so a running one is stopped before new data
    // is loaded into it.
    music->stop();
  }
  music->loadEmbedded(asset, looped);
  music->set_volume(newVolume);
  // Lets the track outlive an unforced destroy.
  music->persist = true;
  music->set_group(group ? group : defaultMusicGroup.get());
  music->play();
}

rt::Ref<BkSound> SoundFrontEnd::recycleSound() { return list->recycle<BkSound>(); }

rt::Ref<BkSound> SoundFrontEnd::loadHelper(const rt::Ref<BkSound>& sound, double newVolume, BkSoundGroup* group,
                                           bool autoPlay) {
  sound->set_volume(newVolume);
  if (autoPlay) sound->play();
  sound->set_group(group ? group : defaultSoundGroup.get());
  return sound;
}

// Gives null when there is neither asset nor url; an asset wins over a url. An embedded sound can
// play and report onLoad before this returns, while a stream does both from its loaded callback.
rt::Ref<BkSound> SoundFrontEnd::load(const BkSoundAsset& asset, double newVolume, bool looped, BkSoundGroup* group,
                                     bool autoDestroy, bool autoPlay, const std::optional<std::string>& url,
                                     Callback onComplete, Callback onLoad) {
  if (asset.isNone() && !url) return nullptr;
  rt::Ref<BkSound> sound = recycleSound();
  if (!asset.isNone()) {
    sound->loadEmbedded(asset, looped, autoDestroy, std::move(onComplete));
    loadHelper(sound, newVolume, group, autoPlay);
    if (onLoad && sound->sound()) onLoad();
    return sound;
  }
  Callback loaded = onLoad;
  if (autoPlay) {
    BkSound* target = sound.get();
    loaded = [target, onLoad] {
      target->play();
      if (onLoad) onLoad();
    };
  }
  sound->loadStream(*url, looped, autoDestroy, std::move(onComplete), std::move(loaded));
  // autoPlay is left at its default of false here, since the loaded callback starts playback.
  loadHelper(sound, newVolume, group);
  return sound;
}

rt::Ref<BkSound> SoundFrontEnd::play(const BkSoundAsset& asset, double newVolume, bool looped, BkSoundGroup* group,
                                     bool autoDestroy, Callback onComplete) {
  rt::Ref<BkSound> sound = recycleSound();
  // An id is handed to the sound as it is: an unknown one leaves the
  // recycled sound empty (with a diagnostic) instead of keeping whatever it
  // played before.
  sound->loadEmbedded(asset, looped, autoDestroy, std::move(onComplete));
  return loadHelper(sound, newVolume, group, true);
}

rt::Ref<BkSound> SoundFrontEnd::stream(const std::string& url, double newVolume, bool looped, BkSoundGroup* group,
                                       bool autoDestroy, Callback onComplete, Callback onLoad) {
  // The null asset steers load into its url branch, with autoPlay on.
  return load(nullptr, newVolume, looped, group, autoDestroy, true, url, std::move(onComplete), std::move(onLoad));
}

// An unknown id, a null buffer and a thrown std::exception each end in a report and a null result,
// so callers need only test for null.
rt::Ref<display::Sound> SoundFrontEnd::cache(const std::string& id) {
  try {
    if (host::Assets::exists(id, host::AssetType::SOUND) || host::Assets::exists(id, host::AssetType::MUSIC)) {
      if (auto buffer = host::Assets::getAudioBuffer(id, true)) return display::Sound::fromAudioBuffer(buffer);
      BkAssets::reportProblem(id, "the sound cannot be read: nothing will play");
    } else {
      BkAssets::reportProblem(id, "no sound asset has this id: nothing will play");
    }
  } catch (const std::exception& error) {
    BkAssets::reportProblem(id, std::string("the sound cannot be read: ") + error.what() + ": nothing will play");
  }
  return nullptr;
}

void SoundFrontEnd::cacheAll() {
  // Only ids listed as SOUND are loaded, not MUSIC; the returned objects are dropped.
  for (const std::string& id : host::Assets::list(host::AssetType::SOUND)) cache(id);
}

void SoundFrontEnd::destroySound(const rt::Ref<BkSound>& sound) {
  defaultMusicGroup->remove(sound);
  defaultSoundGroup->remove(sound);
  sound->destroy();
}

void SoundFrontEnd::destroy(bool forceDestroy) {
  if (music && (forceDestroy || !music->persist)) {
    destroySound(music);
    // Cleared so the next playMusic makes a new sound instead of reusing the destroyed one.
    music = nullptr;
  }
  eachSound(*list, [&](BkSound* member) {
    // The temporary reference keeps the member alive until destroySound returns.
    if (member && (forceDestroy || !member->persist)) destroySound(rt::Ref<BkSound>(member));
  });
}

void SoundFrontEnd::pause() {
  if (music && music->exists && music->active) music->pause();
  eachSound(*list, [](BkSound* member) {
    if (member && member->exists && member->active) member->pause();
  });
}

void SoundFrontEnd::resume() {
  // Unlike pause, resume does not ask for active, so it also reaches sounds that pause skipped.
  if (music && music->exists) music->resume();
  eachSound(*list, [](BkSound* member) {
    if (member && member->exists) member->resume();
  });
}

// Focus changes go to every non-null sound, whatever its exists and active flags say.
void SoundFrontEnd::onFocusLost() {
  if (music) music->onFocusLost();
  eachSound(*list, [](BkSound* member) {
    if (member) member->onFocusLost();
  });
}

void SoundFrontEnd::onFocus() {
  if (music) music->onFocus();
  eachSound(*list, [](BkSound* member) {
    if (member) member->onFocus();
  });
}

}  // namespace brindlekit
