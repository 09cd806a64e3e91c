/*
 * Checks a camera's screen effects by advancing it in chosen time steps, then reading its effect
 * fields, its display sprite's position and the commands on its canvas. Effects move on in update,
 * while drawFX, fill and fillBackground record the commands that are read back. Durations and step
 * lengths are picked so that the end of an effect falls on a known step.
 */
#include <cmath>

#include "CameraFixture.h"

namespace brindlekit::camera_test {
namespace {

using Kind = display::GraphicsCommand::Kind;
using BkCameraEffectsTest = CameraFixture;

// The solid fills recorded on the camera's canvas: colour and alpha.
struct Fill {
  uint32_t color;
  double alpha;
  bool operator==(const Fill&) const = default;
};

// Keeps the BeginFill commands, whose n[0] holds the alpha, and passes over the rest, so an effect
// that draws nothing yields an empty list.
std::vector<Fill> fills(const BkCamera& cam) {
  std::vector<Fill> out;
  for (const auto& command : cam.canvas->graphics()->commands()) {
    if (command.kind == Kind::BeginFill) out.push_back({command.color, command.n[0]});
  }
  return out;
}

void step(BkCamera& cam, int steps, double elapsed = 0.1) {
  for (int i = 0; i < steps; ++i) cam.update(elapsed);
}

TEST_F(BkCameraEffectsTest, FlashFadesOutOverItsDurationAndCallsBackOnce) {
  auto cam = camera();
  int completions = 0;
  cam->flash(0xFFFFFFFFu, 1, [&] { ++completions; });
  EXPECT_EQ(cam->_fxFlashAlpha, 1);
  step(*cam, 5);
  // Each step takes elapsed / duration off the alpha: five steps of 0.1 in a flash of 1 s leave 1
  // - 5 × 0.1 = 0.5.
  EXPECT_NEAR(cam->_fxFlashAlpha, 0.5, 1e-9);
  cam->flash(0xFFFF0000u, 1);  // ignored while showing
  EXPECT_EQ(cam->_fxFlashColor, 0xFFFFFFFFu);
  cam->drawFX();
  const std::vector<Fill> drawn = fills(*cam);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].color, 0xFFFFFFu);
  EXPECT_NEAR(drawn[0].alpha, 0.5, 1e-9);
  // Eleven steps in all, one more than a second needs, because ten rounded subtractions of 0.1 can
  // leave a tiny positive alpha.
  step(*cam, 6);
  EXPECT_LE(cam->_fxFlashAlpha, 0);
  EXPECT_EQ(completions, 1);

  cam->flash(0xFFFF0000u, 1, nullptr, true);
  cam->flash(0xFF00FF00u, 1, nullptr, true);  // forced: replaces the running flash
  EXPECT_EQ(cam->_fxFlashColor, 0xFF00FF00u);
}

TEST_F(BkCameraEffectsTest, FadeOutCoversAndStaysThenFadeInUncovers) {
  auto cam = camera();
  int completions = 0;
  cam->fade(0xFF000000u, 0.5, false, [&] { ++completions; });
  step(*cam, 2, 0.125);
  // A fade-out starts at 0.000001, not 0, so two steps give 0.25 / 0.5 = 0.5 plus that remainder;
  // the tolerance allows for it.
  EXPECT_NEAR(cam->_fxFadeAlpha, 0.5, 1e-5);
  step(*cam, 3, 0.125);
  EXPECT_EQ(cam->_fxFadeAlpha, 1);
  EXPECT_TRUE(cam->_fxFadeCompleted);
  EXPECT_EQ(completions, 1);
  step(*cam, 3);
  EXPECT_EQ(cam->_fxFadeAlpha, 1);  // the overlay keeps covering the view
  EXPECT_EQ(completions, 1);

  cam->fade(0xFF000000u, 0.5, true);
  EXPECT_NEAR(cam->_fxFadeAlpha, 0.999999, 1e-12);
  step(*cam, 5, 0.125);
  EXPECT_EQ(cam->_fxFadeAlpha, 0);
  EXPECT_TRUE(cam->_fxFadeCompleted);
}

TEST_F(BkCameraEffectsTest, ZeroDurationsEndOnTheNextStep) {
  auto cam = camera();
  int flashes = 0, fades = 0, shakes = 0;
  cam->flash(0xFFFFFFFFu, 0, [&] { ++flashes; });
  cam->fade(0xFF000000u, -1, false, [&] { ++fades; });
  cam->shake(0.05, 0, [&] { ++shakes; });
  cam->update(1.0 / 120);
  EXPECT_EQ(flashes, 1);
  EXPECT_EQ(fades, 1);
  EXPECT_EQ(shakes, 0);  // a shake without duration never starts
}

TEST_F(BkCameraEffectsTest, StopFxClearsTheFadeButItKeepsRunning) {
  auto cam = camera();
  int completions = 0;
  cam->fade(0xFF000000u, 1, false, [&] { ++completions; });
  step(*cam, 5);
  cam->stopFX();
  EXPECT_EQ(cam->_fxFadeAlpha, 0);
  cam->drawFX();
  EXPECT_TRUE(fills(*cam).empty());
  EXPECT_FALSE(cam->_fxFadeCompleted);
  // stopFX put the alpha back to 0 without ending the fade, so the full second starts over: nine
  // steps reach about 0.9, and the callback waits for the next two.
  step(*cam, 9);
  EXPECT_EQ(completions, 0);
  step(*cam, 2);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(cam->_fxFadeAlpha, 1);
}

