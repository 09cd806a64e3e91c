// The engine classes with every member their documents list reachable by
// name on their own class (rows are the documented members, so one left out
// of a registration fails its row), and the behaviour of the members that
// take classes, tweens and sprites by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/addons/AddonsReflection.h"
#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUICursor.h"
#include "brindlekit/input/gamepad/BkGamepad.h"
#include "brindlekit/text/BkText.h"
#include "brindlekit/group/BkSpriteGroup.h"
#include "brindlekit/system/ui/BkSoundTray.h"
#include "brindlekit/tweens/BkTween.h"
#include "brindlekit/tweens/BkTweenManager.h"
#include "display/BitmapData.h"
#include "display/text/TextFormat.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Type.h"
#include "tests/brindlekit/ClassCompleteness.h"
#include "tests/brindlekit/core/CoreTestSupport.h"

namespace brindlekit::testing::engine_members {
namespace {

using D = rt::Dynamic;

// Builds rows that ask for a read and expect no particular value. The result is a plain vector, so
// it can be joined with + to operations and to rows that do pin a value.
std::vector<MemberRow> readablesOf(std::initializer_list<const char*> names) {
  std::vector<MemberRow> rows;
  for (const char* name : names) rows.push_back(readable(name));
  return rows;
}
// For members read from the class, where no instance is needed. The split from readablesOf has to
// follow how a member is declared, not how it is used.
std::vector<MemberRow> staticReadablesOf(std::initializer_list<const char*> names) {
  std::vector<MemberRow> rows;
  for (const char* name : names) rows.push_back(staticReadable(name));
  return rows;
}
// An empty argument list for classes that can be made from nothing. A nullptr in the same place
// offers no arguments at all, so swapping one for the other changes what the row asks for.
std::vector<D> none() { return {}; }

// The game object and its registry, states, objects, sprites, cameras,
// draw batches and sprite groups.
std::vector<ClassRow> coreRows() {
  // Several of these classes also have rows in CoreClassesByNameTest.cpp with other members, so
  // look in both before adding one. The same class may be given arguments in one place and nullptr
  // in the other, as BkCamera is. On BkG the operations are static, while BkGame has instance
  // operations under some of the same names, such as switchState and resetGame; each must be
  // listed by its own kind.
  return {
      {"brindlekit.BkGame", nullptr,
       methods({"create", "onEnterFrame", "onFocus", "onFocusLost", "onResize", "resizeGame", "setFilters",
                "resetGame", "switchState", "gameStart", "step", "update", "updateElapsed", "updateInput", "draw",
                "getTicks", "handleReplayRequests"}) +
           readablesOf({"_customSoundTray", "soundTray", "_initialState"})},
      {"brindlekit.BkG", nullptr,
       staticMethods({"init", "initRenderMethod", "reset", "switchState", "resetState", "resetGame",
                      "set_updateFramerate", "set_drawFramerate"})},
      {"brindlekit.BkState", none, methods({"create", "onResize", "onFocus", "onFocusLost", "switchTo"})},
      {"brindlekit.BkObject", [] { return std::vector<D>{D(1), D(2), D(8), D(8)}; },
       std::vector<MemberRow>{writable("pixelPerfectRender", D(true))} +
           methods({"getScreenPosition", "isPixelPerfectRender", "getPosition", "reset"})},
      {"brindlekit.BkSprite", none,
       readablesOf({"colorTransform", "useColorTransform"}) + methods({"updateFramePixels", "replaceColor"})},
      {"brindlekit.BkCamera", nullptr,
       readablesOf({"_point", "_bounds"}) + methods({"onResize"}) +
           staticReadablesOf({"_storageTilesHead", "_storageTrianglesHead", "drawVertices", "trianglesSprite",
                              "renderPoint", "renderRect"})},
      {"brindlekit.graphics.tile.BkDrawQuadsItem", nullptr,
       methods({"addQuad", "render", "reset"}) + staticMethods({"setParameterValue"})},
      {"brindlekit.graphics.tile.BkDrawTrianglesItem", nullptr, methods({"addQuad", "render", "addTriangles"})},
      {"brindlekit.group.BkSpriteGroup", [] { return std::vector<D>{D(0), D(0), D(0)}; },
       methods({"add", "insert", "remove", "recycle", "sort", "get_width", "get_height", "set_x", "set_y",
                "set_angle", "replaceColor"})},
  };
}

// Graphics, frames, the atlas, animation, timers, the save, tweens and signals.
std::vector<ClassRow> graphicsAndUtilityRows() {
  // The name tween appears three ways: static on BkTween, and as an instance operation on the
  // manager and on the single tween classes. Each is a registration of its own. A save that has
  // not been bound must read both its name and its path as null, so those two rows pin values
  // where the others just read.
  return {
      {"brindlekit.graphics.BkGraphic", nullptr, staticMethods({"fromClass", "fromBitmapData", "fromAssetKey"})},
      {"brindlekit.system.frontEnds.BitmapFrontEnd", nullptr,
       staticMethods({"getKeyForClass"}) +
           methods({"generateKey", "getUniqueKey", "findKeyForBitmap", "get", "addGraphic", "remove"})},
      {"brindlekit.graphics.frames.BkFrame", nullptr, readablesOf({"matrix", "blitMatrix", "tileMatrix"})},
      {"brindlekit.graphics.atlas.BkAtlas", nullptr, readablesOf({"_graphic"})},
      {"brindlekit.animation.BkAnimationController", nullptr, methods({"getFrameIndex", "findSpriteFrame"})},
      {"brindlekit.util.BkTimer", none, readablesOf({"manager"}) + methods({"update", "start", "cancel"})},
      {"brindlekit.util.BkSave", none, {reads("name", D()), reads("path", D())}},
      {"brindlekit.util.BkPath", nullptr, staticReadablesOf({"_point"})},
      {"brindlekit.tweens.BkTween", nullptr,
       readablesOf({"manager"}) + methods({"finish", "onEnd"}) + staticMethods({"tween", "num", "angle", "color"})},
      {"brindlekit.tweens.misc.VarTween", nullptr, methods({"tween", "initializeVars", "setStartValues"})},
      {"brindlekit.tweens.misc.NumTween", nullptr,
       readablesOf({"value", "_tweenFunction", "_start", "_range"}) + methods({"tween"})},
      {"brindlekit.tweens.misc.AngleTween", nullptr,
       readablesOf({"angle", "sprite", "_start", "_range"}) + methods({"tween"})},
      {"brindlekit.tweens.BkTweenManager", nullptr,
       methods({"tween", "num", "angle", "color", "add", "remove", "forEach", "completeTweensOf", "cancelTweensOf"})},
      {"brindlekit.util._BkSignal.BkBaseSignal", nullptr, readablesOf({"dispatch"}) + methods({"get_dispatch"})},
  };
}

// Sound, the built-in assets, input and the widgets.
std::vector<ClassRow> serviceInputAndWidgetRows() {
  // A sound's name is written and read back, while its underscored fields are merely read. Static
  // lookups, such as getByID on BkMouseButton, sit beside an instance getByID on BkTouchManager,
  // so check the kind before copying a row.
  return {
      {"brindlekit.system.BkSound", none,
       std::vector<MemberRow>{writable("name", D("tick"))} +
           readablesOf({"onComplete", "_sound", "_time", "_length", "_target", "_radius"}) +
           methods({"onFocus", "onFocusLost"})},
      {"brindlekit.system.BkSoundGroup", [] { return std::vector<D>{D(1)}; }, readablesOf({"sounds"})},
      {"brindlekit.system.frontEnds.SoundFrontEnd", nullptr,
       readablesOf({"list"}) + methods({"showSoundTray", "onFocus", "onFocusLost"})},
      {"brindlekit.system.ui.BkSoundTray", none, methods({"show", "update", "screenCenter"})},
      {"brindlekit.system.BkAssets", nullptr,
       staticReadablesOf({"FONT_DEFAULT", "FONT_DEBUGGER"}) + staticMethods({"getBitmapFromClass", "drawLogo"})},
      {"brindlekit.system.BkBGSprite", none, methods({"draw"})},
      {"brindlekit.input.keyboard.BkKeyboard", nullptr,
       methods({"update", "reset", "onFocus", "onFocusLost", "destroy"})},
      {"brindlekit.input.mouse.BkMouse", nullptr, methods({"set_visible"})},
      {"brindlekit.input.mouse.BkMouseButton", nullptr,
       readablesOf({"justPressedPosition", "justPressedTimeInTicks"}) + methods({"onDown", "onUp", "destroy"}) +
           staticMethods({"getByID"})},
      {"brindlekit.input.touch.BkTouchManager", nullptr, methods({"add", "getByID"})},
      {"brindlekit.input.touch.BkTouch", nullptr, readablesOf({"input"})},
      {"brindlekit.input.BkSwipe", nullptr, methods({"get_distance", "get_angle", "get_duration"})},
      {"brindlekit.text.BkText", nullptr,
       readablesOf({"_font"}) + methods({"get_width", "get_height", "set_color", "applyBorderStyle",
                                         "applyBorderTransparency", "applyFormats"})},
      {"brindlekit.ui.BkTypedButton", nullptr,
       readablesOf({"input"}) + methods({"set_status", "set_alpha", "set_x", "set_y", "updateButton",
                                         "checkMouseOverlap", "checkTouchOverlap", "checkInput", "updateStatus"})},
      {"brindlekit.tile.BkBaseTilemap", none,
       methods({"updateTile", "cacheGraphics", "initTileObjects", "updateMap", "computeDimensions",
                "getTileIndexByCoords", "getTileCoordsByIndex", "ray", "overlapsWithCallback", "setDirty",
                "tilemapOverlapsAtCallback"})},
  };
}

// Adds two shortcuts to the engine fixture so that the tests read like calls made from a script.
// Errors thrown by the runtime pass straight through them, which the EXPECT_THROW checks rely on.
class EngineMembersByName : public test::CoreTest {
 protected:
  // Registration comes after the base has redirected the store and set up the statics.
  void SetUp() override {
    CoreTest::SetUp();
    AddonsReflection::registerClasses();
  }
  // Wraps whatever the lookup returns, without checking it. A misspelt path therefore shows up in
  // the check that uses the value, not here.
  static D classNamed(const char* path) { return D(rt::Type::resolveClass(path)); }
  // The arguments are a vector by value, so a call can pass them as a braced list. For a static
  // operation the target is the class value, for others the instance.
  static D call(const D& target, const char* name, std::vector<D> args = {}) {
    return rt::Reflect::callMethod(target, name, args);
  }
};

TEST_F(EngineMembersByName, GameLoopObjectsSpritesCamerasAndGroups) { checkClasses(coreRows()); }
TEST_F(EngineMembersByName, GraphicsAnimationTimersTweensAndSignals) { checkClasses(graphicsAndUtilityRows()); }
TEST_F(EngineMembersByName, SoundAssetsInputAndWidgets) { checkClasses(serviceInputAndWidgetRows()); }

TEST_F(EngineMembersByName, ABitmapClassGivesItsGraphicKeyAndBitmap) {
  // A class whose instances are bitmaps, used below as the single input to three ways of getting
  // at its picture.
  const D arrow = classNamed("brindlekit.system.debug.GraphicArrowLeft");
  ASSERT_TRUE(arrow.isClass());
  const D frontEnd = classNamed("brindlekit.system.frontEnds.BitmapFrontEnd");
  // The key is the class's full path, so two classes with the same short name in different
  // packages keep different keys.
  EXPECT_EQ(call(frontEnd, "getKeyForClass", {arrow}).toString(), "brindlekit.system.debug.GraphicArrowLeft");
  const D bitmap = call(classNamed("brindlekit.system.BkAssets"), "getBitmapFromClass", {arrow});
  ASSERT_TRUE(bitmap.isInstance());
  // Being an instance is not enough, as any object would pass that; the cast gives null unless it
  // really is a bitmap.
  EXPECT_NE(dynamic_cast<display::BitmapData*>(bitmap.asInstance().get()), nullptr);
  const D graphic = call(classNamed("brindlekit.graphics.BkGraphic"), "fromClass", {arrow});
  ASSERT_TRUE(graphic.isInstance());
  // The graphic made from the class carries the same key that getKeyForClass gives. That agreement
  // is what lets a second request find the first graphic again.
  EXPECT_EQ(rt::Reflect::getProperty(graphic, "key").toString(), "brindlekit.system.debug.GraphicArrowLeft");
  // The same class twice is the one cached graphic.
  EXPECT_TRUE(call(classNamed("brindlekit.graphics.BkGraphic"), "fromClass", {arrow}) == graphic);
  // A class whose instances are no bitmaps, or no class at all, is refused.
  EXPECT_THROW(call(classNamed("brindlekit.graphics.BkGraphic"), "fromClass", {D("arrow")}), rt::Error);
  // A number has no class path to give, so the call must throw and not invent a key from the
  // value.
  EXPECT_THROW(call(frontEnd, "getKeyForClass", {D(3)}), rt::Error);
}

TEST_F(EngineMembersByName, ATextFillsAFormatWithItsBorderColourByName) {
  auto text = rt::make<BkText>(0, 0, 0, "label");
  // The top byte, 0x80, is there to be dropped: a text format's colour has no alpha, so just the
  // lower three bytes may arrive.
  text->set_borderColor(0x80123456u);
  auto format = rt::make<display::TextFormat>();
  const D target(text);
  // The format is filled in place. The value passed shares the object held by the local, which is
  // why the result can be read from format afterwards. With true as the second argument it is the
  // border colour that is written.
  call(target, "applyFormats", {D(format), D(true)});
  // Fatal, because the next line reads through the optional and an empty one has nothing to read.
  ASSERT_TRUE(format->color.has_value());
  // 0x80123456 without its top byte is 0x123456. Passing the number through unmasked would fail
  // here.
  EXPECT_EQ(*format->color, 0x123456u);
  // A string where the format object belongs must be refused by the call itself.
  EXPECT_THROW(call(target, "applyFormats", {D("format")}), rt::Error);
}

TEST_F(EngineMembersByName, TheGameTakesOnlyATrayClassForItsTray) {
  auto game = rt::make<BkGame>();
  const D target(game);
  // Nothing has been set yet, still the name gives the standard tray class. The check on the
  // native field below shows that the field is null at this point, so the read by name stands in
  // the default for null.
  EXPECT_TRUE(rt::Reflect::getProperty(target, "_customSoundTray") == classNamed("brindlekit.system.ui.BkSoundTray"));
  // A genuine class of the wrong kind: being a class is not enough, it has to be a tray.
  EXPECT_THROW(rt::Reflect::setProperty(target, "_customSoundTray", classNamed("brindlekit.BkSprite")), rt::Error);
  // The class's name as text is not looked up; just a class value is taken.
  EXPECT_THROW(rt::Reflect::setProperty(target, "_customSoundTray", D("BkSoundTray")), rt::Error);
  // Still null after two refused writes, so neither left anything behind. It is read natively
  // because a read by name would show the default and hide the difference.
  EXPECT_EQ(game->_customSoundTray, nullptr);
  rt::Reflect::setProperty(target, "_customSoundTray", classNamed("brindlekit.system.ui.BkSoundTray"));
  // An explicit write stores the class, even the one that was already the default. The field is
  // now the registry's own entry and no longer null.
  EXPECT_EQ(game->_customSoundTray, rt::ClassRegistry::instance().classOf<BkSoundTray>());
}

TEST_F(EngineMembersByName, TheTweenManagerMakesListsAndFinishesTweensByName) {
  // A manager of its own, so the counts below see just the tweens made here and not those of the
  // engine's shared one.
  auto made = rt::make<BkTweenManager>();
  const D manager(made);
  auto sprite = rt::make<BkSprite>();
  // Turns the sprite from 0 to 90 over a duration of 2. The number tween beside it has no sprite,
  // which is how completeTweensOf can pick one and leave the other.
  const D angle = call(manager, "angle", {D(sprite), D(0), D(90), D(2)});
  const D number = call(manager, "num", {D(1), D(5), D(1)});
  ASSERT_TRUE(angle.isInstance());
  ASSERT_TRUE(number.isInstance());
  // The tween must point back to the manager that was called, not to a shared default.
  EXPECT_TRUE(rt::Reflect::getProperty(angle, "manager") == manager);
  int seen = 0;
  // Kept in a variable because it is used for two rounds. The closure holds seen by reference, so
  // the counter must outlive it, and each round has to start from a known count.
  const std::vector<D> counting{D(rt::Function::closure([&seen](rt::Args) {
    ++seen;
    return D();
  }))};
  call(manager, "forEach", counting);
  EXPECT_EQ(seen, 2);
  // Completing the sprite's tweens runs the angle tween to its end.
  call(manager, "completeTweensOf", {D(sprite)});
  // No time has passed and no update was called, so the 90 can come only from completing the
  // tween.
  EXPECT_DOUBLE_EQ(sprite->angle, 90);
  // Finished, yet not gone: the last count below still finds this tween in the list.
  EXPECT_TRUE(rt::Reflect::getProperty(angle, "finished").asBool());
  // Removed by name, the number tween is no longer listed.
  call(manager, "remove", {number});
  // Without this the second round would go on from 2 and end at 3.
  seen = 0;
  call(manager, "forEach", counting);
  // Two tweens less the removed number tween leaves one, the completed angle tween. Completing
  // alone did not take it off the list.
  EXPECT_EQ(seen, 1);
}

TEST_F(EngineMembersByName, TheSpriteGroupInsertsAndMovesItsSpritesByName) {
  // Placed away from the origin so that a shift by the group's position can be seen. The sprites
  // start at 0, 0.
  auto group = rt::make<BkSpriteGroup>(10, 20, 0);
  const D target(group);
  auto first = rt::make<BkSprite>(0, 0);
  auto second = rt::make<BkSprite>(0, 0);
  call(target, "add", {D(first)});
  // Index 0 puts the second sprite in front of the first, which the order check below confirms.
  call(target, "insert", {D(0), D(second)});
  // Inserted sprites join at the group's position, as added ones do.
  EXPECT_DOUBLE_EQ(second->x, 10);
  // Fatal, because the next line indexes into the members.
  ASSERT_EQ(group->group->length, 2);
  // Compared by address: the group must hold the very sprite that was passed in.
  EXPECT_EQ(group->group->members->at(0).get(), second.get());
  // The setter gives back the new position, as a property write does in an expression.
  EXPECT_DOUBLE_EQ(call(target, "set_x", {D(30)}).toFloat(), 30);
  // The sprite stood at 0 + 10 = 10, and the group's move from 10 to 30 carries it along by 20.
  EXPECT_DOUBLE_EQ(first->x, 30);
}

// A value of the wrong kind written into an engine member by name is refused,
// naming the member, and the member keeps its value.
TEST_F(EngineMembersByName, WrongTypedWritesAreRefusedForEveryKindOfMember) {
  // Made at 4, 5 and not at 0, so that a refused write that reset x to zero would be noticed at
  // the end.
  auto sprite = rt::make<BkSprite>(4, 5);
  auto button = rt::make<BkSpriteGroup>(0, 0, 0);
  // One attempt: the object, the member to write and a value it must not accept. The target is
  // held as a value, so it keeps the object alive while the cases run.
  struct Case {
    D target;
    const char* member;
    D value;
  };
  // One case for each kind of conversion. Numbers and Bools do not stand in for each other: 7 is
  // refused for flipX and 1 for the optional pixelPerfectRender, though C++ itself would turn both
  // into true.
  const Case cases[] = {
      {D(sprite), "x", D("left")},                 // a number property
      {D(sprite), "color", D("pink")},             // a colour
      {D(sprite), "flipX", D(7)},                  // a Bool
      {D(sprite), "facing", D("up")},              // an Int
      {D(sprite), "pixelPerfectRender", D(1)},     // an optional Bool
      {D(sprite), "scrollFactor", D(2)},           // an object
      {D(button), "maxSize", D("many")},
  };
  // The same rule on text, gamepad, cursor and interface classes, which shows it does not depend
  // on the sprite's own setters. For the gamepad's model even a plain integer, 12345, is refused.
  const Case examples[] = {
      {D(rt::make<BkText>(0, 0, 0, "label")), "color", D("pink")},
      {D(rt::make<BkGamepad>(0, nullptr, BkGamepadModel::WII_REMOTE)), "model", D(12345)},
      {D(rt::make<BkUICursor>(nullptr)), "keysUp", D("W")},
      {D(rt::make<BkUI>(pugi::xml_node(), nullptr)), "_pointX", D("left")},
  };
  // Joined into one list so that both groups go through the same checks.
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.insert(all.end(), std::begin(examples), std::end(examples));
  for (const Case& c : all) {
    SCOPED_TRACE(std::string(c.member) + " <- " + c.value.toString());
    // Compared as text, because the members are of different kinds and share no native type.
    const std::string before = rt::Reflect::getProperty(c.target, c.member).toString();
    // Written as try and catch and not as EXPECT_THROW, since the message has to be read as well.
    // If the write is taken, ADD_FAILURE records it without leaving the loop, so the check after
    // it and the remaining cases still run.
    try {
      rt::Reflect::setProperty(c.target, c.member, c.value);
      ADD_FAILURE() << "taken";
    } catch (const rt::Error& e) {
      // The message must contain the member's name, so that whoever wrote the wrong value can tell
      // which write failed.
      EXPECT_NE(e.message().find(c.member), std::string::npos) << e.message();
    }
    // A setter that changed the member first and threw afterwards would be caught here.
    EXPECT_EQ(rt::Reflect::getProperty(c.target, c.member).toString(), before);
  }
  // Read natively once more, so the result does not rest on reads by name alone.
  EXPECT_DOUBLE_EQ(sprite->x, 4);
}

}  // namespace
}  // namespace brindlekit::testing::engine_members
