// The pack's pictures checked against the inventory of what the game loads:
// every atlas through the engine's own atlas readers, every animation's
// frames as the engine's prefix and index matching finds them, and the
// pixel sizes the game's code relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "PackFixture.h"
#include "brindlekit/animation/BkFrameNameNumber.h"
#include "brindlekit/graphics/atlas/BkSparrowReader.h"
#include "brindlekit/graphics/atlas/BkSpriteSheetPackerReader.h"
#include "host/Image.h"

namespace assetpack_test {
namespace {

// What one animation needs from its atlas. checkAnimation() chooses the kind of check by whether
// indices is empty, so an entry with no indices is checked by prefix.
struct Anim {
  std::string prefix;
  int minFrames = 1;            // by prefix: at least this many frames
  std::vector<int> indices;     // by indices: these numbers (then minFrames is unused)
  int maxFrames = 0;            // 0: no upper bound
};

// The prefix must be long enough to leave out animations with a similar start. "purple0" takes the
// first digit of the frame number into the prefix, because plain "purple" would also collect the
// "purple hold piece" frames.
Anim pfx(std::string prefix, int minFrames = 1) { return {std::move(prefix), minFrames, {}, 0}; }
Anim idx(std::string prefix, std::vector<int> indices) { return {std::move(prefix), 0, std::move(indices), 0}; }
// Both bounds are 1, so a second frame under the prefix fails as surely as a missing one.
Anim exactlyOne(std::string prefix) { return {std::move(prefix), 1, {}, 1}; }
// Both ends are included: range(0, 12) gives 13 numbers. A `from` above `to` gives an empty list,
// which idx() would turn into a check by prefix.
std::vector<int> range(int from, int to) {
  std::vector<int> r;
  for (int i = from; i <= to; ++i) r.push_back(i);
  return r;
}

// One atlas and the animations expected in it. The key is the path below the library's images/
// folder without its extension; packerText selects the .txt form of the atlas text instead of the
// .xml form.
struct AtlasRow {
  std::string library;
  std::string key;
  std::vector<Anim> anims;
  bool packerText = false;
};

// The order matters, because a sheet with fewer animations takes the leading part of the list: 9
// ends after the four miss poses, 10 adds "ZOV HEY", and 14 takes everything including the death
// and shaking animations.
std::vector<Anim> zovAnims(size_t count) {
  std::vector<Anim> all = {pfx("ZOV idle dance", 11), pfx("ZOV NOTE UP0"), pfx("ZOV NOTE LEFT0"),
                           pfx("ZOV NOTE RIGHT0"), pfx("ZOV NOTE DOWN0"), pfx("ZOV NOTE UP MISS"),
                           pfx("ZOV NOTE LEFT MISS"), pfx("ZOV NOTE RIGHT MISS"), pfx("ZOV NOTE DOWN MISS"),
                           pfx("ZOV HEY"), pfx("ZOV dies", 13), pfx("ZOV Dead Loop"), pfx("ZOV Dead confirm"),
                           pfx("ZOV idle shaking")};
  // For a count up to 14 this just cuts the list. A larger count would add empty prefixes, which
  // match every frame of the atlas and so fail on its names.
  all.resize(count, pfx(""));
  return all;
}

// "DUV Dancing Beat" is also the start of the two Hair animations, so these three are looked up by
// index. As a prefix check the short name would collect the Hair frames too and fail on them.
std::vector<Anim> duvAnims() {
  return {pfx("DUV Cheer"), pfx("DUV left note"), pfx("DUV Right Note"), pfx("DUV Up Note"), pfx("DUV Down Note"),
          idx("duv sad", range(0, 12)), idx("DUV Dancing Beat", range(0, 30)),
          idx("DUV Dancing Beat Hair blowing", range(0, 3)), idx("DUV Dancing Beat Hair Landing", range(0, 11)),
          pfx("DUV FEAR")};
}

// Gives 105 entries: 26 letters in three styles make 78, then 10 digits and 17 symbols. The symbol
// names are matched as spelt here, "apostraphie" included.
std::vector<Anim> alphabetAnims() {
  std::vector<Anim> anims;
  for (char c = 'A'; c <= 'Z'; ++c) {
    anims.push_back(pfx(std::string(1, c) + " bold"));
    anims.push_back(pfx(std::string(1, c) + " capital"));
    anims.push_back(pfx(std::string(1, static_cast<char>(std::tolower(c))) + " lowercase"));
  }
  // The digit itself is the whole prefix, so a frame name such as "30002" reads as the digit 3
  // followed by the frame number 0002.
  for (char c = '0'; c <= '9'; ++c) anims.push_back(pfx(std::string(1, c)));
  for (const char* s : {"space", "exclamation point", "\"", "#", "$", "%", "&", "apostraphie", "(", ")", "+", "-",
                        "period", "question mark", "@", "^", "_"}) {
    anims.push_back(pfx(s));
  }
  return anims;
}

// The atlases of the inventory, with the animations the game builds from each.
const std::vector<AtlasRow>& atlasRows() {
  // Built on the first call and shared by the tests that walk the list. Matching is exact in case
  // and spelling, so entries such as "DUV left note" beside "DUV Right Note", or "pruple end
  // hold", must stay as the sheets have them.
  static const std::vector<AtlasRow> rows = {
      {"default", "logoBumpin", {pfx("logo bumpin")}},
      {"default", "pelloDanceTitle", {pfx("pelloDanceTitle")}},
      {"default", "titleEnter", {pfx("Press Enter to Begin"), pfx("ENTER PRESSED")}},
      {"default", "BWK_main_menu_assets",
       {pfx("story mode basic"), pfx("story mode white"), pfx("freeplay basic"), pfx("freeplay white"),
        pfx("options basic"), pfx("options white")}},
      {"default", "campaign_menu_UI_characters",
       {pfx("ZOV idle dance white"), pfx("ZOV HEY!!"), pfx("DUV Dancing Beat WHITE"), pfx("Tolp idle dance BLACK LINE"),
        pfx("fenwit dance idle BLACK LINES"), pfx("Dremm Idle Dance"), pfx("Tibba Idle BLACK LINES"),
        pfx("Hoskel Christmas Idle"), pfx("OSTREL idle Black Lines"), pfx("Pello BLACK LINES")}},
      {"default", "campaign_menu_UI_assets",
       {pfx("lock"), pfx("arrow left"), pfx("arrow push left"), pfx("arrow right"), pfx("arrow push right"),
        pfx("EASY"), pfx("NORMAL"), pfx("HARD")}},
      {"default", "alphabet", alphabetAnims()},
      {"default", "pauseAlt/zovLol", {pfx("funnyThing")}},
      {"default", "pauseAlt/pauseUI",
       {exactlyOne("bluereplay"), exactlyOne("yellowreplay"), exactlyOne("bluecancel"), exactlyOne("cancelyellow")}},
      {"default", "kazzle/ostrelCrazy", {pfx("Ostrel Pre Explosion")}},
      {"default", "kazzle/pixelUI/dialogueBox-pixel", {pfx("Text Box Appear"), idx("Text Box Appear", {4})}},
      {"default", "kazzle/pixelUI/dialogueBox-ostrelMad",
       {pfx("OSTREL ANGRY IMPACT SPEECH"), idx("OSTREL ANGRY IMPACT SPEECH", {4})}},
      {"default", "kazzle/pixelUI/dialogueBox-evil", {pfx("Pallix Textbox spawn", 12), idx("Pallix Textbox spawn", {11})}},
      {"default", "kazzle/ostrelPortrait", {pfx("Ostrel Portrait Enter")}},
      {"default", "kazzle/zovPortrait", {pfx("Zovrel portrait enter")}},
      {"shared", "NOTE_assets",
       {pfx("purple0"), pfx("blue0"), pfx("green0"), pfx("red0"), pfx("purple hold piece"), pfx("blue hold piece"),
        pfx("green hold piece"), pfx("red hold piece"), pfx("pruple end hold"), pfx("blue hold end"),
        pfx("green hold end"), pfx("red hold end"), pfx("arrowLEFT"), pfx("arrowDOWN"), pfx("arrowUP"),
        pfx("arrowRIGHT"), pfx("left press"), pfx("down press"), pfx("up press"), pfx("right press"),
        pfx("left confirm"), pfx("down confirm"), pfx("up confirm"), pfx("right confirm")}},
      {"pello", "stage/varno", {pfx("varno")}},
      {"pello", "dia/Dialogue_Box", {pfx("Dialogue Box open"), idx("Dialogue Box", {26})}},
      {"pello", "dia/Pello_Portraits",
       {pfx("Portrait 1 fade"), pfx("Portrait 2 fade"), pfx("Portrait 3 fade"), idx("Portrait", {1, 2, 3})}},
      {"pello", "dia/zovPort",
       {pfx("zov port 1 fade"), pfx("zov port 2 fade"), pfx("zov port 3 fade"), pfx("zov port 4 fade"),
        idx("zov port", {1, 2, 3, 4})}},
      // Characters.
      {"shared", "characters/ZOVREL", zovAnims(14)},
      {"default", "characters/zovCar", zovAnims(9)},
      {"default", "characters/zovChristmas", zovAnims(10)},
      {"default", "characters/zovPixel",
       {pfx("ZOV IDLE"), pfx("ZOV UP NOTE"), pfx("ZOV LEFT NOTE"), pfx("ZOV RIGHT NOTE"), pfx("ZOV DOWN NOTE"),
        pfx("ZOV UP MISS"), pfx("ZOV LEFT MISS"), pfx("ZOV RIGHT MISS"), pfx("ZOV DOWN MISS")}},
      {"default", "characters/zovPixelsDEAD", {pfx("ZOV Dies pixel", 13), pfx("Retry Loop"), pfx("RETRY CONFIRM")}},
      {"default", "characters/DUV_assets", duvAnims()},
      {"default", "characters/duvChristmas", duvAnims()},
      {"default", "characters/duvCar", {idx("DUV Dancing Beat Hair blowing CAR", range(0, 30))}},
      {"default", "characters/duvPixel", {idx("DUV IDLE", range(0, 30))}},
      {"pello", "characters/Baby_Lunko_Assets", {pfx("duv sad"), pfx("DUV Dancing Beat")}},
      {"shared", "characters/TOLPY_MARVANT",
       {pfx("Tolp idle dance"), pfx("Tolp Sing Note UP"), pfx("Tolp Sing Note RIGHT"), pfx("Tolp Sing Note DOWN"),
        pfx("Tolp Sing Note LEFT")}},
      {"default", "characters/Tibba_Assets",
       {pfx("Tibba Idle"), pfx("Tibba Up Pose"), pfx("TIBBA DOWN POSE"), pfx("Tibba Left Pose"), pfx("Tibba Pose Left")}},
      {"default", "characters/tibbaCar",
       {pfx("Tibba Idle"), pfx("Tibba Up Pose"), pfx("TIBBA DOWN POSE"), pfx("Tibba Left Pose"), pfx("Tibba Pose Left")}},
      {"default", "characters/tibba_tolp_christmas_assets",
       {pfx("Hoskel Christmas Idle"), pfx("Hoskel Up Note Tolp"), pfx("Hoskel Down Note Tolp"),
        pfx("Hoskel Left Note Tolp"), pfx("Hoskel Right Note Tolp"), pfx("Hoskel Up Note Tibba"),
        pfx("Hoskel Down Note Tibba"), pfx("Hoskel Left Note Tibba"), pfx("Hoskel Right Note Tibba")}},
      {"default", "characters/Grumlet_Assets",
       {pfx("grumlet idle"), pfx("grumlet up note"), pfx("grumlet down"), pfx("Grumlet left note"),
        pfx("Grumlet Right note")}},
      {"default", "characters/grumletChristmas",
       {pfx("grumlet idle"), pfx("grumlet up note"), pfx("grumlet down"), pfx("Grumlet left note"),
        pfx("Grumlet Right note")}},
      {"default", "characters/fenwit_kids_assets",
       {pfx("fenwit UP NOTE"), pfx("fenwit DOWN note"), pfx("note sing left"), pfx("fenwit sing right"),
        idx("fenwit dance idle", {0, 2, 6, 8, 10, 12, 14})}},
      {"default", "characters/Dremm_BWK_assetss",
       {pfx("Dremm Idle Dance"), pfx("dremm Up note0"), pfx("Dremm Down Note0"), pfx("Dremm NOTE LEFT0"),
        pfx("Dremm Note Right0"), pfx("Dremm Note Right Miss"), pfx("Dremm NOTE LEFT miss"), pfx("dremm Up note miss"),
        pfx("Dremm Down Note MISS")}},
      {"default", "characters/ostrel",
       {pfx("Ostrel Idle"), pfx("OSTREL UP NOTE"), pfx("OSTREL LEFT NOTE"), pfx("OSTREL RIGHT NOTE"),
        pfx("OSTREL DOWN NOTE"), pfx("Angry Ostrel Idle"), pfx("Angry Ostrel UP NOTE"), pfx("Angry Ostrel LEFT NOTE"),
        pfx("Angry Ostrel RIGHT NOTE"), pfx("Angry Ostrel DOWN NOTE")}},
      {"default", "characters/pallix",
       {pfx("idle pallix_"), pfx("up_"), pfx("right_"), pfx("left_"), pfx("pallix down_")},
       true},
      {"pello", "characters/Pello_Assets",
       {pfx("Pello Idle"), pfx("Pello UP"), pfx("Pello Right"), pfx("Pello Down"), pfx("Pello Left")}},
  };
  return rows;
}

// The default library has no folder of its own: its files lie directly under assets/, while
// "shared" gives "assets/shared/".
std::string libraryFolder(const std::string& library) {
  return library == "default" ? "assets/" : "assets/" + library + "/";
}

// Uses the row's library, key and packerText but not its animations, so a test that wants just the
// records can pass a row with an empty list. For "shared" and "NOTE_assets" the text comes from
// assets/shared/images/NOTE_assets.xml.
brindlekit::BkAtlasRecords readAtlas(host::AssetLibrary& library, const AtlasRow& row) {
  const std::string base = libraryFolder(row.library) + "images/" + row.key;
  const std::string text = library.getText(base + (row.packerText ? ".txt" : ".xml"));
  return row.packerText ? brindlekit::BkSpriteSheetPackerReader::read(text) : brindlekit::BkSparrowReader::read(text);
}

// Keeps the order of the records, which the search by index depends on. A record without a name
// becomes an empty string, so positions still agree with the records.
std::vector<std::string> namesOf(const brindlekit::BkAtlasRecords& records) {
  std::vector<std::string> names;
  for (const auto& r : records) names.push_back(r.name.value_or(""));
  return names;
}

// compare() stops at the end of a text shorter than the prefix, which then counts as different. An
// empty prefix matches any text.
bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// What the engine's animation building finds for one animation, and whether
// it finds only that animation's own frames.
void checkAnimation(const std::vector<std::string>& names, const Anim& anim, const std::string& where) {
  SCOPED_TRACE(where + " \"" + anim.prefix + "\"");
  if (anim.indices.empty()) {
    // By prefix: every frame starting with the prefix is collected, so each
    // must be the prefix and a frame number, nothing of another animation.
    int count = 0;
    for (const std::string& name : names) {
      if (!startsWith(name, anim.prefix)) continue;
      ++count;
      // For the prefix "ZOV NOTE DOWN0" the frame "ZOV NOTE DOWN00000" leaves "0000" and passes. A
      // frame that leaves letters or a space fails, and so does a name equal to the prefix, since
      // it has no frame number left.
      const std::string rest = name.substr(anim.prefix.size());
      EXPECT_TRUE(!rest.empty() && std::all_of(rest.begin(), rest.end(), ::isdigit))
          << "frame \"" << name << "\" is collected by the prefix but belongs to another animation";
    }
    EXPECT_GE(count, anim.minFrames);
    if (anim.maxFrames > 0) { EXPECT_LE(count, anim.maxFrames); }
    return;
  }
  // By indices: the first frame in list order whose number reads as the
  // index is used; it must be this animation's plain numbered frame.
  for (int index : anim.indices) {
    const std::string* found = nullptr;
    for (const std::string& name : names) {
      if (!startsWith(name, anim.prefix)) continue;
      // The number is read from what follows the prefix. A name that yields no number is passed
      // over and the search goes on.
      auto number = brindlekit::BkFrameNameNumber::read(name, anim.prefix.size(), 0);
      if (number && *number == index) {
        // The search ends at the first match, as later frames with the same number would not be
        // used. If a longer-named animation gets in first, the digit check below reports it.
        found = &name;
        break;
      }
    }
    // A failure returns from checkAnimation() alone: the remaining indices of this animation are
    // skipped, and the caller goes on to the next animation. It also keeps the null pointer from
    // being followed below.
    ASSERT_NE(found, nullptr) << "no frame for index " << index;
    const std::string rest = found->substr(anim.prefix.size());
    EXPECT_TRUE(std::all_of(rest.begin(), rest.end(), ::isdigit))
        << "index " << index << " finds \"" << *found << "\" first";
  }
}

class AtlasLintTest : public PackTest {};

// The checks go from the files to the text, then to the rectangles and last to the animations, as
// each stage needs the one before. A failed ASSERT in this body ends the whole test, so later
// atlases are not looked at, while a failed EXPECT lets the walk continue.
TEST_F(AtlasLintTest, EveryAtlasHasTheFramesOfEveryAnimation) {
  for (const AtlasRow& row : atlasRows()) {
    SCOPED_TRACE(row.library + ":" + row.key);
    host::AssetLibrary& library = lib(row.library);
    const std::string base = libraryFolder(row.library) + "images/" + row.key;
    ASSERT_TRUE(library.exists(base + ".png", host::AssetType::IMAGE));
    // Declared ahead of the macro, because ASSERT_NO_THROW runs its statement in a block of its
    // own and a variable declared there would be gone afterwards.
    brindlekit::BkAtlasRecords records;
    ASSERT_NO_THROW(records = readAtlas(library, row));
    auto names = namesOf(records);
    // Frame names are unique, and every frame lies inside the sheet.
    auto sorted = names;
    // Sorting brings equal names side by side, which is what adjacent_find() looks for. It works
    // on a copy, since checkAnimation() needs the names in list order.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    auto sheet = library.getImage(base + ".png");
    for (const auto& r : records) {
      // x + width is one past the last column, so a frame may end exactly at the sheet's edge: x
      // 100 with width 50 fits a sheet 150 wide.
      EXPECT_LE(r.x + r.width, sheet->width()) << r.name.value_or("");
      EXPECT_LE(r.y + r.height, sheet->height()) << r.name.value_or("");
      EXPECT_EQ(r.angle, 0) << "frames are never rotated";
    }
    // Frames share a place on the sheet only when they are the same picture.
    for (size_t i = 0; i < records.size(); ++i) {
      // Starts after i, so each pair is compared once and no frame is compared with itself.
      for (size_t j = i + 1; j < records.size(); ++j) {
        const auto& a = records[i];
        const auto& b = records[j];
        const bool same = a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
        // The strict comparisons let neighbours touch. A frame at x 0 with width 10 and one at x
        // 10 do not overlap, because 10 < 10 is false.
        const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
        EXPECT_TRUE(same || !overlap) << a.name.value_or("") << " overlaps " << b.name.value_or("");
      }
    }
    for (const Anim& anim : row.anims) checkAnimation(names, anim, row.key);
  }
}

TEST_F(AtlasLintTest, FirstFramesTheGameMeasures) {
  // Notes are sized from the sheet's first frame: a 160 px receptor.
  auto notes = readAtlas(lib("shared"), {"shared", "NOTE_assets", {}});
  // front() needs at least one record, so the test ends here when the atlas gave none.
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.front().sourceWidth, 160);
  EXPECT_TRUE(startsWith(notes.front().name.value_or(""), "arrow"));
  // Hold pieces keep trails gap-free: about 50 x 43.
  for (const auto& r : notes) {
    // Searched anywhere in the name, so the pieces of all four colours are covered by one test.
    // The end pieces, such as "blue hold end", do not contain the text and are left out.
    if (r.name && r.name->find("hold piece") != std::string::npos) {
      // Accepts widths from 44 to 56 but heights only from 42 to 44.
      EXPECT_NEAR(r.sourceWidth, 50, 6) << *r.name;
      EXPECT_NEAR(r.sourceHeight, 43, 1) << *r.name;
    }
  }
  // Unmapped symbols of the letter table show the first frame: a clear space.
  auto letters = readAtlas(lib("default"), {"default", "alphabet", {}});
  ASSERT_FALSE(letters.empty());
  EXPECT_EQ(letters.front().name.value_or(""), "space0000");
  auto sheet = lib("default").getImage("assets/images/alphabet.png");
  const auto& space = letters.front();
  for (int y = 0; y < space.height; ++y) {
    for (int x = 0; x < space.width; ++x) {
      // The top byte of an ARGB pixel is its alpha, and 0 is fully transparent. ASSERT stops at
      // the first visible pixel, where EXPECT would report every one of them.
      ASSERT_EQ(sheet->argbAt(static_cast<int>(space.x) + x, static_cast<int>(space.y) + y) >> 24, 0u);
    }
  }
}

TEST_F(AtlasLintTest, WordArtStaysInsideItsFrames) {
  // A word drawn wider than its frame is cut at the frame's edge ("STORY
  // MOD", "FREEPLA"): its trimmed picture then touches that edge. Word
  // frames keep a clear margin on every side.
  struct WordRow {
    // The key names an atlas of the default library, and each prefix picks the frames of one word.
    std::string key;
    std::vector<std::string> prefixes;
  };
  const WordRow rows[] = {
      {"BWK_main_menu_assets",
       {"story mode basic", "story mode white", "freeplay basic", "freeplay white", "options basic", "options white"}},
      {"titleEnter", {"Press Enter to Begin", "ENTER PRESSED"}},
      {"campaign_menu_UI_assets", {"EASY", "NORMAL", "HARD"}},
  };
  for (const WordRow& row : rows) {
    auto records = readAtlas(lib("default"), {"default", row.key, {}});
    for (const std::string& prefix : row.prefixes) {
      int frames = 0;
      for (const auto& r : records) {
        if (!r.name || !startsWith(*r.name, prefix)) continue;
        ++frames;
        SCOPED_TRACE(row.key + " " + *r.name);
        // offsetX and offsetY are the empty space left of and above the trimmed picture within its
        // full frame. With a full width of 200, a picture 180 wide may start anywhere from 1 to
        // 19: at 19 it ends at 199, one pixel short of the edge.
        EXPECT_GE(r.offsetX, 1);
        EXPECT_GE(r.offsetY, 1);
        EXPECT_LE(r.offsetX + r.width, r.sourceWidth - 1);
        EXPECT_LE(r.offsetY + r.height, r.sourceHeight - 1);
      }
      // Without this count a prefix that matches nothing would pass, as no margin would have been
      // checked.
      EXPECT_GT(frames, 0) << prefix;
    }
  }
}

TEST_F(AtlasLintTest, CharacterBodiesStayPutAcrossOffsets) {
  // The idle frame and frames with large draw offsets: after the game
  // subtracts each animation's offset, the feet (the lowest opaque rows)
  // land in the same place. Without the offsets drawn in, they would be off
  // by the whole offset.
  struct Case {
    // idle and other are exact frame names, number included, and not prefixes.
    std::string library, key, idle, other;
    // The draw offsets of the two frames, which feet() subtracts.
    double idleX, idleY, otherX, otherY;
  };
  // A negative y offset moves a frame down. "TIBBA DOWN POSE0000" with -160 lands 160 px lower on
  // screen, so its figure must stand about 160 px higher in its frame than the idle one. An x
  // offset of 250 likewise needs the figure about 250 px further right.
  const Case cases[] = {
      {"shared", "characters/ZOVREL", "ZOV idle dance0000", "ZOV NOTE DOWN00000", -5, 0, -10, -50},
      {"default", "characters/Tibba_Assets", "Tibba Idle0000", "TIBBA DOWN POSE0000", 0, 0, 20, -160},
      {"default", "characters/Tibba_Assets", "Tibba Idle0000", "Tibba Left Pose0000", 0, 0, 250, -23},
      {"pello", "characters/Pello_Assets", "Pello Idle0000", "Pello Left0000", 0, 0, 78, 47},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " " + c.other);
    auto records = readAtlas(lib(c.library), {c.library, c.key, {}});
    auto sheet = lib(c.library).getImage(libraryFolder(c.library) + "images/" + c.key + ".png");
    // Screen position of the feet: the lowest opaque row, and the middle of
    // the opaque pixels in the 30 rows above it.
    auto feet = [&](const std::string& name, double ox, double oy, double& footY, double& midX) {
      auto it = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.name == name; });
      // A failed ASSERT returns from the lambda and not from the test, and gtest allows it only
      // where the function returns void. The results therefore come out through the references,
      // which keep their starting 0 after a failure.
      ASSERT_NE(it, records.end()) << name;
      auto opaque = [&](int x, int y) {
        // Counts a pixel as part of the body when it is more than half opaque, so soft edges and
        // faint shading do not shift the feet.
        return (sheet->argbAt(static_cast<int>(it->x) + x, static_cast<int>(it->y) + y) >> 24) > 128;
      };
      int lowest = -1;
      for (int y = 0; y < it->height; ++y) {
        // A row is left as soon as one opaque pixel has made it the lowest. Rows run downwards, so
        // the last one to set the value wins.
        for (int x = 0; x < it->width && lowest != y; ++x) {
          if (opaque(x, y)) lowest = y;
        }
      }
      double sum = 0;
      int count = 0;
      // Covers up to 31 rows, the lowest included, and max() keeps the start inside a short
      // picture. When no pixel was opaque, lowest is still -1 and the loop does not run at all.
      for (int y = std::max(0, lowest - 30); y <= lowest; ++y) {
        for (int x = 0; x < it->width; ++x) {
          if (opaque(x, y)) {
            sum += x;
            ++count;
          }
        }
      }
      // Catches a picture with no opaque pixel before sum is divided by count.
      ASSERT_GT(count, 0);
      // Frame pixel -> screen: + trim offset, - draw offset.
      footY = lowest + it->offsetY - oy;
      // A mean column of 120 with a trim offset of 30 and a draw offset of 250 puts the middle at
      // 120 + 30 - 250 = -100.
      midX = sum / count + it->offsetX - ox;
    };
    double idleFoot = 0, idleMid = 0, otherFoot = 0, otherMid = 0;
    feet(c.idle, c.idleX, c.idleY, idleFoot, idleMid);
    feet(c.other, c.otherX, c.otherY, otherFoot, otherMid);
    // The two limits leave room for a change of stance. In every case above, the offsets of the
    // two frames differ by more than the limit in at least one direction (50 px in y for the
    // first), so a sheet drawn with no regard to them fails.
    EXPECT_NEAR(otherFoot, idleFoot, 30);
    EXPECT_NEAR(otherMid, idleMid, 45);
  }
}

