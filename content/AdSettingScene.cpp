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
using Mgr = game::AdSettingSceneManager;
using Prefs = game::PreferencesManager;

// One half of a switch pair: the toggle picture as a button, its right edge
// 10 pixels in from the row's.
GameObject& Toggle(World& w, GameObject& parent, const std::string& name, bool on, std::function<void()> onClick) {
  // Anchor and pivot are both the middle of the right side, so the offset places the right edge:
  // in an 880 wide row the picture covers 690 to 870. Both halves of a pair land on this same
  // spot, which is why one of them has to be inactive.
  GameObject& o = Group(w, parent, {.name = name, .anchor = {1, 0.5f}, .offset = {-10, 0}, .size = {180, 90},
                                    .pivot = {1, 0.5f}});
  auto& img = o.AddComponent<engine::Image>();
  img.sprite = w.resources().LoadSprite(on ? "Images/UI/toggle_on" : "Images/UI/toggle_off");
  auto& b = o.AddComponent<engine::Button>();
  b.onClick = std::move(onClick);
  // Half of the 90 pixel height above; change the two together.
  b.focusRadius = 45;  // the ring follows the pill
  return o;
}

// A row of the sound panel, 880 x 110 at `y`: its icon and caption.
struct RowDef {
  std::string name;
  // Offset of the row's middle from the panel's middle. Rows stand at 165, 55, -55 and -165, a
  // step equal to their height of 110, so the dividers at 110, 0 and -110 fall on the edges they
  // share.
  float y = 0;
  std::string icon;
  std::string caption;
  // The caption starts 100 from the row's left, so the default ends at 520, clear of a toggle that
  // starts at 690.
  float captionWidth = 420;
};
// Builds only the left part that switch rows and the language row have in common. The caller adds
// its own controls to the returned row, placed from the right edge.
GameObject& RowStart(World& w, GameObject& panel, const RowDef& def) {
  GameObject& row = Group(w, panel, {.name = def.name, .offset = {0, def.y}, .size = {880, 110}});
  Icon(w, row, {.name = "Icon", .sprite = def.icon, .anchor = {0, 0.5f}, .offset = {40, 0}, .size = {72, 72}});
  Label(w, row, {.name = "Text", .text = def.caption, .anchor = {0, 0.5f}, .offset = {100, 0},
                 .size = {def.captionWidth, 80}, .pivot = {0, 0.5f}, .style = {.align = engine::TextAlign::Left}});
  return row;
}

// A row with a switch pair: the control shown while on calls `turnOff`, the
// other `turnOn`.
struct SwitchRowDef {
  RowDef row;
  std::string onName, offName;
  std::function<void()> turnOff, turnOn;
};
// Plain pointers for use while the scene is being built. Whatever is kept longer is stored through
// ref().
struct SwitchRow {
  GameObject* on;
  GameObject* off;
};
// Neither half is hidden here, and the row does not know the current setting. The caller must
// deactivate one half and pass refs of both to the component that switches them.
SwitchRow AddSwitchRow(World& w, GameObject& panel, const SwitchRowDef& def) {
  GameObject& row = RowStart(w, panel, def.row);
  GameObject& on = Toggle(w, row, def.onName, true, def.turnOff);
  GameObject& off = Toggle(w, row, def.offName, false, def.turnOn);
  return {&on, &off};
}

// The radius is half the height of 4, which rounds the ends fully.
void Divider(World& w, GameObject& panel, float y) {
  Box(w, panel, {.name = "Divider", .offset = {0, y}, .size = {880, 4}, .color = kThemeLight, .radius = 2});
}

// Each language named in itself, so that a player who reads only one finds it.
void LanguageRow(World& w, GameObject& sound, engine::Ref<Prefs> p) {
  // The caption is narrowed to 200, ending at 300, because the first language button already
  // starts at 480; the default width would run to 520 and under it.
  GameObject& lang = RowStart(w, sound, {.name = "LanguageRow", .y = -165, .icon = "Images/UI/Icon/language",
                                         .caption = engine::Tr("语言"), .captionWidth = 200});
  // Read once, during the build: the Primary style marks the language in use at that moment, and
  // with a code other than zh or en both buttons are Secondary.
  const std::string spoken = engine::translate::CurrentLanguage();
  struct Choice {
    const char* code;
    const char* name;
    const char* control;
    float right;  // the button's right edge from the row's
  };
  // Right edges 200 apart leave a gap of 10 between buttons 190 wide: they cover 480 to 670 and
  // 680 to 870 of the row.
  for (const Choice& c : {Choice{"zh", "中文", "BtnLanguageZh", -210}, Choice{"en", "English", "BtnLanguageEn", -10}}) {
    // The click handler outlives this loop, so it captures its own string and not the loop's
    // reference, whose array is gone after the last pass.
    std::string code = c.code;
    Button(w, lang, {.name = c.control, .anchor = {1, 0.5f}, .offset = {c.right, 0}, .size = {190, 84},
                     .pivot = {1, 0.5f}, .caption = c.name,
                     .style = spoken == code ? ButtonStyle::Primary : ButtonStyle::Secondary, .fontSize = kBodySize,
                     .onClick = [p, code] {
                       // If the ref no longer yields the component, the click does nothing.
                       if (auto* m = p.get()) m->BtnLanguage(code);
                     }});
  }
}

