/*
 * Feeds hand-made SDL events to InputMapper and checks what arrives in engine::Input as pointer
 * events, key events and a steering axis. Handle gets each event together with a PointerView,
 * which it needs to turn window positions into canvas positions with y pointing up; the tests then
 * take the queued events in the order they were sent. Steering by held keys goes another way,
 * through UpdateKeyboardAxis and a table of key states. KeyName and StickAxis are called directly.
 */
#include "platform/sdl/InputMapper.h"

#include <gtest/gtest.h>

namespace platform_sdl {
namespace {

using engine::PointerEvent;

PointerView Landscape() { return {Letterbox::Fit(1280, 720), 1280, 720}; }

SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  e.button.button = button;
  return e;
}

TEST(InputMapper, MouseClicksArriveInCanvasPixelsThroughTheLetterbox) {
  InputMapper m;
  engine::Input in;
  // The canvas's centre in a 1280 x 720 window: x 437 + 202.5, y 360.
  m.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 640, 360), in, Landscape());
  m.Handle(MouseButton(SDL_MOUSEBUTTONUP, 640, 720), in, Landscape());
  m.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 640, 360, 0, SDL_BUTTON_RIGHT), in, Landscape());
  m.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_TOUCH_MOUSEID), in, Landscape());
  auto ev = in.TakePointerEvents();
  ASSERT_EQ(ev.size(), 2u) << "right button and SDL's mouse copy of a touch must be dropped";
  EXPECT_EQ(ev[0].type, PointerEvent::Type::Down);
  // The scale is 720 / 1920 = 0.375 and the left bar is 437 pixels, which is 437.5 rounded down.
  // 640 - 437 = 203, and 203 / 0.375 = 541.33.
  EXPECT_NEAR(ev[0].position.x, 540 + 0.5f / 0.375f, 0.01);
  EXPECT_NEAR(ev[0].position.y, 960, 0.01);
  EXPECT_EQ(ev[1].type, PointerEvent::Type::Up);
  EXPECT_NEAR(ev[1].position.y, 0, 0.01) << "the window's bottom row is canvas y 0";
}

TEST(InputMapper, FingersGetTheirOwnPointerIdsFromOne) {
  InputMapper m;
  engine::Input in;
  auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  };
  // SDL gives finger positions as fractions of the window. This window has the canvas's shape, so
  // there are no bars: 0.5 of 540 is 270, and at scale 0.5 that is canvas x 540.
  PointerView v{Letterbox::Fit(540, 960), 540, 960};
  m.Handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f), in, v);
  m.Handle(finger(SDL_FINGERDOWN, 99, 0.25f, 1.0f), in, v);
  m.Handle(finger(SDL_FINGERUP, 77, 0.5f, 0.5f), in, v);
  m.Handle(finger(SDL_FINGERDOWN, 55, 0.5f, 0.5f), in, v);  // takes the freed id
  auto ev = in.TakePointerEvents();
  ASSERT_EQ(ev.size(), 4u);
  EXPECT_EQ(ev[0].pointerId, 1);
  EXPECT_NEAR(ev[0].position.x, 540, 0.01);
  EXPECT_NEAR(ev[0].position.y, 960, 0.01);
  EXPECT_EQ(ev[1].pointerId, 2);
  EXPECT_NEAR(ev[1].position.y, 0, 0.01);
  // The lift still carries the finger's own id; the id is free only for fingers that come down
  // after it.
  EXPECT_EQ(ev[2].pointerId, 1);
  EXPECT_EQ(ev[3].pointerId, 1);
}

