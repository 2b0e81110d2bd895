// The automation script: TARGET matching, the scene dump, the runner's
// commands and timing, and the test harness over the showcase scene.
#include "engine/Automation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/Harness.h"

namespace {

using engine::GameObject;
using engine::World;

// ---- TARGET ----

class FindTargetTest : public ::testing::Test {
 protected:
  // A           item0, item1 (hidden), item2 under B; item3 under C
  // Hidden      (hidden) item4
  // D / A       item5, two levels down from D
  // "a#b"       a name with a '#' that is no index
  void SetUp() override {
    GameObject& a = w.CreateObject("A");
    GameObject& b = w.CreateObject("B", &a);
    items.push_back(&w.CreateObject("item", &b));
    items.push_back(&w.CreateObject("item", &b));
    items[1]->SetActive(false);
    items.push_back(&w.CreateObject("item", &b));
    GameObject& c = w.CreateObject("C", &a);
    items.push_back(&w.CreateObject("item", &c));
    hidden = &w.CreateObject("Hidden");
    hidden->SetActive(false);
    items.push_back(&w.CreateObject("item", hidden));
    GameObject& d = w.CreateObject("D");
    GameObject& a2 = w.CreateObject("A", &d);
    items.push_back(&w.CreateObject("item", &a2));
    hashName = &w.CreateObject("a#b");
  }
  World w;
  // Indexes follow the order of creation in SetUp, which the tables below rely on: 0 to 2 under B,
  // 3 under C, 4 under Hidden, 5 under D/A. items[4] is active itself and only its parent is not,
  // while items[1] is switched off directly.
  std::vector<GameObject*> items;
  GameObject* hidden = nullptr;
  GameObject* hashName = nullptr;
};

TEST_F(FindTargetTest, MatchesAmongActiveObjectsInHierarchyOrder) {
  struct Case {
    const char* target;
    int item;  // index into items, -1 for none
  };
  // An index counts active matches only, so "item#1" skips the hidden items[1] and gives items[2].
  // A path part may name any ancestor, not just the parent: "D/item" finds items[5] two levels
  // down. "A/item#3" counts across both objects named A (0, 2, 3, then 5), while "A#1/item" picks
  // the second A first. "B/C" fails because C is a sibling of B, and an empty name matches
  // nothing.
  const Case cases[] = {
      {"item", 0},        {"item#0", 0},       {"item#1", 2},     {"item#2", 3},  {"item#3", 5},
      {"item#4", -1},     {"C/item", 3},       {"A/item#2", 3},   {"A/item#3", 5}, {"A#1/item", 5},
      {"D/item", 5},      {"B/item#1", 2},     {"B/C", -1},       {"A/A/item", -1}, {"Hidden/item", -1},
      {"Nowhere", -1},    {"", -1},            {"A/", -1},        {"/item", -1},  {"#1", -1},
  };
  for (const Case& c : cases) {
    GameObject* want = c.item < 0 ? nullptr : items[c.item];
    EXPECT_EQ(engine::FindTarget(w, c.target), want) << c.target;
  }
}

TEST_F(FindTargetTest, HashWithoutDigitsIsPartOfTheName) {
  EXPECT_EQ(engine::FindTarget(w, "a#b"), hashName);
  // Only the last '#' followed by digits is an index, so the name here is still "a#b".
  EXPECT_EQ(engine::FindTarget(w, "a#b#0"), hashName);
}

TEST_F(FindTargetTest, InactiveObjectsOnlyWhenAsked) {
  EXPECT_EQ(engine::FindTarget(w, "Hidden"), nullptr);
  EXPECT_EQ(engine::FindTarget(w, "Hidden", true), hidden);
  EXPECT_EQ(engine::FindTarget(w, "Hidden/item", true), items[4]);
  // Hidden objects now take part in the count, so the same target that gave items[2] above gives
  // items[1].
  EXPECT_EQ(engine::FindTarget(w, "item#1", true), items[1]);
}

TEST_F(FindTargetTest, ObjectsMarkedForRemovalAreGone) {
  // No frame runs between this call and the lookups, so the search itself has to skip a marked
  // object, even when inactive ones are asked for.
  w.Destroy(*items[0]);
  EXPECT_EQ(engine::FindTarget(w, "item"), items[2]);
  EXPECT_EQ(engine::FindTarget(w, "item", true), items[1]);
}

// ---- the runner ----

// Counts the frames it sees and what the input step delivered to it.
class Probe : public engine::Component {
  ENGINE_COMPONENT(Probe)
 public:
  int frames = 0;
  int escapes = 0;
  engine::Vec2 lastAxis;
  // Reads the input from inside a frame, so the fields show what the input step delivered rather
  // than what the script asked for. The axis is overwritten each frame; the counts add up over
  // several runs on the same world.
  void Update(float) override {
    ++frames;
    if (world().input().GetKeyDown("Escape")) ++escapes;
    lastAxis = world().input().axis();
  }
};

// Holds one small UI scene that scripts run against. RunScript can be called more than once in a
// test, and the world, clicks and probe keep their state between calls; only err starts afresh.
class ScriptTest : public ::testing::Test {
 protected:
  ScriptTest() : platform(Quiet()) {
    GameObject& root = w.CreateUiObject("Canvas", nullptr, {engine::kCanvasWidth, engine::kCanvasHeight});
    // The root sits at the middle of the 1080 x 1920 canvas and its children are placed relative
    // to it, so the button at (0, 300) is centred on (540, 1260).
    root.SetLocalPosition({540, 960, 0});
    probe = &root.AddComponent<Probe>();
    GameObject& btn = w.CreateUiObject("BtnCount", &root, {200, 100});
    btn.SetLocalPosition({0, 300, 0});
    btn.AddComponent<engine::Image>();
    btn.AddComponent<engine::Button>().onClick = [this] { ++clicks; };
    // The label has the button's size and no handler of its own, so a press on it must find its
    // way to the parent button.
    GameObject& label = w.CreateUiObject("textLabel", &btn, {200, 100});
    // The leading space, the double space and the tag show whether expect-text compares the raw
    // string without trimming or collapsing it.
    label.AddComponent<engine::Text>().text = " two  spaces<br>";
    GameObject& hiddenPanel = w.CreateUiObject("winPanel", &root, {100, 100});
    hiddenPanel.SetActive(false);
  }
  // Static, because the constructor calls it while the fixture's members are still being built.
  static platform_headless::HeadlessOptions Quiet() {
    platform_headless::HeadlessOptions o;
    o.handleSignals = false;
    return o;
  }
  // Runs the script to its end; returns the exit status, stderr in `err`.
  int RunScript(const std::string& source, std::function<void(World&, float)> pilot = nullptr) {
    engine::ScriptRunner runner("t.script", source);
    // With the default null pilot the runner has no autopilot to switch on, and "autopilot on"
    // fails.
    runner.autopilot = std::move(pilot);
    ::testing::internal::CaptureStderr();
    int status = engine::Run(w, platform, &runner);
    // Filled before RunScript returns, so a check may stream err after the call: gtest evaluates
    // the streamed message only once the comparison has failed.
    err = ::testing::internal::GetCapturedStderr();
    return status;
  }
  World w;
  platform_headless::HeadlessPlatform platform;
  Probe* probe = nullptr;
  int clicks = 0;
  std::string err;
};

TEST_F(ScriptTest, WaitsAndFramesCountFramesOfTheFixedTime) {
  struct Case {
    const char* script;
    int frames;
  };
  // A frame lasts 1/60 second and a wait is rounded up to whole frames: 0.001 takes 1, and 0.5 + 2
  // frames + 0.5 takes 30 + 2 + 30 = 62. Comments, blank lines and carriage returns cost nothing,
  // and whatever follows quit is not run.
  const Case cases[] = {
      {"", 0},
      {"frames 0\n", 0},
      {"frames 5\n", 5},
      {"wait 0\n", 0},
      {"wait 0.001\n", 1},
      {"wait 1\n", 60},
      {"wait 0.5\nframes 2\nwait 0.5\n", 62},
      {"# a comment\n\n   frames 2   # two more\n\r\nframes 1\r\n", 3},
      {"frames 3\nquit\nframes 100\n", 3},
  };
  for (const Case& c : cases) {
    // A new world for each case, since frameCount runs on from one script to the next and the
    // table holds absolute counts.
    World fresh;
    probe = &fresh.CreateObject("p").AddComponent<Probe>();
    engine::ScriptRunner runner("t.script", c.script);
    EXPECT_EQ(engine::Run(fresh, platform, &runner), 0) << c.script;
    EXPECT_EQ(fresh.frameCount(), static_cast<uint64_t>(c.frames)) << c.script;
  }
}

TEST_F(ScriptTest, FinishedOnlyAtTheEndQuitOrAFailure) {
  engine::DrawList none;
  int status = -1;
  engine::ScriptRunner cut("t.script", "frames 3\n");
  // Calls the driver once by hand, without engine::Run, to stop in the middle of the script's
  // three frames.
  EXPECT_TRUE(cut.BeforeFrame(w, platform, none, status));
  EXPECT_FALSE(cut.finished());  // a run stopped here has not passed
  // The four ways to finish: the last line, quit, a command that fails while running, and a syntax
  // error. finished() is true for failures as well, so success has to be read from the exit
  // status.
  for (const char* script : {"frames 1\n", "quit\nframes 9\n", "click Nowhere\n", "bogus\n"}) {
    engine::ScriptRunner runner("t.script", script);
    ::testing::internal::CaptureStderr();
    engine::Run(w, platform, &runner);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(runner.finished()) << script;
  }
}

TEST_F(ScriptTest, LongWaitEndsOnTime) {
  EXPECT_EQ(RunScript("wait 600\n"), 0);
  // 600 seconds at 60 frames each. Summing 1/60 as a float over so many frames can drift, so the
  // exact count guards against a wait kept by such a sum.
  EXPECT_EQ(w.frameCount(), 36000u);
}

TEST_F(ScriptTest, ClickGoesThroughThePointerPathAndItsFramePasses) {
  // The first space after BtnCount separates the arguments and the second belongs to the expected
  // text. The text is looked up from the button although it sits on the button's child.
  EXPECT_EQ(RunScript("click BtnCount\nexpect-text BtnCount  two  spaces<br>\nclick BtnCount/textLabel\n"), 0) << err;
  EXPECT_EQ(clicks, 2);  // the label lies on the button: the press reaches the button
  // Each click lets one frame pass and expect-text none, so two clicks make two frames.
  EXPECT_EQ(probe->frames, 2);
}

TEST_F(ScriptTest, ClickOnACoveredControlReachesWhatCoversIt) {
  // Created after the button under the same parent, so it lies on top; at 400 x 400 on the same
  // centre it hides the 200 x 100 button completely.
  GameObject& cover = w.CreateUiObject("Cover", w.Find("Canvas"), {400, 400});
  cover.SetLocalPosition({0, 300, 0});
  cover.AddComponent<engine::Image>();
  // The script still succeeds: click needs its target to exist, not to receive the press.
  EXPECT_EQ(RunScript("click BtnCount\n"), 0);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ScriptTest, KeyAndStickReachTheInputStep) {
  EXPECT_EQ(RunScript("stick 0.25 -0.5\nkey Escape\nstick 0 0\nframes 1\n"), 0) << err;
  EXPECT_EQ(probe->escapes, 1);
  // key takes one frame and "frames 1" the other; the stick commands only set the axis and take
  // none.
  EXPECT_EQ(probe->frames, 2);
  EXPECT_EQ(probe->lastAxis, (engine::Vec2{0, 0}));
  EXPECT_EQ(RunScript("stick 0.25 -0.5\nframes 1\n"), 0) << err;
  EXPECT_EQ(probe->lastAxis, (engine::Vec2{0.25f, -0.5f}));
}

TEST_F(ScriptTest, WithoutAWindowTheGamepadGivesTheKeysItStandsForAndItsAxis) {
  EXPECT_EQ(RunScript("pad B\npad-stick 0.5 0.25\n"), 0) << err;
  EXPECT_EQ(probe->escapes, 1) << "B stands for Escape";
  // The probe learns the axis only in Update, so pad-stick must let a frame run with the new axis
  // even though it is the script's last command.
  EXPECT_EQ(probe->lastAxis, (engine::Vec2{0.5f, 0.25f}));
}

TEST_F(ScriptTest, AutopilotFliesBeforeEachFrameUntilOff) {
  int calls = 0;
  auto pilot = [&](World&, float dt) {
    EXPECT_FLOAT_EQ(dt, 1.0f / 60);
    ++calls;
  };
  EXPECT_EQ(RunScript("autopilot on\nframes 3\nautopilot off\nframes 2\n", pilot), 0) << err;
  EXPECT_EQ(calls, 3);
  // Two more frames ran after "autopilot off" without a call to the pilot.
  EXPECT_EQ(probe->frames, 5);
}

TEST_F(ScriptTest, FailuresNameTheFileAndLine) {
  struct Case {
    const char* script;
    const char* message;
    int frames;  // frames that ran before the failure
  };
  // The frame count tells when an error is found. A missing target shows only when its line runs,
  // so "frames 1" passes first; an unknown key name is found before the first frame, hence 0
  // despite the same "frames 1". Blank lines count in the reported number. An object that does not
  // exist fails even "expect-active Nothing no", because missing is not the same as inactive.
  const Case cases[] = {
      {"frames 2\nexpect-text textLabel two\n", "t.script:2: expected textLabel to read \"two\", it reads \" two  spaces<br>\"", 2},
      {"expect-text textLabel  two  spaces\n", "t.script:1: expected textLabel to read \" two  spaces\"", 0},
      {"frames 1\nclick BtnNowhere\n", "t.script:2: target not found: BtnNowhere", 1},
      {"expect-text BtnCount x\n", "t.script:1: BtnCount has no text label", 0},
      {"expect-scene Menu\n", "t.script:1: expected scene \"Menu\", the scene is \"\"", 0},
      {"expect-active winPanel yes\n", "t.script:1: expected winPanel to be active, it is inactive", 0},
      {"expect-active BtnCount no\n", "t.script:1: expected BtnCount to be inactive, it is active", 0},
      {"expect-active Nothing no\n", "t.script:1: target not found: Nothing", 0},
      {"autopilot on\n", "t.script:1: this game has no autopilot", 0},
      {"screenshot shot.png\n", "t.script:1: screenshot failed: shot.png", 0},
      {"dump no-such-folder/d.json\n", "t.script:1: cannot write the dump to no-such-folder/d.json", 0},
      {"screenshot /dev/full\n", "t.script:1: screenshot failed: /dev/full is not a regular file", 0},
      {"frames 1\nkey NoSuchKey\n", "t.script:2: unknown key name \"NoSuchKey\"", 0},
      // Syntax is checked before the first frame.
      {"frames 4\nfly away\n", "t.script:2: unknown command \"fly\"", 0},
      {"frames 4\n\nframes -1\n", "t.script:3: frames needs a whole number of frames, not \"-1\"", 0},
      {"wait soon\n", "t.script:1: wait needs a number of seconds, not \"soon\"", 0},
      {"stick 1\n", "t.script:1: expected \"stick H V\"", 0},
      {"stick 1 up\n", "t.script:1: stick needs two numbers, not \"up\"", 0},
      {"click\n", "t.script:1: expected \"click TARGET\"", 0},
      {"click a b\n", "t.script:1: expected \"click TARGET\"", 0},
      {"quit now\n", "t.script:1: expected \"quit\"", 0},
      {"expect-text\n", "t.script:1: expect-text needs a TARGET and a TEXT", 0},
      {"autopilot maybe\n", "t.script:1: autopilot takes on or off, not \"maybe\"", 0},
      {"expect-active winPanel perhaps\n", "t.script:1: expect-active takes yes or no, not \"perhaps\"", 0},
      {"pad X\n", "t.script:1: pad needs A, B, Start, Back, Up, Down, Left or Right, not \"X\"", 0},
      {"pad-stick 1 up\n", "t.script:1: pad-stick needs two numbers, not \"up\"", 0},
      {"expect-focus textLabel\n", "t.script:1: expected the focus on textLabel, it is on nothing", 0},
  };
  for (const Case& c : cases) {
    World fresh;
    GameObject& root = fresh.CreateUiObject("Canvas", nullptr, {1080, 1920});
    // Unlike in the fixture, textLabel is a sibling of this button and not its child, which is
    // what makes the "has no text label" case fail.
    fresh.CreateUiObject("BtnCount", &root, {10, 10});
    fresh.CreateUiObject("textLabel", &root, {10, 10}).AddComponent<engine::Text>().text = " two  spaces<br>";
    fresh.CreateUiObject("winPanel", &root, {10, 10}).SetActive(false);
    engine::ScriptRunner runner("t.script", c.script);
    ::testing::internal::CaptureStderr();
    int status = engine::Run(fresh, platform, &runner);
    std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1) << c.script;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.script << "\nstderr: " << out;
    EXPECT_EQ(fresh.frameCount(), static_cast<uint64_t>(c.frames)) << c.script;
  }
}