TEST_F(BkCameraEffectsTest, ShakeStaysWithinItsReachAndItsAxes) {
  struct Row {
    BkAxes axes;
    bool movesX, movesY;
  };
  for (const Row& row : {Row{BkAxes::XY, true, true}, Row{BkAxes::X, true, false}, Row{BkAxes::Y, false, true}}) {
    auto cam = camera();
    const double restX = cam->flashSprite->x();
    const double restY = cam->flashSprite->y();
    int completions = 0;
    cam->shake(0.05, 0.5, [&] { ++completions; }, true, row.axes);
    double widestX = 0, widestY = 0;
    // 59 steps of 1/120 s stay just short of the 0.5 s duration, so the sixtieth, after the loop,
    // ends the shake.
    for (int i = 0; i < 59; ++i) {
      cam->update(1.0 / 120);
      const double dx = cam->flashSprite->x() - restX;
      const double dy = cam->flashSprite->y() - restY;
      // The reach is the intensity times the camera's size: 0.05 × 1280 = 64 across and 0.05 × 720
      // = 36 down.
      EXPECT_LE(std::abs(dx), 64.0);
      EXPECT_LE(std::abs(dy), 36.0);
      widestX = std::max(widestX, std::abs(dx));
      widestY = std::max(widestY, std::abs(dy));
    }
    EXPECT_EQ(widestX > 1, row.movesX);
    EXPECT_EQ(widestY > 1, row.movesY);
    cam->update(1.0 / 120);  // the shake ends: back at rest
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(cam->flashSprite->x(), restX);
    EXPECT_EQ(cam->flashSprite->y(), restY);
  }
}

TEST_F(BkCameraEffectsTest, ShakeWithoutForceWaitsForTheRunningOne) {
  auto cam = camera();
  cam->shake(0.05, 0.5);
  cam->shake(0.2, 1, nullptr, false);
  EXPECT_EQ(cam->_fxShakeIntensity, 0.05);
  // A shake is forced by default, unlike a flash, so this call replaces the running one.
  cam->shake(0.2, 1);
  EXPECT_EQ(cam->_fxShakeIntensity, 0.2);
}

TEST_F(BkCameraEffectsTest, FillCoversTheVisibleAreaWithAPixelToSpare) {
  auto cam = camera();
  cam->fill(0x123456, true, 0);
  EXPECT_TRUE(cam->canvas->graphics()->commands().empty());

  cam->fill(0xAA123456u, true, 0.5);
  const auto& commands = cam->canvas->graphics()->commands();
  ASSERT_EQ(kinds(*cam), (std::vector<Kind>{Kind::BeginFill, Kind::DrawRect, Kind::EndFill}));
  // The colour's own alpha byte 0xAA is dropped; the opacity comes from the last argument.
  EXPECT_EQ(commands[0].color, 0x123456u);
  EXPECT_EQ(commands[0].n[0], 0.5);
  EXPECT_EQ((std::vector<double>{commands[1].n[0], commands[1].n[1], commands[1].n[2], commands[1].n[3]}),
            (std::vector<double>{-1, -1, 1282, 722}));

  auto zoomed = camera();
  zoomed->set_zoom(2);
  zoomed->fill(0, true, 1);
  const auto& rect = zoomed->canvas->graphics()->commands()[1];
  // At zoom 2 the visible area starts at (320, 180) and measures 640 × 360; one more pixel on each
  // side gives these numbers.
  EXPECT_EQ((std::vector<double>{rect.n[0], rect.n[1], rect.n[2], rect.n[3]}),
            (std::vector<double>{319, 179, 642, 362}));
}

TEST_F(BkCameraEffectsTest, OverlaysAndBackgroundUseTheColoursAlpha) {
  struct Row {
    const char* what;
    uint32_t color;
    std::vector<Fill> expected;
  };
  const Row rows[] = {
      {"translucent background", 0x80000000u, {{0, 128 / 255.0}}},
      {"background without alpha draws nothing", 0x00FF0000u, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto cam = camera();
    cam->bgColor = row.color;
    cam->fillBackground();
    EXPECT_EQ(fills(*cam), row.expected);
  }
  auto cam = camera();
  cam->flash(0x00FF0000u);  // no alpha channel: drawn fully opaque
  cam->fade(0x80000000u);
  cam->drawFX();
  const std::vector<Fill> drawn = fills(*cam);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0], (Fill{0xFF0000, 1.0}));
  // A fade-out that has just begun has alpha 0.000001, which the colour's alpha byte 0x80 scales
  // by 128 / 255.
  EXPECT_NEAR(drawn[1].alpha, 0.000001 * 128 / 255.0, 1e-12);
}

}  // namespace
}  // namespace brindlekit::camera_test