TEST_F(AtlasLintTest, NoCharacterFrameCutsItsFigure) {
  // A figure painted past its frame's rectangle loses what lies outside (a
  // fallen body's head, a raised arm): its picture then reaches the frame's
  // edge. Every character frame keeps a clear margin on every side.
  for (const AtlasRow& row : atlasRows()) {
    // Limits the check to sheets of figures; the other atlases are not held to this margin here.
    const bool figure = startsWith(row.key, "characters/") || row.key == "campaign_menu_UI_characters";
    if (!figure) continue;
    SCOPED_TRACE(row.library + ":" + row.key);
    auto records = readAtlas(lib(row.library), row);
    auto sheet = lib(row.library).getImage(libraryFolder(row.library) + "images/" + row.key + ".png");
    int cut = 0;
    for (const auto& r : records) {
      // Where the picture's opaque pixels reach inside the whole frame.
      int left = static_cast<int>(r.width), right = -1, top = static_cast<int>(r.height), bottom = -1;
      // left and top start at the picture's size and right and bottom at -1, so the first visible
      // pixel replaces all four.
      for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
          // Any alpha above 0 counts here, unlike the half-opaque limit used for the feet, because
          // even a faint pixel at the edge means the picture reaches it.
          if ((sheet->argbAt(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y) >> 24) == 0) continue;
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
      // right is still -1 when the frame has no visible pixel, and then there is no edge to
      // measure.
      if (right < 0) continue;
      // A record without a full size is measured against its own rectangle.
      const double frameWidth = r.sourceWidth > 0 ? r.sourceWidth : r.width;
      const double frameHeight = r.sourceHeight > 0 ? r.sourceHeight : r.height;
      // Adding 1 turns the index of the last visible pixel into the edge behind it. In an
      // untrimmed frame 100 px wide, visible pixels may fill columns 1 to 98: 98 + 1 = 99 is still
      // within the limit of 99, while column 0 or 99 fails.
      const bool touches = r.offsetX + left < 1 || r.offsetY + top < 1 || r.offsetX + right + 1 > frameWidth - 1 ||
                           r.offsetY + bottom + 1 > frameHeight - 1;
      // Names the first five frames of an atlas and just counts the rest, which keeps the report
      // short. The increment must stay behind `touches`, or frames with a good margin would be
      // counted as well.
      if (touches && ++cut <= 5) ADD_FAILURE() << r.name.value_or("") << " reaches its frame's edge";
    }
    EXPECT_EQ(cut, 0);
  }
}