TEST_F(ScriptTest, ExpectTextKeepsTheTextAfterTheOneSpace) {
  auto* t = w.Find("textLabel")->GetComponent<engine::Text>();
  struct Case {
    std::string label, line;
    bool holds;
  };
  // An empty TEXT may be written with or without the separating space. A '#' here is part of the
  // text, although it starts a comment after other commands.
  const Case cases[] = {
      {"", "expect-text textLabel \n", true},
      {"", "expect-text textLabel\n", true},
      {"a # b", "expect-text textLabel a # b\n", true},
      {"a", "expect-text textLabel a \n", false},  // the trailing space is part of TEXT
      {"a", "expect-text   textLabel a\n", true},  // blanks before TARGET do not count
      {"<br>", "expect-text textLabel <br>\n", true},
  };
  for (const Case& c : cases) {
    t->text = c.label;
    EXPECT_EQ(RunScript(c.line), c.holds ? 0 : 1) << c.line << err;
  }
}

TEST_F(ScriptTest, ExpectActiveSeesHiddenObjects) {
  // The lookup includes inactive objects, otherwise winPanel would be reported as not found.
  // Canvas/textLabel skips the button between the two.
  EXPECT_EQ(RunScript("expect-active winPanel no\nexpect-active BtnCount yes\nexpect-active Canvas/textLabel yes\n"), 0)
      << err;
}

