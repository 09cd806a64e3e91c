// Ratings at the window boundaries and time scales, the default-window score,
// letter ranks with their full-combo labels, the score line and rounding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/shell/HelperFunctions.h"
#include "source/song/Conductor.h"
#include "source/song/ConvertScore.h"
#include "source/song/Ratings.h"
#include "tests/source/song/SongDataTest.h"

namespace beatwick {
namespace {

class RatingsTest : public test::SongDataTest {};

// Upper bounds are inclusive and grow with the time scale. Ten frames give 45, 90, 135 and 166 ms;
// five frames halve them to 22.5, 45, 67.5 and 83.
TEST_F(RatingsTest, RatingBoundaries) {
  struct Case {
    int frames;
    double error;
    const char* rating;
  };
  for (const Case& c : std::vector<Case>{{10, 0, "sick"},     {10, 45, "sick"},     {10, 45.001, "good"},
                                         {10, 90, "good"},    {10, 90.001, "bad"},  {10, 135, "bad"},
                                         {10, 135.001, "shit"}, {10, 166, "shit"},  {10, 166.001, "miss"},
                                         {5, 22.5, "sick"},   {5, 22.6, "good"},    {5, 45, "good"},
                                         {5, 45.1, "bad"},    {5, 67.5, "bad"},     {5, 67.6, "shit"},
                                         {5, 83, "shit"},     {5, 83.1, "miss"},    {12, 199.9, "shit"},
                                         {12, 200.1, "miss"}}) {
    useFrames(c.frames);
    EXPECT_EQ(Ratings::CalculateRating(c.error), c.rating) << c.frames << " frames, " << c.error << " ms";
  }
  // A caller's own safe zone replaces the setting's time scale.
  EXPECT_EQ(Ratings::CalculateRating(100, 166), "bad");
  // 332 is twice 166, so the windows double: "sick" ends at 90 ms and "good" at 180, which puts
  // 100 ms in "good".
  EXPECT_EQ(Ratings::CalculateRating(100, 332), "good");
}

TEST_F(RatingsTest, DefaultWindowScoreIgnoresTheSettingButNotBotPlay) {
  struct Case {
    double error;
    int score;
  };
  // The scores must stay the same while the setting changes. At 5 frames CalculateRating calls 60
  // ms "bad", yet convertScore still gives the 200 of a "good" hit.
  for (int frames : {5, 10, 20}) {
    useFrames(frames);
    for (const Case& c : std::vector<Case>{{10, 350}, {60, 200}, {100, 0}, {150, -300}, {170, 0}}) {
      EXPECT_EQ(ConvertScore::convertScore(c.error), c.score) << frames << " frames, " << c.error << " ms";
    }
  }
  // Bot play rates every error tried here as "good", even 500 ms, so convertScore returns 200
  // where a player would get 0 for a miss.
  setting("botplay", true);
  EXPECT_EQ(Ratings::CalculateRating(500), "good");
  EXPECT_EQ(ConvertScore::convertScore(0), 200);
  EXPECT_EQ(ConvertScore::convertScore(500), 200);
}

TEST_F(RatingsTest, LetterRanks) {
  struct Case {
    double accuracy;
    JudgementCounts counts;
    const char* rank;
  };
  // All four counts are zero, which earns the (MFC) label. The first count is misses and the last
  // is goods: a single good lowers the label to (GFC), either middle count to (FC), one to nine
  // misses to (SDCB), and ten to (Clear).
  const JudgementCounts clean{};
  for (const Case& c : std::vector<Case>{
           {100, clean, "(MFC) AAAAA"},         {99.9935, clean, "(MFC) AAAAA"},  {99.99, clean, "(MFC) AAAA:"},
           {99.975, clean, "(MFC) AAAA."},      {99.96, clean, "(MFC) AAAA"},     {99.95, clean, "(MFC) AAA:"},
           {99.85, clean, "(MFC) AAA."},        {99.75, clean, "(MFC) AAA"},      {99.5, clean, "(MFC) AA:"},
           {97, clean, "(MFC) AA."},            {95, clean, "(MFC) AA"},          {91, clean, "(MFC) A:"},
           {86, clean, "(MFC) A."},             {80, clean, "(MFC) A"},           {75, clean, "(MFC) B"},
           {60, clean, "(MFC) C"},              {59.99, clean, "(MFC) D"},        {1, clean, "(MFC) D"},
           {95, {0, 0, 0, 1}, "(GFC) AA"},      {95, {0, 0, 1, 3}, "(FC) AA"},    {95, {0, 1, 0, 0}, "(FC) AA"},
           {95, {1, 0, 0, 0}, "(SDCB) AA"},     {95, {9, 2, 2, 2}, "(SDCB) AA"},  {95, {10, 0, 0, 0}, "(Clear) AA"},
           {0, {3, 0, 0, 0}, "N/A"}}) {
    EXPECT_EQ(Ratings::GenerateLetterRank(c.accuracy, c.counts), c.rank) << c.accuracy;
  }
  setting("botplay", true);
  EXPECT_EQ(Ratings::GenerateLetterRank(95, clean), "BotPlay");
  // Accuracy 0 is decided before bot play, so "N/A" wins over "BotPlay".
  EXPECT_EQ(Ratings::GenerateLetterRank(0, clean), "N/A");
}

TEST_F(RatingsTest, ScoreLines) {
  JudgementCounts twoMisses{2, 0, 0, 0};
  // The second score, 12000, is left out here although it differs from the first. It appears in
  // brackets once the frames setting is 9.
  EXPECT_EQ(Ratings::CalculateRanking(12345, 12000, 5, 12, 95.4321, twoMisses),
            "Score:12345 | Combo Breaks:2 | Accuracy:95.43 % | (SDCB) AA");
  EXPECT_EQ(Ratings::CalculateRanking(500, 500, 0, 0, 100, {}), "Score:500 | Combo Breaks:0 | Accuracy:100 % | (MFC) AAAAA");

  useFrames(9);
  EXPECT_EQ(Ratings::CalculateRanking(12000, 11800, 5, 12, 95.4321, twoMisses),
            "Score:12000 (11800) | Combo Breaks:2 | Accuracy:95.43 % | (SDCB) AA");

  setting("npsDisplay", true);
  // Back to 10 frames, or the bracketed second score would show up in the expected lines below.
  useFrames(10);
  EXPECT_EQ(Ratings::CalculateRanking(12345, 12000, 5, 12, 95.4321, twoMisses),
            "NPS: 5 (Max 12) | Score:12345 | Combo Breaks:2 | Accuracy:95.43 % | (SDCB) AA");
  // Bot play drops everything but the NPS part, with no separator left at its end. With the NPS
  // display off as well, the line is empty.
  setting("botplay", true);
  EXPECT_EQ(Ratings::CalculateRanking(12345, 12000, 5, 12, 95.4321, twoMisses), "NPS: 5 (Max 12)");
  setting("npsDisplay", false);
  EXPECT_EQ(Ratings::CalculateRanking(12345, 12000, 5, 12, 95.4321, twoMisses), "");
}

// Despite its name, truncateFloat rounds: 1.23456 to three places gives 1.235, not 1.234. Halves
// go towards positive infinity, so 2.5 becomes 3 but -2.5 becomes -2.
TEST(HelperFunctionsTest, RoundsHalvesUp) {
  struct Case {
    double number;
    int precision;
    double rounded;
  };
  for (const Case& c : std::vector<Case>{{95.4321, 2, 95.43}, {99.996, 2, 100}, {0.125, 2, 0.13}, {100.456, 2, 100.46},
                                         {2.5, 0, 3}, {-2.5, 0, -2}, {1.23456, 3, 1.235}}) {
    EXPECT_DOUBLE_EQ(HelperFunctions::truncateFloat(c.number, c.precision), c.rounded) << c.number;
  }
}

}  // namespace
}  // namespace beatwick
