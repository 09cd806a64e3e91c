// Lines, tile tests, regions, toolkit bars and the text field's toolkit
// reports, and every widget of this set reachable by name.
#include <gtest/gtest.h>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUIBar.h"
#include "brindlekit/addons/ui/BkUIDropDownMenu.h"
#include "brindlekit/addons/ui/BkUIInputText.h"
#include "brindlekit/addons/ui/BkUILine.h"
#include "brindlekit/addons/ui/BkUIRegion.h"
#include "brindlekit/addons/ui/BkUITileTest.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/math/BkPoint.h"
#include "display/BitmapData.h"
#include "runtime/Convert.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
#include "tests/brindlekit/ClassCompleteness.h"
#include "tests/brindlekit/addons/ui/UIScreenFixture.h"

namespace brindlekit::test {
namespace {

using Events = std::vector<std::string>;
using SmallWidgets = UIScreenTest;

TEST_F(SmallWidgets, LinesTakeTheirSizeAlongAndAcrossTheirAxis) {
  auto line = rt::make<BkUILine>(0, 0, LineAxis::HORIZONTAL, 100, 2, 0xFFFF0000);
  EXPECT_EQ(line->get_width(), 100);
  EXPECT_EQ(line->get_height(), 2);
  EXPECT_EQ(line->color, 0xFFFF0000u);
  line->resize(50, 4);
  EXPECT_EQ(line->get_width(), 50);
  EXPECT_EQ(line->get_height(), 4);
  // Turning the line keeps its length of 50 and thickness of 4, so width and height change places.
  line->set_axis(LineAxis::VERTICAL);
  EXPECT_EQ(line->get_width(), 4);
  EXPECT_EQ(line->get_height(), 50);
  auto upright = rt::make<BkUILine>(0, 0, LineAxis::VERTICAL, 10, 1, 0xFFFFFFFF);
  upright->resize(50, 4);  // its thickness is the width
  EXPECT_EQ(upright->get_width(), 50);
  EXPECT_EQ(upright->get_height(), 4);
}

// Tiles are square, and the board's size is the tile side times the counts. The side starts as the
// lesser of the two given, then is lowered to an even number or to a multiple of the base: 11
// becomes 10, and 10 with base 4 becomes 8, so a 2 by 2 board measures 16 by 16.
TEST_F(SmallWidgets, TileBoardsUseTheLesserSideMadeEvenOrToABase) {
  struct Case {
    int32_t tileW, tileH, wide, tall;
    bool even;
    int32_t base;
    double tile;
  };
  const Case cases[] = {
      {10, 12, 3, 3, false, -1, 10},  // the lesser side wins
      {11, 11, 3, 3, true, -1, 10},   // odd made even
      {10, 10, 2, 2, false, 4, 8},    // down to a multiple of the base
  };
  for (const Case& c : cases) {
    auto board = rt::make<BkUITileTest>(0, 0, c.tileW, c.tileH, c.wide, c.tall, 0xFF808080, 0xFFC4C4C4, c.even);
    // The constructor call passes no base, so it is set on the finished board and takes effect
    // only when resize() builds the tiles again. Cases with -1 skip this and keep the board as
    // constructed.
    if (c.base > 0) {
      board->baseTileSize = c.base;
      board->resize(500, 500);  // rebuilt at its stored tile size, not the size asked for
    }
    EXPECT_EQ(board->get_width(), c.tile * c.wide) << c.tileW;
    EXPECT_EQ(board->get_height(), c.tile * c.tall) << c.tileW;
  }
  // A checkerboard whatever the counts: neighbours differ in both directions.
  auto board = rt::make<BkUITileTest>(0, 0, 4, 4, 4, 4, 0xFF808080, 0xFFC4C4C4);
  // Tiles are 4 wide, yet the colour already changes at pixel 1: the bitmap holds one pixel per
  // tile, and the sprite's size comes from stretching it. The top left tile takes the second
  // colour passed in. With an even number of columns, colours that simply alternated through a
  // running count would start each row alike and give stripes, which the pixel at (0, 1) would
  // reveal.
  const display::BitmapData& pixels = *board->graphic->bitmap;
  EXPECT_EQ(pixels.getPixel32(0, 0), 0xFFC4C4C4u);
  EXPECT_EQ(pixels.getPixel32(1, 0), 0xFF808080u);
  EXPECT_EQ(pixels.getPixel32(0, 1), 0xFF808080u);
  EXPECT_EQ(pixels.getPixel32(1, 1), 0xFFC4C4C4u);
}

// The constructor and resize() treat zero differently. A region built with width 0 becomes 1 wide,
// but resizing to 0 by 0 is taken as asked, so code that shrinks a region must expect an empty
// one. Without arguments a region is 16 by 16.
TEST_F(SmallWidgets, RegionsAreAtLeastOnePixelUntilResized) {
  auto plain = rt::make<BkUIRegion>();
  EXPECT_EQ(plain->get_width(), 16);
  EXPECT_EQ(plain->get_height(), 16);
  auto flat = rt::make<BkUIRegion>(5, 6, 0, 30);
  EXPECT_EQ(flat->get_width(), 1);
  flat->resize(0, 0);
  EXPECT_EQ(flat->get_width(), 0);
  EXPECT_EQ(flat->get_height(), 0);
  // The value 0 is a fully transparent pixel, so a region takes up space in a layout without
  // showing anything.
  EXPECT_EQ(flat->graphic->bitmap->getPixel32(0, 0), 0u);
}

// Follows one bar through each change that rebuilds it: a style set, a resize, an edited style set
// again and a clone. The value of 40, set before the bar has a style, has to survive them all,
// since a rebuild that lost it would show the wrong fill.
TEST_F(SmallWidgets, BarsRebuildFromTheirStyle) {
  auto bar = rt::make<BkUIBar>(0, 0, std::nullopt, 100, 10);
  auto style = rt::make<BkUIBarStyle>();
  style->filledColor = 0xFF00FF00;
  style->filledImgSrc = "";
  bar->set_value(40);
  // The style has to be set before the resize below, which throws on a bar without one.
  bar->set_style(style);
  const display::BitmapData* plain = bar->get_pixels().get();
  ASSERT_TRUE(plain);
  bar->resize(120.7, 10.2);
  // Bar sizes are whole pixels with the fraction cut off: 120.7 becomes 120, and 10.2 becomes 10.
  EXPECT_EQ(bar->barWidth, 120);
  EXPECT_EQ(bar->barHeight, 10);
  EXPECT_EQ(bar->value, 40);
  // This edits the style object the bar already holds, and set_style() is then called with that
  // same object again.
  style->borderColor = 0xFF0000FF;
  bar->set_style(style);
  auto copy = rt::dynamicCast<BkUIBar>(bar->clone());
  ASSERT_TRUE(copy);
  // The clone refers to the same style object and has no copy of its own, so a later edit of the
  // style is seen through both bars.
  EXPECT_EQ(copy->style, style);
  EXPECT_EQ(copy->value, 40);
  EXPECT_FALSE(copy->name.has_value());
  EXPECT_FALSE(copy->broadcastToBkUI);
  // Bordered: the copy is made two pixels smaller each way, with a border again.
  EXPECT_EQ(copy->barWidth, bar->barWidth - 2);
  EXPECT_EQ(copy->barHeight, bar->barHeight - 2);
  auto unstyled = rt::make<BkUIBar>();
  // There is no style here to rebuild from, and the error is thrown at once.
  EXPECT_THROW(unstyled->resize(10, 10), rt::Error);
}

// The field has two ways to report an edit: events to the screen, which end up in the transcript,
// and its own callback. broadcastToBkUI governs only the first. Each take() empties the
// transcript, so every check sees just what happened since the one before, while the list of calls
// grows over the whole test.
TEST_F(SmallWidgets, TextFieldReportsEditsUnlessSilenced) {
  auto field = put(rt::make<BkUIInputText>(600, 300, 150), "nick");
  EXPECT_TRUE(field->broadcastToBkUI);
  std::vector<std::string> calls;
  // The callback refers to a local list, so the field must get no more input once the test body
  // has ended.
  field->callback = [&](const std::string& text, const std::string& action) { calls.push_back(action + ":" + text); };
  field->set_params(rt::make<rt::DynamicArray>(std::vector<rt::Dynamic>{rt::Dynamic(7)}));
  field->resize(200, 30);
  EXPECT_EQ(field->get_width(), 200);
  // Setting parameters and resizing are not edits and report nothing.
  EXPECT_TRUE(watcher->take().empty());
  // The field begins at (600, 300) and is now 200 by 30, so this lands just inside its top left
  // corner. The click has to come before the typing, as keys go to the field that has focus.
  click(605, 305);
  type(SDLK_BACKSPACE);  // caret at the start of an empty field: nothing to delete
  type(SDLK_a);
  // The field's parameters end with its own value entry.
  EXPECT_EQ(watcher->take(), (Events{"input_input_text nick a [7,{ name : value, value :  }]",
                                     "change_input_text nick a [7,{ name : value, value :  }]"}));
  // From here on the screen hears nothing, neither of the typed b nor of the return key.
  field->broadcastToBkUI = false;
  type(SDLK_b);
  type(SDLK_RETURN);
  EXPECT_TRUE(watcher->take().empty());
  // All three calls arrive, including the two made while events were off. Neither the click nor
  // the backspace in the empty field made one. Return reports the whole text, not a key.
  EXPECT_EQ(calls, (std::vector<std::string>{"input:a", "input:ab", "enter:ab"}));
}

using namespace brindlekit::testing;
using D = rt::Dynamic;

// Guards the names by which these classes and their members are found at run time. Each entry
// holds a full class name, a function that makes the constructor arguments, and rows for the
// members. Renaming or dropping a member in C++ without changing its entry here should make this
// test fail.
TEST_F(SmallWidgets, ReachableByName) {
  // The order of rows matters where one builds on another. The line starts with length 30 and is
  // set to 40 while vertical, which shows as height 40; the axis row then turns it and expects
  // width 40, which holds only because the length was changed first. In the same way, rows that
  // read a starting value, such as a delay of 0.1 or wrap being true, stand before the rows that
  // write to that member.
  checkClasses({
      {"brindlekit.addons.ui.BkUILine", [] { return std::vector<D>{D(1), D(2), D(1), D(30), D(3), D(0xFF00FF00)}; },
       {reads("axis", enumValue("brindlekit.addons.ui.LineAxis", "VERTICAL")), reads("length", D(30)),
        setterRuns("length", D(40.0), [](const D& t) { return rt::Reflect::getProperty(t, "height"); }, D(40)),
        setterRuns("axis", enumValue("brindlekit.addons.ui.LineAxis", "HORIZONTAL"),
                   [](const D& t) { return rt::Reflect::getProperty(t, "width"); }, D(40)),
        writable("thickness", D(5.0)), method("refresh"), method("resize"), method("set_axis")}},
      {"brindlekit.addons.ui.BkUITileTest", [] { return std::vector<D>{D(0), D(0), D(8), D(8), D(3), D(2)}; },
       {reads("widthInTiles", D(3)), reads("heightInTiles", D(2)), writable("baseTileSize", D(4)),
        writable("floorToEven", D(true)), method("makeTiles"), method("constrain"), method("get_widthInTiles")}},
      {"brindlekit.addons.ui.BkUIRegion", [] { return std::vector<D>{D(0), D(0), D(5), D(6)}; },
       {reads("name", D()), writable("name", D("gap")), writable("broadcastToBkUI", D(false)), method("resize")}},
      {"brindlekit.addons.ui.BkUIBar", [] { return std::vector<D>{D(0), D(0), D(), D(50), D(8)}; },
       {reads("broadcastToBkUI", D(false)), writable("name", D("health")), method("resize"), method("clone"),
        method("set_style")}},
      {"brindlekit.addons.ui.StrNameLabel", [] { return std::vector<D>{D("lead"), D("Lead singer")}; },
       std::vector<MemberRow>{reads("name", D("lead")), reads("label", D("Lead singer")), method("copy")} +
           staticMethods({"sortByName", "sortByLabel"})},
      {"brindlekit.addons.ui.BkUIDropDownMenu",
       [] {
         // With true as the second argument the ids are the positions as text, so "one" has id "0"
         // and "two" has id "1". That is why the menu starts with "0" selected and choosing the
         // label "two" has to move selectedId to "1".
         return std::vector<D>{D(10), D(10),
                               rt::toDynamic(BkUIDropDownMenu::makeStrIdLabelArray({"one", "two"}, true))};
       },
       std::vector<MemberRow>{reads("selectedId", D("0")), reads("selectedLabel", D("one")),
                              setterRuns("selectedLabel", D("two"),
                                         [](const D& t) { return rt::Reflect::getProperty(t, "selectedId"); }, D("1")),
                              writable("dropDirection", enumValue("brindlekit.addons.ui.BkUIDropDownMenuDropDirection", "Up")), writable("skipButtonUpdate", D(true)),
                              readable("header"), readable("list"), readable("dropPanel"), staticReadable("CLICK_EVENT"),
                              staticMethod("makeStrIdLabelArray")} +
           methods({"setData", "selectSomething", "showList", "onDropdown", "onClickItem", "getBtnById",
                    "getBtnByIndex", "changeLabelById", "changeLabelByIndex", "dropsUp", "exceedsHeight",
                    "getPanelHeight", "updateButtonPositions", "set_selectedId", "set_selectedLabel",
                    "set_dropDirection", "set_skipButtonUpdate", "makeListButton"})},
      {"brindlekit.addons.ui.BkUI9SliceSprite",
       [] { return std::vector<D>{D(0), D(0), D(), D(rt::make<BkRect>(0, 0, 20, 20))}; },
       std::vector<MemberRow>{reads("_asset_id", D("brindlekit/brindlekit-ui/img/chrome.png")), readable("paintScale9_id"),
                              writable("_tile", D(1)), writable("_smooth", D(true)), staticReadable("TILE_BOTH"),
                              staticWritable("useSectionCache", D(false)), staticReadable("bitmapsCreated")} +
           methods({"resize", "noLongerUsingCachedID", "purgeSections"}) +
           staticMethods({"getRectFromString", "getRectIntsFromString", "makePaintScale9Id", "paintScale9",
                          "paintCompoundBitmap", "paintBitmapSection", "bitmapFillRect"}) +
           std::vector<MemberRow>{staticReadable("sectionCache"), staticReadable("cacheCounter"),
                                  staticReadable("_staticRects")}},
      {"brindlekit.addons.ui.BkUICursor", [] { return std::vector<D>{D(), D(1), D(0x101)}; },
       std::vector<MemberRow>{reads("location", D(-1)), reads("wrap", D(true)), reads("_defaultCode", D(0x101)),
                              writable("wrap", D(false)), writable("ignoreNextInput", D(true)),
                              writable("dispatchEvents", D(false)), readable("anchor"),
                              staticReadable("KEYS_ARROWS"), staticReadable("GAMEPAD_DPAD"),
                              staticReadable("INPUT_GAMEPAD")} +
           methods({"addWidget", "removeWidget", "clearWidgets", "sortWidgets", "setDefaultKeys", "getCurrentWidget",
                    "jumpTo", "jumpToXY", "findVisibleLocation", "_doInput", "_updateCursor", "_doPress",
                    "_doRelease", "addWidgetList", "set_location", "set_listIndex", "getGamepad", "get_gamepad"}) +
           std::vector<MemberRow>{reads("_widgets", D(rt::make<rt::DynamicArray>())), readable("_rightAnchor"),
                                  readable("_topAnchor"), readable("_leftAnchor"), readable("_bottomAnchor")} +
           staticMethods({"_sortXYVisible", "_sortIDVisible", "_sortXYWidgetList"})},
      {"brindlekit.addons.ui.BkUITooltip", [] { return std::vector<D>{D(100), D(50)}; },
       std::vector<MemberRow>{readable("style"), readable("anchor"), readable("_arrow"), readable("_bkg"),
                              writable("title", D("Speed")), staticMethod("styleFix"), staticMethod("cloneStyle")} +
           methods({"show", "hide", "refreshBkg", "makeArrowBkg", "getArrowAnchor", "set_anchor", "set_style"}) +
           staticMethods({"getStyleKey", "fillFontDefNulls", "fillFormatNulls"})},
      {"brindlekit.addons.ui.BkUITooltipManager", [] { return std::vector<D>{}; },
       std::vector<MemberRow>{reads("delay", D(0.1)), reads("current", D(-1)), reads("autoFlipAnchor", D(true)),
                              writable("delay", D(0.5)), writable("showTooltipArrow", D(true)),
                              readable("tooltip"), readable("defaultAnchor"), reads("fixedPosition", D()),
                              reads("list", D(rt::make<rt::DynamicArray>())), reads("cameras", D()),
                              reads("state", D()), reads("subState", D())} +
           methods({"set_fixedPosition", "set_cameras", "set_showTooltipArrow", "checkAutoFlip"}) +
           methods({"add", "remove", "clear", "update", "show", "hide", "hideCurrent", "isVisible",
                    "enableTooltipFor", "stickyTooltipFor", "showTooltipFor", "doesCurrentTooltipBelongTo",
                    "findBtn", "findObj", "findThing"})},
      {"brindlekit.addons.ui.Anchor", [] { return std::vector<D>{D(5), D(0), D("right"), D("top"), D("left"), D("top")}; },
       std::vector<MemberRow>{readable("x"), readable("y"), staticReadable("LEFT"), staticReadable("UNKNOWN")} +
           methods({"anchorThing", "getFlipped", "flipAnchorSide", "clone", "destroy"})},
      {"brindlekit.addons.ui.AnchorPoint", [] { return std::vector<D>{D(2), D("left"), D("right")}; },
       {reads("offset", D(2)), reads("side", D("left")), writable("flush", D("center"))}},
      {"brindlekit.addons.ui.BkUIInputText", [] { return std::vector<D>{}; },
       std::vector<MemberRow>{reads("name", D()), reads("broadcastToBkUI", D(true)), staticReadable("CHANGE_EVENT"),
                              staticReadable("ENTER_EVENT"), staticReadable("DELETE_EVENT"),
                              staticReadable("INPUT_EVENT")} +
           methods({"resize", "onChange"})},
  });
  // The table's row for CLICK_EVENT gives no expected text, so the text is compared here. It is
  // read from the class itself, without making a menu.
  EXPECT_EQ(rt::Reflect::getProperty(D(rt::Type::resolveClass("brindlekit.addons.ui.BkUIDropDownMenu")), "CLICK_EVENT")
                .toString(),
            "click_dropdown");
}

}  // namespace
}  // namespace brindlekit::test