// ---- the dump ----

TEST(DumpSceneTest, DescribesObjectsWidgetsAndAudio) {
  World w(VENTALOFT_BUILD_DIR "/assets");
  GameObject& cam = w.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  GameObject& star = w.CreateObject("Star", &cam);
  star.SetLocalPosition({1.5f, -2, 0});
  star.SetLocalRotation(30);
  star.AddComponent<engine::SpriteRenderer>().sprite = w.resources().LoadSprite("Images/Obj/Star");
  auto& src = star.AddComponent<engine::AudioSource>();
  src.clip = std::make_shared<engine::AudioClip>(engine::AudioClip{"Music/bgm", "", 3});
  src.loop = true;
  src.SetVolume(0.5f);
  src.Play();
  src.PlayOneShot(std::make_shared<engine::AudioClip>(engine::AudioClip{"Music/star", "", 0.2}), 0.5f);

  GameObject& ui = w.CreateUiObject("textTitle", nullptr, {200, 100}, {0, 0});
  ui.SetLocalPosition({10, 20, 0});
  ui.SetActive(false);
  auto& text = ui.AddComponent<engine::Text>();
  text.text = "你好<br>世界";
  text.color = {0.1f, 0.2f, 0.3f, 1};
  GameObject& bar = w.CreateUiObject("sliderDongNeng", &ui, {100, 10});
  bar.AddComponent<engine::Image>().color = {1, 0, 0, 0.5f};
  auto& s = bar.AddComponent<engine::Slider>();
  s.SetMaxValue(100);
  // Above the maximum of 100 on purpose: the dump must show the clamped 100.
  s.SetValue(250);

  // Going through text and back checks the numbers as written: a float such as 0.1f has to come
  // out as 0.1, not as its longer double value. nlohmann::json sorts the keys it parses, so their
  // order is checked separately on the raw string.
  nlohmann::json j = nlohmann::json::parse(engine::DumpScene(w).dump());
  EXPECT_EQ(j["scene"], "");
  EXPECT_EQ(j["frame"], 0);
  ASSERT_EQ(j["objects"].size(), 2u);
  const auto& jc = j["objects"][0];
  EXPECT_EQ(jc["name"], "Main Camera");
  EXPECT_EQ(jc["tag"], "MainCamera");
  // The rectangle belongs to UI objects; the text object below has one.
  EXPECT_FALSE(jc.contains("rect"));
  const auto& js = jc["children"][0];
  EXPECT_EQ(js["path"], "Main Camera/Star");
  EXPECT_EQ(js["position"], nlohmann::json::parse("[1.5, -2.0, 0.0]"));
  EXPECT_EQ(js["rotation"], 30.0);
  EXPECT_EQ(js["components"], nlohmann::json::parse(R"(["SpriteRenderer", "AudioSource"])"));
  EXPECT_EQ(js["sprite"], "Images/Obj/Star");
  EXPECT_FALSE(js.contains("text"));

  const auto& jt = j["objects"][1];
  // Hidden objects are dumped too, with their children, and marked inactive.
  EXPECT_EQ(jt["active"], false);
  EXPECT_EQ(jt["rect"], nlohmann::json::parse("[10.0, 20.0, 200.0, 100.0]"));
  EXPECT_EQ(jt["text"], "你好<br>世界");
  EXPECT_EQ(jt["color"], nlohmann::json::parse("[0.1, 0.2, 0.3, 1.0]"));
  const auto& jb = jt["children"][0];
  EXPECT_EQ(jb["slider"], nlohmann::json::parse(R"({"min": 0.0, "max": 100.0, "value": 100.0})"));
  EXPECT_EQ(jb["color"], nlohmann::json::parse("[1.0, 0.0, 0.0, 0.5]"));

  EXPECT_EQ(j["audio"]["sources"], nlohmann::json::parse(
      R"([{"object": "Star", "clip": "Music/bgm", "playing": true, "loop": true, "volume": 0.5}])"));
  ASSERT_EQ(j["audio"]["oneShots"].size(), 1u);
  EXPECT_EQ(j["audio"]["oneShots"][0]["clip"], "Music/star");
  // The one-shot's own 0.5 times the source's volume of 0.5.
  EXPECT_EQ(j["audio"]["oneShots"][0]["volume"], 0.25);
  // One-shots are reported once: the next dump has none.
  EXPECT_TRUE(engine::DumpScene(w)["audio"]["oneShots"].empty());
}

