#pragma once
// One thing the chat application told the game over the presence socket.
#include <string>

namespace beatwick {

struct PresenceEvent {
  enum Kind { Ready, Error, Disconnected } kind = Error;
  int code = 0;
  std::string message;

  // The event one frame's JSON text stands for. The text comes from any
  // local process that opened the socket: damaged or hostile text gives an
  // Error event saying why, never an exception.
  static PresenceEvent fromFrame(const std::string& json);
};

}  // namespace beatwick