TEST(InputMapper, HeldArrowsRepeatForTheFocusOtherKeysDoNotAndShiftTabGoesBack) {
  InputMapper m;
  engine::Input in;
  auto key = [](SDL_Keycode sym, Uint8 repeat, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
  };
  m.Handle(key(SDLK_DOWN, 0), in, Landscape());
  m.Handle(key(SDLK_DOWN, 1), in, Landscape());
  m.Handle(key(SDLK_RETURN, 1), in, Landscape());
  m.Handle(key(SDLK_TAB, 0, KMOD_LSHIFT), in, Landscape());
  m.Handle(key(SDLK_a, 1), in, Landscape());
  auto ev = in.TakeKeyEvents();
  // Five events go in and only the repeated Return is lost, so Shift+Tab comes right after the two
  // Downs. A repeated letter does get through, marked as a repeat.
  ASSERT_EQ(ev.size(), 4u) << "a held Return must not repeat";
  EXPECT_EQ(ev[0].name, "Down");
  EXPECT_FALSE(ev[0].repeat);
  EXPECT_EQ(ev[1].name, "Down");
  EXPECT_TRUE(ev[1].repeat);
  EXPECT_EQ(ev[2].name, "Shift+Tab");
  EXPECT_EQ(ev[3].name, "a");
  EXPECT_TRUE(ev[3].repeat);
}

TEST(InputMapper, WheelTowardsThePlayerScrollsToLaterRows) {
  InputMapper m;
  engine::Input in;
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseY = -1;  // rolled towards the player
  m.Handle(e, in, Landscape());
  // preciseY stays at -1, so the direction flag alone has to turn the sign of the second event.
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling reports the opposite sign
  m.Handle(e, in, Landscape());
  auto ev = in.TakePointerEvents();
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].type, PointerEvent::Type::Wheel);
  EXPECT_GT(ev[0].wheel, 0);
  EXPECT_LT(ev[1].wheel, 0);
}

TEST(InputMapper, KeysByNameWithoutRepeatsAndArrowsOrWasdSteer) {
  InputMapper m;
  engine::Input in;
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  m.Handle(e, in, Landscape());
  e.key.repeat = 1;
  m.Handle(e, in, Landscape());
  auto keys = in.TakeKeyEvents();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].name, "Escape");

  Uint8 state[SDL_NUM_SCANCODES] = {};
  // The table is indexed by scancode, the key's place on the keyboard, not by the keycode used in
  // the events above. One key from each set is held to show that WASD and arrows combine.
  state[SDL_SCANCODE_A] = 1;
  state[SDL_SCANCODE_UP] = 1;
  m.UpdateKeyboardAxis(in, state);
  // A bound of 0.5 accepts a diagonal of (-1, 1) as well as one scaled to length 1, about 0.71 on
  // each axis.
  EXPECT_LT(in.axis().x, -0.5f);
  EXPECT_GT(in.axis().y, 0.5f);
  state[SDL_SCANCODE_A] = state[SDL_SCANCODE_UP] = 0;
  // The axis must be written even when no key is held, or the last direction would stick.
  m.UpdateKeyboardAxis(in, state);
  EXPECT_EQ(in.axis(), engine::Vec2{});
}

TEST(KeyName, NamesTheEngineUses) {
  struct Case {
    SDL_Keycode key;
    const char* name;
  };
  for (auto [key, name] : {Case{SDLK_RETURN, "Return"}, {SDLK_KP_ENTER, "Return"}, {SDLK_LEFT, "Left"},
                           {SDLK_RIGHT, "Right"}, {SDLK_UP, "Up"}, {SDLK_DOWN, "Down"}, {SDLK_F11, "F11"},
                           {SDLK_a, "a"}, {SDLK_w, "w"}, {SDLK_7, "7"}, {SDLK_AC_BACK, "Escape"}, {SDLK_LSHIFT, ""}})
    EXPECT_EQ(KeyName(key), name) << SDL_GetKeyName(key);
}

TEST(StickAxis, RestingStickReadsZeroAndUpIsPositive) {
  EXPECT_EQ(StickAxis(0.1f, -0.1f), engine::Vec2{});
  engine::Vec2 up = StickAxis(0, -1);  // SDL: pushed away from the player is negative y
  EXPECT_NEAR(up.y, 1, 1e-5);
  EXPECT_NEAR(up.x, 0, 1e-5);
  // The numbers fit a dead zone of 0.2 with the rest stretched evenly to 0..1: (0.6 - 0.2) / (1 -
  // 0.2) = 0.5. The resting stick above has a length of about 0.14 and falls inside it.
  engine::Vec2 half = StickAxis(0.6f, 0);
  EXPECT_NEAR(half.x, 0.5f, 1e-5) << "deflection starts from 0 at the dead zone's edge";
}

}  // namespace
}  // namespace platform_sdl
