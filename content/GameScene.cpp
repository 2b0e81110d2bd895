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

namespace content {

namespace {

using namespace kit;

constexpr float kViewWidth = 13.5f;  // world units: 1080 canvas pixels
constexpr float kViewHeight = 24.0f;
constexpr float kRouteLength = 10000;

// Text over the land: white with the text shadow.
LabelStyle HudNumber(engine::TextAlign align = engine::TextAlign::Left) {
  return {kHudSize, kWhite, align, true, true, false};
}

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
  GameObject* textLiCheng;
  GameObject* sliderLiCheng;
  GameObject* iconShanDian;
  GameObject* textDongNeng;
  GameObject* sliderDongNeng;
  GameObject* textStarCount;
};

// The run's display: a translucent band across the top with the distance,
// the stars, the energy and the route bar; the pause button beside it.
Hud BuildHud(World& w, GameObject& root) {
  Hud h{};
  GameObject& band = Box(w, root, "HudBar", {0, 1}, {460, -150}, {880, 260}, Color::Bytes(31, 52, 71, 150),
                         kPanelRadius);
  band.GetComponent<engine::Image>()->raycastTarget = false;

  Icon(w, band, "IconLiCheng", "Images/UI/Icon/distance", {0, 1}, {65, -65}, {72, 72});
  h.textLiCheng = &Label(w, band, "textLiCheng", "0", {0, 1}, {115 + 150, -65}, {300, 80}, HudNumber());
  Icon(w, band, "IconStar", "Images/UI/Icon/star", {0, 1}, {545, -65}, {72, 72});
  h.textStarCount = &Label(w, band, "textStarCount", "0", {0, 1}, {595 + 120, -65}, {240, 80}, HudNumber());

  h.iconShanDian = &Icon(w, band, "iconShanDian", "Images/UI/Icon/energy", {0, 1}, {65, -150}, {72, 72});
  h.sliderDongNeng = &Bar(w, band, "sliderDongNeng", {0, 1}, {115 + 150, -150}, {300, 36}, kEnergy);
  h.textDongNeng = &Label(w, band, "textDongNeng", "0 / 0", {0, 1}, {440 + 210, -150}, {420, 80}, HudNumber());

  h.sliderLiCheng = &Bar(w, band, "sliderLiCheng", {0, 1}, {440, -222}, {800, 24}, kWhite, Color::Bytes(31, 52, 71, 120));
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

// The crosswind panel below the display: the announcement while the wind is
// coming, then a bar that empties while it blows. Hidden in calm weather.
Wind BuildCrosswind(World& w, GameObject& root) {
  Wind wind{};
  GameObject& panel = Panel(w, root, "hengfengPanel", {0.5f, 1}, {0, -420}, {1000, 200});
  auto* img = panel.GetComponent<engine::Image>();
  img->outlineColor = Color::Bytes(224, 138, 0);
  img->outline = 6;
  img->raycastTarget = false;
  Icon(w, panel, "IconHengFeng", "Images/UI/Icon/warning", {0, 0.5f}, {85, 0}, {96, 96});
  wind.text = &Label(w, panel, "textHengFeng", "", {0.5f, 0.5f}, {60, 0}, {820, 180},
                     {kBodySize, kTextDark, engine::TextAlign::Center, true, false, true});
  GameObject& slider = Bar(w, panel, "sliderHengFeng", {0.5f, 0.5f}, {60, -35}, {760, 40}, kEnergy);
  slider.GetComponent<engine::Slider>()->SetMinValue(0);
  Label(w, slider, "HengFengTip", engine::Tr("横风来袭！稳住方向"), {0.5f, 1}, {0, 50}, {760, 60},
        {kBodySize, kTextDark, engine::TextAlign::Center, true, false, false});
  slider.SetActive(false);
  panel.SetActive(false);
  wind.panel = &panel;
  wind.slider = &slider;
  return wind;
}

// The stick at the bottom centre: the ring takes the drag, the knob shows it.
GameObject& BuildJoystick(World& w, GameObject& root) {
  GameObject& stick = w.CreateUiObject("Variable Joystick", &root, {360, 360});
  engine::PlaceUi(stick, {0.5f, 0}, {0, 240}, {360, 360});
  auto& base = stick.AddComponent<engine::Image>();
  base.sprite = w.resources().LoadSprite("Images/UI/joystick_base");
  auto& js = stick.AddComponent<engine::Joystick>();
  js.handleRange = 110;
  js.deadZone = 0.1f;
  GameObject& knob = Icon(w, stick, "Handle", "Images/UI/joystick_handle", {0.5f, 0.5f}, {0, 0}, {140, 140});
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
  IconButton(
      w, root, "BtnPause", {1, 1}, {-90, -95}, 120, "Images/UI/Icon/pause", ButtonStyle::Primary,
      [ref] {
        if (auto* g = ref.get()) g->BtnPause();
      },
      "Escape");
}

}  // namespace

void RegisterGameScene(engine::World& world) {
  gamescene::RegisterWorldTemplates(world);
  gamescene::RegisterUiTemplates(world);
  world.RegisterScene("GameScene", BuildScene);
}

}  // namespace content
