/*
 * Runs the debugger's tool window: it keeps the tools, decides which one is active, and gives them
 * pointer, key and selection state. Stage listeners record input as it arrives; update then lets
 * each tool read it and clears the one-turn flags. After the game has drawn, postDraw lets the
 * tools draw and outlines the selected items. The code also switches between system cursor, game
 * cursor and tool cursors, saving the game's settings when the debugger opens and restoring them
 * when it closes. destroy undoes the listeners, which hold a bare pointer to this window.
 */
#include "brindlekit/system/debug/interaction/Interaction.h"

#include <algorithm>
#include <cmath>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkState.h"
#include "brindlekit/BkSubState.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "brindlekit/system/debug/BkDebugger.h"
#include "brindlekit/system/debug/DebuggerGraphic.h"
#include "brindlekit/system/debug/interaction/DebugDrawing.h"
#include "brindlekit/system/debug/interaction/tools/Eraser.h"
#include "brindlekit/system/debug/interaction/tools/Mover.h"
#include "brindlekit/system/debug/interaction/tools/Pointer.h"
#include "brindlekit/system/debug/interaction/tools/Transform.h"
#include "brindlekit/system/frontEnds/DebuggerFrontEnd.h"
#include "brindlekit/system/frontEnds/SignalFrontEnd.h"
#include "brindlekit/system/scaleModes/BaseScaleMode.h"
#include "brindlekit/system/ui/BkSystemButton.h"
#include "display/Bitmap.h"
#include "display/Lib.h"
#include "display/PointerTarget.h"
#include "display/events/KeyboardEvent.h"

namespace brindlekit {

namespace {

// A missing or zero scale counts as 1, because the callers divide by the result.
double gameScaleX() { return BkG::scaleMode && BkG::scaleMode->scale->x() != 0 ? BkG::scaleMode->scale->x() : 1.0; }
double gameScaleY() { return BkG::scaleMode && BkG::scaleMode->scale->y() != 0 ? BkG::scaleMode->scale->y() : 1.0; }

int32_t truncatedPixels(double value) {
  // The value is clamped before the cast, since converting a double that does not fit is
  // undefined. The fraction is cut toward zero, so -3.7 gives -3; infinities and NaN give 0.
  return std::isfinite(value) ? static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0)) : 0;
}

rt::Ref<rt::Function> listener(std::function<void()> body) {
  return rt::Function::closure([body = std::move(body)](rt::Args) {
    body();
    return rt::Dynamic();
  });
}

void setSystemCursor(bool value) {
  if (BkG::mouse) BkG::mouse->set_useSystemCursor(value);
}

}  // namespace

Interaction::Interaction(const rt::Ref<display::Sprite>& container)
    : Window("Tools", rt::make<GraphicInteractive>(0, 0), 40, 25, false) {
  _brindlekitPointer = std::make_unique<BkPointer>();
  _keysUp = std::make_unique<std::map<int32_t, int32_t>>();
  _keysDown = std::make_unique<std::map<int32_t, bool>>();
  brindlekitPointer = rt::make<BkPoint>();
  selectedItems = rt::make<BkGroup>();
  reposition(2, 100);
  _container = container;
  // The cursor layer has to exist before the tools are added: registerCustomCursor does nothing
  // without it.
  _customCursor = rt::make<display::Sprite>();
  // The layer follows the pointer, so it must not receive mouse events itself, or it would take
  // them from what lies beneath.
  _customCursor->mouseEnabled = false;
  _customCursor->mouseChildren = false;
  if (_container) _container->addChild(_customCursor);
  addTool(rt::make<Pointer>());
  addTool(rt::make<Mover>());
  addTool(rt::make<Eraser>());
  addTool(rt::make<Transform>());
  // Both listeners are kept in members because destroy has to hand the same objects back to remove
  // them.
  postDrawListener_ = listener([this] { postDraw(); });
  visibilityListener_ = listener([this] { handleDebuggerVisibilityChanged(); });
  if (BkG::signals) BkG::signals->postDraw->add(postDrawListener_);
  if (BkG::debugger) BkG::debugger->visibilityChanged->add(visibilityListener_);
  if (display::Stage* onStage = display::Lib::current ? display::Lib::current->stage() : nullptr) {
    listenForTools(*onStage);
  } else {
    // Made before the stage exists: listen once the window reaches it.
    waitForStage_ = addEventListener(display::Event::ENTER_FRAME, [this](display::Event&) {
      if (!stage()) return;
      removeEventListener(display::Event::ENTER_FRAME, waitForStage_);
      listenForTools(*stage());
    });
  }
  if (_container) {
    auto inDebugger = [this](display::Event& event) { handleMouseInDebugger(static_cast<display::MouseEvent&>(event)); };
    containerOver_ = _container->addEventListener(display::PointerTarget::MOUSE_OVER, inDebugger);
    containerOut_ = _container->addEventListener(display::PointerTarget::MOUSE_OUT, inDebugger);
  }
}

