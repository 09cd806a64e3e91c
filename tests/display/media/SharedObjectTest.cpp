/*
 * Checks that saves written by SharedObject come back unchanged after a restart, and that damaged
 * files, refused names and failed writes do not cost the player data. Each test works in its own
 * temporary folder, set as the root of LocalStore. Open objects and that root are static state
 * shared by all tests, so the fixture resets both around each test. A restart is imitated by
 * closing every open object and asking for the name again, which reads the file, so tests flush
 * whatever they expect to find afterwards.
 */
#include "display/media/SharedObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <regex>

#include "host/LocalStore.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/Function.h"
#include "runtime/StringMap.h"
#include "tests/host/TempDir.h"
#include "tests/runtime/FaultCases.h"

namespace {

using display::SharedObject;

class SharedObjectTest : public ::testing::Test {
 protected:
  // Objects are closed before the root changes, so that none opened under an earlier root is
  // handed out for the same name here.
  void SetUp() override {
    SharedObject::closeAll();
    host::LocalStore::setRoot(dir.path().string());
  }
  // The folder is a member and so is still there while the objects are closed; it goes only after
  // this has run.
  void TearDown() override {
    SharedObject::closeAll();
    host::LocalStore::setRoot("");
  }
  // What the next run of the game would see.
  rt::Ref<SharedObject> reopen(const std::string& name, const std::string& localPath = "") {
    // Without closing, getLocal would return the object that is already open and the file would
    // never be read. References a test still holds stay valid.
    SharedObject::closeAll();
    return SharedObject::getLocal(name, localPath);
  }

