#pragma once
// The options screen: a list of three categories; accepting one lists its
// entries, whose rows show their settings. Up and down select, accept
// presses the entry, left and right step a value entry (every frame while
// SHIFT is held) or, on other rows, the global note offset (every frame
// while held, once per press with SHIFT). The bottom line shows the
// selected value or the offset, and a description. The save is written when
// a setting changed and when the screen is left, never on idle frames.
#include <functional>
#include <string>
#include <vector>

#include "brindlekit/BkSprite.h"
#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/text/BkText.h"
#include "source/menus/Alphabet.h"
#include "source/options/OptionCategory.h"
#include "source/shell/MusicBeatState.h"

namespace beatwick {

class OptionsMenu : public MusicBeatState {
 public:
  static constexpr double OFFSET_STEP = 0.1;

  // The menu whose create ran last (entries open sub-states over it); null
  // once that menu is destroyed. Does not own.
  static OptionsMenu* instance;
  static rt::Ref<brindlekit::BkText> versionShit;

  explicit OptionsMenu(rt::Ref<brindlekit::TransitionData> transIn = nullptr,
                       rt::Ref<brindlekit::TransitionData> transOut = nullptr);

  void create() override;
  void update(double elapsed) override;
  void destroy() override;
  void changeSelection(int change = 0);
  // The tinted backdrop the options and the replay browser share.
  static rt::Ref<brindlekit::BkSprite> makeBackground();

  std::vector<rt::Ref<OptionCategory>> options;
  int curSelected = 0;
  bool acceptInput = true;
  std::string currentDescription;
  rt::Ref<brindlekit::BkTypedGroup<Alphabet>> grpControls;
  rt::Ref<OptionCategory> currentSelectedCat;
  rt::Ref<brindlekit::BkSprite> blackBorder;
  bool isCat = false;

 private:
  static std::vector<rt::Ref<OptionCategory>> buildCategories();
  void handleInput();
  void showRows(const std::vector<std::string>& texts);
  void showCategories();
  Option* selectedEntry() const;
  void stepValue(Option& entry);
  void stepOffset();
  void acceptRow();
  std::string offsetLine() const;
  void saveIfChanged();

  bool changed_ = false;
};

}  // namespace beatwick
