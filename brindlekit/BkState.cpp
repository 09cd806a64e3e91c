#include "brindlekit/BkState.h"

#include <typeindex>
#include <typeinfo>
#include <vector>

#include "brindlekit/BkG.h"
#include "brindlekit/BkSubState.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Error.h"

namespace brindlekit {

BkState::BkState(int32_t maxSize) : BkTypedGroup<BkBasic>(maxSize) {}

// A sub-state that outlives its parent (held elsewhere) must not point back
// at freed memory: its close() and its `_parentState` by name read it.
BkState::~BkState() {
  if (subState && subState->_parentState == this) subState->_parentState = nullptr;
}

void BkState::create() {}

void BkState::openSubState(const rt::Ref<BkSubState>& requested) {
  _requestSubStateReset = true;
  _requestedSubState = requested;
}

void BkState::closeSubState() { _requestSubStateReset = true; }

bool BkState::switchTo(const rt::Ref<BkState>&) { return true; }

void BkState::onResize(int32_t, int32_t) {}
void BkState::onFocusLost() {}
void BkState::onFocus() {}

uint32_t BkState::get_bgColor() const { return BkG::cameras ? BkG::cameras->get_bgColor() : 0xFF000000u; }

uint32_t BkState::set_bgColor(uint32_t color) {
  if (BkG::cameras) BkG::cameras->set_bgColor(color);
  return color;
}

rt::Ref<BkState> BkState::newInstance() const {
  // Only the exact class counts: a subclass nobody registered must not come
  // back as its registered base.
  const rt::ClassInfo* info = rt::ClassRegistry::instance().findClass(std::type_index(typeid(*this)));
  if (!info || !info->canCreate()) {
    throw rt::Error(std::string("BkState.newInstance: ") + typeid(*this).name() +
                    " is not registered with a constructor, so no new instance can be made");
  }
  rt::Ref<BkState> made = rt::dynamicCast<BkState>(info->create({}));
  if (!made) throw rt::Error("BkState.newInstance: " + info->name() + " did not create a state");
  return made;
}

void BkState::tryUpdate(double elapsed) {
  if (persistentUpdate || !subState) update(elapsed);
  if (_requestSubStateReset) {
    _requestSubStateReset = false;
    resetSubState();
  }
  // Hold the sub-state: its update may close it.
  rt::Ref<BkSubState> open = subState;
  if (open) open->tryUpdate(elapsed);
}

void BkState::resetSubState() {
  if (subState) {
    rt::Ref<BkSubState> closing = subState;
    if (closing->closeCallback) closing->closeCallback();
    if (_subStateClosed) _subStateClosed->dispatch(rt::Dynamic(closing));
    // A closed sub-state no longer points at its parent: the parent may be
    // gone by the time someone calls close() on it again.
    closing->_parentState = nullptr;
    if (destroySubStates) closing->destroy();
  }
  subState = _requestedSubState;
  _requestedSubState = nullptr;
  if (!subState) return;
  rt::Ref<BkSubState> opening = subState;
  if (!persistentUpdate) BkG::resetInputsOnStateSwitch();
  opening->_parentState = this;
  opening->prepareReopen();
  if (!opening->_created) {
    opening->_created = true;
    opening->create();
  }
  if (opening->openCallback) opening->openCallback();
  if (_subStateOpened) _subStateOpened->dispatch(rt::Dynamic(opening));
}

void BkState::draw() {
  if (persistentDraw || !subState) BkTypedGroup<BkBasic>::draw();
  rt::Ref<BkSubState> open = subState;
  if (open) open->draw();
}

void BkState::destroy() {
  if (_subStateOpened) _subStateOpened->destroy();
  if (_subStateClosed) _subStateClosed->destroy();
  if (subState) {
    rt::Ref<BkSubState> open = subState;
    subState = nullptr;
    open->destroy();
  }
  // A requested sub-state never opened would otherwise keep this state alive
  // through its parent pointer chain; drop the request.
  _requestedSubState = nullptr;
  BkTypedGroup<BkBasic>::destroy();
}

const rt::Ref<BkSignal1>& BkState::get_subStateOpened() {
  if (!_subStateOpened) _subStateOpened = rt::make<BkSignal1>();
  return _subStateOpened;
}

const rt::Ref<BkSignal1>& BkState::get_subStateClosed() {
  if (!_subStateClosed) _subStateClosed = rt::make<BkSignal1>();
  return _subStateClosed;
}

}  // namespace brindlekit
