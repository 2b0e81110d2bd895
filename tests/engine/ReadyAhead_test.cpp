// A hidden window marked ReadyAhead lists what it would draw, its hidden
// parts too, in the draw list's `ahead`, while its parent is shown; once
// shown it is drawn as any other and is no longer listed ahead. Making an
// object the last of its siblings draws it over the others. A sprite's next
// pictures are listed ahead too.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/Camera.h"
#include "engine/DrawList.h"
#include "engine/SpriteRenderer.h"
#include "engine/Ui.h"
#include "engine/World.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> Labels(const std::vector<DrawItem>& items) {
  std::vector<std::string> out;
  for (const DrawItem& item : items)
    if (const auto* t = std::get_if<DrawText>(&item.what)) out.push_back(t->text);
  return out;
}

GameObject& Labelled(World& world, GameObject* parent, const std::string& text, Vec2 at = {540, 960}) {
  GameObject& o = world.CreateUiObject(text, parent, {300, 80});
  o.SetLocalPosition({at.x, at.y, 0});
  o.AddComponent<Text>().text = text;
  return o;
}

struct AheadCase {
  const char* what;
  bool marked, windowShown, parentShown;
  std::vector<std::string> items, ahead;
};
void PrintTo(const AheadCase& c, std::ostream* os) { *os << c.what; }

class ReadyAheadListing : public ::testing::TestWithParam<AheadCase> {};

TEST_P(ReadyAheadListing, ListsAHiddenMarkedWindowUnderAShownParent) {
  const AheadCase& c = GetParam();
  World world;
  GameObject& parent = world.CreateUiObject("parent", nullptr, {1080, 1920});
  Labelled(world, &parent, "run");
  GameObject& window = Labelled(world, &parent, "window");
  Labelled(world, &window, "part");
  Labelled(world, &window, "hidden part").SetActive(false);
  if (c.marked) window.AddComponent<ReadyAhead>();
  window.SetActive(c.windowShown);
  parent.SetActive(c.parentShown);

  DrawList list;
  world.BuildDrawList(list);
  EXPECT_EQ(Labels(list.items), c.items);
  EXPECT_EQ(Labels(list.ahead), c.ahead);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ReadyAheadListing,
    ::testing::Values(
        AheadCase{"hidden and marked", true, false, true, {"run"}, {"window", "part", "hidden part"}},
        AheadCase{"hidden, not marked", false, false, true, {"run"}, {}},
        AheadCase{"marked, shown", true, true, true, {"run", "window", "part"}, {}},
        AheadCase{"marked, under a hidden parent", true, false, false, {}, {}}));

TEST(ReadyAhead, AWindowOpenedLaterIsDrawnOverWhatCameAfterItAndLeavesTheList) {
  World world;
  GameObject& window = Labelled(world, nullptr, "window");
  window.AddComponent<ReadyAhead>();
  window.SetActive(false);
  DrawList list;  // built again in place each frame, as the window's is
  world.BuildDrawList(list);
  EXPECT_THAT(Labels(list.ahead), ElementsAre("window"));

  Labelled(world, nullptr, "made later");
  window.SetAsLastSibling();
  window.SetActive(true);
  world.BuildDrawList(list);
  EXPECT_THAT(Labels(list.items), ElementsAre("made later", "window"));
  EXPECT_THAT(list.ahead, IsEmpty());
}

// An animation's next frames are listed at the place and size of the frame
// it shows.
TEST(ReadyAhead, ASpritesNextPicturesAreListedWhereItIsDrawn) {
  World world;
  world.CreateObject("Main Camera").AddComponent<Camera>();
  auto frame = [](const std::string& path) {
    auto s = std::make_shared<Sprite>();
    s->path = path;
    return s;
  };
  GameObject& boom = world.CreateObject("Boom");
  boom.SetPosition({1, 2, 0});
  auto& sr = boom.AddComponent<SpriteRenderer>();
  sr.sprite = frame("Boom");
  sr.size = {2.2f, 2.2f};
  sr.ahead = {frame("Boom.1"), frame("Boom.2")};
  world.Frame(0);
  DrawList list;
  world.BuildDrawList(list);
  ASSERT_EQ(list.items.size(), 1u);
  ASSERT_EQ(list.ahead.size(), 2u);
  const auto& shown = std::get<DrawSprite>(list.items[0].what);
  for (const DrawItem& item : list.ahead) {
    const auto* next = std::get_if<DrawSprite>(&item.what);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->rect, shown.rect);
  }
  EXPECT_EQ(std::get<DrawSprite>(list.ahead[1].what).sprite->path, "Boom.2");
}

}  // namespace
}  // namespace engine
