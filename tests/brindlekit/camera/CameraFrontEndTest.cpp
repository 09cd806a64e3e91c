/*
 * Exercises the camera front end held in BkG::cameras: its camera list, the default draw targets,
 * the added and removed signals, the forwarded effects and one full frame from lock to unlock. The
 * fixture gives the front end a fresh container sprite and turns both signals into text lines in a
 * log. Tests then compare that log with the list, the defaults and the container's children, so a
 * step that updates one of them but not the others shows up. Camera widths serve as identities
 * throughout, which is why cameras in one test get different ones.
 */
#include <string>
#include <vector>

#include "CameraFixture.h"
#include "brindlekit/graphics/tile/BkDrawBaseItem.h"
#include "runtime/Function.h"

namespace brindlekit::camera_test {
namespace {

using Kind = display::GraphicsCommand::Kind;

class CameraFrontEndTest : public CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    // Comes after the base set-up because the next line already dereferences BkG::cameras, and
    // before a test adds cameras, so their sprites land in this container.
    container = rt::make<display::Sprite>();
    BkG::cameras->container = container;
    for (auto* signal : {&BkG::cameras->cameraAdded, &BkG::cameras->cameraRemoved}) {
      // The closure outlives this loop pass, so it captures the name by value; the pointer stays
      // good because it refers to a string literal.
      const char* name = signal == &BkG::cameras->cameraAdded ? "added" : "removed";
      (*signal)->add(rt::Function::closure([this, name](rt::Args args) {
        auto* cam = dynamic_cast<BkCamera*>(args[0].asInstance().get());
        // A width of -1 in the log means the signal's argument was not a camera.
        log.push_back(std::string(name) + " " + std::to_string(cam ? cam->width : -1));
        return rt::Dynamic();
      }));
    }
  }
  void TearDown() override {
    CameraFixture::TearDown();
    // Released after the base tear-down, so the sprite stays alive while the base cleans up.
    container = nullptr;
  }
  rt::Ref<BkCamera> sized(int32_t width) { return rt::make<BkCamera>(0, 0, width, 100); }

  rt::Ref<display::Sprite> container;
  std::vector<std::string> log;
};

TEST_F(CameraFrontEndTest, AddNumbersAndStacksCamerasInListOrder) {
  CameraFrontEnd& cameras = *BkG::cameras;
  auto other = rt::make<display::Sprite>();
  container->addChild(other);  // something that is not a camera stays on top
  cameras.reset(sized(10));
  auto second = cameras.add(sized(20), false);
  auto third = cameras.add(sized(30));
  EXPECT_EQ(log, (std::vector<std::string>{"added 10", "added 20", "added 30"}));
  EXPECT_EQ(BkG::camera->width, 10);
  EXPECT_EQ(second->ID, 1);
  EXPECT_EQ(third->ID, 2);
  EXPECT_EQ(*cameras.defaults, (BkCameraList{BkG::camera, third}));
  EXPECT_EQ(BkCamera::defaultCameras, cameras.defaults);
  ASSERT_EQ(container->numChildren(), 4);
  // The other sprite was added first yet ends at index 3: cameras go in beneath it, in list order.
  EXPECT_EQ(container->getChildAt(0), BkG::camera->flashSprite);
  EXPECT_EQ(container->getChildAt(1), second->flashSprite);
  EXPECT_EQ(container->getChildAt(2), third->flashSprite);
  EXPECT_EQ(container->getChildAt(3), other);

  log.clear();
  cameras.remove(second);
  // Removing index 1 moves the third camera from 2 down to 1, so an ID follows the list position
  // and must not be kept as a lasting key.
  EXPECT_EQ(third->ID, 1);  // renumbered
  EXPECT_EQ(container->numChildren(), 3);
  EXPECT_FALSE(second->flashSprite);  // destroyed
  cameras.remove(second);             // no longer listed: nothing happens
  cameras.remove(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"removed 20"}));

  // Passing false takes the camera off the list and out of the defaults without destroying it.
  cameras.remove(third, false);
  EXPECT_TRUE(third->flashSprite);  // kept alive and intact
  EXPECT_EQ(*cameras.defaults, BkCameraList{BkG::camera});
}

TEST_F(CameraFrontEndTest, ResetDestroysAndAnnouncesEveryCamera) {
  CameraFrontEnd& cameras = *BkG::cameras;
  cameras.reset(sized(10));
  cameras.add(sized(20));
  log.clear();
  auto swapped = std::make_shared<BkCameraList>();
  BkCamera::defaultCameras = swapped;  // a screen pointed it elsewhere
  cameras.reset();
  // The old cameras are announced in list order before the replacement; 1280 is the width of the
  // camera that reset() makes when given none.
  EXPECT_EQ(log, (std::vector<std::string>{"removed 10", "removed 20", "added 1280"}));
  EXPECT_EQ(cameras.list.size(), 1u);
  EXPECT_EQ(BkG::camera->ID, 0);
  EXPECT_EQ(BkCamera::defaultCameras, cameras.defaults);
  EXPECT_EQ(container->numChildren(), 1);
}

