/*
 * Turns mouse and touch state into a status, and that status into animation, label look and
 * events. While the button is visible, each update tests the pointers against its cameras; that
 * test may already run the down or over handler, and updateButton then settles up and out.
 * Handlers change the status at once, while the animation follows later in the update. A stage
 * listener can also complete a click outside update. Call construct before use, as it creates the
 * events and that listener; destroy takes both down.
 */
#include "brindlekit/ui/BkTypedButton.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/atlas/BkAtlas.h"
#include "brindlekit/graphics/atlas/BkNode.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/frames/BkImageFrame.h"
#include "brindlekit/graphics/frames/BkTileFrames.h"
#include "brindlekit/input/BkPointer.h"
#include "brindlekit/text/BkText.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "brindlekit/input/mouse/BkMouseButton.h"
#include "brindlekit/input/touch/BkTouch.h"
#include "brindlekit/input/touch/BkTouchManager.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/system/BkSound.h"
#include "brindlekit/ui/BkButtonGraphic.h"
#include "display/Stage.h"
#include "display/events/MouseEvent.h"

namespace brindlekit {

// The callback waits in onClick_ until construct moves it into onUp. An infinite maxInputMovement
// switches off the movement test in checkInput.
BkTypedButton::BkTypedButton(double x, double y, BkButtonEvent::Callback onClick)
    : BkSprite(x, y), maxInputMovement(std::numeric_limits<double>::infinity()), onClick_(std::move(onClick)) {
  // One offset per status value; PRESSED (2) alone moves the label, one pixel down.
  labelOffsets = {BkPoint::get(0, 0), BkPoint::get(0, 0), BkPoint::get(0, 1)};
}

// The stage listener captures this, so it must be gone before the button is; after destroy the
// call does nothing.
BkTypedButton::~BkTypedButton() { stopListeningToStage(); }

void BkTypedButton::construct() {
  BkSprite::construct();
  loadDefaultGraphic();
  onUp = rt::make<BkButtonEvent>(std::move(onClick_));
  onDown = rt::make<BkButtonEvent>();
  onOver = rt::make<BkButtonEvent>();
  onOut = rt::make<BkButtonEvent>();
  set_status(NORMAL);
  scrollFactor->set(0, 0);  // stays where it is on screen
  if (display::Stage* stage = BkG::get_stage()) {
    listenedStage_ = rt::refOf(stage);
    upListener_ = stage->addEventListener(display::MouseEvent::MOUSE_UP, [this](display::Event&) { onUpEventListener(); });
  }
}

void BkTypedButton::stopListeningToStage() {
  if (listenedStage_) listenedStage_->removeEventListener(display::MouseEvent::MOUSE_UP, upListener_);
  listenedStage_ = nullptr;
}

void BkTypedButton::destroy() {
  if (label) {
    // The label shares the button's scroll factor point: the button gives it back.
    if (label->scrollFactor == scrollFactor) label->scrollFactor = nullptr;
    label->destroy();
  }
  set_label(nullptr);
  _spriteLabel = nullptr;
  // Two events may share one sound: it is destroyed once.
  std::vector<BkSound*> destroyedSounds;
  for (rt::Ref<BkButtonEvent>* event : {&onUp, &onDown, &onOver, &onOut}) {
    if (!*event) continue;
    BkSound* sound = (*event)->sound.get();
    // If onUp and onOver share a sound, onUp keeps it for its own destroy and onOver has its
    // reference cleared first.
    if (sound && std::find(destroyedSounds.begin(), destroyedSounds.end(), sound) != destroyedSounds.end()) {
      (*event)->sound = nullptr;
    } else if (sound) {
      destroyedSounds.push_back(sound);
    }
    (*event)->destroy();
    *event = nullptr;
  }
  for (rt::Ref<BkPoint>& offset : labelOffsets) {
    if (offset) offset->put();
  }
  labelOffsets.clear();
  labelAlphas.clear();
  currentInput = nullptr;
  currentInputHold_ = nullptr;
  input.reset();
  stopListeningToStage();
  // The base teardown comes last because the label step above still compares against scrollFactor.
  BkSprite::destroy();
}

// ---------------------------------------------------------------- graphic

void BkTypedButton::loadDefaultGraphic() {
  loadGraphic(std::string(BkButtonGraphic::ASSET), true, BkButtonGraphic::WIDTH, BkButtonGraphic::FRAME_HEIGHT);
}

void BkTypedButton::graphicLoaded() {
  BkSprite::graphicLoaded();
  setupAnimation("normal", NORMAL);
  setupAnimation("highlight", HIGHLIGHT);
  setupAnimation("pressed", PRESSED);
}

void BkTypedButton::setupAnimation(const std::string& name, int32_t frameIndex) {
  if (!animation) return;
  // A graphic with fewer frames repeats its last one: with numFrames 2, PRESSED (2) becomes frame
  // 1; with 1, all three statuses show frame 0.
  frameIndex = std::min(frameIndex, numFrames - 1);
  animation->add(name, {frameIndex});
}

// A status beyond the end of statusAnimations leaves the current animation as it is.
void BkTypedButton::updateStatusAnimation() {
  if (animation && status >= 0 && status < static_cast<int32_t>(statusAnimations.size())) {
    animation->play(std::string_view(statusAnimations[static_cast<size_t>(status)]));
  }
}

// ---------------------------------------------------------------- one update

void BkTypedButton::update(double elapsed) {
  BkSprite::update(elapsed);
  if (visible) {
    updateButton();
    // lastStatus starts at -1, so the first visible update plays an animation even for NORMAL.
    // Several changes within one update play just the final one, and changes made while hidden are
    // caught up once the button is visible.
    if (lastStatus != status) {
      updateStatusAnimation();
      lastStatus = status;
    }
  }
  // Steps the button's own input after the handlers have pressed or released it, and does so even
  // while invisible.
  input.update();
}

// Touches are tested only when the mouse misses. A release of currentInput over the button is a
// click; onUpHandler sets NORMAL, which keeps the out check below from firing as well. A press
// dragged off the button gives no overlap with status PRESSED, and so ends in onOutHandler.
void BkTypedButton::updateButton() {
  bool overlap = checkMouseOverlap();
  if (!overlap) overlap = checkTouchOverlap();
  if (currentInput && currentInput->get_justReleased() && overlap) onUpHandler();
  if (status != NORMAL && (!overlap || (currentInput && currentInput->get_justReleased()))) onOutHandler();
}

// Looping goes on after the first hit because checkInput has side effects: one mouse button may
// merely hover while a later one in the list has just been pressed.
bool BkTypedButton::checkMouseOverlap() {
  if (!BkG::mouse) return false;
  bool overlap = false;
  const BkCameraListRef& cameras = get_cameras();
  if (!cameras) return false;
  for (size_t c = 0; c < cameras->size(); ++c) {
    BkCamera* camera = (*cameras)[c].get();
    for (int32_t id : mouseButtons) {
      BkMouseButton* button = BkMouseButton::getByID(id);
      if (button && checkInput(*BkG::mouse, *button, button->justPressedPosition.get(), camera)) overlap = true;
    }
  }
  return overlap;
}

bool BkTypedButton::checkTouchOverlap() {
  if (!BkG::touches) return false;
  bool overlap = false;
  const BkCameraListRef& cameras = get_cameras();
  if (!cameras) return false;
  for (size_t c = 0; c < cameras->size(); ++c) {
    BkCamera* camera = (*cameras)[c].get();
    for (size_t t = 0; t < BkG::touches->list.size(); ++t) {
      rt::Ref<BkTouch> touch = BkG::touches->list[t];
      if (touch && checkInput(*touch, *touch, touch->justPressedPosition.get(), camera)) overlap = true;
    }
  }
  return overlap;
}

bool BkTypedButton::checkInput(const BkPointer& pointer, IBkInput& pointerInput, const BkPoint* pressPosition,
                               BkCamera* camera) {
  // A drag beyond the limit drops the current input. Pressed at (10, 10) and now at (13, 14), the
  // pointer has moved 5; with a limit of 4, currentInput is cleared and false returned. If nothing
  // else overlaps, updateButton then ends the press through onOutHandler.
  if (!std::isinf(maxInputMovement) && pressPosition) {
    rt::Ref<BkPoint> here = pointer.getScreenPosition(nullptr, BkPoint::get());
    const double distance = std::hypot(here->x() - pressPosition->x(), here->y() - pressPosition->y());
    here->put();
    if (distance > maxInputMovement && &pointerInput == currentInput) {
      currentInput = nullptr;
      currentInputHold_ = nullptr;
      return false;
    }
  }
  pointer.getWorldPosition(camera, _point);
  if (!overlapsPoint(_point, true, camera)) return false;
  updateStatus(pointerInput);
  return true;
}

// A fresh press counts whatever the status, so it can take HIGHLIGHT to PRESSED, and it replaces
// an earlier current input. Otherwise only NORMAL reacts, which keeps onOver from firing again on
// each update while the pointer rests on a highlighted button.
void BkTypedButton::updateStatus(IBkInput& pointerInput) {
  if (pointerInput.get_justPressed()) {
    currentInput = &pointerInput;
    // A touch is an object of its own: hold it while it is the current input.
    currentInputHold_ = rt::refOf(dynamic_cast<rt::Object*>(&pointerInput));
    onDownHandler();
  } else if (status == NORMAL) {
    // A pointer already held when it slides onto the button counts as a press if swiping is
    // allowed. currentInput is left alone, so a pointer pressed elsewhere does not become the
    // current one.
    if (allowSwiping && pointerInput.get_pressed()) {
      onDownHandler();
    } else {
      onOverHandler();
    }
  }
}

// ---------------------------------------------------------------- handlers

void BkTypedButton::onUpHandler() {
  set_status(NORMAL);
  input.release();
  currentInput = nullptr;
  currentInputHold_ = nullptr;
  if (onUp) onUp->fire();
}

void BkTypedButton::onDownHandler() {
  set_status(PRESSED);
  input.press();
  if (onDown) onDown->fire();
}

void BkTypedButton::onOverHandler() {
  // With the mouse disabled there is neither highlight nor event. The status stays NORMAL, so
  // updateStatus can come here again on the next update.
  if (BkG::mouse && !BkG::mouse->enabled) {
    set_status(NORMAL);
    return;
  }
  set_status(HIGHLIGHT);
  if (onOver) onOver->fire();
}

// currentInput is kept, so a held pointer that leaves, returns and is released over the button
// still gives a click.
void BkTypedButton::onOutHandler() {
  set_status(NORMAL);
  input.release();
  if (onOut) onOut->fire();
}

// Completes the click within the stage event instead of waiting for update. The status left by the
// last update stands in for an overlap test. Since onUpHandler clears currentInput and leaves
// PRESSED, whichever of this and updateButton sees the release first keeps the other from firing
// the same click.
void BkTypedButton::onUpEventListener() {
  if (visible && exists && active && status == PRESSED) onUpHandler();
}

// ---------------------------------------------------------------- label

const rt::Ref<BkObject>& BkTypedButton::set_label(const rt::Ref<BkObject>& value) {
  if (value && value->scrollFactor != scrollFactor) {
    // The label scrolls exactly as the button: it shares the button's point.
    if (value->scrollFactor) value->scrollFactor->put();
    value->scrollFactor = scrollFactor;
  }
  label = value;
  // Null for a label that is not a sprite; the position, alpha and draw code then skip it, though
  // it still shares the scroll factor.
  _spriteLabel = dynamic_cast<BkSprite*>(value.get());
  updateLabelPosition();
  return label;
}

// The label's alpha changes here at once, whereas the animation waits until update finds status
// different from lastStatus.
int32_t BkTypedButton::set_status(int32_t value) {
  status = value;
  updateLabelAlpha();
  return status;
}

void BkTypedButton::updateLabelPosition() {
  if (!_spriteLabel || status < 0 || status >= static_cast<int32_t>(labelOffsets.size())) return;
  const BkPoint& offset = *labelOffsets[static_cast<size_t>(status)];
  // With pixelPerfectPosition, a PRESSED button at (10.7, 20.2) puts its label at (10, 21);
  // without it, at (10.7, 21.2).
  const double left = pixelPerfectPosition ? std::floor(x) : x;
  const double top = pixelPerfectPosition ? std::floor(y) : y;
  _spriteLabel->set_x(left + offset.x());
  _spriteLabel->set_y(top + offset.y());
}

void BkTypedButton::updateLabelAlpha() {
  if (_spriteLabel && status >= 0 && status < static_cast<int32_t>(labelAlphas.size())) {
    // At button alpha 0.5, a NORMAL label gets 0.5 * 0.8 = 0.4 and a PRESSED one 0.5 * 0.5 = 0.25.
    // An alpha set on the label directly lasts only until the next call.
    _spriteLabel->set_alpha(alpha * labelAlphas[static_cast<size_t>(status)]);
  }
}

double BkTypedButton::set_x(double value) {
  BkSprite::set_x(value);
  updateLabelPosition();
  return x;
}

double BkTypedButton::set_y(double value) {
  BkSprite::set_y(value);
  updateLabelPosition();
  return y;
}

double BkTypedButton::set_alpha(double value) {
  BkSprite::set_alpha(value);
  updateLabelAlpha();
  return alpha;
}

void BkTypedButton::draw() {
  BkSprite::draw();
  if (_spriteLabel && _spriteLabel->visible) {
    // The button's cameras replace the label's at each draw, so cameras set on the label itself do
    // not last.
    _spriteLabel->set_cameras(get_cameras());
    _spriteLabel->draw();
  }
}

bool BkTypedButton::stampOnAtlas(BkAtlas& atlas) {
  // The button's frames are a grid of its states; they are cut again at the same size.
  auto* tiles = dynamic_cast<BkTileFrames*>(frames.get());
  if (!graphic || !graphic->bitmap || !tiles || !tiles->tileSize) return false;
  rt::Ref<BkNode> node = atlas.addNode(graphic->bitmap, graphic->key);
  if (!node) return false;
  rt::Ref<BkPoint> tileSize = BkPoint::get(tiles->tileSize->x(), tiles->tileSize->y());
  set_frames(node->getTileFrames(tileSize));
  bool result = true;
  // A text label packs its current picture, not one from before its last change.
  if (auto* text = dynamic_cast<BkText*>(_spriteLabel)) text->regenGraphic();
  if (_spriteLabel && _spriteLabel->graphic && _spriteLabel->graphic->bitmap) {
    rt::Ref<BkNode> labelNode = atlas.addNode(_spriteLabel->graphic->bitmap, _spriteLabel->graphic->key);
    // A label that cannot be packed makes the result false, but the button has already switched to
    // its atlas frames and stays on them. Having no label picture to pack is not a failure.
    result = labelNode != nullptr;
    if (labelNode) _spriteLabel->set_frames(labelNode->getImageFrame());
  }
  return result;
}

}  // namespace brindlekit

