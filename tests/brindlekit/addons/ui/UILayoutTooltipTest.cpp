// Tooltips read from layouts: the record a `tooltip` child becomes (texts,
// offsets, fonts, borders, paddings, anchor), merged with the layout's
// "default:tooltip" and "use_def" definitions, and registered with the
// screen's tooltip manager for the right object.
#include <gtest/gtest.h>

#include "brindlekit/addons/ui/Anchor.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUICheckBox.h"
#include "brindlekit/addons/ui/BkUIRadioGroup.h"
#include "brindlekit/addons/ui/BkUITabMenu.h"
#include "brindlekit/addons/ui/BkUITooltipManager.h"
#include "brindlekit/addons/ui/BorderDef.h"
#include "brindlekit/addons/ui/FontDef.h"
#include "brindlekit/math/BkPoint.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Type.h"
#include "tests/brindlekit/addons/ui/UILayoutFixture.h"

namespace brindlekit::test {
namespace {

using Tooltips = UILayoutTest;
using Record = rt::Ref<rt::AnonObject>;

// The look of a tooltip sits in a nested "style" record, apart from its title, body and anchor.
// The tooltip must not be null, so tests assert the registered record first.
Record styleOf(const Record& tooltip) { return rt::fromDynamic<Record>(tooltip->get("style")); }

// Converts a style field to the object type it holds. An unset field comes back as a null
// reference, which pointText turns into the word "null"; the other callers expect the field to be
// set.
template <class T>
rt::Ref<T> look(const Record& style, const char* field) {
  return rt::fromDynamic<rt::Ref<T>>(style->get(field));
}

// Gives a point as "x,y" so that both coordinates are compared at once. The numbers are turned
// into text through Dynamic, which writes a whole coordinate without decimals, as in "5,6".
std::string pointText(const Record& style, const char* field) {
  auto point = look<BkPoint>(style, field);
  return point ? rt::Dynamic(point->x()).toString() + "," + rt::Dynamic(point->y()).toString() : "null";
}

// The tooltip registered for an object, or null.
Record registeredFor(BkUITooltipManager& manager, BkObject* object) {
  // An entry can be tied to its target through either of two links, so both are compared and the
  // first match wins. The object must not be null, since null would match an entry that has one of
  // the links empty.
  for (const auto& entry : manager.list) {
    if (entry->btn.get() == object || entry->obj.get() == object) return entry->data;
  }
  return nullptr;
}

TEST_F(Tooltips, AToooltipWithOnlyATextHasATitleAndEveryOtherFieldUnset) {
  auto ui = layout(R"(<data><button id="ok" label="OK"><tooltip text="Saves the chart"/></button></data>)");
  Record tip = registeredFor(*watcher->tooltips, ui->getAsset("ok").get());
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->get("title").toString(), "Saves the chart");
  // A missing body is an empty text, while a missing anchor is null, so the two need different
  // checks.
  EXPECT_EQ(tip->get("body").toString(), "");
  EXPECT_TRUE(tip->get("anchor").isNull());
  Record style = styleOf(tip);
  // The text attribute creates the title part, so its offset, font and border exist with default
  // values. No body is given, and the matching body fields further down are null instead.
  EXPECT_EQ(pointText(style, "titleOffset"), "0,0");
  EXPECT_EQ(style->get("titleWidth").toInt(), -1);
  auto font = look<FontDef>(style, "titleFormat");
  ASSERT_TRUE(font);
  // Without any font attributes the title gets size 8, opaque black and an empty font file name.
  EXPECT_EQ(font->get_size(), 8);
  EXPECT_EQ(font->format->color.value_or(0), 0xFF000000u);
  EXPECT_EQ(font->file, "");
  EXPECT_EQ(look<BorderDef>(style, "titleBorder")->style, BkTextBorderStyle::NONE);
  EXPECT_TRUE(style->get("autoSizeHorizontal").asBool());
  EXPECT_TRUE(style->get("autoSizeVertical").asBool());
  for (const char* padding : {"leftPadding", "rightPadding", "topPadding", "bottomPadding"}) {
    EXPECT_EQ(style->get(padding).toInt(), 0) << padding;
  }
  // Absence is marked in different ways: -1 for the border size and the two text widths, 0 for the
  // paddings, and null for colours, the arrow and the body's parts.
  EXPECT_EQ(style->get("borderSize").toInt(), -1);
  for (const char* unset : {"background", "borderColor", "arrow", "bodyFormat", "bodyBorder", "bodyOffset"}) {
    EXPECT_TRUE(style->get(unset).isNull()) << unset;
  }
  EXPECT_EQ(style->get("bodyWidth").toInt(), -1);
}

TEST_F(Tooltips, StyleAttributesTable) {
  // One row puts a tooltip element inside a button, then names a style field and its value as
  // text. Comparing text lets numbers, booleans and file names share one table.
  struct Case {
    const char* tooltip;
    const char* field;
    const char* expected;
  };
  // Some rows need working out. pad_all beats pad_left, so the left padding is 4, not 9. A
  // percentage is taken of the screen: 10% of 720 is 72 for a top padding and 50% of 1280 is 640
  // for a width. Colours are stored as signed 32-bit numbers, so 0xff00ff00 reads -16711936 and
  // "#ffffff", made opaque, reads -1. An arrow name is lowercased, its dash becomes an underscore,
  // and the folder and ".png" are added, but an empty name stays empty.
  const Case cases[] = {
      {R"(<tooltip pad_all="4" pad_left="9"/>)", "leftPadding", "4"},
      {R"(<tooltip pad_all="4"/>)", "bottomPadding", "4"},
      {R"(<tooltip pad_right="3"/>)", "leftPadding", "0"},
      {R"(<tooltip pad_right="3"/>)", "rightPadding", "3"},
      {R"(<tooltip pad_top="10%"/>)", "topPadding", "72"},
      {R"(<tooltip border="2" border_color="0xff00ff00"/>)", "borderSize", "2"},
      {R"(<tooltip border_color="0xff00ff00"/>)", "borderColor", "-16711936"},
      {R"(<tooltip background="#ffffff"/>)", "background", "-1"},
      {R"(<tooltip arrow="Arrows/Big-One"/>)", "arrow", "assets/gfx/arrows/big_one.png"},
      {R"(<tooltip arrow=""/>)", "arrow", ""},
      {R"(<tooltip auto_size_horizontal="false"/>)", "autoSizeHorizontal", "false"},
      {R"(<tooltip text="a"><title width="120"/></tooltip>)", "titleWidth", "120"},
      {R"(<tooltip><body text="b" width="50%"/></tooltip>)", "bodyWidth", "640"},
  };
  for (const Case& c : cases) {
    auto ui = layout(std::string("<data><button id=\"b\" label=\"B\">") + c.tooltip + "</button></data>");
    // The manager is the same for all the rows, so the record is looked up by this row's button
    // and not by its place in the list.
    Record tip = registeredFor(*watcher->tooltips, ui->getAsset("b").get());
    ASSERT_TRUE(tip) << c.tooltip;
    EXPECT_EQ(styleOf(tip)->get(c.field).toString(), c.expected) << c.tooltip << " " << c.field;
  }
}

TEST_F(Tooltips, TextOffsetsAnchorAndTitleChildOrder) {
  auto ui = layout(R"(<data>
      <button id="a" label="A"><tooltip text="Outer" x="5" y="6" size="12"><anchor/></tooltip></button>
      <button id="b" label="B"><tooltip text="Outer" size="12" color="0xff0000ff">
        <title size="20"/><body text="Inner body" x="1" y="2"/>
        <anchor x="LEFT" y="bottom" x-flush="right" y-flush="bottom"/></tooltip></button>
    </data>)");
  Record a = registeredFor(*watcher->tooltips, ui->getAsset("a").get());
  ASSERT_TRUE(a);
  EXPECT_EQ(pointText(styleOf(a), "titleOffset"), "5,6");
  auto anchorA = rt::fromDynamic<rt::Ref<Anchor>>(a->get("anchor"));
  ASSERT_TRUE(anchorA);
  // The element's x and y serve twice: they are the title's offset and, because the anchor child
  // gives no offsets of its own, the anchor's as well.
  EXPECT_EQ(anchorA->x->offset, 5);
  EXPECT_EQ(anchorA->y->offset, 6);
  // An anchor child without attributes is still an anchor: it attaches to the right side and the
  // top, flush left and top. With no anchor child the field is null, as the first test shows.
  EXPECT_EQ(anchorA->x->side.value_or(""), "right");
  EXPECT_EQ(anchorA->y->side.value_or(""), "top");
  EXPECT_EQ(anchorA->x->flush.value_or(""), "left");
  EXPECT_EQ(anchorA->y->flush.value_or(""), "top");

  Record b = registeredFor(*watcher->tooltips, ui->getAsset("b").get());
  ASSERT_TRUE(b);
  // A title child without text keeps the element's text; its look wins.
  EXPECT_EQ(b->get("title").toString(), "Outer");
  // The title child's size 20 beats the 12 on the tooltip element.
  EXPECT_EQ(look<FontDef>(styleOf(b), "titleFormat")->get_size(), 20);
  EXPECT_EQ(b->get("body").toString(), "Inner body");
  EXPECT_EQ(pointText(styleOf(b), "bodyOffset"), "1,2");
  auto anchorB = rt::fromDynamic<rt::Ref<Anchor>>(b->get("anchor"));
  // Side names are lowercased when read, so "LEFT" in the layout compares equal to "left".
  EXPECT_EQ(anchorB->x->side.value_or(""), "left");
  EXPECT_EQ(anchorB->y->side.value_or(""), "bottom");
  EXPECT_EQ(anchorB->x->flush.value_or(""), "right");
}

// Each button isolates one rule of the merge: a uses only the layout's default, b adds a
// definition to the whole tooltip, c adds one to the body part alone, and d names a definition
// that does not exist.
TEST_F(Tooltips, DefaultDefinitionAndUseDefAreMergedUnder) {
  auto ui = layout(R"(<data>
      <default name="tooltip" background="0xff202020" pad_all="3">
        <body size="14" color="0xff00ff00"/>
      </default>
      <definition name="loud" border="5"/>
      <definition name="wide_body" width="77" size="30"/>
      <button id="a" label="A"><tooltip><body text="From the element"/></tooltip></button>
      <button id="b" label="B"><tooltip use_def="LOUD" pad_all="1"/></button>
      <button id="c" label="C"><tooltip><body text="x" use_def="wide_body"/></tooltip></button>
      <button id="d" label="D"><tooltip use_def="nothing_of_that_name" text="t"/></button>
    </data>)");
  Record a = registeredFor(*watcher->tooltips, ui->getAsset("a").get());
  ASSERT_TRUE(a);
  EXPECT_EQ(a->get("body").toString(), "From the element");
  // The colour is held as a signed number, so it is cast before the comparison with an unsigned
  // constant whose top bit is set.
  EXPECT_EQ(static_cast<uint32_t>(styleOf(a)->get("background").toInt()), 0xFF202020u);
  auto body = look<FontDef>(styleOf(a), "bodyFormat");
  // The element's body has only a text, so size 14 and the green colour are filled in from the
  // default's body child.
  EXPECT_EQ(body->get_size(), 14);
  EXPECT_EQ(body->format->color.value_or(0), 0xFF00FF00u);
  Record b = registeredFor(*watcher->tooltips, ui->getAsset("b").get());
  // The definition is called "loud" and the element asks for "LOUD", so the lookup ignores case.
  EXPECT_EQ(styleOf(b)->get("borderSize").toInt(), 5);
  EXPECT_EQ(styleOf(b)->get("leftPadding").toInt(), 1);  // the element's own value wins
  Record c = registeredFor(*watcher->tooltips, ui->getAsset("c").get());
  // The part's own attributes (the default's body size among them) win over its use_def.
  EXPECT_EQ(styleOf(c)->get("bodyWidth").toInt(), 77);
  // Three sources meet here: the element gives no size, the default gives 14 and "wide_body" gives
  // 30, and the default is used. Nothing but "wide_body" has a width, so its 77 comes through.
  EXPECT_EQ(look<FontDef>(styleOf(c), "bodyFormat")->get_size(), 14);
  Record d = registeredFor(*watcher->tooltips, ui->getAsset("d").get());
  // An unknown use_def name is passed over and the element's own attributes are still read.
  ASSERT_TRUE(d);
  EXPECT_EQ(d->get("title").toString(), "t");
}

TEST_F(Tooltips, CheckBoxesRadiosAndTabsRegisterTheRightObject) {
  auto ui = layout(R"(<data>
      <checkbox id="snap" label="Snap"><tooltip text="Snap to grid"/></checkbox>
      <radio_group id="side">
        <radio id="left" label="Left"><tooltip text="Left side"/></radio>
        <radio id="right" label="Right"/>
      </radio_group>
      <tab_menu id="tabs" width="200" height="100">
        <tab id="song" label="Song"><tooltip text="Song tab"/></tab>
        <tab id="note" label="Note"/>
      </tab_menu>
    </data>)");
  BkUITooltipManager& manager = *watcher->tooltips;
  auto* check = dynamic_cast<BkUICheckBox*>(ui->getAsset("snap").get());
  ASSERT_TRUE(check);
  // The tooltip belongs to the button inside the check box, so looking up the check box itself
  // must find nothing. Code that searches for a check box's tooltip has to go through its button
  // member.
  EXPECT_FALSE(registeredFor(manager, check));
  ASSERT_TRUE(registeredFor(manager, check->button.get()));
  EXPECT_EQ(registeredFor(manager, check->button.get())->get("title").toString(), "Snap to grid");

  auto* radios = dynamic_cast<BkUIRadioGroup*>(ui->getAsset("side").get());
  ASSERT_TRUE(radios);
  // The radios stand in reverse document order; each keeps its own child's tooltip.
  BkUICheckBox* left = nullptr;
  // The radio is found by the id in the text of its params rather than by index, so the search
  // does not depend on the reversed order. "right" does not contain "left", so only one radio can
  // match.
  for (const auto& radio : radios->getRadios()) {
    if (radio->params && rt::Dynamic(radio->params).toString().find("left") != std::string::npos) left = radio.get();
  }
  ASSERT_TRUE(left);
  Record leftTip = registeredFor(manager, left->button.get());
  ASSERT_TRUE(leftTip);
  EXPECT_EQ(leftTip->get("title").toString(), "Left side");

  auto* tabs = dynamic_cast<BkUITabMenu*>(ui->getAsset("tabs").get());
  ASSERT_TRUE(tabs);
  // The first tab is the template of the others, its tooltip included.
  int tabTips = 0;
  // Entries are counted by title because the same text is registered for more than one tab.
  for (const auto& entry : manager.list) {
    if (entry->data->get("title").toString() == "Song tab") ++tabTips;
  }
  EXPECT_EQ(tabTips, 2);
  // The total is one for the check box, one for the left radio and two for the tabs. The right
  // radio has no tooltip child and adds nothing.
  EXPECT_EQ(manager.list.size(), 4u);
}

TEST_F(Tooltips, AColourThatDoesNotParseEndsTheLoadNamingTheElement) {
  const std::string error =
      loadError(R"(<data><button id="ok" label="OK"><tooltip text="t" background="0xnope"/></button></data>)");
  // The message has to hold the file name, the enclosing button with its id, and the parser's own
  // text with the bad value. They are searched for separately, so their order and the words
  // between them are free.
  EXPECT_NE(error.find("bad.xml"), std::string::npos) << error;
  EXPECT_NE(error.find("<button id=\"ok\">"), std::string::npos) << error;
  EXPECT_NE(error.find("U.parseHex() unable to parse hex String 0xnope"), std::string::npos) << error;
}

TEST_F(Tooltips, TheManagerTakesItsDefaultStyleFromTheLayoutDefinition) {
  // init() looks for the "tooltip" default in the watcher's current container, so the test layout
  // has to be in place before the call. The previous container is kept alive here and put back
  // before the checks.
  rt::Ref<BkUI> own = watcher->_ui;
  watcher->_ui = layout(R"(<data><default name="tooltip" background="0xff112233" border="3"/></data>)");
  watcher->tooltips->init();
  watcher->_ui = own;
  EXPECT_EQ(static_cast<uint32_t>(watcher->tooltips->defaultStyle->get("background").toInt()), 0xFF112233u);
  EXPECT_EQ(watcher->tooltips->defaultStyle->get("borderSize").toInt(), 3);
}

}  // namespace
}  // namespace brindlekit::test

