// What a layout may ask of the loader: its work grows with its size only
// (counted in the loader's steps), and layouts past the element cap (nested
// injections included) or past the pixel budget stop with an error naming
// file and element, leaving the container what it had.
#include <gtest/gtest.h>

#include <string>

#include "brindlekit/addons/ui/BkUI9SliceSprite.h"
#include "brindlekit/addons/ui/BkUIScreenLayout.h"
#include "display/BitmapData.h"
#include "tests/brindlekit/addons/ui/UIImageFixture.h"
#include "tests/runtime/FaultCases.h"

namespace brindlekit::test {
namespace {

using LayoutLimits = UIImageLayoutTest;

std::string regions(int64_t count) {
  std::string xml = "<data>";
  for (int64_t i = 0; i < count; ++i) xml += "<region width=\"4\" height=\"4\"/>";
  return xml + "</data>";
}

// Elements that make no widget, so that a layout at the cap loads quickly.
std::string variables(int64_t count) {
  std::string xml = "<data>";
  for (int64_t i = 0; i < count; ++i) xml += "<variable id=\"v\" value=\"1\"/>";
  return xml + "</data>";
}

// A file "level<depth>" that injects the next level `fanOut` times; the last
// level holds one region.
std::vector<std::pair<std::string, std::string>> injectionTree(int depth, int fanOut) {
  std::vector<std::pair<std::string, std::string>> files;
  for (int level = 0; level < depth; ++level) {
    std::string xml = "<data>";
    for (int i = 0; i < fanOut; ++i) xml += "<inject name=\"level" + std::to_string(level + 1) + "\"/>";
    files.emplace_back("level" + std::to_string(level), xml + "</data>");
  }
  files.emplace_back("level" + std::to_string(depth), R"(<data><region width="2" height="2"/></data>)");
  return files;
}

TEST_F(LayoutLimits, StepsGrowWithTheLayoutOnly) {
  const int64_t small = 4096;
  const int64_t large = 32768;
  auto smallUi = layout(regions(small));
  auto largeUi = layout(regions(large));
  EXPECT_EQ(memberCount(*largeUi), static_cast<size_t>(large) + 1);  // and the screen region
  const int64_t smallSteps = smallUi->loadSteps();
  const int64_t largeSteps = largeUi->loadSteps();
  EXPECT_GE(smallSteps, small);  // every element is looked at
  // Eight times the elements, eight times the steps (a pass that went over
  // the layout once per element would make it 64 times).
  EXPECT_LE(largeSteps, 8 * smallSteps + 64) << smallSteps << " " << largeSteps;
  EXPECT_LE(largeSteps, 32 * large);
}

TEST_F(LayoutLimits, NestedInjectionsStopAtTheCap) {
  // 8^5 = 32768 regions through five levels of injection: loads, in steps
  // linear in what was expanded.
  serveLayouts(injectionTree(5, 8));
  auto ui = layout(R"(<data><inject name="level0"/></data>)", "top.xml");
  EXPECT_EQ(memberCount(*ui), 32768u + 1);
  EXPECT_LE(ui->loadSteps(), 32 * 32768);
  EXPECT_TRUE(ui->warnings.empty());

  // One level more is 262144 elements: refused while injecting.
  host::Assets::reset();
  serveLayouts(injectionTree(6, 8));
  rt::Ref<BkUI> kept;
  const std::string error = loadError(R"(<data><inject name="level0"/></data>)", &kept);
  EXPECT_NE(error.find("bad.xml: <inject name=\"level"), std::string::npos) << error;
  EXPECT_NE(error.find("the layout has more than 100000 elements (injected and included ones counted)"),
            std::string::npos)
      << error;
  EXPECT_EQ(memberCount(*kept), 1u);  // only the screen region: no widget was made
  EXPECT_LE(kept->loadSteps(), 32 * 100000);
}

TEST_F(LayoutLimits, TooManyElementsLeaveTheContainerAsItWas) {
  auto ui = layout(R"(<data><region id="first" width="10" height="10"/></data>)");
  const size_t before = memberCount(*ui);
  auto document = rt::Xml::parse(variables(BkUI::MAX_LAYOUT_ELEMENTS), "big.xml");
  try {
    ui->load(document->document_element(), "big.xml");
    ADD_FAILURE() << "loaded";
  } catch (const BkUILayoutError& error) {
    EXPECT_EQ(std::string(error.what()),
              "big.xml: <data>: the layout has more than 100000 elements (injected and included ones counted)");
  }
  EXPECT_EQ(memberCount(*ui), before);
  // The document element counts: 99999 variables and it are exactly the cap.
  EXPECT_EQ(loadError(variables(BkUI::MAX_LAYOUT_ELEMENTS - 1)), "(loaded)");
  // Definitions an include brings in count too.
  std::string definitions = "<data>";
  for (int64_t i = 0; i <= BkUI::MAX_LAYOUT_ELEMENTS; ++i) definitions += "<definition id=\"d\"/>";
  serveLayouts({{"styles", definitions + "</data>"}});
  EXPECT_EQ(loadError(R"(<data><include id="styles"/></data>)"),
            "bad.xml: <include id=\"styles\">: the layout has more than 100000 elements (injected and included ones "
            "counted)");
}

TEST_F(LayoutLimits, WhatADefinitionHoldsCountsForEveryUse) {
  // A definition of 1,000 children, taken by 101 elements: each use copies
  // them into the layout, 101,000 elements in all.
  std::string xml = R"(<data><definition id="big">)";
  for (int i = 0; i < 1000; ++i) xml += "<variable id=\"v\" value=\"1\"/>";
  xml += "</definition>";
  std::string fewer = xml;
  for (int i = 0; i < 101; ++i) xml += R"(<region use_def="big" width="2" height="2"/>)";
  for (int i = 0; i < 90; ++i) fewer += R"(<region use_def="big" width="2" height="2"/>)";
  const std::string error = loadError(xml + "</data>");
  EXPECT_NE(error.find("the layout has more than 100000 elements"), std::string::npos) << error;
  EXPECT_NE(error.find("bad.xml: <region>"), std::string::npos) << error;
  EXPECT_EQ(loadError(fewer + "</data>"), "(loaded)");
}

TEST_F(LayoutLimits, PicturesBeyondTheBudgetStopTheLoad) {
  EXPECT_EQ(loadError(R"(<data><chrome id="huge" width="16000" height="16000"/></data>)"),
            "bad.xml: <chrome id=\"huge\">: the layout's pictures would take more than 16777216 pixels (this one "
            "16000 x 16000)");
  // The budget is the layout's, not one picture's: the fifth 2000 x 2000
  // sprite is one too many, the four before it stay.
  rt::Ref<BkUI> kept;
  const std::string error = loadError(R"(<data>
    <sprite id="s1" width="2000" height="2000" color="0xff000000"/>
    <sprite id="s2" width="2000" height="2000" color="0xff000000"/>
    <sprite id="s3" width="2000" height="2000" color="0xff000000"/>
    <sprite id="s4" width="2000" height="2000" color="0xff000000"/>
    <layout id="inner"><sprite id="s5" width="2000" height="2000" color="0xff000000"/></layout>
  </data>)", &kept);
  EXPECT_NE(error.find("<sprite id=\"s5\">: the layout's pictures would take more than"), std::string::npos) << error;
  EXPECT_TRUE(kept->getAsset("s4"));
  EXPECT_EQ(loadError(R"(<data><button id="b" width="3000" height="2000"/></data>)").find("(this one 3000 x 2000)") !=
                std::string::npos,
            true);  // three frames of 6 megapixels
}

TEST_F(LayoutLimits, TextPicturesAreBookedLikeOtherPictures) {
  // Fault case: 99,999 texts, under the element cap. Each text's picture
  // (100 pixels wide, a line tall, kept twice) is booked before it is
  // painted, so the load stops once the layout's pixels are spent.
  constexpr int kTexts = 99999;
  std::string xml = "<data>";
  for (int i = 0; i < kTexts; ++i) xml += R"(<text text="beat"/>)";
  rt::Ref<BkUI> kept;
  const std::string error = loadError(xml + "</data>", &kept);
  EXPECT_NE(error.find("bad.xml: <text>: the layout's pictures would take more than 16777216 pixels"),
            std::string::npos)
      << error;
  const size_t made = memberCount(*kept) - 1;  // without the screen region
  EXPECT_GT(made, 1000u);
  // No more texts than the budget holds at 100 x 10 pixels, twice.
  EXPECT_LE(made, static_cast<size_t>(BkUI::MAX_LAYOUT_PIXELS / (100 * 10 * 2)));
  EXPECT_LE(kept->loadSteps(), 32 * static_cast<int64_t>(kTexts));
}

TEST_F(LayoutLimits, SliceLinesStayInsideTheirPicture) {
  images["assets/gfx/panel.png"] = rt::make<display::BitmapData>(16, 16, true, 0xFF336699u);
  // Fault case: a slice line 4,000,000 pixels into a 16 x 16 picture, scaled.
  EXPECT_EQ(loadError(faulttest::text("layout-chrome-slice9-huge-scaled.xml")),
            "bad.xml: <chrome id=\"panel\">: slice9 \"6,6,4000000,11\": x 4000000 lies outside the 16 x 16 picture "
            "\"panel\"");
  EXPECT_NE(loadError(R"(<data><chrome id="p" src="panel" width="40" height="40" slice9="6,-1,10,10"/></data>)")
                .find("y -1 lies outside the 16 x 16 picture"),
            std::string::npos);
  EXPECT_EQ(loadError(R"(<data><chrome id="p" src="panel" width="40" height="40" slice9="0,0,16,16"/></data>)"),
            "(loaded)");
  // Made in code, the sprite cuts its sections from inside the picture
  // whatever the numbers: no section bitmap outgrows the 16 x 16 source.
  auto sprite = rt::make<BkUI9SliceSprite>(0, 0, BkGraphicAsset(images["assets/gfx/panel.png"]->clone()),
                                           display::Rectangle(0, 0, 100, 60),
                                           BkUI9SliceSprite::Slices{6, 6, 4000000, 11}, BkUI9SliceSprite::TILE_NONE,
                                           false, "panel-in-code");
  ASSERT_TRUE(BkUI9SliceSprite::sectionCache);
  int64_t pixels = 0;
  int sections = 0;
  for (const auto& [key, section] : *BkUI9SliceSprite::sectionCache) {
    if (key.rfind("panel-in-code_", 0) != 0 || !section) continue;
    pixels += static_cast<int64_t>(section->width()) * section->height();
    ++sections;
  }
  EXPECT_GT(sections, 0);
  EXPECT_LE(pixels, 16 * 16);
  EXPECT_EQ(sprite->get_width(), 100);
  sprite->destroy();
}

}  // namespace
}  // namespace brindlekit::test
