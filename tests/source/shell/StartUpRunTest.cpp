// The real game started the way players start it: from any folder (it reads
// its asset pack from its own folder), from a folder holding only a copy of
// the program (one clear sentence, a failing exit code), and with a save
// that does or does not hold the key binds ("No UP" ... only for binds that
// are really missing).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/TempDir.h"
#include "tests/source/shell/GameProcess.h"

namespace beatwick::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBindLines[] = {"No UP", "No DOWN", "No LEFT", "No RIGHT", "No KILL"};

class StartUpRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(builtExecutable())) GTEST_SKIP() << "the game is not built: " << builtExecutable();
  }

  // A run up to the title screen's intro, from the root folder, with its
  // saved data in `data`.
  GameRun runToTheTitle() {
    GameLaunch launch;
    launch.args = {"--window-x=0", "--window-y=0"};
    launch.env = {{"XDG_DATA_HOME", data.path().string()}};
    launch.quitOnceItPrinted = "okay cool";
    return runGame(launch);
  }

  // The game's save file as the title screen binds it.
  fs::path gameSave() const { return data.path() / "quillmarsh" / "Vs Pello" / "tallowjet" / "tonewick.json"; }

  hosttest::TempDir data;
};

TEST_F(StartUpRun, FromAnotherFolderItFindsEveryLibraryAndReportsOnlyTheBindsReallyMissing) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display server";
  const GameRun fresh = runToTheTitle();
  ASSERT_EQ(fresh.exitCode, 0) << fresh.output;
  EXPECT_EQ(occurrences(fresh.output, "Asset library not loaded"), 0u) << fresh.output;
  EXPECT_EQ(occurrences(fresh.output, "No font file found"), 0u) << fresh.output;
  EXPECT_EQ(occurrences(fresh.output, "Missing warm-up video"), 0u) << fresh.output;
  EXPECT_EQ(occurrences(fresh.output, "Loaded 0 assets"), 0u) << fresh.output;
  EXPECT_EQ(occurrences(fresh.output, "assets (DEFAULT)"), 1u) << fresh.output;
  // A new player's save holds no binds: each is reported once, not also for
  // the engine's own store read before the game's save is bound.
  for (const char* line : kBindLines) EXPECT_EQ(occurrences(fresh.output, line), 1u) << line << "\n" << fresh.output;

  fs::create_directories(gameSave().parent_path());
  std::ofstream(gameSave()) << R"({"upBind":"I","downBind":"K","leftBind":"J","rightBind":"L","killBind":"R"})";
  const GameRun bound = runToTheTitle();
  ASSERT_EQ(bound.exitCode, 0) << bound.output;
  for (const char* line : kBindLines) EXPECT_EQ(occurrences(bound.output, line), 0u) << line << "\n" << bound.output;
}

TEST_F(StartUpRun, ACopyOfTheProgramWithoutItsPackSaysSoOnceAndFails) {
  // The copy sits in the build folder, so a hard link can stand for it.
  const fs::path folder = builtExecutable().parent_path().parent_path() / ("no-pack-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path copy = folder / "beatwick";
  std::error_code linked;
  fs::create_hard_link(builtExecutable(), copy, linked);
  if (linked) fs::copy_file(builtExecutable(), copy);
  GameLaunch launch;
  launch.executable = copy;
  launch.env = {{"XDG_DATA_HOME", data.path().string()}};
  const GameRun run = runGame(launch);
  const std::string programFolder = fs::canonical(folder).string();
  fs::remove_all(folder);
  EXPECT_EQ(run.exitCode, 1) << run.output;
  const std::string sentence = "The game's asset pack is missing: there is no manifest/default.json in " +
                               programFolder + ", the folder of the game's program.";
  EXPECT_EQ(occurrences(run.output, sentence), 1u) << run.output;
  EXPECT_EQ(occurrences(run.output, ".cpp:"), 0u) << run.output;
  // The title line and the sentence: nothing else was tried.
  EXPECT_EQ(occurrences(run.output, "\n"), 2u) << run.output;
}

}  // namespace
}  // namespace beatwick::test
