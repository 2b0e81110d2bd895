// The game's window under a real X server (xvfb-run): an X pointer click at
// the button's place in the window reaches the button through the letterbox,
// the window shows the new frame, and the screenshot shows the canvas.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "BusyXServer.h"
#include "PngProbe.h"
#include "TinyShowcase.h"
#include "engine/Platform.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/WindowPlatform.h"

namespace sdl_test {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct WindowCase {
  int width, height;
  platform_sdl::RendererKind renderer = platform_sdl::RendererKind::Software;
};

const char* Name(platform_sdl::RendererKind k) {
  return k == platform_sdl::RendererKind::OpenGL ? "opengl" : k == platform_sdl::RendererKind::Software ? "software" : "auto";
}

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
  auto [w, h, renderer] = GetParam();
  std::string tag = std::to_string(w) + "x" + std::to_string(h) + "_" + Name(renderer);
  std::string windowShot = ShotDir() + "/window_" + tag + ".png", screenshot = ShotDir() + "/screenshot_" + tag + ".png";
  fs::remove(windowShot);
  fs::remove(screenshot);

  engine::World world(AssetsRoot());
  BuildTinyShowcase(world);
  auto platform = platform_sdl::CreateSdlPlatform(
      {.width = w, .height = h, .mute = true, .renderer = renderer, .assetsRoot = AssetsRoot()});
  ASSERT_NE(platform, nullptr);
  auto* window = dynamic_cast<platform_sdl::WindowPlatform*>(platform.get());
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(window->rendererName(), Name(renderer));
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

using platform_sdl::RendererKind;
INSTANTIATE_TEST_SUITE_P(Sizes, WindowE2E,
                         ::testing::Values(WindowCase{540, 960, RendererKind::Software},
                                           WindowCase{540, 960, RendererKind::OpenGL},
                                           WindowCase{1080, 1920, RendererKind::Software},
                                           WindowCase{1080, 1920, RendererKind::OpenGL},
                                           WindowCase{1280, 720, RendererKind::Software}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" +
                                  Name(info.param.renderer);
                         });

// Draws a few frames, then grabs what the X server shows of the window.
class GrabDriver : public engine::FrameDriver {
 public:
  GrabDriver(platform_sdl::WindowPlatform& p, std::string file) : platform_(p), file_(std::move(file)) {}
  bool BeforeFrame(engine::World&, engine::Platform&, const engine::DrawList&, int&) override {
    if (++frame_ < 20) return true;
    status = std::system(("import -window " + std::to_string(platform_.x11Window()) + " " + file_).c_str());
    return false;
  }
  int status = -1;

 private:
  platform_sdl::WindowPlatform& platform_;
  std::string file_;
  long frame_ = 0;
};

// The light path must look like the OpenGL one: the same scene in a window
// drawn by each, compared pixel by pixel as the X server shows them.
TEST(WindowRenderers, BothPathsShowTheSamePicture) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
  std::string shots[2];
  int k = 0;
  for (RendererKind kind : {RendererKind::Software, RendererKind::OpenGL}) {
    shots[k] = ShotDir() + "/same_" + Name(kind) + ".png";
    fs::remove(shots[k]);
    engine::World world(AssetsRoot());
    BuildTinyShowcase(world);
    auto platform = platform_sdl::CreateSdlPlatform(
        {.width = 540, .height = 960, .mute = true, .renderer = kind, .assetsRoot = AssetsRoot()});
    ASSERT_NE(platform, nullptr);
    auto* window = dynamic_cast<platform_sdl::WindowPlatform*>(platform.get());
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->rendererName(), Name(kind));
    GrabDriver driver(*window, shots[k]);
    engine::Run(world, *platform, &driver);
    EXPECT_EQ(driver.status, 0);
    ++k;
  }
  PngProbe a(shots[0]), b(shots[1]);
  ASSERT_TRUE(a.ok() && b.ok());
  ASSERT_EQ(a.width(), b.width());
  ASSERT_EQ(a.height(), b.height());
  long far = 0, sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      Rgb p = a.At(x, y), q = b.At(x, y);
      int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
      sum += d;
      far += d > 48;
    }
  const double pixels = double(a.width()) * a.height();
  // Edges may land half a pixel apart (the software path draws shapes on
  // whole pixels); anything missing, misplaced or mis-tinted moves far more.
  EXPECT_LT(far / pixels, 0.004) << far << " pixels differ by more than 48";
  EXPECT_LT(sum / pixels, 1.0) << "mean difference per pixel";
}

