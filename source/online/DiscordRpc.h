#pragma once
// The rich-presence client: talks to the local chat application over a local
// socket. Frames are a 4-byte little-endian length followed by JSON text:
//   game -> application: {"type":"hello","clientID":...}
//                        {"type":"presence","presence":{...}}
//   application -> game: {"type":"ready"}
//                        {"type":"error","code":n,"message":...}
// A closed connection is reported as a disconnection and retried on the next
// `process`. All I/O happens inside `process` on the caller's thread; the
// client starts no thread of its own. Every operation may be called from
// any thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Dynamic.h"

namespace beatwick {

struct DiscordPresence {
  // Room kept for each text of a presence: a song's details and state are
  // well within it, and a longer one only grows its text once.
  static constexpr size_t kTextRoom = 128;

  std::string details;
  std::optional<std::string> state;
  std::string largeImageKey;
  std::string largeImageText;
  std::optional<std::string> smallImageKey;
  std::optional<int32_t> startTimestamp;
  std::optional<int32_t> endTimestamp;

  // The record as sent: absent fields are left out.
  rt::Dynamic toDynamic() const;
  // Gives the details and the state room for presences of the usual length,
  // so that copying one in allocates nothing (an absent state becomes an
  // empty one, which holds the room).
  void reserveTexts();
  // Takes the fields of `other`, each text into the storage this one has.
  void copyFrom(const DiscordPresence& other);
  // Sets an optional text; one that comes back after being absent is given
  // the usual room again.
  static void assignText(std::optional<std::string>& into, std::optional<std::string_view> text);
};

struct DiscordStartOptions {
  std::string clientID;
  std::function<void()> onReady;
  std::function<void(int code, const std::string& message)> onError;
  std::function<void(int code, const std::string& message)> onDisconnected;
};

class DiscordRpc {
 public:
  DiscordRpc() = delete;

  // Where the chat application listens: the BEATWICK_PRESENCE_SOCKET
  // environment setting, else "beatwick-presence.sock" in the user's
  // runtime folder (XDG_RUNTIME_DIR, else /tmp).
  static std::string socketPath();

  // Registers the handlers and lets `process` connect. A further start keeps
  // an existing connection and only replaces the handlers.
  static void start(const DiscordStartOptions& options);
  // Connects when not connected, sends what is queued and calls the
  // handlers of the events that arrived, on the calling thread.
  static void process();
  // Queues the presence; only the latest queued one is sent.
  static void presence(const DiscordPresence& presence);
  // Closes the connection; later `process` and `presence` calls do nothing
  // until the next `start`.
  static void shutdown();
  static bool isConnected();
};

}  // namespace beatwick
