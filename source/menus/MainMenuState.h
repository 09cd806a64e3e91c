#pragma once
// The hub between the title and the rest of the game: story mode, free play
// and options, stacked over a scrolling background. On the first visit after
// the title the entries fly in from below; until the first fly-in ends the
// selection cannot move. Accepting flashes the background and the chosen
// entry, fades the others and opens the chosen screen after a second.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "brindlekit/BkObject.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/text/BkText.h"
#include "source/shell/MusicBeatState.h"

namespace beatwick {

class MainMenuState : public MusicBeatState {
 public:
  static bool firstStart;
  static bool finishedFunnyMove;
  static std::string nightly;
  static std::string vestoEngineVer;
  static std::string gameVer;
  static void resetStatics();

  static constexpr const char* ATLAS = "BWK_main_menu_assets";

  MainMenuState();

  void create() override;
  void update(double elapsed) override;

  void changeItem(int32_t huh = 0);
  void goToState();

  // Where entry `index` rests, and how long its fly-in takes.
  static double restingY(int32_t index) { return 60 + 160 * index; }
  static double flyInDuration(int32_t index) { return 1 + 0.25 * index; }
  // The version line for the current statics and watermark flag.
  static std::string versionLine();
  // The camera's follow lerp for a frame-rate cap.
  static double followLerp(double fpsCap) { return 0.6 * 60 / fpsCap; }

  int32_t curSelected = 0;
  rt::Ref<brindlekit::BkTypedGroup<brindlekit::BkSprite>> menuItems;
  std::vector<std::string> optionShit = {"story mode", "freeplay", "options"};
  rt::Ref<brindlekit::BkSprite> magenta;
  rt::Ref<brindlekit::BkObject> camFollow;
  rt::Ref<brindlekit::BkText> versionShit;
  bool selectedSomethin = false;

 private:
  rt::Ref<brindlekit::BkSprite> backgroundSprite(const std::string& image);
  void addEntry(int32_t index, const rt::Ref<brindlekit::BkFramesCollection>& frames);
  void accept();
};

}  // namespace beatwick
