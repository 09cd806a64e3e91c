#pragma once
// The sub-state, opened over the options menu, in which the player rebinds
// the keys of the four directions. It reads the keyboard directly:
//   select  - UP/DOWN move, ENTER starts a rebind, ESCAPE saves the new
//             keys and leaves, BACKSPACE writes back the keys the menu
//             opened with and leaves;
//   input   - one step: the slot shows "?";
//   waiting - ESCAPE keeps the old key, ENTER takes the slot's default, any
//             other key is bound (a key another slot holds swaps the two
//             slots; ESCAPE, ENTER, BACKSPACE and SPACE are refused and the
//             old key kept); nothing is saved until the menu is left;
//   exiting - keys are ignored until the fade-out closes the menu.
// The options menu ignores input while this menu is open.
#include <array>
#include <string>
#include <vector>

#include "brindlekit/BkSprite.h"
#include "brindlekit/BkSubState.h"
#include "brindlekit/text/BkText.h"

namespace beatwick {

class KeyBindMenu : public brindlekit::BkSubState {
 public:
  static constexpr int SLOTS = 4;
  // Save keys of the slots LEFT, DOWN, UP, RIGHT.
  static const std::array<const char*, SLOTS> saveKeys;

  explicit KeyBindMenu(uint32_t bgColor = 0);

  void create() override;
  void update(double elapsed) override;

  void textUpdate();
  void changeItem(int step = 0);
  // Binds `name` to the selected slot. False, keeping the slot's previous
  // key, when the key is one the menus need (blacklist).
  bool addKey(const std::string& name);
  void save();
  // Puts back the keys the menu opened with, saves them, then leaves.
  void reset();
  // Saves the slots, then leaves.
  void quit();
  // Fades out and closes, writing nothing.
  void leave();

  rt::Ref<brindlekit::BkText> keyTextDisplay;
  std::array<std::string, SLOTS> keyText = {"LEFT", "DOWN", "UP", "RIGHT"};
  std::array<std::string, 5> defaultKeys = {"A", "S", "W", "D", "R"};
  int curSelected = 0;
  std::array<std::string, SLOTS> keys;
  // The slots as the menu opened with them: what BACKSPACE goes back to.
  std::array<std::string, SLOTS> openedKeys;
  std::string tempKey;
  std::vector<std::string> blacklist = {"ESCAPE", "ENTER", "BACKSPACE", "SPACE"};
  rt::Ref<brindlekit::BkSprite> blackBox;
  rt::Ref<brindlekit::BkText> infoText;
  std::string state = "select";

 private:
  void updateSelect();
  void updateWaiting();
  void bindPressedKey();
  static void setOptionsInput(bool accept);
  static bool padJustPressed(int32_t id);
  static std::string padBindsOf(int slot);
};

}  // namespace beatwick
