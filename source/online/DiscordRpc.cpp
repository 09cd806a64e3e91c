/*
 * Keeps a single client state behind one mutex and moves data only when process is called. A round
 * connects if needed, sends the hello, reads what has arrived, cuts it into frames that become
 * events, and sends the pending presence; the handlers then run with the mutex released. A failed
 * read or send closes the socket and drops the partial input, and the next round connects afresh
 * for as long as the client is started. Setting a presence only overwrites the pending record, so
 * a slow round sends the newest one.
 */
#include "source/online/DiscordRpc.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "runtime/AnonObject.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "source/online/PresenceEvent.h"

namespace beatwick {

namespace {

// A frame larger than this is a broken or hostile peer: the connection is dropped.
constexpr uint32_t kMaxFrame = 64 * 1024;

using Event = PresenceEvent;

struct ClientState {
  ClientState() { pendingPresence.reserveTexts(); }
  std::mutex mutex;
  DiscordStartOptions options;
  bool started = false;
  int socket = -1;
  std::string received;
  // Framed when it is sent, on the client's thread: a presence is set at
  // every step of a song, and the frame that sets it only copies its fields
  // into this record, whose texts keep their storage from one to the next.
  DiscordPresence pendingPresence;
  // Cleared only by a complete send or by shutdown, so a presence whose send failed is sent again
  // after the next connection.
  bool presencePending = false;
};

ClientState& state() {
  static ClientState s;
  return s;
}

// The length counts the JSON bytes alone, lowest byte first: 300 bytes of text (0x012C) are
// preceded by 2C 01 00 00.
std::string frame(const rt::Dynamic& message) {
  const std::string json = rt::Json::stringify(message);
  const uint32_t length = static_cast<uint32_t>(json.size());
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
  return out + json;
}

// One send call may accept only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
// closed peer into an error return instead of a SIGPIPE, which would end the process. A full
// buffer on the non-blocking socket also counts as failure; part of a frame may then be out, so
// callers must close the socket, as the peer could no longer tell where the next frame begins.
bool sendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

void closeSocket(ClientState& s) {
  if (s.socket >= 0) ::close(s.socket);
  s.socket = -1;
  // Half a frame left from this connection would otherwise be read as the start of the next one's
  // stream.
  s.received.clear();
}

bool connectSocket(ClientState& s) {
  const std::string path = DiscordRpc::socketPath();
  sockaddr_un address{};
  // The path must leave room for its terminating zero, which the copy below includes; a path that
  // exactly fills the field is refused.
  if (path.size() >= sizeof(address.sun_path)) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    ::close(fd);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  // The socket is non-blocking from here on, so receive can drain it and return instead of waiting
  // for data with the mutex held.
  s.socket = fd;
  auto hello = rt::make<rt::AnonObject>();
  hello->set("type", std::string("hello"));
  hello->set("clientID", s.options.clientID);
  // The hello is the first frame of every connection, because process flushes a presence only
  // after this function has returned.
  if (!sendAll(fd, frame(rt::Dynamic(hello)))) {
    closeSocket(s);
    return false;
  }
  return true;
}

// Reads what arrived; a closed or broken connection ends with a disconnection.
void receive(ClientState& s, std::vector<Event>& events) {
  char buffer[4096];
  while (s.socket >= 0) {
    ssize_t n = ::recv(s.socket, buffer, sizeof buffer, 0);
    if (n > 0) {
      s.received.append(buffer, static_cast<size_t>(n));
      continue;
    }
    // Nothing more has arrived for now, which is the normal way out of the loop. A result of 0
    // means the peer closed the connection and falls through to the disconnection below.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n < 0 && errno == EINTR) continue;
    closeSocket(s);
    events.push_back({Event::Disconnected, 1, "connection closed"});
    return;
  }
  // The stream keeps no frame borders, so the buffer may hold several frames or a part of one.
  // With a length of 300 and 204 bytes buffered, 204 is less than 304 and the rest is awaited in a
  // later round.
  while (s.received.size() >= 4) {
    uint32_t length = 0;
    // The cast to unsigned char matters where char is signed: a byte of 0xC8 would otherwise widen
    // to a negative number and set all the higher bits.
    for (int i = 0; i < 4; ++i) length |= static_cast<uint32_t>(static_cast<unsigned char>(s.received[i])) << (8 * i);
    // Tested before waiting for the body, so a huge length can't make the buffer grow without end;
    // it also keeps the sum 4 + length from overflowing.
    if (length > kMaxFrame) {
      closeSocket(s);
      events.push_back({Event::Disconnected, 2, std::string("message too large")});
      return;
    }
    if (s.received.size() < 4 + length) break;
    events.push_back(PresenceEvent::fromFrame(s.received.substr(4, length)));
    s.received.erase(0, 4 + length);
  }
}

std::string presenceMessage(const DiscordPresence& presence) {
  auto message = rt::make<rt::AnonObject>();
  message->set("type", std::string("presence"));
  message->set("presence", presence.toDynamic());
  return frame(rt::Dynamic(message));
}

void flushPresence(ClientState& s, std::vector<Event>& events) {
  if (s.socket < 0 || !s.presencePending) return;
  if (!sendAll(s.socket, presenceMessage(s.pendingPresence))) {
    closeSocket(s);
    events.push_back({Event::Disconnected, 1, "connection closed"});
    return;
  }
  s.presencePending = false;
}

}  // namespace

rt::Dynamic DiscordPresence::toDynamic() const {
  auto record = rt::make<rt::AnonObject>();
  record->set("details", details);
  if (state) record->set("state", *state);
  record->set("largeImageKey", largeImageKey);
  record->set("largeImageText", largeImageText);
  if (smallImageKey) record->set("smallImageKey", *smallImageKey);
  // This tests whether a time is set, not its value, so a time of 0 is sent.
  if (startTimestamp) record->set("startTimestamp", *startTimestamp);
  if (endTimestamp) record->set("endTimestamp", *endTimestamp);
  return rt::Dynamic(record);
}

void DiscordPresence::assignText(std::optional<std::string>& into, std::optional<std::string_view> text) {
  if (!text) {
    into.reset();
    return;
  }
  if (!into) {
    into.emplace();
    into->reserve(kTextRoom);
  }
  // Assigning reuses the buffer when it is large enough. Resetting gives the buffer up, which is
  // why a returning text reserves its room again.
  into->assign(*text);
}

void DiscordPresence::copyFrom(const DiscordPresence& other) {
  // The views borrow the other record's texts just for the call, so no temporary strings are made.
  const auto view = [](const std::optional<std::string>& text) {
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
  };
  details.assign(other.details);
  assignText(state, view(other.state));
  largeImageKey.assign(other.largeImageKey);
  largeImageText.assign(other.largeImageText);
  assignText(smallImageKey, view(other.smallImageKey));
  startTimestamp = other.startTimestamp;
  endTimestamp = other.endTimestamp;
}

// The small image key is not prepared here; it gets its room in assignText when it is first set.
void DiscordPresence::reserveTexts() {
  details.reserve(kTextRoom);
  if (!state) state.emplace();
  state->reserve(kTextRoom);
}

std::string DiscordRpc::socketPath() {
  // A setting that is present but empty counts as not set, and the same goes for the runtime
  // folder.
  if (const char* setting = std::getenv("BEATWICK_PRESENCE_SOCKET"); setting && *setting) return setting;
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  return std::string(runtimeDir && *runtimeDir ? runtimeDir : "/tmp") + "/beatwick-presence.sock";
}

void DiscordRpc::start(const DiscordStartOptions& options) {
  ClientState& s = state();
  std::lock_guard lock(s.mutex);
  // The client id is sent only in the hello, so a changed one reaches an already connected
  // application after the next reconnection.
  s.options = options;
  s.started = true;
}

void DiscordRpc::process() {
  ClientState& s = state();
  std::vector<Event> events;
  DiscordStartOptions handlers;
  {
    std::lock_guard lock(s.mutex);
    if (!s.started) return;
    // The result can be ignored: after a failure the socket is still -1, the two calls below do
    // nothing, and the next round tries again.
    if (s.socket < 0) connectSocket(s);
    receive(s, events);
    flushPresence(s, events);
    // Copied under the lock, so a start or shutdown made meanwhile, even by a handler, can't
    // replace a function while it is being called.
    handlers = s.options;
  }
  // Handlers run outside the lock: the ready handler sends a presence.
  for (const Event& event : events) {
    if (event.kind == Event::Ready && handlers.onReady) handlers.onReady();
    if (event.kind == Event::Error && handlers.onError) handlers.onError(event.code, event.message);
    if (event.kind == Event::Disconnected && handlers.onDisconnected) handlers.onDisconnected(event.code, event.message);
  }
  // A second flush sends what the handlers just queued, such as the presence set on ready, without
  // waiting for the next round.
  std::lock_guard lock(s.mutex);
  std::vector<Event> late;
  flushPresence(s, late);
}

void DiscordRpc::presence(const DiscordPresence& presence) {
  ClientState& s = state();
  std::lock_guard lock(s.mutex);
  if (!s.started) return;
  s.pendingPresence.copyFrom(presence);
  s.presencePending = true;
}

// Clearing the options also releases whatever the handlers captured. A process call that has
// already copied them may still run them after this returns.
void DiscordRpc::shutdown() {
  ClientState& s = state();
  std::lock_guard lock(s.mutex);
  closeSocket(s);
  s.started = false;
  s.presencePending = false;
  s.options = {};
}

// Tells what the last socket operation found; a peer that has since gone away is noticed in the
// next process call.
bool DiscordRpc::isConnected() {
  ClientState& s = state();
  std::lock_guard lock(s.mutex);
  return s.socket >= 0;
}

}  // namespace beatwick
