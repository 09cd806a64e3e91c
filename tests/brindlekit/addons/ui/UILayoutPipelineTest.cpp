// The layout pipeline of a container: registration by lower-cased name,
// definitions merged with type defaults, variables, conditions, modes,
// injections and includes, the post-load pass, the registry operations, and
// malformed layouts that end with an error naming file and element.
#include <gtest/gtest.h>

#include <cmath>

#include "brindlekit/addons/ui/BkUIBar.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUIDropDownHeader.h"
#include "brindlekit/addons/ui/BkUIDropDownMenu.h"
#include "brindlekit/addons/ui/BkUILine.h"
#include "brindlekit/addons/ui/BkUITileTest.h"
#include "brindlekit/addons/ui/BkUISprite.h"
#include "brindlekit/addons/ui/BkUIState.h"
#include "brindlekit/addons/ui/BkUIText.h"
#include "brindlekit/addons/ui/U.h"
#include "runtime/DynamicArray.h"
#include "tests/brindlekit/addons/ui/UILayoutFixture.h"

namespace brindlekit::test {
namespace {

using Pipeline = UILayoutTest;

// Renders a button's params as text for comparison. "null" stands for a widget that is no typed
// button or has no params at all, so it stays distinct from "[]", a button with an empty params
// list.
std::string paramsOf(const rt::Ref<BkSprite>& widget) {
  auto* button = dynamic_cast<BkUITypedButton*>(widget.get());
  if (!button || !button->params) return "null";
  return rt::Dynamic(button->params).toString();
}

// Both id and name register a widget, and both are folded to lower case, so "Gap" and "gap"
// collide. The lookup does not fold its argument: getAsset("OK") finds nothing although the layout
// wrote it that way.
TEST_F(Pipeline, NamesAreLowerCasedAndLaterWidgetsTakeTheName) {
  auto ui = layout(R"(<data>
    <button id="OK" label="first"/>
    <region name="Gap" width="30" height="40" tags="spacer,far"/>
    <region id="gap" width="5"/>
  </data>)");
  EXPECT_TRUE(ui->getAsset("ok"));
  EXPECT_FALSE(ui->getAsset("OK"));
  EXPECT_EQ(w(ui->getAsset("gap")), 5);  // the later one took the name
  EXPECT_EQ(memberCount(*ui), 4u);        // screen region + three widgets: both regions stay
  auto tagged = ui->getAssetsWithTag("spacer");
  ASSERT_TRUE(tagged);
  EXPECT_EQ(tagged->size(), 1u);
  // The whole event list is compared, so making buttons and regions must send no event of its own.
  // A load reports itself once, at its end.
  EXPECT_EQ(watcher->take(), std::vector<std::string>{"finish_load ? null null"});
}

// The type default is merged first, then the definition, and each merge fills only what is still
// unset. "styled" therefore has width 120 and its label before "wide" is looked at, and takes just
// height 30 and the params from it.
TEST_F(Pipeline, DefinitionsMergeWithTypeDefaultsAndTheElementWins) {
  auto ui = layout(R"(<data>
    <default id="button" width="120" label="from default"/>
    <definition id="wide" width="200" height="30" label="from definition">
      <param type="string" value="d1"/><param type="string" value="d2"/>
    </definition>
    <definition id="default:sneaky" width="1"/>
    <button id="plain"/>
    <button id="styled" use_def="wide"/>
    <button id="own" use_def="wide" label="own" height="25">
      <param type="int" value="1"/><param type="int" value="2"/>
    </button>
  </data>)");
  EXPECT_FALSE(ui->getDefinition("default:sneaky"));  // reserved prefix: not registered
  // A type default lives in the same registry as the definitions, under "default:" plus the widget
  // type. That is why a definition may not claim the prefix for itself.
  EXPECT_TRUE(ui->getDefinition("default:button"));
  struct Case {
    const char* id;
    double width, height;
    const char* label;
    const char* params;
  };
  // "plain" gets its height of 20 from neither the default nor a definition, so it is the button's
  // own. "own" keeps the label and the height 25 it states, while its width still comes from the
  // default, and its params are joined with the definition's instead of replacing them.
  const Case cases[] = {
      {"plain", 120, 20, "from default", "null"},
      {"styled", 120, 30, "from default", "[d1,d2]"},  // the type default wins over the definition
      // Each merge puts the element's own children first in reverse order:
      // reversed by the type default merge, then again by the definition's.
      {"own", 120, 25, "own", "[1,2,d1,d2]"},
  };
  for (const Case& c : cases) {
    auto button = ui->getAsset(c.id);
    ASSERT_TRUE(button) << c.id;
    EXPECT_EQ(w(button), c.width) << c.id;
    EXPECT_EQ(h(button), c.height) << c.id;
    EXPECT_EQ(dynamic_cast<BkUIButton*>(button.get())->getLabel()->text, c.label) << c.id;
    EXPECT_EQ(paramsOf(button), c.params) << c.id;
  }
}

TEST_F(Pipeline, ParamsAreTypedAndSortedStably) {
  auto ui = layout(R"(<data>
    <button id="b">
      <param type="int" value="5"/>
      <param type="string" value="a" sort="1"/>
      <param type="bool" value="TRUE" sort="0"/>
      <param type="hex" value="#ff0000" sort="2"/>
      <param type="float" value="2.5px" sort="3"/>
      <param type="int" value="x" sort="4"/>
      <param type="string"/>
    </button>
    <button id="none"><param type="string"/></button>
  </data>)");
  // Seven params give six values: the one without a value attribute is dropped, while "x", which
  // is no int, keeps its place as null. The unsorted 5 comes ahead of sort 0, and true (sort 0)
  // passes a (sort 1) although it is written later. "#ff0000" becomes 0xFFFF0000, which is -65536
  // as a signed 32-bit int, and "2.5px" is read up to its unit.
  EXPECT_EQ(paramsOf(ui->getAsset("b")), "[5,true,a,-65536,2.5,null]");
  EXPECT_EQ(paramsOf(ui->getAsset("none")), "[]");  // params without values: an empty list, not null
}

TEST_F(Pipeline, VariablesConditionsAndBuildConditions) {
  // The raw string needs the delimiter x: the tolerance "(10, 0)" holds a closing parenthesis
  // followed by a quote, which would end a plain raw string there.
  auto ui = layout(R"x(<data>
    <variable id="count" value="2"/>
    <variable id="count" value="3"/>
    <variable id="Mode" value="Edit"/>
    <region id="many" width="1"><load_if variable="count>=3" type="int"/></region>
    <region id="few" width="1"><load_if variable="count&lt;3" type="int"/></region>
    <region id="edit" width="1"><load_if variable="mode==Edit"/></region>
    <region id="case" width="1"><load_if variable="mode==edit"/></region>
    <region id="nooperator" width="1"><load_if variable="whatever"/></region>
    <region id="windows" width="1"><load_if vuskdef="windows"/></region>
    <region id="notwindows" width="1"><load_if vuskdef="windows" is="false"/></region>
    <region id="exact" width="1"><load_if resolution="1280,720"/></region>
    <region id="other" width="1"><load_if resolution="1024x768"/></region>
    <region id="near" width="1"><load_if resolution="1270,720" tolerance="(10, 0)"/></region>
    <region id="wide" width="1"><load_if aspect_ratio="1.7777" tolerance="0.01"/></region>
    <region id="square" width="1"><load_if aspect_ratio="1" tolerance="0.1"/></region>
    <load_if aspect_ratio="1" tolerance="0.1"><region id="inblock" width="1"/></load_if>
    <load_if vuskdef="desktop"><region id="inblock2" width="1"/></load_if>
    <region id="window" width="1">
      <window name="1280,720"><change width="77"/></window>
      <window name="800,600"><change width="88"/></window>
    </region>
  </data>)x");
  // The second definition of a variable replaces the first, so the conditions below are judged
  // against 3.
  EXPECT_EQ(ui->getVariable("count").value_or(""), "3");
  struct Case {
    const char* id;
    bool made;
  };
  // A variable's name is folded to lower case but its value is not: "Mode" is found as mode, and
  // "Edit" differs from "edit". A condition without an operator does not keep its widget out.
  // Tolerances are inclusive: 1270 is exactly 10 away from the screen's 1280 and passes. 1280/720
  // is about 1.7778, within 0.01 of 1.7777 but far more than 0.1 from 1. The rows on windows and
  // desktop expect a build that has both flags set.
  const Case cases[] = {{"many", true},    {"few", false},  {"edit", true}, {"case", false},   {"nooperator", true},
                        {"windows", true}, {"notwindows", false}, {"exact", true}, {"other", false},
                        {"near", true},    {"wide", true},  {"square", false}, {"inblock", false},
                        {"inblock2", true}};
  for (const Case& c : cases) EXPECT_EQ(static_cast<bool>(ui->getAsset(c.id)), c.made) << c.id;
  // Of the two window blocks only the one matching the 1280 x 720 screen applies its change, and
  // it overrides the width of 1 on the element.
  EXPECT_EQ(w(ui->getAsset("window")), 77);
  EXPECT_TRUE(ui->checkVariable("count", "2", "int", ">"));
  // By character order "3" comes after "10", so this would be true if strings were ordered as
  // text. The false pins that > on the string type does not work that way.
  EXPECT_FALSE(ui->checkVariable("count", "10", "string", ">"));
  EXPECT_TRUE(ui->checkVariable("absent", "", "string", "=="));  // a missing variable compares as ""
}

// The order in which operators are tried matters, since several can cut the same text in two.
// "a!==b" would also split at "==" into "a!" and "b", or at "!=" into "a" and "=b", so the longer
// operator has to come first. The same holds for "<=" before "<" and "=". Blanks around the parts
// are kept.
TEST_F(Pipeline, ParseVarValueSplitsAtTheFirstOperatorThatSplitsInTwo) {
  struct Case {
    const char* text;
    const char* variable;
    const char* op;
    const char* value;
  };
  const Case cases[] = {{"mode==menu", "mode", "==", "menu"}, {"a!=b", "a", "!=", "b"},   {"a!==b", "a", "!==", "b"},
                        {"n<=3", "n", "<=", "3"},            {"n>3", "n", ">", "3"},      {"k=v", "k", "=", "v"},
                        {" a == b ", " a ", "==", " b "}};
  for (const Case& c : cases) {
    auto parts = BkUI::parseVarValue(c.text);
    ASSERT_TRUE(parts) << c.text;
    EXPECT_EQ(parts->variable, c.variable) << c.text;
    EXPECT_EQ(parts->op, c.op) << c.text;
    EXPECT_EQ(parts->value, c.value) << c.text;
  }
  // "==" cuts this into three parts and "=" into five, and no other operator occurs, so nothing
  // gives exactly two parts and the result is empty.
  EXPECT_FALSE(BkUI::parseVarValue("a==b==c"));
  EXPECT_FALSE(BkUI::parseVarValue("plain"));
}

// Follows one container through its default mode, a switch, a repeated switch and a switch aimed
// at a nested layout. The steps build on each other: the last check relies on what "quiet" hid
// earlier.
TEST_F(Pipeline, ModesApplyTheirStepsOnceAndReachNestedContainers) {
  auto ui = layout(R"(<data>
    <button id="a" width="10"/>
    <button id="b" width="10"/>
    <layout id="inner" x="10">
      <region id="c" width="10" x="5"/>
      <mode id="shown"><show id="c"/></mode>
      <mode id="hidden"><hide id="c"/></mode>
    </layout>
    <mode id="quiet"><hide id="a,b" active="false"/></mode>
    <mode id="loud" is_default="true"><show id="*"/><change id="a" width="30"/></mode>
  </data>)");
  // The mode marked is_default runs as part of the load, so its change has already taken "a" from
  // 10 to 30.
  EXPECT_EQ(ui->get_currMode(), "loud");
  EXPECT_EQ(w(ui->getAsset("a")), 30);
  auto inner = ui->getAsset("inner");
  auto* child = dynamic_cast<BkUI*>(inner.get());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(x(child->getAsset("c")), 15);  // the nested layout moved its widgets by 10
  EXPECT_TRUE(child->getAsset("screen"));  // found through the outer container
  EXPECT_EQ(memberCount(*child), 1u);      // no screen region of its own

  // The hide step lists two ids separated by a comma, and its active="false" switches the widgets
  // off as well as hiding them.
  ui->setMode("quiet");
  EXPECT_FALSE(ui->getAsset("a")->visible);
  EXPECT_FALSE(ui->getAsset("b")->active);
  // Shown by hand on purpose: if setting the same mode again ran its steps, "a" would be hidden
  // once more and the check below would fail.
  ui->getAsset("a")->set_visible(true);
  ui->setMode("quiet");  // already current: the steps do not run again
  EXPECT_TRUE(ui->getAsset("a")->visible);

  // The second argument names the nested layout whose steps run. The outer container records the
  // mode name too, although it defines no mode "hidden" itself.
  ui->setMode("hidden", "inner");
  EXPECT_EQ(ui->get_currMode(), "hidden");
  EXPECT_EQ(child->get_currMode(), "hidden");
  EXPECT_FALSE(child->getAsset("c")->visible);
  // "b" is still hidden from "quiet". Had the outer container run any showing step for the new
  // mode, it would be visible again.
  EXPECT_TRUE(ui->getAsset("b")->visible == false);  // the outer widgets did not change
}

// Widgets may refer to ones written further down, so positions and sizes are settled in a pass
// after all widgets exist. The failure checks have to run after that pass: at its first width of
// 80 the button "gap" would not exceed 100.
TEST_F(Pipeline, PostLoadPlacesWidgetsAgainstLaterOnesAndChecksFailures) {
  auto ui = layout(R"(<data>
    <region id="first" height="10">
      <anchor x="left_wall.right" y="right_wall.bottom"/>
    </region>
    <button id="gap" width="stretch:left_wall,right_wall"><min_size width="20"/></button>
    <region id="left_wall" x="10" width="50" height="10"/>
    <region id="right_wall" x="200" width="10" height="30"/>
    <region id="lost" x="nowhere.right"/>
    <failure target="first" property="width" compare="&gt;" value="100"/>
    <failure target="gap" property="width" compare="&gt;=" value="50%"/>
    <failure target="gap" property="width" compare="&gt;" value="100"/>
  </data>)");
  auto first = ui->getAsset("first");
  // 60 is the left wall's x of 10 plus its width of 50. The y of 30 below is the right wall's
  // bottom, from y 0 and height 30.
  EXPECT_EQ(x(first), 60);  // placed again once the walls exist
  EXPECT_EQ(y(first), 30);
  // Made at the default 80 (the walls did not exist yet), resized to the stretch once they did.
  EXPECT_EQ(w(ui->getAsset("gap")), 140);
  // "gap" spans from 60 to the right wall at 200, so it is 140 wide. Against 50% of the 1280 pixel
  // screen, 640, the second check does not hold. Against 100 the third does, and failed_by is the
  // excess, 40.
  EXPECT_TRUE(ui->failed);  // only the last check holds
  EXPECT_EQ(ui->failed_by, 40);
  // A reference that never resolves costs a warning, not the load. The forward references of
  // "first" and "gap" must leave none, as they resolve in the later pass.
  ASSERT_EQ(ui->warnings.size(), 1u);
  EXPECT_NE(ui->warnings[0].find("no widget \"nowhere\""), std::string::npos) << ui->warnings[0];
}

// The operations run on one container in sequence, so each block starts from what the one before
// left. "one" is the replacement sprite from the replaceAsset call on.
TEST_F(Pipeline, RegistryOperations) {
  auto ui = layout(R"(<data>
    <group id="g"/>
    <region id="one" group="g" x="10" y="20" width="100" height="40"/>
    <region id="two" group="g" width="10"/>
    <region id="three" width="10"/>
    <region id="nogroup" group="missing" width="10"/>
  </data>)");
  auto group = ui->getGroup("g");
  ASSERT_TRUE(group);
  EXPECT_EQ(ui->getAssetGroup(std::string("two")), group);
  EXPECT_EQ(ui->getAssetGroup(std::string("nogroup")), nullptr);  // a missing group puts it in the container
  auto extra = rt::make<BkUIText>(0, 0, 0, std::string("x"));
  // The name "three" is taken, so the widget is refused. Unlike widgets read from a layout, one
  // added by code does not take over an existing name.
  EXPECT_FALSE(ui->addAsset(extra, "three"));

  auto replacement = rt::make<BkUISprite>(0, 0);
  replacement->makeGraphic(50, 20);
  EXPECT_EQ(ui->replaceAsset("one", replacement), nullptr);
  // The replacement is centred on the old widget: 100 x 40 at (10, 20) has its centre at (60, 40),
  // and a 50 x 20 sprite around that point starts at (35, 30).
  EXPECT_EQ(x(replacement), 35);
  EXPECT_EQ(y(replacement), 30);
  EXPECT_EQ(memberAt(*group, 0), replacement.get());  // the same slot of the same list

  // Front means last in the drawing list. The move stays within the list of the widget's own
  // group, which holds two members here, so the front is index 1.
  ui->sendToFront("one");
  EXPECT_EQ(memberAt(*group, 1), replacement.get());
  ui->sendToBack("one");
  EXPECT_EQ(memberAt(*group, 0), replacement.get());

  // With false the widget is handed back alive and the caller must destroy it. Its slot leaves the
  // group's list too, instead of staying behind empty.
  auto two = ui->removeAsset("two", false);
  EXPECT_TRUE(two);
  EXPECT_EQ(memberCount(*group), 1u);
  two->destroy();
  EXPECT_FALSE(ui->hasAsset("two"));

  // Returns the visibility after the toggle. The region starts visible, so the first call gives
  // false.
  EXPECT_FALSE(ui->toggleShow("three"));
  EXPECT_TRUE(ui->toggleShow("three"));
  ui->showAsset("three", true);
  EXPECT_TRUE(ui->getAsset("three")->active);
  // An empty optional leaves active as it was, which is why the widget made active just above
  // stays so while "*" hides everything.
  ui->showThing("*", false, std::nullopt);
  EXPECT_FALSE(ui->getAsset("three")->visible);
  EXPECT_TRUE(ui->getAsset("three")->active);
  // Without a fallback the flag comes back as the text. With one set, its answer is used and then
  // formatted: "fu_" turns "hello world" into capitals at the start of each word.
  EXPECT_EQ(ui->getText("$FLAG", "data", true, "u"), "$FLAG");
  ui->getTextFallback = [](const std::string& flag, const std::string&, bool) { return "hello " + flag; };
  EXPECT_EQ(ui->getText("world", "ui", true, "fu_"), "Hello World");
}

TEST_F(Pipeline, ConstructorVariablesAreCopiedAndSurviveLoads) {
  BkUI::Variables given = {{"lang", "en"}};
  auto ui = rt::make<BkUI>(pugi::xml_node(), watcher.get(), nullptr, nullptr, "", &given);
  made_.push_back(ui);
  // Changed between construction and load: were the map only referenced, the load would see "fr".
  // Loading an empty node still ends with the finish event and does not clear the variables.
  given["lang"] = "fr";
  ui->load(pugi::xml_node());
  EXPECT_EQ(ui->getVariable("lang").value_or(""), "en");
  EXPECT_EQ(watcher->take(), std::vector<std::string>{"finish_load ? null null"});
}

// "parts" injects "more" in turn, so "deeper" is reached through two files. An include brings in
// definitions and defaults only under its own rules: they are stored with the prefix "include:",
// yet use_def="big" finds them without it.
TEST_F(Pipeline, InjectionsAndIncludesComeFromLayoutFiles) {
  serveLayouts({
      {"parts", R"(<data><region id="injected" width="33"/><inject id="more"/></data>)"},
      {"more", R"(<data><region id="deeper" width="44"/></data>)"},
      {"styles", R"(<data><definition id="big" width="55"/><default id="region" height="66"/></data>)"},
  });
  auto ui = layout(R"(<data>
    <include id="styles"/>
    <region id="before" width="1"/>
    <inject id="parts"/>
    <inject id="absent"/>
    <region id="styled" use_def="big"/>
  </data>)");
  EXPECT_EQ(w(ui->getAsset("injected")), 33);
  EXPECT_EQ(w(ui->getAsset("deeper")), 44);
  // The two sizes come from different places in the included file: 55 from the definition "big",
  // 66 from its default for regions.
  EXPECT_EQ(w(ui->getAsset("styled")), 55);
  EXPECT_EQ(h(ui->getAsset("styled")), 66);
  EXPECT_TRUE(ui->getDefinition("include:big"));
  // A layout file that does not exist is skipped with a warning, and the elements after it still
  // load.
  ASSERT_EQ(ui->warnings.size(), 1u);
  EXPECT_NE(ui->warnings[0].find("absent"), std::string::npos);
}

// The cycle closes only through a second file: loop_a injects loop_b, which injects loop_a again.
// The error must name the file the load began with as well as the injected one.
TEST_F(Pipeline, AnInjectCycleEndsWithAnErrorNamingTheFile) {
  serveLayouts({
      {"loop_a", R"(<data><region id="a" width="1"/><inject id="loop_b"/></data>)"},
      {"loop_b", R"(<data><inject id="loop_a"/></data>)"},
  });
  const std::string message = loadError(R"(<data><inject id="loop_a"/></data>)");
  EXPECT_NE(message.find("bad.xml"), std::string::npos) << message;
  EXPECT_NE(message.find("inject cycle"), std::string::npos) << message;
  EXPECT_NE(message.find("loop_a"), std::string::npos) << message;
}

TEST_F(Pipeline, MalformedLayoutsEndWithAClearError) {
  struct Case {
    const char* layout;
    const char* element;
    const char* reason;
    bool beforeWidgets;  // structural elements are read before any widget is made
  };
  // The inject and include rows fail while the layout is being expanded, before any widget exists.
  // The others fail when their own widget is made or aligned, after the two regions in front of
  // them. "zero" is there for the division row, which needs a widget whose width it can read.
  const Case cases[] = {
      {R"(<button id="b" color="zz"/>)", "<button id=\"b\">", "U.parseHex() unable to parse hex String zz", false},
      {R"(<button id="p"><param type="hex" value="nope"/></button>)", "<button id=\"p\">",
       "U.parseHex() unable to parse hex String nope", false},
      {R"(<align axis="horizontal"/>)", "<align>", "BkUI._alignThing(): <objects> node not found!", false},
      {R"(<align axis="diagonal"><objects value="x"/></align>)", "<align>",
       "BkUI._alignThing(): axis must be \"horizontal\" or \"vertical\"!", false},
      {R"(<region id="div" width="zero.width/0"/>)", "<region id=\"div\">", "division by zero", false},
      {R"(<button id="huge" width="99999999"/>)", "<button id=\"huge\">", "is not a usable size", false},
      {R"(<text id="input" input="true"/>)", "<text id=\"input\">", "input_text", false},
      {R"(<inject id="../../etc/passwd"/>)", "<inject id=\"../../etc/passwd\">", "leaves the asset folders", true},
      {R"(<include id="raw:/etc/passwd"/>)", "<include id=\"raw:/etc/passwd\">", "leaves the asset folders", true},
  };
  for (const Case& c : cases) {
    rt::Ref<BkUI> ui;
    const std::string message =
        loadError(std::string(R"(<data><region id="zero" width="8"/><region id="kept"/>)") + c.layout + "</data>", &ui);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the file name has to open the message.
    EXPECT_EQ(message.rfind("bad.xml: ", 0), 0u) << message;
    EXPECT_NE(message.find(c.element), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_EQ(static_cast<bool>(ui->getAsset("kept")), !c.beforeWidgets) << c.layout;  // what loaded before stays
    // The screen region is there even for the rows that fail early, so it is made before the
    // layout is expanded.
    EXPECT_TRUE(ui->getAsset("screen")) << c.layout;
  }
  // The closing tag does not match, so this fails in the XML parser and the loader is never
  // reached. The message names the file all the same.
  EXPECT_NE(loadError("<data><button id=\"x\"></data>").find("bad.xml"), std::string::npos);
  // Nesting without end (each level a call on the stack) is refused.
  std::string deep;
  // The condition holds on the build this test expects, so the loader has to descend into each
  // block. 200 levels lie well past the limit of 64, and the second half checks that nested layout
  // containers are held to the same limit.
  for (int i = 0; i < 200; ++i) deep += "<load_if vuskdef=\"windows\">";
  deep += "<region id=\"inner\"/>";
  for (int i = 0; i < 200; ++i) deep += "</load_if>";
  EXPECT_NE(loadError("<data>" + deep + "</data>").find("nested more than 64 deep"), std::string::npos);
  std::string layouts;
  for (int i = 0; i < 200; ++i) layouts += "<layout>";
  for (int i = 0; i < 200; ++i) layouts += "</layout>";
  EXPECT_NE(loadError("<data>" + layouts + "</data>").find("nested more than 64 deep"), std::string::npos);
}

TEST_F(Pipeline, BarsLinesTileTestsAndDropDowns) {
  auto ui = layout(R"(<data>
    <bar id="plain"/>
    <bar id="styled" width="50" fill_direction="RIGHT_TO_LEFT" min="0" max="10" value="4" color="blue"
         filled_color="lime" border_color="white"/>
    <bar id="negative" value="-5"/>
    <line id="across" width="200" thickness="3" color="red"/>
    <line id="down" axis="v" height="40"/>
    <tile_test id="board" width="64" height="40" tiles_w="4" tiles_h="2" base_tile_size="8"/>
    <definition id="entry" label="Picked"/>
    <dropdown id="list" label="Choose">
      <data name="Zov" label="Zov"/><data name="pello" label="Pello"/>
      <asset def="entry" id="ignored"/>
    </dropdown>
  </data>)");
  struct BarCase {
    const char* id;
    double width, height, value;
    BkBarFillDirection direction;
  };
  // A bar without attributes is 100 x 10 and full. The value -5 is raised to 0, while 4 stays as
  // written because it lies within the given 0 to 10.
  for (const BarCase& c : {BarCase{"plain", 100, 10, 100, BkBarFillDirection::LEFT_TO_RIGHT},
                           BarCase{"styled", 50, 10, 4, BkBarFillDirection::RIGHT_TO_LEFT},
                           BarCase{"negative", 100, 10, 0, BkBarFillDirection::LEFT_TO_RIGHT}}) {
    auto* bar = dynamic_cast<BkUIBar*>(ui->getAsset(c.id).get());
    ASSERT_NE(bar, nullptr) << c.id;
    EXPECT_EQ(bar->barWidth, c.width) << c.id;
    EXPECT_EQ(bar->barHeight, c.height) << c.id;
    EXPECT_EQ(bar->value, c.value) << c.id;
    EXPECT_EQ(bar->fillDirection, c.direction) << c.id;
  }
  auto* plain = dynamic_cast<BkUIBar*>(ui->getAsset("plain").get());
  EXPECT_EQ(plain->style->filledColor.value_or(0), 0xFFFF0000u);  // red when nothing is given
  EXPECT_FALSE(plain->style->borderColor);
  auto* styled = dynamic_cast<BkUIBar*>(ui->getAsset("styled").get());
  EXPECT_EQ(styled->style->filledColor.value_or(0), 0xFF00FF00u);  // filled_color wins over color
  EXPECT_EQ(styled->style->borderColor.value_or(0), 0xFFFFFFFFu);

  auto* across = dynamic_cast<BkUILine*>(ui->getAsset("across").get());
  auto* down = dynamic_cast<BkUILine*>(ui->getAsset("down").get());
  ASSERT_TRUE(across && down);
  // A line without an axis is horizontal. Its length is the width when it lies across and the
  // height when it stands upright.
  EXPECT_EQ(across->axis, LineAxis::HORIZONTAL);
  EXPECT_EQ(across->length, 200);
  EXPECT_EQ(across->thickness, 3);
  EXPECT_EQ(down->axis, LineAxis::VERTICAL);
  EXPECT_EQ(down->length, 40);
  EXPECT_EQ(down->thickness, 10);  // no thickness: the width as read (default 10)

  auto* board = dynamic_cast<BkUITileTest*>(ui->getAsset("board").get());
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->tileWidth, 16);  // the lesser of 64/4 and 40/2
  EXPECT_EQ(board->get_widthInTiles(), 4);
  EXPECT_EQ(board->baseTileSize, 8);

  auto* menu = dynamic_cast<BkUIDropDownMenu*>(ui->getAsset("list").get());
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->list.size(), 2u);  // data entries win over asset entries
  EXPECT_EQ(menu->list[0]->getLabel()->text, "Zov");
}

// Makes building and cleaning up callable from the test, so that both can be run by hand. The id
// picks the layout file and has to be set before buildUI().
class LayoutScreen : public TranscriptScreen {
 public:
  explicit LayoutScreen(std::string id) { _xml_id = std::move(id); }
  using TranscriptScreen::buildUI;
  using TranscriptScreen::cleanup;
};

TEST_F(Pipeline, ScreensLoadTheirLayoutAndSurviveABadOne) {
  serveLayouts({
      {"menu", R"(<data><variable id="seen" value="yes"/><region id="r" width="12"/></data>)"},
      {"broken", R"(<data><region id="ok" width="1"/><button id="bad" color="zz"/><region id="later"/></data>)"},
  });
  for (const char* id : {"menu", "broken", "missing", ""}) {
    auto screen = rt::make<LayoutScreen>(id);
    // No container exists yet, so the variable waits in _ui_vars until the screen is built, and
    // must then reach the container whether or not a layout loads.
    screen->setUIVariable("pending", "1");
    screen->buildUI();
    screen->cleanup();
    ASSERT_TRUE(screen->_ui) << id;
    EXPECT_EQ(screen->_ui->getVariable("pending").value_or(""), "1") << id;
    EXPECT_EQ(screen->_ui_vars, nullptr) << id;
    // With the container in place a variable goes straight to it. Nothing would pick it up from
    // the waiting list any more.
    screen->setUIVariable("after", "2");
    EXPECT_EQ(screen->_ui->getVariable("after").value_or(""), "2") << id;
    // Only a loaded layout has a screen region to measure against.
    EXPECT_EQ(static_cast<bool>(screen->_ui->getAsset("screen")), std::string(id) == "menu" || std::string(id) == "broken")
        << id;
    if (std::string(id) == "menu") { EXPECT_EQ(w(screen->_ui->getAsset("r")), 12); }
    // Unlike a direct load, buildUI() lets no layout error out: it ends as the container's one
    // warning. The widgets before the bad button stay and those after it are never made.
    if (std::string(id) == "broken") {
      EXPECT_TRUE(screen->_ui->getAsset("ok"));
      EXPECT_FALSE(screen->_ui->getAsset("later"));
      ASSERT_EQ(screen->_ui->warnings.size(), 1u);
      EXPECT_NE(screen->_ui->warnings[0].find("assets/xml/broken.xml: <button id=\"bad\">"), std::string::npos)
          << screen->_ui->warnings[0];
    }
    screen->destroy();
  }
}

}  // namespace
}  // namespace brindlekit::test
