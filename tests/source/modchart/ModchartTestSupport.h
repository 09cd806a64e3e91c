/*
 * Gives a modchart test a fake play, a script of its own and a view into the running Lua state.
 * SetUp fills the engine's globals before the test calls open, which writes the script and creates
 * the bridge on the play. From then on script calls reach FakePlay's members through its
 * ModchartPlay overrides, and the test compares those members, or values fetched through runChunk,
 * with what it expects. Diagnostics collect in traces. TearDown closes the bridge before it lets
 * go of the tween manager and the play.
 */
#pragma once
// A small play for the modchart tests: cameras, a receptor line, eight
// receptors, notes and three characters made of plain sprites, reachable
// through the bridge's play interface, with a tween manager the test advances
// by hand (the scripted clock) and the diagnostic lines collected.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/source/SourceTestSupport.h"
#include "host/PngFixture.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/util/BkSave.h"
#include "brindlekit/BkState.h"
#include "brindlekit/tweens/BkTween.h"
#include "brindlekit/tweens/BkTweenManager.h"
#include "runtime/ClassBuilder.h"
#include "runtime/TraceFunction.h"
#include "source/modchart/LuaValues.h"
#include "source/modchart/ModchartPlay.h"
#include "source/modchart/ModchartState.h"

namespace beatwick::test {

// A singer: a sprite that records the animations it was asked to play.
class FakeCharacter : public brindlekit::BkSprite {
 public:
  explicit FakeCharacter(std::string id = "") : BkSprite(0, 0), id(std::move(id)) {}
  void playAnim(const std::string& name, bool force, bool reversed) {
    // The flags become part of the text, so a forced "idle" is stored as "idle forced" and one
    // comparison checks the name and both flags.
    played.push_back(name + (force ? " forced" : "") + (reversed ? " reversed" : ""));
  }
  std::string id;
  std::vector<std::string> played;

  static void registerClass() {
    rt::ClassBuilder<FakeCharacter, brindlekit::BkSprite>("test.modchart.FakeCharacter")
        .method("playAnim", [](FakeCharacter& c, rt::Args a) {
          // Missing arguments fall back to an empty name and false. A flag counts only when it is
          // a real boolean, so a number 1 in its place reads as false.
          c.playAnim(a.size() > 0 ? a[0].toString() : "", a.size() > 1 && a[1].isBool() && a[1].asBool(),
                     a.size() > 2 && a[2].isBool() && a[2].asBool());
          return rt::Dynamic();
        });
  }
};

class FakeNote : public brindlekit::BkSprite {
 public:
  FakeNote(double strumTime, int32_t noteData, bool mustPress, bool sustain, FakeNote* prev)
      : BkSprite(0, 0), strumTime(strumTime), noteData(noteData), mustPress(mustPress), isSustainNote(sustain),
        prevNote(prev) {}
  double strumTime;
  int32_t noteData;
  bool mustPress;
  bool isSustainNote;
  // Does not own the note. The target lives as long as FakePlay::notes holds it.
  FakeNote* prevNote;  // null: the note itself
  // Set through FakePlay::markModifiedByLua, so a test can see whether a call marked the note.
  bool modifiedByLua = false;
};

// The play: members in a state, with a few fields readable by name.
class FakePlay : public rt::Object, public ModchartPlay {
 public:
  double healthValue = 1;
  int32_t songScore = 4200;
  std::string curStage = "stage";
  rt::Ref<brindlekit::BkState> state = rt::make<brindlekit::BkState>();
  rt::Ref<brindlekit::BkCamera> hud = rt::make<brindlekit::BkCamera>(0, 0, 1280, 720, 1);
  rt::Ref<brindlekit::BkSprite> line = rt::make<brindlekit::BkSprite>(0, 50);
  rt::Ref<brindlekit::BkPoint> focus = brindlekit::BkPoint::get(5, 6);
  // Indexes 0 to 3 are the opponent's side and 4 to 7 the player's, as playerReceptor maps them.
  std::vector<rt::Ref<brindlekit::BkSprite>> receptors;
  std::vector<rt::Ref<FakeNote>> notes;
  rt::Ref<FakeCharacter> player = rt::make<FakeCharacter>("zov");
  rt::Ref<FakeCharacter> opponent = rt::make<FakeCharacter>("tolp");
  rt::Ref<FakeCharacter> partner = rt::make<FakeCharacter>("duv");
  rt::Ref<FakeCharacter> iconPlayer = rt::make<FakeCharacter>();
  rt::Ref<FakeCharacter> iconOpponent = rt::make<FakeCharacter>();
  std::string folder = "wobbet";
  std::vector<std::string> madeCharacters;

