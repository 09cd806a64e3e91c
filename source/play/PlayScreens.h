#pragma once
// The screens song play opens or leaves to that live in other parts of the
// game (pause menus, game over, chart editor, dialogue box, menus, video).
// Each part installs its maker when it is built; a maker left empty means
// that screen is not available and play goes on without it (no pause, the
// intro skips its dialogue, the end of a song leads to the first screen).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "brindlekit/BkBasic.h"
#include "brindlekit/BkState.h"
#include "brindlekit/BkSubState.h"

namespace beatwick {

class PlayScreens {
 public:
  PlayScreens() = delete;

  // Sub-states opened over the play at the player character's screen position.
  static std::function<rt::Ref<brindlekit::BkSubState>(double x, double y)> pauseMenu;
  static std::function<rt::Ref<brindlekit::BkSubState>(double x, double y)> gameOver;
  // Full screens.
  static std::function<rt::Ref<brindlekit::BkState>()> alternativePause;
  static std::function<rt::Ref<brindlekit::BkState>()> chartEditor;
  static std::function<rt::Ref<brindlekit::BkState>()> storyMenu;
  static std::function<rt::Ref<brindlekit::BkState>()> freeplayMenu;
  static std::function<rt::Ref<brindlekit::BkState>(const std::string& source, rt::Ref<brindlekit::BkState> next)> video;
  // The dialogue box over the lines; `onFinish` runs when the dialogue ends.
  // It is added to the play state by the intro.
  static std::function<rt::Ref<brindlekit::BkBasic>(const std::vector<std::string>& lines,
                                                    std::function<void()> onFinish)>
      dialogueBox;

  // Marks the week after `week` as unlocked (the last week its own entry)
  // in the story menu's list and stores the list in the save, flushed.
  static std::function<void(int32_t week)> unlockWeek;
  static void unlockWeekInSave(int32_t week);

  // The story or free-play menu, or the first screen when that menu is not there.
  static rt::Ref<brindlekit::BkState> menuOrFirstScreen(bool story);
};

}  // namespace beatwick
