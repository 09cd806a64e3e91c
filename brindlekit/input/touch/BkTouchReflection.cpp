// Touch points and their manager reached by name.
#include "brindlekit/input/BkPointerMembers.h"
#include "brindlekit/input/touch/BkTouchManager.h"
#include "brindlekit/math/BkPoint.h"
#include "runtime/AnonObject.h"
#include "brindlekit/input/BkInputView.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/DynamicArray.h"

namespace brindlekit {

namespace {

rt::Dynamic none() { return rt::Dynamic(); }
int32_t intArg(rt::Args a, size_t i) { return i < a.size() ? rt::fromDynamic<int32_t>(a[i]) : 0; }
double number(rt::Args a, size_t i) { return i < a.size() ? rt::fromDynamic<double>(a[i]) : 0; }

rt::Dynamic touchesValue(const std::vector<BkTouch*>& touches) {
  auto array = rt::make<rt::DynamicArray>();
  for (BkTouch* touch : touches) array->push(rt::Dynamic(rt::refOf(touch)));
  return rt::Dynamic(array);
}

void registerTouch() {
  using T = BkTouch;
  rt::ClassBuilder<T> builder("brindlekit.input.touch.BkTouch");
  pointer_members::add(builder);
  builder.field<&T::justPressedPosition>("justPressedPosition")
      .field<&T::justPressedTimeInTicks>("justPressedTimeInTicks")
      // The stage position of the last event, as a new point each read.
      .accessor("flashPoint",
                [](rt::Object& o) {
                  const display::Point& at = static_cast<T&>(o).flashPoint;
                  return rt::Dynamic(rt::make<BkPoint>(at.x, at.y));
                },
                [](rt::Object& o, const rt::Dynamic& v) {
                  if (auto point = rt::fromDynamic<rt::Ref<BkPoint>>(v)) {
                    static_cast<T&>(o).flashPoint = display::Point(point->x(), point->y());
                  }
                })
      // The touch's own state machine: the manager files the touch under its ID.
      .accessor("input", [](rt::Object& o) { return BkInputView::of(static_cast<T&>(o).input.get()); })
      .accessor<&T::get_touchPointID>("touchPointID")
      .accessor<&T::get_justReleased>("justReleased")
      .accessor<&T::get_released>("released")
      .accessor<&T::get_pressed>("pressed")
      .accessor<&T::get_justPressed>("justPressed")
      .method("destroy", [](T& t, rt::Args) { t.destroy(); return none(); })
      .method("recycle", [](T& t, rt::Args a) { t.recycle(intArg(a, 0), intArg(a, 1), intArg(a, 2)); return none(); })
      .method("update", [](T& t, rt::Args) { t.update(); return none(); })
      .method("setXY", [](T& t, rt::Args a) { t.setXY(intArg(a, 0), intArg(a, 1)); return none(); });
}

void registerManager() {
  using M = BkTouchManager;
  rt::ClassBuilder<M>("brindlekit.input.touch.BkTouchManager")
      .staticField<&M::maxTouchPoints>("maxTouchPoints")
      .field<&M::list>("list")
      .field<&M::_inactiveTouches>("_inactiveTouches")
      .method("add", [](M& m, rt::Args a) {
        auto touch = rt::fromDynamic<rt::Ref<BkTouch>>(a.empty() ? rt::Dynamic() : a[0]);
        if (!touch) throw rt::Error("add takes a touch");
        return rt::Dynamic(rt::refOf(m.add(touch)));
      })
      // The cache points into `list`, so it is read-only.
      .accessor("_touchesCache",
                [](rt::Object& o) {
                  auto map = rt::make<rt::AnonObject>();
                  for (auto& [id, touch] : static_cast<M&>(o)._touchesCache) map->set(std::to_string(id), rt::Dynamic(rt::refOf(touch)));
                  return rt::Dynamic(map);
                })
      .method("handleTouchBegin", [](M& m, rt::Args a) {
        m.handleTouchBegin(intArg(a, 0), number(a, 1), number(a, 2));
        return none();
      })
      .method("handleTouchMove", [](M& m, rt::Args a) {
        m.handleTouchMove(intArg(a, 0), number(a, 1), number(a, 2));
        return none();
      })
      .method("handleTouchEnd", [](M& m, rt::Args a) { m.handleTouchEnd(intArg(a, 0)); return none(); })
      .method("getByID", [](M& m, rt::Args a) { return rt::Dynamic(rt::refOf(m.getByID(intArg(a, 0)))); })
      .method("getFirst", [](M& m, rt::Args) { return rt::Dynamic(rt::refOf(m.getFirst())); })
      .method("justStarted", [](M& m, rt::Args) { return touchesValue(m.justStarted()); })
      .method("justReleased", [](M& m, rt::Args) { return touchesValue(m.justReleased()); })
      .method("reset", [](M& m, rt::Args) { m.reset(); return none(); })
      .method("update", [](M& m, rt::Args) { m.update(); return none(); })
      .method("destroy", [](M& m, rt::Args) { m.destroy(); return none(); })
      .method("onFocus", [](M& m, rt::Args) { m.onFocus(); return none(); })
      .method("onFocusLost", [](M& m, rt::Args) { m.onFocusLost(); return none(); })
      .method("recycle", [](M& m, rt::Args a) {
        return rt::Dynamic(rt::refOf(m.recycle(intArg(a, 0), intArg(a, 1), intArg(a, 2))));
      });
}

}  // namespace

void BkTouchManager::registerClasses() {
  if (rt::ClassRegistry::instance().classOf<BkTouchManager>()) return;
  registerTouch();
  registerManager();
}

}  // namespace brindlekit