  // Registers FakeCharacter as well, so SetUp needs only this one call. The quoted names are the
  // ones scripts use, and they can differ from the members: hud is found as "camHUD".
  static void registerClass() {
    FakeCharacter::registerClass();
    rt::ClassBuilder<FakePlay>("test.modchart.FakePlay")
        .field<&FakePlay::healthValue>("health")
        .field<&FakePlay::songScore>("songScore")
        .field<&FakePlay::curStage>("curStage")
        .field<&FakePlay::hud>("camHUD")
        .field<&FakePlay::line>("strumLine")
        .field<&FakePlay::focus>("focus");
  }

  FakePlay() {
    for (int i = 0; i < 8; ++i) {
      // The 112.7 spacing gives fractional positions, 162.7 for receptor 1 and 275.4 for receptor
      // 2, which the rounding test depends on.
      auto receptor = rt::make<brindlekit::BkSprite>(50 + 112.7 * i, 40);
      receptor->makeGraphic(100, 100);
      receptors.push_back(receptor);
    }
    // The order here is the order of the members that slotOf searches: partner, opponent, player.
    for (auto* member : {partner.get(), opponent.get(), player.get()}) state->add(rt::refOf(member));
    player->makeGraphic(300, 400);
    // One pixel wider than the player, so a width read from the wrong character shows up.
    opponent->makeGraphic(301, 200);
  }

  // A note in the group; `prev` < 0 means the note itself.
  FakeNote& addNote(double time, int32_t lane, bool mustPress, bool sustain = false, int prev = -1) {
    // prev is an index into notes, so the earlier note has to be added first: prev = 0 links to
    // the first one.
    auto note = rt::make<FakeNote>(time, lane, mustPress, sustain, prev < 0 ? nullptr : notes[prev].get());
    note->makeGraphic(50, 50);
    notes.push_back(note);
    // Refers to the note and not to its place in the vector, so it stays valid when later notes
    // make the vector grow.
    return *note;
  }

  rt::Dynamic self() override { return rt::Dynamic(rt::refOf(this)); }
  std::string songName() override { return "Wobbet"; }
  std::string songFolder() override { return folder; }
  double chartSpeed() override { return 2.5; }
  int32_t storyDifficulty() override { return 2; }
  int32_t storyWeek() override { return 0; }
  brindlekit::BkCamera* camHUD() override { return hud.get(); }
  double health() override { return healthValue; }
  void setHealth(double value) override { healthValue = value; }
  brindlekit::BkSprite* strumLine() override { return line.get(); }
  int32_t receptorCount() override { return static_cast<int32_t>(receptors.size()); }
  brindlekit::BkSprite* receptor(int32_t i) override {
    // An index outside the list gives null, and playerReceptor relies on this check as well.
    return i >= 0 && i < receptorCount() ? receptors[static_cast<size_t>(i)].get() : nullptr;
  }
  int32_t playerReceptorCount() override { return 4; }
  // The player's receptors are the second half of the line: 0 maps to receptor 4 and 3 to receptor
  // 7.
  brindlekit::BkSprite* playerReceptor(int32_t i) override { return i >= 0 && i < 4 ? receptor(i + 4) : nullptr; }
  int32_t noteCount() override { return static_cast<int32_t>(notes.size()); }
  brindlekit::BkSprite* note(int32_t i) override {
    return i >= 0 && i < noteCount() ? notes[static_cast<size_t>(i)].get() : nullptr;
  }
  NoteFacts noteFacts(brindlekit::BkSprite& sprite) override {
    // The cast is unchecked, so the sprite must be one that note() handed out.
    auto& n = static_cast<FakeNote&>(sprite);
    // A null prevNote is replaced by the note itself, so the caller gets a usable pointer either
    // way.
    return {n.strumTime, n.mustPress, n.noteData, n.isSustainNote, n.prevNote ? n.prevNote : &n};
  }
  void markModifiedByLua(brindlekit::BkSprite& sprite) override { static_cast<FakeNote&>(sprite).modifiedByLua = true; }
  rt::Ref<brindlekit::BkSprite> character(Role role) override {
    return role == Role::Player ? player : role == Role::Opponent ? opponent : partner;
  }
  // Only builds the character and records its id. Taking over the role and joining the state are
  // left to setCharacter and addObject.
  rt::Ref<brindlekit::BkSprite> makeCharacter(Role role, double x, double y, const std::string& id) override {
    madeCharacters.push_back(id);
    auto made = rt::make<FakeCharacter>(id);
    made->setPosition(x, y);
    return made;
  }
  void setCharacter(Role role, const rt::Ref<brindlekit::BkSprite>& c) override {
    // Requires a FakeCharacter, such as makeCharacter returns. The three role members share one
    // type, so the conditional below yields the member itself and can be assigned to.
    auto typed = rt::Ref<FakeCharacter>(static_cast<FakeCharacter*>(c.get()));
    (role == Role::Player ? player : role == Role::Opponent ? opponent : partner) = typed;
  }
  brindlekit::BkSprite* icon(Role role) override {
    // There are only two icons, so the partner role gets the opponent's.
    return role == Role::Player ? iconPlayer.get() : iconOpponent.get();
  }
  void showFailure(const std::string& what, const std::string& reason) override {
    failuresShown.push_back(what + ": " + reason);
  }
  std::vector<std::string> failuresShown;
  void addObject(const rt::Ref<brindlekit::BkBasic>& object) override { state->add(object); }
  void removeObject(const rt::Ref<brindlekit::BkBasic>& object) override { state->remove(object); }

