#pragma once
// The game's use of the portal: the version query, the login, and posting
// scores and unlocking medals, which happen only while a portal session is
// logged in. No screen of this build logs in, so scores and medals stay
// local; the first such call says so once.
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/util/BkSignal0.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace beatwick {

class NGio : public rt::Object {
 public:
  static bool isLoggedIn;
  static bool scoreboardsLoaded;
  static std::vector<rt::Dynamic> scoreboardArray;
  static rt::Ref<brindlekit::BkSignal0> ngDataLoaded;
  static rt::Ref<brindlekit::BkSignal0> ngScoresLoaded;
  static std::string GAME_VER;
  static std::string GAME_VER_NUMS;
  static bool gotOnlineVer;

  // Back to the start-up values (start-up and tests).
  static void initStatics();

  // Asks the portal for the game's current version without logging in.
  static void noLogin(const std::string& api);
  static void postScore(int score, const std::string& song);
  static void unlockMedal(int id);
  static void logEvent(const std::string& event);
  // Applies the portal's answer to the version query.
  static void onVersionAnswer(const rt::Dynamic& result);

  // Connects and logs in. The key encrypts requests and is never written out.
  NGio(const std::string& api, const std::string& encKey, const std::optional<std::string>& sessionId = std::nullopt);
  void construct() override;

  void onNGLogin();
  void onNGMedalFetch() {}
  void onNGBoardsFetch();
  void onNGScoresFetch();

 private:
  static bool requireLogin(const char* what);

  std::string api_;
  std::string encKey_;
  std::optional<std::string> sessionId_;
};

}  // namespace beatwick
