// The engine's core, graphics, math, tween, sound and input classes reached
// by name with every member their documents list: found, made by name where
// they can be, every member read (or written back, with its setter's effect
// checked where it has one) and every operation fetched as a function value.
// A member left out of registration fails its class's row.
#include <gtest/gtest.h>

#include <vector>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/addons/AddonsReflection.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/tweens/BkTween.h"
#include "display/BitmapData.h"
#include "runtime/DynamicArray.h"
#include "runtime/EnumInfo.h"
#include "runtime/Type.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "tests/brindlekit/ClassCompleteness.h"
#include "tests/brindlekit/core/CoreTestSupport.h"

namespace brindlekit::testing {
namespace {

using D = rt::Dynamic;

// Gives an empty argument list, which is not the same as the nullptr other rows pass: this one can
// be called and says the class is made from no arguments, while nullptr leaves the row with
// nothing to make an instance from.
std::vector<D> noArguments() { return {}; }
// Supplies a value to store in callback members. Just the function value survives the return; the
// temporary it is read from is gone by then, so the rows use it for writing and reading back, not
// for counting calls.
D aFunction() { return CountingFunction().value; }
// Makes a real camera, so this may run only once the fixture has set up the engine. That holds
// because the row tables are functions called from the test bodies and not static data built at
// program start.
D aCamera() { return D(rt::make<BkCamera>(0, 0, 64, 32)); }
// Wraps native values as the runtime's own array type, for a member that holds an array. The
// vector is taken by value and moved in, so the caller's braces are enough.
D list(std::vector<D> items) { return D(rt::make<rt::DynamicArray>(std::move(items))); }
// Reads a second member inside the setterRuns checks, where writing one property must show up in
// another.
D member(const D& target, const char* name) { return rt::Reflect::getProperty(target, name); }

// Turns a plain list of names into rows that ask for nothing but a read, in the order given. The
// pointers come from string literals, which live as long as the program, so a row may keep them.
// Use reads or writable instead when the value itself matters.
std::vector<MemberRow> readables(std::initializer_list<const char*> names) {
  std::vector<MemberRow> rows;
  for (const char* name : names) rows.push_back(readable(name));
  return rows;
}
// The same for members that sit on the class and not on an instance, so it also suits rows whose
// class is never made, such as brindlekit.BkG. A static member listed through readables would be
// looked for in the wrong place.
std::vector<MemberRow> staticReadables(std::initializer_list<const char*> names) {
  std::vector<MemberRow> rows;
  for (const char* name : names) rows.push_back(staticReadable(name));
  return rows;
}

// A row is a class path, a callable giving the constructor arguments or nullptr, and the member
// rows joined with +. The left operand is spelled std::vector<MemberRow>{...} where it is written
// out, because a bare braced list cannot be an operand of +. A new member belongs in the helper
// that matches its kind: instance or static, value or operation.
std::vector<ClassRow> objectRows() {
  // Constructor values are chosen so that a mix-up shows: BkObject gets 1, 2, 3, 4 and must read x
  // as 1 and width as 3, and BkSubState must hand 0x11223344 on to _bgColor. The read of x stands
  // ahead of the write of 7, so in row order it sees the constructor's value. For solid the proof
  // is elsewhere: writing false must leave allowCollisions at 0, which shows the setter ran and
  // did more than store a flag.
  return {
      {"brindlekit.BkBasic", noArguments,
       std::vector<MemberRow>{readable("ID"), writable("active", D(false)), writable("visible", D(false)),
                              writable("alive", D(false)), writable("exists", D(false)),
                              writable("brindlekitType", D(3)), reads("_cameras", D()), writable("camera", aCamera()),
                              readable("cameras"), staticWritable("idEnumerator", D(40))} +
           methods({"destroy", "kill", "revive", "update", "draw", "set_visible", "set_active", "set_exists",
                    "set_alive", "set_camera", "get_camera", "set_cameras", "get_cameras", "toString"})},
      {"brindlekit.group.BkTypedGroup", nullptr,
       readables({"maxSize", "length", "members", "memberAdded", "memberRemoved", "_memberAdded", "_memberRemoved",
                  "_marker"}) +
           methods({"set_maxSize", "add", "insert", "remove", "replace", "recycle", "sort", "getFirstAvailable",
                    "getFirstNull", "getFirstExisting", "getFirstAlive", "getFirstDead", "countLiving", "countDead",
                    "getRandom", "iterator", "forEach", "forEachAlive", "forEachDead", "forEachExists",
                    "forEachOfType", "clear"}) +
           staticMethods({"overlaps", "resolveGroup"})},
      {"brindlekit.group.BkTypedGroupIterator", nullptr, methods({"hasNext", "next"})},
      {"brindlekit.BkObject", [] { return std::vector<D>{D(1), D(2), D(3), D(4)}; },
       std::vector<MemberRow>{reads("x", D(1)), reads("width", D(3)), writable("x", D(7)), writable("angle", D(30)),
                              writable("moves", D(false)), writable("immovable", D(true)), readable("path"),
                              setterRuns("solid", D(false), [](const D& t) { return member(t, "allowCollisions"); },
                                         D(0))} +
           methods({"initVars", "getBoundingBox", "isPixelPerfectRender", "set_path", "get_solid", "set_solid",
                    "setPosition", "setSize", "reset", "getPosition", "getMidpoint", "getHitbox", "isOnScreen",
                    "screenCenter", "hurt", "isTouching", "justTouched"})},
      {"brindlekit.BkState", [] { return std::vector<D>{D(0)}; },
       readables({"subStateOpened", "subStateClosed", "_subStateOpened", "_subStateClosed", "subState"}) +
           methods({"get_bgColor", "set_bgColor", "switchTo", "create", "openSubState", "closeSubState",
                    "resetSubState", "tryUpdate"})},
      {"brindlekit.BkSubState", [] { return std::vector<D>{D(0x11223344)}; },
       std::vector<MemberRow>{reads("_bgColor", D(0x11223344)), writable("openCallback", aFunction()),
                              writable("closeCallback", aFunction()), reads("_parentState", D()),
                              readable("_bgSprite"), method("close")}},
      {"brindlekit.BkGame", nullptr,
       readables({"_initialState", "_filters", "_inputContainer", "soundTray", "getTimer"}) +
           methods({"setFilters", "onEnterFrame", "getTicks", "resizeGame"})},
      {"brindlekit.BkG", nullptr,
       staticReadables({"gamepads", "renderMethod", "updateFramerate", "drawFramerate"}) +
           staticMethods({"set_updateFramerate", "set_drawFramerate", "initRenderMethod", "switchState"})},
  };
}

// Covers the drawn classes. Sprite, camera and sprite group come with constructor arguments, while
// the draw items pass nullptr. The long list of static transforms on the sprite group is kept
// apart from its set_ operations, because the first are fetched from the class and the second from
// an instance.
std::vector<ClassRow> spriteAndCameraRows() {
  // Most of the camera's _fx members are plain state, so a write and a read back is enough for
  // them. The zoom is different: writing 2 must make scaleX read 2, so storing the number without
  // running the setter would fail the row. Its set_zoom is listed as well, since reaching the
  // property and fetching the operation by name are separate registrations.
  return {
      {"brindlekit.BkSprite", noArguments,
       readables({"framePixels", "_frameGraphic", "_frame", "_halfSize", "_facingFlip", "_matrix", "_flashPoint",
                  "_flashRect", "_flashRect2", "_flashPointZero"}) +
           std::vector<MemberRow>{writable("_sinAngle", D(0.5)), writable("_cosAngle", D(0.25)),
                                  writable("_angleChanged", D(false))} +
           methods({"graphicLoaded", "setFrames", "resetHelpers", "resetSize", "resetFrameSize",
                    "resetSizeFromFrame", "resetFrame", "checkFlipX", "checkFlipY", "updateAnimation",
                    "updateColorTransform"})},
      {"brindlekit.BkCamera", [] { return std::vector<D>{D(0), D(0), D(64), D(32), D(1)}; },
       readables({"buffer", "_flashBitmap", "_fill", "_scrollRect", "screen", "_flashRect", "_flashPoint",
                  "_blitMatrix", "_filters", "_flashOffset", "_lastTargetPosition", "_scrollTarget",
                  "_helperMatrix", "_helperPoint", "_headOfDrawStack", "_currentDrawItem", "_headTiles",
                  "_headTriangles"}) +
           std::vector<MemberRow>{writable("_useBlitMatrix", D(true)), writable("_fxFlashColor", D(0x00FF00)),
                                  writable("_fxFlashDuration", D(0.5)), writable("_fxFlashAlpha", D(0.25)),
                                  writable("_fxFlashComplete", aFunction()), writable("_fxFadeColor", D(7)),
                                  writable("_fxFadeDuration", D(2)), writable("_fxFadeIn", D(true)),
                                  writable("_fxFadeComplete", aFunction()), writable("_fxFadeCompleted", D(false)),
                                  writable("_fxFadeAlpha", D(0.75)), writable("_fxShakeIntensity", D(0.1)),
                                  writable("_fxShakeDuration", D(1.5)), writable("_fxShakeComplete", aFunction()),
                                  writable("_fxShakeAxes", D(1)),
                                  setterRuns("zoom", D(2), [](const D& t) { return member(t, "scaleX"); }, D(2)),
                                  staticReadable("_defaultCameras"), staticReadable("_storageTilesHead")} +
           methods({"calcOffsetX", "transformRect", "transformPoint", "transformVector", "transformObject",
                    "updateFlashSpritePosition", "updateFlashOffset", "updateScrollRect",
                    "updateInternalSpritePositions", "updateBlitMatrix", "updateFollow", "set_x", "set_y",
                    "set_width", "set_height", "set_zoom", "set_alpha", "set_angle", "set_color",
                    "set_antialiasing", "set_followLerp"})},
      {"brindlekit.group.BkSpriteGroup", [] { return std::vector<D>{D(0), D(0), D(4)}; },
       std::vector<MemberRow>{writable("_skipTransformChildren", D(true)), readable("_sprites")} +
           methods({"initVars", "pixelsOverlapPoint", "set_alpha", "set_facing", "set_flipX", "set_flipY",
                    "set_moves", "set_immovable", "set_solid", "set_color", "set_blend", "set_clipRect",
                    "set_active", "set_alive", "set_exists", "set_camera"}) +
           staticMethods({"xTransform", "yTransform", "angleTransform", "alphaTransform", "directAlphaTransform",
                          "facingTransform", "flipXTransform", "flipYTransform", "movesTransform",
                          "pixelPerfectTransform", "gColorTransform", "blendTransform", "immovableTransform",
                          "visibleTransform", "activeTransform", "solidTransform", "aliveTransform",
                          "existsTransform", "cameraTransform", "camerasTransform", "offsetTransform",
                          "originTransform", "scaleTransform", "scrollFactorTransform", "clipRectTransform"})},
      {"brindlekit.graphics.tile.BkDrawBaseItem", nullptr,
       readables({"next", "graphics", "antialiasing", "colored", "hasColorOffsets", "blending", "blend", "type"}) +
           std::vector<MemberRow>{staticMethod("blendToInt"), staticReadable("drawCalls")}},
      {"brindlekit.graphics.tile.BkDrawQuadsItem", nullptr,
       readables({"nextTyped", "shader", "rects", "transforms", "alphas", "colorMultipliers", "colorOffsets"})},
      {"brindlekit.graphics.tile.BkDrawTrianglesItem", nullptr,
       readables({"nextTyped", "vertices", "indices", "uvtData", "colors", "verticesPosition", "indicesPosition",
                  "colorsPosition", "bounds"}) +
           std::vector<MemberRow>{method("addTriangles"), staticMethod("inflateBounds")}},
  };
}

// Mixes classes made with arguments and helpers reached through their static members. BkPoint and
// BkRect are listed here for their instance operations and again in frontEndAssetAndPoolRows for
// their static pools, so a change to either class may touch both tables.
std::vector<ClassRow> graphicAndMathRows() {
  // Builds a new 4 by 4 bitmap at each call. The graphic's row captures this lambda by value,
  // because the row outlives this function: a capture by reference would point at a dead local by
  // the time the arguments are asked for.
  auto bitmap = [] { return D(rt::make<display::BitmapData>(4, 4, true, 0u)); };
  // A fresh graphic must report a _useCount of 0, a _destroyOnNoUse of true and no _imageFrame.
  // BkCallbackPoint is made from three nulls, so the functions written afterwards cannot be
  // confused with what the constructor was given. In the BkRandom row _twoPI is written as 6.5,
  // which is not twice pi (about 6.283), so reading 6.5 back shows that the write landed. The
  // array written to _arrayFloatHelper goes to the class, not to the instance the row makes.
  return {
      {"brindlekit.graphics.BkGraphic", [bitmap] { return std::vector<D>{D("tolp-tile"), bitmap(), D(false)}; },
       std::vector<MemberRow>{reads("assetsClass", D()), readable("frameCollections"),
                              readable("frameCollectionTypes"), reads("_imageFrame", D()), reads("_useCount", D(0)),
                              reads("_destroyOnNoUse", D(true)), method("get_canBeDumped")}},
      {"brindlekit.system.frontEnds.BitmapFrontEnd", nullptr,
       readables({"maxTextureSize", "whitePixel", "_cache", "_whitePixel", "_lastUniqueKeyIndex"}) +
           methods({"get_maxTextureSize", "get_whitePixel", "add", "create", "get", "checkCache", "addGraphic",
                    "findKeyForBitmap", "generateKey", "getUniqueKey", "removeKey", "remove", "removeByKey",
                    "removeIfNoUse", "clearCache", "clearUnused", "reset", "dumpCache", "undumpCache"}) +
           std::vector<MemberRow>{staticMethod("getKeyWithSpacesAndBorders")}},
      {"brindlekit.graphics.frames.BkFrame", nullptr, readables({"point1", "point2"})},
      {"brindlekit.graphics.atlas.BkAtlas", nullptr, readables({"_tempStorage"})},
      {"brindlekit.math.BkPoint", [] { return std::vector<D>{D(1), D(2)}; },
       methods({"copyFromFlash", "copyToFlash", "addToFlash", "subtractFromFlash", "transform"})},
      {"brindlekit.math.BkRect", [] { return std::vector<D>{D(1), D(2), D(3), D(4)}; },
       methods({"copyFromFlash", "copyToFlash"})},
      {"brindlekit.math.BkCallbackPoint", [] { return std::vector<D>{D(), D(), D()}; },
       {writable("_setXCallback", aFunction()), writable("_setYCallback", aFunction()),
        writable("_setXYCallback", aFunction())}},
      {"brindlekit.math.BkRandom", [] { return std::vector<D>{D(7)}; },
       {writable("_hasFloatNormalSpare", D(true)), writable("_floatNormalRand1", D(0.5)),
        writable("_floatNormalRand2", D(-0.5)), writable("_twoPI", D(6.5)), writable("_floatNormalRho", D(0.3)),
        staticWritable("_arrayFloatHelper", list({D(1.5), D(2.5)}))}},
      {"brindlekit.util.BkCollision", nullptr, staticReadables({"matrixA", "matrixB", "testMatrix", "flashRect"})},
      {"brindlekit.math.BkMath", nullptr, staticMethods({"pointInRectangle"})},
      {"brindlekit.util.BkGradient", nullptr, staticMethods({"createGradientMatrix", "overlayGradientOnBkSprite"})},
      {"brindlekit.util.BkSpriteUtil", nullptr, staticReadables({"flashGfxSprite", "flashGfx"})},
  };
}

// Covers objects whose work spreads over time or that call back later, checked here at rest: no
// row advances a tween or a timer. How tweens behave once a manager holds them is tested in
// EngineMembersByNameTest.cpp.
std::vector<ClassRow> tweenTimerSaveAndSignalRows() {
  // Writing 0.5 to startDelay must show in _delayToUse, so the setter has to pass the delay on and
  // not just keep it. In the signal handler's row dispatchOnce is first read as false, the second
  // constructor argument, and then written as true; keep that order, or the read would no longer
  // speak for the constructor. BkTween is made from two nulls, so it has neither of its two
  // arguments to lean on.
  return {
      {"brindlekit.tweens.BkTween", [] { return std::vector<D>{D(), D()}; },
       std::vector<MemberRow>{readable("_chainedTweens"), reads("_nextTweenInChain", D()),
                              setterRuns("startDelay", D(0.5), [](const D& t) { return member(t, "_delayToUse"); },
                                         D(0.5))} +
           methods({"set_startDelay", "set_loopDelay", "get_percent", "set_percent", "set_type", "set_active",
                    "addChainedTween", "setVarsOnEnd", "processTweenChain", "doNextTween", "setChain",
                    "isTweenOf"}) +
           staticMethods({"resolveTweenOptions", "linearMotion", "quadMotion", "cubicMotion", "circularMotion",
                          "linearPath", "quadPath"})},
      {"brindlekit.tweens.misc.VarTween", nullptr, readables({"_object", "_properties", "_propertyInfos"})},
      {"brindlekit.tweens.BkTweenManager", nullptr,
       std::vector<MemberRow>{readable("_tweens")} +
           methods({"forEachTweensOf", "linearMotion", "quadMotion", "cubicMotion", "circularMotion", "linearPath",
                    "quadPath"})},
      {"brindlekit.util.BkTimer", [] { return std::vector<D>{D()}; }, methods({"onLoopFinished"})},
      {"brindlekit.util.BkSave", noArguments,
       {reads("_sharedObject", D()), writable("_onComplete", aFunction()), method("onDone"),
        staticMethod("getLocal")}},
      {"brindlekit.util._BkSignal.BkSignal1", noArguments, readables({"handlers", "pendingRemove"})},
      {"brindlekit.util._BkSignal.BkSignalHandler", [] { return std::vector<D>{aFunction(), D(false)}; },
       {reads("dispatchOnce", D(false)), writable("listener", aFunction()), writable("dispatchOnce", D(true)),
        writable("spent", D(true)), method("destroy")}},
  };
}

// Covers sound and the input devices. Apart from BkSound the rows pass nullptr, so they list names
// without expecting particular values; the sound's row also pins what a newly made sound reports.
std::vector<ClassRow> soundAndInputRows() {
  // A new sound must read _volume as 1, _paused as false and both _channel and _transform as null,
  // which means nothing has been loaded or played. The volume check comes after those reads and
  // writes 0.5, expecting _volume to follow; placed earlier, it could spoil the read of 1. BkInput
  // lists its state both as properties, such as justPressed, and as getters, such as
  // get_justPressed, because either may be asked for by name.
  return {
      {"brindlekit.system.BkSound", noArguments,
       std::vector<MemberRow>{writable("artist", D("Tolp")), writable("endTime", D(2.5)), reads("fadeTween", D()),
                              reads("_channel", D()), reads("_transform", D()), reads("_paused", D(false)),
                              reads("_volume", D(1)), reads("_volumeAdjust", D(1)), reads("_proximityPan", D(false)),
                              reads("_alreadyPaused", D(false)),
                              setterRuns("volume", D(0.5), [](const D& t) { return member(t, "_volume"); }, D(0.5))} +
           methods({"set_volume", "volumeTween", "proximity"})},
      {"brindlekit.system.frontEnds.SoundFrontEnd", nullptr,
       readables({"volumeHandler", "volumeUpKeys", "volumeDownKeys", "muteKeys"}) +
           methods({"set_volume", "stream", "cacheAll"}) + staticMethods({"cache"})},
      {"brindlekit.input.BkInput", nullptr,
       readables({"ID", "current", "last", "justReleased", "released", "pressed", "justPressed"}) +
           methods({"press", "release", "update", "reset", "hasState", "get_justReleased", "get_released",
                    "get_pressed", "get_justPressed"})},
      {"brindlekit.input.BkBaseKeyList", nullptr,
       std::vector<MemberRow>{readable("keyManager")} + methods({"get_ANY", "get_NONE"})},
      {"brindlekit.input.BkKeyManager", nullptr,
       readables({"preventDefaultKeys", "_keyListArray", "_keyListMap"}) +
           methods({"getKey", "getIsDown", "onKeyDown", "onKeyUp", "resolveKeyCode", "handlePreventDefaultKeys",
                    "inKeyArray"})},
      {"brindlekit.input.keyboard.BkKeyboard", nullptr,
       std::vector<MemberRow>{readable("_nativeCorrection")} + methods({"record", "playback"})},
      {"brindlekit.input.mouse.BkMouse", nullptr,
       readables({"cursorContainer", "_leftButton", "_middleButton", "_rightButton", "_cursor", "_cursorBitmapData",
                  "_stage"}) +
           methods({"set_useSystemCursor", "record", "playback"})},
      {"brindlekit.input.touch.BkTouchManager", nullptr,
       readables({"list", "_inactiveTouches", "_touchesCache"}) +
           methods({"handleTouchBegin", "handleTouchMove", "handleTouchEnd"})},
      {"brindlekit.input.touch.BkTouch", nullptr, readables({"flashPoint"})},
  };
}

// Covers the widgets, tilemaps and addon effects. The rows under brindlekit.addons are the reason
// the fixture registers the addon classes before it checks anything.
std::vector<ClassRow> widgetTileAndEffectRows() {
  // Sizes and texts are passed where a class is made with them: a bar of 40 by 8, a text with 120
  // as its third argument, a tile block of 16 by 16. A new button must have no currentInput.
  // BkTextAlign is reached wholly through its class, four static values and two conversions, so it
  // needs no instance. Accessor pairs such as get_frontFrames and set_frontFrames are separate
  // operations, and leaving out one of them is still a failure.
  return {
      {"brindlekit.ui.BkBar", [] { return std::vector<D>{D(0), D(0), D(0), D(40), D(8)}; },
       std::vector<MemberRow>{writable("_fillHorizontal", D(false)), writable("_maxPercent", D(50)),
                              readable("_filledBkRect"), readable("_frontFrame"), readable("_emptyBar"),
                              readable("_filledBar"), readable("_emptyBarRect"), readable("_zeroOffset"),
                              readable("_filledBarRect"), readable("_filledBarPoint")} +
           methods({"setCallbacks", "createColoredEmptyBar", "createColoredFilledBar", "createGradientEmptyBar",
                    "createGradientFilledBar", "createImageBar", "createImageEmptyBar", "createImageFilledBar",
                    "set_fillDirection", "updateValueFromParent", "updateEmptyBar", "updateFilledBar", "get_value",
                    "set_numDivisions", "get_frontFrames", "set_frontFrames", "get_backFrames", "set_backFrames",
                    "set_pixels"})},
      {"brindlekit.text.BkText", [] { return std::vector<D>{D(0), D(0), D(120), D("Wobbet")}; },
       readables({"_defaultFormat", "_formatAdjusted", "_formatRanges", "_borderPixels", "_hasBorderAlpha", "_regen"}) +
           methods({"regenGraphic", "updateDefaultFormat", "calcFrame", "drawFrame", "set_graphic", "set_frames",
                    "stampOnAtlas"})},
      {"brindlekit.text.BkTextAlign", nullptr,
       staticReadables({"LEFT", "CENTER", "RIGHT", "JUSTIFY"}) + staticMethods({"fromOpenFL", "toOpenFL"})},
      {"brindlekit.ui.BkButton", [] { return std::vector<D>{D(0), D(0), D("Play")}; },
       std::vector<MemberRow>{readable("_spriteLabel"), reads("currentInput", D())} +
           methods({"set_label", "loadDefaultGraphic", "updateLabelPosition", "updateLabelAlpha",
                    "updateStatusAnimation", "setupAnimation", "onUpEventListener", "onUpHandler", "onDownHandler",
                    "onOverHandler", "onOutHandler", "stampOnAtlas", "initLabel"})},
      {"brindlekit.tile.BkBaseTilemap", nullptr,
       std::vector<MemberRow>{readable("_randomLambda")} +
           methods({"loadMapFrom2DArray", "loadMapFromGraphic", "getBounds", "tileAtPointAllowsCollisions",
                    "tilemapOverlapsCallback"})},
      {"brindlekit.tile.BkTileblock", [] { return std::vector<D>{D(0), D(0), D(16), D(16)}; }, methods({"loadFrames"})},
      {"brindlekit.addons.effects.BkTrailArea", nullptr, readables({"_areaPixels"})},
      {"brindlekit.addons.effects.BkSkewedSprite", nullptr,
       std::vector<MemberRow>{readable("transformMatrix"), readable("_skewMatrix")} +
           methods({"isSimpleRender", "drawComplex"})},
      {"brindlekit.addons.effects.chainable.BkWaveEffect", [] { return std::vector<D>{}; }, readables({"_pixels"})},
  };
}

// Covers the front ends, the built-in assets and the pools. What a pool does when it is used is
// checked further down, in the test that puts a point back by name.
std::vector<ClassRow> frontEndAssetAndPoolRows() {
  // Each pool has a class path of its own, formed from the element's path with the dots turned
  // into underscores: brindlekit.math.BkPoint gives BkPool_brindlekit_math_BkPoint. The two pool
  // rows must stay alike, and a pool for another element type needs its own row. The pools' length
  // is listed as a value and get_length as an operation.
  return {
      {"brindlekit.system.frontEnds.InputFrontEnd", nullptr,
       readables({"list", "resetOnStateSwitch"}) +
           methods({"add", "replace", "reset", "update", "onFocus", "onFocusLost", "onStateSwitch", "destroy"})},
      {"brindlekit.system.frontEnds.PluginFrontEnd", nullptr,
       std::vector<MemberRow>{readable("list")} + methods({"add", "get", "remove", "removeType", "update", "draw"})},
      {"brindlekit.system.frontEnds.LogFrontEnd", noArguments, {writable("_standardTraceFunction", aFunction())}},
      {"brindlekit.system.BkAssets", nullptr,
       staticMethods({"getBitmapData", "resolveBitmapData", "resolveKey", "getSound", "getVirtualInputFrames",
                      "drawLogo"})},
      {"brindlekit.util.BkPool_brindlekit_math_BkPoint", nullptr,
       readables({"_pool", "_count", "_class", "length"}) +
           methods({"get", "put", "putUnsafe", "preAllocate", "clear", "get_length"})},
      {"brindlekit.util.BkPool_brindlekit_math_BkRect", nullptr,
       readables({"_pool", "_count", "_class", "length"}) +
           methods({"get", "put", "putUnsafe", "preAllocate", "clear", "get_length"})},
      {"brindlekit.math.BkPoint", nullptr, staticReadables({"_pool", "pool"})},
      {"brindlekit.math.BkRect", nullptr, staticReadables({"_pool", "pool"})},
  };
}

// Adds the addon classes to the engine's shared fixture. The cleanup is inherited: after each test
// the registry is shut down, the point and rectangle pools are emptied and the store root is
// reset, so a test here may leave objects in those pools.
class CoreClassesByNameTest : public test::CoreTest {
 protected:
  // The base goes first, so the save store is already redirected to a temporary folder and the
  // engine's statics exist before any more classes are registered. This runs before every test, so
  // registerClasses has to bear being called again in the same process.
  void SetUp() override {
    CoreTest::SetUp();
    AddonsReflection::registerClasses();
  }
};

// The table is built here, inside the body, after SetUp has run; its camera and its runtime values
// must not be made earlier.
TEST_F(CoreClassesByNameTest, BasicObjectGroupsStatesAndTheGame) { checkClasses(objectRows()); }

// Kept as a test of its own, like the other tables, so that a failure names the area and a single
// table can be run by filter.
TEST_F(CoreClassesByNameTest, SpritesCamerasSpriteGroupsAndDrawBatches) { checkClasses(spriteAndCameraRows()); }

// The 4 by 4 bitmap for the graphic's row is made when that row's arguments are asked for, not
// when the table is built.
TEST_F(CoreClassesByNameTest, GraphicsTheirCacheAndTheMathClasses) { checkClasses(graphicAndMathRows()); }

TEST_F(CoreClassesByNameTest, TweensTimersTheSaveAndSignals) { checkClasses(tweenTimerSaveAndSignalRows()); }

// Relies on the store redirect in the base fixture as well, since engine settings must not reach
// the user's own store.
TEST_F(CoreClassesByNameTest, SoundsAndTheInputClasses) { checkClasses(soundAndInputRows()); }

// Needs the addon registration from SetUp, because three of its rows name effect classes.
TEST_F(CoreClassesByNameTest, BarsTextsButtonsTilemapsAndEffects) { checkClasses(widgetTileAndEffectRows()); }

TEST_F(CoreClassesByNameTest, FrontEndsBuiltInAssetsAndPools) { checkClasses(frontEndAssetAndPoolRows()); }

// Each enumeration is found by name, and each value is made by its name and
// reads back as the number the engine stores.
TEST_F(CoreClassesByNameTest, EnumerationsByNameWithTheirValues) {
  // One enumeration: the path it is found under and its values in declaration order. The order
  // matters, as the names are compared as a whole list at the end.
  struct Row {
    const char* path;
    // The numbers are signed because one input state, JUST_RELEASED, is -1.
    std::vector<std::pair<const char*, int32_t>> values;
  };
  // These numbers are a contract with code that stores or compares them as integers. Renumbering a
  // value in the engine must fail here, and a new value has to be added at its own position.
  const std::vector<Row> rows = {
      {"brindlekit.BkObjectKind",
       {{"KIND_NONE", 0}, {"KIND_OBJECT", 1}, {"KIND_GROUP", 2}, {"KIND_TILEMAP", 3}, {"KIND_SPRITEGROUP", 4}}},
      {"brindlekit.BkRenderMethod", {{"DRAW_TILES", 0}, {"BLITTING", 1}}},
      {"brindlekit.input.BkInputState", {{"JUST_RELEASED", -1}, {"RELEASED", 0}, {"PRESSED", 1}, {"JUST_PRESSED", 2}}},
  };
  for (const Row& row : rows) {
    // Puts the enumeration's path into each failure message, since the checks below are shared by
    // the three rows.
    SCOPED_TRACE(row.path);
    const rt::EnumInfo* info = rt::Type::resolveEnum(row.path);
    // A null here would be used by the calls below, so the check is fatal. It ends the whole test,
    // and the rows after the missing one are then not looked at.
    ASSERT_NE(info, nullptr);
    // Collected while the values are checked, so the expected list has the row's order.
    std::vector<std::string> names;
    for (const auto& [name, number] : row.values) {
      names.push_back(name);
      // Made with an empty argument list, as these values carry nothing with them. The check is
      // not fatal, so one wrong number does not hide the next; the name is added to the message to
      // tell them apart.
      EXPECT_EQ(rt::Type::createEnum(info, name, {}).toInt(), number) << name;
    }
    // Catches what the loop cannot: a value the engine has and the row lacks. A fifth object kind
    // would pass the four checks above, yet the lists would differ in length here. A changed order
    // fails too.
    EXPECT_EQ(info->constructorNames(), names);
  }
}

// A pool reached by name is the class's own: what it hands out and takes
// back is what engine code sees, and preAllocate is bounded.
TEST_F(CoreClassesByNameTest, APoolByNameIsTheClassesOwnAndPreAllocatesWithinItsBound) {
  // The class value itself is the target, because the pool is a static property. What comes back
  // should be the pool that BkPoint::get_pool() returns, and the rest of the test proves it by
  // changing one and looking at the other.
  const D pool = rt::Reflect::getProperty(D(rt::Type::resolveClass("brindlekit.math.BkPoint")), "pool");
  // The calls below need an object to act on, so nothing further is tried without one.
  ASSERT_TRUE(pool.isInstance());
  // The pool is shared by the whole process, so the checks count from whatever it holds now and
  // not from zero.
  const int before = BkPoint::get_pool().get_length();
  // Passed on as a general object reference, the form in which a value of any class travels. This
  // variable also keeps the point alive and gives the identity to compare with later.
  const D point(rt::Ref<rt::Object>(rt::make<BkPoint>(3, 4)));
  rt::Reflect::callMethod(pool, "putUnsafe", std::vector<D>{point});
  // The same point goes in a second time on purpose: putUnsafe does not look for duplicates, so
  // both entries must count.
  rt::Reflect::callMethod(pool, "putUnsafe", std::vector<D>{point});
  // Put in by name and counted through the native pool. Starting from 0 the length is now 2; a
  // copy of the pool behind the name would still leave it at 0.
  EXPECT_EQ(BkPoint::get_pool().get_length(), before + 2) << "putUnsafe stores twice";
  // The opposite direction: the length read by name must agree with the native one.
  EXPECT_EQ(rt::Reflect::getProperty(pool, "length").toInt(), before + 2);
  EXPECT_TRUE(rt::Reflect::getProperty(pool, "_class").isClass());
  // Compares addresses, so an equal point with the same coordinates would not do. Taking one out
  // also lowers the length from before + 2 to before + 1, which the last check depends on.
  EXPECT_EQ(rt::Reflect::callMethod(pool, "get", {}).asInstance().get(), point.asInstance().get());
  // The count must match what the pool really holds, so it can be read by name but not written. A
  // count of 1000 would claim entries that do not exist.
  EXPECT_THROW(rt::Reflect::setProperty(pool, "_count", D(1000)), rt::Error);
  // Fifty million is past the bound, and the request must be turned down with an error before any
  // filling starts.
  EXPECT_THROW(rt::Reflect::callMethod(pool, "preAllocate", std::vector<D>{D(50000000)}), rt::Error);
  // Two went in and one came out, so one is left. Had the refused write or the refused preAllocate
  // taken partial effect, the length would be off. The entry left over is cleared in TearDown.
  EXPECT_EQ(BkPoint::get_pool().get_length(), before + 1) << "a refused call changes nothing";
}

}  // namespace
}  // namespace brindlekit::testing
