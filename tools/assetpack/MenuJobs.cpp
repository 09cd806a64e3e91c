// Title, main-menu, free-play, story and pause art.
#include <algorithm>
#include <cmath>
#include <map>

#include "tools/assetpack/Canvas.h"
#include "tools/assetpack/CharacterJobs.h"
#include "tools/assetpack/CharacterPainter.h"
#include "tools/assetpack/Inventory.h"
#include "tools/assetpack/NoteArt.h"

namespace assetpack {

namespace {

// Clear pixels kept between a word's outline and its frame's edges.
constexpr double kWordMargin = 12;

// The font size a word is drawn at: `size`, or smaller when the word with
// its outline and a small margin would be wider or taller than its frame
// (it would be cut at the frame's edge).
double fittedSize(const std::string& text, int width, int height, double size, double outlineWidth) {
  TextStyle style;
  style.size = size;
  double w = 0, h = 0;
  measureText(text, style, w, h);
  const double room = 2 * outlineWidth + kWordMargin;
  return size * std::min(1.0, std::min((width - room) / w, (height - room) / h));
}

rt::Ref<display::BitmapData> textArt(const std::string& text, int width, int height, double size, uint32_t color,
                                     uint32_t outline, double outlineWidth) {
  TextStyle style;
  style.size = fittedSize(text, width, height, size, outlineWidth);
  style.color = color;
  style.outlineColor = outline;
  style.outlineWidth = outlineWidth;
  double w = 0, h = 0;
  measureText(text, style, w, h);
  auto bitmap = rt::make<display::BitmapData>(width, height, true, 0u);
  drawText(*bitmap, text, (width - w) / 2, (height - h) / 2, style);
  return bitmap;
}

// A background of diagonal bands in two colours with soft spots of light.
rt::Ref<display::BitmapData> bandedBackground(int width, int height, uint32_t a, uint32_t b, double angle) {
  return renderArt(width, height, [=](Pen& pen) {
    pen.fill(a);
    pen.rect(0, 0, width, height);
    pen.push();
    pen.translate(width / 2.0, height / 2.0);
    pen.rotate(angle);
    pen.fill(b);
    for (int i = -12; i <= 12; i += 2) pen.rect(i * 90.0, -2000, 90, 4000);
    pen.pop();
    for (int i = 0; i < 7; ++i) {
      pen.fill(0x22FFFFFFu);
      pen.circle(width * (0.1 + 0.14 * i), height * (0.3 + 0.4 * ((i * 37) % 10) / 10.0), 60 + (i * 53) % 90);
    }
  }, 1);
}

void fillLogo(AtlasSheet& sheet) {
  // The game's title plate, pulsing on the beat: big on the first frame.
  for (int f = 0; f < 8; ++f) {
    const double pulse = 1.0 - std::min(f, 5) * 0.012;
    auto frame = rt::make<display::BitmapData>(800, 600, true, 0u);
    auto plate = renderArt(800, 600, [pulse](Pen& pen) {
      pen.push();
      pen.translate(400, 300);
      pen.scale(pulse, pulse);
      pen.rotate(-6);
      pen.outline(10, 0xFF1A1326u);
      pen.fill(0xFFFFB43Au);
      pen.blob({{-360, -150}, {360, -190}, {380, 150}, {-370, 190}}, 0.25);
      pen.fill(0xFF5A2AB8u);
      pen.blob({{-330, -120}, {330, -155}, {345, 120}, {-340, 155}}, 0.25);
      for (int lane = 0; lane < 4; ++lane) drawArrow(pen, lane, -240 + lane * 160, 205, 90, laneColor(lane), 0xFF1A1326u, 9);
      pen.pop();
    }, 2);
    frame->copyPixels(*plate, plate->rect(), display::Point(0, 0));
    TextStyle style;
    style.size = 120 * pulse;
    style.color = 0xFFFFFFFFu;
    style.outlineColor = 0xFF1A1326u;
    style.outlineWidth = 9;
    double w = 0, h = 0;
    measureText("Beatwick", style, w, h);
    drawText(*frame, "Beatwick", 400 - w / 2, 290 - h / 2 - 20, style);
    sheet.add(frameName("logo bumpin", f), frame);
  }
}

void fillTitleDancer(AtlasSheet& sheet) {
  const CharacterLook& look = lookOf("pello");
  AnimSpec dance{"pelloDanceTitle", Act::Dance, 0, 30};
  for (int f = 0; f < 30; ++f) {
    Pose pose = poseFor(look, dance, f);
    pose.mouth = Mouth::Grin;
    sheet.add(frameName("pelloDanceTitle", f), renderArt(500, 500, [&](Pen& pen) { paintFigure(pen, look, pose, 250, 470); }, 2));
  }
}

void fillTitleEnter(AtlasSheet& sheet) {
  for (int f = 0; f < 4; ++f) {
    uint32_t color = f % 2 ? 0xFF9AF0FFu : 0xFF6AD8FFu;
    sheet.add(frameName("Press Enter to Begin", f), textArt("PRESS ENTER TO BEGIN", 1100, 100, 64, color, 0xFF1A1326u, 5));
  }
  for (int f = 0; f < 4; ++f) {
    uint32_t color = f % 2 ? 0xFFFFFFFFu : 0xFFFFE06Au;
    sheet.add(frameName("ENTER PRESSED", f), textArt("ENTER PRESSED", 1100, 100, 70, color, 0xFF1A1326u, 6));
  }
}

void fillMainMenu(AtlasSheet& sheet) {
  const char* entries[3] = {"story mode", "freeplay", "options"};
  const uint32_t colors[3] = {0xFFFFB43Au, 0xFF6AD8FFu, 0xFF9AE06Au};
  auto upper = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  };
  // One size for every entry: the size at which the longest word fits (lit
  // words have the wider outline).
  double basic = 96, lit = 100;
  for (const char* entry : entries) {
    basic = std::min(basic, fittedSize(upper(entry), 500, 150, basic, 8));
    lit = std::min(lit, fittedSize(upper(entry), 500, 150, lit, 10));
  }
  for (int e = 0; e < 3; ++e) {
    const std::string label = entries[e];
    for (int f = 0; f < 3; ++f) {
      sheet.add(frameName(label + " basic", f), textArt(upper(label), 500, 150, basic, colors[e], 0xFF1A1326u, 7 + f % 2));
    }
    for (int f = 0; f < 3; ++f) {
      sheet.add(frameName(label + " white", f), textArt(upper(label), 500, 150, lit, 0xFFFFFFFFu, colors[e], 8 + f));
    }
  }
}

// Where a story-menu figure stands in its frame. The menu draws every frame
// scaled about the centre of the first one with the character's own draw
// offset, so each figure is placed for the slot it appears in: its whole
// body has to stay inside the menu's 400-px band (screen rows 56 to 456).
struct MenuFigure {
  const char* prefix;
  const char* look;
  Act act;
  double foot = 425;    // the figure's feet, in frame rows
  double height = 400;  // from the feet to the top of the head
};

constexpr int kStoryFrameWidth = 600;
constexpr int kStoryFrameHeight = 460;

void fillStoryCharacters(AtlasSheet& sheet) {
  // The middle figure is drawn at 0.9 from y 25 with its offset of -20, so
  // its feet must sit above row 431 of the frame; the duo on the left at
  // 0.9 from y 100 minus 130 loses rows above 70; the left figure drawn at
  // 0.7 from y 145 keeps rows 0 to 345.
  const MenuFigure figures[] = {
      {"ZOV idle dance white", "zov", Act::Idle, 420, 380},
      {"ZOV HEY!!", "zov", Act::Hey, 420, 380},
      {"DUV Dancing Beat WHITE", "duv", Act::Dance, 425, 250},
      {"Tolp idle dance BLACK LINE", "tolp", Act::Idle, 425, 340},
      {"fenwit dance idle BLACK LINES", "fenwit", Act::Idle, 425, 380},
      {"Dremm Idle Dance", "dremm", Act::Idle},
      {"Tibba Idle BLACK LINES", "tibba", Act::Idle},
      {"Hoskel Christmas Idle", "hoskels-christmas", Act::Idle, 425, 320},
      {"OSTREL idle Black Lines", "ostrel", Act::Idle, 335, 300},
      {"Pello BLACK LINES", "pello", Act::Idle, 425, 360},
  };
  for (const MenuFigure& fig : figures) {
    const CharacterLook& base = lookOf(fig.look);
    // Menu figures are drawn large and smooth, pixel ones too.
    CharacterLook look = base;
    look.pixel = false;
    // Scaled as a whole about the feet: a group's members keep their own
    // heights inside the figure, so only the pen can make the group smaller.
    const double shrink = fig.height / base.height;
    AnimSpec anim{fig.prefix, fig.act, 0, fig.act == Act::Dance ? 30 : 8};
    std::map<std::string, rt::Ref<display::BitmapData>> painted;
    for (int f = 0; f < anim.frames; ++f) {
      Pose pose = poseFor(look, anim, f);
      auto& bitmap = painted[poseKey(look, pose)];
      if (!bitmap) {
        bitmap = renderArt(kStoryFrameWidth, kStoryFrameHeight, [&](Pen& pen) {
          pen.translate(kStoryFrameWidth / 2.0, fig.foot);
          pen.scale(shrink, shrink);
          paintFigure(pen, look, pose, 0, 0);
        }, 2);
      }
      sheet.add(frameName(fig.prefix, f), bitmap);
    }
  }
}

void fillStoryUi(AtlasSheet& sheet) {
  // The difficulty words come first: the menu places the right arrow after
  // the width the word sprite takes from the sheet's first frame, and draws
  // "NORMAL" 70 px further left than the others, so it is the wide one.
  struct Word {
    const char* text;
    uint32_t color;
    int width;
  };
  const Word words[] = {{"EASY", 0xFF6AF06Au, 160}, {"NORMAL", 0xFFFFD040u, 230}, {"HARD", 0xFFFF4A5Au, 160}};
  for (const Word& word : words) {
    for (int f = 0; f < 2; ++f) {
      sheet.add(frameName(word.text, f), textArt(word.text, word.width, 70, 50, word.color, 0xFF1A1326u, 4 + f));
    }
  }
  for (int f = 0; f < 2; ++f) {
    sheet.add(frameName("lock", f), renderArt(60, 80, [f](Pen& pen) {
                pen.outline(4, 0xFF1A1326u);
                pen.fill(0xFFB0B0C0u);
                pen.arc(30, 32, 18 - f, 22, 180, 360, 8, 0xFF1A1326u);
                pen.fill(0xFFF0C040u);
                pen.roundRect(6, 32, 48, 42, 6);
              }, 2));
  }
  for (int side = 0; side < 2; ++side) {
    const std::string name = side ? "right" : "left";
    for (int pushed = 0; pushed < 2; ++pushed) {
      std::string prefix = pushed ? "arrow push " + name : "arrow " + name;
      for (int f = 0; f < 2; ++f) {
        sheet.add(frameName(prefix, f), renderArt(50, 80, [=](Pen& pen) {
                    pen.outline(4, 0xFF1A1326u);
                    pen.fill(pushed ? 0xFFFFFFFFu : 0xFFFFD040u);
                    double s = pushed ? 0.85 : 1.0;
                    if (side) pen.polygon({{8, 40 - 34 * s}, {46, 40}, {8, 40 + 34 * s}});
                    else pen.polygon({{42, 40 - 34 * s}, {4, 40}, {42, 40 + 34 * s}});
                  }, 2));
      }
    }
  }
}

void fillPauseUi(AtlasSheet& sheet) {
  auto button = [](const char* label, uint32_t fill) {
    return renderArt(180, 80, [=](Pen& pen) {
      pen.outline(5, 0xFF1A1326u);
      pen.fill(fill);
      pen.roundRect(4, 4, 172, 72, 18);
    }, 2);
  };
  auto labelled = [&](const char* label, uint32_t fill) {
    auto b = button(label, fill);
    TextStyle style;
    style.size = 34;
    style.color = 0xFF1A1326u;
    double w = 0, h = 0;
    measureText(label, style, w, h);
    drawText(*b, label, 90 - w / 2, 40 - h / 2, style);
    return b;
  };
  // Exactly one frame for each prefix: the buttons swap frames by name.
  sheet.add("bluereplay0000", labelled("REPLAY", 0xFF6AB8FFu));
  sheet.add("yellowreplay0000", labelled("REPLAY", 0xFFFFD040u));
  sheet.add("bluecancel0000", labelled("CANCEL", 0xFF6AB8FFu));
  sheet.add("cancelyellow0000", labelled("CANCEL", 0xFFFFD040u));
}

void fillPauseFigure(AtlasSheet& sheet) {
  const CharacterLook& look = lookOf("zov");
  AnimSpec anim{"funnyThing", Act::Scared, 0, 6};
  for (int f = 0; f < 6; ++f) {
    Pose pose = poseFor(look, anim, f);
    pose.mouth = f % 2 ? Mouth::Grin : Mouth::Wide;
    sheet.add(frameName("funnyThing", f), renderArt(360, 380, [&](Pen& pen) { paintFigure(pen, look, pose, 180, 360); }, 2));
  }
}

rt::Ref<display::BitmapData> crewPicture() {
  auto picture = renderArt(800, 500, [](Pen& pen) {
    pen.fill(0xFF2A1A48u);
    pen.roundRect(0, 0, 800, 500, 40);
    const char* looks[4] = {"tolp", "duv", "zov", "pello"};
    const double xs[4] = {140, 330, 500, 670};
    for (int i = 0; i < 4; ++i) {
      CharacterLook look = lookOf(looks[i]);
      look.height = look.height * 0.95;
      Pose pose;
      pose.mouth = Mouth::Grin;
      pose.armFront = 150;
      paintFigure(pen, look, pose, xs[i], 480);
    }
  }, 2);
  return picture;
}

rt::Ref<display::BitmapData> weekTitle() {
  return textArt("PELLO'S BRELLING", 400, 72, 40, 0xFFFFFFFFu, 0xFF2E8A3Au, 5);
}

}  // namespace

