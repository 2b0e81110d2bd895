// The world's sprites go into the draw list by sorting order, lowest first,
// and in hierarchy order (depth first) among sprites of the same order, frame
// after frame, whatever the number of sprites.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/Camera.h"
#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Ui.h"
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

// What the next list draws after a change to the world since the last list.
struct Scene {
  World world;
  GameObject *a, *b, *b1, *empty, *panel, *p1;
  Scene() {
    world.CreateObject("Main Camera").AddComponent<Camera>();
    a = &AddSprite(world, "a", 0).gameObject();
    b = &AddSprite(world, "b", 0).gameObject();
    b1 = &AddSprite(world, "b1", 0, b).gameObject();
    empty = &world.CreateObject("e");
    panel = &AddUiPicture("p", nullptr);
    p1 = &AddUiPicture("p1", panel);
  }
  GameObject& AddUiPicture(const std::string& name, GameObject* parent) {
    GameObject& o = world.CreateUiObject(name, parent, {100, 100});
    auto sprite = std::make_shared<Sprite>();
    sprite->path = name;
    o.AddComponent<Image>().sprite = sprite;
    return o;
  }
};

struct ListChange {
  const char* what;
  std::function<void(Scene&)> change;
  std::vector<std::string> drawn;
};

void PrintTo(const ListChange& c, std::ostream* os) { *os << c.what; }

class SpriteDrawChange : public ::testing::TestWithParam<ListChange> {};

TEST_P(SpriteDrawChange, TheNextListDrawsTheWorldAsItIsNow) {
  Scene s;
  DrawList list;
  s.world.BuildDrawList(list);
  ASSERT_EQ(SpritePaths(list), (std::vector<std::string>{"a", "b", "b1", "p", "p1"}));
  GetParam().change(s);
  s.world.BuildDrawList(list);
  EXPECT_EQ(SpritePaths(list), GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteDrawChange,
    ::testing::Values(
        ListChange{"nothing", [](Scene&) {}, {"a", "b", "b1", "p", "p1"}},
        ListChange{"deactivated parent", [](Scene& s) { s.b->SetActive(false); }, {"a", "p", "p1"}},
        ListChange{"destroyed parent", [](Scene& s) { s.world.Destroy(*s.b); }, {"a", "p", "p1"}},
        ListChange{"moved under another", [](Scene& s) { s.a->SetParent(s.b); }, {"b", "b1", "a", "p", "p1"}},
        ListChange{"new sprite", [](Scene& s) { AddSprite(s.world, "c", 0); }, {"a", "b", "b1", "c", "p", "p1"}},
        ListChange{"renderer added", [](Scene& s) { s.empty->AddComponent<SpriteRenderer>().sprite = s.a->GetComponent<SpriteRenderer>()->sprite; },
                   {"a", "b", "b1", "a", "p", "p1"}},
        ListChange{"renderer disabled", [](Scene& s) { s.b->GetComponent<SpriteRenderer>()->enabled = false; },
                   {"a", "b1", "p", "p1"}},
        ListChange{"rect added to a sprite", [](Scene& s) { s.b->AddComponent<RectTransform>(); }, {"a", "p", "p1"}},
        ListChange{"deactivated panel", [](Scene& s) { s.panel->SetActive(false); }, {"a", "b", "b1"}},
        ListChange{"new picture", [](Scene& s) { s.AddUiPicture("p2", s.panel); }, {"a", "b", "b1", "p", "p1", "p2"}},
        ListChange{"picture moved to the front", [](Scene& s) { s.p1->SetParent(nullptr); s.panel->SetParent(s.p1); },
                   {"a", "b", "b1", "p1", "p"}}));

}  // namespace
}  // namespace engine
