#pragma once
// A layout test whose image assets are bitmaps the test makes: an id the
// test put in `images` loads as a copy of that bitmap, any other as none.
#include <map>
#include <string>

#include "brindlekit/system/BkAssets.h"
#include "display/BitmapData.h"
#include "tests/brindlekit/addons/ui/UILayoutFixture.h"

namespace brindlekit::test {

class UIImageLayoutTest : public UILayoutTest {
 protected:
  void SetUp() override {
    UILayoutTest::SetUp();
    BkAssets::bitmapLoader = [this](const std::string& id) -> rt::Ref<display::BitmapData> {
      auto found = images.find(id);
      return found == images.end() ? nullptr : found->second->clone();
    };
  }
  void TearDown() override {
    BkAssets::bitmapLoader = nullptr;
    UILayoutTest::TearDown();
  }

  std::map<std::string, rt::Ref<display::BitmapData>> images;
};

}  // namespace brindlekit::test
