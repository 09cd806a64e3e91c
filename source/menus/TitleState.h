#pragma once
// The first screen. Every entry finishes the game's start-up (replay folder,
// controls, presence, the game's save and settings, scores, story-week
// unlocks). The first entry of a run also makes the default transitions and
// starts the menu music, and shows the beat-timed intro over a black layer;
// later entries go straight to the title. ENTER (or START) confirms, asks for
// the remote version file in the background, and opens the main menu however
// that ends.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "brindlekit/BkSprite.h"
#include "brindlekit/BkTypedGroup.h"
#include "host/Future.h"
#include "source/shell/MusicBeatState.h"

namespace beatwick {

class TitleState : public MusicBeatState {
 public:
  using IntroLines = std::vector<std::vector<std::string>>;
  using VersionRequest = std::function<host::Future<std::string>(const std::string& address)>;

  static constexpr double MENU_BPM = 102;
  static constexpr double VERSION_TIME_OUT = 3;
  static constexpr const char* SAVE_NAME = "tonewick";
  static constexpr const char* SAVE_PATH = "tallowjet";

  // Set by the end of the first startIntro of the run.
  static bool initialized;
  // The address of the remote version file: the BEATWICK_VERSION_URL
  // environment setting; no request is made while it is empty.
  static std::function<std::string()> versionAddress;
  // How the version file is fetched; tests put their own in.
  static VersionRequest versionRequest;
  static void resetStatics();

  TitleState();

  void create() override;
  void update(double elapsed) override;
  void beatHit() override;
  void destroy() override;

  void startIntro();
  void skipIntro();

  // The intro text file split into lines and parts; one empty line when the
  // file is missing or empty.
  static IntroLines getIntroTextShit();
  static IntroLines parseIntroText(std::string_view text);
  void createCoolText(const std::vector<std::string>& textArray);
  void addMoreText(const std::string& text);
  void createHIGHCoolText(const std::string& text);
  void createStupidPositionText(const std::string& text);
  void deleteCoolText();

  // Makes the fade transitions every later screen takes by default (the
  // title does so on its first entry of a run).
  static void makeDefaultTransitions();

  rt::Ref<brindlekit::BkSprite> blackScreen;
  rt::Ref<brindlekit::BkTypedGroup<brindlekit::BkBasic>> credGroup;
  rt::Ref<brindlekit::BkTypedGroup<brindlekit::BkBasic>> textGroup;
  rt::Ref<brindlekit::BkSprite> theCrew;
  std::vector<std::string> curWacky;
  rt::Ref<brindlekit::BkSprite> logoBl;
  rt::Ref<brindlekit::BkSprite> pelloDance;
  rt::Ref<brindlekit::BkSprite> titleText;
  bool transitioning = false;
  bool skippedIntro = false;

 private:
  void loadWeekUnlocks();
  void addIntroLine(const std::string& text, double base, int32_t index);
  bool acceptPressed() const;
  void accept();
  void requestVersion();
  void openMainMenu();

  bool leaving_ = false;
};

}  // namespace beatwick
