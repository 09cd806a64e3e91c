#pragma once
// The desktop's file-chooser portal on the session bus: one SaveFile request,
// then a wait for the Response signal of its request object. The wait polls
// `stop`, so a dialog whose owner goes away closes the request and returns.
// Blocking: runs on the dialog's own thread, never on the main thread.
#include <atomic>
#include <string>

#include "host/FileChooserAnswer.h"

namespace host {

class PortalFileChooser {
 public:
  // The session bus address from the environment, "" when there is none
  // (libdbus's own fallbacks would launch a bus; a game must not).
  static std::string sessionBusAddress();

  static FileChooserAnswer choose(const std::string& busAddress, const std::string& title,
                                  const std::string& suggestedName, const std::atomic<bool>& stop);

  // The local path of a "file://" URI with its %XX escapes decoded; "" for
  // any other scheme, a remote host or an escape that is not two hex digits.
  static std::string pathFromUri(const std::string& uri);
  // The request object path the portal uses for a sender's unique bus name and token.
  static std::string requestPath(const std::string& uniqueName, const std::string& token);
};

}  // namespace host
