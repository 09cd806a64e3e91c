// The save object over the platform's local store: a round trip across two
// runs, refused names that would leave the store folder, flush statuses and
// callbacks, close, erase and a damaged store file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "brindlekit/util/BkSave.h"
#include "display/media/SharedObject.h"
#include "host/LocalStore.h"
#include "runtime/Function.h"

namespace brindlekit {
namespace {

namespace fs = std::filesystem;

// Every test gets its own folder on disk, so nothing saved by one test can be read by another.
class BkSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/bksave-XXXXXX";
    sandbox = mkdtemp(pattern);
    // The store sits one level below the sandbox. A name such as "../escape" that got through
    // would still land inside the sandbox, where the file count can see it.
    root = sandbox / "store";
    host::LocalStore::setRoot(root.string());
    // Open shared objects outlive a test unless they are closed, and a bind could then get data
    // held in memory instead of reading the new root.
    display::SharedObject::closeAll();
  }
  // The shared objects are closed and the root is reset before the folder goes, so the store no
  // longer points at the deleted directory.
  void TearDown() override {
    display::SharedObject::closeAll();
    host::LocalStore::setRoot("");
    fs::remove_all(sandbox);
  }
  // What the next run of the game sees: the store read again from disk.
  rt::Ref<BkSave> nextRun(const std::string& name, const std::optional<std::string>& path) {
    // Without closing the shared objects first, the new save would share the data still in memory,
    // and a test could pass though nothing had reached the disk.
    display::SharedObject::closeAll();
    auto save = rt::make<BkSave>();
    EXPECT_TRUE(save->bind(name, path));
    return save;
  }
  std::vector<fs::path> filesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    // The recursive iterator throws on a folder that does not exist, so a missing folder counts as
    // having no files.
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    return files;
  }

  fs::path sandbox;
  fs::path root;
};

// Covers a number, a flag, a string, a nested object and an array, since each has to survive being
// written and read again.
TEST_F(BkSaveTest, FlushedFieldsComeBackInTheNextRun) {
  auto save = rt::make<BkSave>();
  ASSERT_TRUE(save->bind("beatwick", std::string("studio")));
  save->data->set("volume", 0.7);
  save->data->set("mute", true);
  save->data->set("name", "Player One");
  auto scores = rt::make<rt::AnonObject>();
  scores->set("wobbet-hard", 123456);
  save->data->set("songScores", rt::Dynamic(scores));
  auto binds = rt::make<rt::DynamicArray>(std::vector<rt::Dynamic>{"A", "S", "W", "D"});
  save->data->set("binds", rt::Dynamic(binds));
  ASSERT_TRUE(save->flush());

  auto next = nextRun("beatwick", std::string("studio"));
  // The first save is still alive here. A different shared object behind the second one proves
  // that the values below were read from disk.
  ASSERT_NE(next->_sharedObject, save->_sharedObject);
  EXPECT_EQ(next->data->get("volume").toFloat(), 0.7);
  EXPECT_EQ(next->data->get("mute"), rt::Dynamic(true));
  EXPECT_EQ(next->data->get("name").toString(), "Player One");
  EXPECT_EQ(next->data->get("songScores").asObject()->get("wobbet-hard").toInt(), 123456);
  EXPECT_EQ(next->data->get("binds").asArray()->get(3).toString(), "D");
}

// Closing the shared objects does not write them, so a change without a flush is gone in the next
// run.
TEST_F(BkSaveTest, UnflushedChangesAreNotKept) {
  auto save = rt::make<BkSave>();
  ASSERT_TRUE(save->bind("brindlekit"));
  save->data->set("volume", 0.5);
  auto next = nextRun("brindlekit", std::nullopt);
  EXPECT_TRUE(next->data->get("volume").isNull());
}

