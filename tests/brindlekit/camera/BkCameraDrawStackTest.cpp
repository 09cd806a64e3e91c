/*
 * Checks the draw stack that a canvas camera builds instead of painting at once. Draw requests go
 * through drawPixels, copyPixels or drawTriangles into a linked list of items, where a request
 * that matches the newest item joins it. render() then turns the items into commands on the
 * camera's canvas, and clearDrawStack() or destroy() returns them to pools held as static members
 * of BkCamera. Because those pools are shared between cameras and the commands can read an item's
 * lists in place, several tests compare item pointers and storage addresses rather than values.
 */
#include <array>
#include <map>
#include <utility>

#include "CameraFixture.h"
#include "brindlekit/graphics/tile/BkDrawQuadsItem.h"
#include "brindlekit/graphics/tile/BkDrawTrianglesItem.h"
#include "brindlekit/graphics/tile/BkGraphicsShader.h"

namespace brindlekit::camera_test {
namespace {

using Kind = display::GraphicsCommand::Kind;
using BkCameraDrawStackTest = CameraFixture;

// A fill's values as the renderers read them.
std::vector<float> floatsOf(const display::ShaderFillState::ParameterCopy* copy) {
  // Reads through count() and value() rather than the underlying storage, so it gives the same
  // result whether the fill copied its values or reads them in place. The pointer must not be
  // null.
  std::vector<float> out;
  for (std::size_t i = 0; i < copy->count(); ++i) out.push_back(copy->value(i));
  return out;
}

// Lists the items in draw order, oldest first, by following next from the head. The pointers own
// nothing; tests keep them past clearDrawStack() to compare identities, which works because the
// pool still holds the items.
std::vector<BkDrawBaseItem*> stack(const BkCamera& cam) {
  std::vector<BkDrawBaseItem*> items;
  for (BkDrawBaseItem* item = cam._headOfDrawStack; item; item = item->next) items.push_back(item);
  return items;
}

// One request of a sequence: which graphic, and what differs from a plain draw.
struct Request {
  // An index into the test's list of graphics. Equal indices mean the very same graphic, while
  // different ones are separate graphics even though their sizes match.
  int graphic;
  display::ColorTransform transform;
  std::optional<display::BlendMode> blend = std::nullopt;
  bool smooth = false;
  bool ownShader = false;
};

// Each row plays its requests into an empty stack and counts the items that result. Only the
// newest item can be joined, so A B A gives three items although the first and last requests are
// equal.
TEST_F(BkCameraDrawStackTest, OnlyARunOfEqualRequestsSharesAnItem) {
  const display::ColorTransform plain;
  const display::ColorTransform halfAlpha(1, 1, 1, 0.5);
  // Green multiplier 0.5 makes this a colour change, unlike halfAlpha, whose colour multipliers
  // are all 1. An item is chosen by whether it carries colour data, not by the values: two
  // different tints share one, but plain followed by tinted makes two.
  const display::ColorTransform tinted(1, 0.5, 1, 1);
  // Only the alpha offset is set here. An offset needs the colour lists even when it touches alpha
  // alone, whereas an alpha multiplier fits the plain item's alpha list.
  const display::ColorTransform offset(1, 1, 1, 1, 0, 0, 0, 10);
  struct Row {
    const char* what;
    std::vector<Request> requests;
    std::size_t items;
  };
  const Row rows[] = {
      {"A A", {{0, plain}, {0, plain}}, 1},
      {"A B A: no reordering", {{0, plain}, {1, plain}, {0, plain}}, 3},
      {"alpha alone batches with plain", {{0, plain}, {0, halfAlpha}}, 1},
      {"a tint starts an item", {{0, plain}, {0, tinted}}, 2},
      {"two different tints share one", {{0, tinted}, {0, display::ColorTransform(0.2, 1, 1, 1)}}, 1},
      {"an offset starts an item", {{0, plain}, {0, offset}}, 2},
      {"a blend starts an item", {{0, plain}, {0, plain, display::BlendMode::Add}}, 2},
      {"equal blends share one", {{0, plain, display::BlendMode::Add}, {0, plain, display::BlendMode::Add}}, 1},
      {"smoothing starts an item", {{0, plain}, {0, plain, std::nullopt, true}}, 2},
      {"a shader starts an item", {{0, plain}, {0, plain, std::nullopt, false, true}}, 2},
  };
  auto graphics = std::vector<rt::Ref<BkGraphic>>{graphic(8, 8), graphic(8, 8)};
  auto shader = rt::make<BkGraphicsShader>();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new camera per row keeps the last item of one row from being joined by the first request
    // of the next.
    auto cam = camera();
    for (const Request& request : row.requests) {
      cam->drawPixels(wholeFrame(graphics[request.graphic]).get(), nullptr, display::Matrix(), &request.transform,
                      request.blend, request.smooth, request.ownShader ? shader : nullptr);
    }
    EXPECT_EQ(stack(*cam).size(), row.items);
    cam->destroy();
  }
}

// The two triangle draws merge into one item holding two triangles. The closing quad draw equals
// the first one but cannot join it, since the triangles lie between them and must stay below it.
TEST_F(BkCameraDrawStackTest, QuadsAndTrianglesNeverShareAndKeepTheirOrder) {
  auto g = graphic(8, 8);
  auto cam = camera();
  display::FloatVector vertices{0, 0, 10, 0, 10, 10};
  display::IntVector indices{0, 1, 2};
  display::FloatVector uvt{0, 0, 1, 0, 1, 1};
  cam->drawPixels(wholeFrame(g).get(), nullptr, display::Matrix());
  cam->drawTriangles(g, vertices, indices, uvt);
  cam->drawTriangles(g, vertices, indices, uvt);
  cam->drawPixels(wholeFrame(g).get(), nullptr, display::Matrix());
  auto items = stack(*cam);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->type, BkDrawItemType::TILES);
  EXPECT_EQ(items[1]->type, BkDrawItemType::TRIANGLES);
  EXPECT_EQ(items[1]->numTriangles(), 2);
  EXPECT_EQ(items[2]->type, BkDrawItemType::TILES);
  EXPECT_EQ(cam->_headTiles.get(), items[2]);  // newest first
  // nextTyped links items of the same type only, so from the newest quads item it goes straight to
  // the oldest and skips the triangles. The next links used by stack() cover both types.
  EXPECT_EQ(cam->_headTiles->nextTyped.get(), items[0]);
}

