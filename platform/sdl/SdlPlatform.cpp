/*
 * Joins the platform's entry points to the window and offscreen renderers, and starts events and
 * the font search early. Errors from the offscreen path are logged and returned as false.
 */
#include "platform/sdl/SdlPlatform.h"

#include <future>

#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/StartupTrace.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/WindowPlatform.h"

namespace platform_sdl {

// Order matters: members die in reverse, so the future from std::async first blocks until the font
// search ends, and only then are events quit.
struct EarlyStart::Parts {
  SubsystemGuard events;
  std::future<void> font;
};

EarlyStart::EarlyStart() : parts_(std::make_unique<Parts>()) {
  PrepareSdlStart();
  parts_->events = SubsystemGuard(SDL_INIT_EVENTS);
  engine::startup::Step("events");
  parts_->font = std::async(std::launch::async, [] {
    FindGameFont();
    engine::startup::Step("font found");
  });
}

// Defaulted here, where Parts is complete, as unique_ptr needs to delete it.
EarlyStart::~EarlyStart() = default;

std::unique_ptr<engine::Platform> CreateSdlPlatform(const SdlOptions& options) { return WindowPlatform::Open(options); }

bool RenderToPng(const engine::DrawList& list, const std::string& assetsRoot, const std::string& file) {
  std::string error;
  SurfacePtr s = RenderOffscreen(list, assetsRoot, static_cast<int>(engine::kCanvasWidth),
                                 static_cast<int>(engine::kCanvasHeight), error);
  if (!s || !SavePng(s.get(), file, error)) {
    engine::log::Error("screenshot failed: " + error);
    return false;
  }
  return true;
}

}  // namespace platform_sdl
