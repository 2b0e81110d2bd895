// The game's window under a real X server (xvfb-run): an X pointer click at
// the button's place in the window reaches the button through the letterbox,
// the window shows the new frame, and the screenshot shows the canvas.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>

#include <gtest/gtest.h>

#include "PngProbe.h"
#include "TinyShowcase.h"
#include "engine/Platform.h"
#include "engine/World.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/WindowPlatform.h"

namespace sdl_test {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct WindowCase {
  int width, height;
};

std::string ShotDir() {
  fs::path dir = fs::path(VENTALOFT_TEST_OUTPUT) / "shots";
  fs::create_directories(dir);
  return dir.string();
}

// Drives the run like a player: waits for the window, clicks the button with
// xdotool, waits for the label, grabs the window with ImageMagick's import,
// then takes the platform's own screenshot and stops.
class ClickDriver : public engine::FrameDriver {
 public:
  ClickDriver(platform_sdl::WindowPlatform& p, std::string windowShot, std::string screenshot)
      : platform_(p), windowShot_(std::move(windowShot)), screenshot_(std::move(screenshot)) {}

  bool BeforeFrame(engine::World& world, engine::Platform& platform, const engine::DrawList& last, int&) override {
    ++frame_;
    if (Clock::now() - started_ > std::chrono::seconds(30)) return false;  // a hung X server fails the test, not CI
    if (frame_ == 10) {
      // The button's centre in window points, through the letterbox.
      int w = 0, h = 0;
      SDL_GetWindowSize(platform_.window(), &w, &h);
      engine::Vec2 at = platform_sdl::Letterbox::Fit(w, h).ToWindow(kButtonRect.center());
      clickAt = at;
      std::string cmd = "xdotool mousemove --window " + std::to_string(platform_.x11Window()) + " " +
                        std::to_string(int(at.x)) + " " + std::to_string(int(at.y)) + " click 1";
      click_ = std::async(std::launch::async, [cmd] { return std::system(cmd.c_str()); });
    }
    if (!changedAt_ && LabelText(world) == kLabelAfter) changedAt_ = frame_;
    if (changedAt_ && frame_ == changedAt_ + 5) {
      std::string cmd = "import -window " + std::to_string(platform_.x11Window()) + " " + windowShot_;
      grab_ = std::async(std::launch::async, [cmd] { return std::system(cmd.c_str()); });
    }
    if (grab_.valid() && grab_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      grabStatus = grab_.get();
      screenshotOk = platform.Screenshot(last, screenshot_);
      return false;
    }
    return true;
  }

  ~ClickDriver() override {
    if (click_.valid()) clickStatus = click_.get();
  }

  int clickStatus = -1, grabStatus = -1;
  bool screenshotOk = false;
  engine::Vec2 clickAt;

 private:
  platform_sdl::WindowPlatform& platform_;
  std::string windowShot_, screenshot_;
  Clock::time_point started_ = Clock::now();
  long frame_ = 0, changedAt_ = 0;
  std::future<int> click_, grab_;
};

class WindowE2E : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowE2E, ClickChangesLabelAndTheFrameShowsIt) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
  auto [w, h] = GetParam();
  std::string tag = std::to_string(w) + "x" + std::to_string(h);
  std::string windowShot = ShotDir() + "/window_" + tag + ".png", screenshot = ShotDir() + "/screenshot_" + tag + ".png";
  fs::remove(windowShot);
  fs::remove(screenshot);

  engine::World world(AssetsRoot());
  BuildTinyShowcase(world);
  auto platform = platform_sdl::CreateSdlPlatform({.width = w, .height = h, .mute = true, .assetsRoot = AssetsRoot()});
  ASSERT_NE(platform, nullptr);
  auto* window = dynamic_cast<platform_sdl::WindowPlatform*>(platform.get());
  ASSERT_NE(window, nullptr);
  {
    ClickDriver driver(*window, windowShot, screenshot);
    engine::Run(world, *platform, &driver);
    EXPECT_EQ(LabelText(world), kLabelAfter) << "the click at window point (" << driver.clickAt.x << ", "
                                             << driver.clickAt.y << ") did not reach the button";
    EXPECT_EQ(driver.grabStatus, 0);
    EXPECT_TRUE(driver.screenshotOk);
  }
  int winW = 0, winH = 0;
  SDL_GetWindowSize(window->window(), &winW, &winH);
  platform.reset();

  // What the X server shows in the window: bars even and never black, the red square
  // and the label's new text where the letterbox puts them.
  PngProbe shown(windowShot);
  ASSERT_TRUE(shown.ok()) << windowShot;
  EXPECT_EQ(shown.width(), winW);
  EXPECT_EQ(shown.height(), winH);
  EXPECT_TRUE(Near(shown.AtCanvas(kRedSquare.center().x, kRedSquare.center().y), {255, 0, 0}, 8));
  EXPECT_GT(shown.CountDiffering(kLabelRect, {26, 26, 77}, 40), 50) << "no text pixels in the label";
  if (winW * 16 > winH * 9 + 16) {  // landscape: bars left and right, in the scene's background colour
    EXPECT_TRUE(Near(shown.At(1, winH / 2), {31, 51, 71}, 2));  // no camera: the engine's dark blue
    EXPECT_TRUE(Near(shown.At(winW - 2, winH / 2), {31, 51, 71}, 2));
  }

  // The platform's screenshot: the canvas at 1080 x 1920.
  PngProbe shot(screenshot);
  ASSERT_TRUE(shot.ok()) << screenshot;
  EXPECT_EQ(shot.width(), 1080);
  EXPECT_EQ(shot.height(), 1920);
  EXPECT_TRUE(Near(shot.AtCanvas(kRedSquare.center().x, kRedSquare.center().y), {255, 0, 0}, 2));
  EXPECT_GT(shot.CountDiffering(kLabelRect, {26, 26, 77}, 40), 400) << "no text pixels in the label";
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowE2E,
                         ::testing::Values(WindowCase{540, 960}, WindowCase{1080, 1920}, WindowCase{1280, 720}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace sdl_test
