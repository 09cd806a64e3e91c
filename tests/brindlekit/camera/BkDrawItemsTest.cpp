/*
 * Checks the two batch types that collect geometry for a camera, and the default shader that takes
 * its values from such lists. Quads items keep rectangles, matrices and per-vertex colour data;
 * triangles items keep vertices, indices, texture coordinates and packed colours, and render as
 * one bitmap fill. An item's lists run in step, so a mesh that is culled or refused must extend
 * none of them. For the shader, parameters are set first, a fill state captures them, and
 * vertexTint answers from that capture whether drawing is just texel times colour.
 */
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>

#include "CameraFixture.h"
#include "brindlekit/graphics/tile/BkDrawQuadsItem.h"
#include "brindlekit/graphics/tile/BkDrawTrianglesItem.h"
#include "brindlekit/graphics/tile/BkGraphicsShader.h"
#include "display/ShaderFillState.h"
#include "display/shader/ShaderParameter.h"
#include "runtime/Error.h"

namespace brindlekit::camera_test {
namespace {

using BkDrawItemsTest = CameraFixture;

// Copies the numbers out and turns a null list into an empty vector. The two can't be told apart
// afterwards, so tests that care whether a list exists check the reference itself.
std::vector<double> items(const rt::Ref<display::FloatVector>& v) { return v ? v->items() : std::vector<double>{}; }

TEST_F(BkDrawItemsTest, QuadsItemKeepsColourListsOnlyWhenColoured) {
  auto g = graphic(16, 8);
  auto frame = wholeFrame(g);
  auto plain = rt::make<BkDrawQuadsItem>();
  display::ColorTransform halfAlpha(1, 1, 1, 0.5);
  for (int i = 0; i < 3; ++i) plain->addQuad(*frame, display::Matrix(), i == 1 ? &halfAlpha : nullptr);
  // A quad adds four numbers for its rectangle, six for its matrix and four alphas, one per
  // corner. Quads without a transform still add alphas of 1, which keeps the middle quad's 0.5 in
  // its own place.
  EXPECT_EQ(plain->rects->length(), 12u);
  EXPECT_EQ(plain->transforms->length(), 18u);
  EXPECT_EQ(items(plain->alphas), (std::vector<double>{1, 1, 1, 1, 0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1}));
  // An uncoloured batch does not create the colour lists, so code that reads them must allow for
  // null.
  EXPECT_FALSE(plain->colorMultipliers);
  EXPECT_FALSE(plain->colorOffsets);
  EXPECT_EQ(plain->numVertices(), 0);
  EXPECT_EQ(plain->numTriangles(), 0);

  auto colored = rt::make<BkDrawQuadsItem>();
  colored->colored = true;
  display::ColorTransform tint(0.5, 0.25, 0.125, 0.75, 1, 2, 3, 4);
  colored->addQuad(*frame, display::Matrix(), nullptr);
  colored->addQuad(*frame, display::Matrix(), &tint);
  std::vector<double> multipliers, offsets;
  for (int v = 0; v < 4; ++v) multipliers.insert(multipliers.end(), {1, 1, 1, 1});
  for (int v = 0; v < 4; ++v) offsets.insert(offsets.end(), {0, 0, 0, 0});
  // The alpha multiplier appears as 1 here because the 0.75 is carried by alphas; the alpha offset
  // 4 stays with the other offsets.
  for (int v = 0; v < 4; ++v) multipliers.insert(multipliers.end(), {0.5, 0.25, 0.125, 1});
  for (int v = 0; v < 4; ++v) offsets.insert(offsets.end(), {1, 2, 3, 4});
  EXPECT_EQ(items(colored->colorMultipliers), multipliers);
  EXPECT_EQ(items(colored->colorOffsets), offsets);
  EXPECT_EQ(items(colored->alphas), (std::vector<double>{1, 1, 1, 1, 0.75, 0.75, 0.75, 0.75}));

  // reset empties the lists but keeps them for refilling, while dispose lets them go.
  colored->reset();
  EXPECT_TRUE(colored->rects->empty());
  EXPECT_TRUE(colored->colorMultipliers->empty());
  colored->dispose();
  colored->addQuad(*frame, display::Matrix());  // a disposed item takes nothing
  EXPECT_FALSE(colored->rects);
}

TEST_F(BkDrawItemsTest, SetParameterValueCreatesOrOverwritesElementZero) {
  display::ShaderParameter parameter("flag", display::ShaderParameterType::Bool, false, 0);
  BkDrawQuadsItem::setParameterValue(parameter, true);
  ASSERT_TRUE(parameter.value);
  EXPECT_EQ(parameter.value->items(), std::vector<double>{1});
  parameter.value->push(7);
  BkDrawQuadsItem::setParameterValue(parameter, false);
  // Only element 0 is replaced; the 7 behind it stays.
  EXPECT_EQ(parameter.value->items(), (std::vector<double>{0, 7}));
  EXPECT_EQ(BkDrawBaseItem::blendToInt(display::BlendMode::Multiply), 0);
}

TEST_F(BkDrawItemsTest, InflateBounds) {
  struct Row {
    double x, y;
    BkRect expected;
  };
  // When the left or top edge moves out, the size must grow by the same distance, or the far edge
  // would move too: from x 10 and width 0, the point 5 gives x 5 and width 5, still ending at 10.
  const Row rows[] = {
      {5, 20, BkRect(5, 10, 5, 10)},
      {15, 5, BkRect(10, 5, 5, 5)},
      {10, 10, BkRect(10, 10, 0, 0)},
  };
  for (const Row& row : rows) {
    BkRect bounds(10, 10, 0, 0);
    BkDrawTrianglesItem::inflateBounds(bounds, row.x, row.y);
    EXPECT_EQ(bounds.x, row.expected.x);
    EXPECT_EQ(bounds.y, row.expected.y);
    EXPECT_EQ(bounds.width, row.expected.width);
    EXPECT_EQ(bounds.height, row.expected.height);
  }
}

TEST_F(BkDrawItemsTest, AddTrianglesOffsetsIndicesAndCullsWholeMeshes) {
  auto item = rt::make<BkDrawTrianglesItem>();
  display::FloatVector quad{0, 0, 10, 0, 10, 10, 0, 10};
  display::IntVector indices{0, 1, 2, 2, 3, 0};
  display::FloatVector uvt{0, 0, 1, 0, 1, 1, 0, 1};
  item->addTriangles(quad, indices, uvt);
  item->addTriangles(quad, indices, uvt);
  // The second mesh's indices are raised by the four vertices already stored, so 0 becomes 4 and 3
  // becomes 7.
  EXPECT_EQ(item->indices->items(), (std::vector<int32_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
  EXPECT_EQ(item->numVertices(), 8);
  EXPECT_EQ(item->numTriangles(), 4);
  // The positions count stored numbers, not vertices: eight vertices of two coordinates make 16.
  EXPECT_EQ(item->verticesPosition, 16);
  EXPECT_EQ(item->indicesPosition, 12);

  struct Row {
    const char* what;
    double px, py;
  };
  // The game is 1280 x 720; a mesh only touching an edge is outside.
  for (const Row& row : {Row{"left", -50, 0}, Row{"touching the left edge", -10, 0}, Row{"below", 0, 720},
                         Row{"right", 1280, 5}}) {
    SCOPED_TRACE(row.what);
    auto position = BkPoint::get(row.px, row.py);
    // At px = -10 the 10-wide quad spans -10 to 0 and only meets the edge, so it is dropped whole:
    // vertices, indices and texture coordinates all keep their length.
    item->addTriangles(quad, indices, uvt, nullptr, position.get());
    EXPECT_EQ(item->numVertices(), 8);
    EXPECT_EQ(item->indices->length(), 12u);
    EXPECT_EQ(item->uvtData->length(), 16u);
    position->put();
  }
}

TEST_F(BkDrawItemsTest, MalformedMeshesAreRefusedAndChangeNothing) {
  display::FloatVector triangle{0, 0, 10, 0, 10, 10};
  display::IntVector indices{0, 1, 2};
  display::FloatVector uvt{0, 0, 1, 0, 1, 1};
  display::IntVector colors{1, 2, 3};
  struct Row {
    const char* what;
    display::FloatVector vertices;
    display::IntVector indices;
    display::FloatVector uvt;
    display::IntVector colors;
  };
  // Each row spoils one argument. A mesh of three vertices allows indices 0 to 2 and needs six
  // texture coordinates and, in a coloured item, three colours.
  const Row rows[] = {
      {"index past the mesh", triangle, {0, 1, 3}, uvt, colors},
      {"negative index", triangle, {0, -1, 2}, uvt, colors},
      {"indices not in threes", triangle, {0, 1}, uvt, colors},
      {"odd number of coordinates", {0, 0, 10, 0, 10}, indices, uvt, colors},
      {"fewer texture coordinates than vertices", triangle, indices, {0, 0, 1, 0}, colors},
      {"fewer colours than vertices", triangle, indices, uvt, {1, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto item = rt::make<BkDrawTrianglesItem>();
    item->colored = true;
    // A good mesh goes in first, so the checks after the throw show that the earlier contents are
    // whole and nothing was half appended.
    item->addTriangles(triangle, indices, uvt, &colors);
    EXPECT_THROW(item->addTriangles(row.vertices, row.indices, row.uvt, &row.colors), rt::Error);
    EXPECT_EQ(item->vertices->length(), 6u);
    EXPECT_EQ(item->indices->items(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(item->colors->items(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(item->colorsPosition, 3);
  }
  auto uncolored = rt::make<BkDrawTrianglesItem>();
  uncolored->addTriangles(triangle, indices, uvt, nullptr);  // no colours needed
  EXPECT_EQ(uncolored->numTriangles(), 1);
}

TEST_F(BkDrawItemsTest, TrianglesAddQuadStoresCornersUvsAndPackedColour) {
  auto g = graphic(32, 16);
  auto atlas = wholeFrame(g);
  auto frame = rt::make<BkFrame>(g);
  frame->set_frame(BkRect::get(0, 0, 16, 8));
  auto item = rt::make<BkDrawTrianglesItem>();
  item->colored = true;
  display::ColorTransform transform(1, 0.5, 0, 1);
  item->addQuad(*frame, display::Matrix(), &transform);
  EXPECT_EQ(item->vertices->items(), (std::vector<double>{0, 0, 16, 0, 16, 8, 0, 8}));
  // The frame covers 16 × 8 of a 32 × 16 graphic, so the texture coordinates end at 16 / 32 and 8
  // / 16, both 0.5.
  EXPECT_EQ(item->uvtData->items(), (std::vector<double>{0, 0, 0.5, 0, 0.5, 0.5, 0, 0.5}));
  EXPECT_EQ(item->indices->items(), (std::vector<int32_t>{0, 1, 2, 2, 3, 0}));
  // The multipliers 1, 0.5, 0 and alpha 1 are packed as alpha, red, green, blue bytes; 0.5 × 255 =
  // 127.5 ends up as 0x80. The cast is there because the list holds signed numbers.
  const int32_t orange = static_cast<int32_t>(0xFFFF8000u);
  EXPECT_EQ(item->colors->items(), (std::vector<int32_t>{orange, orange, orange, orange}));
  item->addQuad(*frame, display::Matrix(1, 0, 0, 1, 100, 0));
  EXPECT_EQ(item->indices->get(6), 4);
  EXPECT_EQ(item->vertices->get(8), 100);
  EXPECT_EQ(item->colors->get(4), -1);  // no transform: opaque white
  EXPECT_EQ(item->verticesPosition, 16);
  EXPECT_EQ(item->colorsPosition, 8);
}

TEST_F(BkDrawItemsTest, TrianglesRenderIsOneBitmapFill) {
  auto g = graphic(8, 8);
  auto cam = camera();
  auto& item = cam->startTrianglesBatch(g, true);
  item.render(*cam);
  EXPECT_TRUE(cam->canvas->graphics()->commands().empty());  // nothing to draw
  item.addQuad(*wholeFrame(g), display::Matrix());
  // The counter is static and shared by all items, so it is cleared just before the render being
  // measured.
  BkDrawBaseItem::drawCalls = 0;
  cam->render();
  EXPECT_EQ(BkDrawBaseItem::drawCalls, 1);
  const auto& commands = cam->canvas->graphics()->commands();
  ASSERT_EQ(kinds(*cam), (std::vector<display::GraphicsCommand::Kind>{display::GraphicsCommand::Kind::BeginBitmapFill,
                                                                       display::GraphicsCommand::Kind::DrawTriangles,
                                                                       display::GraphicsCommand::Kind::EndFill}));
  EXPECT_TRUE(commands[0].repeat);
  EXPECT_TRUE(commands[0].smooth);
  // The command refers to the batch's own vertex list and not to a copy, so a later change to the
  // list would show through the command.
  EXPECT_EQ(commands[1].floats1, item.vertices);
}

TEST_F(BkDrawItemsTest, DefaultShaderDeclaresWhatTheBatchesFeedIt) {
  auto shader = rt::make<BkGraphicsShader>();
  struct Row {
    display::ShaderParameter* parameter;
    const char* name;
    bool attribute;
    display::ShaderParameterType type;
  };
  // Attributes vary per vertex and are fed from the batch lists; the two flags are uniforms, one
  // value for a whole fill.
  const Row rows[] = {
      {shader->alpha(), "alpha", true, display::ShaderParameterType::Float},
      {shader->colorMultiplier(), "colorMultiplier", true, display::ShaderParameterType::Float4},
      {shader->colorOffset(), "colorOffset", true, display::ShaderParameterType::Float4},
      {shader->hasColorTransform(), "hasColorTransform", false, display::ShaderParameterType::Bool},
      {shader->hasTransform(), "hasTransform", false, display::ShaderParameterType::Bool},
  };
  for (const Row& row : rows) {
    ASSERT_NE(row.parameter, nullptr) << row.name;
    EXPECT_EQ(row.parameter->name(), row.name);
    EXPECT_EQ(row.parameter->isAttribute(), row.attribute) << row.name;
    EXPECT_EQ(row.parameter->type(), row.type) << row.name;
  }
  ASSERT_NE(shader->bitmap(), nullptr);
  EXPECT_NE(shader->glFragmentSource.find("brindlekit_texture2D"), std::string::npos);

  // A derived shader's own sources are kept, and must still declare the batch inputs.
  class Bare : public BkGraphicsShader {
   public:
    // The base constructor has already finished when this body assigns the sources, so the check
    // that throws has to come after it.
    Bare() {
      glVertexSource = "attribute vec4 openfl_Position; void main(void) { gl_Position = openfl_Position; }";
      glFragmentSource = "uniform sampler2D bitmap; void main(void) { gl_FragColor = vec4(1.0); }";
    }
  };
  EXPECT_THROW(rt::make<Bare>(), rt::Error);
}

TEST_F(BkDrawItemsTest, DefaultShaderIsTexelTimesColourOnlyWithoutOffsetsAndWithinUnitMultipliers) {
  struct Case {
    const char* name;
    bool hasTransform, hasColorTransform;
    double multiplier, offset;
    bool ownSources;  // false: a derived shader with the same sources
    bool tint;        // expected answer
    bool unchanged, withMultipliers;
  };
  // Texel times colour holds only without offsets and with multipliers inside 0 … 1, as values
  // beyond that may be clamped. In the first row hasTransform is false, so the colour values are
  // ignored although hasColorTransform is true and a multiplier is 0.5.
  const Case cases[] = {
      {"no transform at all: the texel as it is", false, true, 0.5, 0, true, true, true, false},
      {"alpha only", true, false, 1, 0, true, true, false, false},
      {"tint within 0 … 1", true, true, 0.5, 0, true, true, false, true},
      {"tint of 0 and 1", true, true, 0, 0, true, true, false, true},
      {"a colour offset", true, true, 0.5, 16, true, false, false, false},
      {"a brightening multiplier can clamp", true, true, 1.5, 0, true, false, false, false},
      {"a negative multiplier can clamp", true, true, -0.5, 0, true, false, false, false},
      {"a derived shader keeps its own program", true, false, 1, 0, false, false, false, false},
  };
  // Takes over the default sources word for word, so the refusal in its row comes from being a
  // derived shader and not from a different program.
  class SameSources : public BkGraphicsShader {
   public:
    SameSources() {
      glVertexSource = vertexSource();
      glFragmentSource = fragmentSource();
    }
  };
  for (const Case& c : cases) {
    rt::Ref<BkGraphicsShader> shader =
        c.ownSources ? rt::make<BkGraphicsShader>() : rt::Ref<BkGraphicsShader>(rt::make<SameSources>());
    shader->alpha()->value = rt::make<display::FloatVector>(std::initializer_list<double>{1, 1, 0.5, 0.5});
    // Four channels for each of four vertices. The varied multiplier is the second vertex's green
    // and the varied offset the third vertex's red, so looking at the first vertex alone would
    // miss both.
    shader->colorMultiplier()->value = rt::make<display::FloatVector>(
        std::initializer_list<double>{1, 1, 1, 1, 1, c.multiplier, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    shader->colorOffset()->value = rt::make<display::FloatVector>(
        std::initializer_list<double>{0, 0, 0, 0, 0, 0, 0, 0, c.offset, 0, 0, 0, 0, 0, 0, 0});
    BkDrawQuadsItem::setParameterValue(*shader->hasTransform(), c.hasTransform);
    BkDrawQuadsItem::setParameterValue(*shader->hasColorTransform(), c.hasColorTransform);
    display::ShaderFillState fill;
    // vertexTint works from this capture, so the parameters have to be set before it.
    fill.capture(shader);
    display::VertexTint tint;
    EXPECT_EQ(shader->vertexTint(fill, tint), c.tint) << c.name;
    if (!c.tint) continue;
    EXPECT_EQ(tint.unchanged, c.unchanged) << c.name;
    EXPECT_EQ(tint.multipliers != nullptr, c.withMultipliers) << c.name;
    if (!c.unchanged) {
      EXPECT_EQ(tint.alphas, fill.find(shader->alpha())) << c.name;
    }
  }

  // Sources changed after construction are not the ones the answer is about.
  auto changed = rt::make<BkGraphicsShader>();
  // In the table, hasTransform false gives a true answer for the default sources; here one
  // appended newline is enough to make it false.
  BkDrawQuadsItem::setParameterValue(*changed->hasTransform(), false);
  changed->glFragmentSource += "\n";
  changed->buildParameters();
  display::ShaderFillState fill;
  fill.capture(changed);
  display::VertexTint tint;
  EXPECT_FALSE(changed->vertexTint(fill, tint));
}


// The colour lists of a coloured batch know their range as they are filled;
// a fill then takes it from them instead of reading them all. Against the
// same numbers in a list that does not know it (the fill works it out), the
// range is the same to the bit, and so is the texel × colour answer.
TEST_F(BkDrawItemsTest, ColourListsKnowTheRangeAFillWouldWorkOut) {
  auto frame = wholeFrame(graphic(8, 8));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  using Tint = display::ColorTransform;
  struct Case {
    const char* name;
    std::vector<std::optional<Tint>> quads;  // nullopt: drawn without a transform
    bool multipliersKnown, offsetsKnown;     // the lists know their range
  };
  std::vector<Tint> many;
  // The maximum stays at 1 through these thirteen quads until the fourteenth brings 1.25, so a
  // range that stopped being updated early would come out wrong.
  for (int i = 0; i < 13; ++i) many.emplace_back(0.05 * i, 1 - 0.07 * i, 0.5, 1, 0, 0, 0, 0);
  many.emplace_back(0.7, 0.3, 1.25, 1, 0, 0, 0, 0);  // the largest comes late
  std::vector<std::optional<Tint>> manyQuads(many.begin(), many.end());
  // A NaN can't be ordered, so a list that takes one no longer reports a range, even if ordinary
  // numbers follow. Each list is judged by itself: a NaN offset leaves the multipliers' range
  // known. 1e-50 is too small for a float and becomes 0 when narrowed, while -1e-50 becomes
  // negative zero.
  const std::vector<Case> cases = {
      {"one tint", {Tint(0.5, 0.25, 0.125, 1, 0, 0, 0, 0)}, true, true},
      {"untransformed then tinted", {std::nullopt, Tint(0.5, 0.25, 0.125, 0.5, 0, 0, 0, 0)}, true, true},
      {"negative zero and zero", {Tint(-0.0, 0.0, 1, 1, 0, 0, -0.0, 0), Tint(0.0, -0.0, 1, 1, -0.0, 0, 0, 0)}, true, true},
      {"negative multiplier", {Tint(1, 1, 1, 1, 0, 0, 0, 0), Tint(-2, 0.5, 1, 1, 0, 0, 0, 0)}, true, true},
      {"offsets", {Tint(1, 1, 1, 1, 0, -16, 0, 0), Tint(1, 1, 1, 1, 255, 0, 0, 8)}, true, true},
      {"fourteen quads", manyQuads, true, true},
      {"a NaN multiplier first", {Tint(nan, 1, 1, 1, 0, 0, 0, 0), Tint(0.5, 1, 1, 1, 0, 0, 0, 0)}, false, true},
      {"a NaN offset later", {Tint(0.5, 1, 1, 1, 0, 0, 0, 0), Tint(1, 1, 1, 1, 0, nan, 0, 0)}, true, false},
      {"tiny values round to zero as floats", {Tint(1e-50, 1, 1, 1, -1e-50, 0, 0, 0)}, true, true},
  };
  // Comparing bits is stricter than == on floats, which treats -0 and 0 as equal, and it also
  // accepts identical NaNs, which == rejects.
  auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  for (const Case& c : cases) {
    auto item = rt::make<BkDrawQuadsItem>();
    item->colored = true;
    for (const auto& quad : c.quads) item->addQuad(*frame, display::Matrix(), quad ? &*quad : nullptr);
    float low, high;
    EXPECT_EQ(item->colorMultipliers->knownRange(low, high), c.multipliersKnown) << c.name;
    EXPECT_EQ(item->colorOffsets->knownRange(low, high), c.offsetsKnown) << c.name;

    auto shader = rt::make<BkGraphicsShader>();
    BkDrawQuadsItem::setParameterValue(*shader->hasTransform(), true);
    BkDrawQuadsItem::setParameterValue(*shader->hasColorTransform(), true);
    shader->alpha()->value = item->alphas;
    shader->colorMultiplier()->value = item->colorMultipliers;
    shader->colorOffset()->value = item->colorOffsets;
    display::ShaderFillState known;
    // Captured while the parameters still hold the batch's lists; the loop below swaps in plain
    // ones, and the comparison needs both states.
    known.capture(shader);
    display::VertexTint knownTint;
    const bool knownAnswer = shader->vertexTint(known, knownTint);

    // The same numbers in lists filled one number at a time.
    for (display::ShaderParameter* p : {shader->colorMultiplier(), shader->colorOffset()}) {
      auto plain = rt::make<display::FloatVector>();
      for (double v : p->value->items()) plain->push(v);
      ASSERT_FALSE(plain->knownRange(low, high));
      p->value = plain;
    }
    display::ShaderFillState worked;
    worked.capture(shader);
    display::VertexTint workedTint;
    EXPECT_EQ(shader->vertexTint(worked, workedTint), knownAnswer) << c.name;
    for (display::ShaderParameter* p : {shader->colorMultiplier(), shader->colorOffset()}) {
      // The parameter serves only as a key here: known still answers from the lists it captured,
      // although p->value has been replaced.
      EXPECT_EQ(bits(known.find(p)->minValue()), bits(worked.find(p)->minValue())) << c.name << " " << p->name();
      EXPECT_EQ(bits(known.find(p)->maxValue()), bits(worked.find(p)->maxValue())) << c.name << " " << p->name();
    }
  }

  // A list changed another way forgets its range.
  auto item = rt::make<BkDrawQuadsItem>();
  item->colored = true;
  display::ColorTransform tint(0.5, 1, 1, 1, 0, 0, 0, 0);
  item->addQuad(*frame, display::Matrix(), &tint);
  float low, high;
  ASSERT_TRUE(item->colorMultipliers->knownRange(low, high));
  EXPECT_EQ(low, 0.5f);
  EXPECT_EQ(high, 1.0f);
  (*item->colorMultipliers)[0] = 7;
  // The 7 written through operator[] lies outside 0.5 to 1, so a range kept from before would now
  // give a wrong maximum.
  EXPECT_FALSE(item->colorMultipliers->knownRange(low, high));
  item->reset();
  item->addQuad(*frame, display::Matrix(), &tint);
  EXPECT_TRUE(item->colorMultipliers->knownRange(low, high)) << "known again once emptied and refilled";
}

}  // namespace
}  // namespace brindlekit::camera_test
