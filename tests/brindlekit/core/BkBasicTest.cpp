/*
 * Pins down the basic object's contract: consecutive IDs, the four life flags, the virtual setters
 * behind them, camera lookup and the text form. Kill, revive and destroy are checked twice, once
 * by the flags they leave and once by the setter calls they make, since subclasses can hook those
 * setters. Camera lookup depends on the static BkCamera::defaultCameras, which that test replaces
 * before reading.
 */
#include <memory>

#include "CoreTestSupport.h"
#include "brindlekit/BkCamera.h"

namespace brindlekit::test {
namespace {

using BkBasicTest = CoreTest;

TEST_F(BkBasicTest, IdsCountUpAcrossObjects) {
  auto a = rt::make<BkBasic>();
  auto b = rt::make<BkBasic>();
  EXPECT_EQ(b->ID, a->ID + 1);
  // The enumerator holds the next ID to hand out, not the last one given.
  EXPECT_EQ(BkBasic::idEnumerator, b->ID + 1);
}

TEST_F(BkBasicTest, LifeFlagsThroughKillReviveDestroy) {
  struct Row {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*act)(BkBasic&);
    bool active, visible, alive, exists;
  };
  const Row rows[] = {
      {"new", [](BkBasic&) {}, true, true, true, true},
      {"kill", [](BkBasic& b) { b.kill(); }, true, true, false, false},
      {"kill, revive", [](BkBasic& b) { b.kill(); b.revive(); }, true, true, true, true},
      {"destroy", [](BkBasic& b) { b.destroy(); }, true, true, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto basic = rt::make<BkBasic>();
    row.act(*basic);
    EXPECT_EQ(basic->active, row.active);
    EXPECT_EQ(basic->visible, row.visible);
    EXPECT_EQ(basic->alive, row.alive);
    EXPECT_EQ(basic->exists, row.exists);
    EXPECT_EQ(basic->brindlekitType, KIND_NONE);
  }
}

TEST_F(BkBasicTest, KillGoesThroughTheVirtualSetters) {
  struct Watching : BkBasic {
    std::vector<std::string> calls;
    bool set_alive(bool v) override {
      calls.push_back(v ? "alive+" : "alive-");
      // Forwards to the base so that the flag really changes while the call is recorded.
      return BkBasic::set_alive(v);
    }
    bool set_exists(bool v) override {
      calls.push_back(v ? "exists+" : "exists-");
      return BkBasic::set_exists(v);
    }
  };
  auto w = rt::make<Watching>();
  w->kill();
  w->revive();
  w->destroy();
  // The first two entries come from kill, the next two from revive and the last from destroy,
  // which clears exists but leaves alive untouched.
  EXPECT_EQ(w->calls, (std::vector<std::string>{"alive-", "exists-", "alive+", "exists+", "exists-"}));
}

TEST_F(BkBasicTest, CameraListRules) {
  auto a = rt::make<BkCamera>();
  auto b = rt::make<BkCamera>();
  auto c = rt::make<BkCamera>();
  auto basic = rt::make<BkBasic>();

  // No list of its own and an empty default list: no camera.
  BkCamera::defaultCameras = std::make_shared<BkCameraList>();
  EXPECT_EQ(basic->get_camera(), nullptr);
  EXPECT_EQ(basic->get_cameras(), BkCamera::defaultCameras);

  // The object picks up this later addition because it looks at the default list on each call
  // instead of keeping a copy.
  BkCamera::defaultCameras->push_back(a);
  EXPECT_EQ(basic->get_camera(), a);

  // set_camera on [a, b] overwrites the first element only.
  auto list = std::make_shared<BkCameraList>(BkCameraList{a, b});
  basic->set_cameras(list);
  // Writes through the shared pointer, so other holders of the same list see the new camera too.
  basic->set_camera(c);
  EXPECT_EQ(*list, (BkCameraList{c, b}));
  EXPECT_EQ(basic->get_cameras(), list);  // shared, not copied

  // set_camera without a list makes a one-element list.
  auto fresh = rt::make<BkBasic>();
  fresh->set_camera(b);
  ASSERT_TRUE(fresh->_cameras);
  EXPECT_EQ(*fresh->_cameras, (BkCameraList{b}));

  // An empty own list reads through to the default list.
  fresh->set_cameras(std::make_shared<BkCameraList>());
  EXPECT_EQ(fresh->get_camera(), a);

  basic->destroy();
  // Destroying drops the object's own reference; the test's list pointer still holds the cameras.
  EXPECT_EQ(basic->_cameras, nullptr);
}

TEST_F(BkBasicTest, TextFormListsTheFlags) {
  auto basic = rt::make<BkBasic>();
  basic->kill();
  EXPECT_EQ(basic->toString(), "(active: true | visible: true | alive: false | exists: false)");
}

}  // namespace
}  // namespace brindlekit::test