// ---------------------------------------------------------------- reflection

#include "brindlekit/input/BkInputView.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Error.h"

namespace brindlekit {
namespace {

// An input given by name: an input view (a key, a mouse button) or an object
// that is an input itself (a touch).
IBkInput& inputArg(rt::Args a, size_t i) {
  // A missing argument, or one that is not an object, becomes null here, fails both casts and ends
  // in the error below.
  rt::Object* object = i < a.size() && a[i].isInstance() ? a[i].asInstance().get() : nullptr;
  if (auto* view = dynamic_cast<BkInputView*>(object)) return view->input();
  if (auto* input = dynamic_cast<IBkInput*>(object)) return *input;
  throw rt::Error("Expected an input, not " + (i < a.size() ? a[i].toString() : std::string("nothing")));
}

}  // namespace
}  // namespace brindlekit

namespace brindlekit {

void BkTypedButton::registerClass() {
  // Repeated calls return here, so the class is registered once however many callers ask for it.
  if (rt::ClassRegistry::instance().classOf<BkTypedButton>() != nullptr) return;
  BkSprite::registerClass();
  if (rt::ClassRegistry::instance().classOf<BkButtonEvent>() == nullptr) {
    rt::ClassBuilder<BkButtonEvent>("brindlekit.ui.BkButtonEvent")
        .field<&BkButtonEvent::callback>("callback")
        .field<&BkButtonEvent::sound>("sound")
        .method("fire", [](BkButtonEvent& e, rt::Args) { e.fire(); return rt::Dynamic(); })
        .method("destroy", [](BkButtonEvent& e, rt::Args) { e.destroy(); return rt::Dynamic(); });
  }
  using B = BkTypedButton;
  rt::ClassBuilder<B, BkSprite>("brindlekit.ui.BkTypedButton")
      .property<&B::label, &B::set_label>("label")
      .field<&B::labelOffsets>("labelOffsets")
      .field<&B::labelAlphas>("labelAlphas")
      .field<&B::statusAnimations>("statusAnimations")
      .field<&B::allowSwiping>("allowSwiping")
      .field<&B::mouseButtons>("mouseButtons")
      .field<&B::maxInputMovement>("maxInputMovement")
      .property<&B::status, &B::set_status>("status")
      .field<&B::onUp>("onUp")
      .field<&B::onDown>("onDown")
      .field<&B::onOver>("onOver")
      .field<&B::onOut>("onOut")
      .field<&B::lastStatus>("lastStatus")
      .accessor<&B::get_justReleased>("justReleased")
      .accessor<&B::get_released>("released")
      .accessor<&B::get_pressed>("pressed")
      .accessor<&B::get_justPressed>("justPressed")
      .method("get_justReleased", [](B& b, rt::Args) { return rt::Dynamic(b.get_justReleased()); })
      // Back-pointers kept by the button (the label it owns through `label`,
      // the pointer input its device owns): read-only by name.
      .accessor("_spriteLabel",
                [](rt::Object& o) {
                  BkSprite* label = static_cast<B&>(o)._spriteLabel;
                  return label ? rt::Dynamic(rt::refOf(label)) : rt::Dynamic();
                })
      .accessor("currentInput",
                [](rt::Object& o) {
                  IBkInput* input = static_cast<B&>(o).currentInput;
                  auto* object = dynamic_cast<rt::Object*>(input);
                  return object ? rt::Dynamic(rt::refOf(object)) : rt::Dynamic();
                })
      .method<&B::set_label>("set_label")
      .method<&B::set_status>("set_status")
      .method<&B::set_alpha>("set_alpha")
      .method<&B::set_x>("set_x")
      .method<&B::set_y>("set_y")
      // The button's own state machine, as a view (the button keeps it).
      .accessor("input", [](rt::Object& o) { return BkInputView::of(&static_cast<B&>(o).input); })
      .method("updateButton", [](B& b, rt::Args) { b.updateButton(); return rt::Dynamic(); })
      .method<&B::checkMouseOverlap>("checkMouseOverlap")
      .method<&B::checkTouchOverlap>("checkTouchOverlap")
      .method("updateStatus", [](B& b, rt::Args a) { b.updateStatus(inputArg(a, 0)); return rt::Dynamic(); })
      // (pointer, input, press position, camera): a mouse or a touch, then its input.
      .method("checkInput", [](B& b, rt::Args a) {
        rt::Object* object = !a.empty() && a[0].isInstance() ? a[0].asInstance().get() : nullptr;
        auto* pointer = dynamic_cast<BkPointer*>(object);
        if (!pointer) throw rt::Error("checkInput takes a pointer (the mouse or a touch)");
        // The local reference holds the point for the whole call. checkInput accepts a null
        // position and then skips the movement limit.
        auto position = rt::fromDynamic<rt::Ref<BkPoint>>(a.size() > 2 ? a[2] : rt::Dynamic());
        return rt::Dynamic(b.checkInput(*pointer, inputArg(a, 1), position.get(),
                                        rt::fromDynamic<BkCamera*>(a.size() > 3 ? a[3] : rt::Dynamic())));
      })
      .method("loadDefaultGraphic", [](B& b, rt::Args) { b.loadDefaultGraphic(); return rt::Dynamic(); })
      .method("updateLabelPosition", [](B& b, rt::Args) { b.updateLabelPosition(); return rt::Dynamic(); })
      .method("updateLabelAlpha", [](B& b, rt::Args) { b.updateLabelAlpha(); return rt::Dynamic(); })
      .method("updateStatusAnimation", [](B& b, rt::Args) { b.updateStatusAnimation(); return rt::Dynamic(); })
      .method("setupAnimation", [](B& b, rt::Args a) {
        // Without a numeric second argument the frame is 0, the one used for NORMAL.
        b.setupAnimation(a.empty() ? std::string() : a[0].toString(), a.size() > 1 && a[1].isNumber() ? a[1].toInt() : 0);
        return rt::Dynamic();
      })
      .method("onUpEventListener", [](B& b, rt::Args) { b.onUpEventListener(); return rt::Dynamic(); })
      .method("onUpHandler", [](B& b, rt::Args) { b.onUpHandler(); return rt::Dynamic(); })
      .method("onDownHandler", [](B& b, rt::Args) { b.onDownHandler(); return rt::Dynamic(); })
      .method("onOverHandler", [](B& b, rt::Args) { b.onOverHandler(); return rt::Dynamic(); })
      .method("onOutHandler", [](B& b, rt::Args) { b.onOutHandler(); return rt::Dynamic(); })
      .method("stampOnAtlas", [](B& b, rt::Args a) {
        // A missing argument, or one that is not an object, gives false here, not an error.
        auto atlas = a.empty() || !a[0].isInstance() ? rt::Ref<BkAtlas>() : rt::dynamicCast<BkAtlas>(a[0].asInstance());
        return rt::Dynamic(atlas && b.stampOnAtlas(*atlas));
      });
}

}  // namespace brindlekit
