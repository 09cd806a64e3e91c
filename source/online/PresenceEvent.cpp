/*
 * Turns the JSON text of one frame into an event. Text that can't be parsed, is not an object or
 * has an unknown type becomes an Error event with code 0, so a parse error does not escape into
 * the socket's read loop.
 */
#include "source/online/PresenceEvent.h"

#include "runtime/AnonObject.h"
#include "runtime/Error.h"
#include "runtime/Json.h"

namespace beatwick {

PresenceEvent PresenceEvent::fromFrame(const std::string& json) {
  try {
    rt::Dynamic message = rt::Json::parse(json);
    if (message.isObject()) {
      const auto& object = message.asObject();
      const std::string type = object->get("type").toString();
      if (type == "ready") return {Ready, 0, ""};
      if (type == "error") {
        const rt::Dynamic code = object->get("code");
        // A code that is missing or not a number becomes 0.
        return {Error, code.isNumber() ? code.toInt() : 0, object->get("message").toString()};
      }
      return {Error, 0, "unknown message type \"" + type + "\""};
    }
  } catch (const rt::Error& error) {
    return {Error, 0, "unreadable message: " + error.message()};
  }
  return {Error, 0, "unreadable message"};
}

}  // namespace beatwick
