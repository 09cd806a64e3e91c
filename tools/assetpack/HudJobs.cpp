// Play-screen art: note sheets, rating words, digits, countdown, health bar,
// and the sprite-letter glyphs of the alphabet.
#include <algorithm>
#include <cmath>

#include "tools/assetpack/Canvas.h"
#include "tools/assetpack/Inventory.h"
#include "tools/assetpack/NoteArt.h"

namespace assetpack {

namespace {

const char* const kLaneNames[4] = {"LEFT", "DOWN", "UP", "RIGHT"};
const char* const kLaneWords[4] = {"left", "down", "up", "right"};
const char* const kHeadNames[4] = {"purple", "blue", "green", "red"};
// The first lane's hold end is spelled this way in the game's code.
const char* const kHoldEndNames[4] = {"pruple end hold", "blue hold end", "green hold end", "red hold end"};

uint32_t mix(uint32_t a, uint32_t b, double t) {
  auto ch = [&](int shift) {
    double v = ((a >> shift) & 0xFF) * (1 - t) + ((b >> shift) & 0xFF) * t;
    return static_cast<uint32_t>(std::lround(v)) << shift;
  };
  return ch(24) | ch(16) | ch(8) | ch(0);
}

constexpr uint32_t kReceptorGrey = 0xFF8A9AA8u;
constexpr uint32_t kOutline = 0xFF1A1326u;

void fillNoteSheet(AtlasSheet& sheet) {
  // The first frame is a 160-px receptor: the game sizes every note from it.
  for (int lane = 0; lane < 4; ++lane) {
    sheet.add(frameName(std::string("arrow") + kLaneNames[lane], 0), renderArt(160, 160, [lane](Pen& pen) {
                drawArrow(pen, lane, 80, 80, 150, kReceptorGrey, kOutline, 7);
              }));
  }
  for (int lane = 0; lane < 4; ++lane) {
    sheet.add(frameName(std::string(kHeadNames[lane]) + "0", 0), renderArt(160, 160, [lane](Pen& pen) {
                drawArrow(pen, lane, 80, 80, 154, laneColor(lane), kOutline, 7);
              }));
  }
  for (int lane = 0; lane < 4; ++lane) {
    uint32_t color = laneColor(lane);
    sheet.add(frameName(std::string(kHeadNames[lane]) + " hold piece", 0), renderArt(50, 43, [color](Pen& pen) {
                pen.fill(color);
                pen.rect(6, -1, 38, 45);
                pen.fill(0x66FFFFFFu);
                pen.rect(20, -1, 8, 45);
              }, 2));
    sheet.add(frameName(kHoldEndNames[lane], 0), renderArt(50, 64, [color](Pen& pen) {
                pen.fill(color);
                pen.rect(6, -1, 38, 40);
                pen.roundRect(6, 20, 38, 40, 19);
                pen.fill(0x66FFFFFFu);
                pen.rect(20, -1, 8, 50);
              }, 2));
  }
  for (int lane = 0; lane < 4; ++lane) {
    // Pressed with no note: the receptor sinks and takes a dull lane colour.
    for (int f = 0; f < 4; ++f) {
      double size = 138 + f * 4;
      uint32_t fill = mix(kReceptorGrey, laneColor(lane), 0.35);
      sheet.add(frameName(std::string(kLaneWords[lane]) + " press", f), renderArt(160, 160, [=](Pen& pen) {
                  drawArrow(pen, lane, 80, 80, size, fill, kOutline, 7);
                }));
    }
    // Hit: the lane colour flares with a ring of light around a larger frame.
    for (int f = 0; f < 4; ++f) {
      double glow = 1.0 - f * 0.22;
      sheet.add(frameName(std::string(kLaneWords[lane]) + " confirm", f), renderArt(226, 226, [=](Pen& pen) {
                  pen.fill(mix(0x00FFFFFFu, laneColor(lane) & 0x80FFFFFFu, glow));
                  pen.circle(113, 113, 100 - f * 6);
                  drawArrow(pen, lane, 113, 113, 158, mix(laneColor(lane), 0xFFFFFFFFu, 0.45 * glow), kOutline, 7);
                }));
    }
  }
}

// Word art: big bold letters with a dark outline, tilted a little.
rt::Ref<display::BitmapData> wordArt(const std::string& word, int width, int height, uint32_t color, double size) {
  TextStyle style;
  style.size = size;
  style.color = color;
  style.outlineColor = 0xFF1A1326u;
  style.outlineWidth = std::max(3.0, size / 14);
  double w = 0, h = 0;
  measureText(word, style, w, h);
  auto bitmap = rt::make<display::BitmapData>(width, height, true, 0u);
  drawText(*bitmap, word, (width - w) / 2, (height - h) / 2, style);
  return bitmap;
}

// The pixel lanes: 17 px cells, 4 lanes by 5 rows (receptor, note, two
// pressed frames' second row, and two rows of hit frames).
rt::Ref<display::BitmapData> pixelArrows() {
  return renderArt(68, 85, [](Pen& pen) {
    for (int lane = 0; lane < 4; ++lane) {
      const double cx = lane * 17 + 8.5;
      drawArrow(pen, lane, cx, 8.5, 15, kReceptorGrey, kOutline, 12);
      drawArrow(pen, lane, cx, 17 + 8.5, 15, laneColor(lane), kOutline, 12);
      drawArrow(pen, lane, cx, 34 + 8.5, 13, mix(kReceptorGrey, laneColor(lane), 0.4), kOutline, 12);
      drawArrow(pen, lane, cx, 51 + 8.5, 16, mix(laneColor(lane), 0xFFFFFFFFu, 0.5), kOutline, 12);
      drawArrow(pen, lane, cx, 68 + 8.5, 15, laneColor(lane), kOutline, 12);
    }
  }, 1);
}

rt::Ref<display::BitmapData> pixelArrowEnds() {
  return renderArt(28, 12, [](Pen& pen) {
    for (int lane = 0; lane < 4; ++lane) {
      pen.fill(laneColor(lane));
      pen.rect(lane * 7 + 2, 0, 3, 6);
      pen.rect(lane * 7 + 2, 6, 3, 4);
      pen.rect(lane * 7 + 3, 10, 1, 1);
    }
  }, 1);
}

struct GlyphSet {
  std::vector<std::pair<std::string, std::string>> prefixAndText;
};

// Every prefix of the letter table, with the text each glyph shows.
std::vector<std::pair<std::string, std::string>> glyphTable() {
  std::vector<std::pair<std::string, std::string>> glyphs;
  glyphs.push_back({"space", ""});  // first: unmapped symbols show frame 0
  for (char c = 'A'; c <= 'Z'; ++c) glyphs.push_back({std::string(1, c) + " bold", std::string(1, c)});
  for (char c = 'a'; c <= 'z'; ++c) glyphs.push_back({std::string(1, c) + " lowercase", std::string(1, c)});
  for (char c = 'A'; c <= 'Z'; ++c) glyphs.push_back({std::string(1, c) + " capital", std::string(1, c)});
  for (char c = '0'; c <= '9'; ++c) glyphs.push_back({std::string(1, c), std::string(1, c)});
  const std::pair<const char*, const char*> symbols[] = {
      {"exclamation point", "!"}, {"\"", "\""}, {"#", "#"},  {"$", "$"}, {"%", "%"},      {"&", "&"},
      {"apostraphie", "'"},       {"(", "("},   {")", ")"},  {"+", "+"}, {"-", "-"},      {"period", "."},
      {"question mark", "?"},     {"@", "@"},   {"^", "^"},  {"_", "_"},
  };
  for (const auto& s : symbols) glyphs.push_back({s.first, s.second});
  return glyphs;
}

TextStyle glyphStyle(bool bold, int frame) {
  TextStyle style;
  style.size = bold ? 62 : 40;
  style.bold = bold;
  style.color = bold ? 0xFFFFFFFFu : 0xFF101010u;
  if (bold) {
    style.outlineColor = 0xFF1A1326u;
    style.outlineWidth = 4 + (frame == 1 ? 1 : 0);
  }
  return style;
}

// Letters are laid out edge to edge, so each frame is as wide as its glyph's
// ink (outline included) with room for the sway below, and no wider: a fixed
// cell would space narrow letters apart and push long menu rows off the
// screen. The ink is found by drawing the glyph once with its widest outline.
struct GlyphInk {
  int left = 0;
  int width = 0;
};

GlyphInk glyphInk(const std::string& text, bool bold, int height) {
  double w = 0, h = 0;
  const TextStyle style = glyphStyle(bold, 1);
  measureText(text, style, w, h);
  const int margin = 12;
  auto scratch = rt::make<display::BitmapData>(static_cast<int>(std::ceil(w)) + 2 * margin, height, true, 0u);
  drawText(*scratch, text, margin, (height - h) / 2, style);
  int left = scratch->width(), right = -1;
  for (int y = 0; y < scratch->height(); ++y) {
    for (int x = 0; x < scratch->width(); ++x) {
      if ((scratch->getPixel32(x, y) >> 24) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  if (right < 0) return {0, bold ? 40 : 26};
  return {left - margin, right - left + 1};
}

void fillAlphabet(AtlasSheet& sheet) {
  constexpr int kSwayRoom = 2;  // on each side
  for (const auto& [prefix, text] : glyphTable()) {
    const bool bold = prefix.size() > 5 && prefix.compare(prefix.size() - 5, 5, " bold") == 0;
    const int height = bold ? 80 : 60;
    const GlyphInk ink = text.empty() ? GlyphInk{0, bold ? 40 : 26} : glyphInk(text, bold, height);
    for (int f = 0; f < 3; ++f) {
      auto bitmap = rt::make<display::BitmapData>(ink.width + 2 * kSwayRoom, height, true, 0u);
      if (!text.empty()) {
        const TextStyle style = glyphStyle(bold, f);
        double w = 0, h = 0;
        measureText(text, style, w, h);
        // A small sway between the frames keeps the letters alive.
        double sway = (f - 1) * 1.5;
        drawText(*bitmap, text, kSwayRoom - ink.left + sway, (height - h) / 2, style);
      }
      sheet.add(frameName(prefix, f), bitmap);
    }
  }
}

}  // namespace

std::vector<PackJob> hudJobs() {
  std::vector<PackJob> jobs;
  jobs.push_back(atlasJob("shared", "NOTE_assets", fillNoteSheet));
  jobs.push_back(atlasJob("default", "alphabet", fillAlphabet));
  jobs.push_back(imageJob("shared", "sick", [] { return wordArt("SICK!!", 420, 160, 0xFFFFD23Au, 92); }));
  const std::pair<const char*, uint32_t> ratings[] = {
      {"good", 0xFF7CE06Au}, {"bad", 0xFF6AA8E0u}, {"shit", 0xFFB07A4Au}, {"miss", 0xFFE04A5Au}};
  for (const auto& [word, color] : ratings) {
    std::string text = word;
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    uint32_t c = color;
    jobs.push_back(imageJob("default", word, [text, c] { return wordArt(text + "!", 400, 150, c, 88); }));
  }
  for (int digit = 0; digit < 10; ++digit) {
    jobs.push_back(imageJob("default", "num" + std::to_string(digit),
                            [digit] { return wordArt(std::to_string(digit), 90, 110, 0xFFF2F2F2u, 96); }));
  }
  jobs.push_back(imageJob("default", "combo", [] { return wordArt("COMBO", 250, 100, 0xFFF2F2F2u, 60); }));
  jobs.push_back(imageJob("default", "ready", [] { return wordArt("READY?", 560, 230, 0xFF7AD7FFu, 140); }));
  jobs.push_back(imageJob("default", "set", [] { return wordArt("SET...", 560, 230, 0xFFFFC14Au, 140); }));
  jobs.push_back(imageJob("default", "go", [] { return wordArt("GO!!", 560, 230, 0xFF6AF06Au, 160); }));
  jobs.push_back(imageJob("default", "healthBar", [] {
    return renderArt(608, 26, [](Pen& pen) {
      pen.fill(0xFF101018u);
      pen.rect(0, 0, 608, 26);
      pen.fill(0xFF3A3A48u);
      pen.rect(2, 2, 604, 22);
      pen.fill(0xFF101018u);
      pen.rect(4, 4, 600, 18);
    }, 1);
  }));

  PackJob arrows = imageJob("week6", "kazzle/pixelUI/arrows-pixels", pixelArrows);
  // Receptors ask for the same sheet without a library.
  PackEntry alias = arrows.entries[0];
  alias.library = "default";
  alias.id = imagePath("default", "kazzle/pixelUI/arrows-pixels");
  arrows.entries.push_back(alias);
  jobs.push_back(arrows);
  jobs.push_back(imageJob("week6", "kazzle/pixelUI/arrowEnds", pixelArrowEnds));
  return jobs;
}

}  // namespace assetpack
