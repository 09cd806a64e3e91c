// Single-image frame collections reached by name: the base collection's
// members, the `frame` property, equality and the cached factories.
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/BkGraphicsReflection.h"
#include "brindlekit/graphics/GraphicReflectionArgs.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/frames/BkImageFrame.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "runtime/ClassBuilder.h"

namespace brindlekit {

namespace {

using reflection_args::graphicSource;
using reflection_args::object;

// Binds names to the C++ members. Each lambda unpacks its arguments by position, calls the method
// and wraps the result in a Dynamic, so the argument numbers here must follow the order of the C++
// parameters.
void registerImageFrame() {
  using I = BkImageFrame;
  // Naming BkFramesCollection as the base ties the class to the base collection's entry, which is
  // why registerClass() sets that up first.
  rt::ClassBuilder<I, BkFramesCollection>("brindlekit.graphics.frames.BkImageFrame")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // Takes the graphic and then the border. The new collection holds no frame yet, so its
        // "frame" property reads null until one is added.
        return rt::make<I>(object<BkGraphic>(a, 0), object<BkPoint>(a, 1));
      })
      .accessor<&I::get_frame>("frame")
      .method("get_frame", [](I& i, rt::Args) { return rt::Dynamic(i.get_frame()); })
      .method("equals",
              [](I& i, rt::Args a) { return rt::Dynamic(i.equals(object<BkRect>(a, 0), object<BkPoint>(a, 1))); })
      .method("addBorder", [](I& i, rt::Args a) { return rt::Dynamic(i.addBorder(object<BkPoint>(a, 0))); })
      .method("destroy", [](I& i, rt::Args) { i.destroy(); return rt::Dynamic(); })
      .staticMethod("fromImage", [](rt::Args a) { return rt::Dynamic(I::fromImage(graphicSource(a, 0))); })
      .staticMethod("fromGraphic",
                    [](rt::Args a) { return rt::Dynamic(I::fromGraphic(object<BkGraphic>(a, 0), object<BkRect>(a, 1))); })
      .staticMethod("fromRectangle",
                    [](rt::Args a) { return rt::Dynamic(I::fromRectangle(graphicSource(a, 0), object<BkRect>(a, 1))); })
      .staticMethod("fromFrame",
                    [](rt::Args a) {
                      // Checked here because fromFrame() reads the frame's graphic and rectangle
                      // without a null test; a missing frame gives an empty result.
                      auto frame = object<BkFrame>(a, 0);
                      return frame ? rt::Dynamic(I::fromFrame(frame)) : rt::Dynamic();
                    })
      .staticMethod("fromEmptyFrame",
                    [](rt::Args a) {
                      // No check is needed at this place, since fromEmptyFrame() itself returns
                      // null without a graphic or a size.
                      return rt::Dynamic(I::fromEmptyFrame(object<BkGraphic>(a, 0), object<BkRect>(a, 1)));
                    })
      .staticMethod("findFrame",
                    [](rt::Args a) {
                      return rt::Dynamic(
                          I::findFrame(object<BkGraphic>(a, 0), object<BkRect>(a, 1), object<BkPoint>(a, 2)));
                    })
      .staticMethod("findEmptyFrame",
                    [](rt::Args a) {
                      return rt::Dynamic(I::findEmptyFrame(object<BkGraphic>(a, 0), object<BkRect>(a, 1)));
                    })
      .staticMethod("fromBitmapAddSpacesAndBorders",
                    [](rt::Args a) {
                      // The border comes before the region, the reverse of findFrame() above,
                      // which takes the region first.
                      return rt::Dynamic(I::fromBitmapAddSpacesAndBorders(graphicSource(a, 0), object<BkPoint>(a, 1),
                                                                          object<BkRect>(a, 2)));
                    })
      .staticMethod("fromFrameAddSpacesAndBorders", [](rt::Args a) {
        auto frame = object<BkFrame>(a, 0);
        // The same guard as for fromFrame(): the method paints the frame straight away.
        return frame ? rt::Dynamic(I::fromFrameAddSpacesAndBorders(frame, object<BkPoint>(a, 1))) : rt::Dynamic();
      });
}

}  // namespace

void BkImageFrame::registerClass() {
  // Makes repeated calls harmless: once the class has an entry, nothing is registered again.
  if (rt::ClassRegistry::instance().classOf<BkImageFrame>() != nullptr) return;
  BkGraphicsReflection::registerClasses();
  registerImageFrame();
}

}  // namespace brindlekit
