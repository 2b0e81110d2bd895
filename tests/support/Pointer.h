#pragma once
// Pointer input through the same path as the mouse: events are queued on the
// world's input and handled in the next frame's input step.
#include "engine/Input.h"
#include "engine/World.h"

namespace engine_test {

inline void Pointer(engine::World& w, engine::PointerEvent::Type type, engine::Vec2 at, float wheel = 0) {
  engine::PointerEvent e;
  e.type = type;
  e.position = at;
  e.wheel = wheel;
  w.input().PushPointer(e);
  w.Frame(1.0f / 60);
}
inline void Press(engine::World& w, engine::Vec2 at) { Pointer(w, engine::PointerEvent::Type::Down, at); }
inline void Move(engine::World& w, engine::Vec2 at) { Pointer(w, engine::PointerEvent::Type::Move, at); }
inline void Release(engine::World& w, engine::Vec2 at) { Pointer(w, engine::PointerEvent::Type::Up, at); }
inline void Wheel(engine::World& w, engine::Vec2 at, float notches) {
  Pointer(w, engine::PointerEvent::Type::Wheel, at, notches);
}
inline void Tap(engine::World& w, engine::Vec2 at) {
  Press(w, at);
  Release(w, at);
}

}  // namespace engine_test
