// The camera appends a quad to its own items without the virtual call; an
// item of a game's own class on the camera's list still has its addQuad
// called, and the numbers are those addQuad appends.
#include <optional>
#include <vector>

#include "brindlekit/graphics/tile/BkDrawQuadsItem.h"
#include "tests/brindlekit/camera/CameraFixture.h"

namespace brindlekit::camera_test {
namespace {

using BkDrawQuadsItemAppendTest = CameraFixture;

class CountingQuadsItem : public BkDrawQuadsItem {
 public:
  void addQuad(const BkFrame& frame, const display::Matrix& matrix,
               const display::ColorTransform* transform = nullptr) override {
    ++calls;
    BkDrawQuadsItem::addQuad(frame, matrix, transform);
  }
  int calls = 0;
};

TEST_F(BkDrawQuadsItemAppendTest, AnItemOfAGamesOwnClassStillHasItsAddQuadCalled) {
  auto g = graphic(8, 8);
  auto frame = wholeFrame(g);
  const display::ColorTransform tint(0.5, 0.25, 1, 0.75, 0, 0, 0, 0);
  const display::Matrix matrix(2, 0, 0, 3, 10, 20);
  auto cam = camera();
  cam->drawPixels(frame.get(), nullptr, matrix, &tint);
  BkDrawQuadsItem& own = *cam->_headTiles;

  // The game's item joins the list as the newest batch, with the same settings.
  auto custom = rt::make<CountingQuadsItem>();
  custom->graphics = own.graphics;
  custom->colored = own.colored;
  custom->nextTyped = cam->_headTiles;
  cam->_currentDrawItem->next = custom.get();
  cam->_currentDrawItem = custom.get();
  cam->_headTiles = custom;
  cam->drawPixels(frame.get(), nullptr, matrix, &tint);

  EXPECT_EQ(custom->calls, 1);
  EXPECT_EQ(own.rects->items(), custom->rects->items());
  EXPECT_EQ(own.transforms->items(), custom->transforms->items());
  EXPECT_EQ(own.alphas->items(), custom->alphas->items());
  EXPECT_EQ(own.colorMultipliers->items(), custom->colorMultipliers->items());
  EXPECT_EQ(own.colorOffsets->items(), custom->colorOffsets->items());
  EXPECT_EQ(own.transforms->items(), (std::vector<double>{2, 0, 0, 3, 10, 20}));

  // Off the list again before the camera's items go back to the shared pool.
  cam->_headTiles = custom->nextTyped;
  cam->_currentDrawItem = &own;
  own.next = nullptr;
  cam->destroy();
}

}  // namespace
}  // namespace brindlekit::camera_test