namespace brindlekit::test {
namespace {

using ByName = UILayoutTest;

// Args is built from a pointer and a count, so the vector is taken by value and stays alive until
// the call returns.
rt::Dynamic call(const rt::Ref<BkUI>& ui, const char* name, std::vector<rt::Dynamic> args) {
  return rt::Reflect::callMethod(rt::Dynamic(ui), name, rt::Args(args.data(), args.size()));
}
// By name, the layout operations take an element as text and parse it themselves, which is why a
// broken element fails inside the call and not here.
rt::Dynamic xmlText(const char* value) { return rt::Dynamic(std::string(value)); }

TEST_F(ByName, TheContainersLayoutOperationsTakeAndGiveXmlAsText) {
  auto ui = layout(R"(<data>
      <definition name="wide" width="300"/>
      <default name="tooltip" background="0xff101010"/>
      <region id="r" x="40" y="30" width="20" height="10"/>
    </data>)");
  EXPECT_EQ(call(ui, "getDefinition", {xmlText("wide")}).toString(), R"(<definition name="wide" width="300"/>)");
  EXPECT_TRUE(call(ui, "getDefinition", {xmlText("nothing")}).isNull());
  // Formulas in the text are worked out against the container's named assets: r is 20 wide, so
  // r.width*2 is 40. Its right edge is 40 + 20 = 60, so r.right+5 on the next check is 65.
  EXPECT_EQ(call(ui, "_loadWidth", {xmlText(R"(<e width="r.width*2"/>)")}).toFloat(), 40);
  EXPECT_EQ(call(ui, "_loadX", {xmlText(R"(<e x="r.right+5"/>)")}).toFloat(), 65);
  rt::Dynamic widget = call(ui, "_loadSprite", {xmlText(R"(<sprite width="12" height="7" color="0xff00ff00"/>)")});
  // The pointer does not own the sprite; the widget variable keeps it alive for the checks.
  auto* sprite = dynamic_cast<BkSprite*>(widget.asInstance().get());
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->get_width(), 12);
  rt::Dynamic tip = call(ui, "_loadTooltipData", {xmlText(R"(<tooltip text="By name"/>)")});
  EXPECT_EQ(rt::Reflect::field(tip, "title").toString(), "By name");
  // The element sets no background, so this value shows that the layout's default is merged in
  // when the operation is called by name as well.
  EXPECT_EQ(static_cast<uint32_t>(rt::Reflect::field(rt::Reflect::field(tip, "style"), "background").toInt()),
            0xFF101010u);
  rt::Dynamic font = call(ui, "_loadFontDef", {xmlText(R"(<e size="5%"/>)")});
  EXPECT_EQ(rt::Reflect::getProperty(font, "size").toInt(), 36);  // read as a size: 5% of 720
  EXPECT_THROW(call(ui, "_loadSprite", {xmlText("<sprite")}), rt::Error);
  // The first element wins where both have an attribute, and the second only fills gaps: x stays 1
  // rather than 9, and y becomes 2. The operation is static, so it is called on the class.
  const rt::Dynamic merge[] = {xmlText(R"(<b x="1"/>)"), xmlText(R"(<d x="9" y="2"/>)")};
  EXPECT_NE(rt::Reflect::callMethod(rt::Dynamic(rt::Type::resolveClass("brindlekit.addons.ui.BkUI")), "consolidateData",
                                    rt::Args(merge, 2))
                .toString()
                .find(R"(x="1" y="2")"),
            std::string::npos);
  rt::Ref<BkSprite> region = ui->getAsset("r");
  rt::Reflect::setProperty(rt::Dynamic(ui), "focus", rt::Dynamic(region));
  EXPECT_EQ(rt::Reflect::getProperty(rt::Dynamic(ui), "focus"), rt::Dynamic(region));
  EXPECT_EQ(dynamic_cast<BkSprite*>(ui->focus), region.get());
  // Writing null by name clears the focus, and the typed field must agree with it.
  rt::Reflect::setProperty(rt::Dynamic(ui), "focus", rt::Dynamic());
  EXPECT_FALSE(ui->focus);
  EXPECT_NE(rt::Reflect::getProperty(rt::Dynamic(ui), "_data").toString().find(R"(<region id="r")"), std::string::npos);
  // The variable has to be set before the conditions are tested, since load_if compares against
  // its current value.
  ui->setVariable("mood", "calm");
  EXPECT_TRUE(call(ui, "_loadTest", {xmlText(R"(<e><load_if variable="mood==calm"/></e>)")}).asBool());
  EXPECT_FALSE(call(ui, "_loadTest", {xmlText(R"(<e><load_if variable="mood==wild"/></e>)")}).asBool());
}

}  // namespace
}  // namespace brindlekit::test
