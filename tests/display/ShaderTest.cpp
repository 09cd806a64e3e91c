/*
 * Checks how shader sources become parameters and how a fill keeps the values those parameters
 * had. Declarations are parsed from the GLSL text, a shader's construct() turns them into
 * parameter objects found by name, and ShaderFillState::capture() takes their value lists for one
 * fill. The tests follow that path: parsing alone, parameters through construction and rebuild,
 * then captured values with their range. Values must be set before capture(), and later changes to
 * the lists must not show in a fill already captured.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "display/ShaderFillState.h"

#include "display/shader/GraphicsShader.h"
#include "display/shader/ShaderDeclaration.h"
#include "runtime/Error.h"

using display::GraphicsShader;
using display::ShaderDeclaration;
using display::ShaderParameterType;

namespace {

// The default program with the inputs the engine's quad batches add: per-vertex
// alpha and colour transform attributes and two switches.
class EngineShader : public GraphicsShader {
 public:
  // Sources are filled in only where still empty, so one set earlier by a further subclass is
  // kept. The base construct() comes last because it works from the sources in place by then.
  void construct() override {
    if (glFragmentSource.empty()) {
      glFragmentSource = std::string("uniform bool hasTransform;\nuniform bool hasColorTransform;\n") +
                         GraphicsShader::defaultFragmentSource();
    }
    if (glVertexSource.empty()) {
      // hasColorTransform is declared here and in the fragment source as well; the two
      // declarations must end up as one parameter.
      glVertexSource = std::string(
                           "attribute float alpha;\nattribute vec4 colorMultiplier;\nattribute vec4 colorOffset;\n"
                           "uniform bool hasColorTransform;\n") +
                       GraphicsShader::defaultVertexSource();
    }
    GraphicsShader::construct();
  }
};

TEST(ShaderTest, EngineShaderParametersAreFoundByNameWithTheirKinds) {
  auto shader = rt::make<EngineShader>();
  struct Expected {
    const char* name;
    ShaderParameterType type;
    bool attribute;
  };
  const Expected expected[] = {
      {"alpha", ShaderParameterType::Float, true},
      {"colorMultiplier", ShaderParameterType::Float4, true},
      {"colorOffset", ShaderParameterType::Float4, true},
      {"hasColorTransform", ShaderParameterType::Bool, false},
      {"hasTransform", ShaderParameterType::Bool, false},
  };
  // The added lines hold six declarations, but hasColorTransform stands in both sources, so five
  // parameters are expected. The exact count also shows that none of the default program's own
  // inputs slipped in.
  ASSERT_EQ(shader->parameters().size(), std::size(expected));
  for (const Expected& e : expected) {
    auto* p = shader->parameter(e.name);
    ASSERT_NE(p, nullptr) << e.name;
    EXPECT_EQ(p->type(), e.type) << e.name;
    EXPECT_EQ(p->isAttribute(), e.attribute) << e.name;
  }
  ASSERT_NE(shader->bitmap(), nullptr);
  // The bitmap is a sampler input, kept apart from the parameters counted above.
  EXPECT_EQ(shader->inputs().size(), 1u);
  // The renderer's own inputs are not parameters, but it knows they are declared.
  EXPECT_EQ(shader->parameter("openfl_Alpha"), nullptr);
  EXPECT_EQ(shader->builtinDeclarations().size(), 8u);
  EXPECT_EQ(shader->parameter("color"), nullptr);  // a local variable, not a declaration
}

// Callers may hold a raw parameter pointer across a rebuild, so buildParameters() must reuse the
// object, with its value list and the bitmap's filter, and not make a new one.
TEST(ShaderTest, RebuildKeepsParameterObjectsAndValues) {
  auto shader = rt::make<EngineShader>();
  auto* alpha = shader->parameter("alpha");
  alpha->value = rt::make<display::FloatVector>(std::initializer_list<double>{0.5});
  shader->bitmap()->filter = display::TextureFilter::Linear;
  const uint64_t version = shader->sourceVersion();
  shader->buildParameters();
  EXPECT_EQ(shader->parameter("alpha"), alpha);
  EXPECT_EQ(alpha->value->get(0), 0.5);
  EXPECT_EQ(shader->bitmap()->filter, display::TextureFilter::Linear);
  // The version moves on with a rebuild even though the source text is the same, so comparing
  // versions reveals that one took place.
  EXPECT_NE(shader->sourceVersion(), version);
}

TEST(ShaderTest, SubclassSourcesWinAndBitmapIsRequired) {
  auto plain = rt::make<GraphicsShader>();
  EXPECT_NE(plain->bitmap(), nullptr);
  EXPECT_TRUE(plain->parameters().empty());

  // Sets a fragment source that declares uTime but no bitmap sampler, before the base construct()
  // can fall back on the default one; construction must then fail with rt::Error.
  class NoBitmap : public GraphicsShader {
   public:
    void construct() override {
      glFragmentSource = "uniform float uTime; void main(void) { gl_FragColor = vec4(uTime); }";
      GraphicsShader::construct();
    }
  };
  EXPECT_THROW(rt::make<NoBitmap>(), rt::Error);
}

// The traps are words that only resemble declarations: two commented-out ones, a const whose name
// contains TYPE, and a local called uniformish, which begins with a keyword. The precision
// qualifier highp must not be taken for the type.
TEST(ShaderDeclarationTest, ParsesListsArraysQualifiersAndSkipsComments) {
  const auto decls = display::parseShaderDeclarations(R"(
    #ifdef GL_ES
    precision mediump float;
    #endif
    // uniform float commented;
    /* attribute vec2 alsoCommented; */
    uniform highp float uTime, uSpeed;
    uniform int effectType;
    uniform vec2 offsets[4];
    const int EFFECT_TYPE_FLAG = 4;
    attribute vec3 normal;
    uniform mat3 m;
    void main() { float uniformish = 1.0; }
  )");
  // Each entry is name, type, whether it is an attribute, and array length, with 0 for a plain
  // variable. "uTime, uSpeed" gives two entries of one type, and offsets[4] gives Float2 with
  // length 4. The vectors are compared in order, so declaration order counts too.
  const std::vector<ShaderDeclaration> expected = {
      {"uTime", ShaderParameterType::Float, false, 0},  {"uSpeed", ShaderParameterType::Float, false, 0},
      {"effectType", ShaderParameterType::Int, false, 0}, {"offsets", ShaderParameterType::Float2, false, 4},
      {"normal", ShaderParameterType::Float3, true, 0},   {"m", ShaderParameterType::Matrix3x3, false, 0},
  };
  EXPECT_EQ(decls, expected);
}

