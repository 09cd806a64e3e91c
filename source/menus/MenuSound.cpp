/*
 * Plays a menu sound by key through Paths, and does nothing while BkG::sound is null.
 */
#include "source/menus/MenuSound.h"

#include "brindlekit/BkG.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "source/shell/Paths.h"

namespace beatwick {

void MenuSound::play(const std::string& key, double volume) {
  if (brindlekit::BkG::sound) brindlekit::BkG::sound->play(Paths::sound(key), volume);
}

}  // namespace beatwick
