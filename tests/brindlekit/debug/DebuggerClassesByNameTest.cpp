// Every class of the debugger overlay reachable by its class path: found,
// made by name with its constructor's arguments, its members read, written
// back (setters run) and its operations found.
#include <gtest/gtest.h>

#include <vector>

#include "brindlekit/system/debug/DebuggerImages.h"
#include "brindlekit/system/debug/Tooltip.h"
#include "brindlekit/system/debug/Window.h"
#include "brindlekit/system/ui/BkSystemButton.h"
#include "display/Sprite.h"
#include "runtime/Convert.h"
#include "tests/brindlekit/ClassCompleteness.h"
#include "tests/brindlekit/ThrownMessage.h"
#include "tests/brindlekit/core/CoreTestSupport.h"

namespace brindlekit::testing {
namespace {

using D = rt::Dynamic;

// Holds tables of debugger classes, one row per class path with its constructor arguments and
// members, and hands them to checkClasses, which reaches the classes by name. Four tests check one
// table each; two more call operations by name for their limits and answers. Arguments come from a
// function, so a row's values are made when asked for; none gives an empty list for classes built
// without arguments, while rows with nullptr in that place list statics alone. The fixture clears
// window and tooltip statics, which would otherwise carry over from one test to the next.
std::vector<D> none() { return {}; }

// Builds the table for the debugger shell, its windows, the system button and the tooltips.
// Members common to the window classes are kept in one list and joined with each class's own by +,
// so a member added to that list is checked on Window, Watch and Tracker alike.
std::vector<ClassRow> shellAndWindowRows() {
  // The kinds of row ask for different things: readable names a member without fixing its value,
  // reads fixes the value a new object holds, and writable carries a value to write. _width 100
  // and _height 80 are therefore tied to the arguments below and must change together with them.
  const auto windowMembers = std::vector<MemberRow>{
      readable("minSize"), readable("maxSize"), readable("_title"), readable("_background"), readable("_header"),
      readable("_shadow"), reads("_width", D(100)), reads("_height", D(80)), writable("_alwaysOnTop", D(false)),
      writable("toggleButton", D())} +
      methods({"destroy", "close", "resize", "reposition", "updateBounds", "setVisible", "toggleVisible", "putOnTop",
               "update", "loadSaveData", "initSaveData", "init", "onMouseMove", "onMouseDown", "onMouseUp", "bound",
               "updateSize"});
  // One argument list serves all three window classes, so their constructors have to go on
  // accepting the same order. The third and fourth values are the size that windowMembers expects
  // to read back; the nulls leave an argument unset while holding its place.
  const auto windowArguments = [] { return std::vector<D>{D("Panel"), D(), D(100), D(80), D(true), D(), D(true)}; };
  // A row with no members, like the first, still checks that the class is found and made. For
  // toggled, reading the value back would not show that its setter ran, so the row looks at a side
  // effect instead: the button's alpha becomes 0.3.
  return {
      {"brindlekit.system.debug.BkDebugger", none, {}},
      {"brindlekit.system.debug.DebuggerUtil", none, staticMethods({"createTextField", "initTextField", "fixSize"})},
      // Statics belong to the class that declares them.
      {"brindlekit.system.debug.Window", windowArguments,
       windowMembers + std::vector<MemberRow>{staticWritable("HEADER_HEIGHT", D(15)),
                                              staticWritable("BG_COLOR", D(0x11223344)), staticReadable("WINDOW_AMOUNT")}},
      {"brindlekit.system.debug.watch.Watch", windowArguments, windowMembers},
      {"brindlekit.system.debug.watch.Tracker", windowArguments, windowMembers},
      {"brindlekit.system.debug.watch.TrackerProfile", [] { return std::vector<D>{D(), rt::toDynamic(std::vector<std::string>{"x"})}; },
       {writable("variables", rt::toDynamic(std::vector<std::string>{"y", "angle"})), writable("extensions", D()),
        readable("objectClass"), method("toString")}},
      {"brindlekit.system.ui.BkSystemButton", [] { return std::vector<D>{D(), D(), D(true)}; },
       std::vector<MemberRow>{setterRuns("toggled", D(true),
                                         [](const D& b) { return D(rt::dynamicCast<BkSystemButton>(b.asInstance())->alpha()); },
                                         D(0.3)),
                              writable("enabled", D(false)), writable("toggleMode", D(true)), readable("_icon"),
                              readable("_mouseDown")} +
           methods({"changeIcon", "destroy", "onMouseUp", "onMouseDown", "onMouseOut", "onMouseOver", "set_toggled"})},
      {"brindlekit.system.debug.TooltipOverlay", [] { return std::vector<D>{D(), D("tip")}; },
       std::vector<MemberRow>{readable("textField"), readable("_background"), reads("owner", D()),
                              staticReadable("MARGIN_X"), staticWritable("TEXT_ALPHA", D(0.5))} +
           methods({"setText", "resize", "updateSize", "reposition", "setVisible", "toggleVisible", "putOnTop", "update",
                    "ensureOnScreen", "destroy", "handleMouseEvents"})},
      {"brindlekit.system.debug.Tooltip", nullptr, staticMethods({"init", "add", "remove"})},
  };
}

// Makes one row per embedded image from the index functions of DebuggerImages, so an image added
// there with COUNT raised is checked without touching this table.
std::vector<ClassRow> imageRows() {
  std::vector<ClassRow> rows;
  for (int i = 0; i < DebuggerImages::COUNT; ++i) {
    // The name written is the next image's, so that the write differs from the class's own name
    // and can be noticed. The remainder wraps the last index: for COUNT - 1 it gives COUNT % COUNT
    // = 0, the first image, and never reads past the end.
    rows.push_back({DebuggerImages::classPathOf(i), [] { return std::vector<D>{D(0), D(0)}; },
                    {staticWritable("resourceName", D(DebuggerImages::resourceNameOf((i + 1) % DebuggerImages::COUNT)))}});
  }
  return rows;
}

// Builds the table for the console's helper and interpreter and for the completion list with its
// rows and scroll bar.
std::vector<ClassRow> consoleAndCompletionRows() {
  // The list is made with 3 rows, and the expected numbers follow from that: a height of 60 is 3
  // rows of 20, and the last visible index is 0 + 3 - 1 = 2. The completed callback appears twice
  // on purpose of order: it must read null on a new list before a function is written to it. For
  // an entry's selected flag the check is again a side effect, a background that is no longer
  // null.
  return {
      {"brindlekit.system.debug.console.ConsoleUtil", nullptr,
       std::vector<MemberRow>{staticReadable("interp"), staticReadable("parser")} +
           staticMethods({"init", "runCommand", "registerObject", "registerFunction", "getFields", "sortFields", "log",
                          "parseCommand", "runExpr"})},
      {"brindlekit.system.debug.console._ConsoleUtil.Interp", none, methods({"getGlobals", "toArray", "get", "set"})},
      {"brindlekit.system.debug.completion.CompletionList", [] { return std::vector<D>{D(3)}; },
       std::vector<MemberRow>{reads("actualHeight", D(60)), reads("upperVisibleIndex", D(2)), readable("scrollBar"),
                              writable("selectedIndex", D(1)), reads("completed", D()), reads("selectionChanged", D()),
                              reads("closed", D()), writable("completed", D(rt::Function::closure([](rt::Args) { return D(); }))),
                              readable("entries")} +
           methods({"show", "setY", "close", "updateEntries", "onKeyDown", "set_filter", "setItems", "updateLabels",
                    "updateSelectedItem", "filterItems", "createPopupEntries", "createScrollBar", "bound", "sortItems",
                    "updateIndices"}) +
           staticMethods({"startsWithExt"})},
      {"brindlekit.system.debug.completion.CompletionListEntry", none,
       {setterRuns("selected", D(true),
                   [](const D& e) { return D(rt::Reflect::getProperty(e, "background") != D()); }, D(true)),
        readable("label"), method("setItem"), method("set_selected"), staticMethod("initBitmapDatas")}},
      {"brindlekit.system.debug.completion.CompletionListScrollBar",
       [] { return std::vector<D>{D(0), D(0), D(5), D(60)}; }, {readable("handle"), method("updateHandle")}},
  };
}

// Builds the table for the interaction layer and its tools.
std::vector<ClassRow> toolRows() {
  // Shared by the base Tool and the four tools derived from its member list. These tools are made
  // without init, so _brain has to read null here; the test of init further down shows it being
  // set.
  const auto toolMembers = std::vector<MemberRow>{readable("button"), readable("cursor"), writable("cursorInUse", D("x")),
                                                  writable("_name", D("Named")), writable("_shortcut", D("Shift")),
                                                  reads("_brain", D())} +
                           methods({"init", "destroy", "getName", "isActive", "onButtonClicked", "setCursorInUse",
                                    "useDefaultCursor", "update", "draw", "activate", "deactivate", "setButton",
                                    "setCursor"});
  // The values given with reads are those of a tool that has done nothing yet: no selection under
  // way, an action marker of -1 and a start angle of 0. The Interaction row differs from the tools
  // in needing an argument, a display sprite, which its function makes anew at each call.
  return {
      {"brindlekit.system.debug.interaction.tools.Tool", none, toolMembers},
      {"brindlekit.system.debug.interaction.tools.Pointer", none,
       toolMembers + std::vector<MemberRow>{reads("_selectionHappening", D(false)), readable("_selectionArea"),
                                            method("cancelSelection"), method("updateConsoleSelection"),
                                            readable("_itemsInSelectionArea"), method("startSelection")} +
           methods({"stopSelection", "calculateSelectionArea", "handleItemAddition"})},
      {"brindlekit.system.debug.interaction.tools.Mover", none,
       toolMembers + std::vector<MemberRow>{writable("_dragging", D(true)), method("stopDragging"),
                                            method("startDragging"), method("doDragging")}},
      {"brindlekit.system.debug.interaction.tools.Eraser", none, toolMembers + methods({"doDeletion", "findAndDelete"})},
      {"brindlekit.system.debug.interaction.tools.Transform", none,
       toolMembers + std::vector<MemberRow>{reads("_actionMarker", D(-1)), readable("_targetArea"),
                                            readable("_actionTargetStartScale"), reads("_actionTargetStartAngle", D(0)),
                                            readable("_actionStartPoint"), readable("_actionScaleDirection"),
                                            method("updateTargetArea")} +
           methods({"updateMarkersPosition", "updateMarkersRotation", "handleInteractionsWithMarkersUI", "startAction",
                    "stopAction", "updateAction", "updateRotateAction", "updateScaleAction",
                    "updateScaleActionDirection", "showTooltip", "drawTargetAreaOutline", "drawMarkers"}) +
           staticMethods({"getCursorNameByMarker", "formatFloat"})},
      {"brindlekit.system.debug.interaction.Interaction", [] { return std::vector<D>{D(rt::make<display::Sprite>())}; },
       std::vector<MemberRow>{readable("selectedItems"), readable("brindlekitPointer"), reads("_turn", D(2)),
                              writable("shouldDrawItemsSelection", D(false)), reads("_width", D(60)),
                              reads("_height", D(60))} +
           methods({"setActiveTool", "countToolsWithUIButton", "addTool", "isActive", "isInUse", "keyPressed",
                    "keyJustPressed", "clearSelection", "updateCustomCursors", "destroy", "toggleVisible", "getTool",
                    "findItemsWithinArea", "findItemsWithinState", "drawItemsSelection", "getDebugGraphics",
                    "registerCustomCursor", "setToolsCursorVisibility", "setSystemCursorVisibility", "updateMouse",
                    "handleMouseClick", "handleMouseInDebugger", "handleKeyEvent", "postDraw"}) +
           std::vector<MemberRow>{readable("_keysDown"), readable("_keysUp"), writable("_wasMouseVisible", D(true)),
                                  writable("_wasUsingSystemCursor", D(true)), readable("_brindlekitPointer"),
                                  staticMethod("belongsToDebugger")}},
  };
}

class DebuggerClassesByNameTest : public test::CoreTest {
 protected:
  // The base fixture is set up first. The window count is a static that outlives a single test, so
  // it is put back to 0 and windows made earlier don't influence this one.
  void SetUp() override {
    test::CoreTest::SetUp();
    Window::WINDOW_AMOUNT = 0;
  }
  // Tooltips are kept in static members and would survive the test that made them. Each is
  // destroyed while the list still holds it, then the list is emptied and the container forgotten,
  // all before the base teardown.
  void TearDown() override {
    for (auto& tip : Tooltip::_tooltips) tip->destroy();
    Tooltip::_tooltips.clear();
    Tooltip::_container = nullptr;
    test::CoreTest::TearDown();
  }
};

// The table is built inside the test body, after SetUp, so the runtime values in its rows are not
// created during static initialisation; the three tests below do the same.
TEST_F(DebuggerClassesByNameTest, ShellWindowsButtonsAndTooltips) { checkClasses(shellAndWindowRows()); }

TEST_F(DebuggerClassesByNameTest, TheImageClasses) { checkClasses(imageRows()); }

TEST_F(DebuggerClassesByNameTest, ConsoleAndCompletionList) { checkClasses(consoleAndCompletionRows()); }

TEST_F(DebuggerClassesByNameTest, InteractionLayerAndTools) { checkClasses(toolRows()); }

// Each row is a sprite with its own picture: a count asked for by a script,
// when the list is made or rows are added, stays within what a list can
// show; past that it is refused with the cap named, and nothing is made.
TEST_F(DebuggerClassesByNameTest, CompletionRowsAskedForByNameAreBounded) {
  const rt::ClassInfo* info = rt::Type::resolveClass("brindlekit.system.debug.completion.CompletionList");
  // -1 and 65 lie one step outside each end of the allowed range 0 to 64; 400000 stands for a
  // plainly absurd request.
  for (int rows : {-1, 65, 400000}) {
    SCOPED_TRACE(rows);
    // thrownBy hands back the message as text, or "(nothing thrown)", so the one search below
    // catches both a missing refusal and a refusal that doesn't name the range.
    const std::string refused = thrownBy([&] { rt::Type::createInstance(info, std::vector<D>{D(rows)}); });
    EXPECT_NE(refused.find("0 to 64"), std::string::npos) << refused;
  }
  // The upper limit itself is allowed: 64 rows are made, which pins the bound as inclusive.
  const D largest = rt::Type::createInstance(info, std::vector<D>{D(64)});
  EXPECT_EQ(rt::Reflect::getProperty(largest, "entries").asArray()->items.size(), 64u);

  const D list = rt::Type::createInstance(info, std::vector<D>{D(3)});
  // Arguments are passed as a pointer and a count, so they sit in a named array that lives through
  // the call.
  const D huge[] = {D(50000000)};
  const std::string refused = thrownBy([&] { rt::Reflect::callMethod(list, "createPopupEntries", rt::Args(huge, 1)); });
  EXPECT_NE(refused.find("0 to 64"), std::string::npos) << refused;
  // Still the 3 rows from construction: the count is refused before rows are added, not part of
  // the way through.
  EXPECT_EQ(rt::Reflect::getProperty(list, "entries").asArray()->items.size(), 3u);
  const D two[] = {D(2)};
  rt::Reflect::callMethod(list, "createPopupEntries", rt::Args(two, 1));
  // createPopupEntries adds to the rows already there instead of replacing them, so 3 + 2 = 5.
  EXPECT_EQ(rt::Reflect::getProperty(list, "entries").asArray()->items.size(), 5u);
}

// A tool made by name is put to work by init with the layer it serves, and
// gives itself back; without a layer it is refused.
TEST_F(DebuggerClassesByNameTest, ToolsAreInitialisedByNameWithTheirLayer) {
  // One layer serves all four tools in turn, made by name like them.
  const D layer = rt::Type::createInstance(rt::Type::resolveClass("brindlekit.system.debug.interaction.Interaction"),
                                           std::vector<D>{D(rt::make<display::Sprite>())});
  for (const char* path : {"brindlekit.system.debug.interaction.tools.Pointer",
                           "brindlekit.system.debug.interaction.tools.Mover",
                           "brindlekit.system.debug.interaction.tools.Eraser",
                           "brindlekit.system.debug.interaction.tools.Transform"}) {
    SCOPED_TRACE(path);
    const D tool = rt::Type::createInstance(rt::Type::resolveClass(path), {});
    const D brain[] = {layer};
    // init returns the very tool it was called on, so a script can create and initialise in one
    // expression.
    EXPECT_TRUE(rt::Reflect::callMethod(tool, "init", rt::Args(brain, 1)) == tool);
    EXPECT_TRUE(rt::Reflect::getProperty(tool, "_brain") == layer);
    // With no argument there is no layer to serve. The check asks for some error and leaves its
    // wording open; the text compared is what thrownBy gives when the call succeeds.
    EXPECT_NE(thrownBy([&] { rt::Reflect::callMethod(tool, "init", {}); }), "(nothing thrown)");
  }
  // The completion list's helpers, reached by name, answer as the list does.
  const D list = rt::Type::createInstance(rt::Type::resolveClass("brindlekit.system.debug.completion.CompletionList"),
                                          std::vector<D>{D(3)});
  // The candidate comes first and the filter second. "fullscreen" begins with "full" exactly, and
  // the answer is the number 2, not a true or false.
  const D starts[] = {D("fullscreen"), D("full")};
  EXPECT_EQ(rt::Reflect::callMethod(D(rt::Type::resolveClass("brindlekit.system.debug.completion.CompletionList")),
                                    "startsWithExt", rt::Args(starts, 2))
                .toInt(),
            2);
  const D items[] = {rt::toDynamic(std::vector<std::string>{"alpha", "beta"})};
  rt::Reflect::callMethod(list, "setItems", rt::Args(items, 1));
  // bound clamps an index to the items, not to the rows: with two items the range is 0 to 1, so -5
  // becomes 0, 1 stays, and 9 becomes 1 even though the list has 3 rows.
  for (const auto& [index, bounded] : {std::pair{-5, 0}, std::pair{1, 1}, std::pair{9, 1}}) {
    const D asked[] = {D(index)};
    EXPECT_EQ(rt::Reflect::callMethod(list, "bound", rt::Args(asked, 1)).toInt(), bounded) << index;
  }
}

}  // namespace
}  // namespace brindlekit::testing
