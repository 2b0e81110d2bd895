// The settings scene: version and name, the ad point balance, the two sound
// switches, the language and reduce motion, the ad controls with the
// service's status line, and back.
#include "content/Content.h"
#include "content/Kit.h"
#include "engine/Translate.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "game/Example/Example.h"
#include "game/Scene/AdSettingScene/AdSettingSceneManager.h"
#include "game/Scene/AdSettingScene/PreferencesManager.h"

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
  b.focusRadius = 45;  // the ring follows the pill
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
  GameObject& row = w.CreateUiObject(rowName, &panel, {880, 110});
  engine::PlaceUi(row, {0.5f, 0.5f}, {0, y}, {880, 110});
  Icon(w, row, "Icon", icon, {0, 0.5f}, {40, 0}, {72, 72});
  Label(w, row, "Text", caption, {0, 0.5f}, {310, 0}, {420, 80}, {kBodySize, kTextDark, engine::TextAlign::Left});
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
    auto& prefs = root.AddComponent<game::PreferencesManager>();
    Ctl ctl = mgr.ref<game::AdSettingSceneManager>();
    Background(w, root, "Images/UI/Bg/settings");

    Label(w, root, "Title", engine::Tr("设置"), {0.5f, 1}, {0, -150}, {900, 120},
          {kTitleSize, kWhite, engine::TextAlign::Center, true, true});

    // About the game.
    GameObject& about = Panel(w, root, "AboutPanel", {0.5f, 0}, {0, 1580}, {960, 180});
    LabelStyle line{kBodySize, kTextDark, engine::TextAlign::Left};
    mgr.textBanBen = Label(w, about, "textBanBen", "", {0.5f, 0.5f}, {0, 38}, {880, 64}, line).GetRef<engine::Text>();
    mgr.textAppName = Label(w, about, "textAppName", "", {0.5f, 0.5f}, {0, -38}, {880, 64}, line).GetRef<engine::Text>();

    // The ad point balance.
    GameObject& points = Panel(w, root, "AdPointPanel", {0.5f, 0}, {0, 1375}, {960, 150});
    Icon(w, points, "Icon", "Images/UI/Icon/video", {0, 0.5f}, {90, 0}, {96, 96});
    Label(w, points, "Text", engine::Tr("广告点数"), {0, 0.5f}, {330, 0}, {300, 80}, line);
    mgr.textGuangGaoDian = Label(w, points, "textGuangGaoDian", "0", {1, 0.5f}, {-200, 0}, {300, 100},
                                 {kHudSize, kTheme, engine::TextAlign::Right, true})
                               .GetRef<engine::Text>();

    // The sound switches, then the game's own preferences.
    GameObject& sound = Panel(w, root, "SoundPanel", {0.5f, 0}, {0, 1040}, {960, 460});
    SwitchRow fx = Row(w, sound, "YinXiaoRow", 165, "Images/UI/Icon/sound_on", engine::Tr("音效"), "btnYinXiaoOn", "btnYinXiaoOff",
                       Bind(ctl, &game::AdSettingSceneManager::BtnYinXiaoOffClick),
                       Bind(ctl, &game::AdSettingSceneManager::BtnYinXiaoOnClick));
    Box(w, sound, "Divider", {0.5f, 0.5f}, {0, 110}, {880, 4}, kThemeLight, 2);
    SwitchRow music = Row(w, sound, "BgmRow", 55, "Images/UI/Icon/music_on", engine::Tr("音乐"), "btnBgMOn", "btnBgMOff",
                          Bind(ctl, &game::AdSettingSceneManager::BtnBgmOffClick),
                          Bind(ctl, &game::AdSettingSceneManager::BtnBgmoOnClick));
    mgr.btnYinXiaoOn = fx.on->ref();
    mgr.btnYinXiaoOff = fx.off->ref();
    mgr.btnBgMOn = music.on->ref();
    mgr.btnBgMOff = music.off->ref();
    fx.off->SetActive(false);  // InitView sets both pairs from the settings file
    music.off->SetActive(false);

    Box(w, sound, "Divider", {0.5f, 0.5f}, {0, 0}, {880, 4}, kThemeLight, 2);
    using Prefs = game::PreferencesManager;
    engine::Ref<Prefs> p = prefs.ref<Prefs>();
    auto bindPrefs = [p](void (Prefs::*h)()) {
      return [p, h] {
        if (auto* c = p.get()) (c->*h)();
      };
    };
    SwitchRow calm = Row(w, sound, "ReduceMotionRow", -55, "Images/UI/Icon/motion", engine::Tr("减少晃动"),
                         "btnReduceMotionOn", "btnReduceMotionOff", bindPrefs(&Prefs::BtnReduceMotionOffClick),
                         bindPrefs(&Prefs::BtnReduceMotionOnClick));
    prefs.btnReduceMotionOn = calm.on->ref();
    prefs.btnReduceMotionOff = calm.off->ref();
    calm.on->SetActive(false);  // InitView shows the one the preferences hold
    Box(w, sound, "Divider", {0.5f, 0.5f}, {0, -110}, {880, 4}, kThemeLight, 2);
    // Each language named in itself, so that a player who reads only one finds it.
    GameObject& lang = w.CreateUiObject("LanguageRow", &sound, {880, 110});
    engine::PlaceUi(lang, {0.5f, 0.5f}, {0, -165}, {880, 110});
    Icon(w, lang, "Icon", "Images/UI/Icon/language", {0, 0.5f}, {40, 0}, {72, 72});
    Label(w, lang, "Text", engine::Tr("语言"), {0, 0.5f}, {200, 0}, {200, 80},
          {kBodySize, kTextDark, engine::TextAlign::Left});
    const std::string spoken = engine::translate::CurrentLanguage();
    struct Choice {
      const char* code;
      const char* name;
      const char* control;
      float x;
    };
    for (const Choice& c : {Choice{"zh", "中文", "BtnLanguageZh", -305}, Choice{"en", "English", "BtnLanguageEn", -105}}) {
      std::string code = c.code;
      Button(w, lang, c.control, {1, 0.5f}, {c.x, 0}, {190, 84},
             {c.name, spoken == code ? ButtonStyle::Primary : ButtonStyle::Secondary, "", "", kBodySize}, [p, code] {
               if (auto* m = p.get()) m->BtnLanguage(code);
             });
    }

    // The ad controls: start the service first, then watch.
    GameObject& adPanel = Panel(w, root, "AdPanel", {0.5f, 0}, {0, 625}, {960, 300});
    mgr.textBtnAd = Label(w, adPanel, "textBtnAd", engine::Tr("先启动广告服务，再看视频领取广告点数"), {0.5f, 0.5f}, {0, 80},
                          {880, 100}, {kBodySize, kTextDark})
                        .GetRef<engine::Text>();
    GameObject& off = Button(w, adPanel, "btnAdOff", {0.5f, 0.5f}, {0, -60}, {640, 120},
                             {.caption = engine::Tr("启动广告服务"), .style = ButtonStyle::Primary, .icon = "Images/UI/Icon/video"},
                             Bind(ctl, &game::AdSettingSceneManager::ChuShiHuaAd));
    GameObject& on = Button(w, adPanel, "btnAdOn", {0.5f, 0.5f}, {0, -60}, {640, 120},
                            {.caption = engine::Tr("看视频 赚广告点数"), .style = ButtonStyle::Confirm, .icon = "Images/UI/Icon/video"},
                            Bind(ctl, &game::AdSettingSceneManager::BtnWatchAd));
    on.SetActive(false);
    mgr.btnAdOff = off.ref();
    mgr.btnAdOn = on.ref();

    // The service's status line.
    GameObject& status = Box(w, root, "StatusPanel", {0.5f, 0}, {0, 395}, {960, 110}, kPaper, kChipRadius, true);
    ad.information = Label(w, status, "information", engine::Tr("广告服务未启动"), {0.5f, 0.5f}, {0, 0}, {920, 100},
                           {kCaptionSize, kMuted})
                         .GetRef<engine::Text>();

    Button(w, root, "BtnBack", {0.5f, 0}, {0, 205}, {480, 120},
           {engine::Tr("返回"), ButtonStyle::Secondary, "Images/UI/Icon/back", "Escape"},
           Bind(ctl, &game::AdSettingSceneManager::BtnBack));
  });
}

}  // namespace content
