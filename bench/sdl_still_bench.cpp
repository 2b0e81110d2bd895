// Start-up, memory and idle CPU of the window platform on a still screen
// (a menu-like frame: background, title sprites, buttons with Chinese
// captions). Run under xvfb-run -a, three times, and take the medians:
//   for i in 1 2 3; do VENTALOFT_T0_NS=$(date +%s%N) ./sdl_still_bench; done
// VENTALOFT_T0_NS (the wall clock just before the program starts, in ns)
// makes the start-up figure include process start and loading; without it
// the figure starts at main(). Prints one line of key=value figures.
#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/RectTransform.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "platform/sdl/SdlPlatform.h"
#include "sdl_bench_scene.h"

namespace {

double WallMs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double CpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);  // every thread, the renderer's included
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

long RssKb() {
  std::ifstream in("/proc/self/status");
  std::string key;
  long kb = 0;
  while (in >> key) {
    if (key == "VmRSS:") {
      in >> kb;
      return kb;
    }
    in.ignore(1 << 12, '\n');
  }
  return kb;
}

void BuildStillScreen(engine::World& w) {
  using namespace engine;
  auto box = [&](const char* name, Rect r) -> GameObject& {
    GameObject& o = w.CreateUiObject(name, nullptr, {r.w, r.h});
    o.SetPosition(Vec3{r.x + r.w / 2, r.y + r.h / 2, 0});
    return o;
  };
  Image& bg = box("Bg", {0, 0, 1080, 1920}).AddComponent<Image>();
  bg.sprite = w.resources().LoadSprite("Images/Bg/ground");
  bg.preserveAspect = false;
  box("Title", {140, 1350, 800, 400}).AddComponent<Image>().sprite = w.resources().LoadSprite("Images/UI/title");
  const char* captions[] = {"开始游戏", "飞机库", "升级", "设置"};
  for (int i = 0; i < 4; ++i) {
    GameObject& b = box("Btn", {290, 1000.0f - i * 200, 500, 150});
    Image& img = b.AddComponent<Image>();
    img.color = Color::Bytes(60, 160, 90);
    img.cornerRadius = 40;
    img.shadowOffset = 8;
    Text& t = b.AddComponent<Text>();
    t.text = captions[i];
    t.fontSize = 60;
    t.color = kWhite;
    b.AddComponent<Button>();
  }
  Text& stars = box("textStars", {40, 1800, 400, 80}).AddComponent<Text>();
  stars.text = "星星：1280";
  stars.alignment = TextAlign::Left;
}

class StillDriver : public engine::FrameDriver {
 public:
  explicit StillDriver(double t0) : t0_(t0) {}
  bool BeforeFrame(engine::World&, engine::Platform&, const engine::DrawList&, int&) override {
    if (++frame_ == 2) {  // the first frame has just been presented
      firstFrameMs = WallMs() - t0_;
      idleStartWall_ = WallMs();
      idleStartCpu_ = CpuMs();
    }
    if (frame_ > 2 && WallMs() - idleStartWall_ >= 10000) {
      cpuPercent = 100 * (CpuMs() - idleStartCpu_) / (WallMs() - idleStartWall_);
      rssMb = RssKb() / 1024.0;
      framesIn10s = frame_ - 2;
      return false;
    }
    return true;
  }
  double firstFrameMs = 0, cpuPercent = 0, rssMb = 0;
  long framesIn10s = 0;

 private:
  double t0_;
  long frame_ = 0;
  double idleStartWall_ = 0, idleStartCpu_ = 0;
};

}  // namespace

int main() {
  double t0 = WallMs();
  if (const char* env = std::getenv("VENTALOFT_T0_NS")) t0 = std::strtod(env, nullptr) / 1e6;
  engine::log::SetMinLevel(engine::log::Level::Warning);
  std::string assets = sdl_bench::AssetsRoot();
  engine::World world(assets);
  BuildStillScreen(world);
  auto platform = platform_sdl::CreateSdlPlatform({.fps = 60, .assetsRoot = assets});
  if (!platform) return 1;
  StillDriver driver(t0);
  engine::Run(world, *platform, &driver);
  std::printf("first_frame_ms=%.1f rss_mb_after_10s=%.1f cpu_percent_10s=%.1f frames=%ld\n", driver.firstFrameMs,
              driver.rssMb, driver.cpuPercent, driver.framesIn10s);
  return 0;
}