Interaction::~Interaction() {
  // destroy clears postDrawListener_, so a set listener means that the window has not been
  // destroyed yet.
  if (postDrawListener_) destroy();
}

void Interaction::listenForTools(display::Stage& onStage) {
  // The stage and the listener ids are remembered so that destroy can remove them from the same
  // stage, even if the window has left it by then.
  stage_ = rt::refOf(&onStage);
  auto mouse = [this](void (Interaction::*handler)(const display::MouseEvent&)) {
    return [this, handler](display::Event& event) { (this->*handler)(static_cast<display::MouseEvent&>(event)); };
  };
  auto keys = [this](display::Event& event) { handleKeyEvent(static_cast<display::KeyboardEvent&>(event)); };
  stageListeners_ = {
      {display::MouseEvent::MOUSE_MOVE, onStage.addEventListener(display::MouseEvent::MOUSE_MOVE, mouse(&Interaction::updateMouse))},
      {display::MouseEvent::MOUSE_DOWN, onStage.addEventListener(display::MouseEvent::MOUSE_DOWN, mouse(&Interaction::handleMouseClick))},
      {display::MouseEvent::MOUSE_UP, onStage.addEventListener(display::MouseEvent::MOUSE_UP, mouse(&Interaction::handleMouseClick))},
      {display::KeyboardEvent::KEY_DOWN, onStage.addEventListener(display::KeyboardEvent::KEY_DOWN, keys)},
      {display::KeyboardEvent::KEY_UP, onStage.addEventListener(display::KeyboardEvent::KEY_UP, keys)},
  };
}

void Interaction::addTool(const rt::Ref<Tool>& tool) {
  tool->init(*this);
  _tools.push_back(tool);
  // A tool without a button is still updated and drawn; it just takes no place in the window.
  if (!tool->button) return;
  const int32_t count = countToolsWithUIButton();
  const int32_t lines = static_cast<int32_t>(std::ceil(count * 0.5));
  // Buttons fill two columns, and the count already includes this tool. The third gives 2 lines
  // and slot 3 / 2 = 1, the first column of line two; the fourth gives slot 2 on the same line.
  // The count is at least 1 here, so lines is never 0.
  const int32_t slot = count / lines;
  tool->button->setX(slot * BUTTON_SPACING_X - 15);
  tool->button->setY(lines * BUTTON_SPACING_Y);
  addChild(tool->button);
  resize(std::min(count, 2) * BUTTON_SPACING_X + 10, lines * 25 + 10);
}

void Interaction::setActiveTool(const rt::Ref<Tool>& tool) {
  // The argument may be a reference to activeTool itself, so a copy is taken before that member
  // changes.
  rt::Ref<Tool> chosen = tool;
  if (activeTool) {
    rt::Ref<Tool> previous = activeTool;
    previous->deactivate();
    // Toggled is the resting look here: a button gets true when its tool stops and false when it
    // starts.
    if (previous->button) previous->button->set_toggled(true);
  }
  // Choosing the tool that is already active switches it off.
  if (chosen == activeTool) chosen = nullptr;
  // activeTool is set before activate runs, so a tool that calls back into this method from there
  // finds itself as the active one.
  activeTool = chosen;
  if (!activeTool) {
    setSystemCursorVisibility(true);
  } else {
    setToolsCursorVisibility(true);
    if (activeTool->button) activeTool->button->set_toggled(false);
    activeTool->activate();
    // The tool may have switched itself off again (the eraser does).
    if (activeTool) updateCustomCursors();
    else setSystemCursor(true);
  }
  // The game's mouse is disabled while isInUse() holds, so clicks meant for a tool do not also act
  // in the game.
  if (BkG::mouse) BkG::mouse->enabled = !isInUse();
}