// The typed list runs newest first, and moving it item by item onto the head of the pool reverses
// it. The item used first is therefore handed out first again, which lets it meet a similar load
// in the next frame.
TEST_F(BkCameraDrawStackTest, PoolsHandItemsBackInTheOrderOfTheLastFrame) {
  auto a = graphic(8, 8);
  auto b = graphic(8, 8);
  auto cam = camera();
  for (const auto& g : {a, b, a}) cam->drawPixels(wholeFrame(g).get(), nullptr, display::Matrix());
  auto first = stack(*cam);
  cam->clearDrawStack();
  EXPECT_TRUE(stack(*cam).empty());
  EXPECT_FALSE(cam->_headTiles);
  EXPECT_EQ(BkCamera::_storageTilesHead.get(), first[0]);
  // A pooled item is emptied and lets go of its graphic, so waiting in the pool does not keep that
  // graphic referenced.
  EXPECT_TRUE(BkCamera::_storageTilesHead->rects->empty());
  EXPECT_FALSE(BkCamera::_storageTilesHead->graphics);

  // A second camera takes the same items: the pools are shared.
  auto other = camera();
  // Takes two of the three pooled items, first[0] and first[1], and leaves first[2] at the head of
  // the pool. The graphics are swapped on purpose: an item is not tied to the graphic it had
  // before.
  for (const auto& g : {b, a}) other->drawPixels(wholeFrame(g).get(), nullptr, display::Matrix());
  auto second = stack(*other);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0], first[0]);
  EXPECT_EQ(second[1], first[1]);
  EXPECT_EQ(second[0]->graphics, b);
  EXPECT_EQ(BkCamera::_storageTilesHead.get(), first[2]);
  other->destroy();  // returns its items
  // The newest item, first[1], goes back first and first[0] lands on top of it, so the pool has
  // its earlier order again with first[2] last.
  EXPECT_EQ(BkCamera::_storageTilesHead.get(), first[0]);
}

