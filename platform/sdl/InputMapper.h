#pragma once
// Turns SDL events into the engine's input: mouse and touch as pointer events
// in canvas pixels (through the letterbox), keys by name, and the steering
// axes from arrows / WASD and a game controller's left stick or d-pad.
// A controller's A is Return, B, Start and Back are Escape, and its d-pad or
// left stick pushed far is "Up" "Down" "Left" "Right", repeated while held,
// for moving the focus. Controllers are opened and closed as they are
// plugged in and out.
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
  // Repeats the gamepad direction held down: after kRepeatDelayMs, then
  // every kRepeatIntervalMs. Call once per poll.
  void RepeatPadDirection(engine::Input& input, Uint64 nowMs);
  size_t controllerCount() const { return controllers_.size(); }

  static constexpr Uint64 kRepeatDelayMs = 400, kRepeatIntervalMs = 120;
  // How far the left stick must lean to move the focus (of full deflection).
  static constexpr float kStickNavigation = 0.6f;

 private:
  void HandleController(const SDL_Event& e, engine::Input& input);
  void UpdateGamepadAxis(engine::Input& input);
  std::string PadDirection() const;
  void UpdatePadDirection(engine::Input& input, Uint64 nowMs);
  int FingerId(SDL_FingerID finger, bool release);

  struct Pad {
    ControllerPtr controller;
    engine::Vec2 stick;
  };
  std::map<SDL_JoystickID, Pad> controllers_;
  std::map<SDL_FingerID, int> fingers_;
  engine::Vec2 keyboardAxis_;
  engine::Vec2 gamepadAxis_;
  std::string padDirection_;  // the direction key held by a gamepad, "" for none
  Uint64 nextPadRepeat_ = 0;
};

// The keys that repeat while held: those that move the focus.
bool IsNavigationKey(const std::string& name);

// The engine's name for a key ("Escape", "Return", "Left", "F11", "a"), or
// "" for keys it has no use for.
std::string KeyName(SDL_Keycode key);

// A stick reading (each in [-1, 1], y down as SDL reports it) as an engine
// axis (y up), with a radial dead zone so a resting stick reads zero.
engine::Vec2 StickAxis(float x, float y, float deadZone = 0.2f);

}  // namespace platform_sdl
