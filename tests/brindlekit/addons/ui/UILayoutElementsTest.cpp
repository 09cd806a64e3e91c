// Layout elements from small fixtures: the box, the tile rule, cut-outs of
// an image, a button strip named "all", the input text and stepper options,
// a tab menu's back panel from a definition, button label styles named by
// definitions, and element names the loader does not know.
#include <gtest/gtest.h>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUI9SliceSprite.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUINumericStepper.h"
#include "brindlekit/addons/ui/BkUISprite.h"
#include "brindlekit/addons/ui/BkUITabMenu.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "display/BitmapData.h"
#include "runtime/DynamicArray.h"
#include "tests/brindlekit/addons/ui/UIImageFixture.h"

namespace brindlekit::test {
namespace {

// image() fills the map that the fixture's loader reads, so it has to run before the layout or
// loader call that names the picture. The loader hands out clones, so a widget that draws on its
// bitmap leaves the stored one unchanged.
class LayoutElements : public UIImageLayoutTest {
 protected:
  // An image asset whose rows are coloured by their index (row y is 0xFF0000yy).
  void image(const std::string& id, int width, int height) {
    auto bitmap = rt::make<display::BitmapData>(width, height, true, 0u);
    // The row number goes into the low byte of an opaque colour, so a test can tell from one pixel
    // which row it came from: row 3 is 0xFF000003. That holds up to row 255; beyond it the number
    // would run into the green byte.
    for (int y = 0; y < height; ++y) bitmap->fillRect(display::Rectangle(0, y, width, 1), 0xFF000000u | y);
    images[id] = bitmap;
  }
};

// Follows the graphic and bitmap pointers without a check, so a test should assert them first
// where they may be missing. The reference belongs to the sprite's graphic and must not outlive
// it.
display::BitmapData& pixelsOf(const rt::Ref<BkSprite>& sprite) { return *sprite->graphic->bitmap; }

TEST_F(LayoutElements, BoxIsAFrameAroundASeeThroughInsideAndSharesItsPicture) {
  auto ui = layout(R"(<data>
    <box id="a" width="20" height="10" thickness="2"/>
    <box id="b" x="40" width="20" height="10" thickness="2"/>
    <box id="red" width="8" height="8" color="0xffff0000"/>
  </data>)");
  auto a = ui->getAsset("a");
  ASSERT_TRUE(a && a->graphic && a->graphic->bitmap);
  EXPECT_EQ(w(a), 20);
  EXPECT_EQ(h(a), 10);
  // The key is made of size, colour and thickness; -16777216 is 0xFF000000, opaque black, as a
  // signed 32-bit number. Boxes that agree in these parts share one picture, so drawing on one
  // would change the other.
  EXPECT_EQ(a->graphic->key.value_or(""), "20x10:-16777216:2");
  display::BitmapData& pixels = pixelsOf(a);
  EXPECT_EQ(pixels.getPixel32(0, 0), 0xFF000000u);
  EXPECT_EQ(pixels.getPixel32(1, 5), 0xFF000000u);
  EXPECT_EQ(pixels.getPixel32(19, 9), 0xFF000000u);
  // With a thickness of 2 in a 20 x 10 box, the clear inside runs from 2 to 17 across and from 2
  // to 7 down; these two checks are its opposite corners.
  EXPECT_EQ(pixels.getPixel32(2, 2), 0u);    // the inside starts 2 pixels in
  EXPECT_EQ(pixels.getPixel32(17, 7), 0u);   // and ends 2 pixels before the edge
  // Compares the pointers, not the pixels: two equal but separate pictures would fail.
  EXPECT_EQ(ui->getAsset("b")->graphic.get(), a->graphic.get());  // one picture for both
  auto red = ui->getAsset("red");
  EXPECT_EQ(pixelsOf(red).getPixel32(0, 0), 0xFFFF0000u);
  EXPECT_EQ(pixelsOf(red).getPixel32(1, 1), 0u);  // the default thickness is 1

  // An error raised deep in a value parser is given the file name and the element with its id on
  // the way out, so the author of a layout can find the spot.
  EXPECT_EQ(loadError(R"(<data><box id="x" color="zz"/></data>)"),
            "bad.xml: <box id=\"x\">: U.parseHex() unable to parse hex String zz");
}

TEST_F(LayoutElements, TileRulesAndImageCutOuts) {
  auto ui = emptyContainer();
  struct Case {
    const char* xml;
    int32_t tile;
  };
  // The letters say which axes repeat, in either case, and the long word "vertical" works like
  // "v". Unknown text means no tiling, the same as a missing attribute, and is no error.
  const Case cases[] = {{R"(<e tile="HV"/>)", BkUI9SliceSprite::TILE_BOTH}, {R"(<e tile="h"/>)", BkUI9SliceSprite::TILE_H},
                        {R"(<e tile="vertical"/>)", BkUI9SliceSprite::TILE_V}, {R"(<e tile="x"/>)", BkUI9SliceSprite::TILE_NONE},
                        {R"(<e/>)", BkUI9SliceSprite::TILE_NONE}};
  for (const Case& c : cases) {
    // The document needs a name of its own, because the element passed to the loader is just a
    // handle into it.
    auto document = rt::Xml::parse(c.xml);
    EXPECT_EQ(ui->_loadTileRule(document->document_element()), c.tile) << c.xml;
  }

  image("assets/gfx/sheet.png", 8, 8);
  // The four numbers are x, y, width and height. The cut starts at column 2 of row 3 and covers
  // rows 3 and 4, so its last pixel (3, 1) has the colour of row 4.
  rt::Ref<display::BitmapData> cut = ui->_loadBitmapRect("sheet", "2,3,4,2");
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->width(), 4);
  EXPECT_EQ(cut->height(), 2);
  EXPECT_EQ(cut->getPixel32(0, 0), 0xFF000003u);  // row 3 of the sheet
  EXPECT_EQ(cut->getPixel32(3, 1), 0xFF000004u);
  // Three numbers or an unknown picture give no bitmap, which callers must check for; a size that
  // is too large throws instead.
  EXPECT_FALSE(ui->_loadBitmapRect("sheet", "2,3,4"));
  EXPECT_FALSE(ui->_loadBitmapRect("absent", "0,0,1,1"));
  EXPECT_NE(testing::thrownBy([&] { ui->_loadBitmapRect("sheet", "0,0,100000,100000"); }), "(nothing thrown)");
  // Each side within bounds, the area past the pixel budget.
  EXPECT_NE(testing::thrownBy([&] { ui->_loadBitmapRect("sheet", "0,0,16384,16384"); }), "(nothing thrown)");
}

TEST_F(LayoutElements, AButtonStripNamedAllTakesItsFrameSizeFromTheImage) {
  image("assets/gfx/strip.png", 60, 60);        // three 20-pixel frames
  image("assets/gfx/toggle_strip.png", 60, 120);  // six
  // The frame height is the picture's height divided by the number of states: 60 / 3 = 20 for a
  // button and 120 / 6 = 20 for a toggle. "given" states the same 20 itself and must come out like
  // "plain".
  auto ui = layout(R"(<data>
    <button id="plain" width="60" height="20"><graphic name="all" image="strip"/></button>
    <button id="given" width="60" height="20"><graphic name="all" image="strip" src_h="20"/></button>
    <button_toggle id="toggle" width="60" height="20"><graphic name="all" image="toggle_strip"/></button_toggle>
    <button id="wider" width="90" height="24"><graphic name="all" image="strip"/></button>
    <button id="sliced" width="90" height="24"><graphic name="all" image="strip" slice9="4,4,56,16"/></button>
  </data>)");
  struct Case {
    const char* id;
    double width, height;
    int32_t frames;
  };
  // Frames that are not nine-sliced keep their size (the asked size would
  // leave the strip without a frame to show); sliced ones take the asked one.
  const Case cases[] = {{"plain", 60, 20, 3}, {"given", 60, 20, 3}, {"toggle", 60, 20, 6}, {"wider", 60, 20, 3},
                        {"sliced", 90, 24, 3}};
  for (const Case& c : cases) {
    // The cast gives null for a missing widget as well as for one of another type, so the
    // assertion has to come before the fields are read.
    auto* button = dynamic_cast<BkUITypedButton*>(ui->getAsset(c.id).get());
    ASSERT_TRUE(button) << c.id;
    // The source size is the size of one frame in the picture. It stays 60 x 20 even for "sliced",
    // whose shown size is 90 x 24.
    EXPECT_EQ(button->_src_w, 60) << c.id;
    EXPECT_EQ(button->_src_h, 20) << c.id;
    EXPECT_EQ(button->get_width(), c.width) << c.id;
    EXPECT_EQ(button->get_height(), c.height) << c.id;
    EXPECT_EQ(button->numFrames, c.frames) << c.id;
  }
  // The frame height comes from the picture, so a missing picture stops the load here. A given
  // src_h is checked against the same picture: 90 does not fit into a height of 60.
  EXPECT_EQ(loadError(R"(<data><button id="b"><graphic name="all" image="nothing"/></button></data>)"),
            "bad.xml: <button id=\"b\">: graphic \"all\": no picture \"nothing\" to take the frame size from");
  EXPECT_EQ(loadError(R"(<data><button id="b"><graphic name="all" image="strip" src_h="90"/></button></data>)"),
            "bad.xml: <button id=\"b\">: graphic \"all\": src_h 90 is taller than the picture \"strip\"");
}

TEST_F(LayoutElements, AStripNamedAllAndNamedStatesInEitherOrder) {
  image("assets/gfx/strip.png", 60, 60);  // three 20-pixel frames
  image("assets/gfx/lit.png", 60, 20);
  // A state named before "all": the strip stands for every state.
  auto ui = layout(R"(<data>
    <button id="b" width="60" height="20"><graphic name="over" image="lit"/><graphic name="all" image="strip"/></button>
  </data>)");
  auto* button = dynamic_cast<BkUITypedButton*>(ui->getAsset("b").get());
  ASSERT_TRUE(button);
  ASSERT_TRUE(button->_slice9_assets);
  // One entry is left although two graphics were given: the strip replaces the "over" picture that
  // was named before it.
  ASSERT_EQ(button->_slice9_assets->size(), 1u);
  EXPECT_EQ((*button->_slice9_assets)[0].toString(), "assets/gfx/strip.png");
  EXPECT_EQ(button->numFrames, 3);
  EXPECT_EQ(button->_src_h, 20);
  // Named after it: no slot is left for it, so the button is refused.
  for (const char* state : {"over", "down", "up"}) {
    const std::string xml = std::string(R"(<data><button id="b"><graphic name="all" image="strip"/><graphic name=")") +
                            state + R"(" image="lit"/></button></data>)";
    EXPECT_EQ(loadError(xml), std::string("bad.xml: <button id=\"b\">: graphic \"") + state +
                                  "\" after graphic \"all\": the \"all\" picture already holds every state (name "
                                  "the states before it, or leave them to the strip)");
  }
}

