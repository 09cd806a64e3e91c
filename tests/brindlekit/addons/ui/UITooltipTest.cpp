// Anchors, tooltip styles, the tooltip widget and the tooltip manager on a
// running UI screen: hover timing, placement beside the widget and the flip
// at each screen edge, leaving, sticky and disabled entries.
#include <gtest/gtest.h>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUITooltipManager.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/math/BkPoint.h"
#include "tests/brindlekit/addons/ui/UIScreenFixture.h"

namespace brindlekit::test {
namespace {

rt::Ref<BkSprite> box(double x, double y, double w, double h) {
  auto sprite = rt::make<BkSprite>(x, y);
  sprite->makeGraphic(static_cast<int32_t>(w), static_cast<int32_t>(h), 0xFFFFFFFF);
  return sprite;
}

// Each axis takes a point on the destination from side, lays the point of the thing named by flush
// on it, and adds the offset. Side "right" is 100 + 50 = 150, so flush "left" with offset 5 gives
// 155, "center" gives 150 - 10 = 140 and "right" gives 150 - 20 = 130. Unknown words act like
// "left" for both, hence 100.
TEST(AnchorTest, PlacesEachAxisBySideFlushAndOffset) {
  struct Case {
    std::string side, flush;
    double offset, x;
  };
  // Destination at x 100, 50 wide; thing 20 wide.
  const Case cases[] = {
      {"left", "left", 0, 100},     {"left", "center", 0, 90},  {"left", "right", 0, 80},
      {"center", "left", 0, 125},   {"center", "center", 0, 115}, {"center", "right", 0, 105},
      {"right", "left", 5, 155},    {"right", "center", 0, 140}, {"right", "right", 0, 130},
      {"unknown", "unknown", 0, 100},
  };
  auto destination = rt::make<BkObject>(100, 200, 50, 30);
  for (const Case& c : cases) {
    auto thing = rt::make<BkObject>(0, 0, 20, 10);
    Anchor(c.offset, 0, c.side, c.side == "center" ? "center" : "top", c.flush, "top").anchorThing(*thing, *destination);
    EXPECT_EQ(thing->x, c.x) << c.side << "/" << c.flush;
  }
  // Odd difference in widths: nothing is rounded.
  auto thing = rt::make<BkObject>(0, 0, 21, 10);
  Anchor(0, 0, "center", "center", "center", "center").anchorThing(*thing, *destination);
  // x is 100 + 25 - 10.5 and y is 200 + 15 - 5. A caller that needs whole pixels has to round for
  // itself.
  EXPECT_EQ(thing->x, 114.5);
  EXPECT_EQ(thing->y, 210);
}

// Flipping an axis negates its offset and swaps both side and flush for their opposites: right
// side with the left edge touching becomes left side with the right edge touching. The other axis
// is carried over unchanged. Without a third argument the result is a new anchor; with one, that
// anchor is filled in and returned, and it may be the source itself.
TEST(AnchorTest, FlipsMirrorTheChosenAxesInPlaceOrIntoACopy) {
  auto anchor = rt::make<Anchor>(5, 3, "right", "top", "left", "bottom");
  rt::Ref<Anchor> flipped = anchor->getFlipped(true, false);
  EXPECT_EQ(flipped->x->offset, -5);
  EXPECT_EQ(flipped->x->side.value_or(""), "left");
  EXPECT_EQ(flipped->x->flush.value_or(""), "right");
  EXPECT_EQ(flipped->y->side.value_or(""), "top");
  EXPECT_EQ(flipped->y->offset, 3);
  EXPECT_EQ(anchor->getFlipped(false, false, anchor), anchor);
  EXPECT_EQ(anchor->x->side.value_or(""), "right");
  EXPECT_EQ(Anchor::flipAnchorSide(std::string("center")).value_or(""), "center");
  // Sides are matched by exact spelling, so a word that is not known, here because of its capital,
  // comes back as it went in.
  EXPECT_EQ(Anchor::flipAnchorSide(std::string("Left")).value_or(""), "Left");
  EXPECT_FALSE(Anchor::flipAnchorSide(std::nullopt).has_value());
  anchor->getFlipped(true, true, anchor);
  EXPECT_EQ(anchor->y->flush.value_or(""), "top");
}

// A field comes from the style itself if it holds a usable value, next from the given defaults,
// and last from the built-in values. A negative border size counts as not set while 0 counts as
// set, so -3 yields the 4 of the defaults or, when no defaults are given, the built-in 1.
TEST(TooltipStyleTest, CompletesFromDefaultsThenBuiltInValues) {
  TooltipStyle fixed = BkUITooltip::styleFix(nullptr);
  EXPECT_EQ(fixed->get("titleWidth").toInt(), 100);
  EXPECT_EQ(fixed->get("borderSize").toInt(), 1);
  EXPECT_EQ(fixed->get("leftPadding").toInt(), 0);
  EXPECT_EQ(static_cast<uint32_t>(fixed->get("background").toFloat()), 0x00FFFFCAu);
  EXPECT_EQ(fixed->get("arrow").toString(), "brindlekit/brindlekit-ui/img/tooltip_arrow.png");
  EXPECT_TRUE(fixed->get("autoSizeVertical").asBool());
  struct Case {
    const char* field;
    rt::Dynamic own, theirs;
    int32_t expected;
  };
  const Case cases[] = {
      {"borderSize", rt::Dynamic(0), rt::Dynamic(4), 0},  // 0 is set
      {"borderSize", rt::Dynamic(-3), rt::Dynamic(4), 4},
      {"titleWidth", rt::Dynamic(250), rt::Dynamic(120), 250},
      {"bottomPadding", rt::Dynamic(), rt::Dynamic(6), 6},
      {"topPadding", rt::Dynamic(), rt::Dynamic(7), 7},
  };
  for (const Case& c : cases) {
    auto own = rt::make<rt::AnonObject>();
    if (!c.own.isNull()) own->set(c.field, c.own);
    TooltipStyle defaults = BkUITooltip::styleFix(nullptr);
    defaults->set(c.field, c.theirs);
    EXPECT_EQ(BkUITooltip::styleFix(own, defaults)->get(c.field).toInt(), c.expected) << c.field;
  }
  auto lonely = rt::make<rt::AnonObject>();
  lonely->set("borderSize", rt::Dynamic(-3));
  EXPECT_EQ(BkUITooltip::styleFix(lonely)->get("borderSize").toInt(), 1);
  // A copy shares no point with its source.
  TooltipStyle copy = BkUITooltip::cloneStyle(fixed);
  // This compares the identity of the two points, not their coordinates: with a shared point,
  // moving the title offset of the copy would move that of its source too.
  EXPECT_NE(copy->get("titleOffset").asInstance(), fixed->get("titleOffset").asInstance());
}

class UITooltipTest : public UIScreenTest {
 protected:
  // The manager is constructed with the watcher, so the base class sets the screen up first.
  // TearDown goes the other way round and destroys the manager while the screen is still there.
  void SetUp() override {
    UIScreenTest::SetUp();
    manager = rt::make<BkUITooltipManager>(watcher.get());
  }
  void TearDown() override {
    manager->destroy();
    UIScreenTest::TearDown();
  }
  rt::Ref<BkUIButton> button(double x, double y) {
    auto b = rt::make<BkUIButton>(x, y, std::string("b"));
    watcher->add(b);
    return b;
  }
  static BkUITooltipManager::TooltipInfo info(const std::string& title, const std::string& body) {
    auto data = rt::make<rt::AnonObject>();
    data->set("title", rt::Dynamic(title));
    data->set("body", rt::Dynamic(body));
    return data;
  }
  // Puts the pointer 3 pixels inside the target's top left corner and runs a frame so that the
  // move is handled. Hover time is not advanced by this: the tests pass it to manager->update
  // themselves, which lets them hit a limit such as 0.1 exactly.
  void hover(const BkSprite& target) {
    push(motion(static_cast<int>(target.x + 3), static_cast<int>(target.y + 3)));
    frame();
  }
  bool shown() const { return manager->isVisible() && manager->tooltip->visible; }