TEST_F(BkSaveTest, NamesAndPathsTheStoreRefusesLeaveTheSaveUnboundAndWriteNothing) {
  struct Case { std::string name; std::optional<std::string> path; };
  // The cases cover forbidden characters, names and paths that climb out of the store, an absolute
  // path, a name of 300 characters and control characters. The last string is given its length of
  // 8, because otherwise it would end at the embedded zero and be just "nul".
  const Case cases[] = {
      {"", std::nullopt},           {"two words", std::nullopt}, {"drive:x", std::nullopt},
      {"../escape", std::nullopt},  {"a/b", std::nullopt},       {"..", std::nullopt},
      {"back\\slash", std::nullopt}, {"what?", std::nullopt},    {"ok", std::string("../../outside")},
      {"ok", std::string("/etc")},   {std::string(300, 'n'), std::nullopt}, {"line\nbreak", std::nullopt},
      {std::string("nul\0byte", 8), std::nullopt},
  };
  for (const Case& c : cases) {
    auto save = rt::make<BkSave>();
    ASSERT_TRUE(save->bind("brindlekit"));  // a failed re-bind must not keep the old binding
    EXPECT_FALSE(save->bind(c.name, c.path)) << c.name;
    EXPECT_EQ(save->data, nullptr) << c.name;
    EXPECT_FALSE(save->name.has_value()) << c.name;
    EXPECT_FALSE(save->flush()) << c.name;
  }
  // This also covers the good bind at the start of each round: binding alone creates no file, only
  // a flush does.
  EXPECT_EQ(filesUnder(sandbox).size(), 0u);
}

TEST_F(BkSaveTest, StaleTemporaryFilesOfAnInterruptedWriteAreRemovedByTheNextFlush) {
  auto save = rt::make<BkSave>();
  ASSERT_TRUE(save->bind("brindlekit"));
  // The first flush makes sure the store folder is there. Without the folder, the streams below
  // would fail silently and the test would have no leftovers to look for.
  ASSERT_TRUE(save->flush());
  const fs::path stale = root / "brindlekit.json.tmp-a1B2c3";
  const fs::path other = root / "other.json.tmp-a1B2c3";
  std::ofstream(stale) << "{\"half";
  std::ofstream(other) << "{\"half";
  save->data->set("x", 1);
  ASSERT_TRUE(save->flush());
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(other)) << "only this save's leftovers are its business";
}

// The order in the log shows that the function runs inside flush: "true" is recorded before
// "returned", so the caller need not wait for a later frame.
TEST_F(BkSaveTest, FlushReportsItsResultToTheFunctionBeforeReturning) {
  std::vector<std::string> log;
  auto save = rt::make<BkSave>();
  EXPECT_FALSE(save->flush(0, [&](bool ok) { log.push_back(ok ? "true" : "false"); }));
  EXPECT_TRUE(log.empty());  // unbound: the function is neither stored nor called

  ASSERT_TRUE(save->bind("brindlekit"));
  save->data->set("x", 1);
  const bool result = save->flush(100, [&](bool ok) { log.push_back(ok ? "true" : "false"); });
  log.push_back("returned");
  EXPECT_TRUE(result);
  EXPECT_EQ(log, (std::vector<std::string>{"true", "returned"}));
}

// A refused flush must not damage what an earlier one stored. The file keeps its entry of 1, none
// of the new data gets in, and the save stays bound so that the caller can correct the data and
// try again.
TEST_F(BkSaveTest, AStoreErrorReportsFalseKeepsTheSaveBoundAndTheStoredCopy) {
  auto save = rt::make<BkSave>();
  ASSERT_TRUE(save->bind("brindlekit"));
  save->data->set("kept", 1);
  ASSERT_TRUE(save->flush());
  // A function cannot be written: the store refuses the flush.
  save->data->set("callback", rt::Dynamic(rt::Function::closure([](rt::Args) { return rt::Dynamic(); })));
  bool reported = true;
  EXPECT_FALSE(save->flush(0, [&](bool ok) { reported = ok; }));
  EXPECT_FALSE(reported);
  EXPECT_TRUE(save->checkBinding());
  auto next = nextRun("brindlekit", std::nullopt);
  EXPECT_EQ(next->data->get("kept").toInt(), 1);
  EXPECT_FALSE(next->data->has("callback"));
}

