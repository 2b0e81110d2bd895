// The flight run, "GameScene": the camera, the scrolling ground, and the UI
// canvas whose full-canvas root carries the run controller with the run's
// display (distance, energy, stars, pause button), the crosswind panel, the
// joystick and the turning sound's source. The run's templates are in
// GameSceneWorld.cpp (world objects) and GameScenePanels.cpp (panels, icons).
#include "content/Content.h"
#include "content/GameScenePieces.h"
#include "content/Kit.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Translate.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "game/Scene/MainGame/BackgroundScroller.h"
#include "game/Scene/MainGame/GameSceneManager.h"
#include "game/Scene/MainGame/RunFeedback.h"

namespace content {

namespace {

using namespace kit;

constexpr float kViewWidth = 13.5f;  // world units: 1080 canvas pixels
constexpr float kViewHeight = 24.0f;
constexpr float kRouteLength = 10000;

// Text over the land: white with the text shadow.
LabelStyle HudNumber(engine::TextAlign align = engine::TextAlign::Left, float size = kHudSize) {
  return {size, kWhite, align, true, true, false};
}

// The corner chips' numbers: a little smaller, so that five digits (the
// route's 10000) fit the side column.
constexpr float kChipNumberSize = 50;

void BuildGround(World& w) {
  GameObject& ground = w.CreateObject("Background");
  auto& scroller = ground.AddComponent<game::BackgroundScroller>();
  scroller.tileHeight = kViewHeight;
  // Two tiles of the land, stacked; the picture tiles vertically. A hair of
  // overlap keeps a seam from showing between them.
  for (int i = 0; i < 2; ++i) {
    GameObject& tile = w.CreateObject("Ground", &ground);
    tile.SetLocalPosition({0, kViewHeight * static_cast<float>(i), 0});
    gamescene::AddSprite(w, tile, "Images/Bg/ground", {kViewWidth, kViewHeight + 0.02f}, gamescene::kSortGround);
  }
}

struct Hud {
  GameObject* energyGhost;
  GameObject* textLiCheng;
  GameObject* sliderLiCheng;
  GameObject* iconShanDian;
  GameObject* textDongNeng;
  GameObject* sliderDongNeng;
  GameObject* textStarCount;
};

// Where the run's display may sit without hiding what matters. Everything
// that arrives comes down between canvas x 180 and 900 (spawn x within +-4
// world units, half a unit wide), and the player's plane stays between x 160
// and 920 and above canvas y 224 (its lowest flame tip). That leaves two side
// columns and a band along the bottom edge, which only objects that have
// already passed the plane cross.
constexpr float kSideColumn = 160;   // canvas pixels from either side edge
constexpr float kBottomBand = 240;   // canvas pixels up from the bottom edge
constexpr Color kHudBacking = Color::Bytes(31, 52, 71, 120);

GameObject& Backing(World& w, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
  GameObject& b = Box(w, parent, name, anchor, offset, size, kHudBacking, kChipRadius);
  b.GetComponent<engine::Image>()->raycastTarget = false;
  return b;
}

// The run's display, kept out of the arrival zone: the distance in the top
// left corner, the stars under the pause button in the top right corner, the
// energy and the route bar in the bottom band, left of the stick.
Hud BuildHud(World& w, GameObject& root) {
  Hud h{};
  constexpr float chip = kSideColumn - 8;
  GameObject& dist = Backing(w, root, "HudLiCheng", {0, 1}, {8 + chip / 2, -8 - chip / 2}, {chip, chip});
  Icon(w, dist, "IconLiCheng", "Images/UI/Icon/distance", {0.5f, 1}, {0, -44}, {64, 64});
  h.textLiCheng = &Label(w, dist, "textLiCheng", "0", {0.5f, 0}, {0, 42}, {chip - 4, 72},
                         HudNumber(engine::TextAlign::Center, kChipNumberSize));

  GameObject& stars = Backing(w, root, "HudStar", {1, 1}, {-8 - chip / 2, -176 - chip / 2}, {chip, chip});
  Icon(w, stars, "IconStar", "Images/UI/Icon/star", {0.5f, 1}, {0, -44}, {64, 64});
  h.textStarCount = &Label(w, stars, "textStarCount", "0", {0.5f, 0}, {0, 42}, {chip - 4, 72},
                           HudNumber(engine::TextAlign::Center, kChipNumberSize));

  GameObject& band = Backing(w, root, "HudBar", {0, 0}, {12 + 400, 12 + 64}, {800, 128});
  h.iconShanDian = &Icon(w, band, "iconShanDian", "Images/UI/Icon/energy", {0, 0.5f}, {50, 10}, {72, 72});
  h.sliderDongNeng = &Bar(w, band, "sliderDongNeng", {0, 0.5f}, {96 + 150, 10}, {300, 40}, kEnergy);
  // What was just lost shows a moment longer, under the fill (RunFeedback).
  GameObject& ghost = w.CreateUiObject("energyGhost", h.sliderDongNeng, {0, 40});
  auto& ghostImg = ghost.AddComponent<engine::Image>();
  ghostImg.color = Color::Bytes(255, 240, 236);
  ghostImg.cornerRadius = 20;
  ghostImg.raycastTarget = false;
  GameObject* fill = h.sliderDongNeng->FindChild("Fill");
  fill->SetParent(nullptr, false);  // back on top of the ghost
  fill->SetParent(h.sliderDongNeng, false);
  h.energyGhost = &ghost;
  h.textDongNeng = &Label(w, band, "textDongNeng", "0 / 0", {0, 0.5f}, {412 + 190, 10}, {380, 80}, HudNumber());

  h.sliderLiCheng = &Bar(w, band, "sliderLiCheng", {0.5f, 0}, {0, 20}, {760, 16}, kWhite, Color::Bytes(31, 52, 71, 140));
  auto* route = h.sliderLiCheng->GetComponent<engine::Slider>();
  route->SetMinValue(0);
  route->SetMaxValue(kRouteLength);
  route->SetValue(0);
  return h;
}

struct Wind {
  GameObject* panel;
  GameObject* text;
  GameObject* slider;
};

// The crosswind panel in the bottom band, just above the energy: the
// announcement while the wind is coming, then a bar that empties while it
// blows. Hidden in calm weather. It stays below the plane's lowest reach, so
// it never hides an arrival or the plane.
Wind BuildCrosswind(World& w, GameObject& root) {
  Wind wind{};
  GameObject& panel = Panel(w, root, "hengfengPanel", {0, 0}, {12 + 400, kBottomBand - 48}, {800, 88});
  auto* img = panel.GetComponent<engine::Image>();
  img->outlineColor = Color::Bytes(224, 138, 0);
  img->outline = 5;
  img->cornerRadius = kChipRadius;
  img->raycastTarget = false;
  Icon(w, panel, "IconHengFeng", "Images/UI/Icon/warning", {0, 0.5f}, {44, 0}, {60, 60});
  wind.text = &Label(w, panel, "textHengFeng", "", {0, 0.5f}, {84 + 352, 0}, {704, 84},
                     {kCaptionSize, kTextDark, engine::TextAlign::Center, true, false, true});
  GameObject& slider = Bar(w, panel, "sliderHengFeng", {0, 0.5f}, {84 + 170, 0}, {340, 32}, kEnergy);
  slider.GetComponent<engine::Slider>()->SetMinValue(0);
  Label(w, slider, "HengFengTip", engine::Tr("横风来袭！稳住方向"), {1, 0.5f}, {24 + 170, 0}, {340, 60},
        {kCaptionSize, kTextDark, engine::TextAlign::Left, true, false, false});
  slider.SetActive(false);
  panel.SetActive(false);
  wind.panel = &panel;
  wind.slider = &slider;
  return wind;
}

// The stick in the bottom right corner, below and beside the plane's reach:
// the ring takes the drag, the knob shows it.
GameObject& BuildJoystick(World& w, GameObject& root) {
  constexpr float size = 240;
  GameObject& stick = w.CreateUiObject("Variable Joystick", &root, {size, size});
  engine::PlaceUi(stick, {1, 0}, {-12 - size / 2, 12 + size / 2}, {size, size});
  auto& base = stick.AddComponent<engine::Image>();
  base.sprite = w.resources().LoadSprite("Images/UI/joystick_base");
  auto& js = stick.AddComponent<engine::Joystick>();
  js.handleRange = 72;
  js.deadZone = 0.1f;
  GameObject& knob = Icon(w, stick, "Handle", "Images/UI/joystick_handle", {0.5f, 0.5f}, {0, 0}, {96, 96});
  js.handle = knob.ref();
  return stick;
}

void BuildScene(World& w) {
  GameObject& cam = w.CreateObject("Main Camera");
  cam.SetLocalPosition({0, 0, -10});
  auto& camera = cam.AddComponent<engine::Camera>();
  camera.orthographicSize = 12;
  camera.backgroundColor = Color::Bytes(140, 203, 242);  // sky top: the letterbox bars

  BuildGround(w);

  GameObject& root = Canvas(w, "GameSceneManager");
  Hud hud = BuildHud(w, root);
  Wind wind = BuildCrosswind(w, root);
  BuildJoystick(w, root);
  GameObject& feedbackLayer = FullScreen(w, root, "RunFeedback");
  auto& feedback = feedbackLayer.AddComponent<game::RunFeedback>();
  feedback.energyBar = hud.sliderDongNeng->GetRef<engine::Slider>();
  feedback.energyGhost = hud.energyGhost->ref();
  feedback.energyIcon = hud.iconShanDian->ref();
  feedback.energyColor = kEnergy;
  feedback.lowColor = kDanger;
  feedback.outlineColor = kTextDark;
  GameObject& sound = w.CreateObject("pensheSoundPlay", &root);
  sound.AddComponent<engine::AudioSource>();

  auto& run = root.AddComponent<game::GameSceneManager>();
  run.textLiCheng = hud.textLiCheng->GetRef<engine::Text>();
  run.sliderLiCheng = hud.sliderLiCheng->GetRef<engine::Slider>();
  run.iconShanDian = hud.iconShanDian->ref();
  run.textDongNeng = hud.textDongNeng->GetRef<engine::Text>();
  run.sliderDongNeng = hud.sliderDongNeng->GetRef<engine::Slider>();
  run.textStarCount = hud.textStarCount->GetRef<engine::Text>();
  run.hengfengPanel = wind.panel->ref();
  run.textHengFeng = wind.text->GetRef<engine::Text>();
  run.sliderHengFeng = wind.slider->GetRef<engine::Slider>();
  run.pensheSoundPlay = sound.GetRef<engine::AudioSource>();

  auto ref = run.ref<game::GameSceneManager>();
  GameObject& pause = IconButton(
      w, root, "BtnPause", {1, 1}, {-90, -95}, 120, "Images/UI/Icon/pause", ButtonStyle::Primary,
      [ref] {
        if (auto* g = ref.get()) g->BtnPause();
      },
      "Escape");
  // The run pauses itself when the player looks away from the window.
  pause.GetComponent<engine::Button>()->clickWhenAway = true;
}

}  // namespace

void RegisterGameScene(engine::World& world) {
  gamescene::RegisterWorldTemplates(world);
  gamescene::RegisterUiTemplates(world);
  world.RegisterScene("GameScene", BuildScene);
}

}  // namespace content
