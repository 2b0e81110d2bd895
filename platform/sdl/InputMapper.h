#pragma once
// Turns SDL events into the engine's input: mouse and touch as pointer events
// in canvas pixels (through the letterbox), keys by name, and the steering
// axes from arrows / WASD and a game controller's left stick or d-pad.
// Controllers are opened and closed as they are plugged in and out.
#include <map>
#include <string>

#include "engine/Input.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SdlHandles.h"

namespace platform_sdl {

// Where the canvas sits, in the units of SDL's mouse coordinates (window points).
struct PointerView {
  Letterbox box;
  int windowW = 540, windowH = 960;
};

class InputMapper {
 public:
  // Handles one event; false when it is not input (left to the caller).
  bool Handle(const SDL_Event& e, engine::Input& input, const PointerView& view);
  // Sets the keyboard axis from the keys held now; call once per poll.
  void UpdateKeyboardAxis(engine::Input& input, const Uint8* keyState);
  size_t controllerCount() const { return controllers_.size(); }

 private:
  void HandleController(const SDL_Event& e, engine::Input& input);
  void UpdateGamepadAxis(engine::Input& input);
  int FingerId(SDL_FingerID finger, bool release);

  struct Pad {
    ControllerPtr controller;
    engine::Vec2 stick;
  };
  std::map<SDL_JoystickID, Pad> controllers_;
  std::map<SDL_FingerID, int> fingers_;
  engine::Vec2 keyboardAxis_;
  engine::Vec2 gamepadAxis_;
};

// The engine's name for a key ("Escape", "Return", "Left", "F11", "a"), or
// "" for keys it has no use for.
std::string KeyName(SDL_Keycode key);

// A stick reading (each in [-1, 1], y down as SDL reports it) as an engine
// axis (y up), with a radial dead zone so a resting stick reads zero.
engine::Vec2 StickAxis(float x, float y, float deadZone = 0.2f);

}  // namespace platform_sdl
