// Where the fields that every frame's update and draw read lie in a sprite
// and its frame copy. A frame walks thousands of sprites and waits on memory
// for each cache line it touches, so a field declared in the middle of a hot
// run, or an object that no longer starts on a line, costs time silently;
// these tests say which. The spans are the ones the group walks' memory
// hints ask for (BkSprite::prefetchFieldsPastFirstLine and the walk's hint
// of the first line): a pass's field outside them is read unasked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "brindlekit/BkSprite.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/sprite/SpriteFixture.h"
#include "brindlekit/util/BkCellStore.h"
#include "brindlekit/util/BkThreadCells.h"

namespace brindlekit::testing {
namespace {

constexpr std::uintptr_t kLine = 64;

// A field as bytes from the start of its object.
struct Field {
  std::string name;
  std::size_t begin;
  std::size_t end;
};

template <class Object, class Member>
Field fieldOf(const Object& object, const char* name, const Member& member) {
  const auto begin = static_cast<std::size_t>(reinterpret_cast<const char*>(&member) -
                                              reinterpret_cast<const char*>(&object));
  return {name, begin, begin + sizeof(Member)};
}
#define BK_FIELD(object, member) fieldOf(object, #member, (object).member)

std::set<std::size_t> linesOf(const std::vector<Field>& fields) {
  std::set<std::size_t> lines;
  for (const Field& field : fields) {
    for (std::size_t line = field.begin / kLine; line * kLine < field.end; ++line) lines.insert(line);
  }
  return lines;
}

// Fails for each field not wholly inside one of the spans.
void expectWithin(const std::vector<Field>& fields, const std::vector<Field>& spans) {
  for (const Field& field : fields) {
    bool inside = false;
    for (const Field& span : spans) inside = inside || (field.begin >= span.begin && field.end <= span.end);
    EXPECT_TRUE(inside) << field.name << " [" << field.begin << ", " << field.end << ") lies outside the hinted spans";
  }
}

// The span from the start of `first` to the end of `last`.
Field spanOf(const Field& first, const Field& last) { return {first.name + ".." + last.name, first.begin, last.end}; }

class BkSpriteLayoutTest : public SpriteFixture {};

// Game sprite classes with fields of their own, more than the sprite's
// padding holds: not the sprite store's size, so they come from the global
// heap, and must still start on a line.
class WiderSprite : public BkSprite {
 public:
  double extra[16] = {};
};
class MuchWiderSprite : public BkSprite {
 public:
  char extra[1000] = {};
};

TEST_F(BkSpriteLayoutTest, SpritesAndFrameCopiesStartOnACacheLine) {
  static_assert(sizeof(WiderSprite) != sizeof(BkSprite) && sizeof(MuchWiderSprite) != sizeof(BkSprite));
  struct Case {
    const char* name;
    rt::Ref<BkSprite> (*make)();
  };
  const Case cases[] = {
      {"BkSprite", [] { return rt::make<BkSprite>(); }},
      {"WiderSprite", [] { return rt::Ref<BkSprite>(rt::make<WiderSprite>()); }},
      {"MuchWiderSprite", [] { return rt::Ref<BkSprite>(rt::make<MuchWiderSprite>()); }},
  };
  for (const Case& c : cases) {
    // Several, freed and made again in between, so that an allocator that
    // happens to hand out one aligned block does not pass for aligned
    // allocation.
    std::vector<rt::Ref<BkSprite>> kept;
    for (int i = 0; i < 8; ++i) {
      rt::Ref<BkSprite> made = c.make();
      made->makeGraphic(4, 4);
      ASSERT_TRUE(made->_frame);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(made.get()) % kLine, 0u) << c.name << " " << i;
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(made->_frame.get()) % kLine, 0u) << c.name << " frame copy " << i;
      if (i % 2) {
        made->destroy();
      } else {
        kept.push_back(made);
      }
    }
    for (const rt::Ref<BkSprite>& made : kept) made->destroy();
  }
}

TEST_F(BkSpriteLayoutTest, UpdateReadsFourLinesAllHinted) {
  const BkSprite& s = *sprite();
  // The group walk's flags, the object's update and motion, the sprite's
  // controller check, and the angle setter of a turning sprite.
  const std::vector<Field> update = {
      BK_FIELD(s, active),          BK_FIELD(s, exists),       BK_FIELD(s, x),
      BK_FIELD(s, y),               BK_FIELD(s, angle),        BK_FIELD(s, velocity),
      BK_FIELD(s, acceleration),    BK_FIELD(s, drag),         BK_FIELD(s, maxVelocity),
      BK_FIELD(s, last),            BK_FIELD(s, angularVelocity), BK_FIELD(s, angularAcceleration),
      BK_FIELD(s, angularDrag),     BK_FIELD(s, maxAngular),   BK_FIELD(s, path),
      BK_FIELD(s, touching),        BK_FIELD(s, wasTouching),  BK_FIELD(s, moves),
      BK_FIELD(s, animation),       BK_FIELD(s, _angleChanged)};
  EXPECT_LE(linesOf(update).size(), 4u);
  const Field start{"start", 0, 0};
  expectWithin(update, {spanOf(start, BK_FIELD(s, moves)), spanOf(BK_FIELD(s, animation), BK_FIELD(s, _angleChanged))});
}