int32_t Interaction::countToolsWithUIButton() const {
  return static_cast<int32_t>(std::count_if(_tools.begin(), _tools.end(), [](const auto& t) { return t->button; }));
}

bool Interaction::isActive() const { return BkG::debugger && BkG::debugger->visible && visible(); }

bool Interaction::keyPressed(int32_t keyCode) const {
  if (!_keysDown) return false;
  auto found = _keysDown->find(keyCode);
  return found != _keysDown->end() && found->second;
}

bool Interaction::keyJustPressed(int32_t keyCode) const {
  if (!_keysUp) return false;
  auto found = _keysUp->find(keyCode);
  // Works from the time of release: a key let go in turn 7 is stored as 7, gives 0 during that
  // turn's update and 1 in turn 8, the only turn in which this is true for that release.
  return _turn - (found == _keysUp->end() ? 0 : found->second) == 1;
}

void Interaction::clearSelection() {
  if (selectedItems) selectedItems->clear();
}

void Interaction::findItemsWithinArea(std::vector<rt::Ref<BkBasic>>& items, const BkTypedGroupBase& group,
                                      const BkRect& area) const {
  const auto& members = group.members;
  if (!members) return;
  // Members are visited from last to first, and the contents of a group are added at the group's
  // own place in that order.
  for (size_t i = members->size(); i-- > 0;) {
    // The size is checked again in case the list became shorter during the loop.
    if (i >= members->size()) continue;
    const rt::Ref<BkBasic> member = (*members)[i];
    // Skipping a hidden or non-existing group skips everything inside it as well.
    if (!member || !member->visible || !member->exists) continue;
    if (const BkTypedGroupBase* inner = BkTypedGroupBase::resolveGroup(member.get())) {
      findItemsWithinArea(items, *inner, area);
      continue;
    }
    auto* sprite = dynamic_cast<BkSprite*>(member.get());
    if (!sprite) continue;
    // One rectangle, hitbox_, is reused for each sprite, so its values hold only until the next
    // call.
    sprite->getHitbox(hitbox_);
    // Edges that merely touch do not count: a hitbox from 0 to 10 misses an area starting at 10.
    // An area of zero size still matches when it lies strictly inside, as a point at 5 does.
    const bool overlaps = hitbox_->x + hitbox_->width > area.x && area.x + area.width > hitbox_->x &&
                          hitbox_->y + hitbox_->height > area.y && area.y + area.height > hitbox_->y;
    if (overlaps) items.push_back(member);
  }
}

void Interaction::findItemsWithinState(std::vector<rt::Ref<BkBasic>>& items, BkState* state,
                                       const BkRect& area) const {
  // The state's own items come first, then those of its substate, and so on down the chain.
  for (BkState* s = state; s; s = s->subState.get()) findItemsWithinArea(items, *s, area);
}

display::Graphics* Interaction::getDebugGraphics() const { return DebugDrawing::begin(); }

void Interaction::drawItemsSelection() {
  // This clears the shared surface, so whatever was drawn there before must already have been
  // committed.
  display::Graphics* gfx = getDebugGraphics();
  if (!gfx || !BkG::camera) return;
  const auto& members = selectedItems->members;
  for (size_t i = 0; members && i < members->size(); ++i) {
    auto* object = dynamic_cast<BkObject*>((*members)[i].get());
    if (!object || !object->scrollFactor || !object->isOnScreen()) continue;
    gfx->lineStyle(0.9, 0xFF0000);
    // World positions become positions in the camera's buffer by taking off the scroll: x 500 with
    // a scroll of 300 is drawn at 200.
    gfx->drawRect(object->x - BkG::camera->scroll->x(), object->y - BkG::camera->scroll->y(), object->get_width(),
                  object->get_height());
  }
  DebugDrawing::commit();
}

