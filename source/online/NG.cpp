/*
 * Turns the portal client's operations into named requests with a parameter record, all passed
 * through NGCore::send to the installed transport. Answers come back through closures that write
 * into the core they were sent from: the login fills in the session and user, and the two list
 * requests fill the maps of medals and scoreboards. Medals and scoreboards send their own requests
 * through the core that created them.
 */
#include "source/online/NG.h"

#include "runtime/AnonObject.h"
#include "runtime/Trace.h"

namespace beatwick {

rt::Ref<NGCore> NG::core;
NGTransport NG::transport;

namespace {

bool reportedNoTransport = false;

rt::Dynamic record(std::initializer_list<std::pair<const char*, rt::Dynamic>> fields) {
  auto object = rt::make<rt::AnonObject>();
  for (const auto& [name, value] : fields) object->set(name, value);
  return rt::Dynamic(object);
}

}  // namespace

void NG::create(const std::string& appId) { core = rt::make<NGCore>(appId); }

void NG::createAndCheckSession(const std::string& appId, const std::optional<std::string>& sessionId) {
  core = rt::make<NGCore>(appId, sessionId);
  // Sent without an answer handler, as are events, unlocks and scores. The transport then receives
  // an empty std::function and must test it before calling, since calling an empty one throws.
  if (sessionId) core->send("checkSession", record({}));
}

void NG::reset() {
  core = nullptr;
  transport = nullptr;
  // Lets the next dropped request be reported again.
  reportedNoTransport = false;
}

void NGCore::send(const std::string& component, const rt::Dynamic& parameters,
                  std::function<void(const rt::Dynamic& result)> onAnswer) {
  // Without a transport the answer handler is discarded uncalled, so no caller may depend on being
  // answered.
  if (!NG::transport) {
    if (!reportedNoTransport) {
      reportedNoTransport = true;
      RT_TRACE("The game portal is not connected in this build: its requests are not sent");
    }
    return;
  }
  NG::transport(component, parameters, std::move(onAnswer));
}

void NGCore::requestLogin(std::function<void()> onLoggedIn) {
  // The flag and the handler are in place before the request goes out, because a transport may
  // answer within the send call itself.
  attemptingLogin = true;
  onLogin.push_back(std::move(onLoggedIn));
  // The closure's own reference keeps the core alive until the answer, even if NG::core is
  // replaced meanwhile.
  rt::Ref<NGCore> self(this);
  send("login", record({}), [self](const rt::Dynamic& result) {
    self->attemptingLogin = false;
    // An answer that is not an object counts as a failed login: the attempt is over, but no
    // handler runs.
    if (!result.isObject()) return;
    self->sessionId = result.asObject()->get("sessionId").toString();
    self->userName = result.asObject()->get("userName").toString();
    // A handler may add to onLogin, which could move the vector's storage in the middle of the
    // loop, so a copy is walked.
    auto handlers = self->onLogin;
    for (auto& handler : handlers) handler();
  });
}

void NGCore::requestMedals(std::function<void()> onLoaded) {
  rt::Ref<NGCore> self(this);
  send("medals", record({}), [self, onLoaded](const rt::Dynamic& result) {
    if (!result.isArray()) return;
    for (const rt::Dynamic& entry : result.asArray()->items) {
      if (!entry.isObject()) continue;
      const int id = entry.asObject()->get("id").toInt();
      // The medal gets a plain pointer because the core already holds the medal, and a Ref back
      // would make the two hold each other. An \"unlocked\" that is missing or not a boolean
      // counts as locked, and a repeated id replaces the earlier entry.
      self->medals[id] = rt::make<NGMedal>(self.get(), id, entry.asObject()->get("unlocked").isBool() &&
                                                               entry.asObject()->get("unlocked").asBool());
    }
    // Reached for an empty list too, but not for an answer that is not a list.
    if (onLoaded) onLoaded();
  });
}

void NGCore::requestScoreBoards(std::function<void()> onLoaded) {
  rt::Ref<NGCore> self(this);
  send("scoreboards", record({}), [self, onLoaded](const rt::Dynamic& result) {
    if (!result.isArray()) return;
    for (const rt::Dynamic& entry : result.asArray()->items) {
      if (!entry.isObject()) continue;
      const int id = entry.asObject()->get("id").toInt();
      // Entries are added or replaced by id; boards from an earlier answer that are absent from
      // this one stay in the map.
      self->scoreBoards[id] = rt::make<NGScoreBoard>(self.get(), id, entry.asObject()->get("name").toString());
    }
    if (onLoaded) onLoaded();
  });
}

void NGCore::getCurrentVersion(const std::string& version, std::function<void(const rt::Dynamic& result)> onAnswer) {
  send("currentVersion", record({{"version", version}}), std::move(onAnswer));
}

void NGCore::logEvent(const std::string& event) { send("logEvent", record({{"event", event}})); }

void NGMedal::sendUnlock() {
  // The local unlocked value is left as the last medal list gave it.
  if (core_) core_->send("unlockMedal", record({{"id", id}}));
}

void NGScoreBoard::postScore(int value, const std::string& tag) {
  if (core_) core_->send("postScore", record({{"id", id}, {"value", value}, {"tag", tag}}));
}

}  // namespace beatwick
