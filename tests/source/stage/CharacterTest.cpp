// Characters built from the roster with the pack's own atlases: first pose,
// offsets, mirroring and sizes of every id, the sing-hold rule at two tempi,
// the companion's dance rules, the side exchange of the left and right poses,
// and what an unknown id gives.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/frames/BkFramesCollection.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/system/BkAssets.h"
#include "runtime/Object.h"
#include "source/stage/Character.h"
#include "source/stage/CharacterRoster.h"
#include "source/song/Conductor.h"
#include "source/stage/Zovrel.h"
#include "runtime/ClassRegistry.h"
#include "runtime/DynamicArray.h"
#include "runtime/Reflect.h"
#include "runtime/StringMap.h"
#include "runtime/Type.h"
#include "tests/source/stage/CharacterTestSupport.h"

namespace beatwick::test {
namespace {

// Builds characters by roster id and checks what a fixed sequence of calls leaves behind. A test
// makes a Character, drives it with playAnim, dance or update, then reads the current animation
// name, the pose offset or the frame names back. Hold lengths follow the tempo kept in Conductor,
// which is shared static state; the base fixture resets it before and after each test, so a test
// may change it freely. Frame names identify the artwork behind an animation, which is how the
// tests see left and right poses trade places.
class CharacterTest : public PackCharacterTest {
 protected:
  // Names of the frames an animation shows, in order.
  static std::vector<std::string> frameNames(const Character& c, const std::string& anim) {
    std::vector<std::string> names;
    auto a = c.animation->getByName(anim);
    // A name the character does not have gives an empty list, so two absent animations compare
    // equal. Tests that compare two lists, or index into one, need a separate check that the list
    // is not empty.
    if (!a) return names;
    // An animation stores indices into the character's frame collection, not the frames
    // themselves. A frame without a name is listed as an empty string, which keeps the list as
    // long as the animation.
    for (int32_t index : *a->frames) names.push_back(c.frames->frames[index]->name.value_or(""));
    return names;
  }
  // The comparison is exact, because the expected offsets are whole numbers copied from a table
  // and not computed. The text tells which id or pose failed when the call sits in a loop.
  static void expectOffset(const Character& c, double x, double y, const std::string& what) {
    EXPECT_DOUBLE_EQ(c.offset->x(), x) << what;
    EXPECT_DOUBLE_EQ(c.offset->y(), y) << what;
  }
};

// One expected roster row. It holds for both sides of the stage; mirroring is the one value that
// differs between them, and the test derives the player's side from the opponent's.
struct RosterCase {
  const char* id;
  const char* firstAnim;
  double offsetX, offsetY;
  bool mirrored;     // flipX on the opponent's side; the player's side is the opposite
  double scale;      // 6 for the pixel-art characters
  double hitboxCut;  // taken off width and height after scaling
  bool smooth;       // antialiasing
};

// Rows are looked up by id, so their order is free, but their number must equal the roster's.
// Scale 6 and no smoothing go together here, and zov-pixel is the one row with a hitbox cut.
const RosterCase kRoster[] = {
    {"zov", "idle", -5, 0, true, 1, 0, true},
    {"zov-car", "idle", -5, 0, true, 1, 0, true},
    {"zov-christmas", "idle", -5, 0, true, 1, 0, true},
    {"zov-pixel", "idle", 0, 0, true, 6, 100, false},
    {"zov-pixel-dead", "firstDeath", 0, 0, true, 6, 0, false},
    {"duv", "danceRight", 0, -9, false, 1, 0, true},
    {"duv-car", "danceRight", 0, 0, false, 1, 0, true},
    {"duv-christmas", "danceRight", 0, -9, false, 1, 0, true},
    {"duv-pixel", "danceRight", 0, 0, false, 6, 0, false},
    {"baby-lunko", "idle", 0, -9, false, 1, 0, true},
    {"tolp", "idle", 0, 0, false, 1, 0, true},
    {"tibba", "idle", 0, 0, false, 1, 0, true},
    {"tibba-car", "idle", 0, 0, false, 1, 0, true},
    {"hoskels-christmas", "idle", 0, 0, false, 1, 0, true},
    {"grumlet", "idle", 0, 0, false, 1, 0, true},
    {"grumlet-christmas", "idle", 0, 0, false, 1, 0, true},
    {"fenwit", "danceRight", 0, 0, false, 1, 0, true},
    {"dremm", "idle", 0, 0, true, 1, 0, true},
    {"ostrel", "idle", 0, 0, false, 6, 0, false},
    {"ostrel-angry", "idle", 0, 0, false, 6, 0, false},
    {"pallix", "idle", -220, -280, false, 6, 0, false},
    {"pello", "idle", 0, 0, false, 1, 0, true},
};

TEST_F(CharacterTest, EveryRosterIdBuildsFromItsAtlasWithItsFirstPoseOffsetMirroringAndSize) {
  // With equal counts and a successful find for each id below, a row added to the roster without
  // an expectation here fails the test.
  ASSERT_EQ(std::size(kRoster), CharacterRoster::rows().size());
  for (const RosterCase& expected : kRoster) {
    const CharacterRow* row = CharacterRoster::find(expected.id);
    // The row is dereferenced below, so an id the roster does not know has to end the test here.
    ASSERT_NE(row, nullptr) << expected.id;
    for (bool player : {false, true}) {
      const std::string what = std::string(expected.id) + (player ? " (player)" : " (opponent)");
      auto c = rt::make<Character>(100, 200, std::string(expected.id), player);
      // Everything after this reads animations or frame sizes, which need a loaded atlas; stopping
      // here gives one clear message in place of a crash.
      ASSERT_NE(c->frames, nullptr) << what << ": atlas not loaded";
      // Every animation of the row found its frames in the atlas.
      for (const CharacterAnimation& anim : row->animations) {
        EXPECT_NE(c->animation->getByName(anim.name), nullptr) << what << ": " << anim.name;
      }
      EXPECT_EQ(currentName(*c), expected.firstAnim) << what;
      // The offset is checked right after construction, so the constructor itself must play the
      // first pose through the offset table. For pallix that already gives -220, -280.
      expectOffset(*c, expected.offsetX, expected.offsetY, what);
      // Being the player flips the expectation. For zov, true != false gives a mirrored opponent
      // and true != true an unmirrored player; for tibba the same expression gives false and then
      // true.
      EXPECT_EQ(c->flipX, expected.mirrored != player) << what;
      EXPECT_EQ(c->antialiasing, expected.smooth) << what;
      EXPECT_DOUBLE_EQ(c->scale->x(), expected.scale) << what;
      EXPECT_DOUBLE_EQ(c->scale->y(), expected.scale) << what;
      EXPECT_GT(c->frameWidth, 0) << what;
      // The cut comes off after scaling. If a zov-pixel frame were 30 wide, the width would be 30
      // * 6 - 100 = 80, whereas cutting first would give a negative size. For rows with scale 1
      // and no cut, the width is simply the frame's.
      EXPECT_DOUBLE_EQ(c->get_width(), c->frameWidth * expected.scale - expected.hitboxCut) << what;
      EXPECT_DOUBLE_EQ(c->get_height(), c->frameHeight * expected.scale - expected.hitboxCut) << what;
      // Pose offsets must not leak into the position: pallix is offset by hundreds of pixels and
      // still reports the coordinates it was built with.
      EXPECT_DOUBLE_EQ(c->x, 100) << what;
      EXPECT_DOUBLE_EQ(c->y, 200) << what;
      EXPECT_EQ(c->isPlayer, player) << what;
      EXPECT_EQ(c->curCharacter, expected.id) << what;
    }
  }
}

TEST_F(CharacterTest, RowsThatShareAnAtlasShareItsParsedFrames) {
  auto calm = rt::make<Character>(0, 0, std::string("ostrel"));
  auto angry = rt::make<Character>(0, 0, std::string("ostrel-angry"));
  // Comparing pointers and not contents shows that both characters hold the same collection
  // object, so a change to the frames made through one is seen by the other.
  EXPECT_EQ(calm->frames.get(), angry->frames.get());
  // Sharing the atlas must not mean sharing the animations: each row picks its own frames out of
  // the common collection.
  EXPECT_NE(frameNames(*calm, "idle"), frameNames(*angry, "idle"));
}

TEST_F(CharacterTest, AnUnknownIdGivesAFramelessCharacterThatIgnoresRequestsAndShowsTheDefaultPicture) {
  // Two of these differ from the roster ids zov and tolp only in letter case, which pins the
  // lookup as case-sensitive.
  for (const char* id : {"nobody", "Zov", "TOLP"}) {
    auto c = rt::make<Character>(5, 7, std::string(id));
    EXPECT_EQ(c->frames, nullptr) << id;
    EXPECT_EQ(c->currentAnimName(), nullptr) << id;
    EXPECT_TRUE(c->animOffsets.empty()) << id;
    // None of these calls may touch the null frames or choose an animation. The timer set below
    // pushes update into the branch that falls back to the dance, so that path is covered too.
    c->playAnim("singLEFT");
    c->dance();
    c->holdTimer = 100;  // far past any hold length
    c->update(kStep);
    EXPECT_EQ(c->currentAnimName(), nullptr) << id;
    EXPECT_DOUBLE_EQ(c->x, 5) << id;
    EXPECT_DOUBLE_EQ(c->y, 7) << id;
    // The picture is examined after a draw, and the position before it, so the fallback graphic is
    // tested as part of drawing and not of construction.
    c->draw();
    ASSERT_NE(c->graphic, nullptr) << id;
    EXPECT_EQ(c->graphic->assetsKey, brindlekit::BkAssets::DEFAULT_LOGO) << id;
  }
  // With the last two arguments left out, the character is zov on the opponent's side.
  auto unnamed = rt::make<Character>(0, 0);
  EXPECT_EQ(unnamed->curCharacter, "zov");
  EXPECT_FALSE(unnamed->isPlayer);
}

TEST_F(CharacterTest, ASingPoseFallsBackToTheDanceAfterItsHoldLengthAtEachTempo) {
  struct Case {
    double bpm;
    const char* id;
    double seconds;
  };
  // 4 steps of 150 ms and 6.1 steps at 100 BPM; 100 ms steps at 150 BPM.
  for (const Case& k : {Case{100, "tibba", 0.6}, Case{100, "tolp", 0.915}, Case{150, "tibba", 0.4},
                        Case{150, "tolp", 0.61}}) {
    const std::string what = std::string(k.id) + " at " + std::to_string(k.bpm);
    // The expected seconds hold for this tempo alone, so a refused change must end the test.
    ASSERT_TRUE(Conductor::changeBPM(k.bpm));
    auto c = rt::make<Character>(0, 0, std::string(k.id));
    c->playAnim("singUP");
    // The loop stops at the first update that shows idle again, or after the default limit of 5
    // seconds, which the upper bound below would then reject.
    const double spent = runUntil(*c, [&] { return currentName(*c) == "idle"; });
    // The elapsed time is a sum of many 1/120 steps, so the lower bound allows for rounding. The
    // upper bound allows one update of delay: 0.915 s is 109.8 updates, so tolp falls back on the
    // 110th, at about 0.9167 s, below the limit of about 0.9233 s.
    EXPECT_GE(spent, k.seconds - 1e-9) << what;
    EXPECT_LT(spent, k.seconds + kStep) << what;
    // The timer must restart at zero, or the next sing pose would begin with part of its hold
    // already used up.
    EXPECT_DOUBLE_EQ(c->holdTimer, 0) << what;
  }
}

TEST_F(CharacterTest, TheHoldRuleComparesOnEveryUpdateButSparesThePlayersCharacters) {
  auto resting = rt::make<Character>(0, 0, std::string("grumlet"));
  resting->update(kStep);
  EXPECT_DOUBLE_EQ(resting->holdTimer, 0) << "an idle character does not count";
  // Adding time and comparing it are separate steps. Nothing is added while idle, as shown above,
  // yet a timer set from outside is still compared with the hold length on the next update and
  // cleared.
  resting->holdTimer = 1;
  resting->update(kStep);
  EXPECT_DOUBLE_EQ(resting->holdTimer, 0) << "a timer set past the hold length dances at once";

  for (const char* id : {"zov", "zov-car", "zov-pixel"}) {
    // No side is given, so these are built as opponents: the exemption goes with the id and does
    // not need isPlayer to be true.
    auto c = rt::make<Character>(0, 0, std::string(id));
    c->playAnim("singUP");
    // The condition is never true, so the loop runs for the full 2 seconds.
    runUntil(*c, [] { return false; }, 2);
    EXPECT_EQ(currentName(*c), "singUP") << id;
  }
}

TEST_F(CharacterTest, TheCompanionsSingPosesChooseTheNextHalfOfHerDance) {
  auto duv = rt::make<Character>(0, 0, std::string("duv"));
  // The flag is true when the right half was the last one played, which matches the danceRight a
  // new duv shows. A dance call flips the flag and then plays the half it names.
  EXPECT_TRUE(duv->danced);
  duv->playAnim("singLEFT");
  duv->dance();
  EXPECT_EQ(currentName(*duv), "danceLeft");
  duv->playAnim("singRIGHT");
  duv->dance();
  EXPECT_EQ(currentName(*duv), "danceRight");
  // Without the sing pose the next step would be the left half.
  duv->playAnim("singUP");
  // A plain step after danceRight would give danceLeft. The result is danceRight because singUP
  // has already flipped the flag to false and dance flips it back to true; singDOWN below does the
  // same.
  duv->dance();
  EXPECT_EQ(currentName(*duv), "danceRight");
  duv->playAnim("singDOWN");
  duv->dance();
  EXPECT_EQ(currentName(*duv), "danceRight");
  expectOffset(*duv, 0, -9, "danceRight");

  // The other versions alternate strictly, whatever they sang.
  for (const char* id : {"duv-car", "duv-pixel", "duv-christmas"}) {
    auto other = rt::make<Character>(0, 0, std::string(id));
    other->playAnim("singLEFT");
    other->dance();
    // These start on danceRight too. The sung pose leaves the flag alone, so the two dance calls
    // give left and then right.
    EXPECT_EQ(currentName(*other), "danceLeft") << id;
    other->playAnim("singUP");
    other->dance();
    EXPECT_EQ(currentName(*other), "danceRight") << id;
  }
}

TEST_F(CharacterTest, BeatsNeverCutTheHairAnimationsAndAFinishedHairFallReturnsToTheDance) {
  auto duv = rt::make<Character>(0, 0, std::string("duv"));
  duv->playAnim("hairBlow");
  // The call must leave the pose and its offset untouched. If dance played a half here, every beat
  // would cut the hair animation short.
  duv->dance();
  EXPECT_EQ(currentName(*duv), "hairBlow");
  expectOffset(*duv, 45, -8, "hairBlow");

  duv->playAnim("hairFall");
  duv->dance();
  EXPECT_EQ(currentName(*duv), "hairFall");
  // Here dance is not called; update alone has to notice that hairFall is finished and go back to
  // the dance. Twelve frames at 24 per second last 0.5 s, and the bounds allow one update less or
  // three more because frames change only on update boundaries.
  const double spent = runUntil(*duv, [&] { return currentName(*duv) != "hairFall"; });
  EXPECT_EQ(currentName(*duv), "danceRight");
  EXPECT_GE(spent, 0.5 - kStep) << "twelve frames at 24 per second";
  EXPECT_LT(spent, 0.5 + 3 * kStep);

  auto fenwit = rt::make<Character>(0, 0, std::string("fenwit"));
  // The two halves of this dance differ in length: at 12 frames per second, the 3 frames of
  // danceLeft last 0.25 s.
  EXPECT_DOUBLE_EQ(fenwit->animation->getByName("danceLeft")->get_frameRate(), 12);
  EXPECT_EQ(fenwit->animation->getByName("danceLeft")->get_numFrames(), 3);
  EXPECT_EQ(fenwit->animation->getByName("danceRight")->get_numFrames(), 4);
}

TEST_F(CharacterTest, DebugModeStopsTheDance) {
  auto duv = rt::make<Character>(0, 0, std::string("duv"));
  duv->debugMode = true;
  duv->dance();
  EXPECT_EQ(currentName(*duv), "danceRight");
  // Checking the flag as well as the pose shows that dance returns before flipping it. Otherwise
  // the first beat after debug mode would play the wrong half.
  EXPECT_TRUE(duv->danced);
}

TEST_F(CharacterTest, OnThePlayersSideTheLeftAndRightPosesExchangeFramesButKeepTheirOffsets) {
  auto opponent = rt::make<Character>(0, 0, std::string("pello"));
  auto player = rt::make<Character>(0, 0, std::string("pello"), true);
  // A mirrored drawing of a left pose points right, so the player's side takes the opposite frames
  // to keep the direction on screen.
  EXPECT_EQ(frameNames(*player, "singLEFT"), frameNames(*opponent, "singRIGHT"));
  EXPECT_EQ(frameNames(*player, "singRIGHT"), frameNames(*opponent, "singLEFT"));
  EXPECT_FALSE(frameNames(*player, "singLEFT").empty());
  player->playAnim("singLEFT");
  // Offsets are looked up by pose name and stay with it; the exchange moves frames only.
  expectOffset(*player, 78, 47, "singLEFT keeps its own offset");
  EXPECT_TRUE(player->animation->getByName("singLEFT")->looped);

  // The side-dependent row ends with the same frames on both sides.
  for (bool side : {false, true}) {
    auto dremm = rt::make<Character>(0, 0, std::string("dremm"), side);
    // Guards the [0] below, which is undefined on an empty vector.
    ASSERT_FALSE(frameNames(*dremm, "singLEFT").empty());
    // Searching backwards from position 0 can match at position 0 only, so this is a test for a
    // prefix. The trailing 0 is the first digit of the frame number and keeps the miss frames,
    // which continue with a word, from matching.
    EXPECT_EQ(frameNames(*dremm, "singLEFT")[0].rfind("Dremm Note Right0", 0), 0u) << side;
    EXPECT_EQ(frameNames(*dremm, "singRIGHT")[0].rfind("Dremm NOTE LEFT0", 0), 0u) << side;
    EXPECT_EQ(frameNames(*dremm, "singLEFTmiss")[0].rfind("Dremm Note Right Miss", 0), 0u) << side;
  }

  // The player's own characters only turn round.
  auto zov = rt::make<Character>(0, 0, std::string("zov"), true);
  // Zov as player is not mirrored, so left frames already point left and no exchange is wanted,
  // for the miss poses either.
  EXPECT_EQ(frameNames(*zov, "singLEFT")[0].rfind("ZOV NOTE LEFT0", 0), 0u);
  EXPECT_EQ(frameNames(*zov, "singLEFTmiss")[0].rfind("ZOV NOTE LEFT MISS", 0), 0u);
}

TEST_F(CharacterTest, AskingForAPoseTheCharacterLacksKeepsTheCurrentOneAndResetsTheOffset) {
  auto tibba = rt::make<Character>(0, 0, std::string("tibba"));
  tibba->playAnim("singUP");
  // The offset follows the name asked for and not the animation on screen: hey has no entry, so
  // the offset becomes 0, 0 while singUP goes on showing.
  tibba->playAnim("hey");
  EXPECT_EQ(currentName(*tibba), "singUP");
  expectOffset(*tibba, 0, 0, "no offset for a missing pose");

  auto car = rt::make<Character>(0, 0, std::string("duv-car"));
  car->playAnim("singLEFT");
  // This id has no singLEFT, so the pose from construction stays. It does have singUP, a single
  // frame without an offset entry, which therefore plays at 0, 0.
  EXPECT_EQ(currentName(*car), "danceRight");
  car->playAnim("singUP");
  EXPECT_EQ(car->animation->getByName("singUP")->get_numFrames(), 1);
  expectOffset(*car, 0, 0, "singUP has no registered offset");

  auto dead = rt::make<Character>(0, 0, std::string("zov-pixel-dead"));
  // Here singUP is a second name for the firstDeath frames, and there is no idle to fall back on.
  EXPECT_EQ(frameNames(*dead, "singUP"), frameNames(*dead, "firstDeath"));
  EXPECT_EQ(dead->animation->getByName("idle"), nullptr);

  auto tibbaSides = rt::make<Character>(0, 0, std::string("tibba"));
  // The atlas words its two side poses differently, Pose Left and Left Pose, and they belong to
  // opposite directions. Swapping the prefixes would still find frames, but the wrong ones.
  EXPECT_EQ(frameNames(*tibbaSides, "singRIGHT")[0].rfind("Tibba Pose Left", 0), 0u);
  EXPECT_EQ(frameNames(*tibbaSides, "singLEFT")[0].rfind("Tibba Left Pose", 0), 0u);
}

TEST_F(CharacterTest, FieldsAndMethodsAreReachableByName) {
  // Registration comes first, because the next line asks the registry for the class.
  Zovrel::registerClass();
  rt::Dynamic made = rt::Type::createInstance(rt::ClassRegistry::instance().classOf<Zovrel>(),
                                              std::vector<rt::Dynamic>{rt::Dynamic(10), rt::Dynamic(20), rt::Dynamic("tolp")});
  // Both handles refer to the same object, so what is written by name through one can be read as
  // plain fields through the other.
  auto tolp = rt::dynamicCast<Zovrel>(made.asInstance());
  ASSERT_NE(tolp, nullptr);
  EXPECT_EQ(tolp->curCharacter, "tolp");
  // No side was passed: a Zovrel is on the player's side whatever id it is given.
  EXPECT_TRUE(tolp->isPlayer);
  EXPECT_DOUBLE_EQ(tolp->x, 10);

  rt::Reflect::callMethod(made, "playAnim", std::vector<rt::Dynamic>{rt::Dynamic("singUP")});
  EXPECT_EQ(currentName(*tolp), "singUP");
  expectOffset(*tolp, -6, 50, "singUP by name");
  rt::Reflect::setProperty(made, "holdTimer", rt::Dynamic(0.25));
  rt::Reflect::setProperty(made, "stunned", rt::Dynamic(true));
  EXPECT_DOUBLE_EQ(tolp->holdTimer, 0.25);
  EXPECT_TRUE(tolp->stunned);
  EXPECT_EQ(rt::Reflect::getProperty(made, "curCharacter").asString(), "tolp");

  // By name, the offset table appears as a map from pose name to a two-element array, x first.
  rt::Dynamic offsets = rt::Reflect::getProperty(made, "animOffsets");
  ASSERT_TRUE(offsets.isMap());
  EXPECT_EQ(offsets.asMap()->entries.size(), 5u);
  rt::Dynamic up = offsets.asMap()->get("singUP");
  ASSERT_TRUE(up.isArray());
  EXPECT_DOUBLE_EQ(up.asArray()->get(0).toFloat(), -6);
  EXPECT_DOUBLE_EQ(up.asArray()->get(1).toFloat(), 50);

  auto replacement = rt::make<rt::StringMap>();
  replacement->set("idle", rt::Dynamic(rt::make<rt::DynamicArray>(std::vector<rt::Dynamic>{rt::Dynamic(1), rt::Dynamic(2)})));
  // Assigning a map replaces the whole table and does not merge: five entries become one.
  rt::Reflect::setProperty(made, "animOffsets", rt::Dynamic(replacement));
  ASSERT_EQ(tolp->animOffsets.size(), 1u);
  // The y argument is left out and counts as 0.
  rt::Reflect::callMethod(made, "addOffset", std::vector<rt::Dynamic>{rt::Dynamic("hey"), rt::Dynamic(3)});
  EXPECT_EQ(tolp->animOffsets.at("hey"), (std::array<double, 2>{3, 0}));
  rt::Reflect::callMethod(made, "playAnim", std::vector<rt::Dynamic>{rt::Dynamic("idle")});
  expectOffset(*tolp, 1, 2, "the replaced table is the one played");
  // A value that is not a map is not refused; it leaves the table empty.
  rt::Reflect::setProperty(made, "animOffsets", rt::Dynamic("not a map"));
  EXPECT_TRUE(tolp->animOffsets.empty());
}

}  // namespace
}  // namespace beatwick::test
