#include "platform/sdl/RendererChoice.h"

#include <cstdlib>
#include <filesystem>

#include <SDL_opengl.h>

namespace platform_sdl {

namespace {

// The OpenGL renderer of SDL (the accelerated one, vsync on).
RendererPtr OpenGlRenderer(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  RendererPtr r(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  return r;
}

// SDL's software renderer on the window's own surface. Without the hint SDL
// backs that surface with an OpenGL texture, which loads llvmpipe after all.
RendererPtr SoftwareRenderer(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return RendererPtr(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
}

// GL_RENDERER of the context the renderer just made current; "" when unknown.
std::string GlRendererString() {
  using GetString = const GLubyte* (APIENTRY*)(GLenum);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* s = get ? get(GL_RENDERER) : nullptr;
  return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

bool ParseRendererKind(std::string_view name, RendererKind& out) {
  if (name == "auto") out = RendererKind::Auto;
  else if (name == "opengl") out = RendererKind::OpenGL;
  else if (name == "software") out = RendererKind::Software;
  else return false;
  return true;
}

bool IsSoftwareGl(std::string_view glRenderer) {
  for (std::string_view soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (glRenderer.find(soft) != std::string_view::npos) return true;
  return false;
}

MachineView LookAtMachine() {
  MachineView m;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) m.gpuDevice = true;
  }
  if (std::filesystem::exists("/dev/nvidia0", ec)) m.gpuDevice = true;
  const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  m.forcedSoftwareGl = soft && *soft && std::string_view(soft) != "0" && std::string_view(soft) != "false";
  return m;
}

RendererPick CreateWindowRenderer(SDL_Window* window, RendererKind wanted, const MachineView& machine) {
  RendererPick pick;
  if (wanted == RendererKind::Software) {
    pick.renderer = SoftwareRenderer(window);
    pick.why = "--renderer software";
    return pick;
  }
  if (wanted == RendererKind::OpenGL) {
    pick.renderer = OpenGlRenderer(window);
    pick.why = "--renderer opengl";
    if (pick.renderer) pick.why += ", " + GlRendererString();
    return pick;
  }
  // No GPU to be seen: OpenGL could only be a software one, so it is not
  // even loaded.
  if (!machine.gpuDevice) {
    pick.renderer = SoftwareRenderer(window);
    pick.why = "no GPU device, so OpenGL would draw in software";
    return pick;
  }
  if (machine.forcedSoftwareGl) {
    pick.renderer = SoftwareRenderer(window);
    pick.why = "LIBGL_ALWAYS_SOFTWARE is set";
    return pick;
  }
  pick.renderer = OpenGlRenderer(window);
  if (pick.renderer) {
    const std::string gl = GlRendererString();
    if (!IsSoftwareGl(gl)) {
      pick.why = "OpenGL on " + (gl.empty() ? std::string("an unnamed GPU") : gl);
      return pick;
    }
    pick.renderer.reset();
    pick.renderer = SoftwareRenderer(window);
    pick.why = "OpenGL is " + gl + ", a software one";
    return pick;
  }
  const std::string error = SDL_GetError();
  pick.renderer = SoftwareRenderer(window);
  pick.why = "no OpenGL renderer (" + error + ")";
  return pick;
}

}  // namespace platform_sdl
