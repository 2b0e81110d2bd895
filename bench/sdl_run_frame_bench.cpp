// The busiest drawn frames of a flight: late in the route (distance 8000 and
// on, where an enemy group comes every 29 distance), with a tall landmark
// filling much of the view, drawn in the window platform. Run under
// xvfb-run -a (with a screen of at least 1080 x 1920 for the large case).
//
// The autopilot flies "GameScene" with the first default model and a seed it
// wins with, headlessly and without drawing, to the late route; it then keeps
// flying until a tall landmark (extent of at least half the view, from the
// route table) has come half into view, and from there every frame is drawn
// and presented in a window with vsync off: a few frames to warm the caches,
// then the timed frames. The run is flown with the same fixed frame time in
// both phases, so the window does not change its course. A run that ends
// before the late route, or during the timed frames, is an error, not a time.
//
// Counters (ms): present_* is the window's Present alone (also the manual
// iteration time); frame_* the whole frame: input, world frame, draw list and
// Present; update_p50 and drawlist_p50 split it. Per frame: sprites and
// texts in the draw list, the painter's draw calls and live enemies; then the
// atlas page resets since the window opened, undrawn_frames (timed frames
// not drawn: the same as the last, or held for a picture), landmark_frames (the timed frames
// with the tall landmark in view) and start_distance (the distance of the
// first timed frame). The label names the landmark and the window's renderer.
// Run it a few times at low load and quote medians. BENCH_RENDERER=opengl or
// software forces a renderer (LP_NUM_THREADS=2 shows llvmpipe on two cores).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench_run.h"

#include "content/Content.h"
#include "engine/DrawList.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/Comm/CommMethod.h"
#include "game/Comm/DataManager.h"
#include "game/Comm/GlobalManager.h"
#include "game/Config/GameConfig.h"
#include "game/AutoPilot/AutoPilot.h"
#include "game/Scene/MainGame/ChangJingManager.h"
#include "game/Scene/MainGame/DiJiManager.h"
#include "game/Scene/MainGame/GameSceneManager.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/WindowPlatform.h"
#include "sdl_bench_scene.h"

namespace {

using bench_run::kWinningSeed;
constexpr int kLateRoute = 8000;
// Past this the route has no tall landmark left to wait for.
constexpr int kLastChance = 9500;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr float kViewTop = 12, kViewBottom = -12;
constexpr int kWarmFrames = 30;
constexpr int kTimedFrames = 600;

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Landmark template name -> extent in world units, from the route table.
std::map<std::string, float> LandmarkExtents() {
  std::map<std::string, float> out;
  for (const game::ChangJingModel& m : game::GameConfig::GetChangJingList())
    if (m.url) out[*m.url] = m.xiaoshijuli;
  return out;
}

// What the scene holds this frame.
struct SceneCount {
  int enemies = 0;
  bool tallLandmarkInView = false;
  bool tallLandmarkHalfIn = false;  // a tall one whose lower half is in view
  std::string landmark;
};

SceneCount CountScene(const engine::World& world, const std::map<std::string, float>& extents) {
  SceneCount c;
  const float tall = (kViewTop - kViewBottom) / 2;
  for (const engine::GameObject* o : world.rootObjects()) {
    if (o->destroyed() || !o->activeSelf()) continue;
    if (o->GetComponent<game::DiJiManager>()) ++c.enemies;
    const auto* cj = o->GetComponent<game::ChangJingManager>();
    if (!cj || !cj->isChangJing) continue;
    auto it = extents.find(o->name);
    if (it == extents.end() || it->second < tall) continue;
    const float bottom = o->position().y, top = bottom + it->second;  // pivot at the bottom
    if (bottom < kViewTop && top > kViewBottom) {
      c.tallLandmarkInView = true;
      c.landmark = o->name;
      if (bottom <= kViewTop - it->second / 2) c.tallLandmarkHalfIn = true;
    }
  }
  return c;
}

struct Series {
  std::vector<double> v;
  double At(double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(static_cast<double>(v.size()) * q))];
  }
  double Max() { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }
  double Mean() const {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / static_cast<double>(v.size());
  }
};

