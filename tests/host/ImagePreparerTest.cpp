/*
 * Checks that pictures decoded ahead of time on worker threads cannot be told apart from pictures
 * loaded directly. Each test fills a temporary folder with good and broken images, registers them
 * as the library "shared", and uses the ordinary load through Assets as the reference for both
 * pixels and error messages. An id goes through prepare(), is held while its decode is queued,
 * running or finished, and leaves through take(), drop() or clear(). The last tests cover the
 * order of finished ids and a preparer destroyed while it is still busy.
 */
#include "host/ImagePreparer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "PngFixture.h"
#include "TempDir.h"
#include "host/AssetLibrary.h"
#include "host/AssetManifest.h"
#include "host/Assets.h"
#include "host/Image.h"
#include "runtime/Error.h"

namespace {

using hosttest::TempDir;

using hosttest::makePatternPng;

const char kPreparerManifest[] = R"({
  "name": "shared",
  "rootPath": "../",
  "assets": [
    {"id": "rgba.png", "type": "IMAGE"},
    {"id": "rgb.png", "type": "IMAGE"},
    {"id": "gray.png", "type": "IMAGE"},
    {"id": "grayAlpha.png", "type": "IMAGE"},
    {"id": "deep.png", "type": "IMAGE"},
    {"id": "gone.png", "type": "IMAGE"},
    {"id": "notPng.png", "type": "IMAGE"},
    {"id": "cut.png", "type": "IMAGE"},
    {"id": "huge.png", "type": "IMAGE"},
    {"id": "words.txt", "type": "TEXT"}
  ]
})";

class ImagePreparerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registered libraries are shared by the whole process, so they are cleared before and
    // after each test to keep "shared" from carrying over with a folder that is gone.
    host::Assets::reset();
    dir.write("manifest/shared.json", kPreparerManifest);
    // The five good files differ in channels and depth, the last with 16-bit linear samples. Most
    // have unequal sides, so swapped width and height would show.
    dir.writeBytes("rgba.png", makePatternPng(37, 23, PNG_FORMAT_RGBA));
    dir.writeBytes("rgb.png", makePatternPng(16, 9, PNG_FORMAT_RGB));
    dir.writeBytes("gray.png", makePatternPng(5, 31, PNG_FORMAT_GRAY));
    dir.writeBytes("grayAlpha.png", makePatternPng(12, 12, PNG_FORMAT_GA));
    dir.writeBytes("deep.png", makePatternPng(9, 14, PNG_FORMAT_LINEAR_RGB_ALPHA));
    dir.write("notPng.png", "these are not the bytes of a picture");
    const std::vector<uint8_t> whole = makePatternPng(40, 40, PNG_FORMAT_RGBA);
    // Half the file still has its signature and header, so this picture starts out valid and fails
    // in what follows.
    dir.writeBytes("cut.png", std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2));
    // A header claiming 20000 x 20000 pixels.
    std::vector<uint8_t> huge = hosttest::makePng(1, 1, 0xFFFFFFFF);
    // In a PNG the width is at bytes 16 to 19 and the height at 20 to 23, highest byte first:
    // 0x4E20 is 78 * 256 + 32 = 20000. As ARGB words such a picture would need 1.6 GB.
    huge[16] = 0, huge[17] = 0, huge[18] = 0x4E, huge[19] = 0x20;
    huge[20] = 0, huge[21] = 0, huge[22] = 0x4E, huge[23] = 0x20;
    dir.writeBytes("huge.png", huge);
    dir.write("words.txt", "not an image");
    host::Assets::registerLibrary(
        "shared", host::AssetLibrary::fromManifest(host::AssetManifest::loadFromFile(dir.file("manifest/shared.json"))));
  }
  void TearDown() override { host::Assets::reset(); }

  // What loading the image now gives: its pixels as ARGB words, or its error.
  static std::vector<uint32_t> loadedArgb(const std::string& id, int& width, int& height) {
    rt::Ref<host::Image> image = host::Assets::getImage(id);
    width = image->width();
    height = image->height();
    std::vector<uint32_t> argb;
    // Row by row from the top, the order in which ArgbPixels::argb must hold its words for the
    // comparison to succeed.
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) argb.push_back(image->argbAt(x, y));
    }
    return argb;
  }
  // Gives the message of the error that a direct load throws. The fixed text for a load without
  // error lets the caller assert that the reference really failed.
  static std::string loadError(const std::string& id) {
    try {
      host::Assets::getImage(id);
    } catch (const rt::Error& error) {
      return error.message();
    }
    return "(no error)";
  }

  TempDir dir;
};

const char* const kGoodImages[] = {"shared:rgba.png", "shared:rgb.png", "shared:gray.png", "shared:grayAlpha.png",
                                   "shared:deep.png"};
const char* const kBrokenImages[] = {"shared:gone.png", "shared:notPng.png", "shared:cut.png", "shared:huge.png"};

