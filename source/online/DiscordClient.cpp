/*
 * Runs one background thread that starts the presence client and then calls DiscordRpc::process in
 * rounds, with a wait of up to 2 seconds between them, until stop sets the shared flag. Callers on
 * other threads don't touch the connection to send: changePresence builds a record and leaves it
 * with DiscordRpc, and the thread's next round delivers it. The handlers given to start run on
 * that background thread, inside process.
 */
#include "source/online/DiscordClient.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "runtime/Std.h"
#include "runtime/Trace.h"

namespace beatwick {

namespace {

constexpr std::chrono::seconds kProcessInterval{2};

struct Loop {
  std::mutex mutex;
  std::condition_variable wake;
  std::thread thread;
  bool stopping = false;
};

Loop& loop() {
  static Loop l;
  return l;
}

void runClientLoop() {
  RT_TRACE("Discord Client starting...");
  DiscordRpc::start({DiscordClient::clientID(), &DiscordClient::onReady, &DiscordClient::onError,
                     &DiscordClient::onDisconnected});
  RT_TRACE("Discord Client started.");
  Loop& l = loop();
  std::unique_lock lock(l.mutex);
  while (!l.stopping) {
    // The mutex is free while process runs, so stop and isRunning needn't wait for socket work or
    // handlers.
    lock.unlock();
    DiscordRpc::process();
    lock.lock();
    // The predicate is tested before sleeping, so a stop requested while process ran ends the loop
    // at once although its notification found nobody waiting.
    l.wake.wait_for(lock, kProcessInterval, [&] { return l.stopping; });
  }
}

}  // namespace

std::function<double()> DiscordClient::clock = [] {
  using namespace std::chrono;
  return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
};

std::string DiscordClient::clientID() {
  const char* setting = std::getenv("BEATWICK_PRESENCE_CLIENT_ID");
  return setting ? setting : "";
}

void DiscordClient::initialize() {
  Loop& l = loop();
  {
    // After stop has joined the thread it is no longer joinable, so a new one may start; the flag
    // must be cleared first or the new loop would end before its first round.
    std::lock_guard lock(l.mutex);
    if (l.thread.joinable()) return;
    l.stopping = false;
  }
  l.thread = std::thread(runClientLoop);
  RT_TRACE("Discord Client initialized");
}

void DiscordClient::fillPresence(DiscordPresence& presence, std::string_view details,
                                 std::optional<std::string_view> state, std::optional<std::string_view> smallImageKey,
                                 bool hasStartTimestamp, std::optional<double> endTimestamp) {
  // Times are in milliseconds here and in seconds in the record, and a positive end is a length
  // counted from the start. With the clock at 1,700,000,000,000 and an end of 90,000, the record
  // gets 1,700,000,000 and 1,700,000,090. Both fields are assigned in every case, so a time that
  // was not given goes out as 0 instead of being left out.
  const double start = hasStartTimestamp ? clock() : 0;
  double end = endTimestamp.value_or(0);
  if (end > 0) end = start + end;
  presence.details.assign(details);
  DiscordPresence::assignText(presence.state, state);
  DiscordPresence::assignText(presence.smallImageKey, smallImageKey);
  presence.largeImageKey.assign("icon");
  presence.largeImageText.assign("brassmoor");
  presence.startTimestamp = rt::Std::int_(start / 1000);
  presence.endTimestamp = rt::Std::int_(end / 1000);
}

DiscordPresence DiscordClient::presenceFor(std::string_view details, std::optional<std::string_view> state,
                                           std::optional<std::string_view> smallImageKey, bool hasStartTimestamp,
                                           std::optional<double> endTimestamp) {
  DiscordPresence presence;
  fillPresence(presence, details, state, smallImageKey, hasStartTimestamp, endTimestamp);
  return presence;
}

void DiscordClient::changePresence(std::string_view details, std::optional<std::string_view> state,
                                   std::optional<std::string_view> smallImageKey, bool hasStartTimestamp,
                                   std::optional<double> endTimestamp) {
  // One record per thread that sends, kept so its texts keep their storage.
  thread_local DiscordPresence record = [] {
    DiscordPresence roomy;
    roomy.reserveTexts();
    return roomy;
  }();
  fillPresence(record, details, state, smallImageKey, hasStartTimestamp, endTimestamp);
  DiscordRpc::presence(record);
}

// The loop goes on, but each process call returns early because the client no longer counts as
// started.
void DiscordClient::shutdown() { DiscordRpc::shutdown(); }

void DiscordClient::stop() {
  Loop& l = loop();
  {
    std::lock_guard lock(l.mutex);
    // Set under the mutex, so the change can't fall between the loop's test of the flag and its
    // sleep. The lock must be released before the join, since the loop needs it to wake and leave.
    l.stopping = true;
  }
  l.wake.notify_all();
  // Joining comes before the shutdown because a thread that has only just begun still calls
  // DiscordRpc::start, which would undo an earlier shutdown. A handler must not call stop: it
  // would join its own thread.
  if (l.thread.joinable()) l.thread.join();
  DiscordRpc::shutdown();
}

bool DiscordClient::isRunning() {
  Loop& l = loop();
  std::lock_guard lock(l.mutex);
  return l.thread.joinable();
}

// Queued from within process, this goes out at the end of that same call.
void DiscordClient::onReady() {
  DiscordPresence menu;
  menu.details = "In the Menus";
  menu.largeImageKey = "icon";
  menu.largeImageText = "brassmoor";
  DiscordRpc::presence(menu);
}

void DiscordClient::onError(int code, const std::string& message) {
  RT_TRACE("Error! " + std::to_string(code) + " : " + message);
}

void DiscordClient::onDisconnected(int code, const std::string& message) {
  RT_TRACE("Disconnected! " + std::to_string(code) + " : " + message);
}

}  // namespace beatwick