  // Position of the object among the state's members; -1 when absent.
  int slotOf(const brindlekit::BkBasic* object) const {
    for (size_t i = 0; i < state->members->size(); ++i) {
      if ((*state->members)[i].get() == object) return static_cast<int>(i);
    }
    return -1;
  }
};

// What a chunk run in a bridge's state gave: its first result converted, or
// the error text when it failed.
struct LuaOutcome {
  bool ok = false;
  rt::Dynamic value;
  std::string error;
};

// Runs code outside any hook and turns both compile and run-time errors into text, so a failing
// chunk never ends the test program by itself.
inline LuaOutcome runChunk(lua_State* L, const std::string& code) {
  LuaOutcome outcome;
  // A closed bridge has no Lua state, and this reports that as an ordinary failure.
  if (!L) {
    outcome.error = "the bridge is closed";
    return outcome;
  }
  // The call runs only if the chunk compiled. Exactly one result is asked for, so a chunk that
  // returns nothing leaves a nil on top and index -1 is valid in both branches.
  if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
    // lua_tostring gives null when the error value is neither a string nor a number, such as a
    // table, and a std::string must not be built from null.
    outcome.error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
  } else {
    outcome.ok = true;
    outcome.value = LuaValues::toHost(L, -1);
  }
  // Comes last because the result and the error text are read from the stack. Clearing it keeps
  // one chunk's leftovers from reaching the next.
  lua_settop(L, 0);
  return outcome;
}

class ModchartTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    brindlekit::BkG::width = 1280;
    brindlekit::BkG::height = 720;
    ASSERT_TRUE(brindlekit::BkG::save->bind("modchart"));
    FakePlay::registerClass();
    play = rt::make<FakePlay>();
    brindlekit::BkG::camera = rt::make<brindlekit::BkCamera>(0, 0, 1280, 720, 1);
    tweens = rt::make<brindlekit::BkTweenManager>();
    // A plain pointer, while tweens holds the reference, so TearDown clears the pointer before it
    // releases the manager.
    brindlekit::BkTween::globalManager = tweens.get();
    // The lambda captures this fixture, so it must be removed before the fixture is destroyed.
    rt::setTraceFunction([this](std::string_view, int, std::string_view message) { traces.emplace_back(message); });
    registerTestLibrary("default", {{"assets/data/wobbet/modchart.lua", host::AssetType::TEXT}},
                        files.path().string());
  }
  void TearDown() override {
    if (bridge) bridge->die();
    bridge = nullptr;
    // Static, so sprites a script made would otherwise carry over into the next test.
    ModchartState::luaSprites.clear();
    rt::setTraceFunction(nullptr);
    brindlekit::BkTween::globalManager = nullptr;
    tweens = nullptr;
    play = nullptr;
    GameTest::TearDown();
  }

  // Writes the song's script and opens a bridge on it.
  ModchartState& open(const std::string& script) {
    files.write("assets/data/wobbet/modchart.lua", script);
    // The new bridge is created while the old one is still held, and then the old reference is
    // dropped. A reference returned by an earlier open needs an rt::Ref of its own to stay valid.
    bridge = ModchartState::createModchartState(*play);
    return *bridge;
  }

  // Runs a chunk in the bridge's state (as a script would from a hook): the
  // first result converted, or the error text when it failed.
  using Outcome = LuaOutcome;
  Outcome lua(const std::string& code) { return runChunk(bridge->state(), code); }
  rt::Dynamic value(const std::string& expression) {
    Outcome outcome = lua("return " + expression);
    // A non-fatal check, since the fatal kind cannot be used in a function that returns a value.
    // After a failure the caller gets a null value.
    EXPECT_TRUE(outcome.ok) << expression << ": " << outcome.error;
    return outcome.value;
  }
  std::string error(const std::string& code) {
    Outcome outcome = lua(code);
    EXPECT_FALSE(outcome.ok) << code;
    return outcome.error;
  }
  int tracedCount(const std::string& text) const {
    int count = 0;
    // Counts lines, not occurrences: a line that holds the text twice adds 1.
    for (const std::string& line : traces) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }
  bool traced(const std::string& text) const {
    for (const std::string& line : traces) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  ScratchDir files;
  rt::Ref<FakePlay> play;
  rt::Ref<brindlekit::BkTweenManager> tweens;
  rt::Ref<ModchartState> bridge;
  std::vector<std::string> traces;
};

}  // namespace beatwick::test
