#include <gtest/gtest.h>

#include "runtime/Object.h"
#include "runtime/Function.h"

namespace {

// Counts live instances so a test can see that a cycle was freed (the suite
// also runs under LeakSanitizer, which reports anything left).
struct Node : rt::Object {
  static int alive;
  Node() { ++alive; }
  ~Node() override { --alive; }
  // Drops the references this node holds, which breaks any cycle through it.
  void destroy() {
    next = nullptr;
    callback = nullptr;
  }
  rt::Ref<Node> next;
  rt::Ref<rt::Function> callback;
  Node* owner = nullptr;  // back-pointer: does not own
};
int Node::alive = 0;

TEST(ObjectLifetime, CycleBrokenByDestroyIsFreed) {
  {
    auto a = rt::make<Node>();
    auto b = rt::make<Node>();
    a->next = b;
    b->next = a;
    b->owner = a.get();
    EXPECT_EQ(Node::alive, 2);
    a->destroy();
  }
  EXPECT_EQ(Node::alive, 0);
}

TEST(ObjectLifetime, DestroyNeverFreesWhatIsStillReferenced) {
  auto holder = rt::make<Node>();
  {
    auto child = rt::make<Node>();
    holder->next = child;
    child->destroy();
  }
  ASSERT_TRUE(holder->next);
  EXPECT_EQ(Node::alive, 2);
  holder->destroy();
  EXPECT_EQ(Node::alive, 1);
}

TEST(ObjectLifetime, BoundCallbackCycleBrokenByDestroy) {
  {
    auto node = rt::make<Node>();
    int key = 0;
    // A node listening to itself through a bound function keeps itself alive
    // until destroy drops the callback.
    node->callback = rt::Function::bound(node, &key, [](rt::Args) { return rt::Dynamic(); });
    node->destroy();
  }
  EXPECT_EQ(Node::alive, 0);
}

TEST(ObjectLifetime, ResetToTheHeldObjectOrItsOwnerIsSafe) {
  auto a = rt::make<Node>();
  a->next = rt::make<Node>();
  a->next->next = a;
  // Assigning a field from an object only reachable through that field.
  a->next = a->next->next->next;
  EXPECT_EQ(Node::alive, 2);
  a->next->destroy();
  a->next = a->next;
  a->destroy();
  EXPECT_EQ(a->refCount(), 1);
}

struct Base : rt::Object {
  std::vector<std::string> calls;
  Base() { calls.push_back("Base()"); }
  void construct() override {
    rt::Object::construct();
    initVars();
  }
  virtual void initVars() { calls.push_back("Base::initVars"); }
};

struct Derived : Base {
  int extra = 0;
  Derived() { calls.push_back("Derived()"); }
  void initVars() override {
    Base::initVars();
    extra = 42;  // derived members are already constructed here
    calls.push_back("Derived::initVars");
  }
};

TEST(TwoPhaseConstruction, OverrideRunsDuringConstruction) {
  auto d = rt::make<Derived>();
  EXPECT_EQ(d->extra, 42);
  EXPECT_EQ(d->calls, (std::vector<std::string>{"Base()", "Derived()", "Base::initVars", "Derived::initVars"}));
}

}  // namespace
