// The on-screen stick: a drag deflects it inside the unit circle with a dead
// zone; keyboard, gamepad and script axes deflect it when it is not held.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "support/Pointer.h"

namespace engine {
namespace {

using engine_test::Move;
using engine_test::Press;
using engine_test::Release;

// Canvas pixels. The stick sits here and each drag offset is added to it, so an offset is also the
// handle's displacement from rest.
constexpr Vec2 kCentre{540, 400};

// Each test gets a fresh world holding one 300 x 300 stick with a 100 x 100 handle as its child.
// The stick has no parent, so its local position is its canvas position, while the handle's local
// position is measured from the stick's centre.
class JoystickTest : public ::testing::Test {
 protected:
  JoystickTest() {
    GameObject& o = world.CreateUiObject("Variable Joystick", nullptr, {300, 300});
    o.SetLocalPosition({kCentre.x, kCentre.y, 0});
    o.AddComponent<Image>();
    handle = &world.CreateUiObject("Handle", &o, {100, 100});
    handle->AddComponent<Image>();
    stick = &o.AddComponent<Joystick>();
    stick->handle = handle->ref();
    // Canvas pixels for full deflection: a drag of 70 gives 70 / 140 = 0.5, and the handle is
    // drawn at deflection * 140.
    stick->handleRange = 140;
    // A fraction of full deflection, so drags shorter than 0.1 * 140 = 14 pixels count as none.
    stick->deadZone = 0.1f;
  }
  World world;
  Joystick* stick = nullptr;
  GameObject* handle = nullptr;
};

struct DragCase {
  const char* what;
  Vec2 offset;  // from the centre, canvas pixels
  Vec2 expected;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.what; }

class JoystickDrag : public JoystickTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDrag, DeflectionIsInsideTheUnitCircleWithADeadZone) {
  const DragCase& c = GetParam();
  Press(world, kCentre);
  Move(world, kCentre + c.offset);
  EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-4f);
  EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-4f);
  EXPECT_LE(stick->deflection().Length(), 1.0f + 1e-5f);
  // The handle shows the deflection.
  EXPECT_NEAR(handle->localPosition().x, c.expected.x * 140, 1e-2f);
  EXPECT_NEAR(handle->localPosition().y, c.expected.y * 140, 1e-2f);
}

// The dead zone goes by length, not per axis: {7, 7} is 9.9 pixels long, under 14, and reads zero.
// Past it the value is not rescaled, so 20 pixels reads 20 / 140 = 0.143. Beyond the rim the
// direction is kept: {280, 280} / 140 = {2, 2} is shortened to length 1, giving 0.70711 on both
// axes.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickDrag,
    ::testing::Values(DragCase{"half right", {70, 0}, {0.5f, 0}},
                      DragCase{"full down", {0, -140}, {0, -1}},
                      DragCase{"beyond the rim is held on it", {0, 300}, {0, 1}},
                      DragCase{"diagonal beyond the rim", {280, 280}, {0.70711f, 0.70711f}},
                      DragCase{"inside the dead zone", {7, 7}, {0, 0}},
                      DragCase{"just outside the dead zone", {0, -20}, {0, -20.0f / 140}},
                      DragCase{"the centre", {0, 0}, {0, 0}}));

TEST_F(JoystickTest, ReleasingReturnsToCentre) {
  Press(world, kCentre);
  Move(world, kCentre + Vec2{100, 0});
  // 100 / 140 = 0.71. Without this check a stick that never moved would pass the zero checks
  // below.
  ASSERT_GT(stick->Horizontal(), 0.5f);
  Release(world, kCentre + Vec2{100, 0});
  EXPECT_EQ(stick->deflection(), (Vec2{0, 0}));
  EXPECT_EQ(handle->localPosition(), (Vec3{0, 0, 0}));
}

// The press lands on the child's image, yet the parent's Joystick must take it. Deflection is
// measured from the stick's centre, not from the press point, which would give only 130 / 140 =
// 0.93 here.
TEST_F(JoystickTest, ADragThatStartsOnTheHandleGrabsTheStick) {
  Press(world, kCentre + Vec2{10, 10});  // on the handle's image
  Move(world, kCentre + Vec2{0, 140});
  EXPECT_NEAR(stick->Vertical(), 1, 1e-4f);
}

// The stick covers y 250 to 550, so the press misses it. Sliding onto it afterwards must not grab
// it, because the press decides who owns the drag.
TEST_F(JoystickTest, APressOutsideDoesNotGrabIt) {
  Press(world, {540, 1500});
  Move(world, kCentre + Vec2{140, 0});
  EXPECT_EQ(stick->Horizontal(), 0);
}

struct AxisCase {
  const char* what;
  // Applied in order, so a later entry for the same source replaces the earlier one.
  std::vector<std::pair<AxisSource, Vec2>> set;
  Vec2 expected;
};

void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.what; }

class JoystickAxes : public JoystickTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(JoystickAxes, AxesDeflectTheStickWhenItIsNotHeld) {
  const AxisCase& c = GetParam();
  for (auto [source, v] : c.set) world.input().SetAxis(source, v);
  world.Frame(1.0f / 60);
  EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-4f);
  EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-4f);
  // The combined input axis is itself kept in the unit circle, not just the stick's reading of it.
  EXPECT_LE(world.input().axis().Length(), 1.0f + 1e-5f);
}

// Sources are not added up: keyboard 0.3 right and script 0.8 down give {0, -0.8}, not {0.3,
// -0.8}. Setting a source to zero releases it.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickAxes,
    ::testing::Values(
        AxisCase{"keyboard right", {{AxisSource::Keyboard, {1, 0}}}, {1, 0}},
        AxisCase{"keyboard diagonal is held in the circle", {{AxisSource::Keyboard, {1, 1}}}, {0.70711f, 0.70711f}},
        AxisCase{"script values beyond 1 are clamped", {{AxisSource::Script, {3, -3}}}, {0.70711f, -0.70711f}},
        AxisCase{"script half left", {{AxisSource::Script, {-0.5f, 0}}}, {-0.5f, 0}},
        AxisCase{"small script value is in the dead zone", {{AxisSource::Script, {0.05f, 0.05f}}}, {0, 0}},
        AxisCase{"the strongest source wins",
                 {{AxisSource::Keyboard, {0.3f, 0}}, {AxisSource::Script, {0, -0.8f}}},
                 {0, -0.8f}},
        AxisCase{"a released source no longer counts",
                 {{AxisSource::Gamepad, {0, 1}}, {AxisSource::Gamepad, {0, 0}}},
                 {0, 0}}));

// The keyboard axis stays at -1 throughout. While held, the stick reads the drag alone, 70 / 140 =
// 0.5, and on release the axis takes over again without being set anew.
TEST_F(JoystickTest, APointerOverridesTheAxesWhileHeld) {
  world.input().SetAxis(AxisSource::Keyboard, {-1, 0});
  Press(world, kCentre);
  Move(world, kCentre + Vec2{70, 0});
  EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
  Release(world, kCentre + Vec2{70, 0});
  EXPECT_NEAR(stick->Horizontal(), -1, 1e-4f);
}

}  // namespace
}  // namespace engine
