// The background figures that bob on the beat, on a small atlas of their own:
// the alternation of the two halves, the frightened dance, and a missing atlas.
#include <gtest/gtest.h>

#include <string>

#include "brindlekit/BkG.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "display/BitmapData.h"
#include "runtime/Object.h"
#include "source/stage/BackgroundDancer.h"
#include "source/stage/BackgroundGirls.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {
namespace {

// An atlas of 8 x 8 frames named prefix + four digits, 0 to 29 for each prefix.
std::string atlasXml(const std::string& image, std::initializer_list<const char*> prefixes) {
  std::string xml = "<TextureAtlas imagePath=\"" + image + "\">\n";
  int column = 0;
  for (const char* prefix : prefixes) {
    // The column runs on across prefixes, so all frames lie in one row. Frame 0 of a second prefix
    // is column 30, at x = 240.
    for (int i = 0; i < 30; ++i, ++column) {
      char number[16];
      // Pads to four digits, so frame 7 becomes 0007 and the names sort in frame order.
      std::snprintf(number, sizeof number, "%04d", i);
      xml += "<SubTexture name=\"" + std::string(prefix) + number + "\" x=\"" + std::to_string(column * 8) +
             "\" y=\"0\" width=\"8\" height=\"8\"/>\n";
    }
  }
  return xml + "</TextureAtlas>\n";
}

// Gives each test an atlas made on the spot, then drives a dancer by beats. A test calls
// provideAtlas before it builds the figure, because the figure looks for its frames while it is
// constructed. The tests compare animation names and frame indices, never pixels.
class StageDancersTest : public GameTest {
 protected:
  // Registers the atlas of `library`: its description as a text asset, its
  // picture already in the engine's graphic cache under the image's asset id.
  void provideAtlas(const std::string& library, const std::string& key, std::initializer_list<const char*> prefixes) {
    const std::string folder = "assets/" + library + "/images/" + key;
    pack.write(folder + ".xml", atlasXml(key + ".png", prefixes));
    registerTestLibrary(library, {{folder + ".xml", host::AssetType::TEXT}}, pack.path().string());
    // One row of 8 x 8 cells wide enough for 30 frames of each prefix: 240 pixels for one prefix,
    // 480 for two. It has to match the coordinates written by atlasXml. The plain grey is enough
    // because no test looks at the picture.
    auto picture = rt::make<display::BitmapData>(8 * 30 * static_cast<int>(prefixes.size()), 8, true, 0xFF808080u);
    // The key must be spelled exactly as the figure asks for it, library first. No picture file is
    // written to the scratch folder, so a different key would leave the figure without its atlas.
    brindlekit::BkG::bitmap->add(picture, false, library + ":" + folder + ".png");
  }
  static std::string current(const brindlekit::BkSprite& s) {
    auto anim = s.animation->get_curAnim();
    // Gives a printable name both when nothing plays and when the animation has no name.
    return anim && anim->name ? *anim->name : "<none>";
  }
  static int32_t firstFrameOf(const brindlekit::BkSprite& s, const std::string& anim) {
    // Needs an animation that exists; the tests call it only after the atlas has been provided.
    return s.animation->getByName(anim)->frames->front();
  }
  ScratchDir pack;
};

TEST_F(StageDancersTest, EachBeatPlaysTheOtherHalfFromItsStart) {
  provideAtlas("week4", "mobrey/mobreyDancer", {"bg dancer sketch PINK"});
  auto dancer = rt::make<BackgroundDancer>(130, 80);
  EXPECT_EQ(current(*dancer), "danceLeft");
  // The flag is false on the left half and true on the right; each beat flips it before playing.
  EXPECT_FALSE(dancer->danceDir);
  EXPECT_TRUE(dancer->antialiasing);
  // The 30 frames split evenly into 15 and 15.
  EXPECT_EQ(dancer->animation->getByName("danceLeft")->get_numFrames(), 15);
  EXPECT_EQ(dancer->animation->getByName("danceRight")->get_numFrames(), 15);

  dancer->dance();
  EXPECT_EQ(current(*dancer), "danceRight");
  // Moves the right half past its first frame. When that half comes round again two beats later,
  // frame 0 can only come from a restart and not from an animation that had never advanced.
  dancer->update(0.1);
  EXPECT_GT(dancer->animation->get_curAnim()->get_curFrame(), 0);
  dancer->dance();
  EXPECT_EQ(current(*dancer), "danceLeft");
  dancer->dance();
  EXPECT_EQ(current(*dancer), "danceRight");
  EXPECT_EQ(dancer->animation->get_curAnim()->get_curFrame(), 0) << "a beat restarts the half";
  EXPECT_TRUE(dancer->danceDir);
}

TEST_F(StageDancersTest, TheFrightenedGirlsKeepTheirPlaceInTheDance) {
  provideAtlas("week6", "kazzle/bgFreaks", {"BG girls group", "BG fangirls dissuaded"});
  auto girls = rt::make<BackgroundGirls>(-100, 190);
  EXPECT_EQ(current(*girls), "danceLeft");
  EXPECT_FALSE(girls->antialiasing) << "pixel art stays unsmoothed";
  // 14 and 15 frames make 29 of the 30, so the halves of this figure are not the even split of the
  // dancer above.
  EXPECT_EQ(girls->animation->getByName("danceLeft")->get_numFrames(), 14) << "frame 14 is in neither half";
  EXPECT_EQ(girls->animation->getByName("danceRight")->get_numFrames(), 15);
  // Remembered before the fright, so the change of artwork can be seen even though the animation
  // names stay the same.
  const int32_t calmLeft = firstFrameOf(*girls, "danceLeft");

  girls->dance();
  EXPECT_EQ(current(*girls), "danceRight");
  // Swaps the frames behind both halves and takes one dance step. The girls were on the right
  // half, so they go on to the left and do not start over.
  girls->getScared();
  EXPECT_EQ(current(*girls), "danceLeft");
  EXPECT_NE(firstFrameOf(*girls, "danceLeft"), calmLeft);
  // The frame on screen must already be one of the new ones, which shows that the half was played
  // again after the swap.
  EXPECT_EQ(girls->animation->get_frameIndex(), firstFrameOf(*girls, "danceLeft"));
  const int32_t scaredLeft = firstFrameOf(*girls, "danceLeft");
  // A second fright keeps the frightened frames and only steps on, from left to right; it does not
  // switch back to the calm ones.
  girls->getScared();
  EXPECT_EQ(current(*girls), "danceRight");
  EXPECT_EQ(firstFrameOf(*girls, "danceLeft"), scaredLeft);
}

TEST_F(StageDancersTest, WithoutTheirAtlasTheFiguresIgnoreTheBeat) {
  auto dancer = rt::make<BackgroundDancer>(0, 0);
  auto girls = rt::make<BackgroundGirls>(0, 0);
  dancer->dance();
  girls->getScared();
  EXPECT_EQ(current(*dancer), "<none>");
  EXPECT_EQ(current(*girls), "<none>");
  // The step still counts without an atlas: getScared has flipped the flag once although there was
  // no animation to play.
  EXPECT_TRUE(girls->danceDir);
}

}  // namespace
}  // namespace beatwick::test
