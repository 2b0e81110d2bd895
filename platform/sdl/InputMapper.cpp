/*
 * Events arrive one at a time in Handle, which pushes pointer and key events straight to the
 * engine and hands controller events to HandleController. After a change, HandleController derives
 * two things from the open pads: a steering axis and a single held direction for moving the focus.
 * Both axes and the direction are remembered, so the engine hears of them only when they change.
 * UpdateKeyboardAxis and RepeatPadDirection work from polled state and the clock instead, so they
 * must run on every poll even when no event came.
 */
#include "platform/sdl/InputMapper.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace platform_sdl {

using engine::AxisSource;
using engine::PointerEvent;
using engine::Vec2;

// SDL's keycodes for letters and digits are their ASCII values, so the code itself is the
// one-character name. The function keys are consecutive: SDLK_F1 + 10 gives "F11".
std::string KeyName(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>(key));
  if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>(key));
  switch (key) {
    case SDLK_ESCAPE: case SDLK_AC_BACK: return "Escape";
    case SDLK_RETURN: case SDLK_KP_ENTER: return "Return";
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_SPACE: return "Space";
    case SDLK_TAB: return "Tab";
    case SDLK_BACKSPACE: return "Backspace";
    default: break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(key - SDLK_F1 + 1);
  return "";
}

// The dead zone is measured on the stick's length, not per axis, so direction is kept. With the
// default 0.2, a reading of (0.6, 0) has length 0.6 and becomes (0.4 / 0.8, 0) = (0.5, 0). A
// corner reading of (1, 1) is longer than 1 and is capped to length 1.
Vec2 StickAxis(float x, float y, float deadZone) {
  float len = std::sqrt(x * x + y * y);
  if (len <= deadZone) return {};
  // Rescale so deflection starts from 0 at the dead zone's edge.
  float scaled = std::min((len - deadZone) / (1 - deadZone), 1.0f);
  return {x / len * scaled, -y / len * scaled};
}

// Gives a finger the same small id from its Down to its Up. With fingers 1 and 2 down, lifting the
// first frees 1, and the next finger to land gets 1 while the other stays 2. On release the id is
// read before the entry goes, so the Up event still carries it.
int InputMapper::FingerId(SDL_FingerID finger, bool release) {
  auto it = fingers_.find(finger);
  int id = 0;
  if (it != fingers_.end()) {
    id = it->second;
  } else {
    // The smallest free id from 1, so a second finger is 2 while the first is down.
    for (id = 1;; ++id) {
      bool used = std::any_of(fingers_.begin(), fingers_.end(), [&](auto& f) { return f.second == id; });
      if (!used) break;
    }
    fingers_[finger] = id;
  }
  if (release) fingers_.erase(finger);
  return id;
}

bool InputMapper::Handle(const SDL_Event& e, engine::Input& input, const PointerView& view) {
  auto canvas = [&](float x, float y) { return view.box.ToCanvas({x, y}); };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events too; SDL's mouse copies of them are dropped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      // The mouse is pointer 0; fingers count from 1, so the two never share an id.
      input.PushPointer({e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up,
                         canvas(float(e.button.x), float(e.button.y)), 0, 0});
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      input.PushPointer({PointerEvent::Type::Move, canvas(float(e.motion.x), float(e.motion.y)), 0, 0});
      return true;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
      float y = e.wheel.preciseY;
      // A flipped wheel reports its values negated; this undoes it so the sign means the same on
      // every system.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      // SDL's positive y is away from the player, towards earlier rows.
      input.PushPointer({PointerEvent::Type::Wheel, canvas(float(mx), float(my)), -y, 0});
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      auto type = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                  : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                           : PointerEvent::Type::Move;
      int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERUP);
      // SDL gives finger positions as fractions of the window, so they are scaled to window points
      // before the letterbox is applied.
      input.PushPointer({type, canvas(e.tfinger.x * view.windowW, e.tfinger.y * view.windowH), 0, id});
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      std::string name = KeyName(e.key.keysym.sym);
      if (name == "Tab" && (e.key.keysym.mod & KMOD_SHIFT)) name = "Shift+Tab";
      // A key without a name is still input: true keeps the caller from handling it as something
      // else.
      if (name.empty()) return true;
      // Held keys repeat only where repeating means something: moving the focus.
      if (e.key.repeat && !IsNavigationKey(name)) return true;
      input.PushKey({name, e.type == SDL_KEYDOWN, e.key.repeat != 0});
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      HandleController(e, input);
      return true;
    default:
      return false;
  }
}

