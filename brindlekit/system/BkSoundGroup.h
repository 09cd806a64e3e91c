#pragma once
// Sounds sharing a volume factor. A sound is in at most one group; its
// group and the group's list always agree once an operation has finished.
#include <vector>

#include "runtime/Object.h"

namespace brindlekit {

class BkSound;

class BkSoundGroup : public rt::Object {
 public:
  explicit BkSoundGroup(double volume = 1);
  ~BkSoundGroup() override;

  std::vector<rt::Ref<BkSound>> sounds;
  double volume = 1;

  // False when the sound was a member already.
  bool add(const rt::Ref<BkSound>& sound);
  // False when the sound was not a member.
  bool remove(const rt::Ref<BkSound>& sound);
  void pause();
  void resume();
  // Not clamped; every member's transform takes it at once.
  double set_volume(double value);

 private:
  bool contains(const BkSound* sound) const;
};

}  // namespace brindlekit
