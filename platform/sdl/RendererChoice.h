#pragma once
// Which SDL renderer draws the window. OpenGL where there is a GPU; where the
// only OpenGL is a software one (Mesa's llvmpipe, softpipe or swrast), SDL's
// own software renderer, which draws the same pictures for a fraction of
// the memory, start-up time and CPU (llvmpipe fills on every core, and
// loading it alone costs about 75 MB and 70 ms). The choice is logged with
// its reason; `--renderer` forces one.
#include <string>
#include <string_view>

#include "platform/sdl/SdlHandles.h"

namespace platform_sdl {

enum class RendererKind { Auto, OpenGL, Software };

// "opengl", "software" or "auto"; false for anything else.
bool ParseRendererKind(std::string_view name, RendererKind& out);

// Whether an OpenGL renderer string names a software rasteriser.
bool IsSoftwareGl(std::string_view glRenderer);

// What the machine offers, looked at before any OpenGL library is loaded.
struct MachineView {
  bool gpuDevice = false;       // a DRM render node or an NVIDIA device
  bool forcedSoftwareGl = false;  // LIBGL_ALWAYS_SOFTWARE is set
};
MachineView LookAtMachine();

struct RendererPick {
  RendererPtr renderer;
  std::string why;  // for the log: "renderer: <name> (<why>)"
};

// Makes the renderer for `window`: `wanted` when forced, otherwise as above.
// An empty renderer (SDL_GetError says why) when none can be made.
RendererPick CreateWindowRenderer(SDL_Window* window, RendererKind wanted, const MachineView& machine);

}  // namespace platform_sdl
