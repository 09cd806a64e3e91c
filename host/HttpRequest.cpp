/*
 * Fetches a small text over HTTPS, with mbed TLS on a POSIX socket. get checks the address and
 * hands getBlocking to a worker; that parses the address, prepares a TlsSession, connects, shakes
 * hands, sends one request and reads until the server ends the connection. bodyOf then tests the
 * status and cuts off the headers. Failures inside getBlocking are thrown as rt::Error, and the
 * TlsSession releases the socket and TLS state on each way out.
 */
#include "host/HttpRequest.h"

#include <fcntl.h>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/error.h>
#include <mbedtls/net_sockets.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

#include "host/Application.h"
#include "host/Promise.h"
#include "host/WorkerPool.h"
#include "runtime/Error.h"

namespace host {

namespace {

// mbed TLS codes are turned into text here, since the library reports errors as bare numbers.
std::string tlsError(const char* what, int code) {
  char text[160];
  mbedtls_strerror(code, text, sizeof(text));
  return std::string(what) + ": " + text;
}

// Connects with a deadline: the socket is non-blocking while connecting, then
// blocking again with send and receive time-outs.
int connectWithin(const HttpRequest::Url& url, int timeoutMs) {
  addrinfo hints{};
  // Both IPv4 and IPv6 addresses are accepted from the resolver.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (int error = getaddrinfo(url.host.c_str(), url.port.c_str(), &hints, &found); error != 0) {
    throw rt::Error("cannot resolve " + url.host + ": " + gai_strerror(error));
  }
  // Owns the resolver's list, so that it is freed on the return and on the throw alike.
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, &freeaddrinfo);
  std::string lastError = "no address";
  // Tries the addresses in the resolver's order, with the full timeoutMs for each; the error
  // thrown at the end carries the last reason recorded.
  for (addrinfo* a = found; a; a = a->ai_next) {
    int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    const int flags = fcntl(fd, F_GETFL, 0);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int result = connect(fd, a->ai_addr, a->ai_addrlen);
    // A non-blocking connect normally reports EINPROGRESS at once; the socket turns writable when
    // the attempt has ended, whether it worked or not.
    if (result < 0 && errno == EINPROGRESS) {
      pollfd waiting{fd, POLLOUT, 0};
      result = poll(&waiting, 1, timeoutMs);
      if (result == 0) {
        lastError = "connection timed out";
        close(fd);
        continue;
      }
      // Being writable does not mean connected, so SO_ERROR gives the outcome. Copying it to errno
      // lets the strerror below serve immediate and delayed failures alike.
      int socketError = 0;
      socklen_t length = sizeof(socketError);
      getsockopt(fd, SOL_SOCKET, SO_ERROR, &socketError, &length);
      result = socketError == 0 ? 0 : -1;
      errno = socketError;
    }
    if (result != 0) {
      lastError = std::strerror(errno);
      close(fd);
      continue;
    }
    fcntl(fd, F_SETFL, flags);
    // timeval wants seconds and microseconds: 2500 ms becomes 2 s and 500 * 1000 = 500000
    // microseconds.
    timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    // The caller owns the descriptor from here on.
    return fd;
  }
  throw rt::Error("cannot connect to " + url.host + ":" + url.port + ": " + lastError);
}

// The mbed TLS objects of one request, freed in reverse order.
struct TlsSession {
  mbedtls_net_context net;
  mbedtls_entropy_context entropy;
  mbedtls_ctr_drbg_context random;
  mbedtls_x509_crt authorities;
  mbedtls_ssl_config config;
  mbedtls_ssl_context ssl;
  // Initialising all contexts first lets the destructor free them after a throw at any later
  // set-up step.
  TlsSession() {
    mbedtls_net_init(&net);
    mbedtls_entropy_init(&entropy);
    mbedtls_ctr_drbg_init(&random);
    mbedtls_x509_crt_init(&authorities);
    mbedtls_ssl_config_init(&config);
    mbedtls_ssl_init(&ssl);
  }
  ~TlsSession() {
    // The order follows the references: ssl points to config, config to the authorities and the
    // random generator, and that generator to the entropy source. Freeing net closes the socket.
    mbedtls_ssl_free(&ssl);
    mbedtls_ssl_config_free(&config);
    mbedtls_x509_crt_free(&authorities);
    mbedtls_ctr_drbg_free(&random);
    mbedtls_entropy_free(&entropy);
    mbedtls_net_free(&net);
  }
  // The contexts point to one another, so a copy would refer to the original's members and free
  // the same resources twice.
  TlsSession(const TlsSession&) = delete;
  TlsSession& operator=(const TlsSession&) = delete;
};

