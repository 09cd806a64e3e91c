#pragma once
// The game portal's client: the portal's answers (user, login id, medals,
// scoreboards) and the requests that change them. Requests travel through a
// transport that a build connected to the portal installs; this build has
// none, so every request is dropped and reported once. Handlers of answers
// run on the main thread.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace beatwick {

class NGCore;

// Sends one request (a name such as "postScore" with its parameters) and calls the answer handler with the portal's result data.
using NGTransport = std::function<void(const std::string& component, const rt::Dynamic& parameters,
                                       std::function<void(const rt::Dynamic& result)> onAnswer)>;

class NGMedal : public rt::Object {
 public:
  NGMedal(NGCore* core, int id, bool unlocked) : id(id), unlocked(unlocked), core_(core) {}
  void sendUnlock();
  int id;
  bool unlocked;

 private:
  NGCore* core_;
};

class NGScoreBoard : public rt::Object {
 public:
  NGScoreBoard(NGCore* core, int id, std::string name) : id(id), name(std::move(name)), core_(core) {}
  void postScore(int value, const std::string& tag);
  int id;
  std::string name;

 private:
  NGCore* core_;
};

class NGCore : public rt::Object {
 public:
  explicit NGCore(std::string appId, std::optional<std::string> sessionId = std::nullopt)
      : appId(std::move(appId)), sessionId(std::move(sessionId)) {}

  std::string appId;
  std::optional<std::string> sessionId;
  std::optional<std::string> userName;
  bool verbose = false;
  bool attemptingLogin = false;
  std::vector<std::function<void()>> onLogin;
  std::map<int, rt::Ref<NGMedal>> medals;
  std::map<int, rt::Ref<NGScoreBoard>> scoreBoards;

  // Requests are encrypted with this key; it is kept in memory only.
  void initEncryption(const std::string& key) { encryptionKey_ = key; }
  bool hasEncryption() const { return !encryptionKey_.empty(); }

  void requestLogin(std::function<void()> onLoggedIn);
  void requestMedals(std::function<void()> onLoaded);
  void requestScoreBoards(std::function<void()> onLoaded);
  void getCurrentVersion(const std::string& version, std::function<void(const rt::Dynamic& result)> onAnswer);
  void logEvent(const std::string& event);
  // Sends a request, or reports once that requests cannot be sent.
  void send(const std::string& component, const rt::Dynamic& parameters,
            std::function<void(const rt::Dynamic& result)> onAnswer = nullptr);

 private:
  std::string encryptionKey_;
};

class NG {
 public:
  NG() = delete;
  static rt::Ref<NGCore> core;
  // Null in this build: no connection to the portal.
  static NGTransport transport;

  static void create(const std::string& appId);
  static void createAndCheckSession(const std::string& appId, const std::optional<std::string>& sessionId);
  // Forgets the client (tests).
  static void reset();
};

}  // namespace beatwick
