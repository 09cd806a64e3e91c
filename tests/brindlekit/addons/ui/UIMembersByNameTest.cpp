// The toolkit's containers, widgets and tooltip parts reachable by name with
// the members their documents list, and the by-name forms that keep links
// sound: what the container does not own is read, never written.
#include <gtest/gtest.h>

#include "brindlekit/addons/ui/BkInputText.h"
#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUINumericStepper.h"
#include "runtime/AnonObject.h"
#include "runtime/Convert.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/StringMap.h"
#include "runtime/Type.h"
#include "tests/brindlekit/ClassCompleteness.h"
#include "tests/brindlekit/addons/ui/UIScreenFixture.h"

namespace brindlekit::test {
namespace {

using namespace brindlekit::testing;
using D = rt::Dynamic;
using MembersByName = UIScreenTest;

// Creates an object from its class path alone, as a caller without the C++ type would, so the
// classes under test must be registered under the names used here.
D make(const char* path, std::vector<D> args = {}) {
  return rt::Type::createInstance(rt::Type::resolveClass(path), args);
}
// The target may be an instance or, as callStatic uses it, a class. The vector is a by-value
// parameter because Args is made from its pointer and length and must not outlast it.
D call(const D& target, const char* name, std::vector<D> args = {}) {
  return rt::Reflect::callMethod(target, name, rt::Args(args.data(), args.size()));
}
// A static method is reached by wrapping the resolved class as the target, so it takes the same
// route as an instance method.
D callStatic(const char* path, const char* name, std::vector<D> args = {}) {
  return call(D(rt::Type::resolveClass(path)), name, std::move(args));
}
// Gives a runtime array of strings, the form that list arguments and list members take when they
// are passed by name.
D strings(std::vector<std::string> items) { return rt::toDynamic(items); }

TEST_F(MembersByName, ContainerWidgetsAndTooltipPartsHaveTheirMembers) {
  // A row holds a class path, a function that makes constructor arguments, and the members to
  // check, joined with + from separate lists for fields, methods and static methods. A member may
  // be listed twice, once with the value it starts with and once with a value to write, as
  // _curr_mode is with "" and "edit". The tab menu passes no argument function. A member that is
  // renamed or added in a class has to be changed here as well, since names in text are not
  // checked by the compiler.
  checkClasses({
      {"brindlekit.addons.ui.BkUI", [] { return std::vector<D>{}; },
       std::vector<MemberRow>{reads("_curr_mode", D("")), reads("_safe_input_delay_elapsed", D(0)),
                              reads("_group_index", D()), reads("_definition_index", D()), reads("_mode_index", D()),
                              reads("_failure_checks", D()), reads("cursorLists", D()), reads("tongue", D()),
                              reads("_ptr", D()), reads("_superIndexUI", D()), reads("_ptr_tongue", D()),
                              writable("_curr_mode", D("edit")), writable("_variable_index", D()),
                              writable("_assetsToCleanUp", strings({"key"})), writable("_scaledAssets", strings({"big"})),
                              writable("getTextFallback", D(rt::Function::closure([](rt::Args) { return D("x"); })))} +
           methods({"createUI", "setSuperIndex", "callEvent", "set_focus", "get_isRoot", "get_tongue", "set_tongue",
                    "getBkText", "getAssetGroup", "replaceInGroup", "_sendTo", "_getDataSize", "_getStretch",
                    "_getOperation", "getAssetProperty", "_getAnchorPos", "_doAlign", "_changeParamsThing",
                    "calcMaxMinSize", "_loadPointSize", "_loadScaleX", "_loadScaleY", "_postLoad", "_postLoadThing",
                    "getLabelStyleFromData", "getLabelStyleFromDefinition", "formatButtonText", "_loadCursor",
                    "load9SliceSprite_scaleSub", "_loadTooltipText", "_loadTooltipStyle"}) +
           staticMethods({"sortParams", "_doOperation", "_resizeThing", "thisWidth", "thisHeight", "_center", "_delta",
                          "setWidgetSuppression"})},
      {"brindlekit.addons.ui.BkUIRadioGroup",
       [] { return std::vector<D>{D(0), D(0), strings({"a", "b"}), strings({"A", "B"})}; },
       std::vector<MemberRow>{readable("_list_radios")} +
           methods({"set_clickable", "set_skipButtonUpdate", "set_selectedIndex", "set_selectedId", "set_selectedLabel",
                    "_onCheckBoxEvent", "_onClick"})},
      {"brindlekit.addons.ui.BkUINumericStepper", [] { return std::vector<D>{}; },
       methods({"set_min", "set_max", "set_decimals", "set_isPercent", "set_stack", "set_skipButtonUpdate",
                "set_color"})},
      {"brindlekit.addons.ui.BkUITabMenu", nullptr,
       std::vector<MemberRow>{readable("_tab_spacing")} + methods({"_onTabEvent", "_showOnlyGroup"}) +
           staticMethods({"sortTabs"})},
      {"brindlekit.addons.ui.BkUIList", [] { return std::vector<D>{}; }, methods({"set_scrollIndex"})},
      {"brindlekit.addons.ui.BkInputText", [] { return std::vector<D>{}; },
       std::vector<MemberRow>{reads("customFilterPattern", D()), writable("customFilterPattern", D("[0-9]")),
                              readable("_charBoundaries"), writable("_scrollBoundIndeces", D("kept"))} +
           methods({"getCharBoundaries", "prepareCharBoundaries", "onSetTextCheck", "calcFrame", "drawSprite",
                    "set_lines", "set_caretColor", "set_caretWidth", "set_hasFocus", "set_caretIndex", "set_forceCase",
                    "set_maxLength", "set_filterMode", "set_fieldBorderColor", "set_fieldBorderThickness",
                    "set_backgroundColor", "get_passwordMode", "set_passwordMode"})},
      {"brindlekit.addons.ui.BkUITypedButton", [] { return std::vector<D>{}; },
       std::vector<MemberRow>{readable("inputOver"), reads("up_color", D()), writable("up_toggle_color", D(0xFF00FF00)),
                              writable("_assetsToCleanup", strings({"frame"})), writable("_frame_indeces", D()),
                              reads("_slice9_arrays", D()), reads("_slice9_assets", D())} +
           methods({"set_toggle_label", "get_justMousedOver", "fetchAndShowCorrectLabel", "doResize", "onUpHandler",
                    "onDownHandler", "onOverHandler", "onOutHandler"})},
      {"brindlekit.addons.ui.BkUIButton", [] { return std::vector<D>{D(0), D(0), D("Go")}; },
       methods({"loadDefaultGraphic", "resetHelpers", "onUpHandler", "onDownHandler", "onOverHandler",
                "onOutHandler"})},
      {"brindlekit.addons.ui.BkUICheckBox", [] { return std::vector<D>{D(0), D(0)}; },
       methods({"set_textX", "set_textY", "set_skipButtonUpdate", "anchorTime"})},
      {"brindlekit.addons.ui.BkUIBarStyle", [] { return std::vector<D>{}; },
       {reads("filledColor", D()), writable("filledColor", D(0xFF00FF00)), writable("emptyColor", D(0xFF000000)),
        writable("borderColor", D(0xFFFFFFFF)), writable("chunkSize", D(2)), writable("gradRotation", D(90)),
        writable("filledImgSrc", D("full.png")), writable("emptyImgSrc", D("empty.png")), reads("filledColors", D()),
        reads("emptyColors", D())}},
      {"brindlekit.addons.ui.CheckStyle", [] { return std::vector<D>{}; },
       {reads("checkColor", D()), writable("checkColor", D(0xFF112233))}},
      {"brindlekit.addons.ui._BkUITooltipManager.BkUITooltipEntry", [] { return std::vector<D>{D(), D(rt::make<rt::AnonObject>())}; },
       std::vector<MemberRow>{reads("obj", D()), reads("btn", D()), reads("count", D(0)), reads("enabled", D(true)),
                              reads("sticky", D(false)), writable("sticky", D(true)), writable("count", D(0.5)),
                              readable("data")} +
           methods({"destroy"})},
  });
}

// The two containers start out unrelated, so a link from one to the other would point at an object
// that nothing in the first keeps alive. Setting such a link raises an error instead of being
// ignored.
TEST_F(MembersByName, LinksTheContainerDoesNotOwnAreReadButNotWritten) {
  const D container = make("brindlekit.addons.ui.BkUI");
  const D stranger = make("brindlekit.addons.ui.BkUI");
  EXPECT_THROW(rt::Reflect::setProperty(container, "_ptr", stranger), rt::Error);
  EXPECT_THROW(rt::Reflect::setProperty(container, "_superIndexUI", stranger), rt::Error);
  EXPECT_THROW(rt::Reflect::setProperty(container, "tongue", stranger), rt::Error);
  ASSERT_NO_THROW(rt::Reflect::setProperty(container, "tongue", D()));  // clearing is always sound
  // An outer container is taken only when it holds this one: the nesting a
  // load makes, which the outer one's destroy undoes.
  EXPECT_THROW(call(container, "setSuperIndex", {stranger}), rt::Error);
  // The same call with the same argument failed just above; only the added membership makes it
  // succeed, so add has to come before setSuperIndex.
  call(stranger, "add", {container});
  ASSERT_NO_THROW(call(container, "setSuperIndex", {stranger}));
  // The link now reads back as the outer container, although writing the property directly was
  // refused.
  EXPECT_TRUE(rt::Reflect::getProperty(container, "_superIndexUI") == stranger);
}

TEST_F(MembersByName, IndexesAndFormulaHelpersWorkByName) {
  const D container = make("brindlekit.addons.ui.BkUI");
  const D sprite = make("brindlekit.addons.ui.BkUISprite", {D(3), D(4)});
  // The whole index is replaced by a map built here, and the sprite is never added to the
  // container. getAsset therefore finds "hero" through the index alone, which shows that the
  // property write reaches the map the lookup uses.
  auto index = rt::make<rt::StringMap>();
  index->set("hero", sprite);
  rt::Reflect::setProperty(container, "_asset_index", D(index));
  EXPECT_TRUE(call(container, "getAsset", {D("hero")}) == sprite);
  EXPECT_TRUE(rt::Reflect::getProperty(container, "_asset_index").asMap()->get("hero") == sprite);

  // Builds a record with only a "sort" field, the one value these comparisons supply.
  auto entry = [](int sort) {
    auto record = rt::make<rt::AnonObject>();
    record->set("sort", D(sort));
    return D(record);
  };
  const char* ui = "brindlekit.addons.ui.BkUI";
  // The comparison follows the usual sort contract: -1 when the first record goes before the
  // second, 1 when it goes after, 0 when they are equal. Swapping the arguments flips the sign.
  EXPECT_EQ(callStatic(ui, "sortParams", {entry(-1), entry(2)}).toInt(), -1);
  EXPECT_EQ(callStatic(ui, "sortParams", {entry(2), entry(-1)}).toInt(), 1);
  EXPECT_EQ(callStatic(ui, "sortParams", {entry(0), entry(0)}).toInt(), 0);
  EXPECT_EQ(callStatic(ui, "_doOperation", {D(6), D("*"), D(7)}).toFloat(), 42);
  // This is the screen width, and it is read from the class without any container.
  EXPECT_EQ(callStatic(ui, "thisWidth").toInt(), 1280);
  // The formula is only split here, not worked out: no asset named "box" exists in this container,
  // yet the call succeeds. The left side stays text, while the part after the operator comes back
  // as a number.
  const D operation = call(container, "_getOperation", {D("box.width+10")});
  ASSERT_TRUE(operation.isObject());
  EXPECT_EQ(operation.asObject()->get("left").toString(), "box.width");
  EXPECT_EQ(operation.asObject()->get("op").toString(), "+");
  EXPECT_EQ(operation.asObject()->get("number").toFloat(), 10);
}

TEST_F(MembersByName, WidgetSettersRunWhenCalledByName) {
  // The last three arguments are 5, 0 and 10, so the stepper starts above the maximum of 3 set
  // next. Both max and value must then read 3, which would not hold if the by-name call only
  // stored the field.
  const D stepper = make("brindlekit.addons.ui.BkUINumericStepper", {D(0), D(0), D(1), D(5), D(0), D(10)});
  call(stepper, "set_max", {D(3)});
  EXPECT_EQ(rt::Reflect::getProperty(stepper, "max").toFloat(), 3);
  EXPECT_EQ(rt::Reflect::getProperty(stepper, "value").toFloat(), 3) << "the value follows the new maximum";

  const D field = make("brindlekit.addons.ui.BkInputText");
  rt::Reflect::setProperty(field, "customFilterPattern", D("[0-9]"));
  EXPECT_EQ(rt::Reflect::getProperty(field, "customFilterPattern").toString(), "[0-9]");
  // The mode constant is read from the class by name too, so no number for it is written here. The
  // pattern is set first and takes effect once this mode is chosen.
  rt::Reflect::setProperty(field, "filterMode", rt::Reflect::getProperty(D(rt::Type::resolveClass("brindlekit.addons.ui.BkInputText")), "CUSTOM_FILTER"));
  // The pattern names what is removed, not what is kept: with "[0-9]" the digits go and "a1b2"
  // becomes "ab".
  EXPECT_EQ(call(field, "filter", {D("a1b2")}).toString(), "ab");
  // Asking for 3 boundaries leaves exactly 3 entries in the array, even though the field has been
  // given no text.
  call(field, "prepareCharBoundaries", {D(3)});
  EXPECT_EQ(rt::Reflect::getProperty(field, "_charBoundaries").asArray()->items.size(), 3u);
  // A second, untouched field is used so that the starting value is read, not one changed by the
  // calls above.
  const D bounds = make("brindlekit.addons.ui.BkInputText");
  EXPECT_EQ(rt::Reflect::getProperty(rt::Reflect::getProperty(bounds, "_scrollBoundIndeces"), "left").toInt(), 0);
}

TEST_F(MembersByName, AnInputStateReadByNameIsACopyThatOutlivesItsButton) {
  // Declared outside the block so that it is the only thing left when the button's last reference
  // in this test goes away.
  D state;
  {
    const D button = make("brindlekit.addons.ui.BkUITypedButton");
    state = rt::Reflect::getProperty(button, "inputOver");
    // The button is destroyed first and released when the block ends. A state that still pointed
    // into the button would be read after its owner was gone; the copy keeps its own fields.
    call(button, "destroy");
  }
  ASSERT_TRUE(state.isObject());
  // The copy holds the values of an input that was never touched: not pressed, and a current state
  // of 0.
  EXPECT_EQ(state.asObject()->get("pressed").asBool(), false);
  EXPECT_EQ(state.asObject()->get("current").toInt(), 0);
}

}  // namespace
}  // namespace brindlekit::test
