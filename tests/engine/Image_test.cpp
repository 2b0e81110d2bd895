// An Image without a sprite is a rectangle, unless it stands for a picture
// (drawWhenEmpty off): then a missing sprite draws nothing but still takes
// the pointer like any other image.
#include <gtest/gtest.h>

#include "engine/DrawList.h"
#include "engine/Ui.h"
#include "engine/World.h"

namespace engine {
namespace {

TEST(ImageDraw, WithoutASpriteOnlyARectangleImageIsDrawn) {
  World world;
  GameObject& box = world.CreateUiObject("box", nullptr, {200, 100});
  box.SetLocalPosition({540, 960, 0});
  box.AddComponent<Image>().color = Color{0.2f, 0.4f, 0.6f, 1};
  GameObject& picture = world.CreateUiObject("picture", nullptr, {200, 100});
  picture.SetLocalPosition({540, 500, 0});
  auto& img = picture.AddComponent<Image>();
  img.drawWhenEmpty = false;
  img.sprite = world.resources().LoadSprite("Images/No/such/picture");

  DrawList list;
  world.BuildDrawList(list);
  ASSERT_EQ(list.items.size(), 1u);
  const auto* r = std::get_if<DrawRect>(&list.items[0].what);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->rect, (Rect{440, 910, 200, 100}));

  // A clone keeps the setting (row templates are cloned).
  GameObject& copy = world.Clone(picture, nullptr);
  EXPECT_FALSE(copy.GetComponent<Image>()->drawWhenEmpty);
}

}  // namespace
}  // namespace engine