TEST_F(LayoutElements, InputTextAndStepperOptions) {
  struct Case {
    const char* xml;
    const char* error;
  };
  // loadError returns "(loaded)" when nothing was thrown, so accepted options fit into the same
  // table. The last row shows that the long words are still taken where the one-letter forms are
  // refused.
  const Case cases[] = {
      {R"(<data><input_text id="f" force_case="U"/></data>)",
       "bad.xml: <input_text id=\"f\">: BkUI._loadInputText(): 1 letter values have been deprecated (force_case "
       "attribute)."},
      {R"(<data><input_text id="f" filter="a_n"/></data>)",
       "bad.xml: <input_text id=\"f\">: BkUI._loadInputText(): 1 letter values have been deprecated (filter "
       "attribute)."},
      {R"(<data><input_text id="f" force_case="upper" filter="only_numeric"/></data>)", "(loaded)"},
  };
  for (const Case& c : cases) EXPECT_EQ(loadError(c.xml), c.error) << c.xml;

  // The loader method is called directly on an empty container, because its second argument cannot
  // be set from a layout.
  auto ui = emptyContainer();
  auto document = rt::Xml::parse(R"(<num_stepper><param type="int" value="7"/></num_stepper>)");
  auto withParams = rt::dynamicCast<BkUINumericStepper>(ui->_loadNumericStepper(document->document_element()));
  auto without = rt::dynamicCast<BkUINumericStepper>(ui->_loadNumericStepper(document->document_element(), false));
  // Both casts give null for another widget type, so they are checked before params is read.
  ASSERT_TRUE(withParams && without);
  ASSERT_TRUE(withParams->params);
  // The text form "[7]" shows a list with one entry. With false as the second argument the same
  // element leaves params unset, not empty.
  EXPECT_EQ(rt::Dynamic(withParams->params).toString(), "[7]");
  EXPECT_FALSE(without->params);
}

