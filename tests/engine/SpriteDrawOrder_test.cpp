// The world's sprites go into the draw list by sorting order, lowest first,
// and in hierarchy order (depth first) among sprites of the same order, frame
// after frame, whatever the number of sprites.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/Camera.h"
#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

namespace engine {
namespace {

// The sprite paths of the list's sprites, in order.
std::vector<std::string> SpritePaths(const DrawList& list) {
  std::vector<std::string> out;
  for (const DrawItem& item : list.items)
    if (const auto* s = std::get_if<DrawSprite>(&item.what)) out.push_back(s->sprite->path);
  return out;
}

SpriteRenderer& AddSprite(World& world, const std::string& name, int order, GameObject* parent = nullptr) {
  GameObject& o = world.CreateObject(name, parent);
  auto& sr = o.AddComponent<SpriteRenderer>();
  auto sprite = std::make_shared<Sprite>();
  sprite->path = name;
  sprite->width = sprite->height = 10;
  sr.sprite = sprite;
  sr.sortingOrder = order;
  return sr;
}

TEST(SpriteDrawOrder, BySortingOrderThenHierarchyOrder) {
  World world;
  world.CreateObject("Main Camera").AddComponent<Camera>();
  // Forty sprites with four orders, mixed; some are children of others.
  std::vector<std::vector<std::string>> byOrder(4);
  const int orders[] = {2, 0, 3, 1};
  for (int i = 0; i < 40; ++i) {
    int order = orders[(i * 7) % 4];
    std::string name = "s" + std::to_string(i);
    SpriteRenderer& sr = AddSprite(world, name, order);
    byOrder[order].push_back(name);
    if (i % 5 == 0) {  // a child drawn right after its parent among its order
      std::string child = name + "/c";
      AddSprite(world, child, order, &sr.gameObject());
      byOrder[order].push_back(child);
    }
  }
  // Hidden and spriteless objects draw nothing.
  AddSprite(world, "hidden", 0).gameObject().SetActive(false);
  world.CreateObject("empty").AddComponent<SpriteRenderer>();
  world.Frame(0);

  std::vector<std::string> expected;
  for (const auto& names : byOrder) expected.insert(expected.end(), names.begin(), names.end());
  DrawList list;
  for (int frame = 0; frame < 3; ++frame) {
    world.BuildDrawList(list);
    EXPECT_EQ(SpritePaths(list), expected) << "frame " << frame;
  }
  // A sprite that changes its order moves at the next list.
  world.Find("s3")->GetComponent<SpriteRenderer>()->sortingOrder = -1;
  world.BuildDrawList(list);
  ASSERT_FALSE(list.items.empty());
  EXPECT_EQ(SpritePaths(list).front(), "s3");
}

}  // namespace
}  // namespace engine
