/*
 * One stateless deleter serves the pointer aliases, its overload picked by the pointer's type,
 * while two guards pair a successful library start with one quit. Handles do not keep their
 * library running, so a guard must outlive the handles that depend on it; as members, declare the
 * guard first.
 */
#pragma once
// Owning handles for SDL objects: every SDL resource is freed by its handle.
#include <memory>

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

namespace platform_sdl {

struct SdlDeleter {
  void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
  void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
  void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
  void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
  void operator()(TTF_Font* p) const { TTF_CloseFont(p); }
  void operator()(Mix_Chunk* p) const { Mix_FreeChunk(p); }
  void operator()(SDL_GameController* p) const { SDL_GameControllerClose(p); }
  void operator()(SDL_Joystick* p) const { SDL_JoystickClose(p); }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, SdlDeleter>;
using ControllerPtr = std::unique_ptr<SDL_GameController, SdlDeleter>;
using JoystickPtr = std::unique_ptr<SDL_Joystick, SdlDeleter>;

// Keeps an SDL subsystem initialised for the handle's lifetime.
class SubsystemGuard {
 public:
  SubsystemGuard() = default;
  // A failed start is stored as 0, so ok() turns false and nothing is quit later; passing 0 flags
  // also reads as not ok.
  explicit SubsystemGuard(Uint32 flags) : flags_(SDL_InitSubSystem(flags) == 0 ? flags : 0) {}
  // Clearing the source leaves one owner, so the subsystem's use count drops once.
  SubsystemGuard(SubsystemGuard&& o) noexcept : flags_(o.flags_) { o.flags_ = 0; }
  SubsystemGuard& operator=(SubsystemGuard&& o) noexcept {
    if (this != &o) {
      // What this guard held is quit before it takes over the other's flags.
      Reset();
      flags_ = o.flags_;
      o.flags_ = 0;
    }
    return *this;
  }
  ~SubsystemGuard() { Reset(); }
  bool ok() const { return flags_ != 0; }
  void Reset() {
    if (flags_) SDL_QuitSubSystem(flags_);
    flags_ = 0;
  }

 private:
  Uint32 flags_ = 0;
};

// Keeps SDL_ttf initialised (it counts its users).
class TtfGuard {
 public:
  // A failed start is remembered, so the destructor does not undo a start that never counted.
  TtfGuard() : ok_(TTF_Init() == 0) {}
  TtfGuard(const TtfGuard&) = delete;
  TtfGuard& operator=(const TtfGuard&) = delete;
  ~TtfGuard() {
    if (ok_) TTF_Quit();
  }
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

}  // namespace platform_sdl