// The sound switches, then the game's own preferences.
void BuildSoundPanel(World& w, GameObject& root, Mgr& mgr, Prefs& prefs) {
  // Panels are placed by fixed offsets from the canvas's bottom edge. This one reaches from 810 to
  // 1270, between the ad panel's top at 775 and the point panel's bottom at 1300, so a further row
  // means moving its neighbours too.
  GameObject& sound = Panel(w, root, {.name = "SoundPanel", .anchor = {0.5f, 0}, .offset = {0, 1040},
                                      .size = {960, 460}});
  // Handlers stay with the buttons after this function returns, so they are given a ref and not
  // the plain reference.
  engine::Ref<Mgr> ctl = mgr.ref<Mgr>();
  SwitchRow fx = AddSwitchRow(w, sound, {.row = {.name = "YinXiaoRow", .y = 165, .icon = "Images/UI/Icon/sound_on",
                                                 .caption = engine::Tr("音效")},
                                         .onName = "btnYinXiaoOn",
                                         .offName = "btnYinXiaoOff", .turnOff = Call(ctl, &Mgr::BtnYinXiaoOffClick),
                                         .turnOn = Call(ctl, &Mgr::BtnYinXiaoOnClick)});
  Divider(w, sound, 110);
  SwitchRow music = AddSwitchRow(w, sound, {.row = {.name = "BgmRow", .y = 55, .icon = "Images/UI/Icon/music_on",
                                                    .caption = engine::Tr("音乐")},
                                            .onName = "btnBgMOn", .offName = "btnBgMOff",
                                            .turnOff = Call(ctl, &Mgr::BtnBgmOffClick),
                                            .turnOn = Call(ctl, &Mgr::BtnBgmoOnClick)});
  // The manager needs both halves of each pair, the hidden one included, to be able to swap them.
  mgr.btnYinXiaoOn = fx.on->ref();
  mgr.btnYinXiaoOff = fx.off->ref();
  mgr.btnBgMOn = music.on->ref();
  mgr.btnBgMOff = music.off->ref();
  fx.off->SetActive(false);  // InitView sets both pairs from the settings file
  music.off->SetActive(false);

  Divider(w, sound, 0);
  // Reduce motion and language go to the preferences component, while the two sound pairs above go
  // to the scene's manager.
  engine::Ref<Prefs> p = prefs.ref<Prefs>();
  SwitchRow calm = AddSwitchRow(w, sound, {.row = {.name = "ReduceMotionRow", .y = -55, .icon = "Images/UI/Icon/motion",
                                                   .caption = engine::Tr("减少晃动")},
                                           .onName = "btnReduceMotionOn",
                                           .offName = "btnReduceMotionOff",
                                           .turnOff = Call(p, &Prefs::BtnReduceMotionOffClick),
                                           .turnOn = Call(p, &Prefs::BtnReduceMotionOnClick)});
  prefs.btnReduceMotionOn = calm.on->ref();
  prefs.btnReduceMotionOff = calm.off->ref();
  // The opposite half from the sound pairs: until InitView runs, sound and music appear on and
  // reduce motion appears off.
  calm.on->SetActive(false);  // InitView shows the one the preferences hold
  Divider(w, sound, -110);
  LanguageRow(w, sound, p);
}

// About the game, and the ad point balance.
void BuildAboutPanels(World& w, GameObject& root, Mgr& mgr) {
  GameObject& about = Panel(w, root, {.name = "AboutPanel", .anchor = {0.5f, 0}, .offset = {0, 1580},
                                      .size = {960, 180}});
  const LabelStyle line{.align = engine::TextAlign::Left};
  // Both lines are created without text, and the manager receives refs to them.
  mgr.textBanBen = Label(w, about, {.name = "textBanBen", .offset = {0, 38}, .size = {880, 64}, .style = line})
                       .GetRef<engine::Text>();
  mgr.textAppName = Label(w, about, {.name = "textAppName", .offset = {0, -38}, .size = {880, 64}, .style = line})
                        .GetRef<engine::Text>();

  GameObject& points = Panel(w, root, {.name = "AdPointPanel", .anchor = {0.5f, 0}, .offset = {0, 1375},
                                       .size = {960, 150}});
  Icon(w, points, {.name = "Icon", .sprite = "Images/UI/Icon/video", .anchor = {0, 0.5f}, .offset = {90, 0},
                   .size = {96, 96}});
  Label(w, points, {.name = "Text", .text = engine::Tr("广告点数"), .anchor = {0, 0.5f}, .offset = {180, 0},
                    .size = {300, 80}, .pivot = {0, 0.5f}, .style = line});
  // Anchored, pivoted and aligned to the right, so the number keeps its right edge 50 from the
  // panel's side and grows leftwards as digits are added.
  mgr.textGuangGaoDian =
      Label(w, points, {.name = "textGuangGaoDian", .text = "0", .anchor = {1, 0.5f}, .offset = {-50, 0},
                        .size = {300, 100}, .pivot = {1, 0.5f},
                        .style = {.size = kHudSize, .color = kTheme, .align = engine::TextAlign::Right, .bold = true}})
          .GetRef<engine::Text>();
}

