#pragma once
// The game in a window: SDL window and the renderer the machine suits best
// (see RendererChoice), the canvas letterboxed at the window's own pixel size,
// fullscreen on F11, the loop ended by closing the window or SIGTERM.
#include <memory>

#include "engine/DrawList.h"
#include "engine/Platform.h"
#include "platform/sdl/CanvasPainter.h"
#include "platform/sdl/FrameLimiter.h"
#include "platform/sdl/FrameTrace.h"
#include "platform/sdl/InputMapper.h"
#include "platform/sdl/MixerBackend.h"
#include "platform/sdl/SdlPlatform.h"

namespace platform_sdl {

class WindowPlatform : public engine::Platform {
 public:
  // nullptr with a message on standard error when the window cannot open.
  static std::unique_ptr<WindowPlatform> Open(const SdlOptions& options);
  ~WindowPlatform() override;

  bool PollEvents(engine::World& world) override;
  float NextFrameTime() override;
  void Present(const engine::DrawList& list) override;
  bool Screenshot(const engine::DrawList& list, const std::string& file) override;
  engine::AudioBackend* audio() override { return mixer_.get(); }

  void SetFullscreen(bool on);
  bool fullscreen() const;
  // Frames actually drawn (a still screen skips drawing).
  long drawnFrames() const { return drawn_; }
  const char* rendererName() const;
  SDL_Window* window() const { return window_.get(); }
  // The X11 window id (for tools that drive or capture it), 0 off X11.
  unsigned long x11Window() const;
  Letterbox letterbox() const;
  CanvasPainter& painter() { return *painter_; }

 private:
  WindowPlatform(const SdlOptions& options) : options_(options), limiter_(options.fps) {}
  bool Init();
  PointerView pointerView() const;
  // One trace line for the frame that ends now (see FrameTrace).
  void TraceFrame(Uint64 presentEntry, Uint64 drawEnd, bool drawn, bool held);

  SdlOptions options_;
  SubsystemGuard video_;
  SubsystemGuard pads_;
  TtfGuard ttf_;
  std::unique_ptr<MixerBackend> mixer_;
  WindowPtr window_;
  RendererPtr renderer_;
  std::unique_ptr<CanvasPainter> painter_;
  InputMapper input_;
  FrameLimiter limiter_;
  engine::DrawList shown_;
  bool dirty_ = true;  // the window needs drawing even if the frame is the same
  Uint64 lastDrawMs_ = 0;
  Uint64 holdingSince_ = 0;  // SDL ticks since the last frame was kept on screen, 0 when not
  long drawn_ = 0;
  bool quit_ = false;
  // The frame trace, when asked for: moments in performance-counter ticks.
  std::unique_ptr<FrameTrace> trace_;
  std::string scene_;
  Uint64 sceneStartMs_ = 0;  // SDL ticks when the scene shown started
  Uint64 traceStart_ = 0, frameStart_ = 0, lastFrameEnd_ = 0;
  int rastersBefore_ = 0, textsBefore_ = 0;
  long traced_ = 0;
};

}  // namespace platform_sdl
