#pragma once
// Joins several completions into one: each `add` hands out a function for one
// task, and the final callback runs when every function handed out has been
// called. A function called again is ignored (and logged with a log id).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace beatwick {

class MultiCallback : public rt::Object {
 public:
  using Callback = std::function<void()>;

  explicit MultiCallback(Callback callback, std::optional<std::string> logId = std::nullopt);

  // A new completion function, registered as "<length>:<id>".
  Callback add(const std::optional<std::string>& id = std::string("untitled"));
  std::vector<std::string> getFired() const { return fired; }
  std::vector<std::string> getUnfired() const;
  // Writes "<logId>: <msg>" when there is a log id.
  void log(const std::string& msg) const;

  int get_length() const { return length; }
  int get_numRemaining() const { return numRemaining; }

  Callback callback;
  std::optional<std::string> logId;
  int length = 0;
  int numRemaining = 0;
  std::map<std::string, Callback> unfired;
  std::vector<std::string> fired;

 private:
  void fire(const std::string& registeredId);
};

}  // namespace beatwick