// The ad controls: start the service first, then watch; and the service's status line.
void BuildAdControls(World& w, GameObject& root, Mgr& mgr, game::Example& ad) {
  engine::Ref<Mgr> ctl = mgr.ref<Mgr>();
  GameObject& adPanel = Panel(w, root, {.name = "AdPanel", .anchor = {0.5f, 0}, .offset = {0, 625},
                                        .size = {960, 300}});
  mgr.textBtnAd = Label(w, adPanel, {.name = "textBtnAd", .text = engine::Tr("先启动广告服务，再看视频领取广告点数"),
                                     .offset = {0, 80}, .size = {880, 100}})
                      .GetRef<engine::Text>();
  // As with the switches, the name tells the state in which the button is shown, not what it does:
  // btnAdOff starts the service, btnAdOn plays the video. They share one place and size, so only
  // one may be active.
  GameObject& off = Button(w, adPanel, {.name = "btnAdOff", .offset = {0, -60}, .size = {640, 120},
                                        .caption = engine::Tr("启动广告服务"), .icon = "Images/UI/Icon/video",
                                        .onClick = Call(ctl, &Mgr::ChuShiHuaAd)});
  GameObject& on = Button(w, adPanel, {.name = "btnAdOn", .offset = {0, -60}, .size = {640, 120},
                                       .caption = engine::Tr("看视频 赚广告点数"), .style = ButtonStyle::Confirm,
                                       .icon = "Images/UI/Icon/video", .onClick = Call(ctl, &Mgr::BtnWatchAd)});
  // The scene opens with the start button. Nothing in this function swaps the two; the manager
  // gets refs to both.
  on.SetActive(false);
  mgr.btnAdOff = off.ref();
  mgr.btnAdOn = on.ref();

  GameObject& status = Box(w, root, {.name = "StatusPanel", .anchor = {0.5f, 0}, .offset = {0, 395},
                                     .size = {960, 110}, .color = kPaper, .radius = kChipRadius, .shadow = true});
  // This text belongs to the Example component, not to the manager, which has its own hint in
  // textBtnAd.
  ad.information = Label(w, status, {.name = "information", .text = engine::Tr("广告服务未启动"), .size = {920, 100},
                                     .style = {.size = kCaptionSize, .color = kMuted}})
                       .GetRef<engine::Text>();
}

// The three components are added to the root before any panel is built, because the panel builders
// write refs into their fields and bind clicks to their methods.
void BuildSettings(World& w) {
  GameObject& root = Canvas(w, "GameCanvas");
  auto& mgr = root.AddComponent<Mgr>();
  auto& ad = root.AddComponent<game::Example>();
  auto& prefs = root.AddComponent<Prefs>();
  Background(w, root, "Images/UI/Bg/settings");
  Label(w, root, {.name = "Title", .text = engine::Tr("设置"), .anchor = {0.5f, 1}, .offset = {0, -150},
                  .size = {900, 120}, .style = {.size = kTitleSize, .color = kWhite, .bold = true, .shadow = true}});
  BuildAboutPanels(w, root, mgr);
  BuildSoundPanel(w, root, mgr, prefs);
  BuildAdControls(w, root, mgr, ad);
  Button(w, root, {.name = "BtnBack", .anchor = {0.5f, 0}, .offset = {0, 205}, .size = {480, 120},
                   .caption = engine::Tr("返回"), .style = ButtonStyle::Secondary, .icon = "Images/UI/Icon/back",
                   .shortcutKey = "Escape", .onClick = Call(mgr.ref<Mgr>(), &Mgr::BtnBack)});
}

}  // namespace

// Passes the builder itself, not a finished scene, so the texts and the marked language are looked
// up when BuildSettings runs, not at registration.
void RegisterAdSettingScene(World& world) { world.RegisterScene("AdSettingScene", BuildSettings); }

}  // namespace content