// Where the machine has no GPU device, OpenGL is not even tried; where it
// has one but OpenGL turns out to be Mesa's software rasteriser (as under
// Xvfb), the light path is taken all the same; a forced choice holds.
TEST(WindowRenderers, TheMachineChoosesAndTheChoiceIsForcible) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
  platform_sdl::SubsystemGuard video(SDL_INIT_VIDEO);
  ASSERT_TRUE(video.ok()) << SDL_GetError();
  struct Case {
    RendererKind wanted;
    platform_sdl::MachineView machine;
    const char* name;
    const char* why;
  };
  for (const Case& c : {Case{RendererKind::Auto, {.gpuDevice = false}, "software", "no GPU device"},
                        Case{RendererKind::Auto, {.gpuDevice = true}, "software", "a software one"},
                        Case{RendererKind::Auto, {.gpuDevice = true, .forcedSoftwareGl = true}, "software",
                             "LIBGL_ALWAYS_SOFTWARE"},
                        Case{RendererKind::OpenGL, {.gpuDevice = false}, "opengl", "--renderer opengl"},
                        Case{RendererKind::Software, {.gpuDevice = true}, "software", "--renderer software"}}) {
    platform_sdl::WindowPtr window(SDL_CreateWindow("choice", 0, 0, 270, 480, SDL_WINDOW_HIDDEN));
    ASSERT_TRUE(window) << SDL_GetError();
    platform_sdl::RendererPick pick = platform_sdl::CreateWindowRenderer(window.get(), c.wanted, c.machine);
    ASSERT_TRUE(pick.renderer) << SDL_GetError();
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(pick.renderer.get(), &info), 0);
    EXPECT_STREQ(info.name, c.name) << pick.why;
    EXPECT_NE(pick.why.find(c.why), std::string::npos) << pick.why;
    // The renderer draws: a clear and a present do not fail.
    EXPECT_EQ(SDL_RenderClear(pick.renderer.get()), 0);
    SDL_RenderPresent(pick.renderer.get());
  }
}

// The pixel at (x, y) of what the X server shows in the window, once it has
// taken every frame handed over (grabbed into `shot`).
Rgb WindowPixel(platform_sdl::WindowPlatform& window, const std::string& shot, int x, int y) {
  window.WaitShown();
  fs::remove(shot);
  if (window.x11Window() == 0) {
    ADD_FAILURE() << "no X11 window";  // window 0 would have import wait for a click
    return Rgb{};
  }
  const std::string cmd = "import -window " + std::to_string(window.x11Window()) + " " + shot;
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  PngProbe png(shot);
  return png.ok() ? png.At(x, y) : Rgb{};
}

// Without the display's vertical sync (the software renderer) a drawn frame
// is shown when the wait for the next frame ends, at its slot, so that the
// frames reach the screen evenly spaced; the first one at once. With the
// sync (OpenGL) the display spaces them and a frame is shown as it is drawn.
TEST(WindowPacing, ASoftwareFrameIsShownAtTheNextSlotAnOpenGlOneAtOnce) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
  struct Case {
    platform_sdl::RendererKind renderer;
    bool atSlot;
  };
  for (Case c : {Case{platform_sdl::RendererKind::Software, true}, Case{platform_sdl::RendererKind::OpenGL, false}}) {
    SCOPED_TRACE(Name(c.renderer));
    engine::World world(AssetsRoot());
    auto platform = platform_sdl::CreateSdlPlatform(
        {.width = 270, .height = 480, .mute = true, .renderer = c.renderer, .assetsRoot = AssetsRoot()});
    ASSERT_NE(platform, nullptr);
    auto* window = dynamic_cast<platform_sdl::WindowPlatform*>(platform.get());
    ASSERT_NE(window, nullptr);
    const std::string shot = ShotDir() + "/pacing_" + Name(c.renderer) + ".png";
    auto shown = [&] { return WindowPixel(*window, shot, 135, 240); };
    engine::DrawList red, blue;
    red.clearColor = {1, 0, 0, 1};
    blue.clearColor = {0, 0, 1, 1};
    platform->PollEvents(world);
    platform->NextFrameTime();
    platform->Present(red);
    EXPECT_TRUE(Near(shown(), {255, 0, 0}, 2)) << "the first frame waits for nothing";
    platform->NextFrameTime();
    platform->PollEvents(world);
    platform->Present(blue);
    EXPECT_TRUE(Near(shown(), c.atSlot ? Rgb{255, 0, 0} : Rgb{0, 0, 255}, 2));
    platform->NextFrameTime();
    EXPECT_TRUE(Near(shown(), {0, 0, 255}, 2)) << "shown when the next frame's wait ends";
  }
}

