#pragma once
// The story menu: pick a week (its songs, three menu characters and a
// title) and a difficulty, and play the week as a playlist. Locked weeks
// show a lock and cannot be started. After a week is chosen only ACCEPT is
// read (it hands the week over again but plays the effects once); BACK is
// ignored from then on.
#include <cstdint>
#include <string>
#include <vector>

#include "brindlekit/BkSprite.h"
#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/text/BkText.h"
#include "source/menus/MenuCharacter.h"
#include "source/menus/MenuItem.h"
#include "source/shell/RefusalNotice.h"
#include "source/shell/MusicBeatState.h"

namespace beatwick {

class StoryMenuState : public MusicBeatState {
 public:
  // One flag per week index; an index past the end is locked.
  static std::vector<bool> weekUnlocked;
  static void resetStatics();
  static bool isUnlocked(int32_t week);

  static constexpr const char* UI_ATLAS = "campaign_menu_UI_assets";

  explicit StoryMenuState(rt::Ref<brindlekit::TransitionData> transIn = nullptr,
                          rt::Ref<brindlekit::TransitionData> transOut = nullptr);

  void create() override;
  void update(double elapsed) override;

  void selectWeek();
  void changeWeek(int32_t change = 0);
  void changeDifficulty(int32_t change = 0);
  void updateText();

  // The chart of a song name: "-" for " ", lower case.
  static std::string chartId(const std::string& songName);
  static const char* difficultySuffix(int32_t difficulty);
  // One step of the shown week score towards the saved one.
  static int32_t easeScore(int32_t shown, int32_t intended);

  rt::Ref<brindlekit::BkText> scoreText;
  std::vector<std::vector<std::string>> weekData;
  int32_t curDifficulty = 1;
  std::vector<std::vector<std::string>> weekCharacters;
  std::vector<std::string> weekNames;
  rt::Ref<brindlekit::BkText> txtWeekTitle;
  int32_t curWeek = 0;
  rt::Ref<brindlekit::BkText> txtTracklist;
  rt::Ref<brindlekit::BkTypedGroup<MenuItem>> grpWeekText;
  rt::Ref<brindlekit::BkTypedGroup<MenuCharacter>> grpWeekCharacters;
  rt::Ref<brindlekit::BkTypedGroup<brindlekit::BkSprite>> grpLocks;
  rt::Ref<brindlekit::BkTypedGroup<brindlekit::BkSprite>> difficultySelectors;
  rt::Ref<brindlekit::BkSprite> sprDifficulty;
  rt::Ref<brindlekit::BkSprite> leftArrow;
  rt::Ref<brindlekit::BkSprite> rightArrow;
  // Why the week chosen last could not start.
  rt::Ref<RefusalNotice> refusal;
  bool movedBack = false;
  bool selectedWeek = false;
  bool stopspamming = false;
  int32_t lerpScore = 0;
  int32_t intendedScore = 0;

 private:
  rt::Ref<brindlekit::BkSprite> uiSprite(double x, double y);
  int32_t weekCount() const { return static_cast<int32_t>(weekData.size()); }

  rt::Ref<brindlekit::BkFramesCollection> ui_;
};

}  // namespace beatwick
