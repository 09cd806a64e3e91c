#pragma once
// The debugger's "Tools" window and the brain of its editing tools. While
// the debugger is shown it keeps the selection of game objects, a per-frame
// view of the mouse button and of the keys taken from the display list's own
// events, the tools' pointer images, and the red outlines of the selected
// objects. Its owner adds it to the debugger container it is given and calls
// `update` once a frame.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/input/BkPointer.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/debug/Window.h"
#include "brindlekit/system/debug/interaction/tools/Tool.h"
#include "display/events/MouseEvent.h"
#include "runtime/Function.h"

namespace display {
class Graphics;
class KeyboardEvent;
}  // namespace display

namespace brindlekit {

class BkState;

class Interaction : public Window {
 public:
  static constexpr int32_t BUTTON_SPACING_X = 25;
  static constexpr int32_t BUTTON_SPACING_Y = 20;

  explicit Interaction(const rt::Ref<display::Sprite>& container);
  ~Interaction() override;

  rt::Ref<Tool> activeTool;
  rt::Ref<BkGroup> selectedItems;
  rt::Ref<BkPoint> brindlekitPointer;
  bool pointerJustPressed = false;
  bool pointerJustReleased = false;
  bool pointerPressed = false;
  bool shouldDrawItemsSelection = true;
  rt::Ref<display::Sprite> _container;
  rt::Ref<display::Sprite> _customCursor;
  std::vector<rt::Ref<Tool>> _tools;
  int32_t _turn = 2;
  std::unique_ptr<std::map<int32_t, bool>> _keysDown;
  std::unique_ptr<std::map<int32_t, int32_t>> _keysUp;
  bool _wasMouseVisible = false;
  bool _wasUsingSystemCursor = false;
  bool _debuggerInteraction = false;
  std::unique_ptr<BkPointer> _brindlekitPointer;

  void addTool(const rt::Ref<Tool>& tool);
  template <class T>
  T* getTool() const {
    for (const auto& tool : _tools) {
      if (auto* found = dynamic_cast<T*>(tool.get())) return found;
    }
    return nullptr;
  }
  void setActiveTool(const rt::Ref<Tool>& tool);
  int32_t countToolsWithUIButton() const;

  bool isActive() const;
  bool isInUse() const { return isActive() && activeTool; }
  bool keyPressed(int32_t keyCode) const;
  bool keyJustPressed(int32_t keyCode) const;

  void clearSelection();
  void findItemsWithinArea(std::vector<rt::Ref<BkBasic>>& items, const BkTypedGroupBase& members,
                           const BkRect& area) const;
  void findItemsWithinState(std::vector<rt::Ref<BkBasic>>& items, BkState* state, const BkRect& area) const;
  void drawItemsSelection();
  display::Graphics* getDebugGraphics() const;

  void registerCustomCursor(const std::string& name, const rt::Ref<display::BitmapData>& image);
  void updateCustomCursors();
  void setToolsCursorVisibility(bool show);
  void setSystemCursorVisibility(bool show);
  void saveSystemCursorInfo();
  void restoreSystemCursor();

  void updateMouse(const display::MouseEvent& event);
  void handleMouseClick(const display::MouseEvent& event);
  void handleMouseInDebugger(display::MouseEvent& event);
  void handleKeyEvent(const display::KeyboardEvent& event);
  void postDraw();
  void handleDebuggerVisibilityChanged();
  static bool belongsToDebugger(const display::DisplayObject* object);

  void update() override;
  void toggleVisible() override;
  void destroy() override;

 private:
  void listenForTools(display::Stage& stage);

  rt::Ref<rt::Function> postDrawListener_;
  rt::Ref<rt::Function> visibilityListener_;
  rt::Ref<display::Stage> stage_;
  std::vector<std::pair<std::string_view, display::ListenerId>> stageListeners_;
  display::ListenerId containerOver_ = 0;
  display::ListenerId containerOut_ = 0;
  display::ListenerId waitForStage_ = 0;
  rt::Ref<BkRect> hitbox_ = rt::make<BkRect>();
};

}  // namespace brindlekit
