#pragma once
// A small letter atlas with known glyph sizes, registered as the game's
// "alphabet" so sprite-letter text can be laid out and measured in tests.
//   bold letter n (A = 0):   (20 + n) x 50
//   lower-case letter n:     (10 + n) x (30 + 5 * (n % 3))
//   capital letter n:        25 x 40
//   digit:                   15 x 35
//   symbols:                 space 12 x 10, others 8 x 20
// The first frame is a symbol with nothing drawn, as in the real atlas.
#include <fstream>
#include <string>

#include "brindlekit/BkG.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "display/BitmapData.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {

inline double boldWidth(char c) { return 20 + (std::toupper(static_cast<unsigned char>(c)) - 'A'); }
inline double lowerWidth(char c) { return 10 + (c - 'a'); }
inline double lowerHeight(char c) { return 30 + 5 * ((c - 'a') % 3); }

inline std::string alphabetAtlasXml() {
  std::string xml = "<TextureAtlas imagePath=\"alphabet.png\">\n";
  auto frame = [&xml](const std::string& name, int width, int height) {
    for (int f = 0; f < 2; ++f) {
      xml += "  <SubTexture name=\"" + name + "000" + std::to_string(f) + "\" x=\"0\" y=\"0\" width=\"" +
             std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"/>\n";
    }
  };
  frame("space", 12, 10);
  for (char c = 'A'; c <= 'Z'; ++c) frame(std::string(1, c) + " bold", static_cast<int>(boldWidth(c)), 50);
  for (char c = 'a'; c <= 'z'; ++c) {
    frame(std::string(1, c) + " lowercase", static_cast<int>(lowerWidth(c)), static_cast<int>(lowerHeight(c)));
  }
  for (char c = 'A'; c <= 'Z'; ++c) frame(std::string(1, c) + " capital", 25, 40);
  for (char c = '0'; c <= '9'; ++c) frame(std::string(1, c), 15, 35);
  for (const char* name : {"exclamation point", "#", "$", "%", "apostraphie", "(", ")", "+", "-", "period",
                           "question mark", "@", "^", "_"}) {
    frame(name, 8, 20);
  }
  return xml + "</TextureAtlas>\n";
}

struct TextFile {
  std::string id;
  std::string content;
};

// A Sparrow atlas "assets/images/<key>" whose frames all show the whole of
// a 64 x 64 picture, n frames per prefix ("<prefix>0000", ...).
inline std::vector<TextFile> atlasFiles(const std::string& key, const std::vector<std::string>& prefixes,
                                        int framesPerPrefix = 2) {
  std::string xml = "<TextureAtlas imagePath=\"" + key + ".png\">\n";
  for (const std::string& prefix : prefixes) {
    for (int f = 0; f < framesPerPrefix; ++f) {
      xml += "  <SubTexture name=\"" + prefix + "000" + std::to_string(f) +
             "\" x=\"0\" y=\"0\" width=\"64\" height=\"64\"/>\n";
    }
  }
  return {{"assets/images/" + key + ".xml", xml + "</TextureAtlas>\n"}};
}

// Registers the atlas's picture in the graphics cache and its description in
// the "default" library (files below `root`), with any further text files.
inline void registerAlphabetAtlas(const std::string& root, const std::vector<TextFile>& texts = {}) {
  using brindlekit::BkG;
  if (!BkG::bitmap) BkG::bitmap = rt::make<brindlekit::BitmapFrontEnd>();
  std::filesystem::create_directories(root + "/assets/images");
  std::ofstream(root + "/assets/images/alphabet.xml") << alphabetAtlasXml();
  auto graphic = BkG::bitmap->add(rt::make<display::BitmapData>(64, 64, true, 0xFFFFFFFFu), false,
                                  std::string("assets/images/alphabet.png"));
  graphic->persist = true;
  std::vector<TestAsset> assets = {{"assets/images/alphabet.xml", host::AssetType::TEXT},
                                   {"assets/images/alphabet.png", host::AssetType::IMAGE}};
  for (const TextFile& text : texts) {
    // An atlas description gets its picture in the graphics cache.
    if (text.id.size() > 4 && text.id.compare(text.id.size() - 4, 4, ".xml") == 0) {
      const std::string image = text.id.substr(0, text.id.size() - 4) + ".png";
      BkG::bitmap->add(rt::make<display::BitmapData>(64, 64, true, 0xFFFFFFFFu), false, image)->persist = true;
      assets.push_back({image, host::AssetType::IMAGE});
    }
    const std::filesystem::path file = std::filesystem::path(root) / text.id;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text.content;
    assets.push_back({text.id, host::AssetType::TEXT});
  }
  registerTestLibrary("default", assets, root);
}

}  // namespace beatwick::test