  hosttest::TempDir dir;
};

TEST_F(SharedObjectTest, NestedDataSurvivesARestart) {
  auto save = SharedObject::getLocal("brindlekit");
  // A name with no stored file starts with empty data, not a null one.
  EXPECT_EQ(save->data->size(), 0u);
  auto scores = rt::make<rt::AnonObject>();
  scores->set("wobbet-hard", 120500);
  scores->set("skivven", rt::Dynamic(-3));
  auto binds = rt::make<rt::DynamicArray>(std::vector<rt::Dynamic>{"A", "S", "W", "D"});
  save->data->set("songScores", scores);
  save->data->set("binds", binds);
  save->data->set("volume", 0.7);
  save->data->set("mute", true);
  save->data->set("name", "Pello \"the\" ñandú");
  save->data->set("nothing", nullptr);
  EXPECT_EQ(save->flush(), display::SharedObjectFlushStatus::FLUSHED);
  // After a flush, size() is the number of bytes on disk.
  EXPECT_EQ(save->size(), static_cast<int>(std::filesystem::file_size(save->path())));

  auto loaded = reopen("brindlekit");
  // The old object is still held by save, so a different address proves that a new one was made
  // from the file.
  EXPECT_NE(loaded.get(), save.get());
  ASSERT_TRUE(loaded->data->get("songScores").isObject());
  EXPECT_EQ(loaded->data->get("songScores").asObject()->get("wobbet-hard").asInt(), 120500);
  EXPECT_EQ(loaded->data->get("songScores").asObject()->get("skivven").asInt(), -3);
  ASSERT_TRUE(loaded->data->get("binds").isArray());
  EXPECT_EQ(loaded->data->get("binds").asArray()->get(2).asString(), "W");
  EXPECT_DOUBLE_EQ(loaded->data->get("volume").toFloat(), 0.7);
  EXPECT_TRUE(loaded->data->get("mute").asBool());
  EXPECT_EQ(loaded->data->get("name").asString(), "Pello \"the\" ñandú");
  // A null value is kept as an entry and not dropped as if it had never been set.
  EXPECT_TRUE(loaded->data->has("nothing"));
}

TEST_F(SharedObjectTest, ValuesComeBackAsTheKindTheyWereStoredAs) {
  auto save = SharedObject::getLocal("kinds");
  // A StringMap must come back as a map, not as the anonymous object that plain JSON would
  // suggest. Its values keep their kinds too: 3200 stays an integer and 2.0 a float.
  auto scores = rt::make<rt::StringMap>();
  scores->set("pimsey-easy", 3200);
  scores->set("jibbet-lomber", 2.0);
  save->data->set("songScores", scores);
  // Values that a simple number format loses: a whole float, negative zero, fractions with no
  // exact binary form, the smallest subnormal, a literal beyond 2^53, and NaN and the infinities,
  // for which JSON has no notation.
  const double floats[] = {2.0, -0.0, 0.1, 1.0 / 3.0, 1e300, 5e-324, 9007199254740993.0,
                           std::nan(""), INFINITY, -INFINITY};
  auto floatList = rt::make<rt::DynamicArray>();
  for (double d : floats) floatList->push(d);
  save->data->set("floats", floatList);
  save->data->set("count", 7);
  // Data that happens to look like the file's own markers stays plain data.
  auto lookalike = rt::make<rt::AnonObject>();
  lookalike->set("$map", "not a map");
  save->data->set("lookalike", lookalike);
  save->flush();

  auto loaded = reopen("kinds");
  ASSERT_TRUE(loaded->data->get("songScores").isMap());
  auto loadedScores = loaded->data->get("songScores").asMap();
  EXPECT_TRUE(loadedScores->get("pimsey-easy").isInt());
  EXPECT_TRUE(loadedScores->get("jibbet-lomber").isFloat());
  EXPECT_TRUE(loaded->data->get("count").isInt());
  ASSERT_TRUE(loaded->data->get("floats").isArray());
  auto loadedFloats = loaded->data->get("floats").asArray();
  // Fatal, so that the loop does not index a list that came back shorter.
  ASSERT_EQ(loadedFloats->size(), std::size(floats));
  for (size_t i = 0; i < std::size(floats); ++i) {
    const rt::Dynamic value = loadedFloats->get(i);
    ASSERT_TRUE(value.isFloat()) << i;
    // NaN compares unequal even to itself, so it needs its own test.
    if (std::isnan(floats[i])) {
      EXPECT_TRUE(std::isnan(value.toFloat())) << i;
    } else {
      EXPECT_EQ(value.toFloat(), floats[i]) << i;
      // -0.0 == 0.0 holds, so equality alone would miss a lost sign.
      EXPECT_EQ(std::signbit(value.toFloat()), std::signbit(floats[i])) << i;
    }
  }
  ASSERT_TRUE(loaded->data->get("lookalike").isObject());
  EXPECT_EQ(loaded->data->get("lookalike").asObject()->get("$map").asString(), "not a map");
}

TEST_F(SharedObjectTest, NumbersDoNotDriftOverManyRuns) {
  // Includes 0.1 + 0.2, which differs from 0.3 only in its last bits, and the smallest normal and
  // largest finite double.
  const double start[] = {0.7, 0.1 + 0.2, 123.456789012345678, 2.2250738585072014e-308, 1.7976931348623157e308};
  auto save = SharedObject::getLocal("drift");
  auto list = rt::make<rt::DynamicArray>();
  for (double d : start) list->push(d);
  save->data->set("values", list);
  // Each round writes what the previous one read, so an error in the last digit could add up. The
  // comparison afterwards is exact, with no tolerance.
  for (int run = 0; run < 20; ++run) {
    save->flush();
    save = reopen("drift");
  }
  auto values = save->data->get("values").asArray();
  for (size_t i = 0; i < std::size(start); ++i) EXPECT_EQ(values->get(i).toFloat(), start[i]) << i;
}

TEST_F(SharedObjectTest, FilesWrittenAsPlainJsonStillLoad) {
  // Written straight to the store folder, with none of the markers that flush adds for typed
  // values. An untyped object therefore loads as an object, not a map, and 120 as an integer.
  dir.write("older.json", R"({"volume": 0.5, "songScores": {"skivven": 900}, "binds": ["A", "S"], "fps": 120})");
  auto save = SharedObject::getLocal("older");
  EXPECT_DOUBLE_EQ(save->data->get("volume").toFloat(), 0.5);
  ASSERT_TRUE(save->data->get("songScores").isObject());
  EXPECT_EQ(save->data->get("songScores").asObject()->get("skivven").asInt(), 900);
  EXPECT_EQ(save->data->get("binds").asArray()->get(1).asString(), "S");
  EXPECT_TRUE(save->data->get("fps").isInt());
  // An empty path means the file was not taken for a damaged one.
  EXPECT_TRUE(save->setAsidePath().empty());
}

TEST_F(SharedObjectTest, DataThatContainsItselfIsRefused) {
  auto save = SharedObject::getLocal("loop");
  auto list = rt::make<rt::DynamicArray>();
  // The list now holds itself, so writing it out by following its items would never end. flush has
  // to notice this and throw.
  list->push(rt::Dynamic(list));
  save->data->set("list", list);
  EXPECT_THROW(save->flush(), rt::Error);
  list->items.clear();  // break the cycle so the test does not leak it
}

TEST_F(SharedObjectTest, SameNameGivesTheSameObjectAndLocalPathsSeparateStores) {
  auto a = SharedObject::getLocal("settings");
  // Callers in different places share one object, so neither can overwrite the other's changes
  // with an older copy.
  EXPECT_EQ(SharedObject::getLocal("settings").get(), a.get());
  auto b = SharedObject::getLocal("settings", "profiles/second");
  EXPECT_NE(a.get(), b.get());
  a->data->set("x", 1);
  b->data->set("x", 2);
  a->flush();
  b->flush();
  // reopen closes both objects, so 1 and 2 can only come from two separate files.
  EXPECT_EQ(reopen("settings")->data->get("x").asInt(), 1);
  EXPECT_EQ(reopen("settings", "profiles/second")->data->get("x").asInt(), 2);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "profiles/second/settings.json"));
}

