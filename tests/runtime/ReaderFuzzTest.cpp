// Mutated JSON and XML: a clear rt::Error is the only accepted failure. Any
// other exception fails the test; a crash or a memory error stops it under
// the sanitizers.
#include <gtest/gtest.h>

#include <string>

#include <rapidjson/document.h>

#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/JsonDocument.h"
#include "runtime/Xml.h"
#include "tests/runtime/FuzzMutator.h"

namespace {

constexpr int kInputs = 3000;

// Mixes nested arrays, escapes, an empty object, null, fractions and a negative exponent, so that
// mutations can land in many different parts of the grammar.
const char kChart[] = R"({"song": {"song": "Wobbet", "bpm": 150.5, "speed": 2.1, "needsVoices": true,
  "player1": "zov", "player2": "duv", "stage": "stage", "notes": [
  {"lengthInSteps": 16, "mustHitSection": false, "sectionNotes": [[0, 1, 0], [250.25, 2, 120.5]]},
  {"lengthInSteps": 16, "mustHitSection": true, "sectionNotes": [], "changeBPM": false}]},
  "escaped": "a\"b\\c\u00e9", "empty": {}, "list": [null, false, -1e-3]})";

const char kAtlas[] = R"(<?xml version="1.0" encoding="utf-8"?>
<TextureAtlas imagePath="zov.png">
  <!-- frames -->
  <SubTexture name="zov idle dance0000" x="0" y="0" width="407" height="379" frameX="-2" frameY="0" frameWidth="410" frameHeight="380"/>
  <SubTexture name="zov NOTE LEFT0000" x="408" y="0" width="376" height="385" rotated="true"/>
  <Group><![CDATA[text]]></Group>
</TextureAtlas>)";

// Feeds each mutated chart to both JSON readers. Only rt::Error is caught, so another exception
// type escapes the loop and fails the test.
TEST(ReaderFuzz, MutatedJsonIsReadOrRefusedWithAnError) {
  fuzztest::Mutator mutator(0x5eed01);
  int refused = 0;
  for (int i = 0; i < kInputs; ++i) {
    const std::string input = mutator.mutate(std::string(kChart));
    try {
      rt::Dynamic value = rt::Json::parse(input);
      // What was read can be written again.
      rt::Json::parse(rt::Json::stringify(value));
    } catch (const rt::Error&) {
      ++refused;
    }
    // A separate try block, so that this reader sees the input even when Json::parse has just
    // refused it.
    try {
      rapidjson::Document document;
      rt::JsonDocument::parse(input, document);
    } catch (const rt::Error&) {
    }
  }
  EXPECT_GT(refused, 0);  // the mutations do break the text
}

TEST(ReaderFuzz, MutatedXmlIsReadOrRefusedWithAnError) {
  fuzztest::Mutator mutator(0x5eed02);
  int refused = 0;
  for (int i = 0; i < kInputs; ++i) {
    const std::string input = mutator.mutate(std::string(kAtlas));
    try {
      auto document = rt::Xml::parse(input, "images/zov.xml");
      // The nodes are handles into the parsed document and do not own it, so document must stay
      // alive for the whole loop. Attribute reads sit inside the try, so an rt::Error from one
      // counts as a refusal.
      for (pugi::xml_node node : document->document_element().children()) {
        rt::Xml::floatAttribute(node, "x");
        rt::Xml::intAttribute(node, "frameX");
        rt::Xml::attribute(node, "name");
      }
    } catch (const rt::Error&) {
      ++refused;
    }
  }
  EXPECT_GT(refused, 0);
}

TEST(ReaderFuzz, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  // Arrays and objects are tried separately, since either can carry the nesting. The openers are
  // never closed, so a reader without a depth limit would go 200000 levels down before finding the
  // end.
  for (const char* open : {"[", "{\"a\":"}) {
    std::string deep;
    for (int i = 0; i < 200000; ++i) deep += open;
    EXPECT_THROW(rt::Json::parse(deep), rt::Error);
    rapidjson::Document document;
    EXPECT_THROW(rt::JsonDocument::parse(deep, document), rt::Error);
  }
  // Balanced brackets at twice the limit are well formed apart from their depth, so the message
  // can be required to name nesting rather than a missing bracket.
  std::string nested(2 * rt::Json::kMaxDepth, '[');
  nested += std::string(2 * rt::Json::kMaxDepth, ']');
  try {
    rapidjson::Document document;
    rt::JsonDocument::parse(nested, document);
    ADD_FAILURE() << "nesting beyond the limit was accepted";
  } catch (const rt::Error& e) {
    EXPECT_NE(e.message().find("Nesting deeper than"), std::string::npos) << e.message();
  }
}

}  // namespace
