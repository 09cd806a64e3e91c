// Whole frames of the title screen and of play drawn in blit mode with the
// pack's art (the cameras' buffers and the stage drawn on the CPU, as a
// window without GL shows them) against stored reference frames, pixel for
// pixel: the CPU renderer's fast paths and its bands on worker threads must
// give exactly the pixels the plain per-pixel paths gave when the references
// were drawn. Each frame is drawn with the bands on (and every operation
// split, however small) and off. Set BEATWICK_UPDATE_GOLDEN=1 to rewrite the
// references after a deliberate change (then look at them before
// committing). Needs no display server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "GoldenImage.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "display/Lib.h"
#include "display/RowBandPool.h"
#include "display/SoftwareStageRenderer.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "host/Image.h"
#include "runtime/File.h"
#include "tests/source/menus/MenuTestSupport.h"
#include "tests/source/play/PlayTestSupport.h"
#include "tools/assetpack/PngWriter.h"

namespace beatwick::test {
namespace {

namespace fs = std::filesystem;
using brindlekit::BkG;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The bands as a test wants them: on with every operation split, or off;
// the defaults again afterwards.
struct BandSetting {
  explicit BandSetting(bool threaded) {
    display::RowBandPool::setEnabled(threaded);
    display::RowBandPool::setSmallestSplit(0);
  }
  ~BandSetting() {
    display::RowBandPool::setEnabled(true);
    display::RowBandPool::setSmallestSplit(display::RowBandPool::kDefaultSmallestSplit);
  }
};

// A stage that draws without GL, under the display layer's root object, so
// that a game made now chooses blit mode as it does in such a window.
struct SoftwareStage {
  SoftwareStage() : stage(rt::make<display::Stage>(kWidth, kHeight, 120)), root(rt::make<display::Sprite>()) {
    stage->contextType = "software";
    stage->addChild(root);
    saved = display::Lib::current;
    display::Lib::current = root;
  }
  ~SoftwareStage() {
    display::Lib::current = saved;
    stage->removeChildren();
  }
  rt::Ref<display::Stage> stage;
  rt::Ref<display::Sprite> root;
  rt::Ref<display::Sprite> saved;
};

rt::Ref<display::BitmapData> readReference(const fs::path& path) {
  auto bytes = rt::File::getContent(path.string());
  return assetpack_test::bitmapOf(*host::Image::decodePng(std::vector<uint8_t>(bytes.begin(), bytes.end()), path.string()));
}

// Every pixel of `frame` (opaque) equals the reference's; with
// BEATWICK_UPDATE_GOLDEN set the frame becomes the reference.
void expectSameAsReference(const display::BitmapData& frame, const std::string& name) {
  const fs::path path = assetpack_test::goldenImagePath(name);
  if (std::getenv("BEATWICK_UPDATE_GOLDEN")) {
    rt::File::saveContent(path.string(), [&] {
      auto png = assetpack::encodePng(frame);
      return std::string(png.begin(), png.end());
    }());
    return;
  }
  ASSERT_TRUE(fs::exists(path)) << path;
  const auto reference = readReference(path);
  ASSERT_EQ(reference->width(), frame.width());
  ASSERT_EQ(reference->height(), frame.height());
  int differing = 0;
  std::string first;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      const uint32_t drawn = frame.getPixel32(x, y), stored = reference->getPixel32(x, y);
      if (drawn == stored) continue;
      if (differing++ == 0) {
        char text[96];
        std::snprintf(text, sizeof text, "first at (%d, %d): %08X, reference %08X", x, y, drawn, stored);
        first = text;
      }
    }
  }
  EXPECT_EQ(differing, 0) << first;
}

// The game's frame drawn again into its cameras and the stage drawn as a
// window without GL shows it, with the bands off and on, each time the
// reference. The first draw after a step is left out: it can differ from
// the draws after it (in play, where the score's text is).
void expectRedrawnFramesAsReference(brindlekit::BkGame& game, const display::Stage& stage, const std::string& name) {
  game.draw();
  for (bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "bands on threads" : "one thread");
    BandSetting bands(threaded);
    game.draw();
    display::SoftwareStageRenderer renderer;
    renderer.draw(stage, kWidth, kHeight, 0x000000);
    expectSameAsReference(*renderer.frame(), name);
  }
}

class BlitTitleFrameTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    if (!fs::is_directory(packFolder() + "/manifest")) GTEST_SKIP() << "no asset pack at " << packFolder();
    software = std::make_unique<SoftwareStage>();
    stage = software->stage;
    game = rt::make<brindlekit::BkGame>(kWidth, kHeight, [] { return rt::make<brindlekit::BkState>(); }, 1.0, 120,
                                        120, true);
    stage->addChild(game);
    beforeCreate = [] {
      BkG::bitmap->removeByKey(std::string("assets/images/alphabet.png"));
      registerPack(false);
    };
  }
  void TearDown() override {
    MenuTest::TearDown();
    software.reset();
  }
  std::unique_ptr<SoftwareStage> software;
};

TEST_F(BlitTitleFrameTest, TitleFrameIsTheReferenceWithAndWithoutBands) {
  ASSERT_TRUE(BkG::renderBlit);
  TitleState::initialized = true;  // straight to the title, past the intro lines
  auto title = rt::make<TitleState>();
  start(title);
  ASSERT_EQ(current(), title.get());
  seconds(1.25);
  ASSERT_NE(BkG::camera->buffer, nullptr);
  expectRedrawnFramesAsReference(*game, *stage, "blit_title.png");
}

class BlitPlayFrameTest : public PlayTest {
 protected:
  void SetUp() override {
    software = std::make_unique<SoftwareStage>();
    PlayTest::SetUp();
    container = rt::make<display::Sprite>();
    software->stage->addChild(container);
    BkG::cameras->container = container;
  }
  void TearDown() override {
    PlayTest::TearDown();
    software.reset();
  }
  std::unique_ptr<SoftwareStage> software;
  rt::Ref<display::Sprite> container;
};

TEST_F(BlitPlayFrameTest, PlayFrameIsTheReferenceWithAndWithoutBands) {
  ASSERT_TRUE(BkG::renderBlit);
  std::vector<ChartNote> notes;
  for (int i = 0; i < 24; ++i) notes.push_back({2400.0 + 150 * i, i % 8, i % 5 == 0 ? 300.0 : 0.0});
  start(makeChart("Wobbet", 120, {notes}));
  // Notes on the way up, before the first is due (the pop-ups of hits and
  // misses fade on a clock of their own).
  runTo(2350);
  ASSERT_NE(BkG::camera->buffer, nullptr);
  expectRedrawnFramesAsReference(*game, *software->stage, "blit_play.png");
}

}  // namespace
}  // namespace beatwick::test
