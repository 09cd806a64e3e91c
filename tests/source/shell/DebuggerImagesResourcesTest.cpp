// The debugger overlay's 23 images as the game's executable carries them:
// each is in the platform's resource table under its class's resource name,
// decodes to the picture the engine's painter makes, and an instance of its
// image class has exactly those pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brindlekit/system/debug/DebuggerImages.h"
#include "host/EmbeddedResources.h"
#include "host/Image.h"
#include "runtime/ClassRegistry.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::DebuggerImages;

TEST(DebuggerImagesResources, EveryImageIsCompiledInAndMatchesItsPainter) {
  for (int index = 0; index < DebuggerImages::COUNT; ++index) {
    const std::string name = DebuggerImages::resourceNameOf(index);
    auto bytes = host::EmbeddedResources::find(name);
    ASSERT_TRUE(bytes) << name;
    rt::Ref<host::Image> stored = host::Image::decodePng(std::vector<uint8_t>(bytes->begin(), bytes->end()), name);
    rt::Ref<display::BitmapData> painted = DebuggerImages::paint(index);
    ASSERT_EQ(stored->width(), painted->width()) << name;
    ASSERT_EQ(stored->height(), painted->height()) << name;
    for (int y = 0; y < stored->height(); ++y) {
      for (int x = 0; x < stored->width(); ++x) {
        ASSERT_EQ(stored->argbAt(x, y), painted->getPixel32(x, y)) << name << " at " << x << "," << y;
      }
    }
  }
}

TEST(DebuggerImagesResources, ImageClassesMadeByNameShowTheStoredPicture) {
  brindlekit::BkG::initStatics();
  for (int index = 0; index < DebuggerImages::COUNT; ++index) {
    const rt::ClassInfo* info = rt::ClassRegistry::instance().findClass(DebuggerImages::classPathOf(index));
    ASSERT_TRUE(info) << DebuggerImages::classPathOf(index);
    const rt::Dynamic args[] = {rt::Dynamic(0), rt::Dynamic(0)};
    auto image = rt::dynamicCast<display::BitmapData>(info->create(args));
    auto stored = DebuggerImages::load(DebuggerImages::resourceNameOf(index));
    ASSERT_TRUE(image && stored);
    ASSERT_EQ(image->width(), stored->width());
    for (int y = 0; y < image->height(); ++y) {
      for (int x = 0; x < image->width(); ++x) ASSERT_EQ(image->getPixel32(x, y), stored->getPixel32(x, y));
    }
  }
  brindlekit::BkG::shutdown();
}

}  // namespace
}  // namespace beatwick::test