void check(int code, const char* what) {
  if (code != 0) throw rt::Error(tlsError(what, code));
}

// From "HTTP/1.0 200 OK" the number after the first space is 200. Without a space the status is 0
// and is refused, as are redirects such as 301, which are not followed.
std::string bodyOf(const std::string& answer) {
  const size_t headerEnd = answer.find("\r\n\r\n");
  if (answer.compare(0, 5, "HTTP/") != 0 || headerEnd == std::string::npos) throw rt::Error("not an HTTP answer");
  const size_t space = answer.find(' ');
  const int status = space == std::string::npos ? 0 : std::atoi(answer.c_str() + space + 1);
  if (status < 200 || status > 299) throw rt::Error("HTTP status " + std::to_string(status));
  // The 4 skips the blank line's two line ends, which find located by their first byte.
  return answer.substr(headerEnd + 4);
}

}  // namespace

std::optional<HttpRequest::Url> HttpRequest::parseHttps(const std::string& address) {
  static constexpr std::string_view kScheme = "https://";
  // Refuses a bare scheme and keeps the index in the loop below within the string.
  if (address.size() <= kScheme.size()) return std::nullopt;
  for (size_t i = 0; i < kScheme.size(); ++i) {
    // The scheme matches in either case; the cast is needed because tolower is undefined for
    // negative char values.
    if (std::tolower(static_cast<unsigned char>(address[i])) != kScheme[i]) return std::nullopt;
  }
  // The search starts behind the scheme, whose own two slashes would match otherwise.
  const size_t slash = address.find('/', kScheme.size());
  std::string authority = address.substr(kScheme.size(), slash == std::string::npos ? std::string::npos
                                                                                       : slash - kScheme.size());
  Url url;
  url.path = slash == std::string::npos ? "/" : address.substr(slash);
  // Host and path go into the request text unchanged, so a space or line break in them would alter
  // the request line or add headers.
  for (char c : address) {
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return std::nullopt;
  }
  // Looks at the authority alone, so an '@' in the path is allowed.
  if (authority.find('@') != std::string::npos || authority.empty()) return std::nullopt;
  url.port = "443";
  std::string portText;
  bool hasPort = false;
  if (authority.front() == '[') {
    // An IPv6 literal, resolved without its brackets.
    const size_t close = authority.find(']');
    if (close == std::string::npos) return std::nullopt;
    // Cut out before authority is overwritten: "[h]:8443" gives rest ":8443" and then authority
    // "h".
    const std::string rest = authority.substr(close + 1);
    authority = authority.substr(1, close - 1);
    if (!rest.empty()) {
      if (rest[0] != ':') return std::nullopt;
      hasPort = true;
      portText = rest.substr(1);
    }
  } else if (const size_t colon = authority.find(':'); colon != std::string::npos) {
    // Splits at the first colon, so an IPv6 literal without brackets leaves more colons in
    // portText and fails the digit test.
    hasPort = true;
    portText = authority.substr(colon + 1);
    authority.resize(colon);
  }
  if (hasPort) {
    // Five digits at most keep stoi within int; 99999 passes here and fails the range test. A
    // colon with nothing after it is refused too.
    if (portText.empty() || portText.size() > 5) return std::nullopt;
    for (char c : portText) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    }
    const int port = std::stoi(portText);
    if (port < 1 || port > 65535) return std::nullopt;
    url.port = portText;
  }
  // Catches an empty host, as in ":443" or "[]", and stray brackets.
  if (authority.empty() || authority.find_first_of("[]") != std::string::npos) return std::nullopt;
  url.host = authority;
  return url;
}

