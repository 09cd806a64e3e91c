#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkState.h"
#include "brindlekit/BkSubState.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace brindlekit::test {
namespace {

using BkStateTest = CoreTest;

// A state or sub-state that logs its own update, draw, create and destroy.
template <class Base>
class Logged : public Base {
 public:
  Logged(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  void create() override { note("create"); }
  void update(double elapsed) override {
    note("update");
    Base::update(elapsed);
  }
  void draw() override {
    note("draw");
    Base::draw();
  }
  void destroy() override {
    note("destroy");
    Base::destroy();
  }
  void note(const char* what) { log_->push_back(name_ + "." + what); }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

using LoggedState = Logged<BkState>;
using LoggedSub = Logged<BkSubState>;

class SubStateChainTest : public BkStateTest {
 protected:
  std::vector<std::string> log;
  rt::Ref<LoggedState> state;
  rt::Ref<LoggedSub> a;
  rt::Ref<LoggedSub> b;

  // Made once the registry is up: a sub-state's background takes its graphic
  // from the graphic cache, whatever test ran before.
  void SetUp() override {
    BkStateTest::SetUp();
    state = rt::make<LoggedState>(&log, "S");
    a = rt::make<LoggedSub>(&log, "A");
    b = rt::make<LoggedSub>(&log, "B");
    for (auto* sub : {a.get(), b.get()}) {
      const std::string name = sub == a.get() ? "A" : "B";
      sub->openCallback = [this, name] { log.push_back(name + ".open"); };
      sub->closeCallback = [this, name] { log.push_back(name + ".close"); };
    }
  }
  void TearDown() override {
    state->destroy();
    a->destroy();
    b->destroy();
    BkStateTest::TearDown();
  }
  std::vector<std::string> take() { return std::exchange(log, {}); }
};

TEST_F(SubStateChainTest, OpenTakesEffectAtNextTryUpdateAndUpdatesInSameStep) {
  state->openSubState(a);
  EXPECT_EQ(state->subState, nullptr);
  state->tryUpdate(0.1);
  EXPECT_EQ(state->subState, a);
  EXPECT_EQ(a->_parentState, state.get());
  EXPECT_EQ(take(), (std::vector<std::string>{"S.update", "A.create", "A.open", "A.update"}));

  // persistentUpdate off: the parent no longer updates; persistentDraw on: it still draws.
  state->tryUpdate(0.1);
  state->draw();
  EXPECT_EQ(take(), (std::vector<std::string>{"A.update", "S.draw", "A.draw"}));
}

TEST_F(SubStateChainTest, CloseAfterOpenInSameFrameStillOpens) {
  state->openSubState(a);
  state->closeSubState();
  state->tryUpdate(0.1);
  EXPECT_EQ(state->subState, a);
}

TEST_F(SubStateChainTest, OpeningAnotherClosesAndDestroysTheFirst) {
  state->openSubState(a);
  state->tryUpdate(0.1);
  take();
  state->openSubState(b);
  state->tryUpdate(0.1);
  // The parent does not update under an open sub-state, and the change is
  // applied before A's turn, so A is closed without a last update.
  EXPECT_EQ(take(), (std::vector<std::string>{"A.close", "A.destroy", "B.create", "B.open", "B.update"}));
  EXPECT_EQ(state->subState, b);
  EXPECT_EQ(a->_parentState, nullptr);
}

TEST_F(SubStateChainTest, ChainUpdatesDrawsAndClosesInOrder) {
  state->persistentUpdate = true;
  state->openSubState(a);
  state->tryUpdate(0.1);
  a->openSubState(b);
  take();
  state->tryUpdate(0.1);
  EXPECT_EQ(take(), (std::vector<std::string>{"S.update", "A.update", "B.create", "B.open", "B.update"}));
  state->draw();
  EXPECT_EQ(take(), (std::vector<std::string>{"S.draw", "A.draw", "B.draw"}));

  // Closing A from the state destroys A, and A's destroy destroys B.
  b->close();  // B asks A; not applied until A's next tryUpdate
  a->close();
  state->tryUpdate(0.1);
  EXPECT_EQ(take(), (std::vector<std::string>{"S.update", "A.close", "A.destroy", "B.destroy"}));
  EXPECT_EQ(state->subState, nullptr);
  EXPECT_EQ(a->subState, nullptr);
}

TEST_F(SubStateChainTest, ClosedWithoutDestroyKeepsMembersAndCreatesOnce) {
  state->destroySubStates = false;
  auto member = rt::make<BkBasic>();
  a->add(member);
  for (int round = 0; round < 2; ++round) {
    state->openSubState(a);
    state->tryUpdate(0.1);
    a->close();
    state->tryUpdate(0.1);
  }
  EXPECT_EQ(take(), (std::vector<std::string>{"S.update", "A.create", "A.open", "A.update", "A.close", "S.update",
                                              "A.open", "A.update", "A.close"}));
  EXPECT_EQ(a->at(0), member.get());
  // close() on a sub-state that is not open does nothing.
  a->close();
  EXPECT_FALSE(state->_requestSubStateReset);
}

TEST_F(SubStateChainTest, DestroyedSubStateReopensAsNew) {
  state->openSubState(a);
  state->tryUpdate(0.1);
  state->closeSubState();
  state->tryUpdate(0.1);  // closed and destroyed
  take();
  // Reopening it builds it again rather than running on a released member
  // list. Its callbacks went with the destroy.
  EXPECT_EQ(a->openCallback, nullptr);
  state->openSubState(a);
  state->tryUpdate(0.1);
  EXPECT_EQ(take(), (std::vector<std::string>{"S.update", "A.create", "A.update"}));
  ASSERT_NE(a->members, nullptr);
  a->add(rt::make<BkBasic>());
  EXPECT_EQ(a->length, 1);
  EXPECT_TRUE(a->exists);
}

TEST_F(SubStateChainTest, PendingChangeAppliesWhileParentDoesNotUpdate) {
  state->openSubState(a);
  state->tryUpdate(0.1);
  state->openSubState(b);
  take();
  state->tryUpdate(0.1);  // persistentUpdate off: no S.update, but the change applies
  EXPECT_EQ(log.front(), "A.close");
  EXPECT_EQ(state->subState, b);
}

TEST_F(SubStateChainTest, OpenedAndClosedListenersAreLazy) {
  std::vector<BkSubState*> opened, closed;
  state->openSubState(a);
  state->tryUpdate(0.1);  // nothing listens yet
  EXPECT_EQ(state->_subStateOpened, nullptr);
  state->get_subStateOpened()->add(listener([&](rt::Args v) { opened.push_back(carried<BkSubState>(v[0])); }));
  state->get_subStateClosed()->add(listener([&](rt::Args v) { closed.push_back(carried<BkSubState>(v[0])); }));
  state->openSubState(b);
  state->tryUpdate(0.1);
  EXPECT_EQ(opened, std::vector<BkSubState*>{b.get()});
  EXPECT_EQ(closed, std::vector<BkSubState*>{a.get()});
}

TEST_F(SubStateChainTest, OpenNullIsACloseRequest) {
  state->openSubState(a);
  state->tryUpdate(0.1);
  state->openSubState(nullptr);
  state->tryUpdate(0.1);
  EXPECT_EQ(state->subState, nullptr);
}

TEST_F(BkStateTest, BackgroundColours) {
  auto state = rt::make<BkState>();
  EXPECT_EQ(state->get_bgColor(), 0xFF000000u);  // no camera yet
  BkG::cameras->reset();
  state->set_bgColor(0xFF112233u);
  EXPECT_EQ(BkG::camera->bgColor, 0xFF112233u);
  EXPECT_EQ(state->get_bgColor(), 0xFF112233u);

  auto sub = rt::make<BkSubState>();
  EXPECT_EQ(sub->get_bgColor(), 0u);  // fully transparent by default
  sub->set_bgColor(0x80FFFFFFu);
  EXPECT_EQ(sub->get_bgColor(), 0x80FFFFFFu);
  EXPECT_EQ(BkG::camera->bgColor, 0xFF112233u);  // a sub-state's colour is its own
}

struct RegisteredScreen : BkState {
  static void registerClass() {
    BkState::registerClass();
    rt::ClassBuilder<RegisteredScreen, BkState>("test.RegisteredScreen").constructor<>();
  }
};
struct UnregisteredScreen : BkState {};

TEST_F(BkStateTest, NewInstanceMakesTheExactRegisteredClass) {
  auto plain = rt::make<BkState>();
  EXPECT_TRUE(plain->switchTo(rt::make<BkState>()));
  auto plainCopy = plain->newInstance();
  ASSERT_NE(plainCopy, nullptr);
  EXPECT_NE(plainCopy, plain);
  EXPECT_EQ(typeid(*plainCopy), typeid(BkState));

  RegisteredScreen::registerClass();
  auto screen = rt::make<RegisteredScreen>();
  auto screenCopy = screen->newInstance();
  ASSERT_NE(screenCopy, nullptr);
  EXPECT_NE(screenCopy, screen);
  EXPECT_EQ(typeid(*screenCopy), typeid(RegisteredScreen));

  // Not its registered base: a state of the wrong class would be worse than none.
  EXPECT_THROW(rt::make<UnregisteredScreen>()->newInstance(), rt::Error);
}

}  // namespace
}  // namespace brindlekit::test
