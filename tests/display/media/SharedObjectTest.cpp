#include "display/media/SharedObject.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host/LocalStore.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "tests/host/TempDir.h"

namespace {

using display::SharedObject;

class SharedObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SharedObject::closeAll();
    host::LocalStore::setRoot(dir.path().string());
  }
  void TearDown() override {
    SharedObject::closeAll();
    host::LocalStore::setRoot("");
  }
  // What the next run of the game would see.
  rt::Ref<SharedObject> reopen(const std::string& name, const std::string& localPath = "") {
    SharedObject::closeAll();
    return SharedObject::getLocal(name, localPath);
  }

  hosttest::TempDir dir;
};

TEST_F(SharedObjectTest, NestedDataSurvivesARestart) {
  auto save = SharedObject::getLocal("brindlekit");
  EXPECT_EQ(save->data->size(), 0u);
  auto scores = rt::make<rt::AnonObject>();
  scores->set("tutorial-hard", 120500);
  scores->set("bopeebo", rt::Dynamic(-3));
  auto binds = rt::make<rt::DynamicArray>(std::vector<rt::Dynamic>{"A", "S", "W", "D"});
  save->data->set("songScores", scores);
  save->data->set("binds", binds);
  save->data->set("volume", 0.7);
  save->data->set("mute", true);
  save->data->set("name", "Pello \"the\" ñandú");
  save->data->set("nothing", nullptr);
  EXPECT_EQ(save->flush(), display::SharedObjectFlushStatus::FLUSHED);
  EXPECT_EQ(save->size(), static_cast<int>(std::filesystem::file_size(save->path())));

  auto loaded = reopen("brindlekit");
  EXPECT_NE(loaded.get(), save.get());
  ASSERT_TRUE(loaded->data->get("songScores").isObject());
  EXPECT_EQ(loaded->data->get("songScores").asObject()->get("tutorial-hard").asInt(), 120500);
  EXPECT_EQ(loaded->data->get("songScores").asObject()->get("bopeebo").asInt(), -3);
  ASSERT_TRUE(loaded->data->get("binds").isArray());
  EXPECT_EQ(loaded->data->get("binds").asArray()->get(2).asString(), "W");
  EXPECT_DOUBLE_EQ(loaded->data->get("volume").toFloat(), 0.7);
  EXPECT_TRUE(loaded->data->get("mute").asBool());
  EXPECT_EQ(loaded->data->get("name").asString(), "Pello \"the\" ñandú");
  EXPECT_TRUE(loaded->data->has("nothing"));
}

TEST_F(SharedObjectTest, SameNameGivesTheSameObjectAndLocalPathsSeparateStores) {
  auto a = SharedObject::getLocal("settings");
  EXPECT_EQ(SharedObject::getLocal("settings").get(), a.get());
  auto b = SharedObject::getLocal("settings", "profiles/second");
  EXPECT_NE(a.get(), b.get());
  a->data->set("x", 1);
  b->data->set("x", 2);
  a->flush();
  b->flush();
  EXPECT_EQ(reopen("settings")->data->get("x").asInt(), 1);
  EXPECT_EQ(reopen("settings", "profiles/second")->data->get("x").asInt(), 2);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "profiles/second/settings.json"));
}

TEST_F(SharedObjectTest, RefusedNamesAndPathsThrowAndTouchNoFile) {
  const char* names[] = {"", "a b", "a/b", "a\\b", "..", "a..b", "x~", "x%", "x&", "x;", "x:", "x\"",
                         "x'", "x,", "x<", "x>", "x?", "x#"};
  for (const char* name : names) {
    EXPECT_THROW(SharedObject::getLocal(name), rt::Error) << '"' << name << '"';
  }
  EXPECT_THROW(SharedObject::getLocal("ok", "../outside"), rt::Error);
  EXPECT_THROW(SharedObject::getLocal("ok", "/etc"), rt::Error);
  EXPECT_NO_THROW(SharedObject::getLocal("brindlekit"));
  EXPECT_NO_THROW(SharedObject::getLocal("beatwick-settings_2.v1"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(SharedObjectTest, DamagedStoreIsSetAsideAndTheGameStartsEmpty) {
  struct Case {
    const char* name;
    std::string stored;
  };
  const Case cases[] = {
      {"truncated", "{\"volume\": 0.5, \"binds\": [\"A\""},
      {"garbage", std::string("\x00\xff\xfe junk", 9)},
      {"notobject", "[1, 2, 3]"},
  };
  for (const Case& c : cases) {
    dir.write(std::string(c.name) + ".json", c.stored);
    auto save = SharedObject::getLocal(c.name);
    EXPECT_EQ(save->data->size(), 0u) << c.name;
    ASSERT_FALSE(save->setAsidePath().empty()) << c.name;
    EXPECT_EQ(dir.read(std::string(c.name) + ".json.corrupt"), c.stored) << "the damaged data is kept";
    save->data->set("fresh", true);
    save->flush();
    EXPECT_TRUE(reopen(c.name)->data->get("fresh").asBool()) << c.name;
  }
  // A second damaged file does not overwrite the first one set aside.
  dir.write("truncated.json", "{{");
  reopen("truncated");
  EXPECT_EQ(dir.read("truncated.json.corrupt1"), "{{");
}

TEST_F(SharedObjectTest, FailedFlushLeavesThePreviousSaveIntact) {
  auto save = SharedObject::getLocal("scores");
  save->data->set("best", 100);
  save->flush();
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
  EXPECT_THROW(elsewhere->flush(), rt::Error);

  // Flushes leave no temporary files behind.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string file = entry.path().filename().string();
    EXPECT_TRUE(file == "scores.json" || file == "blocked") << file;
  }
}

TEST_F(SharedObjectTest, ClearEmptiesDataAndDeletesTheStoredCopy) {
  auto save = SharedObject::getLocal("chart-editor");
  save->data->set("autosave", "{}");
  save->flush();
  save->clear();
  EXPECT_EQ(save->data->size(), 0u);
  EXPECT_FALSE(std::filesystem::exists(save->path()));
  save->data->set("x", 1);
  save->flush();
  auto loaded = reopen("chart-editor");
  EXPECT_EQ(loaded->data->size(), 1u);
  EXPECT_FALSE(loaded->data->has("autosave"));
}

}  // namespace
