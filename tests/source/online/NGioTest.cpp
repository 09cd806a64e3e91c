// The portal client: nothing is sent while logged out (said once), the
// version answer, and what a logged-in session posts, through a stand-in
// transport.
#include <gtest/gtest.h>

#include "host/Application.h"
#include "runtime/AnonObject.h"
#include "runtime/DynamicArray.h"
#include "runtime/Function.h"
#include "runtime/Json.h"
#include "source/online/NG.h"
#include "source/online/NGio.h"
#include "source/settings/VestoEngineData.h"
#include "source/shell/ApplicationMain.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {
namespace {

// Runs the portal client with its transport replaced by a lambda that records requests and, in the
// login test, answers them on the spot. Since the answers come inside the request call, the whole
// login is over when the NGio constructor returns, and scores and medals can then be looked up in
// the lists it received. The client's state is static, so the fixture resets it around each test.
class NGioTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    NG::reset();
    NGio::initStatics();
  }
  void TearDown() override {
    NG::reset();
    GameTest::TearDown();
  }
};

TEST_F(NGioTest, LoggedOutScoresMedalsAndEventsSendNothingAndSaySoOnce) {
  std::vector<std::string> requests;
  // Any request at all would land in this list, so an empty list proves that none of the three
  // calls reached the transport.
  NG::transport = [&](const std::string& name, const rt::Dynamic&, auto) { requests.push_back(name); };
  testing::internal::CaptureStdout();
  NGio::postScore(1000, "Dimbaloo");
  NGio::unlockMedal(1);
  NGio::logEvent("start");
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(requests.empty());
  EXPECT_FALSE(NG::core);
  EXPECT_NE(printed.find("Not logged in to the game portal"), std::string::npos) << printed;
  // Equal first and last positions mean a single occurrence; the check above rules out that there
  // is none.
  EXPECT_EQ(printed.find("Not logged in"), printed.rfind("Not logged in")) << printed;
}

TEST_F(NGioTest, NoLoginWithoutAnIdOnlySetsTheVersionText) {
  host::Application application(host::ApplicationOptions{true, true});
  ApplicationMain::describe(application);
  testing::internal::CaptureStdout();
  NGio::noLogin("");
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(NGio::GAME_VER, "v0.2.7.1");
  EXPECT_FALSE(NG::core);
  EXPECT_NE(printed.find("INIT NOLOGIN"), std::string::npos);
}

TEST_F(NGioTest, TheVersionAnswerSetsBothVersionTexts) {
  auto answer = rt::make<rt::AnonObject>();
  answer->set("current_version", std::string(" 0.2.8 beta"));
  // A known starting text, so that an answer that changes nothing can be told from one that sets
  // the version.
  NGio::GAME_VER = "v0.2.7.1";
  NGio::onVersionAnswer(rt::Dynamic(rt::make<rt::AnonObject>()));
  EXPECT_EQ(NGio::GAME_VER, "v0.2.7.1") << "an answer without a version changes nothing";
  EXPECT_FALSE(NGio::gotOnlineVer);
  answer->set("current_version", std::string("0.2.8 beta"));
  NGio::onVersionAnswer(rt::Dynamic(answer));
  EXPECT_EQ(NGio::GAME_VER, "0.2.8 beta");
  // The numbers-only text drops what follows the space: "0.2.8 beta" gives "0.2.8".
  EXPECT_EQ(NGio::GAME_VER_NUMS, "0.2.8");
  EXPECT_TRUE(NGio::gotOnlineVer);
}

TEST_F(NGioTest, ALoggedInSessionPostsToEveryBoardOfTheSongAndUnlocksOnlyLockedMedals) {
  std::vector<std::string> sent;
  NG::transport = [&](const std::string& name, const rt::Dynamic& parameters,
                      std::function<void(const rt::Dynamic&)> onAnswer) {
    // Recorded before answering, because an answer can set off the next request from inside this
    // call and the list has to keep the order of sending.
    sent.push_back(name + " " + rt::Json::stringify(parameters));
    if (name == "login") {
      onAnswer(rt::Json::parse(R"({"sessionId":"s3cr3t-session","userName":"duv"})"));
    } else if (name == "medals") {
      onAnswer(rt::Json::parse(R"([{"id":1,"unlocked":true},{"id":2,"unlocked":false}])"));
    } else if (name == "scoreboards") {
      onAnswer(rt::Json::parse(R"([{"id":10,"name":"Dimbaloo"},{"id":11,"name":"Dimbaloo"},{"id":12,"name":"Plinket"}])"));
    }
  };
  int dataLoaded = 0;
  // Must be added before the session is made: the answers arrive during construction, and a later
  // listener would miss the call.
  NGio::ngDataLoaded->add(rt::Function::closure([&](rt::Args) {
    ++dataLoaded;
    return rt::Dynamic();
  }));
  testing::internal::CaptureStdout();
  auto session = rt::make<NGio>("app-id", "k3y-value");
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(NGio::isLoggedIn);
  EXPECT_EQ(dataLoaded, 1);
  EXPECT_EQ(VestoEngineData::data().get("sessionId").toString(), "s3cr3t-session");
  EXPECT_NE(printed.find("logged in! user:duv"), std::string::npos) << printed;
  // Searches for the first part of the id only, so a shortened id in the log would fail the test
  // too.
  EXPECT_EQ(printed.find("s3cr3t"), std::string::npos) << "the login id is never logged";
  EXPECT_EQ(printed.find("k3y"), std::string::npos) << "the key is never logged";

  // Drops the requests made during login, leaving only what the calls below send.
  sent.clear();
  NGio::postScore(900, "Dimbaloo");
  NGio::postScore(900, "Missing");
  NGio::unlockMedal(1);
  NGio::unlockMedal(2);
  NGio::unlockMedal(99);
  // "Dimbaloo" matches boards 10 and 11, so one score is posted twice, while "Missing" matches
  // none. Medal 1 is already unlocked and 99 is not in the list, which leaves medal 2. The
  // comparison is on text, so the order of requests and of fields counts.
  EXPECT_EQ(sent, (std::vector<std::string>{
                      R"(postScore {"id":10,"value":900,"tag":"Uhh meow?"})",
                      R"(postScore {"id":11,"value":900,"tag":"Uhh meow?"})",
                      R"(unlockMedal {"id":2})",
                  }));
}

}  // namespace
}  // namespace beatwick::test
