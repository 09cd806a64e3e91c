// Writes of the save and of replays killed at random points (kill -9 of a
// process doing nothing else), then a start: every write that was confirmed
// is there and reads back, and the start-up removes the temporary files the
// kills left, and nothing else.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "brindlekit/util/BkSave.h"
#include "display/media/SharedObject.h"
#include "host/LocalStore.h"
#include "runtime/File.h"
#include "runtime/Json.h"
#include "source/shell/StaleTemporaries.h"
#include "source/song/Replay.h"
#include "source/song/Song.h"
#include "tests/source/SourceTestSupport.h"

extern char** environ;

namespace beatwick::test {
namespace {

namespace fs = std::filesystem;
using brindlekit::BkG;

constexpr const char* kWriterStore = "BEATWICK_KILL_TEST_STORE";

bool touch(const fs::path& path) {
  fs::create_directories(path.parent_path());
  return static_cast<bool>(std::ofstream(path) << "x");
}

std::vector<std::string> temporariesIn(const fs::path& folder) {
  std::vector<std::string> found;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.find(".tmp-") != std::string::npos) found.push_back(name);
  }
  return found;
}

using StaleTemporariesTest = GameTest;

TEST_F(StaleTemporariesTest, OnlyTemporariesOfTheSaveAndOfReplaysAreRemoved) {
  const fs::path root = store.path();
  const fs::path replays = Replay::folder();
  struct Case {
    fs::path path;
    bool removed;
  };
  const Case cases[] = {
      {root / "tonewick.json.tmp-Ab12Cd", true},
      {root / "tallowjet" / "tonewick.json.tmp-Ab12Cd", true},
      {root / "assets" / "data" / "wobbet" / "0.offset.tmp-Ab12Cd", true},
      {root / "tonewick.json", false},
      {root / "notes.txt.tmp-Ab12Cd", false},  // not a file of ours
      {root / "tonewick.json.tmp-Ab1", false},  // not the temporary's shape
      {root / ".json.tmp-Ab12Cd", false},
      {replays / "replay-Wobbet-time1.vestoReplay.tmp-zz99zz", true},
      {replays / "replay-Wobbet-time1.vestoReplay", false},
      {replays / "tonewick.json.tmp-Ab12Cd", true},  // a store file's, wherever it is
  };
  for (const Case& c : cases) ASSERT_TRUE(touch(c.path)) << c.path;
  fs::create_directories(root / "folder.json.tmp-Ab12Cd");
  EXPECT_EQ(StaleTemporaries::removeAll(), 5);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(c.path), !c.removed) << c.path;
  EXPECT_TRUE(fs::is_directory(root / "folder.json.tmp-Ab12Cd"));
  EXPECT_EQ(StaleTemporaries::removeAll(), 0);
  fs::remove_all(root);
  EXPECT_EQ(StaleTemporaries::removeAll(), 0) << "no folders yet: nothing to do";
}

// Not a test of its own: the writer that KilledWritesLoseNothingConfirmed
// starts in a child process. It saves and writes replays until it is
// killed, printing each write once it is complete.
TEST_F(StaleTemporariesTest, DISABLED_WriterLoopForTheKillTest) {
  const char* root = std::getenv(kWriterStore);
  ASSERT_NE(root, nullptr);
  host::LocalStore::setRoot(root);
  ASSERT_TRUE(BkG::save->bind("tonewick", std::string("tallowjet")));
  // Large enough that a write takes a while, so kills land inside writes.
  BkG::save->data->set("padding", std::string(512 * 1024, 'p'));
  auto song = rt::make<Song>("Wobbet", std::vector<Section>{}, 120);
  std::vector<double> notes(20000);
  for (size_t i = 0; i < notes.size(); ++i) notes[i] = 10.25 * static_cast<double>(i);
  for (int count = 1;; ++count) {
    BkG::save->data->set("count", count);
    if (BkG::save->flush()) std::printf("save %d\n", count);
    const std::string replay = Replay("na").SaveReplay(notes, *song, count % 3);
    if (!replay.empty()) std::printf("replay %s\n", fs::path(replay).filename().c_str());
    std::fflush(stdout);
  }
}

TEST_F(StaleTemporariesTest, KilledWritesLoseNothingConfirmedAndTheStartLeavesNoTemporary) {
  const fs::path root = store.path() / "killed";
  std::mt19937 random(0x5eed46);
  int temporariesLeft = 0;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::vector<std::string> env;
    // Not the suite's sharding: in any shard but the first the writer, alone
    // in its filter, would be another shard's and the child would run nothing.
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (entry.rfind("GTEST_TOTAL_SHARDS=", 0) != 0 && entry.rfind("GTEST_SHARD_INDEX=", 0) != 0) env.push_back(entry);
    }
    env.push_back(std::string(kWriterStore) + "=" + root.string());
    env.push_back("ASAN_OPTIONS=detect_leaks=0");  // it never exits by itself
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=StaleTemporariesTest.DISABLED_WriterLoopForTheKillTest";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);

    // Read confirmations until a random number of writes is done, then kill
    // after a random pause: somewhere in a save, a replay or between them.
    const int wanted = 1 + static_cast<int>(random() % 6);
    int lastSave = 0;
    std::vector<std::string> replays;
    FILE* lines = fdopen(output[0], "r");
    char line[512];
    while (static_cast<int>(replays.size()) < wanted && std::fgets(line, sizeof line, lines)) {
      std::string text(line);
      if (!text.empty() && text.back() == '\n') text.pop_back();
      if (text.rfind("save ", 0) == 0) lastSave = std::stoi(text.substr(5));
      if (text.rfind("replay ", 0) == 0) replays.push_back(text.substr(7));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Whatever the child printed before it died was written completely.
    while (std::fgets(line, sizeof line, lines)) {
      std::string text(line);
      if (text.rfind("save ", 0) == 0) lastSave = std::stoi(text.substr(5));
      if (text.rfind("replay ", 0) == 0 && text.back() == '\n') replays.push_back(text.substr(7, text.size() - 8));
    }
    fclose(lines);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself";
    ASSERT_EQ(static_cast<int>(replays.size()) >= wanted, true);

    // The next start, in this store.
    host::LocalStore::setRoot(root.string());
    const fs::path saveFolder = root / "tallowjet";
    temporariesLeft += static_cast<int>(temporariesIn(saveFolder).size() + temporariesIn(Replay::folder()).size());
    StaleTemporaries::removeAll();
    display::SharedObject::closeAll();
    ASSERT_TRUE(BkG::save->bind("tonewick", std::string("tallowjet")));
    EXPECT_GE(BkG::save->data->get("count").toInt(), lastSave) << "a confirmed save was lost";
    EXPECT_EQ(temporariesIn(saveFolder), std::vector<std::string>{});
    EXPECT_EQ(temporariesIn(Replay::folder()), std::vector<std::string>{});
    for (const std::string& name : replays) {
      rt::Dynamic record = rt::Json::parse(rt::File::getContent(Replay::folder() + "/" + name));
      EXPECT_EQ(record.asObject()->get("songNotes").asArray()->size(), 20000u) << name;
    }
    host::LocalStore::setRoot(store.path().string());
  }
  display::SharedObject::closeAll();
  RecordProperty("temporaries_left_by_kills", temporariesLeft);
}

}  // namespace
}  // namespace beatwick::test
