// The layout value language as tables: size expressions, references with
// one operation, stretches, point units, rounding, anchors and alignment;
// and the attribute readers and path rules of U.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "brindlekit/addons/ui/BkUIText.h"
#include "brindlekit/addons/ui/BorderDef.h"
#include "brindlekit/addons/ui/FontDef.h"
#include "brindlekit/addons/ui/U.h"
#include "brindlekit/math/BkPoint.h"
#include "runtime/File.h"
#include "tests/brindlekit/ThrownMessage.h"
#include "tests/brindlekit/addons/ui/UILayoutFixture.h"

namespace brindlekit::test {
namespace {

using Arithmetic = UILayoutTest;

// An element with one attribute, kept alive by the document.
struct Element {
  // The document owns the tree and node() hands out a handle into it, so a node is valid just as
  // long as its Element. A temporary such as Element("<e/>").node() may be passed straight into a
  // call, because the temporary lives to the end of that full expression; storing the node needs a
  // named Element.
  explicit Element(const std::string& xml) : document(rt::Xml::parse(xml)) {}
  pugi::xml_node node() const { return document->document_element(); }
  std::unique_ptr<pugi::xml_document> document;
};

TEST_F(Arithmetic, AReferenceToNoWidgetGivesTheElementsDefaultAndOneWarning) {
  // Each element's default: a region's width and height are 10, a button
  // without a size is 80 x 20, a text 100 wide.
  auto ui = layout(R"(<data>
    <region id="r1" width="zz.width" height="asset:zz"/>
    <region id="r2" width="zz.width+5" height="asset:zz*2"/>
    <button id="b" width="zz.width" height="asset:zz" label="OK"/>
    <text id="t" width="asset:zz" text="Beat"/>
    <region id="later" width="kept.width" height="asset:kept"/>
    <region id="kept" x="3" y="4" width="30" height="40"/>
  </data>)", "screen.xml");
  struct Case {
    const char* id;
    double width, height;
  };
  // In "r2" the operation is not applied to the default: an unresolved "zz.width+5" gives 10, not
  // 15. "later" gets 10 x 10 rather than 30 x 40, because "kept" is declared after it and does not
  // exist yet when "later" is sized.
  const Case cases[] = {{"r1", 10, 10}, {"r2", 10, 10}, {"b", 80, 20}, {"later", 10, 10}};
  for (const Case& c : cases) {
    EXPECT_EQ(w(ui->getAsset(c.id)), c.width) << c.id;
    EXPECT_EQ(h(ui->getAsset(c.id)), c.height) << c.id;
  }
  EXPECT_EQ(w(ui->getAsset("t")), 100);
  // One warning for the missing id, however often it is named; none for a
  // widget declared after the element that names it.
  EXPECT_EQ(ui->warnings, (std::vector<std::string>{"screen.xml: no widget \"zz\" to refer to"}));
}

TEST_F(Arithmetic, SizeExpressions) {
  // Region a spans 10 to 60 across and 5 to 25 down, and b starts at 200; the cases below are
  // worked out from these edges, the 1280 x 720 screen and a point that is 2 wide and 1 high.
  auto ui = layout(R"(<data>
    <region id="a" x="10" y="5" width="50" height="20"/>
    <region id="b" x="200" width="30"/>
    <point_size x="2"/>
  </data>)");
  struct Case {
    const char* target;
    const char* text;
    double value;
  };
  // The last argument of the call is 7, so a 7 here means the text gave no value and the default
  // came back. "stretch:a,b" runs from a's right edge to b's left edge, 200 - 60 = 140. The target
  // picks the axis: "50%" is 640 for "w", 360 for "h" and a plain 0.5 for "scale", and "a.center"
  // is 10 + 25 = 35 across but 5 + 10 = 15 down. One operation is the limit, so "a.x+b.x+5" gives
  // 0.
  const Case cases[] = {
      {"w", "stretch:a,b", 140},   {"w", "stretch:a,missing", 7}, {"w", "stretch:10,200", 190},
      {"w", "a.right+10", 70},     {"w", "10+a.width", 60},       {"w", "a.x+b.x+5", 0},
      {"w", "50%", 640},           {"h", "50%", 360},             {"scale", "50%", 0.5},
      {"other", "50%", 7},         {"w", "-20", -20},             {"w", "a", 7},
      {"w", "asset:a", 10},        {"h", "asset:a", 5},           {"w", "asset:b", 200},         {"w", "a.halfwidth", 25},
      {"w", "a.center", 35},       {"h", "a.center", 15},         {"other", "a.centerx", 35},
      {"w", "a.centerx", 0},       {"w", "a.nothing", 0},         {"w", "missing.x", 7},
      {"w", "10pt", 20},           {"h", "10pt", 10},             {"w", "1.5pt", 1},
      {"w", "a.width*2", 100},     {"w", "a.width^2", 2500},      {"w", "a.x-5", 5},
      {"w", "a.x+0.0", 0},         {"w", "right", 7},             {"w", "a.width-b", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ui->_getDataSize(c.target, std::string(c.text), 7), c.value) << c.text;
  // Checked apart from the table because NaN is not equal to itself, so EXPECT_EQ could not accept
  // it. NumberTests pins the related rule that isStrNum takes a lone minus as a number.
  EXPECT_TRUE(std::isnan(ui->_getDataSize("w", std::string("-"), 7)));
  // The bare edge names have a value here, the screen's 1280 and 720, while _getDataSize answers
  // "right" with its default. An unknown name gives -1, so a caller has to tell that apart from a
  // real size.
  EXPECT_EQ(ui->getAssetProperty(1, "w", std::string("right")), 1280);
  EXPECT_EQ(ui->getAssetProperty(1, "h", std::string("bottom")), 720);
  EXPECT_EQ(ui->getAssetProperty(1, "w", std::string("nothing")), -1);
}

TEST_F(Arithmetic, Rounding) {
  struct Case {
    const char* round;
    double in;
    double out;
  };
  // Halves go up, not away from zero: 10.5 becomes 11 but -10.5 becomes -10. "TRUE" and "0" round
  // like "round", "-1" goes down and "up" goes up, while "none" and an empty attribute leave the
  // value alone. The 3e10 row shows that a result beyond 32 bits wraps the way trunc32 does.
  const Case cases[] = {{"round", 10.5, 11}, {"round", -10.5, -10}, {"floor", -0.5, -1}, {"ceil", 10.2, 11},
                        {"TRUE", 10.5, 11},  {"0", 2.5, 3},         {"-1", 2.5, 2},      {"up", 2.1, 3},
                        {"none", 10.5, 10.5}, {"", 10.5, 10.5},     {"round", 3e10, static_cast<double>(U::trunc32(3e10))}};
  for (const Case& c : cases) {
    Element element(std::string("<e round=\"") + c.round + "\"/>");
    EXPECT_EQ(BkUI::doRound(c.in, BkUI::getRound(element.node())), c.out) << c.round << " " << c.in;
  }
  EXPECT_EQ(BkUI::getRound(Element("<e/>").node()), Rounding::None);
  // The second argument stands in for an absent attribute; without it the answer is None.
  EXPECT_EQ(BkUI::getRound(Element("<e/>").node(), "floor"), Rounding::Floor);
  // Converting NaN or an out-of-range double to int32_t with a plain cast is undefined in C++, so
  // trunc32 has to fix the answers itself. NaN becomes INT32_MIN, and 4294967301, which is 2^32 +
  // 5, wraps to 5.
  EXPECT_EQ(U::trunc32(std::nan("")), INT32_MIN);
  EXPECT_EQ(U::trunc32(4294967301.0), 5);
}

TEST_F(Arithmetic, PlacingWithAnchorsCentresAndOffsets) {
  auto ui = layout(R"(<data>
    <region id="b" x="100" y="100" width="40" height="40"/>
    <region id="plain" width="20" height="10"><anchor x="10"/></region>
    <region id="right" width="20" height="10"><anchor x="right" x-flush="right" y="bottom" y-flush="bottom"/></region>
    <region id="mid" width="20" height="10" y="3"><anchor x="50%" x-flush="center"/></region>
    <region id="on" width="20" height="10" x="1" y="2" center_on="b"/>
    <region id="centred" width="20" height="10" center_x="true"/>
    <region id="rounded" width="21" height="10"><anchor x="center" x-flush="center" round="floor"/></region>
  </data>)");
  struct Case {
    const char* id;
    double x, y;
  };
  // "right" ends flush with the screen corner: 1280 - 20 = 1260 and 720 - 10 = 710. "mid" puts its
  // centre on 640, so 640 - 10 = 630, and keeps its own y of 3. "on" is centred on b's middle
  // (120, 120), giving (110, 115), and then its own x and y of 1 and 2 are added. "rounded" ends
  // at 640 - 10.5 = 629.5: the floor does not remove the half that comes from its odd width.
  const Case cases[] = {{"plain", 0, 0},  {"right", 1260, 710}, {"mid", 630, 3},
                        {"on", 111, 117}, {"centred", 630, 0},  {"rounded", 629.5, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(x(ui->getAsset(c.id)), c.x) << c.id;
    EXPECT_EQ(y(ui->getAsset(c.id)), c.y) << c.id;
  }
}

TEST_F(Arithmetic, AlignmentBetweenBounds) {
  auto ui = layout(R"(<data>
    <region id="r1" width="10"/><region id="r2" width="20"/><region id="r3" width="30"/>
    <align axis="horizontal"><bounds left="0" right="100"/><objects value="r1,r2,r3"/></align>
    <button id="b1" width="10"/><button id="b2" width="10"/><button id="b3" width="40"/><button id="b4" width="10"/>
    <align axis="horizontal" spacing="4" resize="true" grow="false">
      <bounds left="0" right="100"/><objects value="b1,b2,b3,b4"/>
    </align>
    <button id="v1" height="10"/><button id="v2" height="10"/>
    <align axis="vertical" resize="true" spacing="0"><bounds top="100" bottom="160"/><objects value="v1,ghost,v2"/></align>
    <region id="s1" x="3" width="10"/>
    <align axis="horizontal"><bounds left="50" right="10"/><objects value="s1"/></align>
  </data>)");
  // Without a spacing the free room is shared between the gaps: 100 - (10 + 20 + 30) = 40, two
  // gaps of 20, so r2 starts at 10 + 20 = 30 and r3 at 30 + 20 + 20 = 70.
  EXPECT_EQ(x(ui->getAsset("r1")), 0);
  EXPECT_EQ(x(ui->getAsset("r2")), 30);
  EXPECT_EQ(x(ui->getAsset("r3")), 70);
  // Four cells with three gaps of 4 are (100 - 12) / 4 = 22 wide, so they start every 26. The
  // positions follow the cells even where a button stays narrower than its cell; b3 is cut from 40
  // to 22.
  const double expectedX[] = {0, 26, 52, 78};
  const double expectedW[] = {10, 10, 22, 10};  // grow="false": the narrower ones keep their width
  const char* ids[] = {"b1", "b2", "b3", "b4"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(x(ui->getAsset(ids[i])), expectedX[i]) << ids[i];
    EXPECT_EQ(w(ui->getAsset(ids[i])), expectedW[i]) << ids[i];
  }
  EXPECT_EQ(y(ui->getAsset("v1")), 100);  // the missing id still counts: three of 20
  EXPECT_EQ(h(ui->getAsset("v1")), 20);
  // The missing id takes part in the division but holds no place: v2 follows v1 directly at 120,
  // not at 140.
  EXPECT_EQ(y(ui->getAsset("v2")), 120);
  EXPECT_EQ(x(ui->getAsset("s1")), 3);  // inverted bounds: nothing moves
}

TEST_F(Arithmetic, SizeLimitsPointSizeCompassAndRatio) {
  auto ui = layout("<data/>");
  // The minimum of 50 wins over the smaller maximum of 20: the upper limit comes back as infinite.
  auto limits = ui->calcMaxMinSize(Element(R"(<e><min_size width="50"/><max_size width="20"/></e>)").node());
  ASSERT_TRUE(limits);
  EXPECT_EQ(limits->min_width, 50);
  EXPECT_TRUE(std::isinf(limits->max_width));
  // The extra argument is a lower bound for the width. It lifts min_width from 40 to 45 but leaves
  // max_width at 40, so a reader of the result cannot take min <= max for granted.
  auto exact = ui->calcMaxMinSize(Element(R"(<e><exact_size width="40" height="30"/></e>)").node(), 45.0);
  ASSERT_TRUE(exact);
  EXPECT_EQ(exact->min_width, 45);
  EXPECT_EQ(exact->max_width, 40);
  EXPECT_EQ(exact->max_height, 30);
  // Without a size element the result is null, even though lower bounds were passed in, so callers
  // must test it before use.
  EXPECT_FALSE(ui->calcMaxMinSize(Element("<e/>").node(), 10.0, 10.0));

  // An axis the element does not name reads 1, which leaves sizes in points unscaled on that axis.
  ui->_loadPointSize(Element(R"(<data><point_size x="2"/></data>)").node());
  EXPECT_EQ(ui->_pointX, 2);
  EXPECT_EQ(ui->_pointY, 1);
  struct Compass {
    const char* text;
    double x, y;
  };
  // The compass point is a fraction of the size: 0 is left or top, 0.5 the middle, 1 right or
  // bottom, so "se" is (1, 1) and "w" is (0, 0.5). Letter case is ignored, and unknown text gives
  // the same (0, 0) as no attribute.
  for (const Compass& c : {Compass{"", 0, 0}, Compass{"se", 1, 1}, Compass{"w", 0, 0.5}, Compass{"MID", 0.5, 0.5},
                           Compass{"bogus", 0, 0}}) {
    // An empty text in the table stands for an element without the attribute, not for an empty
    // attribute.
    const std::string xml = *c.text ? std::string("<e resize_point=\"") + c.text + "\"/>" : "<e/>";
    rt::Ref<BkPoint> point = BkUI::_loadCompass(Element(xml).node());
    EXPECT_EQ(point->x(), c.x) << c.text;
    EXPECT_EQ(point->y(), c.y) << c.text;
  }
  // This point is no position: x() carries the ratio, and -1 there means that none was given. The
  // value of resize_ratio_y therefore also arrives in x().
  rt::Ref<BkPoint> ratio = BkUI::getResizeRatio(Element("<e/>").node());
  EXPECT_EQ(ratio->x(), -1);
  EXPECT_EQ(ratio->y(), 1);
  ratio = BkUI::getResizeRatio(Element(R"(<e resize_ratio_y="1.5"/>)").node());
  EXPECT_EQ(ratio->x(), 1.5);
  EXPECT_EQ(ratio->y(), 1);
  // A percentage in "scale" is taken of the screen height, 720 / 2 = 360, and one in "scale_x" of
  // the width, 1280 / 2 = 640.
  EXPECT_EQ(ui->_loadScale(Element(R"(<e scale="50%"/>)").node()), 360);
  EXPECT_EQ(ui->_loadScaleX(Element(R"(<e scale_x="50%"/>)").node()), 640);
}

TEST_F(Arithmetic, ScreenOverrideResizesTheScreenRegion) {
  auto ui = layout(R"(<data>
    <screen_override x="100" width="640" height="50%"/>
    <region id="half" width="50%" height="100%"/>
  </data>)");
  // The override's own 50% is taken of the original screen, 720 / 2 = 360. Later percentages use
  // the new size, so "half" is 640 / 2 = 320 wide and the full 360 high.
  EXPECT_EQ(ui->screenWidth(), 640);
  EXPECT_EQ(ui->screenHeight(), 360);
  EXPECT_EQ(x(ui->getAsset("screen")), 100);
  EXPECT_EQ(w(ui->getAsset("half")), 320);
  EXPECT_EQ(h(ui->getAsset("half")), 360);
}

TEST_F(Arithmetic, AttributeReaders) {
  // The raw string needs the x delimiter: pt="(10, 20)" contains a closing bracket followed by a
  // quote, which would end a plain R"( )" literal in the middle of the element.
  Element e(R"x(<e word="abc" n="12" f="2.5px" yes="TRUE" one="1" on="on" empty="" list="a, B,c" c="#ff0000"
                  bad="zz" pt="(10, 20)" x="10x20" name="" id="Main" cols="red,0x80ff0000" ints="1,x,3"/>)x");
  pugi::xml_node n = e.node();
  // A default replaces an absent attribute, not an unreadable one: "abc" reads as 0, although 5
  // was offered. In the same way "on" is false below, in spite of the default true.
  EXPECT_EQ(U::xml_i(n, "word", 5), 0);
  EXPECT_EQ(U::xml_i(n, "absent", 5), 5);
  EXPECT_EQ(U::xml_i(n, "n"), 12);
  EXPECT_EQ(U::xml_f(n, "f"), 2.5);
  EXPECT_TRUE(U::xml_bool(n, "yes"));
  EXPECT_TRUE(U::xml_bool(n, "one"));
  EXPECT_FALSE(U::xml_bool(n, "on", true));
  // The readers differ on an empty attribute: xml_str returns the empty text, while xml_color
  // falls back to its default.
  EXPECT_EQ(U::xml_str(n, "empty", false, "dflt"), "");
  EXPECT_EQ(U::xml_str(n, "absent", false, "dflt"), "dflt");
  EXPECT_EQ(U::xml_color(n, "empty", true, 7u), 7u);
  // Six digits carry no alpha, so the reader adds FF and the colour is opaque.
  EXPECT_EQ(U::xml_color(n, "c"), 0xFFFF0000u);
  EXPECT_EQ(testing::thrownBy([&] { U::xml_color(n, "bad"); }), "U.parseHex() unable to parse hex String zz");
  // The list is split at commas and put in lower case but not trimmed, so " B" becomes " b" with
  // its space. An empty attribute gives no list at all rather than an empty one.
  EXPECT_EQ(U::xml_strArray(n, "list"), (std::vector<std::string>{"a", " b", "c"}));
  EXPECT_FALSE(U::xml_strArray(n, "empty"));
  // An entry that is no number becomes 0 and keeps its place, so the later entries do not shift.
  EXPECT_EQ(U::xml_iArray(n, "ints"), (std::vector<int32_t>{1, 0, 3}));
  EXPECT_EQ(U::xml_colorArray(n, "cols"), (std::vector<uint32_t>{0xFFFF0000u, 0x80FF0000u}));
  // The name attribute is present but empty, so the id is used instead, in lower case.
  EXPECT_EQ(U::xml_name(n), "main");
  for (const char* att : {"pt", "x"}) {
    rt::Ref<BkPoint> point = U::xml_pt(n, att);
    ASSERT_TRUE(point) << att;
    EXPECT_EQ(point->x(), 10);
    EXPECT_EQ(point->y(), 20);
  }
  // A point takes one or two parts. "5" has no separator and "1,2,3" has too many, so both give
  // null; "7x" still yields its x with nothing after the separator.
  EXPECT_FALSE(U::pointify(std::string("5")));
  EXPECT_FALSE(U::pointify(std::string("1,2,3")));
  EXPECT_EQ(U::pointify(std::string("7x"))->x(), 7);
  EXPECT_EQ(U::blendModeFromString("Multiply"), "multiply");
  EXPECT_EQ(U::blendModeFromString("shader"), "normal");
}

TEST_F(Arithmetic, NumberTests) {
  struct Case {
    const char* text;
    bool number;
    double percent;  // NaN written as -1
  };
  // A percentage needs its sign and may not be negative, so "50" and "-5%" both give NaN. isStrNum
  // allows a leading minus and a point at either end, but no exponent.
  const Case cases[] = {{"-12.5", true, -1}, {"3.", true, -1}, {".5", true, -1}, {"1e3", false, -1}, {"", false, -1},
                        {"-", true, -1},     {"50%", false, 0.5}, {"12.5%", false, 0.125}, {"50", true, -1},
                        {"-5%", false, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(U::isStrNum(c.text), c.number) << c.text;
    const double percent = U::perc_to_float(c.text);
    // NaN would fail EXPECT_EQ even against NaN, so it is mapped to -1, a value that no percentage
    // in the table has.
    EXPECT_EQ(std::isnan(percent) ? -1 : percent, c.percent) << c.text;
  }
}

TEST_F(Arithmetic, AssetPathRules) {
  struct Case {
    // The path is held by value because the U calls in the table return temporaries; a char
    // pointer into one would dangle by the time the loop runs.
    std::string got;
    const char* want;
  };
  // get_gfx adds the folder and the extension just where they are missing. gfx also lowers the
  // case and turns hyphens into underscores, except that a raw path keeps its hyphen. An empty
  // folder ends the folder list, so "b" is dropped after "". The sound rule knows its prefix in
  // capitals: "raw:click" is treated as an ordinary file name.
  const Case cases[] = {
      {U::get_gfx("photo.jpg"), "assets/gfx/photo.jpg"},
      {U::get_gfx("icon.png"), "assets/gfx/icon.png"},
      {U::get_gfx("assets/gfx/icon"), "assets/gfx/icon.png"},
      {U::get_gfx("raw:ui/knob"), "ui/knob.png"},
      {U::get_gfx("map.stitch.txt"), "assets/gfx/map.stitch.txt"},
      {U::gfx("Buttons/Button-Up"), "assets/gfx/buttons/button_up.png"},
      {U::gfx("button", "ui", "chrome"), "assets/gfx/ui/chrome/button.png"},
      {U::gfx("a", "", "b"), "assets/gfx/a.png"},
      {U::gfx("raw:Art/X-1.JPG"), "art/x-1.jpg"},
      {U::sfx("raw:click"), "assets/sfx/raw:click.ogg"},
      {U::sfx("RAW:sounds/click"), "sounds/click.ogg"},
      {U::fontStr("assets/fonts/vera", "Italic"), "assets/fonts/verai"},
      {U::fontStr("vera", "heavy"), "assets/fonts/vera"},
      {U::fontStr("vera", "boldi"), "assets/fonts/veraz"},
      {U::font("verdana", "bold"), "assets/fonts/verdanab.ttf"},
      {U::xmlPath("menu"), "assets/xml/menu.xml"},
      {U::xmlPath("raw:data/menu"), "data/menu.xml"},
      {U::fixSlash("a/b"), "a\\b"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  // The raw prefix lifts the asset folder rule but not this check. A parent step, a root path and
  // a drive letter each throw, and "a/../../b" is caught because it climbs one level more than it
  // descends. A layout that is simply not there gives an empty result instead, as the line after
  // the loop shows.
  for (const char* unsafe : {"../secret", "raw:../secret", "raw:/etc/passwd", "a/../../b", "RAW:C:x"}) {
    EXPECT_NE(testing::thrownBy([&] { U::xml(unsafe); }).find("leaves the asset folders"), std::string::npos)
        << unsafe;
  }
  EXPECT_FALSE(U::xml("no_such_layout"));
}

TEST_F(Arithmetic, TextAndComparisonHelpers) {
  EXPECT_EQ(U::parseHex("#ff0000"), 0xFFFF0000u);
  EXPECT_EQ(U::parseHex("0x80ff0000"), 0x80FF0000u);
  EXPECT_EQ(U::parseHex("red"), 0xFFFF0000u);
  // With the flags and a default passed, unreadable text returns that default; the short call on
  // the next line throws for the same text.
  EXPECT_EQ(U::parseHex("nope", true, true, 7), 7u);
  EXPECT_EQ(testing::thrownBy([] { U::parseHex("nope"); }), "U.parseHex() unable to parse hex String nope");
  EXPECT_EQ(U::hex2dec("ff"), 255);
  EXPECT_EQ(U::hex2dec("1A"), 26);
  EXPECT_EQ(testing::thrownBy([] { U::hex2dec("0x1"); }), "U.hexChar2dec() illegal char(x)");
  // The channels are mixed one by one and cut, not rounded: halfway between 255 and 0 is 127.5,
  // which becomes 0x7F. A fraction above 1 stops at the end colour.
  EXPECT_EQ(U::interpolate(0xFF0000, 0x0000FF, 0.5), 0x7F007F);
  EXPECT_EQ(U::interpolate(0xFF0000, 0x0000FF, 2), 0x0000FF);
  EXPECT_EQ(U::padDigits(7, 3), "007");
  EXPECT_EQ(U::padDigits(1234, 3), "1234");
  EXPECT_EQ(U::padDigits(0, 3), "000");
  // The pad text is repeated once for each missing digit, so two missing digits with "ab" give
  // four letters and a result longer than 3. A number that is already too long is never cut.
  EXPECT_EQ(U::padDigits(5, 3, "ab"), "abab5");
  EXPECT_FALSE(U::isStrInt("-3"));
  EXPECT_FALSE(U::isStrFloat("3"));
  EXPECT_EQ(U::strCase("hello world", "fu_"), "Hello World");
  EXPECT_EQ(U::strCase("hello", "U"), "hello");
  // The cast turns 2.9 into 2 before the comparison, so 2.5 > 2 holds; against 2.9 itself it would
  // not.
  EXPECT_TRUE(U::test_float(2.5, ">", static_cast<int32_t>(2.9)));
  // The type name decides the order: as numbers 10 is above 9, but as text "10" comes before "9"
  // because its first character is lower. An unknown type is false even for equal texts.
  EXPECT_TRUE(U::compareStringVars("10", "9", "int", ">"));
  EXPECT_FALSE(U::compareStringVars("10", "9", "string", ">"));
  EXPECT_TRUE(U::compareStringVars("TRUE", "1", "bool", "=="));
  EXPECT_FALSE(U::compareStringVars("nan", "nan", "float", "=="));
  EXPECT_FALSE(U::compareStringVars("a", "a", "other", "=="));
  EXPECT_EQ(U::intStr_to_arr("1,3-5,8"), (std::vector<int32_t>{1, 3, 4, 5, 8}));
  // Ranges include both ends, so a reversed one is empty. In the next case the missing start of
  // "-5" counts as 0, which makes it a range and not a negative number.
  EXPECT_EQ(U::intStr_to_arr("5-3"), std::vector<int32_t>{});
  EXPECT_EQ(U::intStr_to_arr("-5"), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(U::intStr_to_arrStr("x,2"), (std::vector<std::string>{"null", "2"}));
  EXPECT_EQ(U::splitBitString("01\n10"), (std::vector<int32_t>{0, 1, 1, 0}));
  EXPECT_EQ(U::bitStringDimensions("0101\n1010\n1111"), std::make_pair(4, 3));
  EXPECT_EQ(U::dirStr(1, -1), "NE");
  EXPECT_EQ(U::dirStr(2, 0), "NONE");
  EXPECT_EQ(U::dirStr(1, 5), "");
  EXPECT_EQ(U::getShortTextFromBkKeyText("escape"), "EC");
  EXPECT_EQ(U::getBkKeyTextFromShortText("ec"), "ESCAPE");
  // A short text that is not in the table comes back as it is, so key names can pass through
  // without a check first.
  EXPECT_EQ(U::getBkKeyTextFromShortText("N*"), "N*");
  EXPECT_EQ(U::getBkKeyTextFromShortText("*"), "NUMMULT");
  EXPECT_TRUE(U::checkVuskdef("Windows"));
  EXPECT_FALSE(U::checkVuskdef("mobile"));
}

TEST_F(Arithmetic, XmlFilesAreWrittenWholeAndFormatted) {
  Element e(R"(<menu><item id="a">text</item><item id="b"/></menu>)");
  const std::string path = dir_.file("saved.xml");
  U::writeXml(e.node(), path);
  EXPECT_EQ(rt::File::getContent(path),
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<data>\n<menu><item id=\"a\">text</item><item id=\"b\"/>"
            "</menu></data>");
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  LoadedXml read = U::readXml(path);
  ASSERT_TRUE(read);
  // writeXml puts a <data> element around the node, so the node read back is <data> and the menu
  // is its first child.
  EXPECT_STREQ(read.node.first_child().name(), "menu");
  EXPECT_FALSE(U::readXml(dir_.file("absent.xml")));
  // A file that cannot be replaced keeps its old content.
  std::filesystem::create_directory(dir_.file("folder.xml"));
  // A directory stands where the file should go, so the replacement has to fail. The wording
  // depends on the system, so the test asks just for some exception and then checks that the
  // directory is still there.
  EXPECT_NE(testing::thrownBy([&] { U::writeXml(e.node(), dir_.file("folder.xml")); }), "(nothing thrown)");
  EXPECT_TRUE(std::filesystem::is_directory(dir_.file("folder.xml")));
  // formatXml is for structure: the text inside item "a" is left out, unlike in writeXml above.
  EXPECT_EQ(U::formatXml(e.node()), "<menu>\n\t<item id=\"a\">\n\t</item>\n\t<item id=\"b\"/>\n</menu>\n");
}

TEST_F(Arithmetic, BordersAndFonts) {
  struct Case {
    const char* xml;
    BkTextBorderStyle style;
    uint32_t color;
  };
  // Border names are matched in lower case as written, so "OUTLINE" gives no border. The shadow
  // and outline attributes hold the colour itself, and "false" switches one off so that the next
  // is looked at.
  const Case cases[] = {{R"(<e border="OUTLINE"/>)", BkTextBorderStyle::NONE, 0},
                        {R"(<e shadow="0xff00ff00"/>)", BkTextBorderStyle::SHADOW, 0xFF00FF00},
                        {R"(<e shadow="false" outline="red"/>)", BkTextBorderStyle::OUTLINE, 0xFFFF0000},
                        {R"(<e border="shadow" border_color="blue"/>)", BkTextBorderStyle::SHADOW, 0xFF0000FF}};
  for (const Case& c : cases) {
    rt::Ref<BorderDef> border = BorderDef::fromXML(Element(c.xml).node());
    EXPECT_EQ(border->style, c.style) << c.xml;
    EXPECT_EQ(border->color, c.color) << c.xml;
  }
  auto ui = layout("<data/>");
  // Without a round attribute the size is cut to a whole number, 2.7 to 2; "ceil" makes it 3, and
  // no size at all means 1.
  EXPECT_EQ(ui->_loadBorder(Element(R"(<e border_size="2.7"/>)").node())->size, 2);
  EXPECT_EQ(ui->_loadBorder(Element(R"(<e border_size="2.7" round="ceil"/>)").node())->size, 3);
  EXPECT_EQ(ui->_loadBorder(Element("<e/>").node())->size, 1);
  EXPECT_EQ(ui->_loadColor(Element(R"(<color value="0xFF00FF00"/>)").node()), 0xFF00FF00u);
  // The element's name counts: anything but <color> gives opaque white, whatever its value says.
  EXPECT_EQ(ui->_loadColor(Element(R"(<other value="0xFF00FF00"/>)").node()), 0xFFFFFFFFu);

  FontDef font("arial", ".ttf", "assets/fonts/arialb.ttf");
  // One FontDef goes through the styles in turn, starting from a bold file. The file is rebuilt
  // from name, style letter and extension each time; appending instead would give "arialbi.ttf" at
  // the first step.
  for (const auto& [style, file] : std::vector<std::pair<std::string, std::string>>{
           {"italic", "assets/fonts/ariali.ttf"}, {"both", "assets/fonts/arialz.ttf"}, {"none", "assets/fonts/arial.ttf"}}) {
    font.setFontStyle(style);
    EXPECT_EQ(font.file, file) << style;
  }
  // The style is read from the last letter before the extension, in either case; the final "a" of
  // "Verdana" is no style letter.
  EXPECT_EQ(FontDef::getFontStyle("verdanaB.ttf"), "b");
  EXPECT_EQ(FontDef::getFontStyle("Verdana.ttf"), "");
  EXPECT_EQ(FontDef::stripFontExtensions("a.ttf.otf"), "a");
  auto fromXml = FontDef::fromXML(Element(R"(<e size="12" color="0xff112233" align="right"/>)").node());
  EXPECT_EQ(fromXml->file, "");
  EXPECT_EQ(fromXml->get_size(), 12);
  // A missing colour reads as 0 here, so it fails the comparison instead of throwing.
  EXPECT_EQ(fromXml->format->color.value_or(0), 0xFF112233u);
  EXPECT_TRUE(fromXml->format->align == display::TextFormatAlign::Right);
}

}  // namespace
}  // namespace brindlekit::test