void Interaction::registerCustomCursor(const std::string& name, const rt::Ref<display::BitmapData>& image) {
  if (!image || !_customCursor) return;
  auto holder = rt::make<display::Sprite>();
  // The image stays hidden until updateCustomCursors finds this name in use, so the name must
  // equal the tool's name or its cursorInUse.
  holder->setVisible(false);
  holder->setName(name);
  holder->addChild(rt::make<display::Bitmap>(image));
  _customCursor->addChild(holder);
}

void Interaction::updateCustomCursors() {
  // Over the debugger's own windows the system cursor is shown even while a tool is active.
  if (!activeTool || _debuggerInteraction || !activeTool->cursor) {
    setSystemCursor(true);
    return;
  }
  const std::string& name = activeTool->cursorInUse.empty() ? activeTool->getName() : activeTool->cursorInUse;
  // cursorInUse, when set, takes the place of the tool's name, which lets one tool switch between
  // several images. Images with any other name are hidden.
  for (const auto& child : _customCursor->children()) child->setVisible(child->name() == name);
  if (BkG::mouse && BkG::mouse->visible) BkG::mouse->set_visible(false);
}

void Interaction::setToolsCursorVisibility(bool show) {
  // The system cursor goes off for either value; `show` decides only about the tool cursors.
  // Hiding also hides each image, so none reappears with the layer until it is chosen again.
  setSystemCursor(false);
  if (!_customCursor) return;
  _customCursor->setVisible(show);
  if (show) return;
  for (const auto& child : _customCursor->children()) child->setVisible(false);
}

void Interaction::setSystemCursorVisibility(bool show) {
  setSystemCursor(show);
  // The two kinds of cursor exclude each other here: showing one hides the other.
  if (_customCursor) _customCursor->setVisible(!show);
}

void Interaction::saveSystemCursorInfo() {
  if (!BkG::mouse) return;
  // Taken when the debugger opens, before a tool changes these settings; restoreSystemCursor puts
  // them back.
  _wasMouseVisible = BkG::mouse->visible;
  _wasUsingSystemCursor = BkG::mouse->useSystemCursor;
}

void Interaction::restoreSystemCursor() {
  if (BkG::mouse) {
    BkG::mouse->set_useSystemCursor(_wasUsingSystemCursor);
    BkG::mouse->set_visible(_wasMouseVisible);
  }
  if (_customCursor) _customCursor->setVisible(false);
}

void Interaction::updateMouse(const display::MouseEvent& event) {
  double offsetX = 0, offsetY = 0;
  if (activeTool && activeTool->cursor) {
    // Half the cursor's size in game pixels: an image 16 wide at a scale of 2 gives 4. The same
    // offset is added to the drawn cursor and to the point the tools read.
    offsetX = activeTool->cursor->width() / gameScaleX() * 0.5;
    offsetY = activeTool->cursor->height() / gameScaleY() * 0.5;
  }
  if (_customCursor) {
    _customCursor->setX(event.stageX + offsetX);
    _customCursor->setY(event.stageY + offsetY);
  }
  // Stage coordinates are divided by the game's scale, so stageX 300 at a scale of 2 becomes 150.
  // updatePositions must follow, since the x and y read after it depend on these fields.
  _brindlekitPointer->_globalScreenX = truncatedPixels(event.stageX / gameScaleX());
  _brindlekitPointer->_globalScreenY = truncatedPixels(event.stageY / gameScaleY());
  _brindlekitPointer->updatePositions();
  brindlekitPointer->set(_brindlekitPointer->x + offsetX, _brindlekitPointer->y + offsetY);
}

void Interaction::handleMouseClick(const display::MouseEvent& event) {
  const bool down = event.type() == display::MouseEvent::MOUSE_DOWN;
  // Only presses on the debugger are ignored. A release counts wherever it happens, or a drag that
  // ends over a debugger window would leave pointerPressed set.
  if (down && belongsToDebugger(dynamic_cast<const display::DisplayObject*>(event.target()))) return;
  pointerJustPressed = down;
  pointerJustReleased = event.type() == display::MouseEvent::MOUSE_UP;
  if (pointerJustPressed) pointerPressed = true;
  else if (pointerJustReleased) pointerPressed = false;
}