TEST_F(SharedObjectTest, RefusedNamesAndPathsThrowAndTouchNoFile) {
  // Besides the empty name, these hold spaces, path separators, two dots in a row or punctuation
  // that is refused. Single dots, hyphens and underscores are accepted, as the names further down
  // show.
  const char* names[] = {"", "a b", "a/b", "a\\b", "..", "a..b", "x~", "x%", "x&", "x;", "x:", "x\"",
                         "x'", "x,", "x<", "x>", "x?", "x#"};
  for (const char* name : names) {
    EXPECT_THROW(SharedObject::getLocal(name), rt::Error) << '"' << name << '"';
  }
  // The local path may neither climb out of the store folder nor be absolute.
  EXPECT_THROW(SharedObject::getLocal("ok", "../outside"), rt::Error);
  EXPECT_THROW(SharedObject::getLocal("ok", "/etc"), rt::Error);
  EXPECT_NO_THROW(SharedObject::getLocal("brindlekit"));
  EXPECT_NO_THROW(SharedObject::getLocal("beatwick-settings_2.v1"));
  // This covers the accepted names as well: opening an object writes nothing until it is flushed.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(SharedObjectTest, DamagedStoreIsSetAsideAndTheGameStartsFromWhatCanBeRead) {
  struct Case {
    const char* name;
    // A std::string and not a C string, because the garbage case begins with a zero byte and needs
    // its length given.
    std::string stored;
    const char* kept;  // the data it starts with, as JSON
  };
  const Case cases[] = {
      {"truncated", "{\"volume\": 0.5, \"binds\": [\"A\"", R"({"volume":0.5})"},  // a list cut short is not kept
      {"garbage", std::string("\x00\xff\xfe junk", 9), "{}"},
      {"notobject", "[1, 2, 3]", "{}"},
  };
  std::string firstAside;  // of "truncated"
  for (const Case& c : cases) {
    dir.write(std::string(c.name) + ".json", c.stored);
    auto save = SharedObject::getLocal(c.name);
    // Comparing the data as JSON text checks keys, values and their order at once.
    EXPECT_EQ(rt::Json::stringify(rt::Dynamic(save->data)), c.kept) << c.name;
    ASSERT_FALSE(save->setAsidePath().empty()) << c.name;
    const std::string asideName = std::filesystem::path(save->setAsidePath()).filename().string();
    // The copy keeps the full file name and adds .corrupt- with a date and a six-digit time.
    const std::regex dated(std::string(c.name) + R"(\.json\.corrupt-\d{4}-\d\d-\d\d-\d{6})");
    EXPECT_TRUE(std::regex_match(asideName, dated)) << asideName;
    EXPECT_EQ(dir.read(asideName), c.stored) << "the damaged data is kept";
    if (firstAside.empty()) firstAside = asideName;
    // With the damaged file moved away, the ordinary name is free for a new save, which must then
    // load normally.
    save->data->set("fresh", true);
    save->flush();
    EXPECT_TRUE(reopen(c.name)->data->get("fresh").asBool()) << c.name;
  }
  // A second damaged file does not overwrite the first one set aside.
  dir.write("truncated.json", "{{");
  // Both copies can be made within the same second, when the time in the name would be equal, so
  // the names must differ by more than that.
  const std::string second = std::filesystem::path(reopen("truncated")->setAsidePath()).filename().string();
  ASSERT_FALSE(second.empty());
  EXPECT_NE(second, firstAside);
  EXPECT_EQ(dir.read(second), "{{");
  // The first copy must still hold its original bytes.
  EXPECT_EQ(dir.read(firstAside), "{\"volume\": 0.5, \"binds\": [\"A\"");
}

