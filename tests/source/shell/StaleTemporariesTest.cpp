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
#include "source/song/SongOffsetFile.h"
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

// Starts this test program again, running only the disabled test `loop`
// with `variable` set to `root`; its standard output comes back through
// `lines`. Returns the child's id, or 0 when it could not start.
pid_t spawnWriterLoop(const char* loop, const char* variable, const fs::path& root, FILE*& lines) {
  int output[2];
  if (pipe(output) != 0) return 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    // A sharded run's shard would leave the one test out of the child.
    const std::string entry(*e);
    if (entry.rfind("GTEST_SHARD_INDEX=", 0) == 0 || entry.rfind("GTEST_TOTAL_SHARDS=", 0) == 0) continue;
    env.push_back(entry);
  }
  env.push_back(std::string(variable) + "=" + root.string());
  env.push_back("ASAN_OPTIONS=detect_leaks=0");  // it never exits by itself
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string filter = std::string("--gtest_filter=StaleTemporariesTest.") + loop;
  std::string disabled = "--gtest_also_run_disabled_tests";
  char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(output[1]);
  if (spawned != 0) {
    close(output[0]);
    return 0;
  }
  lines = fdopen(output[0], "r");
  return pid;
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
    FILE* lines = nullptr;
    const pid_t pid = spawnWriterLoop("DISABLED_WriterLoopForTheKillTest", kWriterStore, root, lines);
    ASSERT_NE(pid, 0);

    // Read confirmations until a random number of writes is done, then kill
    // after a random pause: somewhere in a save, a replay or between them.
    const int wanted = 1 + static_cast<int>(random() % 6);
    int lastSave = 0;
    std::vector<std::string> replays;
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

constexpr const char* kChartRoot = "BEATWICK_KILL_TEST_CHARTS";

// A chart of `notes` notes whose speed is `count`, so a saved chart tells
// which save it was.
std::string numberedChart(int count, int notes) {
  Section section;
  for (int i = 0; i < notes; ++i) section.sectionNotes.push_back(SectionNote{10.25 * i, i % 8, 0, {}, std::nullopt});
  auto chart = rt::make<Song>("Wobbet", std::vector<Section>{section}, 100);
  chart->speed = count;
  return chart->toJson();
}

fs::path chartIn(const fs::path& root) { return root / "assets" / "data" / "wobbet" / "wobbet.json"; }

// Not a test of its own: the chart writer that KilledChartSaves starts in a
// child process. It saves the chart the way the chart editor's saves are
// written until it is killed, printing each save once it is complete.
TEST_F(StaleTemporariesTest, DISABLED_ChartWriterLoopForTheKillTest) {
  const char* root = std::getenv(kChartRoot);
  ASSERT_NE(root, nullptr);
  const fs::path chart = chartIn(root);
  fs::create_directories(chart.parent_path());
  for (int count = 1;; ++count) {
    const std::string text = numberedChart(count, 20000);
    // Slowed chunk by chunk and announced, so the kill lands inside a write.
    rt::File::saveContent(
        chart.string(), text,
        [count](size_t written) {
          if (written <= 4096) std::printf("writing %d\n", count);
          std::fflush(stdout);
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        },
        4096);
    std::printf("chart %d\n", count);
    std::fflush(stdout);
  }
}

// Kills the chart writer after a few saves and a random pause; returns the
// last save it confirmed.
int killChartWriterDuringASave(const fs::path& root, std::mt19937& random) {
  FILE* lines = nullptr;
  const pid_t pid = spawnWriterLoop("DISABLED_ChartWriterLoopForTheKillTest", kChartRoot, root, lines);
  if (pid == 0) return -1;
  // Some saves complete, then the kill comes a random while into the next.
  const int wanted = 1 + static_cast<int>(random() % 3);
  int confirmed = 0;
  bool writing = false;
  char line[128];
  while (!writing && std::fgets(line, sizeof line, lines)) {
    const std::string text(line);
    if (text.rfind("chart ", 0) == 0) confirmed = std::atoi(line + 6);
    if (text.rfind("writing ", 0) == 0) writing = std::atoi(line + 8) > wanted;
  }
  std::this_thread::sleep_for(std::chrono::microseconds(random() % 10000));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  while (std::fgets(line, sizeof line, lines)) {
    const std::string text(line);
    if (text.rfind("chart ", 0) == 0 && text.back() == '\n') confirmed = std::atoi(line + 6);
  }
  fclose(lines);
  return WIFSIGNALED(status) ? confirmed : -1;
}

TEST_F(StaleTemporariesTest, KilledChartSavesLeaveNoTemporaryAfterTheNextSaveOrStart) {
  const fs::path root = store.path() / "charts";
  SongOffsetFile::root = root.string();
  std::mt19937 random(0x5eed65);
  int temporariesLeft = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int confirmed = killChartWriterDuringASave(root, random);
    ASSERT_GE(confirmed, 1) << "the writer ended by itself or never saved";
    const fs::path folder = chartIn(root).parent_path();
    temporariesLeft += static_cast<int>(temporariesIn(folder).size());
    ASSERT_EQ(temporariesIn(folder).size(), 1u) << "the kill came inside a write";
    // A save clears its own chart's temporaries only; a start clears every chart's.
    ASSERT_TRUE(touch(folder / "wobbet-hard.json.tmp-Ab12Cd"));
    std::vector<std::string> kept;
    if (round % 2 == 0) {
      rt::File::saveContent(chartIn(root).string(), numberedChart(confirmed + 1000, 20000));
      kept.push_back("wobbet-hard.json.tmp-Ab12Cd");
    } else {
      StaleTemporaries::removeAll();
    }
    EXPECT_EQ(temporariesIn(folder), kept);
    fs::remove(folder / "wobbet-hard.json.tmp-Ab12Cd");
    // The chart on disk is whole: the last confirmed save or a later one.
    const rt::Ref<Song> chart = Song::parseJSONshit(rt::File::getContent(chartIn(root).string()));
    ASSERT_EQ(chart->notes.at(0).sectionNotes.size(), 20000u);
    EXPECT_GE(chart->speed, confirmed) << "a confirmed save was lost";
  }
  SongOffsetFile::root.clear();
  RecordProperty("chart_temporaries_left_by_kills", temporariesLeft);
}

}  // namespace
}  // namespace beatwick::test