// Reserves room for 6 batches of 20 quads, then draws exactly that and checks that no list or
// command storage moved or grew. Growth shows as a changed data address, as a larger capacity, or
// as an item that was not in the pool beforehand.
TEST_F(BkCameraDrawStackTest, AFrameOfTheReservedShapeGrowsNoStorage) {
  auto a = graphic(8, 8);
  auto b = graphic(8, 8);
  auto cam = camera();
  constexpr std::size_t kBatches = 6;
  constexpr std::size_t kQuads = 20;
  cam->reserveDrawStack(kBatches, kQuads, *wholeFrame(a));
  EXPECT_TRUE(stack(*cam).empty()) << "the stand-in stack is cleared";
  const display::Graphics& canvas = *cam->canvas->graphics();
  EXPECT_TRUE(canvas.commands().empty()) << "and nothing of it is left to show";

  // Where the frame's data may go: the pooled items' lists and the canvas's
  // commands (the shader fills read the lists where they are).
  std::map<const BkDrawQuadsItem*, std::array<const double*, 3>> pooled;
  for (BkDrawQuadsItem* item = BkCamera::_storageTilesHead.get(); item; item = item->nextTyped.get()) {
    // std::as_const picks the const data() overload, so taking the address only reads the list and
    // asks for no writable access.
    pooled[item] = {std::as_const(*item->rects).data(), std::as_const(*item->transforms).data(),
                    std::as_const(*item->alphas).data()};
  }
  ASSERT_GE(pooled.size(), kBatches);
  const std::size_t commandRoom = canvas.commands().capacity();

  // The busiest frame: alternating graphics make every run a batch of its own.
  for (std::size_t batch = 0; batch < kBatches; ++batch) {
    // All 20 quads of a batch use one graphic and join one item. The next batch switches graphic,
    // which gives 6 items and 120 quads in total.
    for (std::size_t quad = 0; quad < kQuads; ++quad) {
      cam->drawPixels(wholeFrame(batch % 2 ? b : a).get(), nullptr, display::Matrix());
    }
  }
  cam->render();
  const auto items = stack(*cam);
  ASSERT_EQ(items.size(), kBatches);
  for (BkDrawBaseItem* base : items) {
    const auto* item = static_cast<BkDrawQuadsItem*>(base);
    ASSERT_TRUE(pooled.count(item)) << "every item comes from the pool";
    EXPECT_EQ(item->numQuads(), static_cast<int32_t>(kQuads));
    EXPECT_EQ((std::array<const double*, 3>{std::as_const(*item->rects).data(), std::as_const(*item->transforms).data(),
                                            std::as_const(*item->alphas).data()}),
              pooled[item])
        << "and none grew";
  }
  EXPECT_EQ(canvas.commands().capacity(), commandRoom);
  for (std::size_t fill = 0; fill < kBatches; ++fill) {
    const auto* item = static_cast<BkDrawQuadsItem*>(items[fill]);
    // The shader belongs to the item's graphic, so it alternates between those of a and b. Its
    // parameter objects are the keys for looking up values in the fill.
    const auto* shader = dynamic_cast<BkGraphicsShader*>(item->graphics->get_shader().get());
    ASSERT_NE(shader, nullptr);
    const display::ShaderFillState& state = canvas.shaderFill(static_cast<int>(fill));
    // Equal addresses prove that the fill reads the item's own alpha list. The loop below extends
    // the check to the other parameters that have a value.
    EXPECT_EQ(state.find(shader->alpha())->values.data(), std::as_const(*item->alphas).data()) << "shader fill " << fill;
    for (const auto& copy : state.parameters) {
      EXPECT_TRUE(!copy.hasValue || copy.values.readsInPlace()) << "shader fill " << fill << " copied its values";
    }
  }
}