TEST_F(LayoutElements, TabMenuBackFromADefinitionKeepsTheFlatChrome) {
  // "defined" takes its size from the definition and "own" from its own attributes; neither names
  // a picture, so both show the default. "pictured" has the same definition but adds a src, which
  // must win over that default.
  auto ui = layout(R"(<data>
    <definition id="panel" width="300" height="120"/>
    <tab_menu id="defined" back_def="panel"><tab id="a" label="A"/></tab_menu>
    <tab_menu id="own" width="200" height="100"><tab id="a" label="A"/></tab_menu>
    <tab_menu id="pictured" back_def="panel" src="RAW:brindlekit/brindlekit-ui/img/chrome_inset"/>
    <chrome id="plain" width="50" height="50"/>
  </data>)");
  // Gives null both for a missing menu and for a back of another type, so the one assertion below
  // covers either failure before the pointers are used.
  auto backOf = [&](const char* id) {
    auto* menu = dynamic_cast<BkUITabMenu*>(ui->getAsset(id).get());
    return menu ? dynamic_cast<BkUI9SliceSprite*>(menu->getBack().get()) : nullptr;
  };
  ASSERT_TRUE(backOf("defined") && backOf("own") && backOf("pictured"));
  EXPECT_EQ(backOf("defined")->_asset_id, "brindlekit/brindlekit-ui/img/chrome_flat.png");
  EXPECT_EQ(backOf("defined")->get_width(), 300);  // the definition's size
  EXPECT_EQ(backOf("own")->_asset_id, "brindlekit/brindlekit-ui/img/chrome_flat.png");
  // The RAW prefix keeps the path out of the usual graphics folder; just the .png extension is
  // added.
  EXPECT_EQ(backOf("pictured")->_asset_id, "brindlekit/brindlekit-ui/img/chrome_inset.png");
  auto* plain = dynamic_cast<BkUI9SliceSprite*>(ui->getAsset("plain").get());
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->_asset_id, "brindlekit/brindlekit-ui/img/chrome.png");  // not in a tab menu
}

