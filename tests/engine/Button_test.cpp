// A click is a press and a release inside the button, with nothing over it.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/DrawList.h"
#include "engine/RectTransform.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "support/Pointer.h"

namespace engine {
namespace {

using engine_test::Move;
using engine_test::Press;
using engine_test::Release;
using engine_test::Tap;

// Feeds pointer and key events to a World and counts onClick calls to check when a button clicks.
// The fixture places one 300 x 120 button, and a full-canvas backdrop made later plays the dialog
// that covers it. Events pushed by hand are handled in the next frame, so those tests call Frame
// before they read the counters. The last test loads a scene instead, to check that Start comes
// before the first click.
constexpr Vec2 kInside{540, 960};
constexpr Vec2 kEdge{690, 1020};  // the corner: still inside
constexpr Vec2 kOutside{540, 1200};

class ButtonTest : public ::testing::Test {
 protected:
  ButtonTest() { button = &MakeButton("BtnStart", nullptr, clicks); }
  // The handler holds counter by reference, so counter must live for as long as the button may be
  // clicked. Buttons made here share one spot, which lets a single tap point show which of two
  // overlapping buttons gets the click.
  Button& MakeButton(const std::string& name, GameObject* parent, int& counter) {
    GameObject& o = world.CreateUiObject(name, parent, {300, 120});
    o.SetLocalPosition({540, 960, 0});  // x 390..690, y 900..1020
    o.AddComponent<Image>();
    auto& b = o.AddComponent<Button>();
    b.onClick = [&counter] { ++counter; };
    return b;
  }
  // A dimmed full-canvas backdrop, drawn over everything made before it.
  GameObject& Backdrop() {
    GameObject& d = world.CreateUiObject("ConfirmDialogPanel", nullptr, {kCanvasWidth, kCanvasHeight}, {0, 0});
    d.AddComponent<Image>().color = {0, 0, 0, 0.5f};
    return d;
  }
  World world;
  int clicks = 0;
  // Points into the world. Once its object is destroyed it dangles, so a test that removes the
  // button must check through an ObjectRef instead.
  Button* button = nullptr;
};

struct GestureCase {
  const char* what;
  Vec2 down;
  std::vector<Vec2> moves;
  Vec2 up;
  // Total clicks expected after the release; before it the count must still be 0.
  int clicks;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GestureCase; failures then print the case's name.
void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.what; }

class ButtonGesture : public ButtonTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(ButtonGesture, ClicksOnlyOnPressAndReleaseInside) {
  const GestureCase& c = GetParam();
  Press(world, c.down);
  for (Vec2 m : c.moves) Move(world, m);
  EXPECT_EQ(clicks, 0) << "clicked before the release";
  Release(world, c.up);
  EXPECT_EQ(clicks, c.clicks);
  // Holds for releases outside too: a gesture that earns no click must still let the button go.
  EXPECT_FALSE(button->pressed());
}

// The press decides which button owns the gesture and the release point decides whether it counts.
// Wandering to y 1200 and back to 960 still gives 1 click, while a press at 1200 released at 960
// gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonGesture,
    ::testing::Values(GestureCase{"press and release inside", kInside, {}, kInside, 1},
                      GestureCase{"on the edge", kEdge, {}, kEdge, 1},
                      GestureCase{"press inside, release outside", kInside, {{540, 1100}}, kOutside, 0},
                      GestureCase{"press outside, release inside", kOutside, {kInside}, kInside, 0},
                      GestureCase{"wander out and back in", kInside, {kOutside, kInside}, kInside, 1},
                      GestureCase{"both outside", kOutside, {}, kOutside, 0}));

TEST_F(ButtonTest, PressAndReleaseInOneFrameIsOneClick) {
  PointerEvent down{PointerEvent::Type::Down, kInside, 0, 0};
  PointerEvent up{PointerEvent::Type::Up, kInside, 0, 0};
  world.input().PushPointer(down);
  world.input().PushPointer(up);
  world.Frame(1.0f / 60);
  EXPECT_EQ(clicks, 1);
  // A second frame without new input shows that the first one used up the queue and the click is
  // not repeated.
  world.Frame(1.0f / 60);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ShowsPressedWhileHeld) {
  Press(world, kInside);
  EXPECT_TRUE(button->pressed());
  DrawList list;
  world.BuildDrawList(list);
  // An assertion, because the next line indexes items[0].
  ASSERT_EQ(list.items.size(), 1u);
  const auto* r = std::get_if<DrawRect>(&list.items[0].what);
  ASSERT_NE(r, nullptr);
  EXPECT_LT(r->color.r, 1.0f);  // drawn darker than its white image
  Release(world, kInside);
  EXPECT_FALSE(button->pressed());
  world.BuildDrawList(list);
  EXPECT_EQ(std::get<DrawRect>(list.items[0].what).color, kWhite);
}

// One tap point, three results: the bare backdrop swallows the tap, then its child button takes
// it, then with the backdrop inactive both are gone and the first button counts 1.
TEST_F(ButtonTest, ADialogBackdropOverTheButtonBlocksIt) {
  GameObject& backdrop = Backdrop();
  Tap(world, kInside);
  EXPECT_EQ(clicks, 0);
  // The dialog's own button, on the backdrop, works.
  int yes = 0;
  MakeButton("BtnYes", &backdrop, yes);
  world.Find("BtnYes")->SetLocalPosition({540, 960, 0});
  Tap(world, kInside);
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(clicks, 0);
  // Closed: the button underneath works again.
  backdrop.SetActive(false);
  Tap(world, kInside);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ABackdropThatTakesNoPointerLetsClicksThrough) {
  Backdrop().GetComponent<Image>()->raycastTarget = false;
  Tap(world, kInside);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ADialogOpenedBetweenPressAndReleaseCancelsTheClick) {
  Press(world, kInside);
  // Made after the press was delivered, so it is the topmost thing under the pointer when the
  // release arrives.
  Backdrop();
  Release(world, kInside);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, ANonInteractableButtonNeitherPressesNorClicks) {
  button->interactable = false;
  Press(world, kInside);
  EXPECT_FALSE(button->pressed());
  Release(world, kInside);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, AHandlerMayRemoveItsOwnButton) {
  button->onClick = [this] {
    ++clicks;
    // Destroying is the handler's last step, since the button that stores this lambda, captures
    // included, may be gone afterwards.
    world.Destroy(button->gameObject());
  };
  // Taken before the tap, while button may still be dereferenced.
  ObjectRef r = button->gameObject().ref();
  Tap(world, kInside);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(r);
  Tap(world, kInside);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AShortcutKeyClicksOnlyTheTopmostShownButton) {
  button->shortcutKey = "Escape";
  GameObject& backdrop = Backdrop();
  int no = 0;
  MakeButton("BtnNo", &backdrop, no).shortcutKey = "Escape";
  world.input().PushKey({"Escape", true});
  world.input().PushKey({"Escape", false});
  world.Frame(1.0f / 60);
  EXPECT_EQ(no, 1);
  EXPECT_EQ(clicks, 0);
  backdrop.SetActive(false);
  // No key release follows: the press alone must click. BtnNo is inactive along with its parent,
  // so the shortcut now falls to the button underneath.
  world.input().PushKey({"Escape", true});
  world.Frame(1.0f / 60);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(no, 1);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A press in a scene's first frame reaches its button only after the scene
// controller's start has run (the controller reads its files there).
class StartFlag : public Component {
  ENGINE_COMPONENT(StartFlag)
 public:
  bool started = false;
  void Start() override { started = true; }
};

TEST(FirstFrame, AScenesStartsRunBeforeItsFirstPressIsDelivered) {
  World world;
  bool startedAtClick = false;
  int clicks = 0;
  world.RegisterScene("Shop", [&](World& w) {
    GameObject& controller = w.CreateUiObject("ShopController", nullptr, {100, 100});
    auto& flag = controller.AddComponent<StartFlag>();
    GameObject& o = w.CreateUiObject("BtnBuy", nullptr, {300, 120});
    o.SetLocalPosition({540, 960, 0});
    o.AddComponent<Image>();
    // This handler outlives the scene function, so it keeps its own ref to the flag; the two
    // captured locals belong to the test body, which is still running at the click.
    o.AddComponent<Button>().onClick = [&, ref = flag.ref<StartFlag>()] {
      ++clicks;
      startedAtClick = ref.get() && ref.get()->started;
    };
  });
  world.LoadSceneNow("Shop");
  // Down and up queued before the scene's first frame.
  world.input().PushPointer({PointerEvent::Type::Down, kInside});
  world.input().PushPointer({PointerEvent::Type::Up, kInside});
  world.Frame(1.0f / 60);
  // Checked first, because startedAtClick would also be false if no click had come at all.
  ASSERT_EQ(clicks, 1);
  EXPECT_TRUE(startedAtClick);
}

}  // namespace
}  // namespace engine
