// Actor functions: the actor lookup (characters, script sprites, receptors,
// play fields), field writes through setters, scaling, animations, and the
// errors for an unknown actor or a missing member.
#include "brindlekit/animation/BkAnimationController.h"
#include "runtime/Reflect.h"
#include "source/modchart/ModchartStateReflection.h"
#include "tests/source/modchart/ModchartTestSupport.h"

namespace beatwick::test {
namespace {

// SetUp opens an empty script once the base fixture is ready, so a test can run its own snippets
// through lua(), value() and error() straight away, or ask the bridge directly.
class ModchartActorFunctionsTest : public ModchartTest {
 protected:
  void SetUp() override {
    ModchartTest::SetUp();
    open("");
  }
};

TEST_F(ModchartActorFunctionsTest, LookupOrder) {
  struct Case {
    const char* id;
    const rt::Object* expected;
  };
  auto sprite = rt::make<brindlekit::BkSprite>();
  ModchartState::luaSprites["bg"] = sprite;
  // Ids that start like a number are read leniently: a leading space, trailing letters and
  // hexadecimal all reach receptor 3. Only 0 to 7 exist, so "8" and "-1" find nothing. Names must
  // match in case, which is why "Zovrel" misses while "zovrel" is the player.
  const Case cases[] = {
      {"zovrel", play->player.get()},     {"tolp", play->opponent.get()},     {"duvessa", play->partner.get()},
      {"bg", sprite.get()},               {"3", play->receptors[3].get()},    {"7", play->receptors[7].get()},
      {" 3", play->receptors[3].get()},   {"3px", play->receptors[3].get()},  {"0x3", play->receptors[3].get()},
      {"8", nullptr},                     {"-1", nullptr},                    {"camHUD", play->hud.get()},
      {"strumLine", play->line.get()},    {"Zovrel", nullptr},                {"nobody", nullptr},
  };
  for (const Case& c : cases) {
    const rt::Dynamic actor = bridge->getActorByName(c.id);
    // A result that is no instance counts as nullptr, so the ids that should find nothing share
    // one comparison with those that should find an actor.
    EXPECT_EQ(actor.isInstance() ? actor.asInstance().get() : nullptr, c.expected) << c.id;
  }
  // A script sprite named by a number hides that receptor.
  ModchartState::luaSprites["2"] = sprite;
  EXPECT_EQ(bridge->getActorByName("2").asInstance().get(), sprite.get());
}

TEST_F(ModchartActorFunctionsTest, SettersAndGetters) {
  ASSERT_TRUE(lua(R"(
    setActorX(100.9, "tolp")
    setActorY(-20.5, "tolp")
    setActorAngle(45.5, "0")
    setActorAlpha(0.5, "0")
    setActorFlipX(1, "duvessa")
    setActorVelocityX(-200, "zovrel")
    setActorAccelerationY(30.7, "zovrel")
    setActorDragX(12, "duvessa")
  )").ok);
  // Position, angle and acceleration lose their fraction towards zero: 100.9 becomes 100 and -20.5
  // becomes -20, where rounding down would give -21. Alpha keeps its fraction, since 0.5 would
  // otherwise end as 0.
  EXPECT_EQ(play->opponent->x, 100);
  EXPECT_EQ(play->opponent->y, -20);
  EXPECT_EQ(play->receptors[0]->angle, 45);
  EXPECT_EQ(play->receptors[0]->alpha, 0.5);
  EXPECT_TRUE(play->partner->flipX);
  EXPECT_EQ(play->player->velocity->x(), -200);
  EXPECT_EQ(play->player->acceleration->y(), 30);
  EXPECT_EQ(play->partner->drag->x(), 12);
  EXPECT_EQ(value("getActorX('tolp') .. ',' .. getActorY('tolp')"), rt::Dynamic("100,-20"));
  // The id is a Lua number here and was the text "0" in the setters; both forms have to reach the
  // same receptor.
  EXPECT_EQ(value("getActorAngle(0) .. ',' .. getActorAlpha(0)"), rt::Dynamic("45,0.5"));
  EXPECT_EQ(value("getActorWidth('zovrel') .. 'x' .. getActorHeight('zovrel')"), rt::Dynamic("300x400"));
  // Setters run: alpha is clamped by the sprite's own setter.
  ASSERT_TRUE(lua("setActorAlpha(3, 'tolp')").ok);
  EXPECT_EQ(play->opponent->alpha, 1);
  // The velocity moves the character on its next update.
  play->player->update(0.5);
  // A velocity of -200 over half a second gives -100. The acceleration set on the same character
  // is on y only, so it does not enter into x.
  EXPECT_EQ(play->player->x, -100);
}

TEST_F(ModchartActorFunctionsTest, ScalingUsesTheHitBoxWidth) {
  ASSERT_TRUE(lua("setActorScale(0.5, 'tolp')").ok);  // 301 wide -> 150, aspect kept
  // Half of 301 is 150.5, cut to 150 whole pixels, so the factor is 150/301 (about 0.498) and not
  // 0.5. Both axes get that one factor, which keeps the aspect.
  EXPECT_NEAR(play->opponent->scale->x(), 150.0 / 301, 1e-12);
  EXPECT_NEAR(play->opponent->scale->y(), 150.0 / 301, 1e-12);
  ASSERT_TRUE(lua("setActorScale(0.5, 'tolp')").ok);  // the hit box did not change: same size again
  // Were the width taken from the scaled picture, the second call would start from 150 and halve
  // it again to 75.
  EXPECT_NEAR(play->opponent->scale->x(), 150.0 / 301, 1e-12);
  ASSERT_TRUE(lua("setActorScaleXY(2, 0, 'zovrel')").ok);  // height 0 keeps the aspect of the new width
  EXPECT_EQ(play->player->scale->x(), 2);
  EXPECT_EQ(play->player->scale->y(), 2);
  ASSERT_TRUE(lua("setActorScaleXY(1, 0.5, 'zovrel')").ok);
  // The character is 300x400, so the call asks for 300x200. That x returns to 1 after the earlier
  // 2 shows again that a scale replaces the last one and does not multiply it.
  EXPECT_EQ(play->player->scale->x(), 1);
  EXPECT_EQ(play->player->scale->y(), 0.5);
}

TEST_F(ModchartActorFunctionsTest, AnimationsAreAskedOfTheActor) {
  ASSERT_TRUE(lua("playActorAnimation('zovrel', 'singLEFT', true) playActorAnimation('tolp', 'idle', false, 1)").ok);
  // The third argument forces the animation and the fourth plays it reversed; the recorded text
  // shows which of the two reached the character.
  EXPECT_EQ(play->player->played, std::vector<std::string>{"singLEFT forced"});
  EXPECT_EQ(play->opponent->played, std::vector<std::string>{"idle reversed"});
  // A receptor is a plain sprite: it has no such operation.
  EXPECT_NE(error("playActorAnimation('0', 'confirm')").find("actor 0 has no playAnim"), std::string::npos);
}

TEST_F(ModchartActorFunctionsTest, UnknownActorsAndMissingMembersAreErrors) {
  // Setter, getter, scaling and animation calls all have to report a failed lookup in the same
  // words, with the id the script gave.
  for (const char* call : {"setActorX(1, 'nobody')", "getActorX('nobody')", "setActorScale(2, 'nobody')",
                           "playActorAnimation('nobody', 'idle')", "setActorVelocityY(1, 'nobody')"}) {
    EXPECT_NE(error(call).find("unknown actor: nobody"), std::string::npos) << call;
  }
  // A left-out id is reported as nil, so the script's author can tell a forgotten argument from a
  // misspelt name.
  EXPECT_NE(error("setActorX(1)").find("unknown actor: nil"), std::string::npos);
  // A play field that holds a plain value is no actor either.
  EXPECT_NE(error("setActorX(1, 'songScore')").find("unknown actor: songScore"), std::string::npos);
  // The HUD camera is an actor, but it has no velocity point.
  ASSERT_TRUE(lua("setActorX(12, 'camHUD')").ok);
  EXPECT_EQ(play->hud->x, 12);
  // The lookup succeeds here and the member is what fails, so the message names both the actor and
  // the member instead of calling the actor unknown.
  EXPECT_NE(error("setActorVelocityX(1, 'camHUD')").find("actor camHUD has no velocity"), std::string::npos);
  EXPECT_NE(error("setActorAngle(1, 'focus')").find("actor focus has no angle"), std::string::npos);
}

TEST_F(ModchartActorFunctionsTest, ReplacedCharactersAreFoundByTheirActorNames) {
  // Holding a reference keeps the replaced character alive, so that it can still be compared and
  // looked for in the member list after the change.
  auto old = play->opponent;
  // Moves the old character to a place of its own, so that finding the new one at x 100 shows the
  // position was handed over.
  old->setPosition(100, 100);
  const int slot = play->slotOf(old.get());
  // The icon gets an animation under the new id first, so one of that name exists when the
  // character is swapped.
  play->iconOpponent->animation->add("pello", std::vector<int32_t>{0});
  ASSERT_TRUE(lua("changeTolpCharacter('pello')").ok);
  EXPECT_NE(play->opponent, old);
  EXPECT_EQ(play->opponent->id, "pello");
  EXPECT_EQ(play->opponent->x, 100);
  EXPECT_EQ(play->slotOf(play->opponent.get()), slot);  // takes the freed slot
  EXPECT_EQ(play->slotOf(old.get()), -1);
  // The actor name has to follow the play's current opponent; a lookup that remembered the first
  // one would return the replaced character.
  EXPECT_EQ(bridge->getActorByName("tolp").asInstance().get(), play->opponent.get());

  ASSERT_TRUE(lua("changeZovrelCharacter('zov-car')").ok);
  EXPECT_EQ(play->player->id, "zov-car");
  EXPECT_EQ(play->madeCharacters, (std::vector<std::string>{"pello", "zov-car"}));
}

// By name the two changers do what the script's functions do, and take only
// a text as the id.
TEST_F(ModchartActorFunctionsTest, CharacterChangersByName) {
  ModchartStateReflection::registerClass();
  const rt::Dynamic target(bridge);
  rt::Reflect::callMethod(target, "changeTolpCharacter", {{rt::Dynamic("pello")}});
  EXPECT_EQ(play->opponent->id, "pello");
  rt::Reflect::callMethod(target, "changeZovrelCharacter", {{rt::Dynamic("zov-car")}});
  EXPECT_EQ(play->player->id, "zov-car");
  for (const char* name : {"changeTolpCharacter", "changeZovrelCharacter"}) {
    // A number, null and a boolean must be refused, not turned into texts such as "12" and used as
    // ids.
    for (const rt::Dynamic& wrong : {rt::Dynamic(12), rt::Dynamic(), rt::Dynamic(true)}) {
      try {
        rt::Reflect::callMethod(target, name, {{wrong}});
        // Reached only when the call returns without throwing, which means the wrong argument was
        // accepted.
        ADD_FAILURE() << name << " took " << wrong.toString();
      } catch (const rt::Error& e) {
        EXPECT_NE(e.message().find("must be a String"), std::string::npos) << e.message();
      }
    }
  }
  // Still just the two from the valid calls: none of the six refused calls made a character before
  // it failed.
  EXPECT_EQ(play->madeCharacters, (std::vector<std::string>{"pello", "zov-car"}));
}

TEST_F(ModchartActorFunctionsTest, ScriptSpritesFromImagesInTheSongFolder) {
  // Saved so that it can be put back, because the working directory belongs to the whole process.
  // The song folder is reached by a relative path, hence the move into the test's own folder.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(files.path());
  struct Case {
    const char* image;
    int width, height;
    int expectedWidth, expectedHeight;
  };
  // Pictures wider than 1280 are shrunk with their aspect kept: 2560x720 is halved to 1280x360.
  // Smaller ones are not enlarged, so 100x50 stays.
  const Case cases[] = {
      {"big", 2560, 1440, 1280, 720}, {"small", 100, 50, 100, 50}, {"wide", 2560, 720, 1280, 360}};
  for (const Case& c : cases) {
    files.writeBytes(std::string("assets/data/wobbet/") + c.image + ".png",
                     hosttest::makePng(c.width, c.height, 0x336699FF));
    EXPECT_EQ(value(std::string("makeSprite('") + c.image + "', 'id_" + c.image + "', false)"),
              rt::Dynamic(std::string("id_") + c.image));
    auto sprite = ModchartState::luaSprites.at(std::string("id_") + c.image);
    EXPECT_EQ(sprite->get_pixels()->width(), c.expectedWidth) << c.image;
    EXPECT_EQ(sprite->get_pixels()->height(), c.expectedHeight) << c.image;
    EXPECT_EQ(sprite->x, 0);
    // The picture is made with alpha in the last byte and read back with alpha in the first, so
    // 336699FF returns as FF336699.
    EXPECT_EQ(sprite->get_pixels()->getPixel32(c.expectedWidth / 2, c.expectedHeight / 2), 0xFF336699u);
    EXPECT_EQ(play->slotOf(sprite.get()), static_cast<int>(play->state->members->size()) - 1);  // drawn on top
  }
  // Behind the characters: members partner, opponent, player become sprite, partner, player, opponent.
  auto partner = play->partner, opponent = play->opponent, player = play->player;
  ASSERT_TRUE(lua("makeSprite('small', 'back', true)").ok);
  auto back = ModchartState::luaSprites.at("back");
  EXPECT_EQ(play->slotOf(back.get()), 0);
  EXPECT_EQ(play->slotOf(partner.get()), 1);
  EXPECT_EQ(play->slotOf(player.get()), 2);
  // Three slots were freed for four sprites: the new one takes 0, the partner 1 and the player 2,
  // which leaves the opponent to go to the end of the list.
  EXPECT_EQ(play->slotOf(opponent.get()), static_cast<int>(play->state->members->size()) - 1);

  EXPECT_NE(error("makeSprite('missing', 'm', false)").find("cannot read the image missing"), std::string::npos);
  files.write("assets/data/wobbet/broken.png", "not a picture");
  EXPECT_NE(error("makeSprite('broken', 'b', false)").find("cannot read the image broken"), std::string::npos);
  // A failed load must not leave its id behind, or a later lookup of "b" would find an entry
  // without a picture.
  EXPECT_EQ(ModchartState::luaSprites.count("b"), 0u);
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace beatwick::test