// All TLS set-up comes before connecting, so an unreadable certificate store fails without any
// network traffic.
std::string HttpRequest::getBlocking(const std::string& address, int timeoutMs, const std::string& caBundle) {
  const std::optional<Url> url = parseHttps(address);
  if (!url) throw rt::Error("only https addresses are requested: " + address);
  TlsSession tls;
  static constexpr char kPersonal[] = "beatwick version check";
  // The generator must be seeded before the handshake draws from it. The length leaves out the
  // string's closing zero.
  check(mbedtls_ctr_drbg_seed(&tls.random, mbedtls_entropy_func, &tls.entropy,
                              reinterpret_cast<const unsigned char*>(kPersonal), sizeof(kPersonal) - 1),
        "random seed");
  // A positive result counts certificates that could not be parsed while others were; just a
  // negative one is treated as failure.
  check(mbedtls_x509_crt_parse_file(&tls.authorities, caBundle.c_str()) < 0 ? -1 : 0, "certificate store");
  check(mbedtls_ssl_config_defaults(&tls.config, MBEDTLS_SSL_IS_CLIENT, MBEDTLS_SSL_TRANSPORT_STREAM,
                                    MBEDTLS_SSL_PRESET_DEFAULT),
        "TLS set-up");
  // Makes the handshake itself fail when the certificate chain or the host name does not verify.
  mbedtls_ssl_conf_authmode(&tls.config, MBEDTLS_SSL_VERIFY_REQUIRED);
  mbedtls_ssl_conf_ca_chain(&tls.config, &tls.authorities, nullptr);
  mbedtls_ssl_conf_rng(&tls.config, mbedtls_ctr_drbg_random, &tls.random);
  mbedtls_ssl_conf_read_timeout(&tls.config, static_cast<uint32_t>(timeoutMs));
  check(mbedtls_ssl_setup(&tls.ssl, &tls.config), "TLS set-up");
  // The name is sent to the server in the handshake and compared with its certificate.
  check(mbedtls_ssl_set_hostname(&tls.ssl, url->host.c_str()), "TLS host name");

  // Stored in tls at once, so its destructor closes the socket if a later step throws.
  tls.net.fd = connectWithin(*url, timeoutMs);
  // The plain receive callback is null because the one with a time-out is used, which applies the
  // read time-out configured above.
  mbedtls_ssl_set_bio(&tls.ssl, &tls.net, mbedtls_net_send, nullptr, mbedtls_net_recv_timeout);
  for (int code = mbedtls_ssl_handshake(&tls.ssl); code != 0; code = mbedtls_ssl_handshake(&tls.ssl)) {
    if (code != MBEDTLS_ERR_SSL_WANT_READ && code != MBEDTLS_ERR_SSL_WANT_WRITE) throw rt::Error(tlsError("TLS handshake", code));
  }

  // HTTP/1.0 with "Connection: close" lets the end of the connection mark the end of the body, so
  // no chunked encoding has to be undone.
  const std::string request = "GET " + url->path + " HTTP/1.0\r\nHost: " + url->host +
                              "\r\nUser-Agent: Beatwick\r\nConnection: close\r\n\r\n";
  // One write may take just part of the request; sent marks where the next one goes on.
  for (size_t sent = 0; sent < request.size();) {
    const int written = mbedtls_ssl_write(&tls.ssl, reinterpret_cast<const unsigned char*>(request.data()) + sent,
                                          request.size() - sent);
    if (written == MBEDTLS_ERR_SSL_WANT_WRITE || written == MBEDTLS_ERR_SSL_WANT_READ) continue;
    if (written < 0) throw rt::Error(tlsError("sending the request", written));
    sent += static_cast<size_t>(written);
  }

  std::string answer;
  unsigned char buffer[4096];
  for (;;) {
    const int read = mbedtls_ssl_read(&tls.ssl, buffer, sizeof(buffer));
    if (read == MBEDTLS_ERR_SSL_WANT_READ || read == MBEDTLS_ERR_SSL_WANT_WRITE) continue;
    if (read == 0 || read == MBEDTLS_ERR_SSL_PEER_CLOSE_NOTIFY) break;
    if (read < 0) throw rt::Error(tlsError("reading the answer", read));
    answer.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(read));
    // The limit covers status line and headers as well, as they are still in front of the body
    // here.
    if (answer.size() > MAX_ANSWER_BYTES) throw rt::Error("the answer is too long");
  }
  mbedtls_ssl_close_notify(&tls.ssl);
  return bodyOf(answer);
}

Future<std::string> HttpRequest::get(const std::string& address, int timeoutMs) {
  if (!parseHttps(address)) return Future<std::string>::failed("only https addresses are requested: " + address);
  Application* app = Application::current();
  if (!app) return Future<std::string>::failed("no application runs the request");
  Promise<std::string> promise;
  // Shared by the two callbacks: the worker fills it, and the completion reads it after get has
  // returned.
  auto body = std::make_shared<std::string>();
  app->workers().run([body, address, timeoutMs] { *body = getBlocking(address, timeoutMs); },
                     [body, promise]() mutable { promise.complete(*body); },
                     [promise](const std::string& message) mutable { promise.fail(message); });
  return promise.future();
}

}  // namespace host
