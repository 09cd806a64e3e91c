/*
 * Holds the replaceable makers that lead from play to other screens, and the default way to unlock
 * a story week. The two menus have makers from the start, while the rest stay empty until
 * installed. Calling an empty `std::function` throws, so test a maker first, as
 * `menuOrFirstScreen` does.
 */
#include "source/play/PlayScreens.h"

#include <algorithm>

#include "brindlekit/BkG.h"
#include "brindlekit/util/BkSave.h"
#include "runtime/DynamicArray.h"
#include "source/menus/FreeplayState.h"
#include "source/menus/StoryMenuState.h"
#include "source/shell/Main.h"

namespace beatwick {

std::function<rt::Ref<brindlekit::BkSubState>(double, double)> PlayScreens::pauseMenu;
std::function<rt::Ref<brindlekit::BkSubState>(double, double)> PlayScreens::gameOver;
std::function<rt::Ref<brindlekit::BkState>()> PlayScreens::alternativePause;
std::function<rt::Ref<brindlekit::BkState>()> PlayScreens::chartEditor;
std::function<rt::Ref<brindlekit::BkState>()> PlayScreens::storyMenu = [] { return rt::make<StoryMenuState>(); };
std::function<rt::Ref<brindlekit::BkState>()> PlayScreens::freeplayMenu = [] { return rt::make<FreeplayState>(); };
std::function<rt::Ref<brindlekit::BkState>(const std::string&, rt::Ref<brindlekit::BkState>)> PlayScreens::video;
std::function<rt::Ref<brindlekit::BkBasic>(const std::vector<std::string>&, std::function<void()>)>
    PlayScreens::dialogueBox;

std::function<void(int32_t)> PlayScreens::unlockWeek = &PlayScreens::unlockWeekInSave;

void PlayScreens::unlockWeekInSave(int32_t week) {
  auto& unlocked = StoryMenuState::weekUnlocked;
  if (unlocked.empty()) return;
  // With seven weeks, week 2 opens index 3 and week 6 stays at index 6. Negative results are
  // raised to 0 before the cast, which would otherwise turn them into huge indexes.
  const size_t index = std::min<size_t>(static_cast<size_t>(std::max(week + 1, 0)), unlocked.size() - 1);
  unlocked[index] = true;
  auto& save = brindlekit::BkG::save;
  // Without a save the unlock still holds in memory.
  if (!save || !save->data) return;
  auto list = rt::make<rt::DynamicArray>();
  for (bool open : unlocked) list->push(rt::Dynamic(open));
  save->data->set("weekUnlocked", rt::Dynamic(list));
  save->flush();
}

rt::Ref<brindlekit::BkState> PlayScreens::menuOrFirstScreen(bool story) {
  const auto& maker = story ? storyMenu : freeplayMenu;
  if (maker) return maker();
  return Main::firstScreen()();
}

}  // namespace beatwick
