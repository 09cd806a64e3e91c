/*
 * Runs a UI sub-state from creation to teardown: create picks up the shared localisation provider,
 * builds the root container and places the cursor, then update drives tooltips and any pending
 * rebuild. A resize only requests a rebuild, which update carries out later through reloadUI.
 * Rebuilding passes the old container to the layout installer along with its replacement.
 */
#include "brindlekit/addons/ui/BkUISubState.h"

#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUICursorPlacement.h"
#include "brindlekit/addons/ui/BkUIScreenLayout.h"
#include "brindlekit/addons/ui/BkUIState.h"
#include "brindlekit/addons/ui/interfaces/IFireTongue.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/system/scaleModes/BaseScaleMode.h"

namespace brindlekit {

namespace {
constexpr int32_t kReloadDelay = 5;
}

void BkUISubState::create() {
  // Must precede buildUI, which hands _tongue to the new container.
  if (BkUIState::static_tongue) _tongue = BkUIState::static_tongue;
  if (_makeCursor) cursor = rt::make<BkUICursor>(nullptr);
  tooltips = rt::make<BkUITooltipManager>(nullptr, this);
  buildUI();
  BkUICursorPlacement::place(*this, cursor, _ui);
  // A sub-state is worked with the mouse: the pointer shows.
  if (BkG::mouse) BkG::mouse->visible = true;
  tooltips->init();
  BkSubState::create();
  // Runs last, so a parent UI state's choice replaces a value set during create.
  cleanup();
  // A sub-state follows its screen's choice of rebuilding after a resize.
  if (auto* parent = dynamic_cast<BkUIState*>(_parentState)) reload_ui_on_resize = parent->reload_ui_on_resize;
}

void BkUISubState::update(double elapsed) {
  BkSubState::update(elapsed);
  if (tooltips) tooltips->update(elapsed);
  // The countdown advances once per update, so the delay is measured in updates and not in
  // seconds.
  if (_reloadState.tick()) reloadUI();
}

void BkUISubState::destroy() {
  destroyed = true;
  if (tooltips) tooltips->destroy();
  tooltips = nullptr;
  BkUIScreenLayout::release(*this, _ui);
  BkSubState::destroy();
}

void BkUISubState::onResize(int32_t width, int32_t height) {
  if (!reload_ui_on_resize) return;
  if (BkG::scaleMode) BkG::scaleMode->onMeasure(width, height);
  _reloadState.request(kReloadDelay);
}

std::string BkUISubState::getText(const std::string& flag, const std::string& context, bool safe) const {
  if (_tongue) return _tongue->get(flag, context, safe);
  if (getTextFallback) return getTextFallback(flag, context, safe);
  return flag;
}

void BkUISubState::forceScrollFactor(double x, double y) {
  if (!_ui) return;
  _ui->setScrollFactor(x, y);
  if (_ui->scrollFactor) _ui->scrollFactor->set(x, y);
}

void BkUISubState::reloadUI() {
  buildUI();
  // Clears the request only after the new container is in place.
  _reloadState.done();
}

rt::Ref<BkUI> BkUISubState::createUI(pugi::xml_node data, IEventGetter* ptr, BkUI* superIndex, IFireTongue* tongue,
                                     const std::string& liveFilePath) {
  return rt::make<BkUI>(data, ptr, superIndex, tongue, liveFilePath);
}

void BkUISubState::buildUI() {
  // The state itself receives the container's events.
  _ui = BkUIScreenLayout::install(*this, _ui, createUI(pugi::xml_node(), this, nullptr, _tongue, ""), getTextFallback,
                                  _xml_id);
}

void BkUISubState::cleanup() {
  if (_ui) _ui->cleanup();
}

void BkUISubState::forceFocus(bool give, IBkUIWidget* widget) {
  // With give false the focus is cleared, whichever widget was passed.
  if (_ui) _ui->set_focus(give ? widget : nullptr);
}

}  // namespace brindlekit