void InputMapper::HandleController(const SDL_Event& e, engine::Input& input) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // For an added device `which` is a device index, but every later event names the instance id,
    // so the map is keyed by that.
    ControllerPtr c(SDL_GameControllerOpen(e.cdevice.which));
    if (!c) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c.get()));
    engine::log::Info(std::string("game controller connected: ") + SDL_GameControllerName(c.get()));
    controllers_[id] = Pad{std::move(c), {}};
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    // Its stick reading goes with it, so the updates below return the axis to rest and release a
    // direction only this pad held.
    controllers_.erase(e.cdevice.which);
  } else if (e.type == SDL_CONTROLLERAXISMOTION) {
    auto it = controllers_.find(e.caxis.which);
    if (it == controllers_.end()) return;
    // The raw range is -32768 to 32767, so the lowest value would come out slightly under -1.
    float v = std::max(e.caxis.value / 32767.0f, -1.0f);
    if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) it->second.stick.x = v;
    if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) it->second.stick.y = v;
  } else {
    bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    switch (e.cbutton.button) {
      case SDL_CONTROLLER_BUTTON_A: input.PushKey({"Return", down}); break;
      case SDL_CONTROLLER_BUTTON_B:
      case SDL_CONTROLLER_BUTTON_START:
      case SDL_CONTROLLER_BUTTON_BACK: input.PushKey({"Escape", down}); break;
      default: break;
    }
  }
  // D-pad buttons have no case above: both updates ask SDL for their current state, which is why
  // they run after button events too.
  UpdateGamepadAxis(input);
  UpdatePadDirection(input, SDL_GetTicks64());
}

std::string InputMapper::PadDirection() const {
  // The d-pad first, then the left stick pushed well past its dead zone.
  for (auto& [id, pad] : controllers_) {
    SDL_GameController* c = pad.controller.get();
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) return "Up";
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) return "Down";
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) return "Left";
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) return "Right";
  }
  for (auto& [id, pad] : controllers_) {
    Vec2 s = pad.stick;  // y down, as SDL reports it
    // The stick counts by its longer component, and an exact diagonal goes to the vertical: (0.7,
    // -0.65) is "Right", (0.7, -0.7) is "Up".
    if (std::max(std::abs(s.x), std::abs(s.y)) < kStickNavigation) continue;
    if (std::abs(s.x) > std::abs(s.y)) return s.x > 0 ? "Right" : "Left";
    return s.y > 0 ? "Down" : "Up";
  }
  return "";
}

void InputMapper::UpdatePadDirection(engine::Input& input, Uint64 nowMs) {
  std::string dir = PadDirection();
  if (dir == padDirection_) return;
  // The old direction is released before the new one is pressed, so the engine never sees two held
  // by the pad at once.
  if (!padDirection_.empty()) input.PushKey({padDirection_, false});
  padDirection_ = dir;
  if (!dir.empty()) {
    input.PushKey({dir, true});
    nextPadRepeat_ = nowMs + kRepeatDelayMs;
  }
}

// `nowMs` must come from the clock of SDL_GetTicks64, which set the first due time. A direction
// pressed at 1000 repeats from 1400, then 1520. The next time counts from now, so a late poll
// yields one repeat, not a burst.
void InputMapper::RepeatPadDirection(engine::Input& input, Uint64 nowMs) {
  if (padDirection_.empty() || nowMs < nextPadRepeat_) return;
  input.PushKey({padDirection_, true, true});
  nextPadRepeat_ = nowMs + kRepeatIntervalMs;
}

bool IsNavigationKey(const std::string& name) {
  return name == "Up" || name == "Down" || name == "Left" || name == "Right" || name == "w" || name == "a" ||
         name == "s" || name == "d" || name == "Tab" || name == "Shift+Tab";
}

// With several pads the strongest deflection wins, and a tie keeps the earlier pad. On one pad, a
// pressed d-pad replaces the stick; opposite d-pad buttons cancel, which lets the stick through
// again.
void InputMapper::UpdateGamepadAxis(engine::Input& input) {
  Vec2 best;
  for (auto& [id, pad] : controllers_) {
    SDL_GameController* c = pad.controller.get();
    Vec2 dpad{float(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) -
                  SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
              float(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) -
                  SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN)};
    Vec2 v = dpad.Length() > 0 ? dpad : StickAxis(pad.stick.x, pad.stick.y);
    if (v.Length() > best.Length()) best = v;
  }
  if (best == gamepadAxis_) return;
  gamepadAxis_ = best;
  input.SetAxis(AxisSource::Gamepad, best);
}

// Indexed by scancode, so W, A, S and D are physical positions whatever the layout. Opposite keys
// held together cancel to 0.
void InputMapper::UpdateKeyboardAxis(engine::Input& input, const Uint8* k) {
  auto held = [&](SDL_Scancode a, SDL_Scancode b) { return k[a] || k[b] ? 1.0f : 0.0f; };
  Vec2 v{held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D) - held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A),
         held(SDL_SCANCODE_UP, SDL_SCANCODE_W) - held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S)};
  if (v == keyboardAxis_) return;
  keyboardAxis_ = v;
  input.SetAxis(AxisSource::Keyboard, v);
}

}  // namespace platform_sdl
