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
  return {.size = size, .color = kWhite, .align = align, .bold = true, .shadow = true, .wrap = false};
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

// The dark rounded backing of a part of the display; it lets pointers through.
GameObject& Backing(World& w, GameObject& parent, BoxDef def) {
  def.color = kHudBacking;
  def.radius = kChipRadius;
  def.raycastTarget = false;
  return Box(w, parent, def);
}

// A square chip of the side column, its corner `pivot` at `offset` from the
// canvas corner `anchor`: an icon over a number (returned).
struct CornerChipDef {
  std::string name;
  Vec2 anchor{};
  Vec2 offset{};
  Vec2 pivot{};
  std::string iconName;
  std::string icon;
  std::string numberName;
};
GameObject& CornerChip(World& w, GameObject& root, const CornerChipDef& def) {
  constexpr float side = kSideColumn - 8;
  GameObject& c = Backing(w, root, {.name = def.name, .anchor = def.anchor, .offset = def.offset, .size = {side, side},
                                    .pivot = def.pivot});
  Icon(w, c, {.name = def.iconName, .sprite = def.icon, .anchor = {0.5f, 1}, .offset = {0, -44}, .size = {64, 64}});
  return Label(w, c, {.name = def.numberName, .text = "0", .anchor = {0.5f, 0}, .offset = {0, 42},
                      .size = {side - 4, 72}, .style = HudNumber(engine::TextAlign::Center, kChipNumberSize)});
}

// The run's display, kept out of the arrival zone: the distance in the top
// left corner, the stars under the pause button in the top right corner, the
// energy and the route bar in the bottom band, left of the stick.
Hud BuildHud(World& w, GameObject& root) {
  Hud h{};
  h.textLiCheng = &CornerChip(w, root, {.name = "HudLiCheng", .anchor = {0, 1}, .offset = {8, -8}, .pivot = {0, 1},
                                        .iconName = "IconLiCheng", .icon = "Images/UI/Icon/distance",
                                        .numberName = "textLiCheng"});
  h.textStarCount = &CornerChip(w, root, {.name = "HudStar", .anchor = {1, 1}, .offset = {-8, -176}, .pivot = {1, 1},
                                          .iconName = "IconStar", .icon = "Images/UI/Icon/star",
                                          .numberName = "textStarCount"});

  GameObject& band = Backing(w, root, {.name = "HudBar", .anchor = {0, 0}, .offset = {12, 12}, .size = {800, 128},
                                       .pivot = {0, 0}});
  h.iconShanDian = &Icon(w, band, {.name = "iconShanDian", .sprite = "Images/UI/Icon/energy", .anchor = {0, 0.5f},
                                   .offset = {50, 10}, .size = {72, 72}});
  h.sliderDongNeng = &Bar(w, band, {.name = "sliderDongNeng", .anchor = {0, 0.5f}, .offset = {96, 10},
                                    .size = {300, 40}, .pivot = {0, 0.5f}});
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
  h.textDongNeng = &Label(w, band, {.name = "textDongNeng", .text = "0 / 0", .anchor = {0, 0.5f},
                                    .offset = {412, 10}, .size = {380, 80}, .pivot = {0, 0.5f},
                                    .style = HudNumber()});

  h.sliderLiCheng = &Bar(w, band, {.name = "sliderLiCheng", .anchor = {0.5f, 0}, .offset = {0, 20}, .size = {760, 16},
                                   .fill = kWhite, .track = Color::Bytes(31, 52, 71, 140)});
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

// The crosswind panel in the bottom band, 8 pixels above the energy's: the
// announcement while the wind is coming, then a bar that empties while it
// blows. Hidden in calm weather. It stays below the plane's lowest reach, so
// it never hides an arrival or the plane.
Wind BuildCrosswind(World& w, GameObject& root) {
  Wind wind{};
  constexpr float kBottom = 148, kHeight = 88;
  static_assert(kBottom + kHeight <= kBottomBand, "the panel stays in the bottom band");
  GameObject& panel = Panel(w, root, {.name = "hengfengPanel", .anchor = {0, 0}, .offset = {12, kBottom},
                                      .size = {800, kHeight}, .pivot = {0, 0}});
  auto* img = panel.GetComponent<engine::Image>();
  img->outlineColor = Color::Bytes(224, 138, 0);
  img->outline = 5;
  img->cornerRadius = kChipRadius;
  img->raycastTarget = false;
  Icon(w, panel, {.name = "IconHengFeng", .sprite = "Images/UI/Icon/warning", .anchor = {0, 0.5f}, .offset = {44, 0},
                  .size = {60, 60}});
  wind.text = &Label(w, panel, {.name = "textHengFeng", .anchor = {0, 0.5f}, .offset = {84, 0}, .size = {704, 84},
                                .pivot = {0, 0.5f}, .style = {.size = kCaptionSize, .bold = true}});
  GameObject& slider = Bar(w, panel, {.name = "sliderHengFeng", .anchor = {0, 0.5f}, .offset = {84, 0},
                                      .size = {340, 32}, .pivot = {0, 0.5f}});
  slider.GetComponent<engine::Slider>()->SetMinValue(0);
  Label(w, slider, {.name = "HengFengTip", .text = engine::Tr("横风来袭！稳住方向"), .anchor = {1, 0.5f},
                    .offset = {24, 0}, .size = {340, 60}, .pivot = {0, 0.5f},
                    .style = {.size = kCaptionSize, .align = engine::TextAlign::Left, .bold = true, .wrap = false}});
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
  GameObject& stick = Group(w, root, {.name = "Variable Joystick", .anchor = {1, 0}, .offset = {-12, 12},
                                      .size = {size, size}, .pivot = {1, 0}});
  auto& base = stick.AddComponent<engine::Image>();
  base.sprite = w.resources().LoadSprite("Images/UI/joystick_base");
  auto& js = stick.AddComponent<engine::Joystick>();
  js.handleRange = 72;
  js.deadZone = 0.1f;
  GameObject& knob = Icon(w, stick, {.name = "Handle", .sprite = "Images/UI/joystick_handle", .size = {96, 96}});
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
  gamescene::LoadRunPictures(w);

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
  GameObject& pause = IconButton(w, root, {.name = "BtnPause", .anchor = {1, 1}, .offset = {-90, -95},
                                           .icon = "Images/UI/Icon/pause", .style = ButtonStyle::Primary,
                                           .shortcutKey = "Escape",
                                           .onClick = Call(ref, &game::GameSceneManager::BtnPause)});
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
