#include "source/shell/MultiCallback.h"

#include "runtime/Trace.h"

namespace beatwick {

MultiCallback::MultiCallback(Callback callback, std::optional<std::string> logId)
    : callback(std::move(callback)), logId(std::move(logId)) {}

MultiCallback::Callback MultiCallback::add(const std::optional<std::string>& id) {
  const std::string registeredId = std::to_string(length) + ":" + id.value_or("untitled");
  ++length;
  ++numRemaining;
  // The function keeps its owner alive only as long as a task still holds it;
  // a plain pointer would dangle when a late completion arrives after the
  // owner was dropped.
  // The entry kept here must not own this object, or the two would keep each
  // other alive.
  rt::Ref<MultiCallback> self(this);
  unfired[registeredId] = [this, registeredId] { fire(registeredId); };
  return [self, registeredId] { self->fire(registeredId); };
}

void MultiCallback::fire(const std::string& registeredId) {
  auto entry = unfired.find(registeredId);
  if (entry == unfired.end()) {
    log("already fired " + registeredId);
    return;
  }
  unfired.erase(entry);
  fired.push_back(registeredId);
  --numRemaining;
  log("fired " + registeredId + ", " + std::to_string(numRemaining) + " remaining");
  if (numRemaining == 0) {
    log("all callbacks fired");
    if (callback) callback();
  }
}

std::vector<std::string> MultiCallback::getUnfired() const {
  std::vector<std::string> ids;
  for (const auto& [id, function] : unfired) ids.push_back(id);
  return ids;
}

void MultiCallback::log(const std::string& msg) const {
  if (logId) RT_TRACE(*logId + ": " + msg);
}

}  // namespace beatwick
