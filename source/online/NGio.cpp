/*
 * Connects the game's scores, medals and events to the portal client, with isLoggedIn as the gate.
 * Constructing an NGio object creates the core and asks for a login; onNGLogin then opens the
 * gate, saves the session id and requests the medals and scoreboards that unlockMedal and
 * postScore later search. The version query is a separate path that needs no login. initStatics
 * has to run first, since it creates the two signals and hooks score posting into Highscore.
 */
#include "source/online/NGio.h"

#include "brindlekit/util/BkTimer.h"
#include "host/Application.h"
#include "runtime/AnonObject.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "source/online/NG.h"
#include "source/settings/VestoEngineData.h"
#include "source/song/Highscore.h"

namespace beatwick {

bool NGio::isLoggedIn = false;
bool NGio::scoreboardsLoaded = false;
std::vector<rt::Dynamic> NGio::scoreboardArray;
rt::Ref<brindlekit::BkSignal0> NGio::ngDataLoaded;
rt::Ref<brindlekit::BkSignal0> NGio::ngScoresLoaded;
std::string NGio::GAME_VER;
std::string NGio::GAME_VER_NUMS;
bool NGio::gotOnlineVer = false;

namespace {

// Shared by scores, medals and events, so only the first blocked call of any kind is traced.
bool reportedLoggedOut = false;

// Gives the text \"null\" when there is no application or it has no version entry.
std::string applicationVersion() {
  host::Application* application = host::Application::current();
  if (!application) return "null";
  auto found = application->meta().find("version");
  return found == application->meta().end() ? "null" : found->second;
}

}  // namespace

void NGio::initStatics() {
  isLoggedIn = false;
  scoreboardsLoaded = false;
  scoreboardArray.clear();
  // New signals replace the old ones, so listeners added earlier must be added again.
  ngDataLoaded = rt::make<brindlekit::BkSignal0>();
  ngScoresLoaded = rt::make<brindlekit::BkSignal0>();
  GAME_VER.clear();
  GAME_VER_NUMS.clear();
  gotOnlineVer = false;
  reportedLoggedOut = false;
  // Highscore reaches the portal only through this function, so its scores pass the login check in
  // postScore.
  Highscore::postScore = [](int32_t score, const std::string& board) { postScore(score, board); };
}

bool NGio::requireLogin(const char* what) {
  if (isLoggedIn) return true;
  if (!reportedLoggedOut) {
    reportedLoggedOut = true;
    RT_TRACE(std::string("Not logged in to the game portal: ") + what + " and later portal calls are not sent");
  }
  return false;
}

void NGio::noLogin(const std::string& api) {
  RT_TRACE("INIT NOLOGIN");
  // The local version, such as \"v1.4\", stands until the portal answers, and is also the one sent
  // in the query. With an empty api nothing more happens.
  GAME_VER = "v" + applicationVersion();
  if (api.empty()) return;
  NG::create(api);
  auto timer = rt::make<brindlekit::BkTimer>();
  timer->start(2, [](brindlekit::BkTimer*) {
    // The core is tested when the timer fires because a reset in the meantime may have removed it.
    if (NG::core) NG::core->getCurrentVersion(GAME_VER, &NGio::onVersionAnswer);
  });
}

void NGio::onVersionAnswer(const rt::Dynamic& result) {
  // An unusable answer leaves the local version and gotOnlineVer as they were.
  if (!result.isObject() || !result.asObject()->has("current_version")) {
    RT_TRACE("The game portal's version answer has no \"current_version\"");
    return;
  }
  GAME_VER = result.asObject()->get("current_version").toString();
  const auto space = GAME_VER.find(' ');
  // Keeps the part before the first space: \"1.4 beta\" has its space at index 3 and gives
  // \"1.4\". Without a space the whole text is kept.
  GAME_VER_NUMS = rt::StringTools::trim(space == std::string::npos ? GAME_VER : GAME_VER.substr(0, space));
  RT_TRACE("CURRENT NG VERSION: " + GAME_VER);
  RT_TRACE("CURRENT NG VERSION: " + GAME_VER_NUMS);
  gotOnlineVer = true;
}

NGio::NGio(const std::string& api, const std::string& encKey, const std::optional<std::string>& sessionId)
    : api_(api), encKey_(encKey), sessionId_(sessionId) {}

void NGio::construct() {
  rt::Object::construct();
  RT_TRACE("connecting to newgrounds");
  NG::createAndCheckSession(api_, sessionId_);
  NG::core->verbose = true;
  NG::core->initEncryption(encKey_);
  // The core has taken its copy by now; the member is empty from here on and can't supply the key
  // again.
  encKey_.clear();
  RT_TRACE(NG::core->attemptingLogin ? "true" : "false");
  rt::Ref<NGio> self(this);
  // With a login already under way, only a handler is added, so no second request is sent. Either
  // way the closure's reference keeps this object alive until the login answers.
  if (!NG::core->attemptingLogin) {
    NG::core->requestLogin([self] { self->onNGLogin(); });
  } else {
    RT_TRACE("attempting login");
    NG::core->onLogin.push_back([self] { self->onNGLogin(); });
  }
}

void NGio::onNGLogin() {
  RT_TRACE("logged in! user:" + NG::core->userName.value_or("null"));
  // Set before the signal below, so its listeners can already post.
  isLoggedIn = true;
  // The login id is a credential: it goes to the save, never to the log.
  VestoEngineData::data().set("sessionId", NG::core->sessionId.value_or(""));
  rt::Ref<NGio> self(this);
  NG::core->requestMedals([self] { self->onNGMedalFetch(); });
  NG::core->requestScoreBoards([self] { self->onNGBoardsFetch(); });
  // Dispatched once the two requests are made, not when they are answered, so listeners can't
  // count on medals or boards being loaded.
  if (ngDataLoaded) ngDataLoaded->dispatch();
}

void NGio::onNGBoardsFetch() { RT_TRACE("shoulda got score by NOW!"); }

void NGio::onNGScoresFetch() {
  // Set before dispatching, so listeners see the new value.
  scoreboardsLoaded = true;
  if (ngScoresLoaded) ngScoresLoaded->dispatch();
}

void NGio::postScore(int score, const std::string& song) {
  // The core is tested as well because NG::reset clears it without touching isLoggedIn.
  if (!requireLogin("scores") || !NG::core) return;
  // Each board with exactly this name gets the score. If none matches, or the boards have not
  // arrived yet, nothing is sent and nothing is traced.
  for (const auto& [id, board] : NG::core->scoreBoards) {
    if (board->name == song) board->postScore(score, "Uhh meow?");
  }
}

void NGio::unlockMedal(int id) {
  if (!requireLogin("medals") || !NG::core) return;
  auto medal = NG::core->medals.find(id);
  if (medal == NG::core->medals.end()) {
    RT_TRACE("The game portal has no medal " + std::to_string(id));
    return;
  }
  // A medal the portal already listed as unlocked is not requested again.
  if (!medal->second->unlocked) medal->second->sendUnlock();
}

void NGio::logEvent(const std::string& event) {
  if (!requireLogin("events") || !NG::core) return;
  NG::core->logEvent(event);
  RT_TRACE("should have logged: " + event);
}

}  // namespace beatwick