// A name holding a lone surrogate (a hand-edited save can give a plane one)
// is written with its escape instead of ending the program.
TEST_F(ScriptTest, DumpWritesALoneSurrogateAsItsEscape) {
  // The bytes ED A0 80 encode the surrogate U+D800, which valid UTF-8 forbids and which the JSON
  // library refuses to write by default. The text pairs U+10FFFF, the highest valid code point,
  // with the last surrogate U+DFFF, so a repair that touches too much or too little shows.
  w.CreateUiObject("odd\xED\xA0\x80name", nullptr, {10, 10})
      .AddComponent<engine::Text>()
      .text = "\xF4\x8F\xBF\xBF and \xED\xBF\xBF";
  const std::string file = ::testing::TempDir() + "/surrogate.json";
  ASSERT_EQ(RunScript("dump " + file + "\n"), 0) << err;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find(R"("name": "odd\ud800name")"), std::string::npos) << text.str().substr(0, 400);
  EXPECT_NE(text.str().find("\xF4\x8F\xBF\xBF and \\udfff"), std::string::npos);
  std::remove(file.c_str());
}

TEST(DumpSceneTest, KeysKeepTheDocumentedOrder) {
  World w;
  w.CreateObject("a");
  std::string s = engine::DumpScene(w).dump();
  size_t last = 0;
  for (const char* key : {"\"scene\"", "\"frame\"", "\"time\"", "\"objects\"", "\"name\"", "\"path\"", "\"active\"",
                          "\"tag\"", "\"position\"", "\"rotation\"", "\"components\"", "\"children\"", "\"audio\""}) {
    size_t at = s.find(key);
    ASSERT_NE(at, std::string::npos) << key;
    // Each key's first occurrence must come after the one before it. Starting last at 0 works for
    // "scene" too, because the opening brace puts its quote at position 1.
    EXPECT_GT(at, last) << key << " in " << s;
    last = at;
  }
}

