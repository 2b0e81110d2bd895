#pragma once
// The window platform: SDL2 window and renderer, SVG sprites, CJK text,
// SDL_mixer sound, mouse, touch, keyboard and gamepad input.
#include <memory>
#include <string>

#include "engine/Platform.h"
#include "platform/sdl/RendererChoice.h"

namespace engine {
class DrawList;
}

namespace platform_sdl {

// The smallest window in which every screen stays legible (portrait).
inline constexpr int kMinWindowWidth = 405, kMinWindowHeight = 720;

struct SdlOptions {
  int width = 540, height = 960;  // window size in screen pixels
  bool fullscreen = false;
  bool mute = false;
  int fps = 60;                   // frame-rate cap
  RendererKind renderer = RendererKind::Auto;  // Auto: chosen by the machine (see RendererChoice)
  // The first frame's draw list, when known before the window opens: its
  // pictures are rasterised while SDL connects to the display. Read only
  // while the platform opens.
  const engine::DrawList* firstFrame = nullptr;
  std::string frameStats{};       // a file for the per-frame timing trace (see FrameTrace); empty: none
  std::string assetsRoot;
};

// Begins the part of the window's start that needs no first scene, so that
// it runs while the scene is built: SDL's events first (before any thread
// of ours, see WindowPlatform::Init), then the look for the game's font on
// a thread of its own. Kept until the platform is made (and may be kept
// longer); a window opened without one does the same itself.
class EarlyStart {
 public:
  EarlyStart();
  ~EarlyStart();
  EarlyStart(const EarlyStart&) = delete;
  EarlyStart& operator=(const EarlyStart&) = delete;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

// Opens the window; nullptr with a message on standard error when it cannot.
std::unique_ptr<engine::Platform> CreateSdlPlatform(const SdlOptions& options);

// Renders a frame offscreen in software (no display needed) and writes a
// 1080 x 1920 PNG. Used for screenshots of headless runs.
bool RenderToPng(const engine::DrawList& list, const std::string& assetsRoot, const std::string& file);

}  // namespace platform_sdl
