// Scenes and templates by name: a scene load replaces every object except the
// survivors, at the end of the frame; an unknown template creates nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/World.h"
#include "Recorder.h"

namespace engine {
namespace {

using engine_test::Frames;
using engine_test::Log;
using engine_test::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Copies the names in the order roots() gives them, so a test can compare both which roots exist
// and how they are ordered.
std::vector<std::string> RootNames(const World& w) {
  std::vector<std::string> out;
  for (GameObject* r : w.roots()) out.push_back(r->name);
  return out;
}

class WorldScene : public ::testing::Test {
 protected:
  // Only registers the builders; nothing is created until a test loads a scene. The builders take
  // survivor by copy because it is local to this constructor, and reach the log through this.
  WorldScene() {
    // Each scene makes the survivor when it is not there yet, as the game's
    // global manager is found or made on first use.
    auto survivor = [this](World& w) {
      // Finding the survivor ends the builder early, so a second load neither duplicates it nor
      // gives it another recorder.
      if (w.Find("GlobalManager")) return;
      GameObject& g = w.CreateObject("GlobalManager");
      g.dontDestroyOnLoad = true;
      // Has no mark of its own; it is kept because its parent is.
      w.CreateObject("Settings", &g);
      g.AddComponent<Recorder>(log).recordFrames = false;
    };
    world.RegisterScene("MenuScene", [this, survivor](World& w) {
      survivor(w);
      GameObject& c = w.CreateObject("MenuController");
      w.CreateObject("BtnStart", &c);
      c.AddComponent<Recorder>(log).recordFrames = false;
    });
    world.RegisterScene("GameScene", [this, survivor](World& w) {
      survivor(w);
      GameObject& c = w.CreateObject("GameCanvas");
      c.AddComponent<Recorder>(log).recordFrames = false;
      // Awake of the controller runs after the whole scene exists.
      w.CreateObject("BtnPause", &c);
    });
  }
  // Must stay ahead of the world: members are destroyed in reverse order, so the recorders go
  // before the log they write to.
  Log log;
  World world;
};

TEST_F(WorldScene, ALoadReplacesTheObjectsAtTheEndOfTheFrameAndKeepsTheSurvivor) {
  world.LoadSceneNow("MenuScene");
  // Gets the Awake and Start entries of the first scene into the log before it is cleared.
  Frames(world, 2);
  ObjectRef menu = world.Find("MenuController")->ref();
  ObjectRef button = world.Find("BtnStart")->ref();
  ObjectRef keeper = world.Find("GlobalManager")->ref();
  ObjectRef keeperChild = world.Find("Settings")->ref();
  log.clear();

  bool menuStillThereAfterTheCall = false;
  class Loader : public Component {
    ENGINE_COMPONENT(Loader)
   public:
    // Points at the test's flag, which a local class cannot name directly; it has to be set before
    // the frame runs Update.
    bool* seen = nullptr;
    void Update(float) override {
      world().LoadScene("GameScene");
      *seen = world().Find("MenuController") != nullptr && world().sceneName() == "MenuScene";
    }
  };
  // Sits on an object of the old scene, so it goes with that scene and the load is requested once,
  // not again in the next frame.
  world.Find("MenuController")->AddComponent<Loader>().seen = &menuStillThereAfterTheCall;
  world.Frame(1.0f / 60);

  EXPECT_TRUE(menuStillThereAfterTheCall);
  EXPECT_EQ(world.sceneName(), "GameScene");
  EXPECT_FALSE(menu);
  EXPECT_FALSE(button);
  EXPECT_TRUE(keeper);
  EXPECT_TRUE(keeperChild);
  EXPECT_EQ(world.Find("GlobalManager"), keeper.get());
  // The survivor keeps its place ahead of the new scene's objects.
  EXPECT_THAT(RootNames(world), ElementsAre("GlobalManager", "GameCanvas"));
  // The old scene is told, the new one wakes; the survivor gets neither.
  EXPECT_THAT(log, ElementsAre("MenuController OnDestroy", "GameCanvas Awake"));
  log.clear();
  // Awake came with the load at the end of the previous frame; Start follows in the next one.
  world.Frame(1.0f / 60);
  EXPECT_THAT(log, ElementsAre("GameCanvas Start"));
}

TEST_F(WorldScene, LoadingTheSameSceneAgainMakesFreshObjects) {
  world.LoadSceneNow("GameScene");
  ObjectRef first = world.Find("GameCanvas")->ref();
  world.LoadScene("GameScene");
  world.Frame(1.0f / 60);
  // The old handle must be absent although an object of the same name exists again, which the next
  // line confirms.
  EXPECT_FALSE(first);
  ASSERT_NE(world.Find("GameCanvas"), nullptr);
  EXPECT_THAT(RootNames(world), ElementsAre("GlobalManager", "GameCanvas"));
}

TEST_F(WorldScene, AnUnknownSceneKeepsTheCurrentOne) {
  world.LoadSceneNow("MenuScene");
  world.LoadScene("NoSuchScene");
  // A load is carried out at the end of a frame, so without this one the checks would pass before
  // the request was even looked at.
  world.Frame(1.0f / 60);
  EXPECT_EQ(world.sceneName(), "MenuScene");
  EXPECT_NE(world.Find("MenuController"), nullptr);
  EXPECT_FALSE(world.HasScene("NoSuchScene"));
  EXPECT_TRUE(world.HasScene("MenuScene"));
}

TEST_F(WorldScene, AnObjectDestroyedBeforeTheLoadIsNotKeptEvenIfMarked) {
  world.LoadSceneNow("MenuScene");
  GameObject& extra = world.CreateObject("Extra");
  extra.dontDestroyOnLoad = true;
  ObjectRef r = extra.ref();
  // Destroyed before the load is requested, and both take effect in the same frame: the removal
  // wins over dontDestroyOnLoad.
  world.Destroy(extra);
  world.LoadScene("GameScene");
  world.Frame(1.0f / 60);
  EXPECT_FALSE(r);
}

TEST(WorldTemplates, UnknownPathCreatesNothingAndReturnsAbsent) {
  World world;
  world.CreateObject("Canvas");
  size_t before = world.objectCount();
  EXPECT_FALSE(world.HasTemplate("Prefabs/Obj/Nothing"));
  EXPECT_EQ(world.Instantiate("Prefabs/Obj/Nothing"), nullptr);
  // Tried with a parent as well, since a failed copy must not leave anything under it either.
  EXPECT_EQ(world.Instantiate("Prefabs/Obj/Nothing", world.Find("Canvas")), nullptr);
  EXPECT_EQ(world.objectCount(), before);
}

TEST(WorldTemplates, EachCopyIsNewAndSitsUnderTheGivenParent) {
  World world;
  // The builder attaches the copy to the parent it is given and returns the copy's top object,
  // which Instantiate hands back as a pointer.
  world.RegisterTemplate("Prefabs/Obj/Star", [](World& w, GameObject* parent) -> GameObject& {
    GameObject& s = w.CreateObject("Star", parent);
    s.SetLocalPosition({1, 2, 0});
    w.CreateObject("Glow", &s);
    return s;
  });
  GameObject& layer = world.CreateObject("Layer");
  layer.SetLocalPosition({10, 0, 0});
  GameObject* a = world.Instantiate("Prefabs/Obj/Star", &layer);
  GameObject* b = world.Instantiate("Prefabs/Obj/Star", &layer);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->parent(), &layer);
  EXPECT_EQ(layer.childCount(), 2);
  // The template's local position is added to the layer's: 10 + 1 = 11 and 0 + 2 = 2.
  EXPECT_EQ(a->position(), (Vec3{11, 2, 0}));
  EXPECT_NE(a->FindChild("Glow"), b->FindChild("Glow"));
  // The layer, two stars and one glow under each star.
  EXPECT_EQ(world.objectCount(), 5u);
}

TEST(WorldFind, FirstActiveLiveObjectInHierarchyOrder) {
  World world;
  GameObject& hidden = world.CreateObject("Panel");
  // Comes first in hierarchy order and is never switched off itself, so only its parent's state
  // keeps Find from returning it.
  world.CreateObject("item", &hidden);  // under an inactive parent
  hidden.SetActive(false);
  GameObject& list = world.CreateObject("List");
  GameObject& first = world.CreateObject("item", &list);
  GameObject& second = world.CreateObject("item", &list);
  EXPECT_EQ(world.Find("item"), &first);
  world.Destroy(first);
  EXPECT_EQ(world.Find("item"), &second);  // marked objects no longer count
  // With the first item marked and the one under the hidden panel out of reach, this leaves no
  // match for the name.
  second.SetActive(false);
  EXPECT_EQ(world.Find("item"), nullptr);
  EXPECT_EQ(world.Find("Panel"), nullptr);
  EXPECT_EQ(world.Find("List"), &list);
}

}  // namespace
}  // namespace engine
