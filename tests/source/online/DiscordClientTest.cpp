// Rich presence: the records changePresence computes, and the client against
// a stand-in for the chat application listening on a local socket.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "runtime/AnonObject.h"
#include "runtime/Json.h"
#include "source/online/DiscordClient.h"
#include "source/online/DiscordRpc.h"
#include "source/online/PresenceEvent.h"
#include "tests/runtime/FaultCases.h"
#include "tests/runtime/FuzzMutator.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {
namespace {

// Checks presence records as plain values first, then plays both ends of the socket from a single
// test thread. The socket tests share one order: the listener binds its path, start hands over the
// handlers, process connects, and only then can accept and receive pick up the hello frame. After
// that a test writes frames, calls process to have them turned into handler calls, and reads what
// the client sent back. The clock and the client are static state, so a replaced clock is put back
// and the fixture stops the client after each test. Frame parsing is also fed mutated text without
// a socket.
TEST(DiscordClient, PresenceTimestamps) {
  const auto realClock = DiscordClient::clock;
  DiscordClient::clock = [] { return 1700000000123.0; };
  // The clock counts milliseconds and the records hold whole seconds. With a start, an end of
  // 90000 is added to the clock: 1700000090123 ms becomes 1700000090. Without one, 5000 simply
  // becomes 5. An end of zero or less is not added to the clock, and -4500 is cut towards zero to
  // -4.
  struct Case {
    bool hasStart;
    std::optional<double> end;
    int32_t start, endSeconds;
  } cases[] = {
      {false, std::nullopt, 0, 0},
      {true, 90000, 1700000000, 1700000090},
      {false, 5000, 0, 5},
      {true, 0, 1700000000, 0},
      {true, -4500, 1700000000, -4},
  };
  for (const Case& c : cases) {
    DiscordPresence p = DiscordClient::presenceFor("Freeplay", std::nullopt, std::string("duv"), c.hasStart, c.end);
    EXPECT_EQ(p.startTimestamp, c.start);
    EXPECT_EQ(p.endTimestamp, c.endSeconds);
    EXPECT_EQ(p.largeImageKey, "icon");
    EXPECT_EQ(p.largeImageText, "brassmoor");
  }
  const std::string json = rt::Json::stringify(DiscordClient::presenceFor("In the Menus", std::nullopt, std::nullopt, false, std::nullopt).toDynamic());
  EXPECT_EQ(json.find("\"state\""), std::string::npos) << "a null state is left out: " << json;
  EXPECT_EQ(json.find("smallImageKey"), std::string::npos) << json;
  DiscordClient::clock = realClock;
}

// The chat application's side of the socket.
class FakeChatApp {
 public:
  // Has to run before the client's first process(), which needs something to connect to. The
  // backlog of 1 lets that connect finish before accept() is called, so one thread can play both
  // sides.
  explicit FakeChatApp(const std::string& path) : path_(path) {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(listener_, 1), 0);
  }
  // Closing a local socket leaves its file behind, and a later bind to the same path would fail,
  // so the file is removed as well.
  ~FakeChatApp() {
    closeClient();
    ::close(listener_);
    std::filesystem::remove(path_);
  }
  // Blocks until a connection is pending, so process() must have connected first.
  void accept() { client_ = ::accept(listener_, nullptr, nullptr); }
  // Resetting to -1 keeps the destructor from closing the same descriptor number again after a
  // test has hung up by itself.
  void closeClient() {
    if (client_ >= 0) ::close(client_);
    client_ = -1;
  }
  // Adds no length header, so a test can send a header that lies or a frame that already carries
  // its own.
  void sendRaw(const std::string& bytes) {
    ASSERT_EQ(::write(client_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void send(const std::string& json) {
    std::string bytes;
    // The length goes out as four bytes, lowest first: the 16 characters of {"type":"ready"} give
    // 10 00 00 00 in hex.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((json.size() >> (8 * i)) & 0xFF));
    bytes += json;
    ASSERT_EQ(::write(client_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Waits for a whole frame and returns null if the client hangs up before it is complete, which
  // is why callers assert on the result before using it.
  rt::Ref<rt::AnonObject> receive() {
    unsigned char header[4];
    if (::recv(client_, header, 4, MSG_WAITALL) != 4) return nullptr;
    // The top byte is widened to unsigned before the shift, because a value of 128 or more shifted
    // by 24 does not fit a signed int.
    const uint32_t length = header[0] | header[1] << 8 | header[2] << 16 | static_cast<uint32_t>(header[3]) << 24;
    std::string json(length, '\0');
    if (::recv(client_, json.data(), length, MSG_WAITALL) != static_cast<ssize_t>(length)) return nullptr;
    return rt::Json::parse(json).asObject();
  }

 private:
  std::string path_;
  int listener_ = -1;
  int client_ = -1;
};

class DiscordRpcTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("BEATWICK_PRESENCE_SOCKET", (scratch.path() / "chat.sock").c_str(), 1); }
  void TearDown() override {
    // TearDown runs even when an ASSERT has ended the test body early, so a client left running by
    // a failed test does not reach the next one.
    DiscordClient::stop();
    unsetenv("BEATWICK_PRESENCE_SOCKET");
  }
  ScratchDir scratch;
};

TEST_F(DiscordRpcTest, ConnectsSaysHelloDeliversEventsAndSendsTheLatestPresence) {
  FakeChatApp app(DiscordRpc::socketPath());
  std::vector<std::string> events;
  DiscordRpc::start({"123456789012345678", [&] { events.push_back("ready"); },
                     [&](int code, const std::string& m) { events.push_back("error " + std::to_string(code) + " " + m); },
                     [&](int code, const std::string&) { events.push_back("disconnected"); }});
  // The first call makes the connection and writes the hello; the stream keeps it until receive()
  // reads it.
  DiscordRpc::process();
  ASSERT_TRUE(DiscordRpc::isConnected());
  app.accept();
  auto hello = app.receive();
  ASSERT_TRUE(hello);
  EXPECT_EQ(hello->get("type").toString(), "hello");
  EXPECT_EQ(hello->get("clientID").toString(), "123456789012345678");

  app.send(R"({"type":"ready"})");
  app.send(R"({"type":"error","code":4000,"message":"bad presence"})");
  const auto realClock = DiscordClient::clock;
  DiscordClient::clock = [] { return 1700000000123.0; };
  // Two changes before one process(): the frame read below is already "Week 1", so a newer
  // presence replaces one that has not been sent yet.
  DiscordClient::changePresence("old", std::string("ignored"));
  DiscordClient::changePresence("Week 1", std::string("Dimbaloo"), std::string("tolp"), true, 90000);
  DiscordRpc::process();
  // Both frames were waiting, and one process() delivers them in the order they were sent.
  EXPECT_EQ(events, (std::vector<std::string>{"ready", "error 4000 bad presence"}));
  auto sent = app.receive();
  ASSERT_TRUE(sent);
  auto presence = sent->get("presence").asObject();
  EXPECT_EQ(presence->get("details").toString(), "Week 1");
  EXPECT_EQ(presence->get("state").toString(), "Dimbaloo");
  EXPECT_EQ(presence->get("smallImageKey").toString(), "tolp");
  EXPECT_EQ(presence->get("startTimestamp").toString(), "1700000000");
  EXPECT_EQ(presence->get("endTimestamp").toString(), "1700000090");

  // The next presence, shorter and without a state or a small image, is sent
  // as it is: nothing of the one before stays in it.
  DiscordClient::changePresence("Menus", std::nullopt);
  DiscordRpc::process();
  auto next = app.receive();
  ASSERT_TRUE(next);
  auto shorter = next->get("presence").asObject();
  EXPECT_EQ(shorter->get("details").toString(), "Menus");
  EXPECT_FALSE(shorter->has("state"));
  EXPECT_FALSE(shorter->has("smallImageKey"));
  // Without a start time the field is still sent, as 0, while a missing state or small image drops
  // its key.
  EXPECT_EQ(shorter->get("startTimestamp").toString(), "0");

  app.closeClient();
  // The client learns of the hang-up only when process() next looks at the socket.
  DiscordRpc::process();
  EXPECT_EQ(events.back(), "disconnected");
  EXPECT_FALSE(DiscordRpc::isConnected());

  DiscordRpc::shutdown();
  // The listener is still bound here, so a new connection would succeed if the client tried one.
  DiscordClient::changePresence("after shutdown", std::nullopt);
  DiscordRpc::process();
  EXPECT_FALSE(DiscordRpc::isConnected()) << "a shut-down client does not reconnect";
  DiscordClient::clock = realClock;
}

TEST_F(DiscordRpcTest, TheReadyHandlerSendsTheMenuPresence) {
  FakeChatApp app(DiscordRpc::socketPath());
  DiscordRpc::start({"1", &DiscordClient::onReady, &DiscordClient::onError, &DiscordClient::onDisconnected});
  DiscordRpc::process();
  app.accept();
  // Frames arrive in order, so the hello has to be taken off the stream before the presence can be
  // read.
  ASSERT_TRUE(app.receive());
  app.send(R"({"type":"ready"})");
  DiscordRpc::process();
  auto sent = app.receive();
  ASSERT_TRUE(sent);
  auto presence = sent->get("presence").asObject();
  EXPECT_EQ(presence->get("details").toString(), "In the Menus");
  EXPECT_FALSE(presence->has("state"));
  // Unlike the records from changePresence, which carry a start of 0, this one has no start field
  // at all.
  EXPECT_FALSE(presence->has("startTimestamp"));
  DiscordRpc::shutdown();
}

TEST_F(DiscordRpcTest, AnOversizedOrBrokenMessageIsReportedNotTrusted) {
  FakeChatApp app(DiscordRpc::socketPath());
  std::vector<std::string> events;
  DiscordRpc::start({"1", nullptr, [&](int, const std::string& m) { events.push_back("error"); },
                     [&](int code, const std::string& m) { events.push_back("disconnected " + m); }});
  DiscordRpc::process();
  app.accept();
  ASSERT_TRUE(app.receive());
  // The header is correct and only the text is broken, so the client can report an error and still
  // find where the next frame begins.
  app.send("{not json");
  DiscordRpc::process();
  EXPECT_EQ(events, (std::vector<std::string>{"error"}));
  // A header announcing 16 MiB.
  app.sendRaw(std::string("\x00\x00\x00\x01", 4));
  // No body follows the header, so the length has to be refused from those four bytes alone.
  DiscordRpc::process();
  EXPECT_EQ(events.back(), "disconnected message too large");
  DiscordRpc::shutdown();
}

TEST_F(DiscordRpcTest, AFrameWithANumberOfHundredsOfZerosIsAnErrorEventLikeAnyOther) {
  FakeChatApp app(DiscordRpc::socketPath());
  std::vector<std::string> events;
  const auto onError = [&](int code, const std::string& m) {
    events.push_back("error " + std::to_string(code) + " " + m);
  };
  DiscordRpc::start({"1", nullptr, onError, [&](int, const std::string& m) { events.push_back("disconnected " + m); }});
  DiscordRpc::process();
  app.accept();
  ASSERT_TRUE(app.receive());
  app.sendRaw(faulttest::text("presence-frame-long-zeros.bin"));  // once ended the game from any local process
  // There is no ready handler, so this frame adds nothing to the events; it shows that the client
  // reads on after the bad one.
  app.send(R"({"type":"ready"})");
  DiscordRpc::process();
  EXPECT_EQ(events, (std::vector<std::string>{"error 0 x"}));
  EXPECT_TRUE(DiscordRpc::isConnected());
  DiscordRpc::shutdown();
}

// Seeded mutations of the frames the chat application sends, read as the
// client reads them: every one gives an event, never an exception.
TEST(PresenceEvent, MutatedFramesGiveAnEventAndNeverThrow) {
  const std::string frames[] = {R"({"type":"ready"})", R"({"type":"error","code":4000,"message":"bad presence"})"};
  // A fixed seed makes each run produce the same inputs, so the index in a failure message is
  // enough to find one again.
  fuzztest::Mutator mutator(0x5eed43);
  int errors = 0;
  for (int i = 0; i < 4000; ++i) {
    const std::string input = mutator.mutate(frames[i % 2]);
    PresenceEvent event;
    ASSERT_NO_THROW(event = PresenceEvent::fromFrame(input)) << "input " << i;
    EXPECT_NE(event.kind, PresenceEvent::Disconnected) << "a frame's text never ends the connection";
    if (event.kind == PresenceEvent::Error) ++errors;
  }
  // Makes sure the loop reached the error kind at all, and did not pass on ready events alone.
  EXPECT_GT(errors, 0);
  // A fractional code is cut, not rounded: 12.9 gives 12.
  EXPECT_EQ(PresenceEvent::fromFrame(R"({"type":"error","code":12.9,"message":"m"})").code, 12);
}

TEST_F(DiscordRpcTest, WithoutTheChatApplicationTheThreadRunsQuietlyAndIsJoinedAtStop) {
  testing::internal::CaptureStdout();
  DiscordClient::initialize();
  DiscordClient::initialize();
  EXPECT_TRUE(DiscordClient::isRunning());
  DiscordClient::changePresence("Freeplay", std::nullopt);
  DiscordClient::shutdown();
  DiscordClient::stop();
  // Read only after stop() has joined the thread, so nothing it prints can be missed or land in a
  // later test's output.
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(DiscordClient::isRunning());
  // The first and the last match are at the same index only if the text does not occur twice.
  EXPECT_EQ(printed.find("Discord Client initialized"), printed.rfind("Discord Client initialized"))
      << "a second initialize starts no second thread:\n" << printed;
  EXPECT_NE(printed.find("Discord Client starting..."), std::string::npos) << printed;
  EXPECT_NE(printed.find("Discord Client started."), std::string::npos) << printed;
}

}  // namespace
}  // namespace beatwick::test
