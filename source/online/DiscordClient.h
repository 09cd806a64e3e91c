#pragma once
// Rich presence: what the player is doing, shown by the local chat
// application. One background thread connects and delivers the client's
// events every 2 seconds; screens send presences from the main thread.
// Nothing here touches the game's state from that thread, and the game runs
// the same whether or not the chat application is there.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "source/online/DiscordRpc.h"

namespace beatwick {

class DiscordClient {
 public:
  DiscordClient() = delete;

  // The game's application id with the chat service: the
  // BEATWICK_PRESENCE_CLIENT_ID environment setting (empty when not set).
  static std::string clientID();
  // Milliseconds since 1970-01-01 UTC; replaceable for tests.
  static std::function<double()> clock;

  // Starts the presence thread unless it is already running.
  static void initialize();
  // Queues the presence. The texts are copied into storage the client
  // keeps, so a presence sent at every step of a song allocates nothing once
  // its texts have been as long before.
  static void changePresence(std::string_view details, std::optional<std::string_view> state,
                             std::optional<std::string_view> smallImageKey = std::nullopt,
                             bool hasStartTimestamp = false, std::optional<double> endTimestamp = std::nullopt);
  // Closes the connection; the thread keeps running until stop.
  static void shutdown();
  // Closes the connection and ends and joins the thread (at exit).
  static void stop();
  static bool isRunning();

  static void onReady();
  static void onError(int code, const std::string& message);
  static void onDisconnected(int code, const std::string& message);

  // The record changePresence sends.
  static DiscordPresence presenceFor(std::string_view details, std::optional<std::string_view> state,
                                     std::optional<std::string_view> smallImageKey, bool hasStartTimestamp,
                                     std::optional<double> endTimestamp);
  // Writes that record into `presence`, reusing the storage of its texts.
  static void fillPresence(DiscordPresence& presence, std::string_view details, std::optional<std::string_view> state,
                           std::optional<std::string_view> smallImageKey, bool hasStartTimestamp,
                           std::optional<double> endTimestamp);
};

}  // namespace beatwick
