// The menu: the airfield sky with drifting clouds, the title emblem, and the
// start, settings and quit buttons.
#include "content/Content.h"
#include "content/Kit.h"
#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "engine/Translate.h"
#include "engine/World.h"
#include "game/Scene/MenuScene/CloudManager.h"
#include "game/Scene/MenuScene/MenuSceneManager.h"

namespace content {

namespace {

using namespace kit;

// Clouds in world units: sprite, position and width; all over the sky part of
// the picture (the ground starts near y = -5), the emblem is drawn over them.
struct CloudSpec {
  const char* sprite;
  engine::Vec3 position;
  float width;
};
constexpr CloudSpec kClouds[] = {
    {"Images/Menu/cloud1", {-3.2f, 10.2f, 0}, 3.2f},
    {"Images/Menu/cloud3", {3.4f, 4.0f, 0}, 2.6f},
    {"Images/Menu/cloud2", {-2.6f, 0.9f, 0}, 3.0f},
    {"Images/Menu/cloud1", {3.0f, -3.6f, 0}, 2.2f},
};

}  // namespace

void RegisterMenuScene(World& world) {
  world.RegisterScene("MenuScene", [](World& w) {
    GameObject& cam = w.CreateObject("Main Camera");
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.backgroundColor = Color::Bytes(140, 203, 242);  // sky top, also the letterbox bars

    // The background as a world picture, so the clouds drift over it.
    GameObject& sky = w.CreateObject("Background");
    auto& bg = sky.AddComponent<engine::SpriteRenderer>();
    bg.sprite = w.resources().LoadSprite("Images/UI/Bg/menu");
    bg.size = {engine::kCanvasWidth / 80, engine::kCanvasHeight / 80};
    bg.sortingOrder = -100;

    for (const CloudSpec& c : kClouds) {
      GameObject& cloud = w.CreateObject("Cloud");
      auto& sr = cloud.AddComponent<engine::SpriteRenderer>();
      sr.sprite = w.resources().LoadSprite(c.sprite);
      float aspect = sr.sprite && sr.sprite->width > 0 ? sr.sprite->height / sr.sprite->width : 0.55f;
      sr.size = {c.width, c.width * aspect};
      cloud.SetPosition(c.position);
      cloud.AddComponent<game::CloudManager>();
    }

    GameObject& root = Canvas(w, "MenuSceneManager");
    auto ctl = root.AddComponent<game::MenuSceneManager>().ref<game::MenuSceneManager>();

    // The emblem: 900 x 360, its top edge 220 below the canvas top.
    Icon(w, root, {.name = "Title", .sprite = "Images/UI/title", .anchor = {0.5f, 1}, .offset = {0, -220},
                   .size = {900, 360}, .pivot = {0.5f, 1}});

    FocusFirst(Button(w, root, {.name = "BtnStart", .anchor = {0.5f, 0}, .offset = {0, 860}, .size = {600, 120},
                                .caption = engine::Tr("开始游戏"), .icon = "Images/UI/Icon/play", .shortcutKey = "Return",
                                .onClick = Call(ctl, &game::MenuSceneManager::BtnStart)}));
    Button(w, root, {.name = "BtnAdSetting", .anchor = {0.5f, 0}, .offset = {0, 690}, .size = {600, 120},
                     .caption = engine::Tr("设置"), .style = ButtonStyle::Secondary, .icon = "Images/UI/Icon/settings",
                     .onClick = Call(ctl, &game::MenuSceneManager::BtnAdSetting)});
    // Escape on the menu asks too: the desktop's way out.
    Button(w, root, {.name = "BtnQuit", .anchor = {0.5f, 0}, .offset = {0, 520}, .size = {600, 120},
                     .caption = engine::Tr("退出游戏"), .style = ButtonStyle::Secondary, .icon = "Images/UI/Icon/close",
                     .shortcutKey = "Escape", .onClick = Call(ctl, &game::MenuSceneManager::BtnQuit)});
  });
}

}  // namespace content
