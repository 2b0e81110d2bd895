#pragma once
// The game in a window: SDL window and the renderer the machine suits best
// (see RendererChoice), the canvas letterboxed at the window's own pixel size,
// fullscreen on F11 (leaving it puts the window back where it was), the
// loop ended by closing the window or SIGTERM. When a window that had the
// player's focus loses it, or is minimised or hidden, the world hears of it
// (a run pauses itself); while minimised or hidden the sound is off.
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Platform.h"
#include "platform/sdl/CanvasPainter.h"
#include "platform/sdl/FrameLimiter.h"
#include "platform/sdl/FrameTrace.h"
#include "platform/sdl/InputMapper.h"
#include "platform/sdl/MixerBackend.h"
#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/ShmPresenter.h"

namespace platform_sdl {

// What must come before SDL's events start and any thread of ours: called
// by the window's start (once per process is enough; later calls do nothing).
void PrepareSdlStart();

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
  // A synthetic gamepad (SDL's virtual joystick), for tests: presses a
  // button ("A", "B", "Start", "Back", "Up", "Down", "Left", "Right" for the
  // d-pad) for one frame, or holds the left stick at (h, v), y up. False with
  // a message when SDL cannot make one.
  bool PressPad(engine::World& world, const std::string& button) override;
  bool HoldPadStick(engine::World& world, float h, float v) override;
  // Frames actually drawn (a still screen skips drawing).
  long drawnFrames() const { return drawn_; }
  const char* rendererName() const;
  SDL_Window* window() const { return window_.get(); }
  // The X11 window id (for tools that drive or capture it), 0 off X11.
  unsigned long x11Window() const;
  // Waits until the window system has taken every frame handed over (for
  // tools and tests that then read the window).
  void WaitShown();
  Letterbox letterbox() const;
  CanvasPainter& painter() { return *painter_; }

 private:
  WindowPlatform(const SdlOptions& options) : options_(options), limiter_(options.fps) {}
  bool Init();
  // The window, its minimum size and icon; false (with a message) when it
  // cannot open.
  bool OpenWindow(std::future<SurfacePtr>& icon);
  bool OpenRenderer(const MachineView& machine);
  PointerView pointerView() const;
  // One trace line for the frame that ends now (see FrameTrace); its present
  // started at `presentStart` (0: when its draw ended).
  void TraceFrame(Uint64 presentEntry, Uint64 drawEnd, bool drawn, bool held, double serverWaitMs,
                  Uint64 presentStart = 0);
  // Ends the frame Present was given: shows it if `drawn`, and writes its
  // trace line; where frames wait for their slot, both at the next one.
  void EndFrame(Uint64 presentEntry, bool drawn, bool held);
  // Ends the frame that waits for its slot, if one does.
  void PresentPending();
  // Hands the frame drawn to the window system.
  void ShowFrame();
  void WindowEvent(const SDL_WindowEvent& e, engine::World& world);
  // Notes the world's scene: a new one starts its first frames (text
  // budget, pictures at their own size).
  void FollowScene(const engine::World& world);
  bool AttachVirtualPad();
  void StepVirtualPad();

  SdlOptions options_;
  SubsystemGuard events_;
  SubsystemGuard video_;
  SubsystemGuard pads_;
  TtfGuard ttf_;
  std::unique_ptr<MixerBackend> mixer_;
  WindowPtr window_;
  RendererPtr renderer_;
  // On the software renderer in an X11 window, frames handed over without
  // waiting for the X server (see ShmPresenter); null: SDL presents.
  std::future<std::unique_ptr<XConnection>> xconnection_;
  std::unique_ptr<ShmPresenter> presenter_;
  double serverWaitMs_ = 0;  // the frame drawn last waited so for its picture
  std::unique_ptr<CanvasPainter> painter_;
  InputMapper input_;
  FrameLimiter limiter_;
  engine::DrawList shown_;
  bool dirty_ = true;  // the window needs drawing even if the frame is the same
  Uint64 lastDrawMs_ = 0;
  Uint64 holdingSince_ = 0;  // SDL ticks since the last frame was kept on screen, 0 when not
  long drawn_ = 0;
  long aheadAt_ = -1000;  // the drawn frame that last looked over the list's `ahead`
  bool quit_ = false;
  // Without the display's vertical sync (the software renderer) a frame
  // drawn is shown when the next frame's wait ends, at its slot: the frames
  // reach the screen evenly spaced however long each took to make, as long
  // as it fits in one. With the sync, the display spaces them.
  bool presentsAtSlot_ = false;
  struct PendingFrame {
    bool waiting = false, drawn = false, held = false;
    Uint64 frameStart = 0, presentEntry = 0, drawEnd = 0;  // for its trace line
    double serverWaitMs = 0;
  } pending_;
  // The frame trace, when asked for: moments in performance-counter ticks.
  std::unique_ptr<FrameTrace> trace_;
  std::string scene_;
  const engine::World* world_ = nullptr;  // the one polled for: its scene changes while it updates
  Uint64 sceneStartMs_ = 0;  // SDL ticks when the scene shown started
  bool sceneDrawn_ = false;  // a frame of the scene shown has been drawn
  Uint64 traceStart_ = 0, frameStart_ = 0, lastFrameEnd_ = 0;
  int rastersBefore_ = 0, textsBefore_ = 0;
  long traced_ = 0;
  bool hadFocus_ = false;  // a window that never had the focus plays on
  bool soundOff_ = false;  // muted while minimised or hidden
  SDL_Rect windowed_{};    // where the window was before fullscreen
  JoystickPtr virtualPad_;        // the synthetic gamepad, once a test asked for it
  std::vector<int> padPress_;     // its buttons to press at the end of the next poll
  std::vector<int> padRelease_;   // and those to release then
};

}  // namespace platform_sdl