TEST_F(SharedObjectTest, ADamagedSaveKeepsEveryEntryItCanReadAndTheLogNamesWhatWasLeftOut) {
  struct Case {
    const char* name;
    std::string stored;
    const char* kept;
    std::vector<std::string> logged;  // pieces of the log line
  };
  // The cases are a file that ends inside a typed value, one wrong letter in the middle, and a
  // number too large for a double. In the second, column 30 is the x of trxe, the first character
  // that cannot belong to true, and reading resumes with the next entry. In the third, 1e400 is
  // left out instead of becoming infinity.
  const Case cases[] = {
      {"cut", faulttest::text("save-cut-inside-typed-float.json"),
       R"({"volume":0.5,"downscroll":true,"songScores":{"wobbet":1234},"ghost":false})",
       {"4 entries", "left out: offset", "nothing after line 1, column 108"}},
      {"flipped", R"({"volume":0.5,"downscroll":trxe,"offset":{"$float":"1.25"},"ghost":false})",
       R"({"volume":0.5,"offset":1.25,"ghost":false})",
       {"left out: downscroll", "passed over at line 1, column 30: Invalid value."}},
      {"huge", R"({"volume":1e400,"binds":["A"],"ghost":true})", R"({"binds":["A"],"ghost":true})",
       {"left out: volume"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write(std::string(c.name) + ".json", c.stored);
    // The log goes to standard output while the file is being read, so capturing has to start
    // before getLocal.
    testing::internal::CaptureStdout();
    auto save = SharedObject::getLocal(c.name);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rt::Json::stringify(rt::Dynamic(save->data)), c.kept);
    for (const std::string& piece : c.logged) EXPECT_NE(log.find(piece), std::string::npos) << log;
  }
}

TEST_F(SharedObjectTest, FailedFlushLeavesThePreviousSaveIntact) {
  auto save = SharedObject::getLocal("scores");
  save->data->set("best", 100);
  save->flush();
  // The whole file is kept as text, to show below that a failed flush changes not a single byte.
  std::string before = dir.read("scores.json");

  // Data that cannot be written (a function value) fails before any write.
  save->data->set("callback", rt::Dynamic(rt::Function::closure([](rt::Args) { return rt::Dynamic(); })));
  EXPECT_THROW(save->flush(), rt::Error);
  EXPECT_EQ(dir.read("scores.json"), before);

  // A store folder that cannot be made (a file is in the way) fails cleanly.
  dir.write("blocked", "a file");
  host::LocalStore::setRoot(dir.file("blocked/sub"));
  auto elsewhere = SharedObject::getLocal("scores");
  elsewhere->data->set("best", 5);
  // The failure shows up at the flush; opening the object under an unusable root does not throw.
  EXPECT_THROW(elsewhere->flush(), rt::Error);

  // Flushes leave no temporary files behind.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    // Any other name here would be a partly written file left by one of the flushes, successful or
    // failed.
    std::string file = entry.path().filename().string();
    EXPECT_TRUE(file == "scores.json" || file == "blocked") << file;
  }
}

TEST_F(SharedObjectTest, ClearEmptiesDataAndDeletesTheStoredCopy) {
  auto save = SharedObject::getLocal("chart-editor");
  save->data->set("autosave", "{}");
  save->flush();
  // Takes effect on disk at once: the file is gone without another flush.
  save->clear();
  EXPECT_EQ(save->data->size(), 0u);
  EXPECT_FALSE(std::filesystem::exists(save->path()));
  // The object stays usable after clear, and its next flush creates the file anew with only the
  // new entry.
  save->data->set("x", 1);
  save->flush();
  auto loaded = reopen("chart-editor");
  EXPECT_EQ(loaded->data->size(), 1u);
  EXPECT_FALSE(loaded->data->has("autosave"));
}

}  // namespace
