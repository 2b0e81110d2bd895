// The world camera shows y from -12 to 12 on the 1080 x 1920 canvas, 80
// pixels per unit, so a world point turned into a screen point is a UI position.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/Camera.h"
#include "engine/World.h"

namespace engine {
namespace {

struct PointCase {
  const char* what;
  Vec3 cameraAt;
  Vec3 world;
  Vec3 screen;
};

void PrintTo(const PointCase& c, std::ostream* os) { *os << c.what; }

class CameraPoints : public ::testing::TestWithParam<PointCase> {};

TEST_P(CameraPoints, WorldToScreenAndBack) {
  const PointCase& c = GetParam();
  World world;
  GameObject& o = world.CreateObject("Main Camera");
  o.SetPosition(c.cameraAt);
  auto& cam = o.AddComponent<Camera>();
  ASSERT_EQ(world.mainCamera(), &cam);
  EXPECT_FLOAT_EQ(cam.pixelsPerUnit(), 80);
  Vec3 s = cam.WorldToScreenPoint(c.world);
  EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
  EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
  EXPECT_FLOAT_EQ(s.z, c.world.z);
  Vec3 back = cam.ScreenToWorldPoint(s);
  EXPECT_NEAR(back.x, c.world.x, 1e-4f);
  EXPECT_NEAR(back.y, c.world.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraPoints,
    ::testing::Values(PointCase{"bottom-left corner", {0, 0, -10}, {-6.75f, -12, 0}, {0, 0, 0}},
                      PointCase{"top-right corner", {0, 0, -10}, {6.75f, 12, 0}, {1080, 1920, 0}},
                      PointCase{"top-left corner", {0, 0, -10}, {-6.75f, 12, 0}, {0, 1920, 0}},
                      PointCase{"centre", {0, 0, -10}, {0, 0, 0}, {540, 960, 0}},
                      PointCase{"one unit right and up", {0, 0, -10}, {1, 1, 5}, {620, 1040, 0}},
                      PointCase{"off screen stays linear", {0, 0, -10}, {0, -13, 0}, {540, -80, 0}},
                      PointCase{"a moved camera", {2, 30, -10}, {2, 30, 0}, {540, 960, 0}},
                      PointCase{"a moved camera's corner", {2, 30, -10}, {-4.75f, 18, 0}, {0, 0, 0}}));

TEST(CameraMain, IsTheFirstActiveEnabledCamera) {
  World world;
  EXPECT_EQ(world.mainCamera(), nullptr);
  GameObject& off = world.CreateObject("Off");
  off.AddComponent<Camera>();
  off.SetActive(false);
  GameObject& on = world.CreateObject("Main Camera");
  auto& cam = on.AddComponent<Camera>();
  EXPECT_EQ(world.mainCamera(), &cam);
  cam.enabled = false;
  EXPECT_EQ(world.mainCamera(), nullptr);
}

}  // namespace
}  // namespace engine
