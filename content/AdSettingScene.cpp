// The settings scene: version and name, the ad point balance, the two sound
// switches, the ad controls with the service's status line, and back.
#include "content/Content.h"
#include "content/Kit.h"
#include "engine/Translate.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "game/Example/Example.h"
#include "game/Scene/AdSettingScene/AdSettingSceneManager.h"

namespace content {

namespace {

using namespace kit;
using Ctl = engine::Ref<game::AdSettingSceneManager>;
using Handler = void (game::AdSettingSceneManager::*)();

std::function<void()> Bind(Ctl ctl, Handler h) {
  return [ctl, h] {
    if (auto* c = ctl.get()) (c->*h)();
  };
}

// One half of a switch pair: the toggle picture as a button.
GameObject& Toggle(World& w, GameObject& parent, const std::string& name, bool on, Vec2 offset,
                   std::function<void()> onClick) {
  GameObject& o = w.CreateUiObject(name, &parent, {180, 90});
  engine::PlaceUi(o, {1, 0.5f}, offset, {180, 90});
  auto& img = o.AddComponent<engine::Image>();
  img.sprite = w.resources().LoadSprite(on ? "Images/UI/toggle_on" : "Images/UI/toggle_off");
  auto& b = o.AddComponent<engine::Button>();
  b.onClick = std::move(onClick);
  return o;
}

struct SwitchRow {
  GameObject* on;
  GameObject* off;
};

// A row of the sound panel: icon, caption and the switch pair in one place;
// the control shown while on calls the off handler and the other the on one.
SwitchRow Row(World& w, GameObject& panel, const std::string& rowName, float y, const std::string& icon,
              const std::string& caption, const std::string& onName, const std::string& offName,
              std::function<void()> turnOff, std::function<void()> turnOn) {
  GameObject& row = w.CreateUiObject(rowName, &panel, {880, 120});
  engine::PlaceUi(row, {0.5f, 0.5f}, {0, y}, {880, 120});
  Icon(w, row, "Icon", icon, {0, 0.5f}, {40, 0}, {72, 72});
  Label(w, row, "Text", caption, {0, 0.5f}, {260, 0}, {320, 80}, {kBodySize, kTextDark, engine::TextAlign::Left});
  GameObject& on = Toggle(w, row, onName, true, {-100, 0}, std::move(turnOff));
  GameObject& off = Toggle(w, row, offName, false, {-100, 0}, std::move(turnOn));
  return {&on, &off};
}

}  // namespace

void RegisterAdSettingScene(World& world) {
  world.RegisterScene("AdSettingScene", [](World& w) {
    GameObject& root = Canvas(w, "GameCanvas");
    auto& mgr = root.AddComponent<game::AdSettingSceneManager>();
    auto& ad = root.AddComponent<game::Example>();
    Ctl ctl = mgr.ref<game::AdSettingSceneManager>();
    Background(w, root, "Images/UI/Bg/settings");

    Label(w, root, "Title", engine::Tr("设置"), {0.5f, 1}, {0, -150}, {900, 120},
          {kTitleSize, kWhite, engine::TextAlign::Center, true, true});

    // About the game.
    GameObject& about = Panel(w, root, "AboutPanel", {0.5f, 0}, {0, 1530}, {960, 230});
    LabelStyle line{kBodySize, kTextDark, engine::TextAlign::Left};
    mgr.textBanBen = Label(w, about, "textBanBen", "", {0.5f, 0.5f}, {0, 45}, {880, 70}, line).GetRef<engine::Text>();
    mgr.textAppName = Label(w, about, "textAppName", "", {0.5f, 0.5f}, {0, -45}, {880, 70}, line).GetRef<engine::Text>();

    // The ad point balance.
    GameObject& points = Panel(w, root, "AdPointPanel", {0.5f, 0}, {0, 1300}, {960, 170});
    Icon(w, points, "Icon", "Images/UI/Icon/video", {0, 0.5f}, {90, 0}, {96, 96});
    Label(w, points, "Text", engine::Tr("广告点数"), {0, 0.5f}, {330, 0}, {300, 80}, line);
    mgr.textGuangGaoDian = Label(w, points, "textGuangGaoDian", "0", {1, 0.5f}, {-200, 0}, {300, 100},
                                 {kHudSize, kTheme, engine::TextAlign::Right, true})
                               .GetRef<engine::Text>();

    // The sound switches.
    GameObject& sound = Panel(w, root, "SoundPanel", {0.5f, 0}, {0, 1030}, {960, 300});
    SwitchRow fx = Row(w, sound, "YinXiaoRow", 70, "Images/UI/Icon/sound_on", engine::Tr("音效"), "btnYinXiaoOn", "btnYinXiaoOff",
                       Bind(ctl, &game::AdSettingSceneManager::BtnYinXiaoOffClick),
                       Bind(ctl, &game::AdSettingSceneManager::BtnYinXiaoOnClick));
    Box(w, sound, "Divider", {0.5f, 0.5f}, {0, 0}, {880, 4}, kThemeLight, 2);
    SwitchRow music = Row(w, sound, "BgmRow", -70, "Images/UI/Icon/music_on", engine::Tr("音乐"), "btnBgMOn", "btnBgMOff",
                          Bind(ctl, &game::AdSettingSceneManager::BtnBgmOffClick),
                          Bind(ctl, &game::AdSettingSceneManager::BtnBgmoOnClick));
    mgr.btnYinXiaoOn = fx.on->ref();
    mgr.btnYinXiaoOff = fx.off->ref();
    mgr.btnBgMOn = music.on->ref();
    mgr.btnBgMOff = music.off->ref();
    fx.off->SetActive(false);  // InitView sets both pairs from the settings file
    music.off->SetActive(false);

    // The ad controls: start the service first, then watch.
    GameObject& adPanel = Panel(w, root, "AdPanel", {0.5f, 0}, {0, 690}, {960, 320});
    mgr.textBtnAd = Label(w, adPanel, "textBtnAd", engine::Tr("先启动广告服务，再看视频领取广告点数"), {0.5f, 0.5f}, {0, 85},
                          {880, 100}, {kBodySize, kTextDark})
                        .GetRef<engine::Text>();
    GameObject& off = Button(w, adPanel, "btnAdOff", {0.5f, 0.5f}, {0, -60}, {640, 120},
                             {engine::Tr("启动广告服务"), ButtonStyle::Primary, "Images/UI/Icon/video"},
                             Bind(ctl, &game::AdSettingSceneManager::ChuShiHuaAd));
    GameObject& on = Button(w, adPanel, "btnAdOn", {0.5f, 0.5f}, {0, -60}, {640, 120},
                            {engine::Tr("看视频 赚广告点数"), ButtonStyle::Confirm, "Images/UI/Icon/video"},
                            Bind(ctl, &game::AdSettingSceneManager::BtnWatchAd));
    on.SetActive(false);
    mgr.btnAdOff = off.ref();
    mgr.btnAdOn = on.ref();

    // The service's status line.
    GameObject& status = Box(w, root, "StatusPanel", {0.5f, 0}, {0, 450}, {960, 110}, kPaper, kChipRadius, true);
    ad.information = Label(w, status, "information", engine::Tr("广告服务未启动"), {0.5f, 0.5f}, {0, 0}, {920, 100},
                           {kCaptionSize, kMuted})
                         .GetRef<engine::Text>();

    Button(w, root, "BtnBack", {0.5f, 0}, {0, 230}, {480, 120},
           {engine::Tr("返回"), ButtonStyle::Secondary, "Images/UI/Icon/back", "Escape"},
           Bind(ctl, &game::AdSettingSceneManager::BtnBack));
  });
}

}  // namespace content
