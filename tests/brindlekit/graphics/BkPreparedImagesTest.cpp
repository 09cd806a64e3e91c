/*
 * Tests pictures that are decoded ahead of their use, with real PNG files in a temporary directory
 * behind the library "shared". prepare starts the decodes, update takes in those that have ended
 * and queues their bitmaps for upload, and a later BkAssets::getBitmapData takes the prepared
 * bitmap out. What is not taken leaves at the second state switch and is then freed over the
 * following updates, while a clear, a newly registered library or a shutdown drops it at once. The
 * prepared images, the upload queue, the problem reports and the libraries are global state, which
 * is why the fixture resets them around each test.
 */
#include "brindlekit/system/BkPreparedImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "brindlekit/BkG.h"
#include "brindlekit/system/BkAssets.h"
#include "display/BitmapData.h"
#include "display/TextureUploads.h"
#include "host/AssetLibrary.h"
#include "host/AssetManifest.h"
#include "host/Assets.h"
#include "runtime/TraceFunction.h"
#include "tests/host/PngFixture.h"
#include "tests/host/TempDir.h"

namespace brindlekit::testing {
namespace {

// The manifest is written to manifest/, so the root path "../" makes ids such as art/a.png resolve
// from the top of the temporary directory. art/missing.png is listed here, but no file is written
// for it.
const char kPreparedManifest[] = R"({
  "name": "shared",
  "rootPath": "../",
  "assets": [
    {"id": "art/a.png", "type": "IMAGE"},
    {"id": "art/b.png", "type": "IMAGE"},
    {"id": "art/big.png", "type": "IMAGE"},
    {"id": "art/missing.png", "type": "IMAGE"},
    {"id": "art/notPng.png", "type": "IMAGE"},
    {"id": "art/cut.png", "type": "IMAGE"}
  ]
})";

constexpr const char* kA = "shared:art/a.png";
constexpr const char* kB = "shared:art/b.png";
constexpr const char* kBig = "shared:art/big.png";
// Three ways to fail: a listed file that does not exist, bytes that are no PNG, and a PNG that
// breaks off after a third of its length.
constexpr const char* kBroken[] = {"shared:art/missing.png", "shared:art/notPng.png", "shared:art/cut.png"};

class BkPreparedImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BkG::initStatics();
    BkG::renderTile = true;
    BkG::renderBlit = false;
    // A loader left set would replace the libraries, and then nothing would be prepared.
    BkAssets::bitmapLoader = nullptr;
    BkAssets::clearProblemReports();
    host::Assets::reset();
    dir.write("manifest/shared.json", kPreparedManifest);
    dir.writeBytes("art/a.png", hosttest::makePatternPng(61, 47));
    dir.writeBytes("art/b.png", hosttest::makePatternPng(8, 300));
    dir.writeBytes("art/big.png", hosttest::makePatternPng(900, 900));
    dir.write("art/notPng.png", "not the bytes of a picture");
    const std::vector<uint8_t> whole = hosttest::makePatternPng(50, 50);
    dir.writeBytes("art/cut.png", std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 3));
    // The manifest is read from disk here, so it has to be written first.
    registerLibrary();
    rt::setTraceFunction([this](std::string_view, int, std::string_view line) { traces.emplace_back(line); });
  }
  void TearDown() override {
    // The trace function captures this fixture, so it is unhooked before the fixture goes away.
    rt::setTraceFunction(nullptr);
    BkG::shutdown();
    display::TextureUploads::clear();
    BkAssets::clearProblemReports();
    host::Assets::reset();
  }
  // Kept apart from SetUp so that a test can register the library a second time under the same
  // name.
  void registerLibrary() {
    host::Assets::registerLibrary("shared", host::AssetLibrary::fromManifest(
                                                host::AssetManifest::loadFromFile(dir.file("manifest/shared.json"))));
  }
  // Frames until the decodes of `ids` have ended and an update took them in.
  static void updateUntilReady(const std::vector<std::string>& ids) {
    // The loop ends only when every id is ready, so callers pass ids they have prepared. The short
    // sleep leaves the decoding threads time to work.
    auto ready = [&] { return std::all_of(ids.begin(), ids.end(), BkPreparedImages::isReady); };
    while (!ready()) {
      BkPreparedImages::update();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }
  static void expectSamePicture(const display::BitmapData& prepared, const display::BitmapData& loaded,
                                const std::string& id) {
    ASSERT_EQ(prepared.width(), loaded.width()) << id;
    ASSERT_EQ(prepared.height(), loaded.height()) << id;
    EXPECT_EQ(prepared.transparent(), loaded.transparent()) << id;
    // Both bitmaps have this many pixels, because the ASSERTs above have left the helper if a size
    // differs.
    const size_t count = static_cast<size_t>(loaded.width()) * loaded.height();
    EXPECT_TRUE(std::equal(prepared.pixels(), prepared.pixels() + count, loaded.pixels())) << id;
  }
  // The problem line loading `id` reports, with a fresh report list.
  std::string reportedProblem(const std::string& id) {
    BkAssets::clearProblemReports();
    traces.clear();
    EXPECT_EQ(BkAssets::getBitmapData(id), nullptr) << id;
    std::string lines;
    for (const std::string& line : traces) lines += line;
    return lines;
  }

  hosttest::TempDir dir;
  // Filled by the trace function from SetUp; reportedProblem empties it before its load.
  std::vector<std::string> traces;
};