std::vector<PackJob> menuJobs() {
  std::vector<PackJob> jobs;
  jobs.push_back(atlasJob("default", "logoBumpin", fillLogo));
  jobs.push_back(atlasJob("default", "pelloDanceTitle", fillTitleDancer));
  jobs.push_back(atlasJob("default", "titleEnter", fillTitleEnter));
  jobs.push_back(imageJob("default", "TheCrew", crewPicture));
  jobs.push_back(imageJob("default", "menuBG", [] { return bandedBackground(1420, 800, 0xFFFFC857u, 0xFFFFB43Au, 20); }));
  jobs.push_back(imageJob("default", "menuDesat", [] { return bandedBackground(1420, 800, 0xFFC8C8C8u, 0xFFB4B4B4u, 20); }));
  jobs.push_back(imageJob("default", "menuBGBlue", [] { return bandedBackground(1280, 720, 0xFF5A8AF0u, 0xFF4A78E0u, -20); }));
  jobs.push_back(atlasJob("default", "BWK_main_menu_assets", fillMainMenu));
  jobs.push_back(imageJob("default", "storymenu/week0", weekTitle));
  PackJob storyFigures = atlasJob("default", "campaign_menu_UI_characters", fillStoryCharacters);
  storyFigures.cost = 10;
  jobs.push_back(storyFigures);
  jobs.push_back(atlasJob("default", "campaign_menu_UI_assets", fillStoryUi));
  jobs.push_back(imageJob("default", "pauseAlt/pauseBG", [] { return bandedBackground(1280, 720, 0xFF1E2A4Au, 0xFF24325Au, 30); }));
  jobs.push_back(atlasJob("default", "pauseAlt/zovLol", fillPauseFigure));
  jobs.push_back(atlasJob("default", "pauseAlt/pauseUI", fillPauseUi));
  return jobs;
}

}  // namespace assetpack
