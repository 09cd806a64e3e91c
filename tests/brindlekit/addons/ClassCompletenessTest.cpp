// The engine's add-ons and system classes reachable by name with every
// member their documents list: the transitions, the trail, the typewriter
// text, the grid overlay, the scale modes, the version, the splash, the log
// styles, the pointer, the registry's services and the screen pass. A class
// that lands later gets a row here.
#include <gtest/gtest.h>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/ClassCompleteness.h"
#include "brindlekit/addons/AddonsReflection.h"
#include "brindlekit/addons/AddonsTestSupport.h"
#include "brindlekit/addons/transition/BkTransitionSprite.h"
#include "brindlekit/addons/transition/TransitionData.h"
#include "brindlekit/addons/transition/TransitionFade.h"
#include "brindlekit/effects/postprocess/PostProcess.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/BkVersion.h"
#include "brindlekit/system/debug/log/LogStyle.h"
#include "brindlekit/system/scaleModes/RatioScaleMode.h"
#include "runtime/AnonObject.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"

namespace brindlekit::testing {
namespace {

using D = rt::Dynamic;
using Args = std::function<std::vector<D>()>;

// Boxes fresh engine objects as dynamic values, so the tables below can pass them to constructors
// and property writes through reflection. Each table function returns one row per class: the
// registered name, a callable that gives the constructor arguments or nullptr, and the members
// expected on it. The tests hand a whole table to checkClasses; the hand-written tests further
// down check by name what a row cannot express, such as refused values and text that follows a
// changed static.
D point(double x = 0, double y = 0) { return D(rt::make<BkPoint>(x, y)); }
D sprite() { return D(rt::make<BkSprite>()); }
D data() { return D(rt::make<TransitionData>()); }
D list(std::vector<D> items) { return D(rt::make<rt::DynamicArray>(std::move(items))); }
// Sets the fields one at a time on a new anonymous object, which lets a row write an options
// structure such as tileData inline, with its values boxed like those of any other row.
D record(std::vector<std::pair<std::string, D>> fields) {
  auto object = rt::make<rt::AnonObject>();
  for (auto& [name, value] : fields) object->set(name, value);
  return D(object);
}
// Keeps only the function value of a temporary CountingFunction. The counting object is gone once
// this returns, so a row can check that a callback was stored but not how often it ran.
D aCallback() { return CountingFunction().value; }

// A member of a member, read by name.
std::function<D(const D&)> path(const char* first, const char* second) {
  // Both names are captured as raw pointers, so they must outlive the returned function; the
  // string literals passed here do. The inner read gives the object that the outer read works on:
  // path("offset", "x") fetches offset from the target and then x from that offset.
  return [first, second](const D& target) {
    return rt::Reflect::getProperty(rt::Reflect::getProperty(target, first), second);
  };
}

// The table is built on each call rather than held as a constant, so its sprites, rectangles and
// transition data are made inside the running test, after SetUp has started the engine. The reads
// rows name what the constructor arguments must give: "tiles", 0x11223344 and 0.25 come back as
// type, color and duration. The writable rows on those fields then use other values, so a write
// that did nothing can be told from one that was kept.
std::vector<ClassRow> transitionRows() {
  // A braced list cannot be an operand of +, so a row that appends methods(...) has to spell out
  // std::vector<MemberRow>. Rows without the append leave the type to ClassRow, and a new row can
  // take either form.
  return {
      {"brindlekit.addons.transition.TransitionData",
       [] { return std::vector<D>{D("tiles"), D(0x11223344), D(0.25)}; },
       {reads("type", D("tiles")), reads("duration", D(0.25)), reads("color", D(0x11223344)),
        writable("type", D("none")),
        writable("tileData", record({{"asset", D("tile")}, {"width", D(16)}, {"height", D(8)}, {"frameRate", D(30)}})),
        writable("color", D(0x55667788)), writable("duration", D(2.5)), writable("direction", point(0, 1)),
        writable("tweenOptions", record({{"onComplete", D()}, {"startDelay", D(0.5)}})),
        writable("region", D(rt::make<BkRect>(1, 2, 3, 4))), method("destroy")}},
      {"brindlekit.addons.transition.TransitionEffect", [] { return std::vector<D>{data()}; },
       std::vector<MemberRow>{writable("finishCallback", aCallback()), writable("finished", D(true)),
                              writable("_started", D(true)), writable("_endStatus", D(3)),
                              writable("_finalDelayTime", D(0.5)), writable("_data", data())} +
           methods({"start", "setStatus", "delayThenFinish", "onFinish", "destroy"})},
      {"brindlekit.addons.transition.TransitionFade", [] { return std::vector<D>{data()}; },
       std::vector<MemberRow>{writable("back", sprite()), writable("tweenStr", D("x")), writable("tweenStr2", D("y")),
                              writable("tweenValStart", D(-3.0)), writable("tweenValStart2", D(4.0)),
                              writable("tweenValEnd", D(5.0)), writable("tweenValEnd2", D(6.0))} +
           methods({"start", "setTweenValues", "makeSprite", "getGradient", "finishTween", "destroy"})},
      {"brindlekit.addons.transition.TransitionTiles",
       [] { return std::vector<D>{D(rt::make<TransitionData>("tiles", 0xFFFFFFFFu, 1.0, nullptr, nullptr,
                                                               rt::make<BkRect>(0, 0, 64, 64)))}; },
       std::vector<MemberRow>{writable("_grpSprites", D(rt::make<BkTypedGroup<BkTransitionSprite>>())),
                              writable("_isCenter", D(false))} +
           methods({"start", "setStatus", "update", "destroy"})},
      {"brindlekit.addons.transition.BkTransitionSprite", [] { return std::vector<D>{D(10), D(20), D(0.5)}; },
       std::vector<MemberRow>{reads("_delay", D(0.5)), reads("status", D(3)), writable("_delay", D(0.75)),
                              writable("_count", D(0.1)), writable("_starting", D(false)),
                              writable("_finished", D(true)), writable("status", D(1)), writable("_newStatus", D(0))} +
           methods({"start", "setStatus", "startStatus", "onFinishAnim", "onTime", "update"})},
      {"brindlekit.addons.transition.Transition", [] { return std::vector<D>{data()}; },
       // The callback is the effect's: writing it through the sub-state must reach the effect.
       std::vector<MemberRow>{readable("_effect"),
                              setterRuns("finishCallback", aCallback(),
                                         [](const D& t) { return D(path("_effect", "finishCallback")(t).isFunction()); },
                                         D(true)),
                              staticMethod("createEffect")} +
           methods({"start", "setStatus", "get_finishCallback", "set_finishCallback", "update", "destroy"})},
      {"brindlekit.addons.transition.BkTransitionableState", [] { return std::vector<D>{}; },
       std::vector<MemberRow>{staticWritable("defaultTransIn", data()), staticWritable("defaultTransOut", data()),
                              staticWritable("skipNextTransIn", D(true)), staticWritable("skipNextTransOut", D(true)),
                              writable("transIn", data()), writable("transOut", data()),
                              writable("transOutFinished", D(true)), readable("hasTransIn")} +
           methods({"transitionIn", "transitionOut", "finishTransIn", "finishTransOut"})},
  };
}

std::vector<ClassRow> effectRows() {
  return {
      {"brindlekit.addons.effects.BkTrail", [] { return std::vector<D>{sprite(), D(), D(4), D(24), D(0.3), D(0.069)}; },
       std::vector<MemberRow>{reads("_trailLength", D(4)), reads("delay", D(24)), reads("_difference", D(0.069)),
                              writable("target", sprite()), writable("delay", D(2)), writable("xEnabled", D(false)),
                              writable("yEnabled", D(false)), writable("rotationsEnabled", D(false)),
                              writable("scalesEnabled", D(false)), writable("framesEnabled", D(false)),
                              writable("_counter", D(1)), writable("_trailLength", D(2)), writable("_graphic", D("pic")),
                              writable("_transp", D(0.5)), writable("_difference", D(0.1)),
                              writable("_recentPositions", list({point(1, 2)})), writable("_recentAngles", list({D(1.5)})),
                              writable("_recentScales", list({point(2, 2)})), writable("_recentFrames", list({D(3)})),
                              writable("_recentFlipX", list({D(true)})), writable("_recentFlipY", list({D(false)})),
                              writable("_recentAnimations", list({D("idle"), D()})),
                              writable("_spriteOrigin", point(5, 5))} +
           methods({"increaseLength", "resetTrail", "changeGraphic", "changeValuesEnabled", "cacheValue", "update",
                    "destroy"})},
      {"brindlekit.addons.text.BkTypeText", [] { return std::vector<D>{D(240), D(500), D(300), D("Hello")}; },
       std::vector<MemberRow>{
           reads("_finalText", D("Hello")), reads("delay", D(0.05)), reads("cursorCharacter", D("|")),
           writable("delay", D(0.04)), writable("eraseDelay", D(0.01)), writable("showCursor", D(true)),
           writable("cursorCharacter", D("_")), writable("cursorBlinkSpeed", D(0.25)), writable("prefix", D("> ")),
           writable("autoErase", D(true)), writable("waitTime", D(2.0)), writable("paused", D(true)),
           writable("sounds", list({})), writable("useDefaultSound", D(true)), writable("finishSounds", D(true)),
           writable("skipKeys", list({D(32), D(13)})), writable("completeCallback", aCallback()),
           writable("eraseCallback", aCallback()), writable("_finalText", D("Bye")), writable("_timer", D(0.01)),
           writable("_waitTimer", D(0.5)), writable("_length", D(2)), writable("_typing", D(true)),
           writable("_erasing", D(true)), writable("_waiting", D(true)), writable("_cursorTimer", D(0.2)),
           writable("_typingVariation", D(true)), writable("_typeVarPercent", D(0.3)), readable("_sound"),
           staticWritable("helperString", D("typed"))} +
           methods({"start", "skip", "erase", "resetText", "setTypingVariation", "insertBreakLines", "loadDefaultSound",
                    "onComplete", "onErased"})},
      {"brindlekit.addons.display.BkGridOverlay", nullptr, staticMethods({"create", "createGrid", "overlay"})},
  };
}

// Several rows here write statics: the version's sha, the splash's nextState and muted, the five
// log style presets, and VERSION and scaleMode on BkG. Statics outlive the test, and later tests
// in this suite count on the usual values, such as a NORMAL preset equal to a plain style and a
// VERSION that reads 4.9.0. A new static row must therefore not leave its value behind for them.
std::vector<ClassRow> systemRows() {
  // Right-aligned on a 300 pixel window, a 100 pixel game sits at x = 200:
  // the alignment's setter recomputes the offset, a plain store would not.
  const auto offsetX = path("offset", "x");
  // Row order matters in the first entry. The alignment's expected 200 is 300 - 100, taken from
  // the deviceSize and gameSize written above it, and offset is set to a zero point just before,
  // so the 200 has to come from the setter. Moving the setterRuns row up, or changing either
  // width, changes the expected number. The log style entry passes eight arguments and then writes
  // a different value to every one of those fields.
  return {
      {"brindlekit.system.scaleModes.BaseScaleMode", [] { return std::vector<D>{}; },
       std::vector<MemberRow>{readable("scale"), writable("deviceSize", point(300, 100)),
                              writable("gameSize", point(100, 100)), writable("scale", point(1, 1)),
                              writable("offset", point()), setterRuns("horizontalAlign", D(2), offsetX, D(200)),
                              writable("verticalAlign", D(0))} +
           methods({"onMeasure", "updateGameSize", "updateDeviceSize", "updateScaleOffset", "updateOffsetX",
                    "updateOffsetY", "updateGamePosition", "set_horizontalAlign", "set_verticalAlign"})},
      {"brindlekit.system.scaleModes.RatioScaleMode", [] { return std::vector<D>{D(true)}; },
       {reads("fillScreen", D(true)), writable("fillScreen", D(false)), reads("horizontalAlign", D(1)),
        method("updateGameSize")}},
      {"brindlekit.system.BkVersion", [] { return std::vector<D>{D(1), D(2), D(3)}; },
       {reads("minor", D(2)), writable("major", D(7)), writable("minor", D(8)), writable("patch", D(9)),
        staticWritable("sha", D("0123456789")), method("toString")}},
      {"brindlekit.system.BkSplash", [] { return std::vector<D>{}; },
       std::vector<MemberRow>{readable("_sprite"), readable("_gfx"), readable("_text"), readable("_times"),
                              readable("_colors"), readable("_functions"), writable("_curPart", D(2)),
                              writable("_cachedBgColor", D(0x00112233)), writable("_cachedTimestep", D(false)),
                              writable("_cachedAutoPause", D(false)), staticWritable("nextState", aCallback()),
                              staticWritable("muted", D(true))} +
           methods({"create", "destroy", "onResize", "timerCallback", "onComplete", "drawUmber", "drawBrown",
                    "drawAmber", "drawOchre", "drawCream"})},
      {"brindlekit.system.debug.log.LogStyle",
       [] { return std::vector<D>{D("> "), D("123456"), D(14), D(true), D(false), D(true), D("beep"), D(true)}; },
       {reads("prefix", D("> ")), reads("size", D(14)), reads("underlined", D(true)), reads("errorSound", D("beep")),
        reads("openConsole", D(true)), writable("prefix", D("[X] ")), writable("color", D("ABCDEF")),
        writable("size", D(20)), writable("bold", D(false)), writable("italic", D(true)),
        writable("underlined", D(false)), writable("errorSound", D()), writable("openConsole", D(false)),
        writable("callbackFunction", aCallback()), staticWritable("NORMAL", D(rt::make<LogStyle>())),
        staticWritable("WARNING", D(rt::make<LogStyle>())), staticWritable("ERROR", D(rt::make<LogStyle>())),
        staticWritable("NOTICE", D(rt::make<LogStyle>())), staticWritable("CONSOLE", D(rt::make<LogStyle>()))}},
      {"brindlekit.input.BkPointer", [] { return std::vector<D>{}; },
       std::vector<MemberRow>{reads("x", D(0)), writable("x", D(120)), writable("y", D(45)), writable("screenX", D(3)),
                              writable("screenY", D(4)), writable("_globalScreenX", D(5)),
                              writable("_globalScreenY", D(6)), staticWritable("_cachedPoint", point())} +
           methods({"getWorldPosition", "getScreenPosition", "getPositionInCameraView", "getPosition", "overlaps",
                    "setGlobalScreenPositionUnsafe", "toString", "updatePositions"})},
      {"brindlekit.BkG", nullptr,
       {staticWritable("VERSION", D(rt::make<BkVersion>(1, 0, 0))),
        staticWritable("scaleMode", D(rt::make<RatioScaleMode>(true))), staticMethod("resizeWindow"),
        staticMethod("addPostProcess"), staticMethod("removePostProcess")}},
      {"brindlekit.effects.postprocess.PostProcess", [] { return std::vector<D>{D("void main() {}")}; },
       std::vector<MemberRow>{writeOnly("to", D(rt::make<PostProcess>()))} +
           methods({"enable", "capture", "rebuild", "update", "render", "setUniform", "set_to"})},
  };
}

// Gives each test a started engine with the classes registered by name. There is no TearDown here,
// so the one inherited from EngineTest does all the cleaning up.
class ClassCompletenessTest : public addons_test::EngineTest {
 protected:
  // The test framework calls this before every single test, so the registration below is repeated
  // within one process and must bear being run again on classes it has already registered.
  void SetUp() override {
    EngineTest::SetUp();
    AddonsReflection::registerClasses();
  }
};

// Each table has its own test, so a failing class is reported under its group and the other tables
// still run.
TEST_F(ClassCompletenessTest, TransitionsByName) { checkClasses(transitionRows()); }

TEST_F(ClassCompletenessTest, TrailTypewriterTextAndGridByName) { checkClasses(effectRows()); }

// The trail area, skewed sprite and wave effect.
TEST_F(ClassCompletenessTest, TrailAreaSkewedSpriteAndWaveByName) {
  // These rows only touch members that need a check of their own. The wave effect is built with no
  // arguments at all and must then show _pixels as a readable member whose value is null.
  checkClasses({
      {"brindlekit.addons.effects.BkTrailArea", nullptr, {readable("_areaPixels")}},
      {"brindlekit.addons.effects.BkSkewedSprite", [] { return std::vector<D>{D(1), D(2)}; },
       {readable("transformMatrix"), readable("_skewMatrix"), method("isSimpleRender"),
        method("drawComplex")}},
      {"brindlekit.addons.effects.chainable.BkWaveEffect", [] { return std::vector<D>{}; }, {reads("_pixels", D())}},
  });
}

// The trail area's blend mode goes by its name; the wave's mode and
// direction take only the values there are, when made and when written.
TEST_F(ClassCompletenessTest, TrailBlendModeAndWaveModesByName) {
  // The ninth argument is the blend mode, given as the text "add". Reading the property must give
  // that same name back, not a number or an internal value.
  const D area = rt::Type::createInstance(rt::Type::resolveClass("brindlekit.addons.effects.BkTrailArea"),
                                          {{D(0), D(0), D(8), D(8), D(0.8), D(2), D(false), D(false), D("add")}});
  EXPECT_EQ(rt::Reflect::getProperty(area, "blendMode").toString(), "add");
  // Null is a legal blend mode and must read back as null, not as some default name. The write of
  // "multiply" after it shows that a cleared mode can be set again.
  rt::Reflect::setProperty(area, "blendMode", D());
  EXPECT_TRUE(rt::Reflect::getProperty(area, "blendMode").isNull());
  rt::Reflect::setProperty(area, "blendMode", D("multiply"));
  EXPECT_EQ(rt::Reflect::getProperty(area, "blendMode").toString(), "multiply");
  // The argument list is made from a pointer and a count, so the value sits in a named array that
  // stays alive for the whole call.
  const D widths[] = {D(12)};
  // The setter called as a method must return the value it was given. A setter that merely echoed
  // its argument would pass this line, which is why the getter and the _width field are both read
  // afterwards and must hold 12 too.
  EXPECT_EQ(rt::Reflect::callMethod(area, "set_width", rt::Args(widths, 1)).toFloat(), 12);
  EXPECT_EQ(rt::Reflect::callMethod(area, "get_width", {}).toFloat(), 12);
  EXPECT_EQ(rt::Reflect::getProperty(area, "_width").toFloat(), 12);

  // Kept in a variable because the class is used twice: once for a valid effect and once for a
  // construction that must fail.
  const rt::ClassInfo* wave = rt::Type::resolveClass("brindlekit.addons.effects.chainable.BkWaveEffect");
  // The first argument is the mode (2) and the last one the direction (1). They differ, so
  // swapping the two in the constructor would fail the next two checks.
  const D effect = rt::Type::createInstance(wave, {{D(2), D(10), D(0.5), D(3), D(5), D(1)}});
  EXPECT_EQ(rt::Reflect::getProperty(effect, "mode").toInt(), 2);
  EXPECT_EQ(rt::Reflect::getProperty(effect, "direction").toInt(), 1);
  // 3 and -1 are numbers outside the accepted values and "END" is a text, which must be refused as
  // well instead of being converted. Each is tried on both properties, and the value is streamed
  // into the message because all three share the same two lines.
  for (const D& wrong : {D(3), D(-1), D("END")}) {
    EXPECT_THROW(rt::Reflect::setProperty(effect, "mode", wrong), rt::Error) << wrong.toString();
    EXPECT_THROW(rt::Reflect::setProperty(effect, "direction", wrong), rt::Error) << wrong.toString();
  }
  EXPECT_EQ(rt::Reflect::getProperty(effect, "mode").toInt(), 2) << "a refused mode changes nothing";
  // The constructor has to apply the same check as the setter. 7 is the only argument and so lands
  // on the mode; without the check an effect could start in a state that a write would have
  // refused.
  EXPECT_THROW(rt::Type::createInstance(wave, {{D(7)}}), rt::Error);
  // A valid write still works after the refusals, so the errors above left the effect usable.
  rt::Reflect::setProperty(effect, "mode", D(1));
  EXPECT_EQ(rt::Reflect::getProperty(effect, "mode").toInt(), 1);
}

TEST_F(ClassCompletenessTest, ScaleModesVersionSplashLogStylesPointerRegistryAndScreenPassByName) {
  checkClasses(systemRows());
}

// The version's text form by name follows its numbers and the revision.
TEST_F(ClassCompletenessTest, VersionTextByName) {
  // The numbers belong to this instance, while the revision is a static shared by all versions.
  // That is why the text below changes although nothing is written to the instance again.
  const D version = rt::Type::createInstance(rt::Type::resolveClass("brindlekit.system.BkVersion"), {{D(1), D(2), D(3)}});
  // Boxing the class itself, rather than an instance, is what lets setProperty reach the static
  // sha.
  const D versionClass(rt::Type::resolveClass("brindlekit.system.BkVersion"));
  // Calls toString anew each time. A text stored once would not show the later changes of the
  // revision.
  const auto text = [&] { return rt::Reflect::callMethod(version, "toString", {}).toString(); };
  EXPECT_EQ(text(), "Brindlekit 1.2.3");
  rt::Reflect::setProperty(versionClass, "sha", D("0123456789"));
  // Only the first seven characters of the revision are shown: "0123456789" becomes "0123456", set
  // off from the numbers by an @.
  EXPECT_EQ(text(), "Brindlekit 1.2.3@0123456");
  rt::Reflect::setProperty(versionClass, "sha", D("abc"));
  // A revision shorter than seven characters is used whole, so the cut must not read past its end.
  EXPECT_EQ(text(), "Brindlekit 1.2.3@abc");
  // Written once more because the static is shared: the registry's own version, read next, is
  // expected without an @ part, and "abc" would otherwise show up in it.
  rt::Reflect::setProperty(versionClass, "sha", D(""));
  // Here toString is read as a property and gives a function value, which is then called with an
  // empty argument list. The function must therefore carry its version with it, since the call
  // names none. This is a different route from callMethod above, and it must give the text of
  // BkG's version, not that of 1.2.3.
  EXPECT_EQ(rt::Reflect::getProperty(rt::Reflect::getProperty(D(rt::Type::resolveClass("brindlekit.BkG")), "VERSION"),
                                     "toString")
                .asFunction()
                ->call({})
                .toString(),
            "Brindlekit 4.9.0");
}

// A log style made by name with no arguments equals NORMAL in every field.
TEST_F(ClassCompletenessTest, PlainLogStyleByNameEqualsNormal) {
  const rt::ClassInfo* styleClass = rt::Type::resolveClass("brindlekit.system.debug.log.LogStyle");
  // With no arguments every field comes from the constructor's defaults, which is what the
  // comparison below is about.
  const D plain = rt::Type::createInstance(styleClass, {});
  const D normal = rt::Reflect::getProperty(D(styleClass), "NORMAL");
  // The field names are listed by hand, so a field added to the style has to be added here or its
  // default goes unchecked. Values are compared in their text form, which lets one line serve
  // strings, numbers, flags and nulls alike.
  for (const char* field : {"prefix", "color", "size", "bold", "italic", "underlined", "errorSound", "openConsole",
                            "callbackFunction"}) {
    // Adds the field's name to a failure; all nine comparisons come from the same line and could
    // not be told apart without it.
    SCOPED_TRACE(field);
    EXPECT_EQ(rt::Reflect::getProperty(plain, field).toString(), rt::Reflect::getProperty(normal, field).toString());
  }
  // The other presets must differ from NORMAL. Without this check, presets that were all plain
  // styles would pass the loop above.
  EXPECT_EQ(rt::Reflect::getProperty(rt::Reflect::getProperty(D(styleClass), "WARNING"), "prefix").toString(),
            "[WARNING] ");
}

// A trail follows its target from construction on: made by name without one
// it is refused with an error instead of failing on the missing sprite.
TEST_F(ClassCompletenessTest, TrailWithoutTargetIsRefusedByName) {
  const rt::ClassInfo* trail = rt::Type::resolveClass("brindlekit.addons.effects.BkTrail");
  // Stops the test if the name does not resolve. Otherwise an error about the missing class could
  // pass for the refusal that is tested below.
  ASSERT_NE(trail, nullptr);
  EXPECT_THROW(rt::Type::createInstance(trail, {}), rt::Error);
  // A null target is passed on purpose here, while the line above leaves the argument out. Both
  // must end in the same error, because either way there is no sprite to follow.
  EXPECT_THROW(rt::Type::createInstance(trail, {{D()}}), rt::Error);
}

}  // namespace
}  // namespace brindlekit::testing
