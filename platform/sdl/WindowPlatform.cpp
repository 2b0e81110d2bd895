#include "platform/sdl/WindowPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <future>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <SDL_syswm.h>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Translate.h"
#include "engine/World.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/FrameCompare.h"
#include "platform/sdl/OffscreenRenderer.h"

namespace platform_sdl {

namespace {
// A still screen is redrawn at least this often anyway (milliseconds), in
// case a window system lost the picture without telling.
constexpr Uint64 kRedrawAtLeastEveryMs = 1000;
// Frames after the first at which the heap is trimmed once: by then the
// renderer has built its shaders and the first screen is cached, and the
// memory those passes used and freed goes back to the system.
constexpr long kTrimHeapAtFrame = 120;

// With VENTALOFT_FIRST_FRAME_STAMP set, the wall-clock moment the first frame
// was presented goes to standard error, for the start-up benchmark.
void StampFirstFrame() {
  if (!std::getenv("VENTALOFT_FIRST_FRAME_STAMP")) return;
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  std::fprintf(stderr, "ventaloft: first frame presented at %lld ns\n",
               static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
}
}  // namespace

std::unique_ptr<WindowPlatform> WindowPlatform::Open(const SdlOptions& options) {
  std::unique_ptr<WindowPlatform> p(new WindowPlatform(options));
  if (!p->Init()) return nullptr;
  return p;
}

WindowPlatform::~WindowPlatform() = default;

bool WindowPlatform::Init() {
  // fontconfig reads its configuration and font caches while SDL connects
  // to the display; the answer is awaited before any window opens.
  std::future<const FontFace*> fontLookup = std::async(std::launch::async, [] { return &FindGameFont(); });
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  video_ = SubsystemGuard(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  const FontFace& font = *fontLookup.get();
  if (!font.found()) {
    std::fprintf(stderr, "ventaloft: %s\n", font.error.c_str());
    return false;
  }
  if (!video_.ok()) {
    std::fprintf(stderr, "ventaloft: cannot open a window (%s); try --headless\n", SDL_GetError());
    return false;
  }
  // Gamepads are looked for once the first frame is up (see Present).
  if (!ttf_.ok()) {
    std::fprintf(stderr, "ventaloft: SDL_ttf failed: %s\n", TTF_GetError());
    return false;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_.reset(SDL_CreateWindow(engine::Tr("Ventaloft").c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(options_.width, 1),
                                 std::max(options_.height, 1), flags));
  if (!window_) {
    std::fprintf(stderr, "ventaloft: cannot open a window: %s\n", SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window_.get(), 135, 240);
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!renderer_) {
    engine::log::Warning(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!renderer_) {
    std::fprintf(stderr, "ventaloft: cannot create a renderer: %s\n", SDL_GetError());
    return false;
  }
  engine::log::Info(std::string("renderer: ") + rendererName());
  painter_ = std::make_unique<CanvasPainter>(renderer_.get(), font, options_.assetsRoot);
  // The sound device opens once the first frame is up (see Present).
  if (!options_.mute) mixer_ = std::make_unique<MixerBackend>();
  return true;
}

const char* WindowPlatform::rendererName() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_.get(), &info) != 0) return "unknown";
  return info.name;
}

unsigned long WindowPlatform::x11Window() const {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_.get(), &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return static_cast<unsigned long>(info.info.x11.window);
}

Letterbox WindowPlatform::letterbox() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  return Letterbox::Fit(w, h);
}

PointerView WindowPlatform::pointerView() const {
  PointerView v;
  SDL_GetWindowSize(window_.get(), &v.windowW, &v.windowH);
  v.box = Letterbox::Fit(v.windowW, v.windowH);
  return v;
}

void WindowPlatform::SetFullscreen(bool on) {
  SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  dirty_ = true;
}

bool WindowPlatform::fullscreen() const {
  return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool WindowPlatform::PollEvents(engine::World& world) {
  PointerView view = pointerView();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: quit_ = true; break;  // window closed, SIGTERM, SIGINT
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        dirty_ = true;  // resized, exposed, restored: draw again
        view = pointerView();
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) SetFullscreen(!fullscreen());
        input_.Handle(e, world.input(), view);
        break;
      default: input_.Handle(e, world.input(), view); break;
    }
  }
  input_.UpdateKeyboardAxis(world.input(), SDL_GetKeyboardState(nullptr));
  return !quit_;
}

float WindowPlatform::NextFrameTime() { return limiter_.Next(); }

void WindowPlatform::Present(const engine::DrawList& list) {
  Uint64 now = SDL_GetTicks64();
  const Letterbox view = letterbox();
  const float halfPixel = view.scale > 0 ? 0.5f / view.scale : 0;  // in canvas pixels
  if (!dirty_ && now - lastDrawMs_ < kRedrawAtLeastEveryMs && SameFrame(list, shown_, halfPixel)) return;
  painter_->Draw(list, view);
  SDL_RenderPresent(renderer_.get());
  painter_->EndFrame();
  shown_ = list;
  dirty_ = false;
  lastDrawMs_ = now;
#if defined(__GLIBC__)
  if (drawn_ + 1 == kTrimHeapAtFrame) malloc_trim(0);
#endif
  if (++drawn_ == 1) {
    StampFirstFrame();
    // Optional: no gamepads without it. Pads already plugged in arrive as
    // added-device events, as they would at any time.
    pads_ = SubsystemGuard(SDL_INIT_GAMECONTROLLER);
    if (mixer_) mixer_->OpenDevice();
  }
}

bool WindowPlatform::Screenshot(const engine::DrawList& list, const std::string& file) {
  const int w = static_cast<int>(engine::kCanvasWidth), h = static_cast<int>(engine::kCanvasHeight);
  std::string error;
  SurfacePtr shot;
  // Drawn by the window's own renderer into a canvas-sized target, so the
  // picture is what the window shows, at full canvas resolution.
  TexturePtr target(SDL_RenderTargetSupported(renderer_.get())
                        ? SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                        : nullptr);
  if (target && SDL_SetRenderTarget(renderer_.get(), target.get()) == 0) {
    painter_->Draw(list, Letterbox::Fit(w, h));
    shot.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (shot && SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0)
      shot.reset();
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    dirty_ = true;
  }
  if (!shot) shot = RenderOffscreen(list, options_.assetsRoot, w, h, error);
  if (!shot || !SavePng(shot.get(), file, error)) {
    engine::log::Error("screenshot failed: " + error);
    return false;
  }
  return true;
}

}  // namespace platform_sdl
