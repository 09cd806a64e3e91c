// The version-file request: which addresses are taken, and that a refused or
// silent server ends the request with an error within its time-out.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "host/HttpRequest.h"
#include "runtime/Error.h"

namespace {

using host::HttpRequest;

TEST(HttpRequest, TakesOnlyHttpsAddresses) {
  struct Case {
    const char* address;
    bool taken;
    const char* host;
    const char* port;
    const char* path;
  };
  // Accepted rows show the defaults and the splitting: port 443 and path "/" when absent, the
  // scheme in either case, brackets taken off an IPv6 host, the query kept in the path. Refused
  // rows include a missing host, a user name, ports outside 1 to 65535, an IPv6 host without
  // brackets, and spaces or line breaks, which would break up the request line.
  const Case cases[] = {
      {"https://example.test/version.txt", true, "example.test", "443", "/version.txt"},
      {"HTTPS://example.test", true, "example.test", "443", "/"},
      {"https://example.test:8443/a/b?c=1", true, "example.test", "8443", "/a/b?c=1"},
      {"https://[::1]/v", true, "::1", "443", "/v"},
      {"https://[::1]:8443/v", true, "::1", "8443", "/v"},
      {"http://example.test/version.txt", false, "", "", ""},
      {"ftp://example.test/", false, "", "", ""},
      {"example.test/version.txt", false, "", "", ""},
      {"https://", false, "", "", ""},
      {"https:///path", false, "", "", ""},
      {"https://user@example.test/", false, "", "", ""},
      {"https://example.test:0/", false, "", "", ""},
      {"https://example.test:99999/", false, "", "", ""},
      {"https://example.test:/", false, "", "", ""},
      {"https://::1/v", false, "", "", ""},
      {"https://example.test/a b", false, "", "", ""},
      {"https://example.test/\r\nHost: other", false, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const auto url = HttpRequest::parseHttps(c.address);
    ASSERT_EQ(url.has_value(), c.taken);
    // A refused address has no parts to compare; the empty strings in its row are never read.
    if (!url) continue;
    EXPECT_EQ(url->host, c.host);
    EXPECT_EQ(url->port, c.port);
    EXPECT_EQ(url->path, c.path);
  }
}

// Turns the outcome into text: the message of the rt::Error thrown, or an empty string when the
// request succeeds. An exception of another type passes through and fails the test.
std::string failureOf(const std::string& address, int timeoutMs) {
  try {
    HttpRequest::getBlocking(address, timeoutMs);
  } catch (const rt::Error& error) {
    return error.message();
  }
  return "";
}

// A loopback listener on a free port; it accepts and then says nothing.
class SilentServer {
 public:
  // The port is left at zero, so bind() picks a free one and getsockname() reads back which. There
  // is no accept() call: once listen() has run, the kernel completes connections by itself, so a
  // client gets connected and then waits for bytes that never come.
  SilentServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    listen(fd_, 1);
  }
  // After stop() the descriptor is -1, and closing that merely returns an error instead of closing
  // a number that may have been reused since.
  ~SilentServer() { close(fd_); }
  int port() const { return port_; }
  // Closes the listener, so the port refuses connections.
  void stop() { close(std::exchange(fd_, -1)); }

 private:
  int fd_;
  int port_ = 0;
};

TEST(HttpRequest, RefusesPlainHttpWithoutConnecting) {
  // The message comes from the check of the scheme, not from a failed connection, which shows that
  // the address was turned down first.
  EXPECT_NE(failureOf("http://127.0.0.1:1/", 200).find("only https"), std::string::npos);
}

TEST(HttpRequest, RefusedConnectionFails) {
  SilentServer server;
  const int port = server.port();
  server.stop();
  const std::string message = failureOf("https://127.0.0.1:" + std::to_string(port) + "/v", 500);
  EXPECT_NE(message.find("cannot connect"), std::string::npos) << message;
}

TEST(HttpRequest, SilentServerTimesOut) {
  SilentServer server;
  const auto start = std::chrono::steady_clock::now();
  // The connection itself succeeds, so it is the wait for the server's side of the TLS handshake
  // that has to run into the 300 ms limit.
  const std::string message = failureOf("https://127.0.0.1:" + std::to_string(server.port()) + "/v", 300);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(message.empty());
  // Ten times the time-out leaves room for a slow machine while still proving that the wait is
  // bounded.
  EXPECT_LT(took, std::chrono::seconds(3));
}

TEST(HttpRequest, GetWithoutApplicationFailsAtOnce) {
  std::string error;
  // The handler is attached after get() has returned and the result is checked on the next line
  // with no event loop running, so a request that has already failed must call its handler from
  // within onError().
  HttpRequest::get("https://127.0.0.1:1/", 100).onError([&](const std::string& message) { error = message; });
  EXPECT_FALSE(error.empty());
  std::string refused;
  // The scheme is judged before the lack of an application, so this message differs from the one
  // above.
  HttpRequest::get("http://127.0.0.1:1/", 100).onError([&](const std::string& message) { refused = message; });
  EXPECT_NE(refused.find("only https"), std::string::npos);
}

}  // namespace