  rt::Ref<BkUITooltipManager> manager;
};

TEST_F(UITooltipTest, ShowsOnceTheHoverTimeExceedsTheDelay) {
  struct Case {
    rt::Dynamic ownDelay;
    double before, after;  // hover time still hidden, then shown
  };
  const Case cases[] = {
      {rt::Dynamic(), 0.1, 0.101},        // exactly the delay is not enough
      {rt::Dynamic(2), 0.1, 0.101},       // the manager's delay wins over a longer own one
      {rt::Dynamic(0.05), 0.05, 0.051},   // a shorter own delay shows earlier
      {rt::Dynamic(-1), 0.1, 0.101},
  };
  for (const Case& c : cases) {
    auto target = button(600, 300);
    auto data = info("Speed", "How fast notes scroll");
    if (!c.ownDelay.isNull()) data->set("delay", c.ownDelay);
    manager->add(target.get(), data);
    hover(*target);
    manager->update(c.before);
    EXPECT_FALSE(shown()) << c.ownDelay.toString();
    manager->update(c.after - c.before);
    EXPECT_TRUE(shown()) << c.ownDelay.toString();
    manager->remove(target.get());
    EXPECT_FALSE(manager->isVisible());
    watcher->remove(target, true);
  }
}

TEST_F(UITooltipTest, LeavingResetsTheTimerAndHidesUnlessSticky) {
  auto target = button(600, 300);
  auto other = button(100, 600);
  manager->add(target.get(), info("Title", "Body"));
  hover(*target);
  manager->update(0.2);
  ASSERT_TRUE(shown());
  EXPECT_EQ(manager->current, 0);
  hover(*other);
  manager->update(0.01);
  EXPECT_FALSE(manager->isVisible());
  // Leaving puts the entry's hover time back to zero, so the next hover has to wait out the whole
  // delay again.
  EXPECT_EQ(manager->list[0]->count, 0);
  manager->stickyTooltipFor(target.get());
  hover(*target);
  manager->update(0.2);
  hover(*other);
  manager->update(0.01);
  // The same steps hid the tooltip above; the sticky entry keeps it up after the pointer has left.
  EXPECT_TRUE(shown());
  // Disabled: hidden at the next update and never shown again until re-enabled.
  EXPECT_TRUE(manager->enableTooltipFor(target.get(), false));
  manager->update(0.2);
  EXPECT_FALSE(manager->isVisible());
  hover(*target);
  manager->update(0.5);
  EXPECT_FALSE(manager->isVisible());
  EXPECT_FALSE(manager->enableTooltipFor(other.get(), true));  // not registered
}

// showTooltipFor places the box at once, without a hover delay. The default anchor hangs it to the
// left of the button with the tops level. At x 4 there is no room on the left, so the horizontal
// axis flips; at y 690 the box would run off the bottom, so the vertical axis flips and the
// bottoms are level. The last two rows start from the opposite anchors and flip the other way.
TEST_F(UITooltipTest, PlacedBesideTheWidgetAndFlippedAtEachScreenEdge) {
  struct Case {
    const char* name;
    double x, y;
    rt::Ref<Anchor> anchor;
    // Expected relation of the tooltip to the button, per axis.
    enum { LeftOf, RightOf, TopAligned, BottomAligned } horizontal, vertical;
  };
  const Case cases[] = {
      {"middle", 600, 300, nullptr, Case::LeftOf, Case::TopAligned},
      {"left edge", 4, 300, nullptr, Case::RightOf, Case::TopAligned},
      {"bottom edge", 600, 690, nullptr, Case::LeftOf, Case::BottomAligned},
      {"right edge", 1200, 300, rt::make<Anchor>(0, 0, "right", "top", "left", "top"), Case::LeftOf,
       Case::TopAligned},
      {"top edge", 600, 4, rt::make<Anchor>(0, 0, "left", "bottom", "right", "bottom"), Case::LeftOf,
       Case::TopAligned},
  };
  for (const Case& c : cases) {
    auto target = button(c.x, c.y);
    auto data = info("Note", "A longer body text that makes the box tall enough");
    if (c.anchor) data->set("anchor", rt::Dynamic(c.anchor));
    manager->add(target.get(), data);
    manager->showTooltipFor(target.get());
    const BkUITooltip& tip = *manager->tooltip;
    ASSERT_TRUE(shown()) << c.name;
    EXPECT_GE(tip.x, 0) << c.name;
    EXPECT_LE(tip.x + tip.get_width(), BkG::width) << c.name;
    EXPECT_GE(tip.y, 0) << c.name;
    EXPECT_LE(tip.y + tip.get_height(), BkG::height) << c.name;
    // The arrow's tip touches the button's near edge.
    const double arrowTip = c.horizontal == Case::LeftOf ? tip._arrow->x + tip._arrow->get_width() : tip._arrow->x;
    const double nearEdge = c.horizontal == Case::LeftOf ? target->x : target->x + target->get_width();
    EXPECT_EQ(arrowTip, nearEdge) << c.name;
    const double tipEdge = c.vertical == Case::TopAligned ? tip.y : tip.y + tip.get_height();
    const double targetEdge = c.vertical == Case::TopAligned ? target->y : target->y + target->get_height();
    EXPECT_EQ(tipEdge, targetEdge) << c.name;
    manager->remove(target.get());
    watcher->remove(target, true);
    // The flipped default anchor stays flipped: put it back for the next case.
    manager->defaultAnchor = rt::make<Anchor>(0, 0, "left", "top", "right", "top");
  }
}

TEST_F(UITooltipTest, TheArrowFacesTheWidget) {
  auto target = button(600, 300);
  manager->add(target.get(), info("Title", ""));
  manager->showTooltipFor(target.get());
  const BkUITooltip& tip = *manager->tooltip;
  ASSERT_TRUE(tip._arrow->animation->get_name());
  EXPECT_EQ(*tip._arrow->animation->get_name(), "right");
  // The arrow's tip touches the widget; it reaches into the frame by the border size.
  EXPECT_EQ(tip._arrow->x + tip._arrow->get_width(), target->x);
  EXPECT_EQ(tip._bkg->x + tip._bkg->get_width(), tip._arrow->x + 1);
}

TEST_F(UITooltipTest, EmptyTitleAndBodyStillShowABox) {
  auto target = button(600, 300);
  auto plain = box(300, 300, 40, 20);
  watcher->add(plain);
  manager->add(target.get(), info("", ""));
  manager->add(plain.get(), rt::make<rt::AnonObject>());  // no texts at all: a clear hit button over it
  manager->showTooltipFor(target.get());
  EXPECT_TRUE(shown());
  EXPECT_GE(manager->tooltip->get_height(), 1);
  // Without a font record the texts are black, readable on the pale background.
  EXPECT_EQ(manager->tooltip->_bodyText->color, 0xFF000000u);
  manager->showTooltipFor(plain.get());
  // The first entry need not be hidden before the second is shown: current simply moves from index
  // 0 to 1.
  EXPECT_EQ(manager->current, 1);
  EXPECT_EQ(manager->list[1]->btn->get_width(), 40);
  EXPECT_TRUE(manager->doesCurrentTooltipBelongTo(plain.get()));
  manager->hideCurrent();
  EXPECT_FALSE(manager->isVisible());
}

// Both buttons cover the same area, so one pointer position hovers both, and the entry with the
// higher index gets the tooltip. Adding under a second time replaces its data at index 0 instead
// of appending, so over keeps index 1 and still wins.
TEST_F(UITooltipTest, TheLaterOfTwoHoveredEntriesWinsAndAMovingOneFollows) {
  auto under = button(600, 300);
  auto over = button(600, 300);
  manager->add(under.get(), info("Under", ""));
  auto moving = info("Over", "");
  moving->set("moving", rt::Dynamic(true));
  manager->add(over.get(), moving);
  manager->add(under.get(), info("Under again", ""));  // registered again: one entry, newer data
  ASSERT_EQ(manager->list.size(), 2u);
  hover(*over);
  manager->update(0.2);
  EXPECT_EQ(manager->current, 1);
  const double x = manager->tooltip->x, y = manager->tooltip->y;
  over->set_x(over->x + 5);
  over->set_y(over->y - 3);
  // The update itself places the tooltip of a moving entry again, without a new hover, so the box
  // takes on the button's shift of +5 and -3.
  manager->update(0.01);
  EXPECT_EQ(manager->tooltip->x, x + 5);
  EXPECT_EQ(manager->tooltip->y, y - 3);
}

}  // namespace
}  // namespace brindlekit::test
