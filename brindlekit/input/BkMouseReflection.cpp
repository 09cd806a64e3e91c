// The mouse, its buttons' state tests and the swipes reached by name: scripts
// and layouts read `mouse.justPressed`, `mouse.x` and set `mouse.visible`.
// A plain pointer is registered as the pointer class itself.
#include "brindlekit/input/BkInputView.h"
#include "brindlekit/input/BkPointerMembers.h"
#include "brindlekit/input/BkPointerObject.h"
#include "brindlekit/input/BkSwipe.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "brindlekit/system/replay/MouseRecord.h"
#include "display/Bitmap.h"
#include "display/BitmapData.h"
#include "display/Sprite.h"
#include "brindlekit/input/mouse/BkMouseButtonView.h"
#include "runtime/ClassBuilder.h"

namespace brindlekit {

namespace {

// The bindings have to return a Dynamic, so those around native calls without a result hand back
// this empty one.
rt::Dynamic none() { return rt::Dynamic(); }
// A missing argument counts as 0, which lets scripts leave out trailing numbers; one that is
// present goes through fromDynamic whatever its type.
int32_t intArg(rt::Args a, size_t i) { return i < a.size() ? rt::fromDynamic<int32_t>(a[i]) : 0; }

// Members with a setter, such as visible, are bound as properties so that a write by name runs
// set_visible instead of just storing the flag. The state tests are given a getter and no setter,
// because they are worked out from the buttons. The quoted names are what scripts depend on, so
// renaming a C++ member must leave them as they are.
void registerMouse() {
  using M = BkMouse;
  rt::ClassBuilder<M> builder("brindlekit.input.mouse.BkMouse");
  // Adds the members a mouse shares with a plain pointer; registerPointer makes the same call, so
  // a change there reaches both classes.
  pointer_members::add(builder);
  builder.field<&M::enabled>("enabled")
      .field<&M::wheel>("wheel")
      .property<&M::visible, &M::set_visible>("visible")
      .method<&M::set_visible>("set_visible")
      .property<&M::useSystemCursor, &M::set_useSystemCursor>("useSystemCursor")
      .field<&M::cursorContainer>("cursorContainer")
      .field<&M::_cursor>("_cursor")
      .field<&M::_cursorBitmapData>("_cursorBitmapData")
      // The buttons are the mouse's own: scripts get views of them.
      .accessor("_leftButton", [](rt::Object& o) { return BkInputView::of(static_cast<M&>(o)._leftButton.get()); })
      .accessor("_middleButton", [](rt::Object& o) { return BkInputView::of(static_cast<M&>(o)._middleButton.get()); })
      .accessor("_rightButton", [](rt::Object& o) { return BkInputView::of(static_cast<M&>(o)._rightButton.get()); })
      // Writing the stage moves the listeners to it.
      .accessor("_stage", [](rt::Object& o) { return rt::toDynamic(static_cast<M&>(o).stage()); },
                [](rt::Object& o, const rt::Dynamic& v) {
                  // The reference made from the script's value lives only until this statement
                  // ends, so listenTo must take its own if it keeps the stage.
                  static_cast<M&>(o).listenTo(rt::fromDynamic<rt::Ref<display::EventDispatcher>>(v).get());
                })
      .method("set_useSystemCursor", [](M& m, rt::Args a) {
        // Only a real boolean true asks for the system cursor; no argument, a number or a string
        // all count as false. The script gets back what the setter returns.
        return rt::Dynamic(m.set_useSystemCursor(!a.empty() && a[0].isBool() && a[0].asBool()));
      })
      .method("record", [](M& m, rt::Args) {
        // When record() yields nothing, the script gets null. Otherwise the four values go into a
        // new MouseRecord, a runtime object that a script can keep and later pass to playback.
        auto made = m.record();
        return made ? rt::Dynamic(rt::make<MouseRecord>(made->x, made->y, made->button, made->wheel)) : none();
      })
      .method("playback", [](M& m, rt::Args a) {
        // A missing argument or one that is not an instance leaves the reference empty, and
        // playback is then skipped without an error. The instance check has to come before
        // asInstance().
        auto record = a.empty() || !a[0].isInstance() ? rt::Ref<MouseRecord>() : rt::dynamicCast<MouseRecord>(a[0].asInstance());
        if (record) m.playback(*record);
        return none();
      })
      .field<&M::_wheelUsed>("_wheelUsed")
      .field<&M::_visibleWhenFocusLost>("_visibleWhenFocusLost")
      .field<&M::_lastX>("_lastX")
      .field<&M::_lastY>("_lastY")
      .field<&M::_lastWheel>("_lastWheel")
      .field<&M::_lastLeftButtonState>("_lastLeftButtonState")
      .field<&M::_prevX>("_prevX")
      .field<&M::_prevY>("_prevY")
      .accessor<&M::get_justMoved>("justMoved")
      .accessor<&M::get_pressed>("pressed")
      .accessor<&M::get_justPressed>("justPressed")
      .accessor<&M::get_justReleased>("justReleased")
      .accessor<&M::get_justPressedTimeInTicks>("justPressedTimeInTicks")
      .accessor<&M::get_pressedRight>("pressedRight")
      .accessor<&M::get_justPressedRight>("justPressedRight")
      .accessor<&M::get_justReleasedRight>("justReleasedRight")
      .accessor<&M::get_justPressedTimeInTicksRight>("justPressedTimeInTicksRight")
      .accessor<&M::get_pressedMiddle>("pressedMiddle")
      .accessor<&M::get_justPressedMiddle>("justPressedMiddle")
      .accessor<&M::get_justReleasedMiddle>("justReleasedMiddle")
      .accessor<&M::get_justPressedTimeInTicksMiddle>("justPressedTimeInTicksMiddle")
      .method("load",
              [](M& m, rt::Args a) {
                // The scale falls back to 1.0 when it is missing or not a number. A call with one
                // argument therefore acts like load(graphic, 1.0, 0, 0), and load(graphic, null,
                // 4) passes 1.0, 4 and 0.
                const double scale = a.size() > 1 && a[1].isNumber() ? a[1].toFloat() : 1.0;
                // With no arguments at all, load still runs and receives a null value as its first
                // argument.
                m.load(a.empty() ? rt::Dynamic() : a[0], scale, intArg(a, 2), intArg(a, 3));
                return none();
              })
      .method("unload", [](M& m, rt::Args) { m.unload(); return none(); })
      .method("destroy", [](M& m, rt::Args) { m.destroy(); return none(); })
      .method("reset", [](M& m, rt::Args) { m.reset(); return none(); })
      .method("update", [](M& m, rt::Args) { m.update(); return none(); })
      .method("onFocus", [](M& m, rt::Args) { m.onFocus(); return none(); })
      .method("onFocusLost", [](M& m, rt::Args) { m.onFocusLost(); return none(); })
      .method("onGameStart", [](M& m, rt::Args) { m.onGameStart(); return none(); })
      .method("showCursor", [](M& m, rt::Args) { m.showCursor(); return none(); })
      .method("hideCursor", [](M& m, rt::Args) { m.hideCursor(); return none(); })
      .method("showSystemCursor", [](M& m, rt::Args) { m.showSystemCursor(); return none(); })
      .method("hideSystemCursor", [](M& m, rt::Args) { m.hideSystemCursor(); return none(); })
      .method("onMouseWheel", [](M& m, rt::Args a) { m.onMouseWheel(intArg(a, 0)); return none(); })
      .method("onMouseLeave", [](M& m, rt::Args) { m.onMouseLeave(); return none(); });
}

// Unlike registerMouse, this calls constructor<>() on the builder, so scripts can create plain
// pointers of their own.
void registerPointer() {
  using P = BkPointerObject;
  rt::ClassBuilder<P> builder("brindlekit.input.BkPointer");
  // This is the scratch point that the position methods overwrite, so a script must not count on
  // its value lasting between calls. It is empty until initStatics has run.
  builder.constructor<>().staticField<&BkPointer::_cachedPoint>("_cachedPoint");
  pointer_members::add(builder);
}

// The three computed results are bound twice over the same getter, so swipe.distance and
// swipe.get_distance() agree. They have no setter; to change them, write the positions or tick
// times they are worked out from.
void registerSwipe() {
  using S = BkSwipe;
  rt::ClassBuilder<S>("brindlekit.input.BkSwipe")
      .field<&S::ID>("ID")
      .field<&S::startPosition>("startPosition")
      .field<&S::endPosition>("endPosition")
      .field<&S::_startTimeInTicks>("_startTimeInTicks")
      .field<&S::_endTimeInTicks>("_endTimeInTicks")
      .accessor<&S::get_distance>("distance")
      .accessor<&S::get_angle>("angle")
      .accessor<&S::get_duration>("duration")
      .method<&S::get_distance>("get_distance")
      .method<&S::get_angle>("get_angle")
      .method<&S::get_duration>("get_duration")
      .method("toString", [](S& s, rt::Args) { return rt::Dynamic(s.toString()); });
}

}  // namespace

void BkMouse::registerClasses() {
  // One lookup for the mouse guards all the registrations below, so a class added to this list is
  // registered along with it and needs no check here.
  if (rt::ClassRegistry::instance().classOf<BkMouse>()) return;
  registerPointer();
  registerMouse();
  registerSwipe();
  // BkInputView::of returns this view type for the mouse's buttons, so reaching their members by
  // name relies on it being registered.
  BkMouseButtonView::registerClass();
}

}  // namespace brindlekit
