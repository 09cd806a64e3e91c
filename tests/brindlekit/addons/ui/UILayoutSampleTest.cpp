// The toolkit's three sample layouts loaded into a container: the widget
// trees, positions, sizes and modes their elements imply.
#include <gtest/gtest.h>

#include "brindlekit/addons/ui/BkUIAssets.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUICheckBox.h"
#include "brindlekit/addons/ui/BkUIRadioGroup.h"
#include "brindlekit/addons/ui/BkUITabMenu.h"
#include "brindlekit/addons/ui/BkUIText.h"
#include "brindlekit/addons/ui/U.h"
#include "runtime/DynamicArray.h"
#include "tests/brindlekit/addons/ui/UILayoutFixture.h"

namespace brindlekit::test {
namespace {

using Samples = UILayoutTest;

// Builds the layout with this id into a new, empty container and hands it out both through the
// reference and as the result. The check on the loaded XML is an EXPECT because ASSERT needs a
// function returning void, so a layout that cannot be read is reported with its id and the load
// still runs after it.
rt::Ref<BkUI> loadSample(Samples& test, const std::string& id, rt::Ref<BkUI>& ui) {
  LoadedXml layout = U::xml(id);
  EXPECT_TRUE(layout) << id;
  ui = rt::make<BkUI>(pugi::xml_node(), nullptr);
  ui->load(layout.node, U::xmlPath(id));
  return ui;
}

// A sprite that is not a BkUIButton, or a button without a label, gives "(no label)", so a wrong
// widget shows up as readable text in a failed comparison instead of a null being followed.
std::string labelOf(const rt::Ref<BkSprite>& button) {
  auto* labeled = dynamic_cast<BkUIButton*>(button.get());
  return labeled && labeled->getLabel() ? labeled->getLabel()->text : "(no label)";
}

TEST_F(Samples, PopupOpensWithOneCentredButton) {
  rt::Ref<BkUI> ui;
  loadSample(*this, BkUIAssets::XML_DEFAULT_POPUP_ID, ui);
  made_.push_back(ui);
  EXPECT_EQ(ui->get_currMode(), "1btn");
  auto back = ui->getAsset("back");
  auto black = ui->getAsset("black");
  ASSERT_TRUE(back && black);
  EXPECT_EQ(w(black), 1280);
  EXPECT_EQ(h(black), 720);
  EXPECT_EQ(w(back), 400);
  EXPECT_EQ(h(back), 100);
  // The panel is centred on the 1280 by 720 backdrop: (1280 - 400) / 2 = 440 across and (720 -
  // 100) / 2 = 310 down.
  EXPECT_EQ(x(back), 440);
  EXPECT_EQ(y(back), 310);

  auto title = ui->getAsset("title");
  auto body = ui->getAsset("body");
  ASSERT_TRUE(title && body);
  EXPECT_EQ(w(title), 400);  // spans the panel
  EXPECT_EQ(x(title), 440);
  EXPECT_EQ(y(title), 315);  // 5 below the panel's top
  // The body is inset by 5 on both sides: 400 - 2 * 5 = 390 wide, starting at 440 + 5. Its top is
  // compared with the title's measured bottom, so the title's own height is left open.
  EXPECT_EQ(w(body), 390);
  EXPECT_EQ(x(body), 445);
  EXPECT_EQ(y(body), y(title) + h(title) + 5);

  auto btn0 = ui->getAsset("btn0");
  ASSERT_TRUE(btn0);
  // In "1btn" the other two buttons are still in the tree and can be fetched by name; they are
  // only hidden.
  EXPECT_TRUE(btn0->visible);
  EXPECT_FALSE(ui->getAsset("btn1")->visible);
  EXPECT_FALSE(ui->getAsset("btn2")->visible);
  EXPECT_EQ(labelOf(btn0), "$POPUP_OK");
  EXPECT_EQ(w(btn0), 100);                       // a quarter of the panel
  EXPECT_EQ(x(btn0) + w(btn0) / 2, 640);         // centred on the panel
  EXPECT_EQ(y(btn0) + h(btn0), 310 + 100 - 5);  // 5 above the panel's bottom
  auto* button = dynamic_cast<BkUITypedButton*>(btn0.get());
  ASSERT_TRUE(button && button->params);
  EXPECT_EQ(button->params->get(0).toString(), "0");
}

// One container is switched twice and the button references are fetched once, so the checks after
// the second switch show that a mode changes the same sprites in place: their visibility, label,
// position and width.
TEST_F(Samples, PopupModesRearrangeTheButtons) {
  rt::Ref<BkUI> ui;
  loadSample(*this, BkUIAssets::XML_DEFAULT_POPUP_ID, ui);
  made_.push_back(ui);
  ui->set_currMode("3btn");
  auto btn0 = ui->getAsset("btn0");
  auto btn1 = ui->getAsset("btn1");
  auto btn2 = ui->getAsset("btn2");
  for (const auto& b : {btn0, btn1, btn2}) EXPECT_TRUE(b->visible);
  // Between back.left+5 (445) and back.right-5 (835), spacing 5: each
  // trunc32((390 - 10) / 3) = 126 wide.
  EXPECT_EQ(x(btn0), 445);
  EXPECT_EQ(x(btn1), 445 + 126 + 5);
  // This is 707, so the last button ends at 833; the 2 pixels lost to truncation stay free before
  // 835.
  EXPECT_EQ(x(btn2), 445 + 2 * (126 + 5));
  EXPECT_EQ(w(btn2), 126);
  EXPECT_EQ(labelOf(btn0), "$POPUP_YES");
  EXPECT_EQ(labelOf(btn1), "$POPUP_NO");

  ui->set_currMode("2btn");
  EXPECT_FALSE(btn2->visible);
  EXPECT_EQ(labelOf(btn1), "$POPUP_CANCEL");
  EXPECT_EQ(x(btn0), 440);  // between back.left and back.right-10, spacing 10
  // The two buttons share 830 - 440 - 10 = 380, which gives 190 each, and the second starts at 440
  // + 190 + 10 = 640.
  EXPECT_EQ(w(btn0), 190);
  EXPECT_EQ(x(btn1), 640);
}

TEST_F(Samples, LoadingScreenHasItsBarsAndButtons) {
  rt::Ref<BkUI> ui;
  loadSample(*this, BkUIAssets::XML_DEFAULT_LOADING_SCREEN_ID, ui);
  made_.push_back(ui);
  EXPECT_EQ(ui->get_currMode(), "");  // no mode is marked as the default
  auto back = ui->getAsset("back");
  auto barBack = ui->getAsset("bar_back");
  auto bar = ui->getAsset("bar");
  auto body = ui->getAsset("body");
  ASSERT_TRUE(back && barBack && bar && body);
  EXPECT_EQ(w(barBack), 300);
  EXPECT_EQ(h(barBack), 24);
  EXPECT_EQ(x(barBack) + w(barBack) / 2, 640);
  EXPECT_EQ(y(barBack), y(body) + h(body) + 5);
  EXPECT_EQ(x(bar), x(barBack));
  EXPECT_EQ(y(bar), y(barBack));
  EXPECT_EQ(w(bar), 300);
  // Until a mode is set, both buttons occupy the same place, centred on 640 with their bottoms at
  // 405. The "finished" mode below then hides one and stretches the other.
  for (const char* id : {"btn_cancel", "btn_ok"}) {
    auto button = ui->getAsset(id);
    ASSERT_TRUE(button) << id;
    EXPECT_EQ(w(button), 100) << id;  // exact_size back.width*0.25
    EXPECT_EQ(x(button) + w(button) / 2, 640) << id;
    EXPECT_EQ(y(button) + h(button), 405) << id;
  }
  ui->set_currMode("finished");
  EXPECT_TRUE(ui->getAsset("btn_ok")->visible);
  EXPECT_FALSE(ui->getAsset("btn_cancel")->visible);
  EXPECT_EQ(x(ui->getAsset("btn_ok")), 440);
  EXPECT_EQ(w(ui->getAsset("btn_ok")), 390);  // alone between 440 and 830
}

TEST_F(Samples, DefaultsGiveDefinitionsAndATabMenuOfPages) {
  rt::Ref<BkUI> ui;
  loadSample(*this, BkUIAssets::XML_DEFAULTS_ID, ui);
  made_.push_back(ui);
  for (const char* name : {"sans10", "sans12", "sans16"}) EXPECT_TRUE(ui->getDefinition(name)) << name;
  EXPECT_EQ(U::xml_str(ui->getDefinition("sans16"), "size"), "16");
  // The menu is fetched by its position, as the container's second member, so adding an element
  // before it in the layout shifts this index.
  auto* menu = dynamic_cast<BkUITabMenu*>(memberAt(*ui, 1));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->x, 500);
  EXPECT_EQ(menu->y, 212);
  for (const char* tab : {"tab_1", "tab_2", "tab_3", "tab_4"}) {
    ASSERT_TRUE(menu->getTab(std::string(tab))) << tab;
    ASSERT_TRUE(menu->getTabGroup(std::string(tab))) << tab;
  }
  auto* page1 = dynamic_cast<BkUI*>(menu->getTabGroup(std::string("tab_1")).get());
  auto* page2 = dynamic_cast<BkUI*>(menu->getTabGroup(std::string("tab_2")).get());
  ASSERT_TRUE(page1 && page2);
  // A tab's page is a container of its own that links back to the one holding the menu.
  EXPECT_EQ(page1->_superIndexUI, ui.get());
  ASSERT_EQ(page2->getAllAssets().size(), 0u);  // the check boxes have no names
  // A minimum is enough here, because only the first two members are read; without names they can
  // be reached only by position.
  ASSERT_GE(memberCount(*page2), 2u);
  auto* thing1 = dynamic_cast<BkUICheckBox*>(memberAt(*page2, 0));
  auto* thing2 = dynamic_cast<BkUICheckBox*>(memberAt(*page2, 1));
  ASSERT_TRUE(thing1 && thing2);
  EXPECT_EQ(thing2->y - thing1->y, 30);
  EXPECT_EQ(thing1->params->get(0).toString(), "thing 1");
  auto* radios = dynamic_cast<BkUIRadioGroup*>(memberAt(*page1, 0));
  ASSERT_TRUE(radios);
  ASSERT_EQ(radios->getRadios().size(), 4u);
  EXPECT_EQ(radios->getId(0).value_or(""), "0x0000ff_fish");  // the last radio child comes first
}

}  // namespace
}  // namespace brindlekit::test