// On the software renderer a frame is handed to the X server without waiting
// for its answer (SDL's own showing waits): while another client holds the
// server to itself, frames are still handed over at their slots, and they
// reach the window once the server is free. When the window's size
// changes, the pictures it is drawn into are made afresh at the new size.
TEST(WindowPresenter, FramesAreHandedOverWhileTheServerIsBusyAndShownAtANewSizeToo) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
  engine::World world(AssetsRoot());
  auto platform = platform_sdl::CreateSdlPlatform({.width = 270,
                                                   .height = 480,
                                                   .mute = true,
                                                   .renderer = platform_sdl::RendererKind::Software,
                                                   .assetsRoot = AssetsRoot()});
  ASSERT_NE(platform, nullptr);
  auto* window = dynamic_cast<platform_sdl::WindowPlatform*>(platform.get());
  ASSERT_NE(window, nullptr);
  const std::string shot = ShotDir() + "/presenter.png";
  auto shown = [&](int x, int y) { return WindowPixel(*window, shot, x, y); };
  engine::DrawList red, blue, green;
  red.clearColor = {1, 0, 0, 1};
  blue.clearColor = {0, 0, 1, 1};
  green.clearColor = {0, 1, 0, 1};
  platform->PollEvents(world);
  platform->NextFrameTime();
  platform->Present(red);
  EXPECT_TRUE(Near(shown(135, 240), {255, 0, 0}, 2));

  BusyXServer busy;
  ASSERT_TRUE(busy.ok());
  std::atomic<bool> freed{false};
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    freed = true;
    busy.LetGo();
  });
  platform->NextFrameTime();
  platform->Present(blue);
  platform->NextFrameTime();  // blue handed over
  platform->Present(green);
  platform->NextFrameTime();  // and green
  EXPECT_FALSE(freed) << "the frames waited for the busy server";
  release.join();
  EXPECT_TRUE(Near(shown(135, 240), {0, 255, 0}, 2)) << "the last frame handed over reaches the window";

  SDL_SetWindowSize(window->window(), 450, 800);
  for (int i = 0; i < 10; ++i) {
    platform->PollEvents(world);
    platform->NextFrameTime();
    platform->Present(i % 2 ? blue : red);
  }
  platform->NextFrameTime();
  int w = 0, h = 0;
  SDL_GetWindowSize(window->window(), &w, &h);
  ASSERT_EQ(w, 450);
  ASSERT_EQ(h, 800);
  for (auto [x, y] : {std::pair{225, 400}, std::pair{449, 799}, std::pair{0, 0}})
    EXPECT_TRUE(Near(shown(x, y), {0, 0, 255}, 2)) << x << "," << y << ": the whole window, at its new size";
}