TEST_F(BkSpriteLayoutTest, DrawReadsSixLinesAllHinted) {
  const BkSprite& s = *sprite();
  // The group walk's flags, the cameras, and what the camera's straight run
  // for an engine sprite reads and writes (box, screen position, matrix,
  // quad with the sprite's colour, blend and shader).
  const std::vector<Field> draw = {
      BK_FIELD(s, visible),       BK_FIELD(s, exists),          BK_FIELD(s, _cameras),
      BK_FIELD(s, x),             BK_FIELD(s, y),               BK_FIELD(s, angle),
      BK_FIELD(s, pixelPerfectPosition), BK_FIELD(s, pixelPerfectRender), BK_FIELD(s, scrollFactor),
      BK_FIELD(s, _point),        BK_FIELD(s, animation),       BK_FIELD(s, _angleChanged),
      BK_FIELD(s, _frame),        BK_FIELD(s, alpha),           BK_FIELD(s, bakedRotationAngle),
      BK_FIELD(s, origin),        BK_FIELD(s, offset),          BK_FIELD(s, scale),
      BK_FIELD(s, _halfSize),     BK_FIELD(s, _sinAngle),       BK_FIELD(s, _cosAngle),
      BK_FIELD(s, framePixels),   BK_FIELD(s, shader),          BK_FIELD(s, frameWidth),
      BK_FIELD(s, frameHeight),   BK_FIELD(s, flipX),           BK_FIELD(s, flipY),
      BK_FIELD(s, antialiasing),  BK_FIELD(s, dirty),           BK_FIELD(s, useFramePixels),
      BK_FIELD(s, blend),         BK_FIELD(s, colorTransform),  BK_FIELD(s, _matrix)};
  EXPECT_LE(linesOf(draw).size(), 6u);
  const Field start{"start", 0, 0};
  expectWithin(draw, {spanOf(start, BK_FIELD(s, angle)),
                      spanOf(BK_FIELD(s, pixelPerfectPosition), BK_FIELD(s, _point)),
                      spanOf(BK_FIELD(s, animation), BK_FIELD(s, _matrix))});
}

TEST_F(BkSpriteLayoutTest, DrawReadsTwoLinesOfTheFrameCopyAllHinted) {
  rt::Ref<BkSprite> made = canvas(4, 4);
  ASSERT_TRUE(made->_frame);
  const BkFrame& f = *made->_frame;
  // Batching (graphic, rectangle), the empty-frame test, the mirroring
  // checks and the placement, with what placing reads without a matrix.
  const std::vector<Field> drawn = {BK_FIELD(f, frame),      BK_FIELD(f, parent), BK_FIELD(f, type),
                                    BK_FIELD(f, angle),      BK_FIELD(f, flipX),  BK_FIELD(f, flipY),
                                    BK_FIELD(f, tileMatrix), BK_FIELD(f, sourceSize), BK_FIELD(f, offset)};
  EXPECT_LE(linesOf(drawn).size(), 2u);
  // The hint asks for the lines from the rectangle to the placement matrix.
  const Field hinted = spanOf(BK_FIELD(f, frame), BK_FIELD(f, tileMatrix));
  const std::vector<Field> hintedSpans = {{hinted.name, hinted.begin / kLine * kLine,
                                           (hinted.end + kLine - 1) / kLine * kLine}};
  expectWithin(drawn, hintedSpans);
}

// Sprites and their frame copies live in their classes' cell stores: made
// past the store's spare cells they take new blocks, and freed they hand
// their cells back; a game's class of another size leaves the store alone.
TEST_F(BkSpriteLayoutTest, SpritesAndFrameCopiesLiveInTheirStores) {
  BkCellStore& sprites = BkThreadCells<BkSprite>::store();
  BkCellStore& frames = BkThreadCells<BkFrame>::store();
  const std::size_t spriteBlocks = sprites.blockCount();
  const std::size_t frameBlocks = frames.blockCount();
  const std::size_t count = std::max(sprites.freeCount() + sprites.cellsPerBlock(),
                                     frames.freeCount() + frames.cellsPerBlock()) + 1;
  std::vector<rt::Ref<BkSprite>> run;
  for (std::size_t i = 0; i < count; ++i) {
    run.push_back(rt::make<BkSprite>());
    run.back()->makeGraphic(2, 2);
  }
  EXPECT_EQ(sprites.freeCount(), 0u);
  EXPECT_GT(sprites.blockCount(), spriteBlocks);
  EXPECT_GT(frames.blockCount(), frameBlocks);
  const std::size_t spritesFree = sprites.freeCount();
  const std::size_t framesFree = frames.freeCount();
  const rt::Ref<BkSprite> wider = rt::make<WiderSprite>();
  EXPECT_EQ(sprites.freeCount(), spritesFree);
  for (rt::Ref<BkSprite>& sprite : run) {
    sprite->destroy();  // drops the frame copy
    sprite = nullptr;
  }
  EXPECT_EQ(sprites.freeCount(), spritesFree + count);
  EXPECT_GE(frames.freeCount(), framesFree + count);
  wider->destroy();
}

#undef BK_FIELD

}  // namespace
}  // namespace brindlekit::testing
