// Graphics, frames, frame collections, tile and atlas frames and the packing
// node reached by name, as scripts and the debugger address them.
#include <functional>

#include "brindlekit/ByNameTable.h"
#include "brindlekit/graphics/BkGraphicsReflection.h"
#include "brindlekit/graphics/GraphicsFixture.h"
#include "brindlekit/graphics/atlas/BkAtlasFrames.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/frames/BkTileFrames.h"
#include "brindlekit/math/BkMathReflection.h"
#include "brindlekit/math/BkMatrix.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "runtime/Json.h"
#include "runtime/Error.h"

namespace brindlekit::testing {
namespace {

using D = rt::Dynamic;

// Adds to the graphics set-up the class registrations that look-ups by name depend on. BkPoint and
// BkRect are registered as well, because the rows pass them as arguments and read their fields by
// name.
class GraphicsReflectionTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    BkPoint::registerClass();
    BkRect::registerClass();
    BkMathReflection::registerClasses();
    BkGraphicsReflection::registerClasses();
  }
};

// Calls by name take dynamic values, so points and rectangles are wrapped here before they go into
// an argument list.
D point(double x, double y) { return D(rt::make<BkPoint>(x, y)); }
D rect(double x, double y, double w, double h) { return D(rt::make<BkRect>(x, y, w, h)); }

TEST_F(GraphicsReflectionTest, GraphicsAndTheirCollectionsByName) {
  D graphicClass = classNamed("brindlekit.graphics.BkGraphic");
  D made = rt::Type::createInstance(graphicClass.asClass(), {{D("made"), D(patternBitmap(8, 4))}});
  // A typed view of the same object, so a row can write through the name and check the result
  // through the C++ member. It is valid only while made holds the graphic.
  auto& graphic = static_cast<BkGraphic&>(*made.asInstance());
  // Filled by the row that cuts the tiles and read by the rows after it, so it has to outlive the
  // single lambdas.
  D tiles;

  // The rows share state and depend on their order. Where a row has a fourth entry, the expected
  // value belongs to that entry and not to the first call: the bitmap row expects 5, the height of
  // the new 3 x 5 bitmap.
  runRows({
      {"made by name with (key, bitmap)", [&] { return read(made, "width"); }, D(8)},
      {"key", [&] { return read(made, "key"); }, D("made")},
      {"bitmap written by name runs set_bitmap", [&] { return write(made, "bitmap", D(patternBitmap(3, 5))); }, D(5),
       [&] { return D(graphic.height); }},
      {"useCount written by name runs its setter", [&] { return write(made, "useCount", D(2)); }, D(2),
       [&] { return D(graphic.get_useCount()); }},
      {"destroyOnNoUse", [&] { return write(made, "destroyOnNoUse", D(false)); }, D(false),
       [&] { return D(graphic.get_destroyOnNoUse()); }},
      {"static fromRectangle", [&] { return read(call(graphicClass, "fromRectangle", {D(10), D(20), D(0xFFFF0000u)}), "height"); },
       D(20)},
      {"tile frames cut by name", [&] {
         // The graphic is 3 x 5 by now, so tiles of 1 x 1 give 3 columns and 15 frames; the first
         // 8 x 4 bitmap would have given 32. The later rows count on this: column 2, row 1 has x
         // 2, and the added atlas frame gets index 15, the next after 0 to 14.
         tiles = call(classNamed("brindlekit.graphics.frames.BkTileFrames"), "fromGraphic", {made, point(1, 1)});
         return read(tiles, "numFrames");
       },
       D(15)},
      {"tile frame fields", [&] { return read(tiles, "numCols"); }, D(3)},
      {"the collection type reads as its index", [&] { return read(tiles, "type"); }, D(1)},
      {"getFramesCollections by type", [&] { return call(made, "getFramesCollections", {D(1)}); }, D(1),
       [&] { return D(static_cast<int32_t>(call(made, "getFramesCollections", {D(1)}).asArray()->size())); }},
      {"getByTilePosition", [&] { return read(read(call(tiles, "getByTilePosition", {D(2), D(1)}), "frame"), "x"); },
       D(2)},
      {"getFrameIndex", [&] { return call(tiles, "getFrameIndex", {call(tiles, "getByIndex", {D(4)})}); }, D(4)},
      {"addAtlasFrame names the frame",
       [&] { return call(tiles, "addAtlasFrame", {rect(0, 0, 2, 2), point(2, 2), point(0, 0), D("corner")}); },
       D(15), [&] { return call(tiles, "getIndexByName", {D("corner")}); }},
      {"framesHash", [&] { return D(read(tiles, "framesHash").asMap()->exists("corner")); }, D(true)},
      {"a frame from the collection's name map", [&] { return read(call(tiles, "getByName", {D("corner")}), "name"); },
       D("corner")},
  });
  // Not in the cache: its collections are released with it.
  call(made, "destroy");
}