// The shader fills read the item lists in place; clearing the stack empties
// the lists while the fills still hold them, which lends the fills the
// lists' storage until the canvas is cleared: each frame must still write
// into the same storage.
TEST_F(BkCameraDrawStackTest, FramesRefillTheSameListStorage) {
  auto g = graphic(8, 8);
  auto cam = camera();
  // A tint is needed here because the multiplier and offset lists are checked too, and a plain
  // item need not have them.
  display::ColorTransform tint(0.5, 0.25, 1, 1);
  using Storage = std::array<const double*, 3>;
  std::vector<Storage> frames;
  for (int frame = 0; frame < 4; ++frame) {
    // Clearing comes before drawing, so the previous frame's commands stay on the canvas until the
    // next frame begins. Without it the 50 quads would join the old item and its lists would keep
    // growing.
    cam->clearDrawStack();
    for (int quad = 0; quad < 50; ++quad) cam->drawPixels(wholeFrame(g).get(), nullptr, display::Matrix(), &tint);
    cam->render();
    const auto items = stack(*cam);
    ASSERT_EQ(items.size(), 1u);
    const auto* item = static_cast<BkDrawQuadsItem*>(items[0]);
    ASSERT_TRUE(item->colorMultipliers && item->colorOffsets);
    frames.push_back({std::as_const(*item->alphas).data(), std::as_const(*item->colorMultipliers).data(),
                      std::as_const(*item->colorOffsets).data()});
  }
  // The first frame's fill copies once (its own storage is still empty); from then on nothing moves.
  EXPECT_EQ(frames[2], frames[1]);
  // Frame 0 is left out of the comparison; frames 2 and 3 must both match the addresses of frame
  // 1.
  EXPECT_EQ(frames[3], frames[1]);
}

// Both requests blend with Add, but the first is tinted and the second is not, so they form two
// items. Each becomes three commands: blend override, shader fill, quads. That puts the fills at
// indices 1 and 4.
TEST_F(BkCameraDrawStackTest, RenderTurnsEachItemIntoOneShaderFill) {
  auto g = graphic(16, 8);
  auto cam = camera();
  cam->render();
  EXPECT_TRUE(cam->canvas->graphics()->commands().empty());  // empty stack: nothing

  // The counter is static and may hold calls from earlier renders, so it starts from zero here.
  BkDrawBaseItem::drawCalls = 0;
  display::ColorTransform tint(0.5, 1, 1, 0.25, 0, 0, 0, 0);
  display::Matrix m(2, 0, 0, 2, 30, 40);
  cam->drawPixels(wholeFrame(g).get(), nullptr, m, &tint, display::BlendMode::Add, false);
  cam->drawPixels(wholeFrame(g).get(), nullptr, display::Matrix(), nullptr, display::BlendMode::Add);
  cam->render();
  EXPECT_EQ(BkDrawBaseItem::drawCalls, 2);
  ASSERT_EQ(kinds(*cam), (std::vector<Kind>{Kind::OverrideBlendMode, Kind::BeginShaderFill, Kind::DrawQuads,
                                             Kind::OverrideBlendMode, Kind::BeginShaderFill, Kind::DrawQuads}));
  const auto& commands = cam->canvas->graphics()->commands();
  EXPECT_EQ(commands[0].blend, display::BlendMode::Add);
  const auto& quads = commands[2];
  EXPECT_EQ(quads.floats1->items(), (std::vector<double>{0, 0, 16, 8}));
  // A quad's transform is stored as a, b, c, d, tx, ty, so the scale of 2 and the move to (30, 40)
  // arrive unchanged. Its rectangle above is x, y, width, height within the graphic.
  EXPECT_EQ(quads.floats2->items(), (std::vector<double>{2, 0, 0, 2, 30, 40}));

  // The fill copied the graphic's own shader with the item's values.
  const display::ShaderFillState& fill = cam->canvas->graphics()->shaderFill(commands[1].shaderFill);
  auto* shader = dynamic_cast<BkGraphicsShader*>(g->get_shader().get());
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(fill.shader.get(), shader);
  const auto* alphas = fill.find(shader->alpha());
  ASSERT_NE(alphas, nullptr);
  // One quad takes four alpha entries, all 0.25 from the tint. Both fills use the same shader
  // object, so this also shows that rendering the second item did not overwrite the first fill's
  // values.
  EXPECT_EQ(floatsOf(alphas), (std::vector<float>{0.25f, 0.25f, 0.25f, 0.25f}));
  const auto* hasColorTransform = fill.find(shader->hasColorTransform());
  ASSERT_NE(hasColorTransform, nullptr);
  EXPECT_EQ(floatsOf(hasColorTransform), std::vector<float>{1.0f});
  ASSERT_EQ(fill.inputs.size(), 1u);
  EXPECT_EQ(fill.inputs[0].bitmap, g->bitmap);
  EXPECT_EQ(fill.inputs[0].filter, display::TextureFilter::Nearest);

  // The second item has no colour change: the shader is told so.
  const display::ShaderFillState& plain = cam->canvas->graphics()->shaderFill(commands[4].shaderFill);
  EXPECT_EQ(floatsOf(plain.find(shader->hasColorTransform())), std::vector<float>{0.0f});
  EXPECT_EQ(floatsOf(plain.find(shader->alpha())), (std::vector<float>{1, 1, 1, 1}));

  cam->clearDrawStack();  // the commands pointing at the emptied vectors go too
  EXPECT_TRUE(cam->canvas->graphics()->commands().empty());
}

