#include "source/settings/PlayerSettings.h"

#include "runtime/Error.h"

namespace beatwick {

int PlayerSettings::numPlayers = 0;
int PlayerSettings::numAvatars = 0;
rt::Ref<PlayerSettings> PlayerSettings::player1;
rt::Ref<PlayerSettings> PlayerSettings::player2;
rt::Ref<brindlekit::BkSignal1> PlayerSettings::onAvatarAdd;
rt::Ref<brindlekit::BkSignal1> PlayerSettings::onAvatarRemove;
std::function<int()> PlayerSettings::activeGamepads = [] { return 0; };
std::function<bool(int)> PlayerSettings::gamepadExists = [](int) { return false; };

PlayerSettings::PlayerSettings(int id, KeyboardScheme scheme)
    : id(id), controls(rt::make<Controls>("player" + std::to_string(id), scheme)) {}

void PlayerSettings::requireGamepad(int id) {
  if (!gamepadExists(id)) throw rt::Error("Unexpected null gamepad. id:" + std::to_string(id));
}

void PlayerSettings::init() {
  if (!onAvatarAdd) onAvatarAdd = rt::make<brindlekit::BkSignal1>();
  if (!onAvatarRemove) onAvatarRemove = rt::make<brindlekit::BkSignal1>();
  if (!player1) {
    player1 = rt::make<PlayerSettings>(0, KeyboardScheme::Solo());
    ++numPlayers;
  }
  const int gamepads = activeGamepads();
  if (gamepads >= 1) {
    requireGamepad(0);
    player1->controls->addDefaultGamepad(0);
  }
  if (gamepads >= 2) {
    if (!player2) {
      player2 = rt::make<PlayerSettings>(1, KeyboardScheme::None());
      ++numPlayers;
    }
    requireGamepad(1);
    player2->controls->addDefaultGamepad(1);
  }
}

void PlayerSettings::reset() {
  player1 = nullptr;
  player2 = nullptr;
  numPlayers = 0;
}

void PlayerSettings::setKeyboardScheme(KeyboardScheme scheme) { controls->setKeyboardScheme(scheme, true); }

}  // namespace beatwick
