// High scores in a real save in a scratch store folder: only a strictly
// higher score replaces, reads never write, bot play neither stores nor
// posts, and scores come back after a restart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "brindlekit/BkG.h"
#include "brindlekit/util/BkSave.h"
#include "display/media/SharedObject.h"
#include "host/LocalStore.h"
#include "source/song/Highscore.h"

namespace beatwick {
namespace {

namespace fs = std::filesystem;

class HighscoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/highscore-XXXXXX";
    sandbox = mkdtemp(pattern);
    host::LocalStore::setRoot(sandbox.string());
    restart();
    Highscore::postScore = [this](int32_t score, const std::string& board) { posts.emplace_back(score, board); };
  }
  void TearDown() override {
    brindlekit::BkG::save = nullptr;
    display::SharedObject::closeAll();
    host::LocalStore::setRoot("");
    Highscore::initStatics();
    fs::remove_all(sandbox);
  }
  // What the next run sees: the save read again from disk, the scores loaded from it.
  void restart() {
    display::SharedObject::closeAll();
    brindlekit::BkG::save = rt::make<brindlekit::BkSave>();
    ASSERT_TRUE(brindlekit::BkG::save->bind("scores"));
    Highscore::initStatics();
    Highscore::load();
  }
  rt::AnonObject& data() { return *brindlekit::BkG::save->data; }
  // A field written but never flushed: it survives a restart only when something flushed the save.
  void markUnflushed() { data().set("unflushed", true); }
  bool flushedSinceMark() {
    restart();
    return data().has("unflushed");
  }

  fs::path sandbox;
  std::vector<std::pair<int32_t, std::string>> posts;
};

TEST_F(HighscoreTest, ScoreKeys) {
  struct Case {
    int difficulty;
    const char* key;
  };
  for (const Case& c : std::vector<Case>{{0, "x-easy"}, {1, "x"}, {2, "x-hard"}, {5, "x"}}) {
    EXPECT_EQ(Highscore::formatSong("x", c.difficulty), c.key);
  }
  Highscore::saveWeekScore(3, 10, 2);
  Highscore::saveWeekScore();
  EXPECT_TRUE(Highscore::songScores->exists("week3-hard"));
  EXPECT_TRUE(Highscore::songScores->exists("week1-easy"));
}

TEST_F(HighscoreTest, OnlyAStrictlyHigherScoreReplaces) {
  Highscore::saveScore("Wobbet", 1200, 1);
  markUnflushed();
  Highscore::saveScore("Wobbet", 1000, 1);
  Highscore::saveScore("Wobbet", 1200, 1);
  EXPECT_FALSE(flushedSinceMark()) << "an equal or lower score must not flush";
  EXPECT_EQ(Highscore::getScore("Wobbet", 1), 1200);

  Highscore::saveScore("Wobbet", 1201, 1);
  restart();
  EXPECT_EQ(Highscore::getScore("Wobbet", 1), 1201);
  EXPECT_EQ(Highscore::getScore("Wobbet", 2), 0) << "other difficulties are separate";
}

TEST_F(HighscoreTest, FirstResultOfZeroIsStored) {
  Highscore::saveScore("Dellow Parrit", 0, 2);
  restart();
  EXPECT_TRUE(Highscore::songScores->exists("Dellow Parrit-hard"));
  EXPECT_EQ(Highscore::getScore("Dellow Parrit", 2), 0);
}

TEST_F(HighscoreTest, ReadingAScoreNeverWritesOrFlushes) {
  markUnflushed();
  EXPECT_EQ(Highscore::getScore("Murroway", 1), 0);
  EXPECT_EQ(Highscore::getWeekScore(2, 0), 0);
  EXPECT_FALSE(Highscore::songScores->exists("Murroway"));
  EXPECT_FALSE(data().has("songScores"));
  EXPECT_FALSE(flushedSinceMark());
}

TEST_F(HighscoreTest, BotPlayNeitherStoresNorPosts) {
  data().set("botplay", true);
  Highscore::saveScore("Wobbet", 5000, 1);
  Highscore::saveWeekScore(1, 5000, 1);
  EXPECT_TRUE(posts.empty());
  EXPECT_FALSE(Highscore::songScores->exists("Wobbet"));
  EXPECT_FALSE(Highscore::songScores->exists("week1"));

  data().set("botplay", false);
  Highscore::saveScore("Wobbet", 5000, 1);
  Highscore::saveWeekScore(4, 300, 2);
  EXPECT_EQ(posts, (std::vector<std::pair<int32_t, std::string>>{{5000, "Wobbet"}, {300, "Week 4"}}));
}

TEST_F(HighscoreTest, ScoresSurviveARestart) {
  Highscore::saveScore("Wobbet", 900, 0);
  Highscore::saveWeekScore(2, 4000, 1);
  restart();
  // The save hands the score map back as a map, not as a plain object.
  EXPECT_TRUE(data().get("songScores").isMap());
  EXPECT_EQ(Highscore::getScore("Wobbet", 0), 900);
  EXPECT_EQ(Highscore::getWeekScore(2, 1), 4000);
  // Scores stored after the restart keep the earlier ones.
  Highscore::saveScore("Murroway", 50, 1);
  restart();
  EXPECT_EQ(Highscore::getScore("Wobbet", 0), 900);
  EXPECT_EQ(Highscore::getScore("Murroway", 1), 50);
}

TEST_F(HighscoreTest, SavedScoresOfTheWrongKindGiveAnEmptyMap) {
  data().set("songScores", "not a map");
  Highscore::load();
  EXPECT_TRUE(Highscore::songScores->entries.empty());

  auto mixed = rt::make<rt::AnonObject>();
  mixed->set("Wobbet", 700);
  mixed->set("Murroway", "lots");
  data().set("songScores", mixed);
  Highscore::load();
  EXPECT_EQ(Highscore::getScore("Wobbet", 1), 700);
  EXPECT_FALSE(Highscore::songScores->exists("Murroway"));
}

}  // namespace
}  // namespace beatwick