// ---- the harness over the showcase ----

TEST(HarnessShowcaseTest, PlaysLikeAPlayer) {
  test_support::Harness h;
  h.Load("Showcase");
  EXPECT_EQ(h.Text("textClicks"), "点击次数：0");
  EXPECT_TRUE(h.Click("BtnClick"));
  EXPECT_EQ(h.Text("textClicks"), "点击次数：1");
  // Target indexes start at 0 while the label counts rows from 1, so item#1 is row 2.
  EXPECT_TRUE(h.Click("List/item#1"));
  EXPECT_EQ(h.Text("textSelected"), "选中：第 2 行");
  // Rows below the viewport are clipped: a click there reaches nothing.
  EXPECT_TRUE(h.Click("List/item#10"));
  EXPECT_EQ(h.Text("textSelected"), "选中：第 2 行");
  for (int i = 0; i < 9; ++i) h.Click("BtnSliderUp");
  EXPECT_EQ(h.Text("textSlider"), "滑块：10");
  // The label and the control are read separately, as a handler could update one and leave the
  // other behind.
  EXPECT_EQ(h.Find("sliderDemo")->GetComponent<engine::Slider>()->value(), 10);
  // "Missing" is a real, active object that only lacks its sprite; "Nothing" names no object, and
  // Active answers false for it.
  EXPECT_TRUE(h.Active("Missing"));
  EXPECT_FALSE(h.Active("Nothing"));
  EXPECT_EQ(h.Text("textChinese"), "你好，Ventaloft！<br>这是第二行。");
}

