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
  static constexpr double BOTTOM_LINE_X = 5;

  // The menu whose create ran last (entries open sub-states over it); null
  // once that menu is destroyed. Does not own.
  static OptionsMenu* instance;
  static rt::Ref<brindlekit::BkText> versionShit;

  explicit OptionsMenu(rt::Ref<brindlekit::TransitionData> transIn = nullptr,
                       rt::Ref<brindlekit::TransitionData> transOut = nullptr);

  void create() override;
  void update(double elapsed) override;
  void destroy() override;
  // Moves the selection (with the scroll sound) and shows it.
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
  int categoryIndex(const rt::Ref<OptionCategory>& category) const;
  // The selected row bright and the others dimmed, its description and
  // value (or the offset) on the bottom line.
  void showSelection();
  void stepValue(Option& entry);
  void stepOffset();
  void acceptRow();
  std::string offsetLine() const;
  void saveIfChanged();
  void liftWrappedBottomLine();

  bool changed_ = false;
  double oneLineHeight_ = 0;
};

}  // namespace beatwick
