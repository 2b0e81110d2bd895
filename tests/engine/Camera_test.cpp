// The world camera shows y from -12 to 12 on the 1080 x 1920 canvas, 80
// pixels per unit, so a world point turned into a screen point is a UI position.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/Camera.h"
#include "engine/DrawList.h"
#include "engine/SpriteRenderer.h"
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
  // Enabling, disabling and activating again are seen at once, each time.
  cam.enabled = true;
  EXPECT_EQ(world.mainCamera(), &cam);
  off.SetActive(true);
  EXPECT_EQ(world.mainCamera(), off.GetComponent<Camera>());
  off.GetComponent<Camera>()->enabled = false;
  EXPECT_EQ(world.mainCamera(), &cam);
  world.Destroy(on);
  EXPECT_EQ(world.mainCamera(), nullptr);
}

// A shake moves only the picture: the sprite is drawn shifted by the offset,
// while the camera's position and its conversions (which the flying icons
// use) stay put.
TEST(CameraDrawOffset, ShiftsTheDrawnWorldOnly) {
  World world;
  GameObject& o = world.CreateObject("Main Camera");
  o.SetPosition({0, 0, -10});
  auto& cam = o.AddComponent<Camera>();
  GameObject& thing = world.CreateObject("Thing");
  auto& sr = thing.AddComponent<SpriteRenderer>();
  sr.sprite = std::make_shared<Sprite>();
  sr.size = {1, 1};
  auto drawnX = [&] {
    DrawList list;
    world.BuildDrawList(list);
    EXPECT_EQ(list.items.size(), 1u);
    return list.items.empty() ? 0.0f : std::get<DrawSprite>(list.items[0].what).rect.x;
  };
  const float still = drawnX();
  cam.drawOffset = {0.25f, -0.5f};
  EXPECT_NEAR(drawnX() - still, 20, 1e-3f);
  EXPECT_EQ(o.position(), (Vec3{0, 0, -10}));
  Vec3 s = cam.WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(s.x, 540, 1e-3f);
  EXPECT_NEAR(s.y, 960, 1e-3f);
}

}  // namespace
}  // namespace engine