// A hidden window's label (the list's `ahead`) is made before the window
// opens and kept while it waits, though the window looks over them only now
// and then: in the four seconds it waits and when it opens, no label is
// rendered again.
TEST(WindowAhead, AHiddenWindowsLabelIsMadeBeforeItOpensAndKeptWhileItWaits) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
  engine::World world(AssetsRoot());
  BuildTinyShowcase(world);
  engine::GameObject& window = world.CreateUiObject("Waiting", nullptr, {600, 120});
  window.SetLocalPosition({540, 400, 0});
  window.AddComponent<engine::Text>().text = "再飞一次";
  window.AddComponent<engine::ReadyAhead>();
  window.SetActive(false);
  // Something moves, so that every frame is drawn.
  engine::GameObject& mover = world.CreateUiObject("Mover", nullptr, {40, 40});
  mover.AddComponent<engine::Image>().color = {0, 1, 0, 1};
  auto platform = platform_sdl::CreateSdlPlatform(
      {.width = 270, .height = 480, .mute = true, .assetsRoot = AssetsRoot()});
  ASSERT_NE(platform, nullptr);
  auto* sdl = dynamic_cast<platform_sdl::WindowPlatform*>(platform.get());
  ASSERT_NE(sdl, nullptr);
  struct Opener : engine::FrameDriver {
    engine::GameObject* window = nullptr;
    engine::GameObject* mover = nullptr;
    platform_sdl::WindowPlatform* sdl = nullptr;
    int frame = 0, made = -1, before = -1, after = -1;
    bool BeforeFrame(engine::World&, engine::Platform&, const engine::DrawList&, int&) override {
      ++frame;
      mover->SetLocalPosition({100.0f + float(frame % 100) * 4, 1700, 0});
      if (frame == 60) made = sdl->painter().texts().renderCount();
      if (frame == 250) {
        before = sdl->painter().texts().renderCount();
        window->SetActive(true);
      }
      if (frame == 253) after = sdl->painter().texts().renderCount();
      return frame < 253;
    }
  } opener;
  opener.window = &window;
  opener.mover = &mover;
  opener.sdl = sdl;
  engine::Run(world, *platform, &opener);
  ASSERT_GE(opener.made, 0);
  EXPECT_EQ(opener.before, opener.made) << "the waiting label was rendered again";
  EXPECT_EQ(opener.after, opener.before) << "the opened window rendered its label anew";
}

// The frame trace: one line a frame with every column, drawn frames marked.
TEST(FrameTrace, WritesEveryFrameOfAWindow) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
  const std::string file = ShotDir() + "/frames.txt";
  fs::remove(file);
  long drawn = 0;
  {
    engine::World world(AssetsRoot());
    BuildTinyShowcase(world);
    auto platform = platform_sdl::CreateSdlPlatform(
        {.width = 270, .height = 480, .mute = true, .frameStats = file, .assetsRoot = AssetsRoot()});
    ASSERT_NE(platform, nullptr);
    auto* window = dynamic_cast<platform_sdl::WindowPlatform*>(platform.get());
    struct Frames : engine::FrameDriver {
      int n = 0;
      bool BeforeFrame(engine::World&, engine::Platform&, const engine::DrawList&, int&) override { return ++n <= 30; }
    } frames;
    engine::Run(world, *platform, &frames);
    drawn = window->drawnFrames();
  }
  std::ifstream in(file);
  ASSERT_TRUE(in) << file;
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line.rfind("# frame scene at update draw present interval drawn held", 0), 0u) << line;
  int lines = 0, drawnLines = 0;
  double lastAt = -1;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    long frame = 0;
    std::string scene;
    double at = 0, update = 0, draw = 0, present = 0, interval = 0, wait = -1;
    int isDrawn = 0, held = 0, rasters = 0, texts = 0;
    ASSERT_TRUE(fields >> frame >> scene >> at >> update >> draw >> present >> interval >> isDrawn >> held >> rasters >>
                texts >> wait)
        << line;
    EXPECT_EQ(frame, lines);
    EXPECT_GT(at, lastAt);
    EXPECT_GE(interval, update);
    EXPECT_GE(wait, 0);
    EXPECT_LE(wait, draw) << "the wait for the window system is part of the draw";
    lastAt = at;
    drawnLines += isDrawn;
    ++lines;
  }
  EXPECT_EQ(lines, 30);
  EXPECT_EQ(drawnLines, drawn);
  EXPECT_GT(drawn, 0);
}

}  // namespace
}  // namespace sdl_test