TEST_F(CameraFrontEndTest, DefaultDrawTargetsOnlyAmongListedCameras) {
  CameraFrontEnd& cameras = *BkG::cameras;
  cameras.reset(sized(10));
  auto listed = cameras.add(sized(20), false);
  auto unlisted = sized(30);
  // This camera was never added, so the call must leave the defaults alone; the repeated call
  // below must not enter the listed camera twice.
  cameras.setDefaultDrawTarget(unlisted, true);
  cameras.setDefaultDrawTarget(listed, true);
  cameras.setDefaultDrawTarget(listed, true);
  EXPECT_EQ(*cameras.defaults, (BkCameraList{BkG::camera, listed}));
  cameras.setDefaultDrawTarget(BkG::camera, false);
  EXPECT_EQ(*cameras.defaults, BkCameraList{listed});
}

TEST_F(CameraFrontEndTest, BackgroundColourAndEffectsReachEveryCamera) {
  CameraFrontEnd& cameras = *BkG::cameras;
  cameras.reset(nullptr);
  // Cleared by hand after the reset, which has just set a main camera, to reach the getter's
  // fallback.
  BkG::camera = nullptr;
  EXPECT_EQ(cameras.get_bgColor(), 0xFF000000u);  // no main camera: opaque black
  cameras.reset(sized(10));
  auto second = cameras.add(sized(20));
  cameras.set_bgColor(0xFF336699u);
  EXPECT_EQ(second->bgColor, 0xFF336699u);
  EXPECT_EQ(cameras.get_bgColor(), 0xFF336699u);
  EXPECT_EQ(sized(5)->bgColor, 0xFF336699u);  // new cameras start from it

  int flashes = 0;
  cameras.flash(0xFFFFFFFFu, 0.1, [&] { ++flashes; });
  cameras.fade(0xFF000000u, 1, true);
  cameras.shake(0.01, 1);
  for (BkCamera* cam : {BkG::camera.get(), second.get()}) {
    // Full strength straight after the call, before an update has run.
    EXPECT_EQ(cam->_fxFlashAlpha, 1);
    EXPECT_FALSE(cam->_fxFadeCompleted);
    EXPECT_TRUE(cam->_fxFadeIn);
    EXPECT_EQ(cam->_fxShakeIntensity, 0.01);
  }
  second->active = false;  // inactive cameras are not updated
  // A step of 0.2 outlasts the 0.1 flash, so its callback fires within this one update; with both
  // cameras active the count would be 2.
  cameras.update(0.2);
  EXPECT_EQ(flashes, 1);  // once per camera that ran
}

TEST_F(CameraFrontEndTest, FrameDrawsBackgroundThenBatchesThenOverlays) {
  CameraFrontEnd& cameras = *BkG::cameras;
  cameras.reset(sized(64));
  auto hidden = cameras.add(sized(32));
  hidden->set_visible(false);
  auto g = graphic(8, 8);
  BkG::camera->flash(0xFFFFFFFFu, 1);

  for (int frame = 0; frame < 2; ++frame) {  // the second frame replaces the first
    // A value other than zero, so that the check after lock() proves the counter was reset.
    BkDrawBaseItem::drawCalls = 5;
    cameras.lock();
    EXPECT_EQ(BkDrawBaseItem::drawCalls, 0);
    BkG::camera->drawPixels(wholeFrame(g).get(), nullptr, display::Matrix());
    cameras.render();
    cameras.unlock();
    // Nine commands in both passes; a frame that kept the previous one's commands would show
    // eighteen the second time. The flash stays in the list because no update runs to fade it.
    EXPECT_EQ(kinds(*BkG::camera),
              (std::vector<Kind>{Kind::BeginFill, Kind::DrawRect, Kind::EndFill,  // background
                                 Kind::OverrideBlendMode, Kind::BeginShaderFill, Kind::DrawQuads,
                                 Kind::BeginFill, Kind::DrawRect, Kind::EndFill}));  // flash
    EXPECT_EQ(BkDrawBaseItem::drawCalls, 1);
  }
  // The hidden camera is still listed, yet render() gives it not even a background fill.
  EXPECT_TRUE(hidden->canvas->graphics()->commands().empty());
}

}  // namespace
}  // namespace brindlekit::camera_test