TEST_F(ImagePreparerTest, PreparedPicturesHaveThePixelsOfLoadedOnes) {
  host::ImagePreparer preparer(2);
  for (const char* id : kGoodImages) preparer.prepare(id);
  for (const char* id : kGoodImages) {
    // True from the moment of asking, even if a worker is still decoding, so it does not mean
    // finished. take() below waits for the result where needed.
    EXPECT_TRUE(preparer.isPrepared(id)) << id;
    int width = 0, height = 0;
    const std::vector<uint32_t> loaded = loadedArgb(id, width, height);
    std::optional<host::ArgbPixels> prepared = preparer.take(id);
    ASSERT_TRUE(prepared) << id;
    EXPECT_EQ(prepared->width, width) << id;
    EXPECT_EQ(prepared->height, height) << id;
    EXPECT_EQ(prepared->argb, loaded) << id;
    // Taken once: the next take has nothing.
    EXPECT_FALSE(preparer.isPrepared(id)) << id;
    EXPECT_FALSE(preparer.take(id)) << id;
  }
}

TEST_F(ImagePreparerTest, BrokenPicturesGiveTheErrorsTheirLoadGives) {
  host::ImagePreparer preparer(2);
  for (const char* id : kBrokenImages) preparer.prepare(id);
  for (const char* id : kBrokenImages) {
    const std::string expected = loadError(id);
    ASSERT_NE(expected, "(no error)") << id;
    try {
      // The decode fails on a worker thread, but its error is thrown here, in the thread that
      // takes the picture. Throwing uses up the entry too, as the check after it shows.
      preparer.take(id);
      ADD_FAILURE() << "no error for " << id;
    } catch (const rt::Error& error) {
      EXPECT_EQ(error.message(), expected) << id;
    }
    EXPECT_FALSE(preparer.isPrepared(id)) << id;
  }
}

TEST_F(ImagePreparerTest, IdsThatNameNoImageAreNotPrepared) {
  host::ImagePreparer preparer(1);
  // In order: an asset of another type, a name missing from the manifest, a library that is not
  // registered, and an id without a library. take() gives an empty result for these and does not
  // throw, unlike for a broken picture.
  for (const char* id : {"shared:words.txt", "shared:unlisted.png", "week9:rgba.png", "rgba.png"}) {
    preparer.prepare(id);
    EXPECT_FALSE(preparer.isPrepared(id)) << id;
    EXPECT_FALSE(preparer.take(id)) << id;
  }
}

TEST_F(ImagePreparerTest, FinishedIdsComeInTheOrderAskedAndDroppedOnesAreGone) {
  host::ImagePreparer preparer(2);
  const std::vector<std::string> ids(std::begin(kGoodImages), std::end(kGoodImages));
  for (const std::string& id : ids) preparer.prepare(id);
  // The decode of this id may be waiting, running or done by now; in each case the id must vanish
  // at once.
  preparer.drop(ids[1]);
  EXPECT_FALSE(preparer.isPrepared(ids[1]));
  EXPECT_FALSE(preparer.take(ids[1]));
  // Every decode ends; what finished keeps the order of the asking.
  std::vector<std::string> expected = ids;
  expected.erase(expected.begin() + 1);
  // finishedIds() reports what is done so far without waiting, so the loop asks until four of the
  // five ids are there. With two workers a later picture can finish first, yet the list must
  // follow the order of asking.
  std::vector<std::string> finished;
  while ((finished = preparer.finishedIds()).size() < expected.size()) std::this_thread::yield();
  EXPECT_EQ(finished, expected);
  preparer.clear();
  EXPECT_TRUE(preparer.finishedIds().empty());
  for (const std::string& id : ids) EXPECT_FALSE(preparer.isPrepared(id)) << id;
}

// The preparer goes while its threads still have work queued and running:
// the jobs not started are dropped, the running ones finish into slots nobody
// reads, and nothing is left behind (the sanitizers watch this run). A new
// preparer then works as before.
TEST_F(ImagePreparerTest, GoesCleanlyInTheMiddleOfItsWork) {
  // 490,000 pixels in place of 851 keep a worker busy long enough that the preparer is likely to
  // be destroyed during the decode.
  dir.writeBytes("rgba.png", makePatternPng(700, 700, PNG_FORMAT_RGBA));
  for (int round = 0; round < 3; ++round) {
    // Destroyed at the end of each round: in round 0 with its work untouched, in round 1 after
    // clear(), in round 2 after one picture was waited for and taken.
    host::ImagePreparer preparer(2);
    for (const char* id : kGoodImages) preparer.prepare(id);
    for (const char* id : kBrokenImages) preparer.prepare(id);
    if (round == 1) preparer.clear();
    if (round == 2) preparer.take("shared:gray.png");
  }
  host::ImagePreparer again(1);
  again.prepare("shared:rgba.png");
  std::optional<host::ArgbPixels> pixels = again.take("shared:rgba.png");
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->width, 700);
  EXPECT_EQ(pixels->argb.size(), 700u * 700u);
}

}  // namespace