TEST(HarnessShowcaseTest, FlyerCountsEachTriggerEntryOnce) {
  test_support::Harness h;
  h.Load("Showcase");
  // The waits add up to 1.2, 1.4, 3.1 and 7.7 seconds. The first area is entered between 1.2 and
  // 1.4 and the second by 3.1, so a trigger that counted every frame of overlap would overshoot 1
  // and 2 at once.
  h.Wait(1.2f);
  EXPECT_EQ(h.Text("textCount"), "触发次数：0");
  h.Wait(0.2f);
  EXPECT_EQ(h.Text("textCount"), "触发次数：1");
  h.Wait(1.7f);
  EXPECT_EQ(h.Text("textCount"), "触发次数：2");
  h.Wait(4.6f);  // one more lap: both areas again
  EXPECT_EQ(h.Text("textCount"), "触发次数：4");
}

TEST(HarnessShowcaseTest, MissingSpriteDrawsNothing) {
  test_support::Harness h;
  h.Load("Showcase");
  // The draw list comes from a frame, so one has to run before it is read.
  h.Frames(1);
  int stars = 0, missing = 0;
  for (const auto& item : h.drawn().items)
    if (auto* s = std::get_if<engine::DrawSprite>(&item.what)) {
      // Adds 0 or 1 from the comparison. The sprite pointer is followed without a check, which
      // relies on the draw list leaving out renderers that have no sprite.
      stars += s->sprite->path == "Images/Obj/Star";
      missing += s->sprite->path == "Images/Obj/NoSuchSprite";
    }
  EXPECT_EQ(stars, 1);
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(h.Find("Missing")->GetComponent<engine::SpriteRenderer>()->sprite, nullptr);
}

}  // namespace
