/*
 * Makes the players and gives their controls a default gamepad binding. init can run repeatedly:
 * it creates only what is still null and skips a pad id already in the controls' gamepadsAdded.
 */
#include "source/settings/PlayerSettings.h"

#include <algorithm>

#include "brindlekit/BkG.h"
#include "brindlekit/input/actions/BkInputDeviceID.h"
#include "brindlekit/input/gamepad/BkGamepadManager.h"

namespace beatwick {

int PlayerSettings::numPlayers = 0;
int PlayerSettings::numAvatars = 0;
rt::Ref<PlayerSettings> PlayerSettings::player1;
rt::Ref<PlayerSettings> PlayerSettings::player2;
rt::Ref<brindlekit::BkSignal1> PlayerSettings::onAvatarAdd;
rt::Ref<brindlekit::BkSignal1> PlayerSettings::onAvatarRemove;

PlayerSettings::PlayerSettings(int id, KeyboardScheme scheme)
    : id(id), controls(rt::make<Controls>("player" + std::to_string(id), scheme)) {}

void PlayerSettings::init() {
  if (!onAvatarAdd) onAvatarAdd = rt::make<brindlekit::BkSignal1>();
  if (!onAvatarRemove) onAvatarRemove = rt::make<brindlekit::BkSignal1>();
  if (!player1) {
    player1 = rt::make<PlayerSettings>(0, KeyboardScheme::Solo());
    ++numPlayers;
  }
  const int gamepads = brindlekit::BkG::gamepads ? brindlekit::BkG::gamepads->get_numActiveGamepads() : 0;
  // Bound whether or not a pad is there yet: the binding reads every pad
  // the engine's gamepad manager has at the time of each read.
  bindDefaultGamepad(*player1->controls, brindlekit::BkInputDeviceID::ALL);
  // The pad count is taken once per call, so a second pad plugged in later gets a second player
  // only when init runs again.
  if (gamepads >= 2) {
    if (!player2) {
      player2 = rt::make<PlayerSettings>(1, KeyboardScheme::None());
      ++numPlayers;
    }
    bindDefaultGamepad(*player2->controls, 1);
  }
}

void PlayerSettings::bindDefaultGamepad(Controls& controls, int id) {
  const auto& bound = controls.gamepadsAdded;
  // addDefaultGamepad appends without looking, so this test is what keeps a repeated init from
  // binding the buttons twice.
  if (std::find(bound.begin(), bound.end(), id) == bound.end()) controls.addDefaultGamepad(id);
}

// The signals and numAvatars stay; the next init makes new players, counting from 0.
void PlayerSettings::reset() {
  player1 = nullptr;
  player2 = nullptr;
  numPlayers = 0;
}

void PlayerSettings::setKeyboardScheme(KeyboardScheme scheme) { controls->setKeyboardScheme(scheme, true); }

}  // namespace beatwick