// Goes through all four combinations: either flag alone is enough for Linear, and Nearest remains
// only when both are off. The fill is again the second command, after the blend override.
TEST_F(BkCameraDrawStackTest, SmoothingOfCameraOrItemPicksTheLinearFilter) {
  auto g = graphic(4, 4);
  for (bool cameraSmooth : {false, true}) {
    for (bool itemSmooth : {false, true}) {
      auto cam = camera();
      cam->set_antialiasing(cameraSmooth);
      cam->drawPixels(wholeFrame(g).get(), nullptr, display::Matrix(), nullptr, std::nullopt, itemSmooth);
      cam->render();
      const auto& commands = cam->canvas->graphics()->commands();
      const auto& fill = cam->canvas->graphics()->shaderFill(commands[1].shaderFill);
      EXPECT_EQ(fill.inputs[0].filter, cameraSmooth || itemSmooth ? display::TextureFilter::Linear
                                                                  : display::TextureFilter::Nearest);
      cam->destroy();
    }
  }
}

// The trim offset (3, 4) is added to the point (10, 20), giving a pure translation to (13, 24)
// with the scale left at 1.
TEST_F(BkCameraDrawStackTest, CopyPixelsPlacesTheFrameAtThePointPlusItsTrimOffset) {
  auto g = graphic(16, 16);
  auto frame = wholeFrame(g);
  frame->offset->set(3, 4);
  auto cam = camera();
  cam->copyPixels(frame.get(), nullptr, display::Rectangle(0, 0, 16, 16), display::Point(10, 20));
  EXPECT_EQ(cam->_headTiles->transforms->items(), (std::vector<double>{1, 0, 0, 1, 13, 24}));
  frame->offset->set(0, 0);
}

TEST_F(BkCameraDrawStackTest, TrianglesAreCulledAgainstTheCameraAndMoved) {
  auto g = graphic(8, 8);
  auto cam = camera(200, 100);
  display::FloatVector vertices{0, 0, 10, 0, 10, 10};
  display::IntVector indices{0, 1, 2};
  display::FloatVector uvt{0, 0, 1, 0, 1, 1};
  // Moved by -10, the triangle spans x from -10 to 0. It shares only the edge x = 0 with the
  // camera, which does not count as overlap.
  auto outside = BkPoint::get(-10, 0);  // touching the left edge only
  cam->drawTriangles(g, vertices, indices, uvt, nullptr, outside.get());
  // The culled draw still created an item, only without vertices. The next draw joins it, and the
  // exact list of six values below shows that nothing of the culled triangle was left in it.
  EXPECT_EQ(cam->_headTriangles->numVertices(), 0);
  auto inside = BkPoint::get(50, 5);
  cam->drawTriangles(g, vertices, indices, uvt, nullptr, inside.get());
  EXPECT_EQ(cam->_headTriangles->vertices->items(), (std::vector<double>{50, 5, 60, 5, 60, 15}));
  // The bounds used for culling must come out of both draws with the camera's own width, or later
  // triangles would be tested against the wrong area.
  EXPECT_EQ(cam->_bounds->width, 200);
  outside->put();
  inside->put();
}

}  // namespace
}  // namespace brindlekit::camera_test
