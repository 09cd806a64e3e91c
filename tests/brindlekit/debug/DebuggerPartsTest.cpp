// The overlay's parts on their own: window sizing and bounds, the system
// button's opacity rules, the debugger text fields, tooltips kept on the
// stage and the built-in images' sizes and resources.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/debug/DebuggerGraphic.h"
#include "brindlekit/system/debug/DebuggerImages.h"
#include "brindlekit/system/debug/DebuggerUtil.h"
#include "brindlekit/system/debug/Tooltip.h"
#include "brindlekit/system/debug/Window.h"
#include "brindlekit/system/debug/watch/TrackerProfile.h"
#include "brindlekit/system/ui/BkSystemButton.h"
#include "display/PointerTarget.h"
#include "display/Stage.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "tests/brindlekit/core/CoreTestSupport.h"

namespace brindlekit::test {
namespace {

// Adds nothing to CoreTest. No game is started, so each test makes the parts it needs and calls
// their handlers directly.
class DebuggerPartsTest : public CoreTest {};

// A requested size passes three steps in a fixed order: its absolute value is taken, it is raised
// to at least 50 × 30, and it is capped by the bounds. Because the cap comes last, bounds of 40 ×
// 20 give a window smaller than the usual minimum.
TEST_F(DebuggerPartsTest, WindowSizesStayWithinTheirLimits) {
  struct Case {
    const char* what;
    // No value means the size has no upper limit other than the range of int32_t, at which the
    // case of 1e300 ends up.
    std::optional<display::Rectangle> bounds;
    double width, height;
    int32_t expectedWidth, expectedHeight;
  };
  const Case cases[] = {
      {"absolute values", std::nullopt, -200, -100, 200, 100},
      {"the least size", std::nullopt, 10, 10, 50, 30},
      {"zero is raised to the least size", std::nullopt, 0, 0, 50, 30},
      {"bounds cap the size", display::Rectangle(0, 0, 300, 200), 1000, 1000, 300, 200},
      {"bounds below the least size win", display::Rectangle(0, 0, 40, 20), 100, 100, 40, 20},
      {"far beyond any stage", std::nullopt, 1e300, -1e300, 2147483647, 2147483647},
  };
  for (const Case& c : cases) {
    // The window is made with size 0 × 0, so what the checks see comes from resize alone. The last
    // argument makes it closable, and such a window takes no id, so the loop uses up no saved
    // slots.
    auto window = rt::make<Window>("W", nullptr, 0, 0, true, c.bounds, true);
    window->resize(c.width, c.height);
    EXPECT_EQ(window->_width, c.expectedWidth) << c.what;
    EXPECT_EQ(window->_height, c.expectedHeight) << c.what;
    // The header's scale and the shadow's position must follow the limited size, not the requested
    // one. For 1000 × 1000 in bounds of 300 × 200 they are 300 and 200.
    EXPECT_EQ(window->_header->scaleX(), c.expectedWidth) << c.what;
    EXPECT_EQ(window->_shadow->y(), c.expectedHeight) << c.what;
    window->destroy();
  }
  auto unsized = rt::make<Window>("W", nullptr, 0, 0, true, std::nullopt, true);
  // The minimum size applies in resize only, so the width stays 0 here instead of becoming 50.
  EXPECT_EQ(unsized->_width, 0) << "a window made without a size is not laid out";
  EXPECT_EQ(unsized->_header->scaleX(), 1);
  unsized->destroy();
}

// The corner is limited so that the whole window fits, not just the corner itself. A 100 × 50
// window in 400 × 300 bounds can go no further than (300, 250), and each axis is limited
// separately.
TEST_F(DebuggerPartsTest, RepositionKeepsTheWindowInsideItsBounds) {
  auto window = rt::make<Window>("W", nullptr, 100, 50, false, display::Rectangle(0, 0, 400, 300), true);
  window->reposition(350, -20);
  EXPECT_EQ(std::make_pair(window->x(), window->y()), std::make_pair(300.0, 0.0));
  window->reposition(-5, 280);
  EXPECT_EQ(std::make_pair(window->x(), window->y()), std::make_pair(0.0, 250.0));
  window->destroy();
}

// Hovering changes the alpha by a step of 0.2, while a click on a toggle button sets it outright.
// A click needs a press and a release on the same button, and the press is remembered even while
// the button is disabled.
TEST_F(DebuggerPartsTest, SystemButtonOpacityFollowsHoverAndToggles) {
  int clicks = 0;
  auto plain = rt::make<BkSystemButton>(nullptr, [&] { ++clicks; });
  plain->onMouseOver();
  EXPECT_NEAR(plain->alpha(), 0.8, 1e-9);
  plain->onMouseOut();
  EXPECT_NEAR(plain->alpha(), 1.0, 1e-9);
  plain->onMouseUp();
  EXPECT_EQ(clicks, 0) << "a release without a press is no click";
  plain->onMouseDown();
  plain->onMouseUp();
  EXPECT_EQ(clicks, 1);
  // A click flips the toggled flag on a plain button too, but only a button made as a toggle shows
  // it in its alpha.
  EXPECT_TRUE(plain->toggled);
  EXPECT_NEAR(plain->alpha(), 1.0, 1e-9);

  auto toggle = rt::make<BkSystemButton>(nullptr, nullptr, true);
  // The values after each step: 1.0 - 0.2 on hover, 0.3 set by the first click, 0.3 + 0.2 on
  // leaving, 0.5 - 0.2 on hover, 1.0 set by the second click, and 1.0 + 0.2 limited to 1.0 on
  // leaving.
  const double expected[] = {0.8, 0.3, 0.5, 0.3, 1.0, 1.0};
  toggle->onMouseOver();
  EXPECT_NEAR(toggle->alpha(), expected[0], 1e-9);
  toggle->onMouseDown();
  toggle->onMouseUp();
  EXPECT_NEAR(toggle->alpha(), expected[1], 1e-9);
  toggle->onMouseOut();
  EXPECT_NEAR(toggle->alpha(), expected[2], 1e-9);
  toggle->onMouseOver();
  EXPECT_NEAR(toggle->alpha(), expected[3], 1e-9);
  toggle->onMouseDown();
  toggle->onMouseUp();
  EXPECT_NEAR(toggle->alpha(), expected[4], 1e-9);
  toggle->onMouseOut();
  EXPECT_NEAR(toggle->alpha(), expected[5], 1e-9) << "1.2 is clamped";

  plain->enabled = false;
  plain->onMouseDown();
  // The release on a disabled button calls nothing and also leaves the remembered press in place,
  // which is why a lone release counts once the button is enabled again.
  plain->onMouseUp();
  EXPECT_EQ(clicks, 1);
  plain->enabled = true;
  plain->onMouseUp();
  EXPECT_EQ(clicks, 2) << "the press seen while disabled completes a click";
  plain->destroy();
  plain->onMouseDown();
  plain->onMouseUp();
  EXPECT_EQ(clicks, 2) << "a destroyed button calls nothing";
}

// The colour argument carries its alpha in the top byte. The lower three bytes go to the text
// format and the top byte becomes the opacity of the whole field.
TEST_F(DebuggerPartsTest, TextFieldsTakeTheColoursAlphaAsTheirOpacity) {
  auto plain = DebuggerUtil::createTextField();
  EXPECT_EQ(*plain->defaultTextFormat()->color, 0xFFFFFFu);
  EXPECT_EQ(*plain->defaultTextFormat()->size, 12);
  EXPECT_EQ(*plain->defaultTextFormat()->font, BkAssets::FONT_DEBUGGER);
  EXPECT_DOUBLE_EQ(plain->alpha(), 1.0);
  EXPECT_FALSE(plain->selectable);
  // The top byte 0x80 is 128, so the field's alpha is 128 / 255, about 0.502, and the format keeps
  // plain red.
  auto red = DebuggerUtil::createTextField(-3, -1, 0x80FF0000u, 9);
  EXPECT_EQ(*red->defaultTextFormat()->color, 0xFF0000u);
  EXPECT_NEAR(red->alpha(), 128 / 255.0, 1e-9);
  EXPECT_EQ(std::make_pair(red->x(), red->y()), std::make_pair(-3.0, -1.0));
  EXPECT_DOUBLE_EQ(DebuggerUtil::createTextField(0, 0, 0x00FFFFFFu)->alpha(), 0.0);
  // The function returns the field it was given, not a copy, so calls can be chained.
  EXPECT_EQ(&DebuggerUtil::initTextField(*plain), plain.get());
}

// A tooltip's size comes from its text plus 8 pixels in each direction, and its position is
// corrected so that it does not leave the stage. The container has to be on a stage first, as the
// stage's size sets the limit.
TEST_F(DebuggerPartsTest, TooltipsFollowTheirTextAndStayOnTheStage) {
  auto stage = rt::make<display::Stage>(400, 300);
  auto container = rt::make<display::Sprite>();
  stage->addChild(container);
  Tooltip::init(container);
  auto tip = Tooltip::add(nullptr, "Mover (Shift)");
  EXPECT_FALSE(tip->visible());
  const auto& field = *tip->textField;
  EXPECT_EQ(tip->_width, static_cast<int32_t>(field.textWidth()) + 8);
  EXPECT_EQ(tip->_height, static_cast<int32_t>(field.textHeight()) + 8);
  EXPECT_EQ(tip->_shadow->y(), tip->_height);
  // The sign is dropped before the padding is added: 120 + 8 = 128.
  tip->resize(-120, 0);
  EXPECT_EQ(tip->_width, 128);
  // At x 390 a tip 128 pixels wide would reach 518 on a stage of 400, and at y 295 it would pass
  // the lower edge as well.
  tip->reposition(390, 295);
  tip->setVisible(true);
  const auto box = display::PointerTarget::boundsInParent(*tip);
  ASSERT_TRUE(box);
  EXPECT_NEAR(box->right(), 400, 1e-9) << "pushed back to the stage's right edge";
  EXPECT_NEAR(box->bottom(), 300, 1e-9);
  // Tooltips are removed by owner. The container owns none, so nothing is found; the tip above was
  // added with a null owner, so null matches it and destroys it.
  EXPECT_FALSE(Tooltip::remove(container.get()));
  EXPECT_TRUE(Tooltip::remove(nullptr));
  EXPECT_FALSE(tip->textField);
  // The static list and container are reset so that the next test does not inherit them.
  Tooltip::_tooltips.clear();
  Tooltip::_container = nullptr;
}

// Width and height of each image, in the order of DebuggerImages.
constexpr int kSizes[DebuggerImages::COUNT] = {11, 11, 11, 8,  11, 11, 11, 11, 11, 11, 12, 10,
                                               10, 10, 11, 11, 11, 11, 11, 10, 10, 10, 10};

TEST_F(DebuggerPartsTest, TheImagesHaveTheirSizesAndResources) {
  // Collects each name once, so the count after the loop falls short if two images share a
  // resource.
  std::set<std::string> resources;
  for (int i = 0; i < DebuggerImages::COUNT; ++i) {
    const char* path = DebuggerImages::classPathOf(i);
    const rt::ClassInfo* info = rt::ClassRegistry::instance().findClass(path);
    ASSERT_TRUE(info) << path;
    // The requested 100 × 100 must have no effect: the size comes from the image's resource.
    const rt::Dynamic args[] = {rt::Dynamic(100), rt::Dynamic(100)};
    auto image = rt::dynamicCast<display::BitmapData>(info->create(args));
    ASSERT_TRUE(image) << path;
    const int expected = kSizes[i];
    EXPECT_EQ(image->width(), expected) << path;
    EXPECT_EQ(image->height(), expected) << path;
    // Reads the static property by name through reflection, which also checks that the class
    // exposes it there.
    const rt::Dynamic resource = rt::Reflect::getProperty(rt::Dynamic(info), "resourceName");
    EXPECT_EQ(resource.toString(), DebuggerImages::resourceNameOf(i));
    resources.insert(resource.toString());
  }
  EXPECT_EQ(resources.size(), static_cast<size_t>(DebuggerImages::COUNT));
  EXPECT_EQ(GraphicCloseButton::get_resourceName(), "__ASSET__:bitmap_brindlekit_system_debug_GraphicCloseButton");
  EXPECT_EQ(GraphicWindowHandle::get_resourceName(), "__ASSET__:bitmap_brindlekit_system_debug__Window_GraphicWindowHandle");
  // The cross of the pointer and the transform tool's default cursor look alike.
  auto cross = rt::make<GraphicCursorCross>(0, 0);
  auto same = rt::make<GraphicTransformCursorDefault>(0, 0);
  for (int y = 0; y < 11; ++y) {
    // The assertion stops at the first pixel that differs instead of reporting up to 121 of them.
    for (int x = 0; x < 11; ++x) ASSERT_EQ(cross->getPixel32(x, y), same->getPixel32(x, y));
  }
  // A class told to load another resource makes the other picture.
  const std::string own = GraphicArrowLeft::get_resourceName();
  GraphicArrowLeft::set_resourceName(GraphicCloseButton::get_resourceName());
  // The close button's picture is 8 pixels wide, and no other entry in kSizes is 8, so this width
  // shows which resource was loaded.
  EXPECT_EQ(rt::make<GraphicArrowLeft>(0, 0)->width(), 8);
  // The name belongs to the class and not to an image, so it would stay changed for later tests in
  // the same process.
  GraphicArrowLeft::set_resourceName(own);
}

TEST_F(DebuggerPartsTest, TrackerProfilesDescribeThemselves) {
  const rt::ClassInfo* info = rt::ClassRegistry::instance().findClass("brindlekit.system.debug.watch.TrackerProfile");
  ASSERT_TRUE(info);
  // The third constructor argument is left out, which is why the text below shows null for the
  // extensions.
  const rt::Dynamic args[] = {rt::Dynamic(rt::ClassRegistry::instance().findClass("brindlekit.BkSprite")),
                              rt::toDynamic(std::vector<std::string>{"x", "y"})};
  auto profile = rt::dynamicCast<TrackerProfile>(info->create(args));
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->toString(), "(variables: [x,y] | extensions: null)");
  // The text leaves out the tracked class, so it is read separately as a property.
  EXPECT_EQ(rt::Reflect::getProperty(rt::Dynamic(profile), "objectClass").asClass()->name(), "brindlekit.BkSprite");
}

}  // namespace
}  // namespace brindlekit::test
