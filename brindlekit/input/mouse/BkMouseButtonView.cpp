/*
 * Makes mouse buttons reachable from scripts by registering a class whose accessors and methods
 * forward to the native button behind the view. The view holds no button state of its own, so
 * script writes change the live button.
 */
#include "brindlekit/input/mouse/BkMouseButtonView.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"

namespace brindlekit {

namespace {

BkMouseButton& buttonOf(rt::Object& o) { return static_cast<BkMouseButtonView&>(o).button(); }

}  // namespace

void BkMouseButtonView::registerClass() {
  // Repeated calls stop here, so the class is built once. The parent view is registered first
  // because the builder below names it as its base.
  if (rt::ClassRegistry::instance().classOf<BkMouseButtonView>()) return;
  BkInputView::registerClass();
  using V = BkMouseButtonView;
  rt::ClassBuilder<V, BkInputView>("brindlekit.input.mouse.BkMouseButton")
      .accessor("justPressedPosition", [](rt::Object& o) { return rt::Dynamic(buttonOf(o).justPressedPosition); },
                [](rt::Object& o, const rt::Dynamic& v) {
                  buttonOf(o).justPressedPosition = rt::fromDynamic<rt::Ref<BkPoint>>(v);
                })
      .accessor("justPressedTimeInTicks", [](rt::Object& o) { return rt::Dynamic(buttonOf(o).justPressedTimeInTicks); },
                [](rt::Object& o, const rt::Dynamic& v) { buttonOf(o).justPressedTimeInTicks = rt::fromDynamic<int32_t>(v); })
      // The platform event both take is ignored.
      .method("onDown", [](V& v, rt::Args) { v.button().onDown(); return rt::Dynamic(); })
      .method("onUp", [](V& v, rt::Args) { v.button().onUp(); return rt::Dynamic(); })
      .method("destroy", [](V& v, rt::Args) { v.button().destroy(); return rt::Dynamic(); })
      .staticMethod("getByID", [](rt::Args a) {
        // With no argument a default value goes to the conversion, so a[0] is not read from an
        // empty list.
        return BkInputView::of(BkMouseButton::getByID(rt::fromDynamic<int32_t>(a.empty() ? rt::Dynamic() : a[0])));
      });
}

}  // namespace brindlekit