// Close works in a fixed order: write, report to the function, then drop the data. The function
// can therefore still read the data, and it is null once close has returned.
TEST_F(BkSaveTest, CloseFlushesThenUnbinds) {
  auto save = rt::make<BkSave>();
  ASSERT_TRUE(save->bind("brindlekit"));
  save->data->set("volume", 0.3);
  bool dataDuringCallback = false;
  EXPECT_TRUE(save->close(0, [&](bool ok) { dataDuringCallback = ok && save->data != nullptr; }));
  EXPECT_TRUE(dataDuringCallback);
  EXPECT_EQ(save->data, nullptr);
  EXPECT_FALSE(save->checkBinding());
  EXPECT_EQ(nextRun("brindlekit", std::nullopt)->data->get("volume").toFloat(), 0.3);

  // Closing an unbound save fails but still leaves the request marked. The next successful bind
  // must clear that mark, or the fresh binding would carry an old request to close.
  auto unbound = rt::make<BkSave>();
  EXPECT_FALSE(unbound->close());
  EXPECT_TRUE(unbound->_closeRequested);
  ASSERT_TRUE(unbound->bind("brindlekit"));
  EXPECT_FALSE(unbound->_closeRequested);
}

// Erasing clears both the memory and the disk but leaves the save bound, so it can be filled and
// flushed again without another bind.
TEST_F(BkSaveTest, EraseEmptiesTheDataAndTheStoredCopy) {
  auto save = rt::make<BkSave>();
  EXPECT_FALSE(save->erase());
  ASSERT_TRUE(save->bind("brindlekit"));
  save->data->set("old", 1);
  ASSERT_TRUE(save->flush());
  ASSERT_TRUE(save->erase());
  EXPECT_EQ(save->data->size(), 0u);
  EXPECT_TRUE(save->checkBinding());
  EXPECT_TRUE(nextRun("brindlekit", std::nullopt)->data->fields().empty());

  // This writes through the save that was erased, after its shared object was closed by nextRun.
  // Finding exactly one entry shows that "old" has not come back.
  save->data->set("x", 2);
  ASSERT_TRUE(save->flush());
  auto next = nextRun("brindlekit", std::nullopt);
  ASSERT_EQ(next->data->size(), 1u);
  EXPECT_EQ(next->data->get("x").toInt(), 2);
}

TEST_F(BkSaveTest, ADamagedStoreKeepsWhatCanBeReadAndIsSetAsideNotLost) {
  auto save = rt::make<BkSave>();
  ASSERT_TRUE(save->bind("brindlekit"));
  save->data->set("volume", 1);
  ASSERT_TRUE(save->flush());
  const std::string file = save->_sharedObject->path();
  struct Case {
    std::string damage;
    size_t kept;  // entries read from it
  };
  // The first text breaks off after one whole entry, so that entry is kept. The second is well
  // formed but is an array, which has no named entries. The third needs its length of 10, as it
  // begins with a zero byte.
  const Case cases[] = {{"{\"volume\": 0.5,", 1}, {"[1, 2]", 0}, {std::string("\x00\xff garbage", 10), 0}};
  for (const auto& [damage, entries] : cases) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << damage;
    auto next = nextRun("brindlekit", std::nullopt);
    EXPECT_EQ(next->data->size(), entries);
    if (entries > 0) {
      EXPECT_EQ(next->data->get("volume").toFloat(), 0.5);
    }
    // The damaged bytes must be found unchanged in the set-aside file, while the normal file can
    // be flushed again. Each round damages the good file left by the one before.
    const std::string setAside = next->_sharedObject->setAsidePath();
    ASSERT_FALSE(setAside.empty());
    std::ifstream kept(setAside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damage);
    next->data->set("volume", 0.2);
    EXPECT_TRUE(next->flush());
    EXPECT_EQ(nextRun("brindlekit", std::nullopt)->data->get("volume").toFloat(), 0.2);
  }
}

TEST_F(BkSaveTest, ReplacedDataObjectIsStillWritten) {
  auto save = rt::make<BkSave>();
  ASSERT_TRUE(save->bind("brindlekit"));
  // The flush has to write whatever object data points to now, not the one handed out by bind.
  save->data = rt::make<rt::AnonObject>();
  save->data->set("fresh", true);
  ASSERT_TRUE(save->flush());
  EXPECT_EQ(nextRun("brindlekit", std::nullopt)->data->get("fresh"), rt::Dynamic(true));
}

}  // namespace
}  // namespace brindlekit
