#pragma once
// The keyboard keys the player chose for up, down, left, right and reset,
// kept by key name in the game's save ("upBind" ... "killBind").
#include <array>
#include <string>

namespace beatwick {

class KeyBinds {
 public:
  KeyBinds() = delete;

  struct Bind {
    const char* saveKey;
    const char* defaultKey;
    const char* label;
  };
  // In the order they are checked: up, down, left, right, reset.
  static const std::array<Bind, 5> binds;

  // Gives every bind that is missing its default, writing "No UP" and so on.
  // A bind that is not a key name the keyboard knows (null, not text, empty,
  // unknown) counts as missing: bound as it is, its action could never fire.
  // Does not flush the save. Does nothing while the save is still the
  // engine's own: the first controls are made before the title screen binds
  // the game's save, and the engine's store never holds binds, so checking
  // it would report all five on every start.
  static void keyCheck();
  // False while the bound save is the engine's own store.
  static bool holdsGameSave();
  // All five back to their defaults, then the first player's controls (when
  // there is one) reload them. Does not flush the save.
  static void resetBinds();
  // Whether the save holds a usable key name under `saveKey`.
  static bool hasUsableBind(const std::string& saveKey);
  // The key bound under `saveKey`: the saved name when usable, else the
  // bind's default (what keyCheck would store), so controls made before the
  // game's save is bound still answer to the default keys.
  static std::string keyName(const std::string& saveKey);
};

}  // namespace beatwick
