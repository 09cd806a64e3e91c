#pragma once
// The engine's clickable sprite. It shows one of three looks (normal,
// highlighted, pressed) from a three-frame graphic, watches the pointers over
// it every update, keeps a status, positions, fades and draws an optional
// label on top of itself, and fires four events: over, down, up (the click)
// and out.
//
// The label is any object; only a sprite label is positioned, faded and
// drawn. The text and sprite buttons give it a type. The status animation,
// the per-frame logic and the four handlers are virtual so that the UI
// toolkit's buttons can replace them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/BkSprite.h"
#include "brindlekit/input/BkInput.h"
#include "brindlekit/input/IBkInput.h"
#include "brindlekit/ui/BkButtonEvent.h"
#include "display/events/EventDispatcher.h"

namespace display {
class Stage;
}

namespace brindlekit {

class BkAtlas;
class BkPointer;

class BkTypedButton : public BkSprite, public IBkInput {
 public:
  static constexpr int32_t NORMAL = 0;
  static constexpr int32_t HIGHLIGHT = 1;
  static constexpr int32_t PRESSED = 2;

  explicit BkTypedButton(double x = 0, double y = 0, BkButtonEvent::Callback onClick = nullptr);
  ~BkTypedButton() override;
  static void registerClass();
  void construct() override;
  void destroy() override;
  void update(double elapsed) override;
  void draw() override;
  // Packs the button's and the label's pictures into a runtime atlas and switches both
  // to frames cut from it; false when either cannot be packed.
  bool stampOnAtlas(BkAtlas& atlas);
  double set_x(double value) override;
  double set_y(double value) override;
  void graphicLoaded() override;
  double set_alpha(double value) override;

  virtual void loadDefaultGraphic();
  virtual void updateStatusAnimation();
  virtual void updateButton();
  virtual void onUpHandler();
  virtual void onDownHandler();
  virtual void onOverHandler();
  virtual void onOutHandler();

  void setupAnimation(const std::string& name, int32_t frameIndex);
  bool checkMouseOverlap();
  bool checkTouchOverlap();
  bool checkInput(const BkPointer& pointer, IBkInput& input, const BkPoint* pressPosition, BkCamera* camera);
  void updateStatus(IBkInput& input);
  void updateLabelPosition();
  void updateLabelAlpha();
  // The stage's release of the left mouse button.
  void onUpEventListener();

  const rt::Ref<BkObject>& set_label(const rt::Ref<BkObject>& value);
  int32_t set_status(int32_t value);

  bool get_justReleased() const override { return input.get_justReleased(); }
  bool get_released() const override { return input.get_released(); }
  bool get_pressed() const override { return input.get_pressed(); }
  bool get_justPressed() const override { return input.get_justPressed(); }

  rt::Ref<BkObject> label;
  std::vector<rt::Ref<BkPoint>> labelOffsets;
  std::vector<double> labelAlphas = {0.8, 1.0, 0.5};
  std::vector<std::string> statusAnimations = {"normal", "highlight", "pressed"};
  bool allowSwiping = true;
  std::vector<int32_t> mouseButtons = {-1};
  double maxInputMovement;
  int32_t status = NORMAL;
  rt::Ref<BkButtonEvent> onUp;
  rt::Ref<BkButtonEvent> onDown;
  rt::Ref<BkButtonEvent> onOver;
  rt::Ref<BkButtonEvent> onOut;
  BkSprite* _spriteLabel = nullptr;  // the label when it is a sprite; owned through `label`
  BkInput input{0};
  IBkInput* currentInput = nullptr;  // a pointer input owned by its device
  int32_t lastStatus = -1;

 private:
  void stopListeningToStage();

  BkButtonEvent::Callback onClick_;
  rt::Ref<rt::Object> currentInputHold_;
  rt::Ref<display::Stage> listenedStage_;
  display::ListenerId upListener_ = 0;
};

}  // namespace brindlekit
