// The one song that ships a modchart: its script and the picture the script
// puts behind the singers. Script pictures are read from the song's data
// folder beside the game, not through the asset libraries.
#include <cmath>

#include "display/BitmapData.h"
#include "tools/assetpack/Inventory.h"
#include "tools/assetpack/PackOutput.h"
#include "tools/assetpack/PngWriter.h"

namespace assetpack {

namespace {

constexpr const char* kFolder = "assets/data/dimbaloo/";

// Camera pulses on the bar, a glow that fades in behind the singers, receptors
// that sway while notes are on screen, a tilted HUD in the bridge section and
// the opponent's call on every fourth bar.
constexpr const char* kScript = R"(-- dimbaloo: the stage breathes with the song
-- The receptors rest on the strum line; the defaultStrum globals are taken
-- while they still slide in from 10 px above it.
local swayFrom, swayTo = 64, 128
local tiltFrom, tiltTo = 96, 112
local glowing = false

function start(song)
  makeSprite("glow", "glow", true)
  setActorAlpha(0, "glow")
end

function beatHit(beat)
  if beat > 0 and beat % 8 == 0 then
    tweenCameraZoomOut(cameraZoom + 0.05, 0.25, "settle")
  end
  if beat == 32 and not glowing then
    glowing = true
    tweenFadeIn("glow", 0.7, 2, "")
  end
  if beat == 160 then
    tweenFadeOut("glow", 0, 2, "")
  end
  if beat % 16 == 12 then
    playActorAnimation("tolp", "singUP", true, false)
  end
  if beat == swayTo then
    for i = 0, 7 do
      tweenPosYAngle(i, strumLineY, 0, 0.4, "")
    end
  end
end

function settle(what)
  tweenCameraZoomIn(cameraZoom - 0.05, 0.5, "")
end

function update(elapsed)
  local t = songPos / 1000
  if curBeat >= swayFrom and curBeat < swayTo and anyNotes() then
    for i = 0, 7 do
      setActorY(strumLineY + 10 * math.sin(t * 4 + i * 0.6), i)
      setActorAngle(6 * math.sin(t * 2 + i), i)
    end
  end
  if curBeat >= tiltFrom and curBeat < tiltTo then
    camHudAngle = 2 * math.sin(t * 1.5)
  else
    camHudAngle = 0
  end
end
)";

// A soft warm ellipse, brightest in the middle and clear at the edges.
rt::Ref<display::BitmapData> glow() {
  constexpr int width = 1280;
  constexpr int height = 720;
  auto bitmap = rt::make<display::BitmapData>(width, height, true, 0u);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double dx = (x - width / 2.0) / (width / 2.0);
      const double dy = (y - height / 2.0) / (height / 2.0);
      const double strength = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy));
      const auto alpha = static_cast<uint32_t>(std::lround(200 * strength * strength));
      bitmap->setPixel32(x, y, (alpha << 24) | 0xFFC070u);
    }
  }
  return bitmap;
}

}  // namespace

std::vector<PackJob> modchartJobs() {
  PackJob script;
  script.kind = PackKind::Data;
  script.name = std::string(kFolder) + "modchart.lua";
  script.entries.push_back(entry("default", script.name, "TEXT"));
  script.build = [path = script.name](PackOutput& out) { out.write(path, std::string_view(kScript)); };

  PackJob picture;
  picture.kind = PackKind::Images;
  picture.name = std::string(kFolder) + "glow.png";
  picture.entries.push_back(entry("default", picture.name, "IMAGE"));
  picture.build = [path = picture.name](PackOutput& out) { out.write(path, encodePng(*glow())); };
  return {script, picture};
}

}  // namespace assetpack