TEST_F(AtlasLintTest, SingersStandOnOneFloorWhereTheGamePlacesThem) {
  // The game puts the player's frames at y 450, the partner's at 130 and the
  // opponent's at 100 plus its own shift; the camera centres on the
  // opponent's frame. Feet that meet on one floor keep the player in view
  // while the camera is on the opponent (the stage's zoom shows 800 rows).
  struct Stand {
    std::string library, key, idle;
    // y is the screen row of the frame's top with any shift of the opponent already added, so 240
    // for Pello is 100 + 140. offsetY is the draw offset of the idle pose, which is subtracted.
    double y, offsetY;
  };
  const Stand stands[] = {
      {"shared", "characters/ZOVREL", "ZOV idle dance0000", 450, 0},
      {"default", "characters/DUV_assets", "DUV Dancing Beat0000", 130, -9},
      {"shared", "characters/TOLPY_MARVANT", "Tolp idle dance0000", 100, 0},
      {"pello", "characters/Pello_Assets", "Pello Idle0000", 240, 0},
      {"default", "characters/fenwit_kids_assets", "fenwit dance idle0000", 300, 0},
      {"default", "characters/Dremm_BWK_assetss", "Dremm Idle Dance0000", 400, 0},
  };
  // Filled in by the ZOVREL and TOLPY_MARVANT rows during the loop. Both rows must stay in the
  // list, since the checks after the loop would otherwise work with zeros.
  double playerFeet = 0, playerHead = 0, opponentMiddle = 0;
  for (const Stand& stand : stands) {
    SCOPED_TRACE(stand.key);
    auto records = readAtlas(lib(stand.library), {stand.library, stand.key, {}});
    auto it = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.name == stand.idle; });
    ASSERT_NE(it, records.end());
    auto sheet = lib(stand.library).getImage(libraryFolder(stand.library) + "images/" + stand.key + ".png");
    int top = -1, bottom = -1;
    for (int y = 0; y < it->height; ++y) {
      for (int x = 0; x < it->width; ++x) {
        // Rows run from the top down, so the first body pixel fixes top and the last one leaves
        // its row in bottom.
        if ((sheet->argbAt(static_cast<int>(it->x) + x, static_cast<int>(it->y) + y) >> 24) <= 128) continue;
        if (top < 0) top = y;
        bottom = y;
      }
    }
    ASSERT_GE(bottom, 0);
    // For the partner this is 130 + 9 plus the trim offset and the lowest row. To land within 25
    // of 830, the feet must be 666 to 716 px below the top of the full frame.
    const double feet = stand.y - stand.offsetY + it->offsetY + bottom;
    if (stand.key == "characters/ZOVREL") {
      playerFeet = feet;
      playerHead = stand.y + it->offsetY + top;
    }
    if (stand.key == "characters/TOLPY_MARVANT") opponentMiddle = stand.y + it->sourceHeight / 2;
    EXPECT_NEAR(feet, 830, 25) << "feet on the floor";
  }
  // The camera on the opponent looks 100 rows above its frame's middle.
  const double viewBottom = opponentMiddle - 100 + 400;
  EXPECT_LT(playerHead + (playerFeet - playerHead) * 0.25, viewBottom)
      << "at least three quarters of the player in view";
  // The customisation screen looks at the opponent's frame middle itself.
  EXPECT_LT(playerFeet, opponentMiddle + 400) << "the whole player on the customisation screen";
  // With the check above, this keeps the player within 400 rows either side of the opponent's
  // middle.
  EXPECT_GT(playerHead, opponentMiddle - 400);
}