TEST_F(LayoutElements, AnUnknownElementIsNamedOnceWithItsFile) {
  auto ui = layout(R"(<data>
    <buton id="ok" label="OK"/>
    <buton id="cancel" label="Cancel"/>
    <load_if><regoin id="gap"/></load_if>
    <variable id="v" value="1"/>
    <definition id="default:reserved"/>
    <point_size x="1"/>
    <cursor/>
    <button id="real"/>
  </data>)", "menu.xml");
  // The whole list is compared, so this also proves that variable, definition, point_size and
  // cursor stay silent. The second "buton" adds nothing because the element name was already
  // reported, and "regoin" shows that the inside of load_if is looked at too.
  EXPECT_EQ(ui->warnings, (std::vector<std::string>{
                              "menu.xml: <buton id=\"ok\">: unknown element \"buton\"; nothing was made of it",
                              "menu.xml: <regoin id=\"gap\">: unknown element \"regoin\"; nothing was made of it",
                          }));
  // An unknown element does not stop the load: the button after it is still made.
  EXPECT_TRUE(ui->getAsset("real"));
  EXPECT_FALSE(ui->getAsset("ok"));
}

TEST_F(LayoutElements, ButtonLabelStylesComeFromDefinitions) {
  auto ui = layout(R"(<data>
    <definition id="hot" color="0xff0000" border="outline" border_color="0x00ff00"/>
    <definition id="cool" color="0x0000ff"/>
    <button id="b" label="Go" down_style="hot" over_style="Cool" up_style="missing"/>
  </data>)");
  auto* button = dynamic_cast<BkUIButton*>(ui->getAsset("b").get());
  ASSERT_TRUE(button && button->down_style && button->over_style);
  // A style without a definition stays null and leaves a warning; the button and its other two
  // styles are made all the same.
  EXPECT_FALSE(button->up_style);
  EXPECT_EQ(ui->warnings, std::vector<std::string>{
                              "test.xml: <button up_style=\"missing\">: no definition \"missing\" for the label style"});
  // The handlers are called directly in place of a mouse. Each one restyles the same label, so the
  // colour must be checked before the next call.
  button->onOverHandler();
  // The mask drops the alpha byte, because the definitions give six digits and this test is about
  // the colour alone.
  EXPECT_EQ(button->getLabel()->color & 0xFFFFFF, 0x0000FFu);
  button->onDownHandler();
  EXPECT_EQ(button->getLabel()->color & 0xFFFFFF, 0xFF0000u);
  // The definition brings its border along with its colour, so a pressed button changes both.
  EXPECT_EQ(button->getLabel()->borderStyle, BkTextBorderStyle::OUTLINE);
  EXPECT_EQ(button->getLabel()->borderColor & 0xFFFFFF, 0x00FF00u);
}

}  // namespace
}  // namespace brindlekit::test
