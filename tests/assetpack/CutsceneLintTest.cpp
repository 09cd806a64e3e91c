// The cut-scene of the garden week in the built pack: a 16:9 WebM whose
// frame-count file holds the number of pictures the game's own decoder reads
// from it, and a sound track as long as the video.
#include <gtest/gtest.h>

#include <vector>

#include "PackFixture.h"
#include "runtime/Std.h"
#include "source/cutscene/WebmDecoder.h"

namespace assetpack_test {
namespace {

class CutsceneLintTest : public PackTest {};

TEST_F(CutsceneLintTest, FrameCountFileMatchesTheDecodedVideoAndTheSoundTrackItsLength) {
  const std::string video = "assets/videos/varno/varno.webm";
  ASSERT_TRUE(lib("default").exists(video, host::AssetType::BINARY));
  ASSERT_TRUE(lib("default").exists("assets/videos/varno/varno.txt", host::AssetType::TEXT));
  ASSERT_TRUE(lib("default").exists("assets/videos/varno/varno.ogg", host::AssetType::MUSIC));

  beatwick::WebmDecoder decoder(packFolder() + "/" + video);
  EXPECT_EQ(decoder.width() * 9, decoder.height() * 16);
  std::vector<uint32_t> picture(static_cast<size_t>(decoder.width()) * decoder.height());
  int pictures = 0;
  while (decoder.next(picture.data())) ++pictures;
  const std::optional<int32_t> counted =
      rt::Std::parseInt(lib("default").getText("assets/videos/varno/varno.txt"));
  ASSERT_TRUE(counted.has_value());
  EXPECT_EQ(*counted, pictures);

  const DecodedAudio sound = decodeAudio(lib("default"), "assets/videos/varno/varno.ogg");
  EXPECT_NEAR(sound.seconds(), pictures / decoder.frameRate(), 0.05);
  EXPECT_GT(sound.peak, 1000);
}

}  // namespace
}  // namespace assetpack_test