// The position of a number in the initialiser decides its meaning: the first pair is an exact
// size, the second a minimum and the third a maximum. So 0, 0, 1164, 655 asks for at least that
// size, and a row with no numbers asks just for a picture that loads.
struct ImageRow {
  std::string library, key;
  int width = 0, height = 0;          // exact size when not 0
  int minWidth = 0, minHeight = 0;    // at least
  int maxWidth = 0, maxHeight = 0;    // at most, when not 0
};

TEST_F(AtlasLintTest, PlainImagesAndTheirSizes) {
  std::vector<ImageRow> rows = {
      {"default", "TheCrew"},
      {"default", "menuBG", 0, 0, 1164, 655},
      {"default", "menuDesat", 0, 0, 1164, 655},
      {"default", "menuBGBlue", 1280, 720},
      {"default", "storymenu/week0", 0, 0, 0, 0, 400, 90},
      {"default", "iconGrid", 1500, 450},
      {"default", "healthBar", 0, 0, 9, 9},
      {"default", "ready"}, {"default", "set"}, {"default", "go"},
      {"default", "good"}, {"default", "bad"}, {"default", "shit"}, {"default", "miss"}, {"default", "combo"},
      {"default", "pauseAlt/pauseBG", 1280, 720},
      {"default", "kazzle/pixelUI/hand_textbox", 0, 0, 0, 0, 100, 100},
      {"default", "kazzle/pallixFaceForward"},
      {"default", "kazzle/pixelUI/arrows-pixels", 68, 85},
      {"week6", "kazzle/pixelUI/arrows-pixels", 68, 85},
      {"week6", "kazzle/pixelUI/arrowEnds", 28, 12},
      {"shared", "sick"}, {"shared", "stageback", 0, 0, 2000, 1000}, {"shared", "stagefront", 0, 0, 1800, 300},
      {"shared", "stagecurtains", 0, 0, 2000, 1000},
      {"pello", "stage/sky", 0, 0, 2000, 1000}, {"pello", "stage/back", 0, 0, 2000, 1000},
      {"pello", "stage/middle"}, {"pello", "stage/front_bushes"},
  };
  // Adds num0 to num9, one picture for each digit, with no demand on size.
  for (int d = 0; d < 10; ++d) rows.push_back({"default", "num" + std::to_string(d)});
  for (const ImageRow& row : rows) {
    SCOPED_TRACE(row.library + ":" + row.key);
    const std::string id = libraryFolder(row.library) + "images/" + row.key + ".png";
    ASSERT_TRUE(lib(row.library).exists(id, host::AssetType::IMAGE));
    rt::Ref<host::Image> image;
    ASSERT_NO_THROW(image = lib(row.library).getImage(id));
    // The braces keep this `if` apart from the if and else inside the gtest macro.
    if (row.width) { EXPECT_EQ(image->width(), row.width); }
    if (row.height) { EXPECT_EQ(image->height(), row.height); }
    // A minimum of 0 is raised to 1, so even a row without sizes rejects an empty picture.
    EXPECT_GE(image->width(), std::max(1, row.minWidth));
    EXPECT_GE(image->height(), std::max(1, row.minHeight));
    if (row.maxWidth) { EXPECT_LE(image->width(), row.maxWidth); }
    if (row.maxHeight) { EXPECT_LE(image->height(), row.maxHeight); }
  }
  // The engine's own pictures.
  ASSERT_TRUE(lib("default").exists("brindlekit/images/logo/default.png", host::AssetType::IMAGE));
  auto button = lib("default").getImage("brindlekit/images/ui/button.png");
  EXPECT_EQ(button->width(), 80);
  EXPECT_EQ(button->height(), 60);
  // The button sheet holds three frames of 20 rows each, stacked in its height of 60, so they
  // start at rows 0, 20 and 40.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(button->argbAt(0, frame * 20) >> 24, 0u) << "clear corner";
    EXPECT_EQ(button->argbAt(1, frame * 20) & 0xFFFFFFu, 0u) << "black outline";
  }
  // Masking with 0xFFFFFF drops the alpha byte and compares the colour alone. Rows 10 and 30 lie
  // in the middle of the first and second frames.
  EXPECT_EQ(button->argbAt(40, 10) & 0xFFFFFFu, 0xC0C0C0u);
  EXPECT_EQ(button->argbAt(40, 30) & 0xFFFFFFu, 0xD3D3D3u);
}

TEST_F(AtlasLintTest, IconGridHasBothFacesOfEveryIconRow) {
  auto grid = lib("default").getImage("assets/images/iconGrid.png");
  // Cells used by the icon table (0-25), each 150 px: none may be empty.
  for (int cell = 0; cell <= 25; ++cell) {
    int opaque = 0;
    // Looks at every third pixel both ways, which gives 50 x 50 = 2500 samples a cell. More than
    // 200 of them, about 8 percent, must be visible, so a few stray pixels do not pass for a face.
    for (int y = 0; y < 150; y += 3) {
      for (int x = 0; x < 150; x += 3) {
        if ((grid->argbAt((cell % 10) * 150 + x, (cell / 10) * 150 + y) >> 24) > 0) ++opaque;
      }
    }
    EXPECT_GT(opaque, 200) << "cell " << cell;
  }
}

}  // namespace
}  // namespace assetpack_test
