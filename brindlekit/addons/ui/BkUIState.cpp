/*
 * Runs the life of a screen's UI: create builds it, update drives tooltips and delayed rebuilds,
 * and destroy takes it down. The root container is made by createUI, with this state as its event
 * receiver, and filled by the layout loader. Variables set before the container exists wait in
 * _ui_vars and are used up by the next container made. Text comes from the localisation provider,
 * then the fallback, then the flag itself.
 */
#include "brindlekit/addons/ui/BkUIState.h"

#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUICursorPlacement.h"
#include "brindlekit/addons/ui/BkUIScreenLayout.h"
#include "brindlekit/addons/ui/interfaces/IFireTongue.h"
#include "brindlekit/system/scaleModes/BaseScaleMode.h"

namespace brindlekit {

BkUIState::BkUIState(rt::Ref<TransitionData> transIn, rt::Ref<TransitionData> transOut)
    : BkTransitionableState(std::move(transIn), std::move(transOut)) {}

// The order matters: tooltips exist before the layout is built, the cursor is placed once there is
// a container to place it on, and cleanup comes last.
void BkUIState::create() {
  if (static_tongue) _tongue = static_tongue;
  if (_makeCursor) cursor = createCursor();
  tooltips = rt::make<BkUITooltipManager>(this, nullptr);
  buildUI();
  BkUICursorPlacement::place(*this, cursor, _ui);
  tooltips->init();
  BkTransitionableState::create();
  cleanup();
}

void BkUIState::update(double elapsed) {
  BkTransitionableState::update(elapsed);
  if (tooltips) tooltips->update(elapsed);
  if (_reloadState.tick()) reloadUI();
}

void BkUIState::destroy() {
  destroyed = true;
  // The container goes before the tooltips and the base state, while the screen's member list can
  // still be changed.
  BkUIScreenLayout::release(*this, _ui);
  if (tooltips) tooltips->destroy();
  tooltips = nullptr;
  BkTransitionableState::destroy();
}

void BkUIState::onResize(int32_t width, int32_t height) {
  if (!reload_ui_on_resize) return;
  if (BkG::scaleMode) BkG::scaleMode->onMeasure(width, height);
  // The rebuild is left to update instead of running inside the resize call; the scale mode is
  // measured first so the rebuild sees the new size.
  _reloadState.request(1);
}

std::string BkUIState::getText(const std::string& flag, const std::string& context, bool safe) const {
  if (_tongue) return _tongue->get(flag, context, safe);
  if (getTextFallback) return getTextFallback(flag, context, safe);
  return flag;
}

// A variable set on a live container belongs to that container; this class does not carry it over
// to a rebuild.
void BkUIState::setUIVariable(const std::string& key, const std::string& value) {
  if (_ui) {
    _ui->setVariable(key, value);
    return;
  }
  if (!_ui_vars) _ui_vars = std::make_unique<Variables>();
  (*_ui_vars)[key] = value;
}

rt::Ref<BkUI> BkUIState::createUI(pugi::xml_node data, IEventGetter* ptr, BkUI* superIndex, IFireTongue* tongue,
                                  const std::string& liveFilePath) {
  auto ui = rt::make<BkUI>(data, ptr, superIndex, tongue, liveFilePath, _ui_vars.get());
  // The pending variables are freed here, so the container may read them while it is constructed
  // but must not keep the pointer.
  _cleanupUIVars();
  return ui;
}

void BkUIState::buildUI() {
  // The state itself receives the container's events.
  _ui = BkUIScreenLayout::install(*this, _ui, createUI(pugi::xml_node(), this, nullptr, _tongue, ""), getTextFallback,
                                  _xml_id);
}

void BkUIState::cleanup() {
  if (_ui) _ui->cleanup();
}

void BkUIState::reloadUI() {
  buildUI();
  _reloadState.done();
}

void BkUIState::forceFocus(bool give, IBkUIWidget* widget) {
  if (_ui) _ui->set_focus(give ? widget : nullptr);
}

void BkUIState::openSubState(const rt::Ref<BkSubState>& subState) {
  if (cursor && hideCursorOnSubstate && cursor->visible) {
    // Remembers that this state hid the cursor, so closing the substate does not show one that was
    // already hidden.
    _cursorHidden = true;
    cursor->visible = false;
  }
  BkTransitionableState::openSubState(subState);
}

void BkUIState::closeSubState() {
  if (cursor && hideCursorOnSubstate && _cursorHidden) {
    _cursorHidden = false;
    cursor->visible = true;
  }
  BkTransitionableState::closeSubState();
}

rt::Ref<BkUICursor> BkUIState::createCursor() {
  return rt::make<BkUICursor>([this](const std::string& name, IBkUIWidget* widget) { onCursorEvent(name, widget); });
}

void BkUIState::onCursorEvent(const std::string& code, IBkUIWidget* target) {
  // The event's sender is the widget's sprite, or null when the cursor has no target.
  getEvent(code, target ? rt::Dynamic(rt::refOf(&target->widgetSprite())) : rt::Dynamic(), rt::Dynamic());
}

}  // namespace brindlekit