TEST_F(BkPreparedImagesTest, PreparedBitmapsAreTheLoadedOnesTakenOnce) {
  // Loaded before anything is prepared, these two serve as the reference pictures.
  const rt::Ref<display::BitmapData> loadedA = BkAssets::getBitmapData(kA);
  const rt::Ref<display::BitmapData> loadedB = BkAssets::getBitmapData(kB);
  ASSERT_TRUE(loadedA && loadedB);
  BkPreparedImages::prepare({kA, kB});
  EXPECT_EQ(BkPreparedImages::count(), 2u);
  // One is made a bitmap by the frames (and queued for its upload), the
  // other is taken while it may still be decoding.
  rt::Ref<display::BitmapData> preparedB = BkAssets::getBitmapData(kB);
  ASSERT_TRUE(preparedB);
  expectSamePicture(*preparedB, *loadedB, kB);
  updateUntilReady({kA});
  // Only A is queued: B was taken before the first update, so no update had it to queue.
  ASSERT_EQ(display::TextureUploads::size(), 1u);
  rt::Ref<display::BitmapData> preparedA = BkAssets::getBitmapData(kA);
  ASSERT_TRUE(preparedA);
  // The queue holds the very bitmap that the load hands out, so the upload done for it serves the
  // caller's picture.
  EXPECT_EQ(display::TextureUploads::takeNext(), preparedA);
  expectSamePicture(*preparedA, *loadedA, kA);
  EXPECT_EQ(BkPreparedImages::count(), 0u);
  // Taken once: the next load reads the file again, into a bitmap of its own.
  rt::Ref<display::BitmapData> again = BkAssets::getBitmapData(kA);
  ASSERT_TRUE(again);
  EXPECT_NE(again, preparedA);
  expectSamePicture(*again, *loadedA, kA);
}

TEST_F(BkPreparedImagesTest, BrokenPicturesPreparedAheadReportWhatTheirLoadReports) {
  for (const char* id : kBroken) {
    // The message of a plain load is the yardstick; the load after preparing has to report exactly
    // the same text.
    const std::string direct = reportedProblem(id);
    EXPECT_NE(direct.find(std::string("Asset problem \"") + id + "\": the picture cannot be read: "),
              std::string::npos)
        << direct;
    BkPreparedImages::prepare({id});
    // A picture that cannot be read still counts as prepared. Its failure waits for the load that
    // asks for it, and that load uses the entry up.
    ASSERT_TRUE(BkPreparedImages::isPrepared(id)) << id;
    updateUntilReady({id});
    EXPECT_EQ(display::TextureUploads::size(), 0u) << id;  // nothing to upload
    EXPECT_EQ(reportedProblem(id), direct) << id;
    EXPECT_FALSE(BkPreparedImages::isPrepared(id)) << id;
  }
}

