// Placeholder until the window platform lands.
#include "platform/sdl/SdlPlatform.h"

#include <cstdio>

namespace platform_sdl {

std::unique_ptr<engine::Platform> CreateSdlPlatform(const SdlOptions&) {
  std::fprintf(stderr, "ventaloft: the window platform is not built yet\n");
  return nullptr;
}

bool RenderToPng(const engine::DrawList&, const std::string&, const std::string&) { return false; }

}  // namespace platform_sdl