void BM_LateRunFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display: run under xvfb-run -a");
    return;
  }
  engine::log::SetMinLevel(engine::log::Level::Error);
  const std::string assets = sdl_bench::AssetsRoot();
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("ventaloft-run-frame-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  game::DataManager::SetPersistentDataPath(data.string());
  const auto extents = LandmarkExtents();

  engine::World world(assets);
  bench_run::EnterRun(world, kWinningSeed);
  world.beforeFrame = game::AutoPilot::MakeHook();

  // Headless and undrawn: to the late route, then until a tall landmark is half in view.
  auto fail = [&](const std::string& why) {
    state.SkipWithError(why.c_str());
    std::filesystem::remove_all(data);
  };
  for (;;) {
    game::GameSceneManager* run = game::GameSceneManager::instance();
    if (!run) return fail("no run in GameScene");
    if (run->isEnd) return fail("the run ended at distance " + std::to_string(run->planelicheng) + " before the late route");
    if (run->planelicheng > kLastChance) return fail("no tall landmark came into view in the late route");
    if (run->planelicheng >= kLateRoute && CountScene(world, extents).tallLandmarkHalfIn) break;
    world.Frame(kFrameTime);
  }

  // Time the drawing, not the wait for a (real or emulated) vertical blank.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  std::string renderer;  // the window's "renderer: ..." line, for the label
  engine::log::SetSink([&renderer](engine::log::Level, std::string_view line) {
    if (line.rfind("renderer: ", 0) == 0) renderer = line.substr(10);
  });
  // BENCH_RENDERER=opengl|software forces a renderer (default: the machine's choice).
  platform_sdl::RendererKind kind = platform_sdl::RendererKind::Auto;
  if (const char* r = std::getenv("BENCH_RENDERER")) platform_sdl::ParseRendererKind(r, kind);
  auto platform = platform_sdl::CreateSdlPlatform(
      {.width = int(state.range(0)), .height = int(state.range(1)), .mute = true, .renderer = kind, .assetsRoot = assets});
  engine::log::SetSink(nullptr);
  if (!platform) return fail("no window");
  engine::DrawList list;
  auto drawnFrame = [&] {
    platform->PollEvents(world);
    world.Frame(kFrameTime);
    list.Clear();
    world.BuildDrawList(list);
    platform->Present(list);
  };
  auto* window = dynamic_cast<platform_sdl::WindowPlatform*>(platform.get());
  for (int i = 0; i < kWarmFrames; ++i) drawnFrame();
  // Large rasters are made on the raster thread while the window keeps its
  // last frame: the timed frames start once they are all in.
  for (int i = 0; window && i < 2000 && window->painter().sprites().pending() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    drawnFrame();
  }
  const long drawnBefore = window ? window->drawnFrames() : 0;
  Series present, frame, update, drawList, sprites, texts, enemies, drawCalls;
  int landmarkFrames = 0, startDistance = game::GameSceneManager::instance()->planelicheng;
  std::string landmark;
  for (auto _ : state) {
    auto t0 = Clock::now();
    platform->PollEvents(world);
    world.Frame(kFrameTime);
    auto t1 = Clock::now();
    list.Clear();
    world.BuildDrawList(list);
    auto t2 = Clock::now();
    platform->Present(list);
    auto t3 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t3 - t2).count());
    present.v.push_back(Ms(t2, t3));
    frame.v.push_back(Ms(t0, t3));
    update.v.push_back(Ms(t0, t1));
    drawList.v.push_back(Ms(t1, t2));

    int s = 0, t = 0;
    for (const engine::DrawItem& item : list.items) {
      s += std::holds_alternative<engine::DrawSprite>(item.what);
      t += std::holds_alternative<engine::DrawText>(item.what);
    }
    if (window) drawCalls.v.push_back(window->painter().drawCalls());
    sprites.v.push_back(s);
    texts.v.push_back(t);
    const SceneCount scene = CountScene(world, extents);
    enemies.v.push_back(scene.enemies);
    if (scene.tallLandmarkInView) {
      ++landmarkFrames;
      landmark = scene.landmark;
    }
    game::GameSceneManager* run = game::GameSceneManager::instance();
    if (!run || run->isEnd) {
      state.SkipWithError("the run ended during the timed frames");
      break;
    }
  }
  state.counters["present_p50_ms"] = present.At(0.5);
  state.counters["present_p99_ms"] = present.At(0.99);
  state.counters["present_max_ms"] = present.Max();
  state.counters["frame_p50_ms"] = frame.At(0.5);
  state.counters["frame_p99_ms"] = frame.At(0.99);
  state.counters["frame_max_ms"] = frame.Max();
  state.counters["update_p50_ms"] = update.At(0.5);
  state.counters["drawlist_p50_ms"] = drawList.At(0.5);
  state.counters["sprites"] = sprites.Mean();
  state.counters["sprites_max"] = sprites.Max();
  state.counters["texts"] = texts.Mean();
  state.counters["enemies"] = enemies.Mean();
  state.counters["enemies_max"] = enemies.Max();
  if (window) {
    state.counters["draw_calls"] = drawCalls.Mean();
    state.counters["draw_calls_max"] = drawCalls.Max();
    state.counters["page_resets"] = window->painter().atlas().pageResets();
    // Timed frames not drawn (held for a picture, or the same as the last).
    state.counters["undrawn_frames"] = double(kTimedFrames - (window->drawnFrames() - drawnBefore));
  }
  state.counters["landmark_frames"] = landmarkFrames;
  state.counters["start_distance"] = startDistance;
  state.SetLabel((landmark.empty() ? "no tall landmark" : landmark) + ", " + (renderer.empty() ? "unknown" : renderer));
  platform.reset();
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_LateRunFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