// A switch without a list reads as false. The first setBool makes a list of one element and the
// second overwrites that element; appending would raise the length to 2.
TEST(ShaderParameterTest, SetBoolCreatesTheListAndWritesElementZero) {
  display::ShaderParameter p("hasTransform", ShaderParameterType::Bool, false, 0);
  EXPECT_FALSE(p.boolValue());
  p.setBool(true);
  ASSERT_TRUE(p.value);
  EXPECT_EQ(p.value->length(), 1u);
  EXPECT_TRUE(p.boolValue());
  p.setBool(false);
  EXPECT_EQ(p.value->length(), 1u);
  EXPECT_FALSE(p.boolValue());
}

}  // namespace

TEST(ShaderTest, FillCopiesValuesWithTheirSmallestAndLargest) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Lengths below, at and past the lanes the range is taken in, with the
  // extremes first, last, in the leftover tail and inside a lane; a NaN is
  // skipped unless it comes first, when it stays.
  struct Case {
    // Given as doubles, as the parameter lists take them; the fill holds floats, hence the cast
    // when the copy is compared.
    std::vector<double> values;
    float low, high;
  };
  // The lengths run 1, 3, 8, 9, 17, 12, 10 and 10. A comparison with NaN is false, so a NaN in
  // first place is never replaced as the extreme, while a later one never replaces a number.
  std::vector<Case> cases = {
      {{0.25}, 0.25f, 0.25f},
      {{3, -2, 7}, -2, 7},
      {{1, 1, 1, 1, 1, 1, 1, -4}, -4, 1},
      {{-6, 1, 1, 1, 1, 1, 1, 1, 9}, -6, 9},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255}, 0, 255},
      {{5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -5, -6}, -6, 5},
      {{2, nan, 1, nan, 3, 1, 1, 1, 1, 1}, 1, 3},
      {{nan, 1, 2, 3, 4, 5, 6, 7, 8, 9}, nan, nan},
  };
  std::vector<double> ramp;  // a quad batch's worth, largest in a middle lane
  // The other elements cycle through 0 to 0.5, so 2.5 at index 21 is the only place the maximum
  // can come from, and the minimum is 0.
  for (int i = 0; i < 36; ++i) ramp.push_back(i == 21 ? 2.5 : (i % 5) * 0.125);
  cases.push_back({ramp, 0, 2.5f});

  auto shader = rt::make<EngineShader>();
  auto* alpha = shader->parameter("alpha");
  // One fill serves all the cases, so a count or range left over from the previous capture would
  // show up as a wrong result.
  display::ShaderFillState fill;
  for (const Case& c : cases) {
    alpha->value = rt::make<display::FloatVector>();
    for (double v : c.values) alpha->value->push(v);
    fill.capture(shader);
    const auto* copy = fill.find(alpha);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->count(), c.values.size());
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      // NaN is not equal to itself, so it needs a check of its own.
      if (std::isnan(c.values[i])) {
        EXPECT_TRUE(std::isnan(copy->value(i)));
      } else {
        EXPECT_EQ(copy->value(i), static_cast<float>(c.values[i]));
      }
    }
    if (std::isnan(c.low)) {
      EXPECT_TRUE(std::isnan(copy->minValue()) && std::isnan(copy->maxValue())) << c.values.size();
    } else {
      EXPECT_EQ(copy->minValue(), c.low) << c.values.size();
      EXPECT_EQ(copy->maxValue(), c.high) << c.values.size();
    }
  }
}

