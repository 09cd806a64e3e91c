#pragma once
// One of the three characters above the story menu's week list. It can turn
// into any character of the settings table; the empty id hides it, and an id
// the table does not know hides it too (nothing else would be right to show).
#include <map>
#include <string>

#include "brindlekit/BkSprite.h"
#include "source/menus/CharacterSetting.h"

namespace beatwick {

class MenuCharacter : public brindlekit::BkSprite {
 public:
  static constexpr const char* ATLAS = "campaign_menu_UI_characters";
  static const std::map<std::string, CharacterSetting>& settings();

  MenuCharacter(int32_t x, int32_t y, double scale, bool flipped);
  void construct() override;

  void setCharacter(const std::string& character);

  bool flipped = false;

 private:
  double scale_;
  bool flippedArgument_;
};

}  // namespace beatwick
