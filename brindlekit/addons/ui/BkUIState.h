#pragma once
// The state base every screen builds on: a transitionable state that is
// also the receiver of its UI widgets' events (getEvent). It keeps the
// screen's layout settings (the layout id, pending layout variables, the
// reload after a window resize) and calls the layout hooks at the points a
// screen's UI is built, rebuilt and cleaned up.
//
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "brindlekit/addons/transition/BkTransitionableState.h"
#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUICursor.h"
#include "brindlekit/addons/ui/BkUITooltipManager.h"
#include "brindlekit/addons/ui/UIReload.h"
#include "brindlekit/addons/ui/interfaces/IBkUIState.h"
#include "runtime/Dynamic.h"

namespace brindlekit {

class BkUITooltip;

class BkUIState : public BkTransitionableState, public IBkUIState {
 public:
  using TextFallback = std::function<std::string(const std::string& flag, const std::string& context, bool safe)>;
  using Variables = std::map<std::string, std::string>;

  // A localisation provider shared by every UI screen; when set, each screen
  // takes it as its own in create. Not owned.
  static inline IFireTongue* static_tongue = nullptr;

  bool destroyed = false;
  // The keyboard and gamepad cursor, made in create when _makeCursor is set.
  rt::Ref<BkUICursor> cursor;
  // The screen's hover tooltips, from create until destroy.
  rt::Ref<BkUITooltipManager> tooltips;
  // The screen's root container, once its layout hooks made one.
  rt::Ref<BkUI> _ui;
  bool hideCursorOnSubstate = false;
  bool _cursorHidden = false;
  std::string _xml_id;
  bool _makeCursor = false;
  std::unique_ptr<Variables> _ui_vars;
  bool reload_ui_on_resize = false;
  // The screen's localisation provider; not owned.
  IFireTongue* _tongue = nullptr;
  // A pending rebuild and the updates left before it.
  UIReload _reloadState;
  TextFallback getTextFallback;

  explicit BkUIState(rt::Ref<TransitionData> transIn = nullptr, rt::Ref<TransitionData> transOut = nullptr);
  // Access by name (the transitionable state first). Idempotent.
  static void registerClass();

  void create() override;
  void update(double elapsed) override;
  void destroy() override;
  void onResize(int32_t width, int32_t height) override;
  void openSubState(const rt::Ref<BkSubState>& subState) override;
  void closeSubState() override;

  // Widget events; screens that own widgets override it.
  void getEvent(const std::string& name, const rt::Dynamic& sender, const rt::Dynamic& data,
                const BkUIParams& params = nullptr) override {}
  rt::Dynamic getRequest(const std::string& name, const rt::Dynamic& sender, const rt::Dynamic& data,
                         const BkUIParams& params = nullptr) override {
    return rt::Dynamic();
  }
  // Moves the root container's focus; nothing while the screen has none.
  void forceFocus(bool give, IBkUIWidget* widget) override;
  // The localisation provider's text when the screen has one, else the
  // fallback's, else the flag itself.
  std::string getText(const std::string& flag, const std::string& context = "ui", bool safe = true) const;
  // Called when one of the screen's tooltips shows; screens may react.
  virtual void onShowTooltip(BkUITooltip* tooltip) {}
  // The cursor's reports reach the screen as widget events without data.
  void onCursorEvent(const std::string& code, IBkUIWidget* target);
  rt::Ref<BkUICursor> createCursor();
  void resizeScreen(int32_t width, int32_t height) {}
  // Sets a variable of the root container; before it exists the variable
  // waits in _ui_vars and the container made by create starts with it.
  void setUIVariable(const std::string& key, const std::string& value);
  rt::Ref<BkUI> createUI(pugi::xml_node data = {}, IEventGetter* ptr = nullptr, BkUI* superIndex = nullptr,
                         IFireTongue* tongue = nullptr, const std::string& liveFilePath = "");
  void loadUIFromData(pugi::xml_node data) { _ui->load(data); }
  void _cleanupUIVars() { _ui_vars = nullptr; }
  void reloadUI();

 protected:
  // The layout hooks. buildUI (re)builds the screen's root container from
  // the layout named by _xml_id (none when empty) with the pending
  // variables; cleanup releases the pictures the layout marked for release.
  virtual void buildUI();
  virtual void cleanup();
};

}  // namespace brindlekit