// Two fills are captured around a set of changes. The first must go on giving the old values
// whether a list was emptied and refilled, written by index or replaced, and the second must give
// the new ones.
TEST(ShaderTest, FillKeepsTheValuesItBeganWithWhenTheListsChangeLater) {
  auto shader = rt::make<EngineShader>();
  auto* alpha = shader->parameter("alpha");
  auto* multiplier = shader->parameter("colorMultiplier");
  auto* flag = shader->parameter("hasColorTransform");
  alpha->value = rt::make<display::FloatVector>(std::initializer_list<double>{0.5, 0.25, 1, 0.75});
  multiplier->value = rt::make<display::FloatVector>(std::initializer_list<double>{1, 0.5, 0, 1});
  flag->setBool(true);
  // Keeps hold of the lists themselves, so they can be changed in place and the old multiplier
  // list outlives its replacement below.
  const auto alphas = alpha->value;
  const auto multipliers = multiplier->value;

  display::ShaderFillState first;
  first.capture(shader);
  // The next fill's values: the same lists changed in place, one replaced,
  // one switch turned off.
  alphas->setLength(0);
  for (double v : {0.0, 0.0, 3.0}) alphas->push(v);
  (*multipliers)[1] = 7;
  // The old list has just had element 1 set to 7. The first fill must still give 0.5 there, and
  // the second must see only the new one-element list.
  multiplier->value = rt::make<display::FloatVector>(std::initializer_list<double>{-1});
  flag->setBool(false);
  display::ShaderFillState second;
  second.capture(shader);

  auto expectValues = [](const display::ShaderFillState& fill, const display::ShaderParameter* p,
                         std::vector<float> want, float low, float high) {
    const auto* copy = fill.find(p);
    ASSERT_NE(copy, nullptr);
    std::vector<float> got;
    for (std::size_t i = 0; i < copy->count(); ++i) got.push_back(copy->value(i));
    EXPECT_EQ(got, want) << p->name();
    // The range is worked out when asked, after the changes: still of the values taken.
    EXPECT_EQ(copy->minValue(), low) << p->name();
    EXPECT_EQ(copy->maxValue(), high) << p->name();
  };
  expectValues(first, alpha, {0.5f, 0.25f, 1, 0.75f}, 0.25f, 1);
  expectValues(first, multiplier, {1, 0.5f, 0, 1}, 0, 1);
  expectValues(first, flag, {1}, 1, 1);
  expectValues(second, alpha, {0, 0, 3}, 0, 3);
  expectValues(second, multiplier, {-1}, -1, -1);
  expectValues(second, flag, {0}, 0, 0);
  // Unchanged since the second fill began: read where they are.
  EXPECT_EQ(second.find(alpha)->values.data(), std::as_const(*alphas).data());
  EXPECT_TRUE(second.find(alpha)->values.readsInPlace());
  // The alpha list was changed after the first capture, so the first fill can no longer read from
  // it and must hold values of its own.
  EXPECT_FALSE(first.find(alpha)->values.readsInPlace());
}
