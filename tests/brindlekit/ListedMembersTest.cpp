// Every member the documents list for the engine's UI toolkit, effects,
// input actions, gamepads and debugger, looked up on its own class by its
// class path: a member left out of a registration fails its row. The
// members' behaviour by name is tested beside each class; these tables
// only hold the lists.
#include <gtest/gtest.h>

#include "brindlekit/addons/AddonsReflection.h"
#include "tests/brindlekit/ClassCompleteness.h"
#include "tests/brindlekit/core/CoreTestSupport.h"

namespace brindlekit::testing {
namespace {

// Shared fixture for the tables below. Each test passes a braced list to checkClasses, which takes
// the classes in order and, inside each, the members in order. The ASSERT macros sit in void
// helpers, so a failed one leaves only the helper for that class or member and the loop goes on:
// one run can report several missing names, each traced with its class path and member name.
class ListedMembers : public test::CoreTest {
 protected:
  // googletest calls only the most derived SetUp, and does so before every TEST_F body on a new
  // fixture object. Registration is therefore requested once per test and has to tolerate being
  // repeated within one process.
  void SetUp() override {
    // The base SetUp does not run by itself once it is overridden. The name test:: is searched
    // from brindlekit::testing outwards and finds brindlekit::test, the namespace of CoreTest.
    test::CoreTest::SetUp();
    // Has to happen before any checkClasses call. For a path that does not resolve, checkClass
    // stops at "not registered" and looks at none of that row's members.
    AddonsReflection::registerClasses();
  }
};

// Transition description and effect base
TEST_F(ListedMembers, TransitionDescriptionAndEffectBase) {
  // The nullptr becomes an empty std::function, so checkClass neither asks canCreate nor makes an
  // instance. checkInstanceMember then returns right after findMember has found the name. In such
  // a row members() and methods() test the same thing; the split records what each name is and
  // starts to matter once the row gets constructor arguments.
  checkClasses({
      {"brindlekit.addons.transition.TransitionData", nullptr, members({"type", "tileData", "color", "duration", "direction", "tweenOptions", "region"}) + methods({"destroy"})},
      {"brindlekit.addons.transition.TransitionEffect", nullptr, members({"finishCallback", "finished", "_started", "_endStatus", "_finalDelayTime", "_data"}) + methods({"start", "setStatus", "delayThenFinish", "onFinish", "destroy"})},
  });
}

// Fade transition
TEST_F(ListedMembers, FadeTransition) {
  // The + operator copies the right list onto the end of the left one, so this row holds 7 names
  // from members() followed by 6 from methods(), 13 lookups in all. A failure on "start" is
  // therefore reported after those on the tween fields.
  checkClasses({
      {"brindlekit.addons.transition.TransitionFade", nullptr, members({"back", "tweenStr", "tweenStr2", "tweenValStart", "tweenValStart2", "tweenValEnd", "tweenValEnd2"}) + methods({"start", "setTweenValues", "makeSprite", "getGradient", "finishTween", "destroy"})},
  });
}

// Tile transition
TEST_F(ListedMembers, TileTransition) {
  // Both classes list start, setStatus and update. Each name is asked of the ClassInfo of its own
  // row, and the path in the trace tells the two failures apart.
  checkClasses({
      {"brindlekit.addons.transition.TransitionTiles", nullptr, members({"_grpSprites", "_isCenter"}) + methods({"start", "setStatus", "update"})},
      {"brindlekit.addons.transition.BkTransitionSprite", nullptr, members({"_delay", "_count", "_starting", "_finished", "status", "_newStatus"}) + methods({"start", "setStatus", "onFinishAnim", "onTime", "update"})},
  });
}

// Transition sub-state
TEST_F(ListedMembers, TransitionSubState) {
  // Null arguments switch off only the instance checks. createEffect is a static, so checkStatic
  // still reads it through Reflect::getProperty and requires a function value; the function itself
  // is not called.
  checkClasses({
      {"brindlekit.addons.transition.Transition", nullptr, members({"finishCallback"}) + methods({"start", "setStatus", "update", "destroy"}) + staticMethods({"createEffect"})},
  });
}

// Afterimage trail
TEST_F(ListedMembers, AfterimageTrail) {
  // Fields with a leading underscore are looked up exactly like the others, so the internal
  // history lists such as _recentPositions have to stay registered too. Renaming one in the class
  // means renaming it in the registration and here.
  checkClasses({
      {"brindlekit.addons.effects.BkTrail", nullptr, members({"target", "delay", "xEnabled", "yEnabled", "rotationsEnabled", "scalesEnabled", "framesEnabled", "_counter", "_trailLength", "_graphic", "_transp", "_difference", "_recentPositions", "_recentAngles", "_recentScales", "_recentFrames", "_recentFlipX", "_recentFlipY", "_recentAnimations", "_spriteOrigin", "exists"}) + methods({"increaseLength", "resetTrail", "changeGraphic", "changeValuesEnabled", "cacheValue", "update", "destroy"})},
  });
}

// Typewriter text
TEST_F(ListedMembers, TypewriterText) {
  // This row lists fields and callbacks but no methods. completeCallback and eraseCallback are
  // looked up like plain fields; no function is stored in them or called.
  checkClasses({
      {"brindlekit.addons.text.BkTypeText", nullptr, members({"delay", "eraseDelay", "showCursor", "cursorCharacter", "cursorBlinkSpeed", "prefix", "autoErase", "waitTime", "paused", "sounds", "useDefaultSound", "finishSounds", "skipKeys", "completeCallback", "eraseCallback", "_finalText", "_timer", "_waitTimer", "_length", "_typing", "_erasing", "_waiting", "_cursorTimer", "_typingVariation", "_typeVarPercent", "_sound"})},
  });
}

// Grid overlay
TEST_F(ListedMembers, GridOverlay) {
  // A row may consist of static functions alone. With null arguments the class need not be
  // creatable by name, yet all three names must read back as functions.
  checkClasses({
      {"brindlekit.addons.display.BkGridOverlay", nullptr, staticMethods({"create", "createGrid", "overlay"})},
  });
}

// Trail area
TEST_F(ListedMembers, TrailArea) {
  // set_width and get_width are listed as methods, so the accessors must be found under their own
  // names. A registered width property would not satisfy these rows, because the string goes to
  // findMember as written.
  checkClasses({
      {"brindlekit.addons.effects.BkTrailArea", nullptr, members({"delay", "simpleRender", "blendMode", "group", "redMultiplier", "greenMultiplier", "blueMultiplier", "alphaMultiplier", "redOffset", "greenOffset", "blueOffset", "alphaOffset", "_counter", "_width", "_height", "_areaPixels"}) + methods({"setSize", "set_width", "set_height", "get_width", "get_height", "resetTrail", "add"})},
  });
}

// Skewed sprite
TEST_F(ListedMembers, SkewedSprite) {
  // Method rows never call what they name, here or in rows that do make an instance. drawComplex
  // and destroy therefore run no code in this test.
  checkClasses({
      {"brindlekit.addons.effects.BkSkewedSprite", nullptr, members({"skew", "transformMatrix", "matrixExposed", "_skewMatrix"}) + methods({"updateSkewMatrix", "isSimpleRender", "drawComplex", "destroy"})},
  });
}

// Chainable sprite effects
TEST_F(ListedMembers, ChainableSpriteEffects) {
  // Entries from members() carry a null sample, which means "no expected value". To pin a starting
  // value, use reads() and give the row constructor arguments; without an instance the sample is
  // not compared.
  checkClasses({
      {"brindlekit.addons.effects.chainable.BkEffectSprite", nullptr, members({"effectsEnabled", "target", "updateTargetAnimation", "effects", "_effectOffset"})},
      {"brindlekit.addons.effects.chainable.BkWaveEffect", nullptr, members({"active", "offset", "mode", "speed", "center", "direction", "wavelength", "strength", "interlaceOffset", "_time", "_flashPoint", "_flashRect", "_pixels"})},
  });
}

// UI container and event routing
TEST_F(ListedMembers, UIContainerAndEventRouting) {
  // BkUI is spread over eight tests, one for each subject, and this one holds its state, focus and
  // event members. checkClasses does not compare rows with each other, so a name that appears in
  // two of them is simply checked twice. The six static functions at the end are really read,
  // unlike the instance names before them.
  checkClasses({
      {"brindlekit.addons.ui.BkUI", nullptr, members({"do_safe_input_delay", "safe_input_delay_time", "failed", "failed_by", "isRoot", "liveFilePath", "tongue", "focus", "getTextFallback", "cursorLists", "_ptr_tongue", "_data", "currMode", "_postLoaded", "_pointX", "_pointY", "_group_index", "_asset_index", "_tag_index", "_definition_index", "_variable_index", "_mode_index", "_curr_mode", "_ptr", "_superIndexUI", "_safe_input_delay_elapsed", "_failure_checks", "_assetsToCleanUp", "_scaledAssets"}) + methods({"createUI", "update", "cleanup", "setSuperIndex", "getEvent", "callEvent", "set_focus", "onFocus", "onFocusLost", "get_isRoot", "unparentXML", "destroy"}) + staticMethods({"event", "request", "getLeafUIState", "forceFocus", "__getTongue", "setWidgetSuppression"})},
  });
}

// Button loading
TEST_F(ListedMembers, ButtonLoading) {
  // The same class path as in the container test above. Each test resolves the class afresh, so a
  // failure here points to the button loaders without hiding the results of the other groups.
  checkClasses({
      {"brindlekit.addons.ui.BkUI", nullptr, methods({"_loadButton", "formatButtonText", "getLabelStyleFromData", "getLabelStyleFromDefinition"})},
  });
}

// Label style records
TEST_F(ListedMembers, LabelStyleRecords) {
  checkClasses({
      {"brindlekit.addons.ui.ButtonLabelStyle", nullptr, members({"font", "border", "color", "align"})},
      {"brindlekit.addons.ui.CheckStyle", nullptr, members({"checkColor"}) + methods({"apply", "applyToCheck"})},
  });
}

// Sprite, 9-slice and graphic element loading
TEST_F(ListedMembers, Sprite9SliceAndGraphicElementLoading) {
  // These loaders are found by name only. No layout data is passed in and no sprite is built, so
  // the test needs no image files of its own.
  checkClasses({
      {"brindlekit.addons.ui.BkUI", nullptr, methods({"_loadSprite", "_load9SliceSprite", "_loadBox", "_loadLine", "_loadRegion", "_loadTileTest", "_loadCursor", "loadScaledSrc", "load9SliceSprite_scaleSub", "loadSmooth", "_loadTileRule", "_loadBitmapRect"})},
  });
}

// Input text, numeric stepper and tab menu loading
TEST_F(ListedMembers, InputTextNumericStepperAndTabMenuLoading) {
  // Three names, three findMember calls. A new widget loader of BkUI belongs in the list of its
  // subject, since nothing here collects loaders by their _load prefix.
  checkClasses({
      {"brindlekit.addons.ui.BkUI", nullptr, methods({"_loadInputText", "_loadNumericStepper", "_loadTabMenu"})},
  });
}

// Colour and border attribute readers
TEST_F(ListedMembers, ColourAndBorderAttributeReaders) {
  // _loadColor and _loadBorder are instance members, so they are searched with findMember. Moving
  // them into staticMethods() would send the search to findStatic instead.
  checkClasses({
      {"brindlekit.addons.ui.BkUI", nullptr, methods({"_loadColor", "_loadBorder"})},
  });
}

// XML readers, layout loading and asset paths
TEST_F(ListedMembers, XMLReadersLayoutLoadingAndAssetPaths) {
  // Every entry goes through checkStatic, which does three things: findStatic must know the name,
  // reading it must not throw, and the value must be a function. A static registered as a plain
  // value, say a string under "slash", would pass the first two steps and fail the third.
  checkClasses({
      {"brindlekit.addons.ui.U", nullptr, staticMethods({"xml_str", "xml_name", "xml_i", "xml_f", "xml_bool", "xml_color", "xml_strArray", "xml_iArray", "xml_fArray", "xml_colorArray", "xml_pt", "xml_gfx", "xml_blend", "isStrNum", "perc_to_float", "xml", "getXML", "json", "gfx", "get_gfx", "sfx", "fontStr", "_font", "font", "fs", "fsx", "slash", "fixSlash", "endline", "copyXml", "copyAccess", "readXml", "readAccess", "writeXml", "formatXml", "unparentXML", "disposeXML", "pointify", "blendModeFromString"})},
  });
}

// Bitmaps and scaled images
TEST_F(ListedMembers, BitmapsAndScaledImages) {
  // _matrix comes from statics(), so it is found and read, but its value is not judged and null
  // would pass. The names from staticMethods() must in addition be functions, which is why the two
  // lists should not be merged.
  checkClasses({
      {"brindlekit.addons.ui.U", nullptr, statics({"_matrix"}) + staticMethods({"loadScaledImage", "loadMonoScaledImage", "scaleAndStoreTileset", "getBmp", "getMatrix", "loadImageScaleToHeight", "scaleTileBmp", "applyResize", "bmpToArrayIntLayer", "bmpToCSVLayer"})},
  });
}

// Colours, strings, conditions and arrays
TEST_F(ListedMembers, ColoursStringsConditionsAndArrays) {
  // The names are passed on unchanged, with no folding of case or underscores in the test code.
  // Near twins such as intStr_to_arr and intStr_to_arrStr are two entries, and finding one says
  // nothing about the other.
  checkClasses({
      {"brindlekit.addons.ui.U", nullptr, staticMethods({"parseHex", "hex2rgb", "rgb2hex", "hex2dec", "hexChar2dec", "interpolate", "strCase", "padDigits", "boolify", "isStrInt", "isStrFloat", "intStr_to_arr", "intStr_to_arrStr", "splitBitString", "bitStringDimensions", "clearArray", "clearArraySoft", "destroyThing", "copy_shallow_arr", "copy_shallow_arr_i", "copy_shallow_arr_str", "copy_arr_arr_i", "test_int", "test_float", "compareStringVars", "checkVuskdef", "getShortTextFromBkKeyText", "dirStr"})},
  });
}

// Objects and geometry
TEST_F(ListedMembers, ObjectsAndGeometry) {
  // The fourth and last group for the class U. Like the three before it, it contains statics only,
  // so its null arguments skip nothing but the creation check.
  checkClasses({
      {"brindlekit.addons.ui.U", nullptr, staticMethods({"field", "conformToBounds", "center", "obj_direction", "aabb_test", "aabb_test_mult", "circle_test", "point_circle_test", "getLocList", "setButtonLabel"})},
  });
}

// Font and border definitions
TEST_F(ListedMembers, FontAndBorderDefinitions) {
  // fromStr is listed as an instance method and copyFromTextField as a static, and the two are
  // searched in different places: findMember and findStatic. Changing a function from one to the
  // other in the class means moving its name between the lists. FontDef also names size, _size,
  // get_size and set_size as four separate entries.
  checkClasses({
      {"brindlekit.addons.ui.FontDef", nullptr, members({"name", "size", "extension", "file", "format", "border", "_size"}) + methods({"get_size", "set_size", "apply", "applyTxt", "applyBk", "clone", "fromStr", "setFontStyle", "toString"}) + staticMethods({"copyFromTextField"})},
      {"brindlekit.addons.ui.BorderDef", nullptr, members({"style", "color", "size", "quality"}) + methods({"apply", "clone"}) + staticMethods({"fromXML"})},
      {"brindlekit.addons.ui.FontFixer", nullptr, staticMethods({"init", "fix", "add"})},
  });
}

// Text element loading
TEST_F(ListedMembers, TextElementLoading) {
  // fontStr is listed here for BkUI and earlier for U. Each class needs its own registration of
  // it, because findStatic is asked on the ClassInfo of the row's path.
  checkClasses({
      {"brindlekit.addons.ui.BkUI", nullptr, methods({"_loadText", "_loadFontDef", "_loadFontFace"}) + staticMethods({"font", "fontSize", "fontStr", "formatFromCode"})},
  });
}

// Tooltip and anchor loading
TEST_F(ListedMembers, TooltipAndAnchorLoading) {
  // All five are instance methods looked up without an instance, so neither a tooltip nor an
  // anchor is built.
  checkClasses({
      {"brindlekit.addons.ui.BkUI", nullptr, methods({"_loadTooltip", "_loadTooltipData", "_loadTooltipText", "_loadTooltipStyle", "_loadAnchor"})},
  });
}

// UI sprite, UI text and widget interfaces
TEST_F(ListedMembers, UISpriteUITextAndWidgetInterfaces) {
  // resize_ratio and resize_point appear beside set_resize_ratio and set_resize_point. Listing
  // both forms keeps the property and its setter reachable separately; whether the setter really
  // runs on a write would need a setterRuns() row with an instance.
  checkClasses({
      {"brindlekit.addons.ui.BkUIText", nullptr, members({"broadcastToBkUI", "name", "params", "minimumHeight"}) + methods({"resize", "set_minimumHeight", "set_params", "clone"})},
      {"brindlekit.addons.ui.BkUISprite", nullptr, members({"broadcastToBkUI", "name", "ptr_owner", "recycled", "resize_ratio", "resize_ratio_axis", "resize_point", "_originalKey"}) + methods({"loadGraphic", "loadFromScaledGraphic", "loadGraphicAtScale", "resize", "recycle", "destroy", "set_resize_ratio", "set_resize_point", "makeGraphic"})},
  });
}

// Radio group
TEST_F(ListedMembers, RadioGroup) {
  // The lookup does not show that set_selectedIndex works. UIWidgetGoldenTest covers that side: it
  // builds a group with two entries, selects index 1 and compares the picture.
  checkClasses({
      {"brindlekit.addons.ui.BkUIRadioGroup", nullptr, members({"activeStyle", "inactiveStyle", "skipButtonUpdate", "callback", "params", "fixedSize", "_list_active", "_list", "_box_asset", "_dot_asset", "_labels", "_ids", "_label_width", "_width", "_height", "_y_space", "_selected", "_clickable", "_list_radios"}) + methods({"updateRadios", "loadGraphics", "updateLabel", "updateId", "getRadios", "getId", "getLabel", "getIsVisible", "show", "setRadioActive", "updateActives", "set_activeStyle", "set_inactiveStyle", "set_clickable", "set_skipButtonUpdate", "set_selectedIndex", "set_selectedId", "set_selectedLabel", "setLineScroll", "makeActiveStyle", "_onCheckBoxEvent", "_onClick", "set_params", "destroy"})},
  });
}

// Numeric stepper
TEST_F(ListedMembers, NumericStepper) {
  // value, min, max and decimals each come with a set_ method, and both names must be found. The
  // private handlers _onPlus and _onMinus are looked up too, but not triggered.
  checkClasses({
      {"brindlekit.addons.ui.BkUINumericStepper", nullptr, members({"button_plus", "button_minus", "text_field", "stepSize", "decimals", "min", "max", "value", "stack", "isPercent", "params", "skipButtonUpdate"}) + methods({"set_value", "set_min", "set_max", "set_decimals", "set_isPercent", "set_stack", "set_skipButtonUpdate", "set_params", "set_color", "decimalize", "_doCallback", "_onPlus", "_onMinus", "_onInputTextEvent"})},
  });
}

// Tab menu
TEST_F(ListedMembers, TabMenu) {
  // get_width is listed while a plain width is not, so this row says nothing about the property
  // itself. sortTabs is read as a function value without being given any tabs.
  checkClasses({
      {"brindlekit.addons.ui.BkUITabMenu", nullptr, members({"skipButtonUpdate", "_back", "_tabs", "_tab_groups", "_stretch_tabs", "_tab_spacing", "_tab_stacking", "_tab_offset", "_selected_tab_id", "_selected_tab"}) + methods({"getTab", "getTabGroup", "getFirstTab", "getBack", "addGroup", "_showOnlyGroup", "_onTabEvent", "getEvent", "get_width", "destroy", "resize"}) + staticMethods({"sortTabs"})},
  });
}

// Paged list
TEST_F(ListedMembers, PagedList) {
  // The setters from set_scrollIndex to set_visible are only searched for. None is called, so no
  // list is laid out or refreshed here.
  checkClasses({
      {"brindlekit.addons.ui.BkUIList", nullptr, members({"scrollIndex", "stacking", "spacing", "prevButtonOffset", "nextButtonOffset", "prevButton", "nextButton", "moreString", "amountPrevious", "amountNext", "_skipRefresh"}) + methods({"refreshList", "add", "safeAdd", "getMoreString", "onClick", "set_scrollIndex", "set_stacking", "set_spacing", "set_moreString", "setSize", "set_width", "set_height", "set_visible", "destroy"})},
  });
}

// Editable text field
TEST_F(ListedMembers, EditableTextField) {
  // _scrollBoundIndeces has to keep this spelling, because the string is the lookup key.
  // Correcting it in the table alone would make findMember fail; it must change together with the
  // registration.
  checkClasses({
      {"brindlekit.addons.ui.BkInputText", nullptr, members({"customFilterPattern", "callback", "background", "caretColor", "caretWidth", "params", "hasFocus", "caretIndex", "focusGained", "focusLost", "forceCase", "maxLength", "lines", "filterMode", "fieldBorderColor", "fieldBorderThickness", "backgroundColor", "backgroundSprite", "_caretTimer", "caret", "fieldBorderSprite", "_scrollBoundIndeces", "_charBoundaries", "lastScroll"}) + methods({"onChange", "filter", "insertSubstring", "getCaretIndex", "getCharBoundaries", "getCharIndexAtPoint", "prepareCharBoundaries", "getAlignStr", "toggleCaret", "drawSprite", "set_lines", "set_params"})},
  });
}

// UI widget group and widget interfaces
TEST_F(ListedMembers, UIWidgetGroupAndWidgetInterfaces) {
  // A short row with the same rules as the larger ones: ten names, ten lookups, and no group is
  // created.
  checkClasses({
      {"brindlekit.addons.ui.BkUIGroup", nullptr, members({"name", "broadcastToBkUI", "autoBounds"}) + methods({"destroy", "add", "remove", "setScrollFactor", "hasThis", "calcBounds", "floorAll"})},
  });
}

// UI typed button
TEST_F(ListedMembers, UITypedButton) {
  // The look of the button accounts for 12 of these names: three states (up, over, down), each
  // plain and toggled, once for the colour and once for the visibility, so 3 x 2 x 2. A state
  // added to the class needs four new entries here. _frame_indeces is another spelling that has to
  // match the registration.
  checkClasses({
      {"brindlekit.addons.ui.BkUITypedButton", nullptr, members({"name", "resize_ratio", "resize_ratio_axis", "resize_point", "tile", "has_toggle", "toggled", "broadcastToBkUI", "inputOver", "up_color", "over_color", "down_color", "up_toggle_color", "over_toggle_color", "down_toggle_color", "up_visible", "over_visible", "down_visible", "up_toggle_visible", "over_toggle_visible", "down_toggle_visible", "toggle_label", "round_labels", "skipButtonUpdate", "params", "autoResizeLabel", "_autoCleanup", "_assetsToCleanup", "_no_graphic", "_src_w", "_src_h", "_frame_indeces", "_slice9_arrays", "_slice9_assets", "_centerLabelOffset"}) + methods({"set_toggled", "set_toggle_label", "set_params", "set_skipButtonUpdate", "get_justMousedOver", "get_mouseIsOver", "get_mouseIsOut", "get_justMousedOut", "setAllLabelOffsets", "setCenterLabelOffset", "getCenterLabelOffset", "autoCenterLabel", "fetchAndShowCorrectLabel", "forceStateHandler", "resize", "doResize", "copyStyle", "getBmp", "loadGraphicSlice9", "loadGraphicsMultiple", "loadGraphicsUpOverDown", "grabButtonFrame", "assembleButtonFrames", "combineToggleBitmaps", "copyGraphic", "addToCleanup", "cleanup", "update", "set_x", "set_y", "onUpHandler", "onDownHandler", "onOverHandler", "onOutHandler", "destroy"})},
  });
}

// UI text button
TEST_F(ListedMembers, UITextButton) {
  // Here the three states, plain and toggled, give six style fields. The four handlers, from
  // onUpHandler to onOutHandler, are also listed for BkUITypedButton above; this row asks
  // BkUIButton's own ClassInfo for them.
  checkClasses({
      {"brindlekit.addons.ui.BkUIButton", nullptr, members({"_noIconGraphicsBkup", "up_style", "over_style", "down_style", "up_toggle_style", "over_toggle_style", "down_toggle_style"}) + methods({"getLabel", "setLabel", "setLabelFormat", "addIcon", "removeIcon", "changeIcon", "clone", "copyStyle", "loadDefaultGraphic", "resetHelpers", "onUpHandler", "onDownHandler", "onOverHandler", "onOutHandler"})},
  });
}

// Check box
TEST_F(ListedMembers, CheckBox) {
  // checked and set_checked are two entries for one piece of state. What the setter does to the
  // picture is seen in UIWidgetGoldenTest, where box 0 is drawn unchecked and box 1 checked after
  // update(0).
  checkClasses({
      {"brindlekit.addons.ui.BkUICheckBox", nullptr, members({"box", "mark", "button", "max_width", "checked", "params", "textIsClickable", "checkbox_dirty", "textX", "textY", "box_space", "skipButtonUpdate", "callback"}) + methods({"set_checked", "_clickCheck", "getLabel", "setLabel", "get_text", "set_text", "set_textX", "set_textY", "set_params", "set_skipButtonUpdate", "anchorLabelX", "anchorLabelY", "anchorTime", "set_visible", "update", "destroy"})},
  });
}

// Drop-down menu
TEST_F(ListedMembers, DropDownMenu) {
  // selectedLabel and _selectedLabel differ only in the underscore, and both must be found. The
  // label record and the header have rows of their own, so a gap in either does not stop the check
  // of the menu.
  checkClasses({
      {"brindlekit.addons.ui.StrNameLabel", nullptr, members({"name", "label"}) + methods({"copy", "toString"})},
      {"brindlekit.addons.ui.BkUIDropDownHeader", nullptr, members({"background", "text", "button"})},
      {"brindlekit.addons.ui.BkUIDropDownMenu", nullptr, members({"skipButtonUpdate", "_selectedId", "_selectedLabel", "header", "list", "dropPanel", "params", "dropDirection", "callback", "selectedLabel"}) + methods({"setData", "selectSomething", "set_selectedId", "set_selectedLabel", "set_dropDirection", "set_params", "set_skipButtonUpdate", "updateButtonPositions", "dropsUp", "exceedsHeight", "getPanelHeight", "showList", "onDropdown", "makeListButton", "getBtnById", "getBtnByIndex", "changeLabelById", "changeLabelByIndex", "update", "set_visible", "destroy"})},
  });
}

// Nine-slice sprite
TEST_F(ListedMembers, NineSliceSprite) {
  // The only row here that joins all four kinds of list. The 12 names from statics() include
  // shared state such as sectionCache and cacheCounter; they are read and not written, so the row
  // has nothing to restore. Using staticWritable() instead would write a sample and then put the
  // old value back.
  checkClasses({
      {"brindlekit.addons.ui.BkUI9SliceSprite", nullptr, members({"paintScale9_id", "_slice9", "_tile", "_smooth", "_asset_id", "_raw_pixels"}) + methods({"resize", "destroy", "noLongerUsingCachedID", "purgeSections"}) + statics({"bitmapsCreated", "useSectionCache", "sectionCache", "cacheCounter", "_staticRects", "_staticPoint", "_staticPointZero", "_staticRect", "_staticRect2", "_staticMatrix", "_staticBkRect", "_staticBkRect2"}) + staticMethods({"getRectFromString", "getRectIntsFromString", "makePaintScale9Id", "paintScale9", "paintCompoundBitmap", "paintBitmapSection", "bitmapFillRect"})},
  });
}

// UI bar
TEST_F(ListedMembers, UIBar) {
  // style and params are paired with set_style and set_params. Dropping one half of a pair from
  // the registration leaves the other half passing, which is why both are listed.
  checkClasses({
      {"brindlekit.addons.ui.BkUIBar", nullptr, members({"name", "style", "params", "broadcastToBkUI"}) + methods({"resize", "set_style", "set_params", "clone"})},
  });
}

// UI input text
TEST_F(ListedMembers, UIInputText) {
  // This class gets its own short list next to the long one of BkInputText. onChange is in both,
  // so it must be found from either path.
  checkClasses({
      {"brindlekit.addons.ui.BkUIInputText", nullptr, members({"name", "broadcastToBkUI"}) + methods({"resize", "onChange"})},
  });
}

// Line, tile test and region widgets
TEST_F(ListedMembers, LineTileTestAndRegionWidgets) {
  // BkUIRegion has a single entry, yet the row also proves that its path resolves, since
  // checkClass asserts that before it reaches a member.
  checkClasses({
      {"brindlekit.addons.ui.BkUILine", nullptr, members({"axis", "length", "thickness"}) + methods({"refresh", "set_axis", "set_length", "set_thickness", "resize"})},
      {"brindlekit.addons.ui.BkUITileTest", nullptr, members({"tileWidth", "tileHeight", "_tilesWide", "_tilesTall", "_color1", "_color2", "floorToEven", "baseTileSize"}) + methods({"makeTiles", "constrain", "resize", "get_widthInTiles", "get_heightInTiles"})},
      {"brindlekit.addons.ui.BkUIRegion", nullptr, methods({"resize"})},
  });
}

// Anchors
TEST_F(ListedMembers, Anchors) {
  // In an Anchor row x and y are ordinary member names. They are looked up and not read, as there
  // is no instance to read them from.
  checkClasses({
      {"brindlekit.addons.ui.AnchorPoint", nullptr, members({"offset", "side", "flush"})},
      {"brindlekit.addons.ui.Anchor", nullptr, members({"x", "y"}) + methods({"anchorThing", "getFlipped", "flipAnchorSide", "clone", "destroy"})},
  });
}

// Tooltip widget
TEST_F(ListedMembers, TooltipWidget) {
  // get_height is checked as a method, while title, body and the underscored parts are checked as
  // fields. Only getStyleKey, the static, is actually read.
  checkClasses({
      {"brindlekit.addons.ui.BkUITooltip", nullptr, members({"style", "anchor", "title", "body", "_bkg", "_titleText", "_bodyText", "_arrow", "_arrowBkg", "_anchorArrow"}) + methods({"show", "hide", "refresh", "refreshBkg", "makeArrowBkg", "getArrowAnchor", "set_anchor", "get_height"}) + staticMethods({"getStyleKey"})},
  });
}

// Tooltip manager
TEST_F(ListedMembers, TooltipManager) {
  // The segment _BkUITooltipManager, with its underscore, is part of the second class's path.
  // resolveClass receives the whole string, so the entry class would not be found under the
  // shorter path brindlekit.addons.ui.BkUITooltipEntry unless it were registered there as well.
  checkClasses({
      {"brindlekit.addons.ui.BkUITooltipManager", nullptr, members({"autoFlipAnchor", "defaultAnchor", "fixedPosition", "defaultStyle", "showOnClick", "delay", "showTooltipArrow", "cameras", "_init", "list", "tooltip", "current", "lastPosition", "state", "subState"})},
      {"brindlekit.addons.ui._BkUITooltipManager.BkUITooltipEntry", nullptr, members({"obj", "btn", "count", "data", "enabled", "sticky"}) + methods({"destroy"})},
  });
}

// Multi-key and multi-gamepad inputs
TEST_F(ListedMembers, MultiKeyAndMultiGamepadInputs) {
  // The five check functions are listed for the base class and again for the analog stick class.
  // The row for BkMultiGamepad names only equals, so its other members are not covered here.
  checkClasses({
      {"brindlekit.addons.ui.BkBaseMultiInput", nullptr, members({"input", "combos", "forbiddens"}) + methods({"destroy", "checkJustPressed", "checkJustReleased", "checkPressed", "checkCombos", "checkForbiddens"})},
      {"brindlekit.addons.ui.BkMultiGamepadAnalogStick", nullptr, methods({"pressed", "justPressed", "justReleased", "passCombosAndForbiddens", "equals", "checkPressed", "checkCombos", "checkForbiddens", "checkJustPressed", "checkJustReleased"})},
      {"brindlekit.addons.ui.BkMultiGamepad", nullptr, methods({"equals"})},
  });
}

// UI cursor
TEST_F(ListedMembers, UICursor) {
  // The cursor's methods and its three static sort functions end up in one list, and checkClass
  // chooses the helper by the kind of each entry: the first group goes to findMember, the last
  // three to findStatic.
  checkClasses({
      {"brindlekit.addons.ui.BkUICursor", nullptr, members({"callback", "wrap", "location", "listIndex", "ignoreNextInput", "gamepadAutoConnect", "gamepad", "keysUp", "keysDown", "keysLeft", "keysRight", "keysClick", "anchor", "dispatchEvents", "inputMethod", "_lists", "_widgets", "_newMouse", "lastMouseX", "lastMouseY", "_clickPressed", "_defaultCode", "_rightAnchor", "_topAnchor", "_leftAnchor", "_bottomAnchor", "_clickTime"}) + methods({"addWidgetsFromUI", "addWidgetList", "addWidget", "removeWidget", "clearWidgets", "sortWidgets", "setDefaultKeys", "getCurrentWidget", "jumpTo", "jumpToXY", "findVisibleLocation", "set_location", "set_listIndex", "getGamepad", "get_gamepad", "set_gamepad", "_checkKeys", "_doInput", "_findNextY", "_wrapY", "_wrapX", "_updateCursor", "_flipAnchor", "_getWidgetPoint", "_doPress", "_doMouseMove", "_doRelease", "_clickKeysJustPressed", "_clickKeysPressed", "_addToKeys", "_clearKeys", "_newKeys"}) + staticMethods({"_sortXYVisible", "_sortIDVisible", "_sortXYWidgetList"})},
  });
}

// Actions and action inputs
TEST_F(ListedMembers, ActionsAndActionInputs) {
  // check is listed for all three classes and is looked up three times, once per ClassInfo.
  // compareState is the single static, so it is the only entry whose value is read.
  checkClasses({
      {"brindlekit.input.actions.BkAction", nullptr, members({"type", "name", "steamHandle", "triggered", "inputs", "_x", "_y", "_timestamp", "_checked", "steamOriginsChanged"}) + methods({"addGenericInput", "checkExists", "remove", "removeAll", "match", "check", "update", "destroy", "toString", "getFirstSteamOrigin", "getSteamOrigins"})},
      {"brindlekit.input.actions.BkActionInput", nullptr, members({"type", "device", "deviceID", "destroyed", "inputID", "trigger"}) + methods({"update", "destroy", "check"}) + staticMethods({"compareState"})},
      {"brindlekit.input.actions.BkActionInputAnalog", nullptr, members({"axis", "x", "y", "xMoved", "yMoved"}) + methods({"updateValues", "checkAxis", "check"})},
  });
}

// Analog actions and mouse analog inputs
TEST_F(ListedMembers, AnalogActionsAndMouseAnalogInputs) {
  // Four rows, from the analog action to the mouse position input. Each names just the members
  // listed for that class, so updateValues appears in the last two and not in the motion row.
  checkClasses({
      {"brindlekit.input.actions.BkActionAnalog", nullptr, members({"callback", "x", "y"}) + methods({"get_x", "get_y", "add", "addGamepad", "addMousePosition", "addMouseMotion", "addMouseClickAndDragMotion", "check", "update", "destroy", "toString"})},
      {"brindlekit.input.actions.BkActionInputAnalogMouseMotion", nullptr, members({"lastX", "lastY", "pixelsPerUnit", "deadZone", "invertX", "invertY"}) + methods({"update", "updateXYPosition"})},
      {"brindlekit.input.actions.BkActionInputAnalogClickAndDragMouseMotion", nullptr, members({"button", "pixelsPerUnit"}) + methods({"updateValues"})},
      {"brindlekit.input.actions.BkActionInputAnalogMousePosition", nullptr, methods({"update", "updateValues"})},
  });
}

// Action sets
TEST_F(ListedMembers, ActionSets) {
  // toJson works on an instance and fromJson is a static, hence the two different lists for what
  // looks like a pair.
  checkClasses({
      {"brindlekit.input.actions.BkActionSet", nullptr, members({"name", "digitalActions", "analogActions", "active"}) + methods({"add", "remove", "update", "destroy", "toJson"}) + staticMethods({"fromJson"})},
  });
}

// Action manager
TEST_F(ListedMembers, ActionManager) {
  // numSets and get_numSets are both needed: the first is the property as scripts would read it,
  // the second the accessor under its own name. No manager is created, so the device handlers are
  // not connected to anything by this row.
  checkClasses({
      {"brindlekit.input.actions.BkActionManager", nullptr, members({"sets", "register", "defaultSet", "numSets", "deviceDisconnected", "deviceConnected", "inputsChanged", "resetOnStateSwitch"}) + methods({"destroy", "reset", "update", "onFocus", "addSet", "removeSet", "getSet", "getSetIndex", "getSetName", "get_numSets", "onChange", "addAction", "addActions", "removeAction", "activateSet", "deactivateSet", "getSetActivatedForDevice", "exportToJson", "initFromJson", "onDeviceConnected", "onDeviceDisconnected", "onSteamConnected", "onSteamDisconnected", "updateSteamControllers", "onStateSwitched"})},
  });
}

// Input device identifiers
TEST_F(ListedMembers, InputDeviceIdentifiers) {
  // Because the row has null arguments, toString is only searched for. It is not used to print an
  // object.
  checkClasses({
      {"brindlekit.input.actions.BkInputDeviceObject", nullptr, members({"device", "id", "model"}) + methods({"toString"})},
  });
}

// Steam controller bookkeeping
TEST_F(ListedMembers, SteamControllerBookkeeping) {
  // The test calls no init before reading, so the statics must be readable in whatever state they
  // are in; their values are not compared. get_MAX_CONTROLLERS has to be a function and is not
  // called, so no limit is checked. NamedInTheText makes instances of three of these four classes.
  checkClasses({
      {"brindlekit.input.actions.BkSteamController", nullptr, statics({"controllers", "onControllerConnect", "onOriginUpdate"}) + staticMethods({"init", "clear", "getFirstActiveHandle", "getConnectedControllers", "getCurrentActionSet", "activateActionSet", "getActionSetHandle", "getDigitalActionData", "getAnalogActionData", "get_MAX_CONTROLLERS"})},
      {"brindlekit.input.actions._BkSteamController.BkSteamControllerMetadata", nullptr, members({"handle", "actionSet", "active", "connected"})},
      {"brindlekit.input.actions.BkActionInputDigitalSteam", nullptr, methods({"update", "check", "getSteamControllerData"})},
      {"brindlekit.input.actions.BkActionInputAnalogSteam", nullptr, methods({"update"})},
  });
}

// Action set register
TEST_F(ListedMembers, ActionSetRegister) {
  // Another path with an underscored segment, here _BkActionManager. The two static helpers must
  // read as functions; the rest is found without an instance.
  checkClasses({
      {"brindlekit.input.actions._BkActionManager.ActionSetRegister", nullptr, members({"mouseSet", "keyboardSet", "gamepadAllSet", "steamControllerAllSet", "gamepadSets", "steamControllerSets"}) + methods({"destroy", "activate", "setActivate", "markActiveSets", "syncDevice", "update", "changeSteamControllerActionSet", "updateSteam"}) + staticMethods({"clearSetFromArray", "cheapChecksum"})},
  });
}

// Gamepad buttons, analog sticks and gamepad enumerations
TEST_F(ListedMembers, GamepadButtonsAnalogSticksAndGamepadEnumerations) {
  // value is the single entry for BkInput. x and y of the stick class are searched for but not
  // read, so no axis values are needed.
  checkClasses({
      {"brindlekit.input.BkInput", nullptr, members({"value"})},
      {"brindlekit.input.gamepad.BkGamepadAnalogStick", nullptr, members({"x", "y", "rawUp", "rawDown", "rawLeft", "rawRight", "digitalThreshold", "mode"}) + methods({"toString"})},
  });
}

// Gamepad device
TEST_F(ListedMembers, GamepadDevice) {
  // The pressed, released, justPressed and justReleased entries are fields, while checkStatus and
  // its raw form are methods. No gamepad has to be connected, because the row makes no device
  // object.
  checkClasses({
      {"brindlekit.input.gamepad.BkGamepad", nullptr, members({"id", "name", "model", "detectedModel", "mapping", "connected", "attachment", "deadZone", "deadZoneMode", "pressed", "released", "justPressed", "justReleased", "analog", "motion", "pointer", "axis", "axisActive", "manager", "_deadZone", "_device", "buttons"}) + methods({"destroy", "reset", "update", "toString", "set_model", "createMappingForModel", "set_attachment", "get_deadZone", "set_deadZone", "get_name", "getButton", "checkStatus", "checkStatusRaw", "anyButton", "anyInput", "checkButtonArrayState", "checkButtonArrayStateRaw", "anyPressed", "firstJustPressedRawID", "firstPressedID", "getInputLabel", "getAxisValue", "applyAxisFlip", "getAxis", "getAxisRaw", "getAnalogAxisValueIndependent", "getAnalogXAxisValue", "getXAxis", "getAnalogAxes", "getAnalogStickByAxis", "isAxisForAnalogStick", "handleAxisMove", "firstPressedRawID"})},
  });
}

// Gamepad manager
TEST_F(ListedMembers, GamepadManager) {
  // onDeviceAdded and onDeviceRemoved are looked up without being invoked, so the test does not
  // disturb the manager's lists. getModelFromDeviceName is read as a function but gets no device
  // name.
  checkClasses({
      {"brindlekit.input.gamepad.BkGamepadManager", nullptr, members({"firstActive", "lastActive", "numActiveGamepads", "globalDeadZone", "deviceConnected", "deviceDisconnected", "_gamepads", "_activeGamepads"}) + methods({"update", "reset", "onFocusLost", "destroy", "onDeviceAdded", "onDeviceRemoved", "addGamepad", "createByID", "removeGamepad", "removeByID", "findGamepadIndex", "getByID", "get_numActiveGamepads", "getFirstActiveGamepad", "getActiveGamepads", "anyButton", "anyInput", "anyHasState", "anyPressed", "anyMovedXAxis", "anyJustPressed"}) + staticMethods({"getModelFromDeviceName"})},
  });
}

// Logical gamepad input ids
TEST_F(ListedMembers, LogicalGamepadInputIds) {
  // toString is a static here, whereas several other classes list it as an instance method. In
  // methods() it would be searched with findMember, which is a different lookup.
  checkClasses({
      {"brindlekit.input.gamepad.BkGamepadInputID", nullptr, staticMethods({"fromString", "toString"})},
  });
}

// Gamepad mapping base
TEST_F(ListedMembers, GamepadMappingBase) {
  // Fields only. The methods of a mapping are listed for XInputMapping below.
  checkClasses({
      {"brindlekit.input.gamepad.mappings.BkGamepadMapping", nullptr, members({"supportsMotion", "supportsPointer", "leftStick", "rightStick", "attachment", "manufacturer"})},
  });
}

// Gamepad query lists
TEST_F(ListedMembers, GamepadQueryLists) {
  // checkRaw is required of both the base list and the analog state list, each through its own
  // path.
  checkClasses({
      {"brindlekit.input.gamepad.lists.BkBaseGamepadList", nullptr, methods({"check", "checkRaw"})},
      {"brindlekit.input.gamepad.lists.BkGamepadAnalogStateList", nullptr, methods({"checkXY", "checkX", "checkY", "checkRaw"})},
      {"brindlekit.input.gamepad.lists.BkGamepadAnalogValueList", nullptr, methods({"getAxis", "getXAxis", "getYAxis"})},
  });
}

// XInput controller ids and mapping
TEST_F(ListedMembers, XInputControllerIdsAndMapping) {
  // None of the id conversions is run, so a wrong result from getID or getRawID would not show up
  // here.
  checkClasses({
      {"brindlekit.input.gamepad.mappings.XInputMapping", nullptr, methods({"initValues", "getID", "getRawID", "getInputLabel", "isAxisFlipped", "isAxisForMotion"})},
  });
}

// Debugger shell, layouts and text fields
TEST_F(ListedMembers, DebuggerShellLayoutsAndTextFields) {
  // The three functions are statics, so each is read and must be a function value, but no text
  // field is created.
  checkClasses({
      {"brindlekit.system.debug.DebuggerUtil", nullptr, staticMethods({"createTextField", "initTextField", "fixSize"})},
  });
}

// Debugger window base
TEST_F(ListedMembers, DebuggerWindowBase) {
  // The class name Window is short, so the full path matters: resolveClass is given the package as
  // well. Size and drag state are looked up as fields, and no window is opened.
  checkClasses({
      {"brindlekit.system.debug.Window", nullptr, members({"minSize", "maxSize", "toggleButton", "_width", "_height", "_bounds", "_background", "_header", "_shadow", "_title", "_handle", "_icon", "_closeButton", "_overHeader", "_overHandle", "_drag", "_dragging", "_resizing", "_resizable", "_closable", "_alwaysOnTop", "_id"}) + methods({"destroy", "close", "resize", "reposition", "updateBounds", "setVisible", "toggleVisible", "putOnTop", "update", "loadSaveData", "initSaveData", "init", "onMouseMove", "onMouseDown", "onMouseUp", "bound", "updateSize"})},
  });
}

// System button
TEST_F(ListedMembers, SystemButton) {
  // toggled is listed with set_toggled, and the four mouse handlers by name alone, without any
  // event being sent.
  checkClasses({
      {"brindlekit.system.ui.BkSystemButton", nullptr, members({"upHandler", "enabled", "toggleMode", "toggled", "_icon", "_mouseDown"}) + methods({"changeIcon", "set_toggled", "destroy", "onMouseDown", "onMouseUp", "onMouseOver", "onMouseOut"})},
  });
}

// Debugger tooltips
TEST_F(ListedMembers, DebuggerTooltips) {
  // TooltipOverlay is checked through instance members and Tooltip through statics only. Both init
  // and add are read, not called, so no tooltip is registered.
  checkClasses({
      {"brindlekit.system.debug.TooltipOverlay", nullptr, members({"_width", "_height", "_background", "_shadow", "textField", "owner", "maxSize"}) + methods({"setText", "resize", "updateSize", "reposition", "setVisible", "toggleVisible", "putOnTop", "update", "ensureOnScreen", "handleMouseEvents", "destroy"})},
      {"brindlekit.system.debug.Tooltip", nullptr, staticMethods({"init", "add", "remove"})},
  });
}

// Watch and tracker windows
TEST_F(ListedMembers, WatchAndTrackerWindows) {
  // Three fields and one method, found without creating a profile.
  checkClasses({
      {"brindlekit.system.debug.watch.TrackerProfile", nullptr, members({"objectClass", "variables", "extensions"}) + methods({"toString"})},
  });
}

// Console command runner
TEST_F(ListedMembers, ConsoleCommandRunner) {
  // parser and interp are read although the test does not call init. They come from statics(), so
  // a null value passes and only a missing name or an exception fails. For the Interp class, get
  // and set are looked up as ordinary method names.
  checkClasses({
      {"brindlekit.system.debug.console.ConsoleUtil", nullptr, statics({"parser", "interp"}) + staticMethods({"init", "parseCommand", "runCommand", "runExpr", "registerObject", "registerFunction", "getFields", "sortFields", "log"})},
      {"brindlekit.system.debug.console._ConsoleUtil.Interp", nullptr, methods({"getGlobals", "toArray", "get", "set"})},
  });
}

// Console completion list
TEST_F(ListedMembers, ConsoleCompletionList) {
  // The scroll bar has one entry and the list itself many. startsWithExt and initBitmapDatas are
  // the statics, and so the only names here that are read.
  checkClasses({
      {"brindlekit.system.debug.completion.CompletionListEntry", nullptr, methods({"setItem", "set_selected"}) + staticMethods({"initBitmapDatas"})},
      {"brindlekit.system.debug.completion.CompletionListScrollBar", nullptr, methods({"updateHandle"})},
      {"brindlekit.system.debug.completion.CompletionList", nullptr, methods({"show", "setY", "close", "set_filter", "setItems", "updateEntries", "updateLabels", "updateSelectedItem", "bound", "onKeyDown", "filterItems", "sortItems", "updateIndices", "createPopupEntries", "createScrollBar"}) + staticMethods({"startsWithExt"})},
  });
}

// Interaction layer
TEST_F(ListedMembers, InteractionLayer) {
  // brindlekitPointer and _brindlekitPointer are two different entries, and both must be found.
  // The same care applies to the cursor functions, where saveSystemCursorInfo and
  // restoreSystemCursor are separate names and neither is called.
  checkClasses({
      {"brindlekit.system.debug.interaction.Interaction", nullptr, members({"activeTool", "selectedItems", "brindlekitPointer", "pointerJustPressed", "pointerJustReleased", "pointerPressed", "shouldDrawItemsSelection", "_container", "_customCursor", "_tools", "_turn", "_keysDown", "_keysUp", "_wasMouseVisible", "_wasUsingSystemCursor", "_debuggerInteraction", "_brindlekitPointer"}) + methods({"addTool", "getTool", "setActiveTool", "countToolsWithUIButton", "isActive", "isInUse", "keyPressed", "keyJustPressed", "clearSelection", "findItemsWithinArea", "findItemsWithinState", "drawItemsSelection", "getDebugGraphics", "registerCustomCursor", "updateCustomCursors", "setToolsCursorVisibility", "setSystemCursorVisibility", "saveSystemCursorInfo", "restoreSystemCursor", "updateMouse", "handleMouseClick", "handleMouseInDebugger", "handleKeyEvent", "postDraw", "handleDebuggerVisibilityChanged", "update", "toggleVisible", "destroy"}) + staticMethods({"belongsToDebugger"})},
  });
}

// Tool base and pointer tool
TEST_F(ListedMembers, ToolBaseAndPointerTool) {
  // init, update, draw, setButton and setCursor are listed for the tool base and for Pointer. Each
  // row asks its own class, so the name has to be found from both paths.
  checkClasses({
      {"brindlekit.system.debug.interaction.tools.Tool", nullptr, members({"button", "cursor", "cursorInUse", "_name", "_shortcut", "_brain"}) + methods({"init", "update", "draw", "activate", "deactivate", "destroy", "getName", "isActive", "onButtonClicked", "setButton", "setCursor", "setCursorInUse", "useDefaultCursor"})},
      {"brindlekit.system.debug.interaction.tools.Pointer", nullptr, members({"_selectionStartPoint", "_selectionEndPoint", "_selectionHappening", "_selectionCancelled", "_selectionArea", "_itemsInSelectionArea"}) + methods({"init", "setButton", "update", "draw", "startSelection", "stopSelection", "cancelSelection", "calculateSelectionArea", "handleItemAddition", "updateConsoleSelection", "setCursor"})},
  });
}

// Mover and eraser tools
TEST_F(ListedMembers, MoverAndEraserTools) {
  // doDeletion and findAndDelete are only searched for, so nothing is removed from a state by this
  // test.
  checkClasses({
      {"brindlekit.system.debug.interaction.tools.Mover", nullptr, members({"_dragging", "_lastCursorPosition"}) + methods({"init", "setButton", "update", "startDragging", "doDragging", "stopDragging"})},
      {"brindlekit.system.debug.interaction.tools.Eraser", nullptr, methods({"init", "update", "activate", "doDeletion", "findAndDelete"})},
  });
}

// Transform tool
TEST_F(ListedMembers, TransformTool) {
  // The two static helpers are read as functions; formatFloat is not given a number, so its format
  // is not checked here.
  checkClasses({
      {"brindlekit.system.debug.interaction.tools.Transform", nullptr, members({"_actionTargetStartScale", "_actionTargetStartAngle", "_actionStartPoint", "_actionHappening", "_actionMarker", "_actionScaleDirection", "_tooltip", "_markers", "_target", "_targetArea", "_mouseCursor"}) + methods({"init", "activate", "deactivate", "update", "draw", "updateTargetArea", "updateMarkersPosition", "updateMarkersRotation", "handleInteractionsWithMarkersUI", "startAction", "stopAction", "updateAction", "updateRotateAction", "updateScaleAction", "updateScaleActionDirection", "showTooltip", "drawTargetAreaOutline", "drawMarkers"}) + staticMethods({"getCursorNameByMarker", "formatFloat"})},
  });
}

// Members the documents name in their prose rather than in a table, and the
// classes they say are made by name.
TEST_F(ListedMembers, NamedInTheText) {
  // A callable that returns no arguments is not the same as nullptr. It is a non-empty
  // std::function, so checkClass requires canCreate, makes the object with an empty argument list
  // and checks that its class is the one asked for. The return type is written out because the
  // lambda must yield a vector of Dynamic for ClassRow.
  const auto none = [] { return std::vector<rt::Dynamic>{}; };
  // Five of these rows make an instance, so their instance members are read as well as found:
  // getters run and must not throw, and names from methods() must give function values. destroy is
  // read in the same way and not called. BkActionInputDigitalSteam is created with the single
  // argument 3, but steamInput is not compared with it, since members() sets no expected value.
  // The BkUI row stays a plain lookup.
  checkClasses({
      {"brindlekit.addons.ui.BkUISubState", none,
       members({"destroyed", "cursor", "_makeCursor", "tooltips", "_xml_id", "_ui", "_tongue", "reload_ui_on_resize",
                "_reload", "_reload_countdown", "getTextFallback"}) +
           methods({"getEvent", "getRequest", "forceFocus", "getText", "onShowTooltip", "forceScrollFactor",
                    "reloadUI", "create", "update", "destroy"})},
      {"brindlekit.addons.ui.BkUI", nullptr, methods({"get_currMode", "set_currMode", "onFocus", "onFocusLost"})},
      {"brindlekit.input.actions.BkSteamController", none, statics({"controllers"})},
      {"brindlekit.input.actions._BkSteamController.BkSteamControllerMetadata", none, members({"connected"})},
      {"brindlekit.input.actions._BkSteamController.BkSteamUpdater", none,
       methods({"destroy", "reset", "update", "onFocus", "onFocusLost"})},
      {"brindlekit.input.actions.BkActionInputDigitalSteam", [] { return std::vector<rt::Dynamic>{rt::Dynamic(3)}; },
       members({"steamInput"})},
  });
}

}  // namespace
}  // namespace brindlekit::testing
