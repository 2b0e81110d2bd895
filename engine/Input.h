#pragma once
// Input as the engine sees it: pointer events in canvas pixels (mouse and
// touch alike), keys by name ("Escape", "Return", "Left", "F11", "a"), and
// steering axes from the keyboard, a gamepad or a script. A gamepad's
// buttons arrive as the keys they stand for (A "Return", B "Escape", the
// d-pad and the left stick "Up" "Down" "Left" "Right"). The platform and the
// automation push events; the world delivers them in the frame's input step.
#include <mutex>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct PointerEvent {
  enum class Type { Down, Move, Up, Wheel };
  Type type = Type::Down;
  Vec2 position;      // canvas pixels, y up
  float wheel = 0;    // Wheel: positive scrolls the content up (towards later rows)
  int pointerId = 0;  // 0 mouse; touch fingers from 1
};

struct KeyEvent {
  std::string name;
  bool down = true;
  // A key held down, repeated by the keyboard or a gamepad's direction: it
  // moves the focus again but clicks no shortcut and is no GetKeyDown.
  bool repeat = false;
};

enum class AxisSource { Keyboard = 0, Gamepad = 1, Script = 2 };

class Input {
 public:
  void PushPointer(const PointerEvent& e);
  void PushKey(const KeyEvent& e);
  // Deflection from one source; each component in [-1, 1].
  void SetAxis(AxisSource source, Vec2 value);
  // The strongest source, kept inside the unit circle.
  Vec2 axis() const;

  // Keys that went down during this frame's input step.
  bool GetKeyDown(const std::string& name) const { return keysDown_.count(name) > 0; }

  // The window lost the player's attention (focus lost, minimised, hidden);
  // the world tells the UI in the next input step (UiSystem::WindowAway).
  void PushWindowAway();
  bool TakeWindowAway();

  // Drained by the world each frame, in order.
  std::vector<PointerEvent> TakePointerEvents();
  std::vector<KeyEvent> TakeKeyEvents();
  void BeginFrame(const std::vector<KeyEvent>& keys);

 private:
  mutable std::mutex mutex_;
  std::vector<PointerEvent> pointers_;
  std::vector<KeyEvent> keys_;
  std::set<std::string> keysDown_;
  Vec2 axes_[3];
  bool away_ = false;
};

}  // namespace engine
