/*
 * Dispatches events on sprites and stages and checks which listeners run, in what order and in
 * which phase. Listeners append to a local string or list, which is read as soon as dispatchEvent
 * returns, so the tests rely on dispatch being synchronous. They also cover listeners that change
 * the listener list, stop the event or release the target while it is being dispatched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/events/Event.h"

using display::Event;
using display::Sprite;

namespace {

TEST(EventDispatcherTest, HigherPriorityRunsFirstThenOrderAdded) {
  auto sprite = rt::make<Sprite>();
  std::string order;
  sprite->addEventListener("ping", [&](Event&) { order += "a"; });
  // The last two arguments are the capture flag and the priority. At 5 this listener overtakes a,
  // while a and c share the default and keep the order they were added in.
  sprite->addEventListener("ping", [&](Event&) { order += "b"; }, false, 5);
  sprite->addEventListener("ping", [&](Event&) { order += "c"; });
  Event e("ping");
  sprite->dispatchEvent(e);
  EXPECT_EQ(order, "bac");
}

TEST(EventDispatcherTest, RemovalDuringDispatchIsImmediateAndAdditionWaits) {
  auto sprite = rt::make<Sprite>();
  std::string order;
  // Captured by reference because the first listener needs an id that exists only once the second
  // is added, before the dispatch.
  display::ListenerId second = 0;
  sprite->addEventListener("ping", [&](Event&) {
    order += "1";
    sprite->removeEventListener("ping", second);
    sprite->addEventListener("ping", [&](Event&) { order += "3"; });
  });
  second = sprite->addEventListener("ping", [&](Event&) { order += "2"; });
  Event e("ping");
  sprite->dispatchEvent(e);
  EXPECT_EQ(order, "1");
  order.clear();
  // The first listener adds another 3 during this run too, but that one has to wait again, so a
  // single 3 appears.
  sprite->dispatchEvent(e);
  EXPECT_EQ(order, "13");  // the listener added during the first dispatch runs now
}

TEST(EventDispatcherTest, CaptureRunsTopDownBubbleBottomUp) {
  auto stage = rt::make<display::Stage>(100, 100);
  auto parent = rt::make<Sprite>();
  auto child = rt::make<Sprite>();
  stage->addChild(parent);
  parent->addChild(child);
  std::vector<std::string> seen;
  stage->addEventListener("hit", [&](Event& e) { seen.push_back("stage-capture"); }, true);
  parent->addEventListener("hit", [&](Event& e) { seen.push_back("parent-capture"); }, true);
  child->addEventListener("hit", [&](Event& e) {
    EXPECT_EQ(e.eventPhase(), display::EventPhase::AtTarget);
    seen.push_back("child");
  });
  parent->addEventListener("hit", [&](Event& e) {
    // The target stays the child along the whole path, while currentTarget follows the object
    // whose listeners are running.
    EXPECT_EQ(e.target(), child.get());
    EXPECT_EQ(e.currentTarget(), parent.get());
    seen.push_back("parent-bubble");
  });
  stage->addEventListener("hit", [&](Event& e) { seen.push_back("stage-bubble"); });
  Event bubbling("hit", true);
  child->dispatchEvent(bubbling);
  EXPECT_EQ(seen, (std::vector<std::string>{"stage-capture", "parent-capture", "child", "parent-bubble", "stage-bubble"}));

  seen.clear();
  // Without bubbling the capture phase still runs from the stage down, and only the way back up is
  // left out.
  Event nonBubbling("hit", false);
  child->dispatchEvent(nonBubbling);
  EXPECT_EQ(seen, (std::vector<std::string>{"stage-capture", "parent-capture", "child"}));
}

TEST(EventDispatcherTest, StopPropagationFinishesCurrentObjectOnly) {
  auto parent = rt::make<Sprite>();
  auto child = rt::make<Sprite>();
  parent->addChild(child);
  std::string order;
  child->addEventListener("hit", [&](Event& e) { order += "a"; e.stopPropagation(); });
  child->addEventListener("hit", [&](Event&) { order += "b"; });
  parent->addEventListener("hit", [&](Event&) { order += "p"; });
  // The event has to bubble, or p would be absent even if stopPropagation did nothing.
  Event e("hit", true);
  child->dispatchEvent(e);
  EXPECT_EQ(order, "ab");

  order.clear();
  auto other = rt::make<Sprite>();
  // Unlike stopPropagation, this also skips the later listeners of the same object, so y never
  // runs.
  other->addEventListener("hit", [&](Event& e) { order += "x"; e.stopImmediatePropagation(); });
  other->addEventListener("hit", [&](Event&) { order += "y"; });
  Event e2("hit");
  other->dispatchEvent(e2);
  EXPECT_EQ(order, "x");
}

TEST(EventDispatcherTest, ListenerMayDropTheLastReferenceToItsTarget) {
  auto stage = rt::make<display::Stage>(10, 10);
  auto sprite = rt::make<Sprite>();
  stage->addChild(sprite);
  // The listener clears the sprite handle, so the test calls through a plain pointer that holds no
  // reference.
  Sprite* raw = sprite.get();
  int calls = 0;
  raw->addEventListener("bye", [&](Event&) {
    // The stage's child list and the local handle hold the sprite, and both let go here in the
    // middle of the dispatch.
    stage->removeChild(sprite);
    sprite = nullptr;  // the dispatch must keep the object alive until it returns
    ++calls;
  });
  // Runs after the references are gone, so a count of 2 needs the sprite and its listeners still
  // alive.
  raw->addEventListener("bye", [&](Event&) { ++calls; });
  Event e("bye");
  raw->dispatchEvent(e);
  EXPECT_EQ(calls, 2);
}

}  // namespace