TEST_F(GraphicsReflectionTest, AGraphicsShaderIsMadeWhenFirstAskedForAndCanBeSetByName) {
  // The factory is a static, so it is saved here and put back in the last line. Keep the checks in
  // between as EXPECT: a failing ASSERT would return early and leave behind a factory that refers
  // to a dead local counter.
  const std::function<rt::Ref<rt::Object>()> saved = BkGraphic::shaderFactory;
  int made = 0;
  // The factory may return any object, so a plain point does for a shader. The counter tells a
  // shader that was made from one that was kept.
  BkGraphic::shaderFactory = [&made] {
    ++made;
    return rt::Ref<rt::Object>(rt::make<BkPoint>(1, 2));
  };
  D graphic = rt::Type::createInstance(classNamed("brindlekit.graphics.BkGraphic").asClass(),
                                       {{D("lazy"), D(patternBitmap(2, 2))}});
  EXPECT_EQ(made, 0) << "a graphic nobody draws makes no shader";
  D first = read(graphic, "shader");
  EXPECT_FALSE(first.isNull());
  EXPECT_TRUE(read(graphic, "shader") == first);
  EXPECT_EQ(made, 1) << "made once";
  // Null is a value of its own here. If the getter took null for "not made yet", the next read
  // would call the factory again and the count would be 2.
  write(graphic, "shader", D());
  EXPECT_TRUE(read(graphic, "shader").isNull()) << "a shader set by name, even none, is kept";
  EXPECT_EQ(made, 1);
  auto& typed = static_cast<BkGraphic&>(*graphic.asInstance());
  typed.set_shader(rt::make<BkPoint>(3, 4));
  typed.destroy();
  // The counting factory is still installed, so null also shows that the getter makes no new
  // shader after destroy.
  EXPECT_EQ(typed.get_shader(), nullptr) << "a destroyed graphic lets its shader go";
  BkGraphic::shaderFactory = saved;
}

TEST_F(GraphicsReflectionTest, FramesByName) {
  // The width of 20 matters for the uv checks below: a frame that starts at x 10 has uv x 10 / 20
  // = 0.5.
  auto graphic = BkGraphic::fromBitmapData(patternBitmap(20, 10));
  D frameClass = classNamed("brindlekit.graphics.frames.BkFrame");
  D frame = rt::Type::createInstance(frameClass.asClass(), {{D(graphic), D(0), D(true)}});
  auto& f = static_cast<BkFrame&>(*frame.asInstance());
  // One matrix serves two rows. Its a reading -1 after a horizontal flip shows that the call wrote
  // into the caller's object and not into a copy.
  D matrix(rt::make<BkMatrix>());

  runRows({
      {"made by name with (parent, angle, flipX)", [&] { return read(frame, "flipX"); }, D(true)},
      {"frame written as a property runs set_frame (uv follows)", [&] { return write(frame, "frame", rect(10, 5, 10, 5)); },
       D(0.5), [&] { return D(f.uv->x); }},
      {"a plain field write stores only", [&] {
         // setField goes past the setter, so uv x stays at 0.5; set_frame would have made it 0 /
         // 20 = 0. The 4 x 4 rectangle is stored all the same, and copyTo reads its width further
         // down.
         rt::Reflect::setField(frame, "frame", rect(0, 0, 4, 4));
         return D();
       },
       D(0.5), [&] { return D(f.uv->x); }},
      {"rect reads as a rectangle object", [&] {
         // The field is set as a display::Rectangle value from C++, then read by name, where it
         // has to appear as an object whose own fields can be read by name.
         f.rect = display::Rectangle(1, 2, 3, 4);
         return read(read(frame, "rect"), "height");
       },
       D(4)},
      {"rotateAndFlip fills the caller's matrix", [&] { return call(frame, "rotateAndFlip", {matrix, D(0), D(true)}); },
       D(-1), [&] { return read(matrix, "a"); }},
      {"getDrawFrameRect takes a matrix object and answers a rectangle",
       [&] { return read(call(frame, "getDrawFrameRect", {matrix}), "width"); }, D(4)},
      {"static leadingInteger", [&] { return call(frameClass, "leadingInteger", {D("12ab")}); }, D(12)},
      {"copyTo", [&] { return read(read(call(frame, "copyTo", {}), "frame"), "width"); }, D(4)},
  });
}

