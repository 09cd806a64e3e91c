#pragma once
// One HTTPS GET for a small text file. Only "https://" addresses are taken;
// the server's certificate is checked against the system's certificate store
// and the host name. Connecting, the TLS handshake and every read are bounded
// by a time-out, and the answer is capped in size, so a silent or endless
// server cannot hold a worker for long.
//
// `get` runs the request on the application's workers and delivers the body
// (or the reason it failed) on the main thread; it never blocks a frame.
#include <optional>
#include <string>

#include "host/Future.h"

namespace host {

class HttpRequest {
 public:
  HttpRequest() = delete;

  static constexpr size_t MAX_ANSWER_BYTES = 64 * 1024;
  static constexpr const char* CA_BUNDLE = "/etc/ssl/certs/ca-certificates.crt";

  struct Url {
    std::string host;
    std::string port;
    std::string path;
  };

  // The parts of an "https://host[:port][/path]" address; nothing for any
  // other scheme, an empty host, user information or a bad port.
  static std::optional<Url> parseHttps(const std::string& address);

  // The body of a 2xx answer. Throws rt::Error with the reason otherwise.
  // Blocks the calling thread for at most about `timeoutMs` per stage.
  static std::string getBlocking(const std::string& address, int timeoutMs,
                                 const std::string& caBundle = CA_BUNDLE);

  // getBlocking on a worker of the running application; fails at once for
  // an address that is not https or when no application runs.
  static Future<std::string> get(const std::string& address, int timeoutMs);
};

}  // namespace host