void Interaction::handleMouseInDebugger(display::MouseEvent& event) {
  if (!isActive()) return;
  // updateCustomCursors reads this flag to bring back the system cursor over the debugger.
  if (event.type() == display::PointerTarget::MOUSE_OVER) _debuggerInteraction = true;
  else if (event.type() == display::PointerTarget::MOUSE_OUT) _debuggerInteraction = false;
  event.stopPropagation();
}

void Interaction::handleKeyEvent(const display::KeyboardEvent& event) {
  // Both maps are gone after destroy.
  if (!_keysDown || !_keysUp) return;
  const auto code = static_cast<int32_t>(event.keyCode);
  if (event.type() == display::KeyboardEvent::KEY_DOWN) {
    (*_keysDown)[code] = true;
  } else if (event.type() == display::KeyboardEvent::KEY_UP) {
    (*_keysDown)[code] = false;
    (*_keysUp)[code] = _turn;
  }
}

void Interaction::postDraw() {
  if (!isActive()) return;
  for (const auto& tool : _tools) tool->draw();
  // The selection comes after the tools: each drawing starts by clearing the shared surface, and
  // this one commits its own result.
  if (shouldDrawItemsSelection) drawItemsSelection();
}

void Interaction::handleDebuggerVisibilityChanged() {
  if (BkG::debugger && BkG::debugger->visible) saveSystemCursorInfo();
  else restoreSystemCursor();
}

bool Interaction::belongsToDebugger(const display::DisplayObject* object) {
  // The search begins with the object itself and climbs through its parents; null gives false.
  for (; object; object = object->parent()) {
    if (dynamic_cast<const BkDebugger*>(object)) return true;
  }
  return false;
}

void Interaction::update() {
  if (!isActive()) return;
  updateCustomCursors();
  // The list is indexed and its size read anew each time, and the tool is held by its own
  // reference, so a tool that changes the list from its update does not break the loop.
  for (size_t i = 0; i < _tools.size(); ++i) {
    rt::Ref<Tool> tool = _tools[i];
    tool->update();
  }
  // The turn advances and the flags are cleared only after the tools have run, so each of them
  // sees the same press or release. While the window is inactive the turn count stands still.
  ++_turn;
  pointerJustPressed = pointerJustReleased = false;
}

void Interaction::toggleVisible() {
  Window::toggleVisible();
  if (visible()) return;
  // Dropping the tool turns the system cursor on; the restore that follows must come second, so
  // that the game's saved settings win.
  setActiveTool(nullptr);
  restoreSystemCursor();
}

void Interaction::destroy() {
  if (BkG::signals && postDrawListener_) BkG::signals->postDraw->remove(postDrawListener_);
  if (BkG::debugger && visibilityListener_) BkG::debugger->visibilityChanged->remove(visibilityListener_);
  postDrawListener_ = visibilityListener_ = nullptr;
  if (stage_) {
    for (const auto& [type, id] : stageListeners_) stage_->removeEventListener(type, id);
    stage_ = nullptr;
  }
  stageListeners_.clear();
  removeEventListener(display::Event::ENTER_FRAME, waitForStage_);
  if (_container) {
    _container->removeEventListener(display::PointerTarget::MOUSE_OVER, containerOver_);
    _container->removeEventListener(display::PointerTarget::MOUSE_OUT, containerOut_);
    // The container usually holds this window: let go of it, or neither is freed.
    _container = nullptr;
  }
  if (_customCursor) {
    // The layer was added to the container as a separate child, so it has to be taken out on its
    // own.
    if (display::DisplayObjectContainer* holder = _customCursor->parent()) holder->removeChild(_customCursor);
    _customCursor = nullptr;
  }
  // Tools are destroyed while the selection and the pointer still exist, and those are released
  // afterwards.
  for (const auto& tool : _tools) tool->destroy();
  _tools.clear();
  activeTool = nullptr;
  if (selectedItems) selectedItems->destroy();
  selectedItems = nullptr;
  brindlekitPointer = nullptr;
  _keysDown.reset();
  _keysUp.reset();
}

}  // namespace brindlekit