TEST_F(GraphicsReflectionTest, CollectionTypesAtlasFramesAndNodesByName) {
  // The loader of the fixture serves this bitmap by its id. The rows name the sheet only by that
  // id and later fetch its graphic from the cache under the same key.
  assets["sheet"] = patternBitmap(16, 16);
  D atlasClass = classNamed("brindlekit.graphics.frames.BkAtlasFrames");
  const rt::EnumInfo* types = rt::Type::resolveEnum("brindlekit.graphics.frames.BkFrameCollectionType");
  // An ASSERT, because the rows and the last check use the pointer.
  ASSERT_NE(types, nullptr);
  D nodeClass = classNamed("brindlekit.graphics.atlas.BkNode");
  // The arguments are positional, with null in second place. The node starts 8 wide; a later row
  // narrows it to 5, and that is why a 6 x 4 piece no longer fits.
  D node = rt::Type::createInstance(nodeClass.asClass(), {{rect(0, 0, 8, 8), D(), D(true), D("tile")}});
  D entry = rt::Json::parse(
      R"({"frame": {"x": 4, "y": 0, "w": 4, "h": 4}, "sourceSize": {"w": 4, "h": 4}, "spriteSourceSize": {"x": 0, "y": 0}})");
  // Set inside a row and read again by the check of that row, which looks for the new frame in the
  // same collection.
  D jsonFrames;

  // An enum value without parameters is compared by its index, ATLAS being 2, while USER is
  // compared by the name it carries. The sheet rows build on each other: the reader makes the
  // collection that findFrame then returns.
  runRows({
      {"ATLAS", [&] { return rt::Type::createEnum(types, "ATLAS", {}); }, D(2)},
      {"USER carries its name", [&] { return rt::Type::createEnum(types, "USER", {{D("mine")}}); }, D("mine")},
      {"sprite sheet reader by name",
       [&] { return read(call(atlasClass, "fromSpriteSheetPacker", {D("sheet"), D("a = 0 0 4 4\nb = 4 0 4 4")}), "numFrames"); },
       D(2)},
      {"the same graphic finds it again", [&] { return read(call(atlasClass, "findFrame", {D(BkG::bitmap->get("sheet"))}), "numFrames"); },
       D(2)},
      {"texturePackerHelper reads an entry given as a record", [&] {
         // The helper adds frame "c" to the collection the reader row made, so this row has to
         // come after the one that expects 2 frames. The x of 4 comes from the "frame" part of the
         // record.
         jsonFrames = call(atlasClass, "findFrame", {D(BkG::bitmap->get("sheet"))});
         return call(atlasClass, "texturePackerHelper", {D("c"), entry, jsonFrames});
       },
       D(4), [&] { return read(read(call(jsonFrames, "getByName", {D("c")}), "frame"), "x"); }},
      {"getDimensions", [&] { return read(call(atlasClass, "getDimensions", {D("  size: 3, 7")}), "y"); }, D(7)},
      {"node made by name", [&] { return read(node, "key"); }, D("tile")},
      {"node width written by name runs set_width", [&] { return write(node, "width", D(5)); }, D(5),
       [&] { return read(read(node, "rect"), "width"); }},
      {"isEmpty", [&] { return read(node, "isEmpty"); }, D(false)},
      {"canPlace reads the new width", [&] { return call(node, "canPlace", {D(6), D(4)}); }, D(false)},
  });
  // USER needs its name, so making it without arguments has to throw and not give a nameless
  // value.
  EXPECT_THROW(rt::Type::createEnum(types, "USER", {}), rt::Error);
}

}  // namespace
}  // namespace brindlekit::testing
