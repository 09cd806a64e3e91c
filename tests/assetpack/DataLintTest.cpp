// Sounds, music, fonts and text lists of the pack against the inventory.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <fstream>
#include <set>
#include <sstream>

#include "PackFixture.h"

namespace assetpack_test {
namespace {

// The id is the bare file name, which the test completes to "assets/sounds/<id>.ogg"; both lengths
// are inclusive bounds in seconds.
struct SoundRow {
  std::string id;
  double minSeconds, maxSeconds;
};

class DataLintTest : public PackTest {};

TEST_F(DataLintTest, SoundsAreShortDistinctAndNotClipped) {
  const SoundRow sounds[] = {
      {"scrollMenu", 0.01, 0.1},   {"confirmMenu", 0.5, 1.5},   {"cancelMenu", 0.1, 0.5},
      {"intro3", 0.05, 0.3},       {"intro2", 0.05, 0.3},       {"intro1", 0.05, 0.3},
      {"introGo", 0.05, 0.3},     {"missnote1", 0.2, 0.5},     {"missnote2", 0.2, 0.5},
      {"missnote3", 0.2, 0.5},     {"ANGRY", 0.5, 1.5},         {"ANGRY_TEXT_BOX", 0.1, 1.0},
      {"Lights_Turn_On", 0.5, 1.5}, {"Lights_Shut_off", 0.5, 1.5}, {"Ostrel_Dies", 4.8, 8},
      {"bwk_loss_sfx", 1, 2},      {"bwk_loss_sfx-pixel", 1, 2}, {"pixelText", 0.03, 0.06},
      {"clickText", 0.03, 0.15},   {"DUV_1", 0.03, 0.3},        {"DUV_2", 0.03, 0.3},
      {"DUV_3", 0.03, 0.3},        {"DUV_4", 0.03, 0.3},        {"SNAP", 0.02, 0.08},
  };
  // Maps the hash of the decoded audio to the first id that had it, so two files with the same
  // hash are caught even under different names.
  std::map<size_t, std::string> seen;
  for (const SoundRow& row : sounds) {
    const std::string id = "assets/sounds/" + row.id + ".ogg";
    SCOPED_TRACE(id);
    ASSERT_TRUE(lib("default").exists(id, host::AssetType::SOUND));
    DecodedAudio d = decodeAudio(lib("default"), id);
    EXPECT_GE(d.seconds(), row.minSeconds);
    // The upper bound has a millisecond of slack: pixelText, with a limit of 0.06, still passes at
    // 0.061 s.
    EXPECT_LE(d.seconds(), row.maxSeconds + 1e-3);
    EXPECT_GT(d.peak, 2000) << "audible";
    // 32767 is the largest 16-bit sample, so a single sample at full scale already fails.
    EXPECT_LT(d.peak, 32767) << "clipped";
    // On a repeated hash emplace keeps the earlier entry, which lets the message name the sound
    // that was there first.
    auto [it, inserted] = seen.emplace(d.hash, row.id);
    EXPECT_TRUE(inserted) << "sounds the same as " << it->second;
  }
  // These two are checked for presence and loudness only; they take no part in the duplicate check
  // above.
  for (const char* id : {"brindlekit/sounds/beep.ogg", "brindlekit/sounds/brindlekit.ogg"}) {
    ASSERT_TRUE(lib("default").exists(id, host::AssetType::SOUND)) << id;
    EXPECT_GT(decodeAudio(lib("default"), id).peak, 2000) << id;
  }
}

TEST_F(DataLintTest, MusicLoopsHaveTheirTempo) {
  // Each value is the length of one beat in seconds, 60 divided by the beats per minute: 60.0 /
  // 100 is 0.6 s.
  const std::pair<const char*, double> beats[] = {{"plunkyMenu", 60.0 / 102}, {"gameOver", 60.0 / 100},
                                                  {"gameOver-pixel", 60.0 / 100}};
  for (const auto& [name, beat] : beats) {
    DecodedAudio d = decodeAudio(lib("default"), std::string("assets/music/") + name + ".ogg");
    const double count = d.seconds() / beat;
    // The tolerance is a hundredth of a beat, about 6 ms at 100 beats per minute; a larger
    // remainder would be heard as a stumble where the loop restarts.
    EXPECT_NEAR(count, std::round(count), 0.01) << name << " loops on a whole beat";
    EXPECT_GE(std::round(count), 16) << name;
  }
  EXPECT_GE(decodeAudio(lib("default"), "assets/music/snorrel.ogg").seconds(), 20);
  for (const char* name : {"gameOverEnd", "gameOverEnd-pixel", "Pibbly", "PibblyScary"}) {
    const std::string id = std::string("assets/music/") + name + ".ogg";
    ASSERT_TRUE(lib("default").exists(id, host::AssetType::MUSIC)) << id;
    EXPECT_LT(decodeAudio(lib("default"), id).peak, 32767) << id;
  }
}

TEST_F(DataLintTest, FontsAreRegisteredUnderTheirFamilies) {
  // Only the keys, the ids of the font assets, are used; the values stay empty.
  std::map<std::string, std::string> families;
  for (const auto& e : lib("default").manifest().assets) {
    if (e.type == host::AssetType::FONT) families[e.id] = "";
  }
  EXPECT_TRUE(families.count("assets/fonts/vcr.ttf"));
  // The family names are carried in the manifest next to each font file.
  EXPECT_FALSE(lib("default").getText("assets/fonts/vcr-LICENSE.txt").empty()) << "licence text beside the font";
  // The manifest is searched as plain text, so the match depends on its exact spacing, one blank
  // after the colon of "fontName". If the file can't be opened the text is empty and every family
  // below is reported.
  std::ifstream in(packFolder() + "/manifest/default.json");
  std::stringstream text;
  text << in.rdbuf();
  for (const char* family : {"\"VCR OSD Mono\"", "\"Pixel Arial 11 Bold\"", "\"Nokia Cellphone FC Small\"", "\"Monsterrat\""}) {
    EXPECT_NE(text.str().find(std::string("\"fontName\": ") + family), std::string::npos) << family;
  }
  for (const auto& [id, unused] : families) EXPECT_GT(lib("default").getBytes(id).size(), 10000u) << id;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::stringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  // getline gives no line after a final newline, so one is added here: "a\nb" gives two lines,
  // "a\nb\n" three, the last empty, and an empty text none. A list that ends in a newline
  // therefore fails the format checks below.
  if (!text.empty() && text.back() == '\n') lines.push_back("");
  return lines;
}

TEST_F(DataLintTest, TextListsFollowTheirFormats) {
  auto songs = splitLines(lib("default").getText("assets/data/freeplaySonglist.txt"));
  ASSERT_EQ(songs.size(), 22u);
  const std::set<std::string> iconIds = {"zov", "zov-car", "zov-christmas", "zov-old", "fenwit", "dremm", "tibba",
                                         "tibba-car", "korvash", "face", "tolp", "duv", "duv-christmas", "duv-pixel",
                                         "hoskels-christmas", "grumlet", "grumlet-christmas", "zov-pixel", "ostrel",
                                         "ostrel-angry", "pallix", "pello"};
  for (const std::string& line : songs) {
    SCOPED_TRACE(line);
    // For "A:zov:3" first is 1 and second is 5, leaving "zov" as the icon and "3" as the week.
    // Without any colon, first + 1 wraps round to 0 and the second search fails too, so the one
    // assertion covers both cases.
    auto first = line.find(':'), second = line.find(':', first + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_TRUE(iconIds.count(line.substr(first + 1, second - first - 1))) << "an id with an icon";
    const std::string week = line.substr(second + 1);
    // all_of is true for an empty range, hence the separate test for an empty week. A third colon
    // would end up in the week and fail as a non-digit.
    EXPECT_TRUE(!week.empty() && std::all_of(week.begin(), week.end(), ::isdigit));
  }
  auto intro = splitLines(lib("default").getText("assets/data/introText.txt"));
  ASSERT_FALSE(intro.empty());
  for (const std::string& line : intro) {
    SCOPED_TRACE(line);
    auto split = line.find("--");
    ASSERT_NE(split, std::string::npos);
    // Only the first "--" is cut out, so any other hyphen, digit or punctuation mark in the line
    // fails.
    for (char c : line.substr(0, split) + line.substr(split + 2)) EXPECT_TRUE(std::isalpha(c) || c == ' ');
  }
  for (const char* id : {"assets/data/dellow-parrit/Dialogue.txt", "assets/data/murroway/Dialogue.txt",
                         "assets/data/jibbet-lomber/Dialogue.txt", "assets/data/ostrel/ostrelDialogue.txt",
                         "assets/data/pimsey/pimseyDialogue.txt", "assets/data/skivven/skivvenDialogue.txt"}) {
    SCOPED_TRACE(id);
    auto lines = splitLines(lib("default").getText(id));
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
      // Asserted before line[0] is read, since an empty line has no first character to check.
      ASSERT_GE(line.size(), 3u);
      EXPECT_EQ(line[0], ':');
      // The search starts at 1 to pass over the opening colon; ":a:" is accepted, ":abc" is not.
      EXPECT_NE(line.find(':', 1), std::string::npos);
    }
  }
}

TEST_F(DataLintTest, WarmUpClipIsAWebmFile) {
  const std::string id = "assets/videos/DO NOT DELETE OR GAME WILL CRASH/dontDelete.webm";
  ASSERT_TRUE(lib("default").exists(id, host::AssetType::BINARY));
  auto bytes = lib("default").getBytes(id);
  // Keeps the 4-byte and 64-byte ranges below inside the data.
  ASSERT_GT(bytes.size(), 100u);
  // These four bytes open every EBML file, the container format under WebM and Matroska; the
  // "webm" document type near the start tells the two apart.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0x1A, 0x45, 0xDF, 0xA3}));
  EXPECT_NE(std::string(bytes.begin(), bytes.begin() + 64).find("webm"), std::string::npos);
}

TEST_F(DataLintTest, EveryManifestEntryHasItsFile) {
  for (const std::string& name : libraryNames()) {
    host::AssetLibrary& library = lib(name);
    for (const auto& e : library.manifest().assets) {
      // A failed expectation doesn't stop the loop, so one run lists every entry that can't be
      // read.
      EXPECT_NO_THROW(library.getBytes(e.id)) << name << ":" << e.id;
    }
  }
  // This library has to be there but list no assets.
  EXPECT_TRUE(lib("wobbet").manifest().assets.empty());
}

}  // namespace
}  // namespace assetpack_test
