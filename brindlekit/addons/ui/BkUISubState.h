#pragma once
// The sub-state counterpart of the UI state base: the same layout settings,
// layout hooks and reload after a resize (five updates later), on an engine
// sub-state without transitions.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "brindlekit/BkSubState.h"
#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUICursor.h"
#include "brindlekit/addons/ui/BkUITooltipManager.h"
#include "brindlekit/addons/ui/UIReload.h"
#include "brindlekit/addons/ui/interfaces/IBkUIState.h"
#include "runtime/Dynamic.h"

namespace brindlekit {

class BkUITooltip;

class BkUISubState : public BkSubState, public IBkUIState {
 public:
  using TextFallback = std::function<std::string(const std::string& flag, const std::string& context, bool safe)>;

  bool destroyed = false;
  // The keyboard and gamepad cursor, made in create when _makeCursor is set.
  rt::Ref<BkUICursor> cursor;
  // The screen's hover tooltips, from create until destroy.
  rt::Ref<BkUITooltipManager> tooltips;
  // The screen's root container, once its layout hooks made one.
  rt::Ref<BkUI> _ui;
  bool _makeCursor = false;
  std::string _xml_id;
  bool reload_ui_on_resize = false;
  // The screen's localisation provider; not owned.
  IFireTongue* _tongue = nullptr;
  // A pending rebuild and the updates left before it.
  UIReload _reloadState;
  TextFallback getTextFallback;

  explicit BkUISubState(uint32_t bgColor = 0) : BkSubState(bgColor) {}

  // Reachable by its class path, with its fields and operations.
  static void registerClass();

  void create() override;
  void update(double elapsed) override;
  void destroy() override;
  void onResize(int32_t width, int32_t height) override;

  // Widget events; screens that own widgets override it.
  void getEvent(const std::string& name, const rt::Dynamic& sender, const rt::Dynamic& data,
                const BkUIParams& params = nullptr) override {}
  rt::Dynamic getRequest(const std::string& name, const rt::Dynamic& sender, const rt::Dynamic& data,
                         const BkUIParams& params = nullptr) override {
    return rt::Dynamic();
  }
  // Moves the root container's focus; nothing while the screen has none.
  void forceFocus(bool give, IBkUIWidget* widget) override;
  // As the UI state's: the provider, else the fallback, else the flag.
  std::string getText(const std::string& flag, const std::string& context = "ui", bool safe = true) const;
  // Called when one of the sub-state's tooltips shows; sub-states may react.
  virtual void onShowTooltip(BkUITooltip* tooltip) {}
  // Pins (0, 0) or scrolls the root container and every member of it.
  void forceScrollFactor(double x, double y);
  void reloadUI();
  rt::Ref<BkUI> createUI(pugi::xml_node data = {}, IEventGetter* ptr = nullptr, BkUI* superIndex = nullptr,
                         IFireTongue* tongue = nullptr, const std::string& liveFilePath = "");
  void loadUIFromData(pugi::xml_node data) { _ui->load(data); }

 protected:
  virtual void buildUI();
  virtual void cleanup();
};

}  // namespace brindlekit
