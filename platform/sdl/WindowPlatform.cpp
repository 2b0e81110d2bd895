#include "platform/sdl/WindowPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <future>
#include <sstream>
#include <utility>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <SDL_syswm.h>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/StartupTrace.h"
#include "engine/Translate.h"
#include "engine/World.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/FrameCompare.h"
#include "platform/sdl/LargePages.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/SvgRaster.h"

namespace platform_sdl {

namespace {
// A still screen is redrawn at least this often anyway (milliseconds), in
// case a window system lost the picture without telling.
constexpr Uint64 kRedrawAtLeastEveryMs = 1000;
// Frames after the first at which the heap is trimmed once: by then the
// renderer has built its shaders and the first screen is cached, and the
// memory those passes used and freed goes back to the system.
constexpr long kTrimHeapAtFrame = 120;
// While pictures for a frame are still being made (a new scene's background,
// its labels), the last frame stays on screen for up to this long
// (milliseconds) rather than a frame that lacks them or a frame that waits.
// A scene's first frame waits so for every picture at its own size too (not
// one drawn scaled from another size meanwhile); the rasters that arrive are
// handed over to textures a share a frame (see SpriteCache::Collect).
constexpr Uint64 kHoldAtMostMs = 300;
// Labels rendered per frame while a new scene starts, in milliseconds (the
// rest in the next frames, the last frame kept on screen meanwhile); later
// in a scene a new label is rendered in its frame, never held for.
constexpr double kTextBudgetMs = 6;
constexpr Uint64 kSceneStartMs = 500;
constexpr double kNoBudget = 1e9;
// Labels of the hidden windows about to open (the list's `ahead`) rendered
// per frame, in milliseconds, once a scene has started, and only in a frame
// that rendered none of its own.
constexpr double kAheadTextBudgetMs = 1;
// And looked over once every so many drawn frames: what it makes and keeps
// lasts far longer in the caches (see their EndFrame), and going over the
// hidden windows' pictures and labels every frame cost a run 3-4 % of its
// processor time.
constexpr long kAheadEveryFrames = 8;
// Memory made ready for a texture that has not come within this long
// (milliseconds) is given back (see PrepareLargeBlock).
constexpr long kReadyMemoryMs = 2000;
// Labels larger than this (pixels) are not made before the window opens.
constexpr int kLargestEarlyText = 400;

// With VENTALOFT_FIRST_FRAME_STAMP set, the wall-clock moment the first frame
// was presented goes to standard error, for the start-up benchmark.
void StampFirstFrame() {
  if (!std::getenv("VENTALOFT_FIRST_FRAME_STAMP")) return;
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  std::fprintf(stderr, "ventaloft: first frame presented at %lld ns\n",
               static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
}
// The application's icon, for the window manager and the task bar; nullptr
// (with a warning) when it cannot be made. Safe on any thread.
SurfacePtr MakeIcon(const std::string& assetsRoot) {
  std::string file = assetsRoot + "/Images/UI/app_icon.svg";
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) {
    engine::log::Warning("no window icon: cannot read " + file);
    return nullptr;
  }
  std::string svg;
  char buf[4096];
  for (size_t n; (n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0;) svg.append(buf, n);
  SDL_RWclose(rw);
  SurfacePtr icon = RasteriseSvg(svg, 128, 128);
  if (!icon) engine::log::Warning("no window icon: cannot draw " + file);
  return icon;
}
// Pictures at least this large (pixels) are made in bands of about this
// many pixels on threads of their own before the window opens (the menu's
// background, on a window of the usual size, in four).
constexpr int kBandPixels = 540 * 240;
constexpr int kMostBands = 6;
// The format of a 24-bit X11 or Wayland window, in which an opaque picture is
// drawn fastest; where the window turns out to have another, the picture is
// converted once more when it is stored.
constexpr Uint32 kLikelyWindowFormat = SDL_PIXELFORMAT_RGB888;

// A large picture, untrimmed, made in bands at once (see RasteriseSvgBands).
PreparedRaster InBands(const std::string& svg, int w, int h, int bands) {
  PreparedRaster r;
  r.picture = RasteriseSvgBands(svg, w, h, bands, kLikelyWindowFormat);
  if (!r.picture) {
    r.error = SDL_GetError();
    return r;
  }
  r.w = w;
  r.h = h;
  r.part = {0, 0, w, h};
  r.opaque = r.picture->format->Amask == 0;  // in the opaque format only when every pixel is
  return r;
}

// The SDL name of a gamepad button as the tests name it.
SDL_GameControllerButton PadButton(const std::string& name) {
  if (name == "A") return SDL_CONTROLLER_BUTTON_A;
  if (name == "B") return SDL_CONTROLLER_BUTTON_B;
  if (name == "Start") return SDL_CONTROLLER_BUTTON_START;
  if (name == "Back") return SDL_CONTROLLER_BUTTON_BACK;
  if (name == "Up") return SDL_CONTROLLER_BUTTON_DPAD_UP;
  if (name == "Down") return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
  if (name == "Left") return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
  if (name == "Right") return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
  return SDL_CONTROLLER_BUTTON_INVALID;
}
}  // namespace

void PrepareSdlStart() {
  UseLargePagesForSdl();
  // SDL works out what the processor can do the first time it is asked, and
  // keeps it, with no lock: asked first by two threads at once (the early
  // labels and pictures start beside the video), one of them can keep a set
  // with half the features missing. Without SSE2 in it, SDL's sound
  // converters are never chosen and every sound fails to load for the whole
  // run. Asked here, before any thread of ours starts, it is worked out once.
  SDL_HasSSE2();
  // The game takes no typed text, so Xlib's input method has no use for a
  // compose table; left to itself it parses the locale's whole table (some
  // 6,000 lines, about 9 ms) while SDL's video starts. A table named in the
  // environment is kept. The environment is changed only here, before any
  // thread of ours could read it.
  static const bool once = [] {
    setenv("XCOMPOSEFILE", "/dev/null", /*overwrite=*/0);
    return true;
  }();
  (void)once;
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
}

std::unique_ptr<WindowPlatform> WindowPlatform::Open(const SdlOptions& options) {
  std::unique_ptr<WindowPlatform> p(new WindowPlatform(options));
  if (!p->Init()) return nullptr;
  return p;
}

WindowPlatform::~WindowPlatform() {
  if (renderer_) PresentPending();
}

namespace {
// The first frame's labels, rendered before the window opens with fonts of
// their own, handed to the text cache once it exists.
struct EarlyTexts {
  const FontFace* face = nullptr;
  std::vector<std::pair<int, FontPtr>> fonts;
  std::vector<std::pair<TextKey, SurfacePtr>> texts;
};
using EarlyPictures = std::vector<std::pair<CanvasPainter::Picture, std::future<PreparedRaster>>>;

// fontconfig reads its configuration and font caches while SDL connects to
// the display; the answer is awaited before any window opens. Then, on the
// same thread, the first frame's labels are rendered.
std::future<EarlyTexts> StartEarlyLabels(std::vector<TextKey> keys, const TtfGuard& ttf) {
  return std::async(std::launch::async, [keys = std::move(keys), &ttf] {
    EarlyTexts early;
    early.face = &FindGameFont();  // begun by EarlyStart, if there was one
    if (!early.face->found() || !ttf.ok()) return early;
    for (const TextKey& key : keys) {
      if (key.pixelSize > kLargestEarlyText) continue;  // a window far too large: left to the cache
      auto font = std::find_if(early.fonts.begin(), early.fonts.end(), [&](auto& f) { return f.first == key.pixelSize; });
      if (font == early.fonts.end()) {
        early.fonts.emplace_back(key.pixelSize, TextCache::OpenFont(early.face->file, early.face->index, key.pixelSize));
        font = early.fonts.end() - 1;
      }
      if (font->second) early.texts.emplace_back(key, TextCache::RenderSurface(font->second.get(), key));
    }
    engine::startup::Step("early labels");
    return early;
  });
}

// So are the first frame's pictures, at the size the window will have.
// Untrimmed, they suit either renderer's painter.
EarlyPictures StartEarlyPictures(const engine::DrawList& frame, const Letterbox& box, const std::string& assetsRoot) {
  EarlyPictures pictures;
  for (CanvasPainter::Picture& p : CanvasPainter::PicturesOf(frame, box, assetsRoot)) {
    if (p.w > SpriteCache::kMaxSide || p.h > SpriteCache::kMaxSide) continue;  // the cache would not make it either
    const int bands = std::clamp(p.w * p.h / kBandPixels, 1, kMostBands);
    std::future<PreparedRaster> made = std::async(std::launch::async, [file = p.file, w = p.w, h = p.h, bands] {
      std::ifstream in(file, std::ios::binary);
      std::ostringstream svg;
      svg << in.rdbuf();
      PreparedRaster r = !in ? PreparedRaster{} : bands > 1 ? InBands(svg.str(), w, h, bands)
                                                            : PrepareRaster(svg.str(), w, h, /*trim=*/false);
      // The memory of its texture, should it get one of its own.
      PrepareLargeBlockFor(r.picture.get());
      if (engine::startup::Tracing())
        engine::startup::Step("early picture " + file.substr(file.rfind('/') + 1) + " " + std::to_string(w) + "x" +
                              std::to_string(h));
      return r;
    });
    pictures.emplace_back(std::move(p), std::move(made));
  }
  return pictures;
}

// Hands what was made before the window opened to the painter's caches,
// waiting for the pictures still being made.
void AdoptEarlyWork(CanvasPainter& painter, EarlyPictures& pictures, EarlyTexts& early) {
  for (auto& [picture, made] : pictures) painter.sprites().Adopt(picture.file, picture.w, picture.h, made.get());
  for (auto& [size, f] : early.fonts)
    if (f) painter.texts().AdoptFont(size, std::move(f));
  for (auto& [key, surface] : early.texts) painter.texts().Adopt(key, std::move(surface));
}
}  // namespace

bool WindowPlatform::Init() {
  // SDL's events start first, before any thread of ours: they connect to the
  // session bus, and where there is none libdbus forks to look for one; a
  // fork while another thread holds a lock (the allocator's, under a
  // sanitiser) can leave the child stuck on it.
  PrepareSdlStart();
  events_ = SubsystemGuard(SDL_INIT_EVENTS);
  const Letterbox firstBox = Letterbox::Fit(options_.width, options_.height);
  std::vector<TextKey> firstTexts = options_.firstFrame ? CanvasPainter::TextsOf(*options_.firstFrame, firstBox)
                                                        : std::vector<TextKey>{};
  std::future<EarlyTexts> fontLookup = StartEarlyLabels(std::move(firstTexts), ttf_);
  EarlyPictures earlyPictures;
  if (options_.firstFrame) earlyPictures = StartEarlyPictures(*options_.firstFrame, firstBox, options_.assetsRoot);
  std::future<SurfacePtr> icon = std::async(std::launch::async, MakeIcon, options_.assetsRoot);
  // And the memory of the first atlas page, should the painter draw by
  // software (with OpenGL, it is given back unused after a while).
  std::future<void> page = std::async(std::launch::async, [] {
    PrepareLargeBlock(std::size_t(CanvasPainter::kSoftwarePageSize) * CanvasPainter::kSoftwarePageSize * 4);
  });
  // Used only should the software renderer draw, in an X11 window.
  const MachineView machine = LookAtMachine();
  if (options_.renderer == RendererKind::Software ||
      (options_.renderer == RendererKind::Auto && (!machine.gpuDevice || machine.forcedSoftwareGl)))
    xconnection_ = XConnection::OpenSoon();
  engine::startup::Step("early work started");
  video_ = SubsystemGuard(SDL_INIT_VIDEO);
  engine::startup::Step("video");
  EarlyTexts early = fontLookup.get();
  engine::startup::Step("labels awaited");
  const FontFace& font = *early.face;
  if (!font.found()) {
    std::fprintf(stderr, "ventaloft: %s\n", font.error.c_str());
    return false;
  }
  if (!events_.ok() || !video_.ok()) {
    std::fprintf(stderr, "ventaloft: cannot open a window (%s); try --headless\n", SDL_GetError());
    return false;
  }
  // Gamepads are looked for once the first frame is up (see Present).
  if (!ttf_.ok()) {
    std::fprintf(stderr, "ventaloft: SDL_ttf failed: %s\n", TTF_GetError());
    return false;
  }
  if (!OpenWindow(icon) || !OpenRenderer(machine)) return false;
  painter_ = std::make_unique<CanvasPainter>(renderer_.get(), font, options_.assetsRoot);
  painter_->SetPicturesLater(true);
  AdoptEarlyWork(*painter_, earlyPictures, early);
  engine::startup::Step("pictures awaited");
  // The sound device opens once the first frame is up (see Present).
  if (!options_.mute) mixer_ = std::make_unique<MixerBackend>();
  if (!options_.frameStats.empty()) {
    trace_ = FrameTrace::Open(options_.frameStats);
    traceStart_ = lastFrameEnd_ = frameStart_ = SDL_GetPerformanceCounter();
  }
  return true;
}

bool WindowPlatform::OpenWindow(std::future<SurfacePtr>& icon) {
  // The largest window the display allows: its usable area (without panels).
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 && !options_.fullscreen &&
      (options_.width > usable.w || options_.height > usable.h)) {
    std::fprintf(stderr, "ventaloft: --window %dx%d does not fit this display: at most %dx%d\n", options_.width,
                 options_.height, usable.w, usable.h);
    return false;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_.reset(SDL_CreateWindow(engine::Tr("Ventaloft").c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(options_.width, 1),
                                 std::max(options_.height, 1), flags));
  if (!window_) {
    std::fprintf(stderr, "ventaloft: cannot open a window: %s\n", SDL_GetError());
    return false;
  }
  engine::startup::Step("window");
  SDL_SetWindowMinimumSize(window_.get(), kMinWindowWidth, kMinWindowHeight);
  if (SurfacePtr picture = icon.get()) SDL_SetWindowIcon(window_.get(), picture.get());
  engine::startup::Step("icon");
  return true;
}

bool WindowPlatform::OpenRenderer(const MachineView& machine) {
  RendererPick pick = CreateWindowRenderer(window_.get(), options_.renderer, machine);
  renderer_ = std::move(pick.renderer);
  if (!renderer_) {
    std::fprintf(stderr, "ventaloft: cannot create a renderer: %s\n", SDL_GetError());
    return false;
  }
  engine::log::Info(std::string("renderer: ") + rendererName() + " (" + pick.why + ")");
  // SDL's software renderer claims the sync but never waits for it.
  SDL_RendererInfo info{};
  const bool software = SDL_GetRendererInfo(renderer_.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  presentsAtSlot_ = options_.fps > 0 && software;
  if (software) {
    if (!xconnection_.valid()) xconnection_ = XConnection::OpenSoon();  // a GPU's OpenGL found to be a software one
    presenter_ = ShmPresenter::Open(xconnection_.get(), window_.get());
  }
  xconnection_ = {};
  if (presenter_) engine::log::Info("frames: handed to the X server without waiting for it (two shared pictures)");
  engine::startup::Step("renderer");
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

void WindowPlatform::WaitShown() {
  if (presenter_) presenter_->WaitShown();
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
  if (on == fullscreen()) return;
  if (on) {
    SDL_GetWindowPosition(window_.get(), &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_.get(), &windowed_.w, &windowed_.h);
  }
  SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!on) {
    // Back to the size and place it had; started in fullscreen, the size asked for, centred.
    if (windowed_.w > 0) {
      SDL_SetWindowSize(window_.get(), windowed_.w, windowed_.h);
      SDL_SetWindowPosition(window_.get(), windowed_.x, windowed_.y);
    } else {
      SDL_SetWindowSize(window_.get(), options_.width, options_.height);
      SDL_SetWindowPosition(window_.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  dirty_ = true;
}

void WindowPlatform::WindowEvent(const SDL_WindowEvent& e, engine::World& world) {
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: hadFocus_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      if (hadFocus_) world.input().PushWindowAway();
      break;
    default: break;
  }
  // Sound follows whether the window can be seen at all.
  bool unseen = (SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0 ||
                e.event == SDL_WINDOWEVENT_MINIMIZED || e.event == SDL_WINDOWEVENT_HIDDEN;
  if (e.event == SDL_WINDOWEVENT_RESTORED || e.event == SDL_WINDOWEVENT_SHOWN) unseen = false;
  bool off = unseen && hadFocus_;
  if (off != soundOff_) {
    soundOff_ = off;
    if (mixer_) mixer_->SetSoundOff(off);
    engine::log::Info(off ? "window out of sight: sound off" : "window back: sound on");
  }
}

bool WindowPlatform::AttachVirtualPad() {
  if (virtualPad_) return true;
  if (!pads_.ok()) pads_ = SubsystemGuard(SDL_INIT_GAMECONTROLLER);
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Ventaloft test pad";
  int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index >= 0) virtualPad_.reset(SDL_JoystickOpen(index));
  if (!virtualPad_) {
    std::fprintf(stderr, "ventaloft: no synthetic gamepad: %s\n", SDL_GetError());
    return false;
  }
  return true;
}

bool WindowPlatform::PressPad(engine::World&, const std::string& name) {
  SDL_GameControllerButton b = PadButton(name);
  if (b == SDL_CONTROLLER_BUTTON_INVALID || !AttachVirtualPad()) return false;
  padPress_.push_back(b);
  return true;
}

bool WindowPlatform::HoldPadStick(engine::World&, float h, float v) {
  if (!AttachVirtualPad()) return false;
  auto axis = [](float x) { return static_cast<Sint16>(std::clamp(x, -1.0f, 1.0f) * 32767); };
  SDL_JoystickSetVirtualAxis(virtualPad_.get(), SDL_CONTROLLER_AXIS_LEFTX, axis(h));
  SDL_JoystickSetVirtualAxis(virtualPad_.get(), SDL_CONTROLLER_AXIS_LEFTY, axis(-v));  // SDL's y points down
  return true;
}

void WindowPlatform::StepVirtualPad() {
  if (!virtualPad_) return;
  // A press lasts one frame: set after this poll (the mapper has opened the
  // pad by now), reported at the next, released after that one.
  for (int b : padRelease_) SDL_JoystickSetVirtualButton(virtualPad_.get(), b, SDL_RELEASED);
  padRelease_.clear();
  if (input_.controllerCount() == 0) return;
  for (int b : padPress_) SDL_JoystickSetVirtualButton(virtualPad_.get(), b, SDL_PRESSED);
  padRelease_ = std::move(padPress_);
  padPress_.clear();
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
        WindowEvent(e.window, world);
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
  input_.RepeatPadDirection(world.input(), SDL_GetTicks64());
  StepVirtualPad();
  FollowScene(world);
  world_ = &world;
  return !quit_;
}

void WindowPlatform::FollowScene(const engine::World& world) {
  if (scene_ == world.sceneName()) return;
  scene_ = world.sceneName();
  sceneStartMs_ = SDL_GetTicks64();
  sceneDrawn_ = false;
  // A new scene has the whole time to wait for its pictures, even when the
  // last one was left before it was first drawn.
  holdingSince_ = 0;
}

float WindowPlatform::NextFrameTime() {
  float dt = limiter_.Next();
  PresentPending();
  if (trace_) frameStart_ = SDL_GetPerformanceCounter();
  return dt;
}

void WindowPlatform::PresentPending() {
  if (!pending_.waiting) return;
  pending_.waiting = false;
  const Uint64 start = trace_ ? SDL_GetPerformanceCounter() : 0;
  if (pending_.drawn) ShowFrame();
  if (trace_) {
    frameStart_ = pending_.frameStart;
    TraceFrame(pending_.presentEntry, pending_.drawEnd, pending_.drawn, pending_.held, pending_.serverWaitMs, start);
  }
}

void WindowPlatform::ShowFrame() {
  if (!presenter_) {
    SDL_RenderPresent(renderer_.get());
    return;
  }
  SDL_RenderFlush(renderer_.get());
  presenter_->Show();
}

void WindowPlatform::EndFrame(Uint64 presentEntry, bool drawn, bool held) {
  // The first frame is shown at once: nothing is on screen before it.
  const bool atSlot = presentsAtSlot_ && drawn_ > 0;
  const Uint64 drawEnd = trace_ ? SDL_GetPerformanceCounter() : 0;
  const double serverWaitMs = drawn ? serverWaitMs_ : 0;
  if (drawn && !atSlot) ShowFrame();
  if (drawn) {
    painter_->EndFrame();
    DropUnusedLargeBlocks(kReadyMemoryMs);
  }
  if (!atSlot) {
    if (trace_) TraceFrame(presentEntry, drawEnd, drawn, held, serverWaitMs);
    return;
  }
  pending_ = {.waiting = true,
              .drawn = drawn,
              .held = held,
              .frameStart = frameStart_,
              .presentEntry = presentEntry,
              .drawEnd = trace_ ? SDL_GetPerformanceCounter() : 0,  // the tidying counted as drawing
              .serverWaitMs = serverWaitMs};
}

void WindowPlatform::TraceFrame(Uint64 presentEntry, Uint64 drawEnd, bool drawn, bool held, double serverWaitMs,
                                Uint64 presentStart) {
  const Uint64 end = SDL_GetPerformanceCounter();
  const double ms = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  auto span = [ms](Uint64 a, Uint64 b) { return b > a ? static_cast<double>(b - a) * ms : 0.0; };
  const int rasters = painter_->sprites().rasterCount(), texts = painter_->texts().renderCount();
  trace_->Write({.frame = traced_++,
                 .scene = scene_,
                 .atMs = span(traceStart_, end),
                 .updateMs = span(frameStart_, presentEntry),
                 .drawMs = span(presentEntry, drawEnd),
                 .presentMs = drawn ? span(presentStart ? presentStart : drawEnd, end) : 0,
                 .intervalMs = span(lastFrameEnd_, end),
                 .drawn = drawn,
                 .held = held,
                 .rasters = rasters - rastersBefore_,
                 .texts = texts - textsBefore_,
                 .serverWaitMs = serverWaitMs});
  rastersBefore_ = rasters;
  textsBefore_ = texts;
  lastFrameEnd_ = end;
}

void WindowPlatform::Present(const engine::DrawList& list) {
  PresentPending();  // a frame drawn without a wait between (a script's)
  const Uint64 entry = trace_ ? SDL_GetPerformanceCounter() : 0;
  // The frame that changed the scene already shows the new one.
  if (world_) FollowScene(*world_);
  Uint64 now = SDL_GetTicks64();
  const Letterbox view = letterbox();
  const float halfPixel = view.scale > 0 ? 0.5f / view.scale : 0;  // in canvas pixels
  if (!dirty_ && now - lastDrawMs_ < kRedrawAtLeastEveryMs && SameFrame(list, shown_, halfPixel)) {
    EndFrame(entry, false, false);
    return;
  }
  if (drawn_ == 0) {
    // Nothing is on screen yet, so nothing can be kept there: the labels are
    // rendered here while the raster threads make the pictures, then the
    // first frame waits for them.
    engine::startup::Step("first present");
    painter_->Prepare(list, view, kNoBudget);
    engine::startup::Step("first labels");
    painter_->sprites().Collect(/*wait=*/true);
    engine::startup::Step("first pictures");
  } else {
    const int texts = painter_->texts().renderCount();
    const bool starting = now - sceneStartMs_ < kSceneStartMs;
    if (!painter_->Prepare(list, view, starting ? kTextBudgetMs : kNoBudget, /*exactPictures=*/!sceneDrawn_)) {
      if (!holdingSince_) holdingSince_ = now;
      if (now - holdingSince_ < kHoldAtMostMs) {
        EndFrame(entry, false, true);
        return;
      }
    }
    if (sceneDrawn_ && !starting && drawn_ - aheadAt_ >= kAheadEveryFrames) {
      aheadAt_ = drawn_;
      painter_->PrepareAhead(list.ahead, view, painter_->texts().renderCount() == texts ? kAheadTextBudgetMs : 0);
    }
  }
  holdingSince_ = 0;
  sceneDrawn_ = true;
  serverWaitMs_ = 0;
  if (presenter_ && !presenter_->BeginFrame()) presenter_.reset();
  if (presenter_) serverWaitMs_ = presenter_->waitedMs();
  painter_->Draw(list, view);
  if (drawn_ == 0) engine::startup::Step("first drawn");
  EndFrame(entry, true, false);
  shown_ = list;
  dirty_ = false;
  lastDrawMs_ = now;
#if defined(__GLIBC__)
  if (drawn_ + 1 == kTrimHeapAtFrame) malloc_trim(0);
#endif
  if (++drawn_ == 1) {
    StampFirstFrame();
    engine::startup::Step("first frame presented");
    // Optional: no gamepads without it. Pads already plugged in arrive as
    // added-device events, as they would at any time.
    pads_ = SubsystemGuard(SDL_INIT_GAMECONTROLLER);
    engine::startup::Step("gamepads");
    if (mixer_) mixer_->OpenDevice();
    engine::startup::Step("sound device");
    // Not before: a large page's first touch clears all of its 2 MB, which
    // for the start's pictures, each using part of one, delayed the first
    // frame by 5-15 ms.
    TakeLargePages(true);
  }
}

bool WindowPlatform::Screenshot(const engine::DrawList& list, const std::string& file) {
  PresentPending();  // the window shows what the picture will
  const int w = static_cast<int>(engine::kCanvasWidth), h = static_cast<int>(engine::kCanvasHeight);
  std::string error;
  SurfacePtr shot;
  // Drawn by the window's own renderer into a canvas-sized target, so the
  // picture is what the window shows, at full canvas resolution.
  TexturePtr target(SDL_RenderTargetSupported(renderer_.get())
                        ? SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                        : nullptr);
  if (target && SDL_SetRenderTarget(renderer_.get(), target.get()) == 0) {
    painter_->SetPicturesLater(false);  // every picture, now
    painter_->Draw(list, Letterbox::Fit(w, h));
    painter_->SetPicturesLater(true);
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
