#include "brindlekit/system/BkSoundGroup.h"

#include <algorithm>

#include "brindlekit/system/BkSound.h"

namespace brindlekit {

BkSoundGroup::BkSoundGroup(double initialVolume) { set_volume(initialVolume); }

BkSoundGroup::~BkSoundGroup() {
  // Members only point back at the group; they must not keep a dangling one.
  for (auto& sound : sounds) {
    if (sound && sound->_group == this) sound->_group = nullptr;
  }
}

bool BkSoundGroup::contains(const BkSound* sound) const {
  return std::any_of(sounds.begin(), sounds.end(), [sound](const rt::Ref<BkSound>& s) { return s.get() == sound; });
}

bool BkSoundGroup::add(const rt::Ref<BkSound>& sound) {
  if (!sound || contains(sound.get())) return false;
  sounds.push_back(sound);
  sound->set_group(this);
  return true;
}

bool BkSoundGroup::remove(const rt::Ref<BkSound>& sound) {
  if (!sound || !contains(sound.get())) return false;
  rt::Ref<BkSound> keep = sound;
  // When the sound is moving to another group it already names that one.
  if (sound->_group == this) sound->set_group(nullptr);
  auto found = std::find_if(sounds.begin(), sounds.end(), [&](const rt::Ref<BkSound>& s) { return s == keep; });
  if (found != sounds.end()) sounds.erase(found);
  return true;
}

void BkSoundGroup::pause() {
  for (size_t i = 0; i < sounds.size(); ++i) sounds[i]->pause();
}

void BkSoundGroup::resume() {
  for (size_t i = 0; i < sounds.size(); ++i) sounds[i]->resume();
}

double BkSoundGroup::set_volume(double value) {
  volume = value;
  for (size_t i = 0; i < sounds.size(); ++i) sounds[i]->updateTransform();
  return value;
}

}  // namespace brindlekit