TEST_F(BkPreparedImagesTest, WhatNobodyTookGoesAtTheSecondStateSwitch) {
  BkPreparedImages::prepare({kA, kB});
  updateUntilReady({kA, kB});
  BkPreparedImages::onStateSwitch();  // into the screen the preparing one opens
  EXPECT_TRUE(BkPreparedImages::isPrepared(kA));
  EXPECT_TRUE(BkPreparedImages::isPrepared(kB));
  ASSERT_TRUE(BkAssets::getBitmapData(kB));
  // Prepared between the two switches, this picture has seen only one of them when the checks run,
  // so it stays.
  BkPreparedImages::prepare({kBig});  // asked for by that screen
  BkPreparedImages::onStateSwitch();
  EXPECT_FALSE(BkPreparedImages::isPrepared(kA));
  EXPECT_TRUE(BkPreparedImages::isPrepared(kBig));
  // What was let go is no longer waiting for an upload (the taken one is).
  std::vector<int> queuedWidths;
  while (rt::Ref<display::BitmapData> queued = display::TextureUploads::takeNext()) queuedWidths.push_back(queued->width());
  // The widths tell the pictures apart: 61 is A, 8 is B. The 900 wide picture may still be
  // decoding, so nothing is expected of it.
  EXPECT_EQ(std::count(queuedWidths.begin(), queuedWidths.end(), 61), 0);
  EXPECT_EQ(std::count(queuedWidths.begin(), queuedWidths.end(), 8), 1);
}

TEST_F(BkPreparedImagesTest, BitmapsLetGoAtASwitchAreFreedOneAFrameFromTheFrameAfterIt) {
  BkPreparedImages::prepare({kA, kB});
  updateUntilReady({kA, kB});
  // After two switches with no load in between, both bitmaps move from the prepared ones to the
  // leaving ones.
  BkPreparedImages::onStateSwitch();
  BkPreparedImages::onStateSwitch();
  EXPECT_EQ(BkPreparedImages::count(), 0u);
  EXPECT_EQ(BkPreparedImages::leavingCount(), 2u);
  const size_t expected[] = {2, 1, 0, 0};  // the switch's own frame, then one a frame
  // Each update stands for one frame. The first frees nothing, the next two free one bitmap each,
  // and the fourth shows that the count stays at 0.
  for (const size_t left : expected) {
    BkPreparedImages::update();
    EXPECT_EQ(BkPreparedImages::leavingCount(), left);
  }
  // Let go and then cleared: nothing is left to free.
  BkPreparedImages::prepare({kA});
  updateUntilReady({kA});
  BkPreparedImages::onStateSwitch();
  BkPreparedImages::onStateSwitch();
  EXPECT_EQ(BkPreparedImages::leavingCount(), 1u);
  BkPreparedImages::clear();
  EXPECT_EQ(BkPreparedImages::leavingCount(), 0u);
}

TEST_F(BkPreparedImagesTest, AChangedLibraryDropsWhatWasPrepared) {
  BkPreparedImages::prepare({kA, kBig});
  // Only A is waited for. The big picture may still be decoding when the library changes, and it
  // has to be dropped all the same.
  updateUntilReady({kA});
  ASSERT_GT(display::TextureUploads::size(), 0u);
  registerLibrary();  // the files may have been replaced
  EXPECT_EQ(BkPreparedImages::count(), 0u);
  EXPECT_EQ(display::TextureUploads::size(), 0u);
  BkPreparedImages::prepare({kA});
  EXPECT_TRUE(BkPreparedImages::isPrepared(kA));
}

TEST_F(BkPreparedImagesTest, NothingIsPreparedWhileALoaderReplacesTheLibraries) {
  BkAssets::bitmapLoader = [](const std::string&) { return rt::make<display::BitmapData>(1, 1, true, 0u); };
  BkPreparedImages::prepare({kA});
  EXPECT_FALSE(BkPreparedImages::isPrepared(kA));
  BkAssets::bitmapLoader = nullptr;
}

// The engine shuts down while decodes are queued and running: the threads
// stop, nothing prepared is left, and the sanitizers see no leak or race on
// freed memory. Preparing again afterwards works.
TEST_F(BkPreparedImagesTest, ShutdownInTheMiddleOfPreparingIsClean) {
  for (int round = 0; round < 3; ++round) {
    BkPreparedImages::prepare({kBig, kA, kB, kBroken[1]});
    // Round 1 shuts down with a finished bitmap on hand, the other rounds right after the decodes
    // were asked for.
    if (round == 1) updateUntilReady({kA});
    BkG::shutdown();
    EXPECT_EQ(BkPreparedImages::count(), 0u);
    EXPECT_EQ(display::TextureUploads::size(), 0u);
    BkG::initStatics();
  }
  BkPreparedImages::prepare({kA});
  // No update runs between prepare and take, so take has to deliver the picture even if its decode
  // has not ended yet.
  rt::Ref<display::BitmapData> prepared = BkPreparedImages::take(kA);
  ASSERT_TRUE(prepared);
  EXPECT_EQ(prepared->width(), 61);
}

}  // namespace
}  // namespace brindlekit::testing
