/*
 * Picks the attribute and uniform declarations out of GLSL text without parsing the whole
 * language. Comments are stripped, the rest is split into tokens, and the tokens are scanned for
 * the two qualifiers outside braces. The scan and readDeclaration() pass one token index between
 * them, which only moves forward.
 */
#include "display/shader/ShaderDeclaration.h"

#include <cctype>
#include <cstdlib>

namespace display {

namespace {

std::string stripComments(std::string_view src) {
  std::string out;
  out.reserve(src.size());
  for (std::size_t i = 0; i < src.size();) {
    if (src.compare(i, 2, "//") == 0) {
      while (i < src.size() && src[i] != '\n') ++i;
    } else if (src.compare(i, 2, "/*") == 0) {
      const std::size_t end = src.find("*/", i + 2);
      i = end == std::string_view::npos ? src.size() : end + 2;
      out.push_back(' ');
    } else {
      out.push_back(src[i++]);
    }
  }
  return out;
}

bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Splits into identifiers and single punctuation characters; preprocessor lines are dropped.
std::vector<std::string> tokenize(const std::string& src) {
  std::vector<std::string> tokens;
  bool lineStart = true;
  for (std::size_t i = 0; i < src.size();) {
    const char c = src[i];
    if (c == '\n') { lineStart = true; ++i; continue; }
    if (std::isspace(static_cast<unsigned char>(c))) { ++i; continue; }
    // Spaces before the # do not end the line start, so indented directives are dropped as well.
    // Only the directive line goes: declarations in both branches of an #if are read.
    if (c == '#' && lineStart) {
      while (i < src.size() && src[i] != '\n') ++i;
      continue;
    }
    lineStart = false;
    if (isIdentChar(c)) {
      std::size_t j = i;
      while (j < src.size() && isIdentChar(src[j])) ++j;
      tokens.emplace_back(src.substr(i, j - i));
      i = j;
    } else {
      tokens.emplace_back(1, c);
      ++i;
    }
  }
  return tokens;
}

bool isQualifierToSkip(const std::string& t) {
  return t == "lowp" || t == "mediump" || t == "highp" || t == "const" || t == "invariant";
}

// Reads `type name[, name]… ;` starting at tokens[i] (after the storage qualifier).
std::size_t readDeclaration(const std::vector<std::string>& tokens, std::size_t i, bool isAttribute,
                            std::vector<ShaderDeclaration>& out) {
  while (i < tokens.size() && isQualifierToSkip(tokens[i])) ++i;
  if (i >= tokens.size()) return i;
  const ShaderParameterType type = shaderParameterTypeFromGlsl(tokens[i]);
  ++i;
  while (i < tokens.size() && tokens[i] != ";") {
    if (tokens[i] == ",") { ++i; continue; }
    // Stops at the = of `uniform float a = 1.0;` with `a` already recorded, and the caller scans
    // on from there.
    if (!isIdentChar(tokens[i][0])) return i;  // not a declaration this reader understands
    ShaderDeclaration decl{tokens[i], type, isAttribute, 0};
    ++i;
    // For `b[2];` the tokens after the name are [, 2 and ], giving size 2 and leaving the index on
    // the semicolon.
    if (i + 2 < tokens.size() && tokens[i] == "[" && tokens[i + 2] == "]") {
      decl.arraySize = std::atoi(tokens[i + 1].c_str());
      i += 3;
    }
    out.push_back(std::move(decl));
  }
  return i;
}

}  // namespace

std::vector<ShaderDeclaration> parseShaderDeclarations(std::string_view source) {
  const std::vector<std::string> tokens = tokenize(stripComments(source));
  std::vector<ShaderDeclaration> out;
  int braceDepth = 0;
  for (std::size_t i = 0; i < tokens.size();) {
    const std::string& t = tokens[i];
    if (t == "{") ++braceDepth;
    if (t == "}") --braceDepth;
    // Only global declarations: a local variable named like a qualifier cannot occur,
    // but staying at depth 0 keeps struct members out.
    if (braceDepth == 0 && (t == "attribute" || t == "uniform")) {
      i = readDeclaration(tokens, i + 1, t == "attribute", out);
      continue;
    }
    ++i;
  }
  return out;
}

}  // namespace display
