// The run's UI templates: the two flying icons, the end panel (won and lost
// variants, this run's figures, the plane's picture, doubling, again, back)
// and the pause panel (go on, again, back). Each panel is a full-canvas
// window with a dimmed backdrop, so the run's own controls beneath it (the
// pause button above all) cannot be reached while it is open.
#include <string>

#include "content/GameScenePieces.h"
#include "content/Kit.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Translate.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "game/Scene/MainGame/EndPanelFeedback.h"
#include "game/Scene/MainGame/EndPanelManager.h"
#include "game/Scene/MainGame/PausePanelManager.h"
#include "game/Scene/MainGame/RunHintManager.h"
#include "game/Scene/MainGame/UIShanDianManager.h"
#include "game/Scene/MainGame/UIStarManager.h"

namespace content::gamescene {

namespace {

using namespace kit;

// Registers one picture that flies over the run. The two icons differ only in the behaviour
// `Flyer`, the name and the picture, so one builder serves both.
template <class Flyer>
void RegisterFlyingIcon(World& world, const std::string& name, const std::string& picture) {
  // The name ends the template's path and also names the object: "UIStar" is registered as
  // "Prefabs/UI/GameScene/UIStar". The lambda must capture by copy, because it runs after this
  // function has returned and the caller's temporary strings are gone.
  world.RegisterTemplate("Prefabs/UI/GameScene/" + name, [=](World& w, GameObject* parent) -> GameObject& {
    GameObject& o = w.CreateUiObject(name, parent, {84, 84});
    auto& img = o.AddComponent<engine::Image>();
    img.sprite = w.resources().LoadSprite(picture);
    // An icon may pass over the run's controls, so it must let pointers through to them.
    img.raycastTarget = false;
    o.AddComponent<Flyer>();
    return o;
  });
}

// A row of the result: caption on the left, the figure on the right.
struct ResultRowDef {
  std::string name;
  std::string caption;
  std::string valueName;
  // Canvas pixels from the panel's top edge, negative downwards. The end panel's rows sit at -690,
  // -802 and -914: steps of 112 for a height of 96 leave gaps of 16.
  float y = 0;
  std::string icon;  // optional
};
// Returns the figure.
engine::Ref<engine::Text> ResultRow(World& w, GameObject& panel, const ResultRowDef& def) {
  GameObject& row = Box(w, panel, {.name = def.name, .anchor = {0.5f, 1}, .offset = {0, def.y}, .size = {780, 96},
                                   .raycastTarget = false});
  // An empty icon path means no picture, and the caption below then moves to the left to fill the
  // space.
  if (!def.icon.empty())
    Icon(w, row, {.name = "Icon", .sprite = def.icon, .anchor = {0, 0.5f}, .offset = {60, 0}, .size = {64, 64}});
  // With a picture, 64 pixels wide around x 60, the icon ends at 92 and the caption starts 16
  // further on, at 108. Without one the caption starts at 40, the same margin as the figure has on
  // the right.
  const float captionLeft = def.icon.empty() ? 40 : 108;
  Label(w, row, {.name = "Caption", .text = def.caption, .anchor = {0, 0.5f}, .offset = {captionLeft, 0},
                 .size = {300, 80}, .pivot = {0, 0.5f}, .style = {.align = engine::TextAlign::Left, .wrap = false}});
  // Pivot and alignment are both on the right, so a growing number extends to the left and its
  // last digit stays in place. The "0" shows until the end panel's behaviour writes the real
  // figure through the returned reference.
  return Label(w, row, {.name = def.valueName, .text = "0", .anchor = {1, 0.5f}, .offset = {-40, 0}, .size = {340, 80},
                        .pivot = {1, 0.5f},
                        .style = {.size = kButtonSize, .color = kTheme, .align = engine::TextAlign::Right,
                                  .bold = true, .wrap = false}})
      .GetRef<engine::Text>();
}

// Won or lost: a big picture and a heading, shown one at a time.
struct VerdictDef {
  std::string name;
  std::string picture;
  std::string heading;
  std::string line;
  // The won verdict overrides this with gold; the lost one keeps the default.
  Color headingColor = kTextDark;
};
// Both verdicts are built at the same place, 210 below the panel's top, so they would cover each
// other if both were active. The offsets of the picture, heading and line count from the top of
// this group, not of the panel.
GameObject& Verdict(World& w, GameObject& panel, const VerdictDef& def) {
  GameObject& v = Group(w, panel, {.name = def.name, .anchor = {0.5f, 1}, .offset = {0, -210}, .size = {840, 360}});
  Icon(w, v, {.name = "Icon", .sprite = def.picture, .anchor = {0.5f, 1}, .offset = {0, -80}, .size = {160, 160}});
  Label(w, v, {.name = "Title", .text = def.heading, .anchor = {0.5f, 1}, .offset = {0, -215}, .size = {820, 80},
               .style = {.size = kHeadingSize, .color = def.headingColor, .bold = true, .wrap = false}});
  Label(w, v, {.name = "Line", .text = def.line, .anchor = {0.5f, 1}, .offset = {0, -295}, .size = {820, 60},
               .style = {.size = kCaptionSize, .color = kMuted, .wrap = false}});
  v.SetActive(false);  // the panel shows the one that fits the run
  return v;
}

// The "new best" ribbon beside the plane's picture; shown only for a run
// that went further than the plane ever had.
GameObject& NewBestRibbon(World& w, GameObject& panel) {
  // The plane's picture is 180 wide around x 0 and so ends at 90. The ribbon, 300 wide around 265,
  // starts at 115 and stays clear of it. The star balance mirrors this at -265.
  GameObject& r = Icon(w, panel, {.name = "newBestRibbon", .sprite = "Images/UI/ribbon", .anchor = {0.5f, 1},
                                  .offset = {265, -530}, .size = {300, 100}});
  Label(w, r, {.name = "Text", .text = engine::Tr("新纪录"), .offset = {0, 6}, .size = {200, 70},
               .style = {.size = kButtonSize, .bold = true, .wrap = false}});
  r.SetActive(false);
  return r;
}

// The wallet's stars, on the other side of the plane's picture: where the
// doubled stars fly to.
GameObject& StarBalance(World& w, GameObject& panel) {
  GameObject& b = Box(w, panel, {.name = "balance", .anchor = {0.5f, 1}, .offset = {-265, -530}, .size = {250, 140},
                                 .raycastTarget = false});
  Label(w, b, {.name = "Caption", .text = engine::Tr("我的星星"), .anchor = {0.5f, 1}, .offset = {0, -32},
               .size = {230, 44}, .style = {.size = kCaptionSize, .color = kMuted, .wrap = false}});
  // Picture and number both hang from their left edge: the star covers x 24 to 80, the number 92
  // to 232 in a box 250 wide.
  Icon(w, b, {.name = "Icon", .sprite = "Images/UI/Icon/star", .anchor = {0, 0}, .offset = {24, 46}, .size = {56, 56},
              .pivot = {0, 0.5f}});
  // BuildEndPanel finds this label by its name, so the two spellings must stay the same.
  Label(w, b, {.name = "textBalance", .text = "0", .anchor = {0, 0}, .offset = {92, 46}, .size = {140, 64},
               .pivot = {0, 0.5f},
               .style = {.size = kButtonSize, .color = kGoldDeep, .align = engine::TextAlign::Left, .bold = true,
                         .wrap = false}});
  // Hidden from the start. BuildEndPanel looks up the label inside it after this, so that lookup
  // works on a hidden box.
  b.SetActive(false);
  return b;
}

using End = game::EndPanelManager;

// The end panel's buttons: doubling with its note, again and back.
void EndPanelButtons(World& w, GameObject& panel, End& end, game::EndPanelFeedback& moments) {
  // The buttons' actions reach the panel's controller through this handle, so the component has to
  // exist before they are built.
  auto ref = end.ref<End>();
  GameObject& fanBei = Button(w, panel, {.name = "BtnFanBei", .anchor = {0.5f, 1}, .offset = {0, -1064},
                                         .size = {620, 120}, .caption = engine::Tr("星星翻倍"),
                                         .style = ButtonStyle::Confirm, .icon = "Images/UI/Icon/video",
                                         .onClick = Call(ref, &End::BtnFanBei)});
  // The feedback gets this button as one end of the stars' flight; the balance box is the other.
  moments.flyFrom = fanBei.ref();
  Label(w, panel, {.name = "FanBeiTip", .text = engine::Tr("用一个广告点，把本次的星星再领一份"), .anchor = {0.5f, 1},
                   .offset = {0, -1160}, .size = {820, 50},
                   .style = {.size = kCaptionSize, .color = kMuted, .wrap = false}});
  // The focus starts here and not on the doubling button, so a stray Return asks for another
  // flight and does not use up an ad point. The two buttons, 370 wide around -200 and 200, leave
  // 30 pixels between them.
  FocusFirst(Button(w, panel, {.name = "BtnAgain", .anchor = {0.5f, 1}, .offset = {-200, -1300}, .size = {370, 120},
                               .caption = engine::Tr("再飞一次"), .icon = "Images/UI/Icon/play", .shortcutKey = "Return",
                               .onClick = Call(ref, &End::BtnAgain)}));
  Button(w, panel, {.name = "BtnBack", .anchor = {0.5f, 1}, .offset = {200, -1300}, .size = {370, 120},
                    .caption = engine::Tr("返回首页"), .style = ButtonStyle::Secondary, .icon = "Images/UI/Icon/back",
                    .shortcutKey = "Escape", .onClick = Call(ref, &End::BtnBack)});
}

// Puts two behaviours on the window's root: End receives the verdicts, the plane's picture and the
// figures, EndPanelFeedback the ribbon, the balance and the flight's start. Both verdicts, the
// ribbon and the balance leave here hidden, so the behaviours have to show what fits the run.
GameObject& BuildEndPanel(World& w, GameObject* parent) {
  GameObject& root = Window(w, parent, "EndPanel");
  auto& end = root.AddComponent<End>();
  // A little below the middle, so the run's distance and stars stay in sight above it.
  GameObject& panel = Panel(w, root, {.name = "Panel", .offset = {0, -60}, .size = {920, 1440}});

  end.winPanel = Verdict(w, panel, {.name = "winPanel", .picture = "Images/UI/Icon/trophy",
                                    .heading = engine::Tr("飞完全程，太棒了！"),
                                    .line = engine::Tr("一路风景尽收眼底，星星都收进口袋啦"), .headingColor = kGoldDeep})
                     .ref();
  end.lostPanel = Verdict(w, panel, {.name = "lostPanel", .picture = "Images/UI/Icon/cloud_rain",
                                     .heading = engine::Tr("能量耗尽，飞行结束"),
                                     .line = engine::Tr("别灰心，补足能量再出发吧")})
                      .ref();

  GameObject& plane = Icon(w, panel, {.name = "icon", .sprite = "Images/Obj/FeiJi1/feiji1", .anchor = {0.5f, 1},
                                      .offset = {0, -530}, .size = {180, 180}});
  // End gets the Image component and not just the object, so it can change the picture to another
  // plane's.
  end.icon = plane.GetRef<engine::Image>();
  // `end` is still used after this second component is added, so the code relies on a component
  // staying at its address.
  auto& moments = root.AddComponent<game::EndPanelFeedback>();
  moments.flyColor = kGoldDeep;
  moments.newBestRibbon = NewBestRibbon(w, panel).ref();
  GameObject& balance = StarBalance(w, panel);
  moments.balance = balance.ref();
  moments.textBalance = balance.FindChild("textBalance")->GetRef<engine::Text>();

  end.textBenCiLiCheng = ResultRow(w, panel, {.name = "BenCiLiCheng", .caption = engine::Tr("本次飞行"),
                                              .valueName = "textBenCiLiCheng", .y = -690,
                                              .icon = "Images/UI/Icon/distance"});
  end.textAllLiCheng = ResultRow(w, panel, {.name = "AllLiCheng", .caption = engine::Tr("累计里程"),
                                            .valueName = "textAllLiCheng", .y = -802, .icon = "Images/UI/Icon/plane"});
  end.textStarCount = ResultRow(w, panel, {.name = "StarCount", .caption = engine::Tr("获得星星"),
                                           .valueName = "textStarCount", .y = -914, .icon = "Images/UI/Icon/star"});
  // Comes last because the buttons need both behaviours: End for their actions, and `moments` to
  // receive the doubling button.
  EndPanelButtons(w, panel, end, moments);
  return root;
}

using Pause = game::PausePanelManager;

GameObject& BuildPausePanel(World& w, GameObject* parent) {
  GameObject& root = Window(w, parent, "PausePanel");
  // The component is added first, since each of the three buttons below is bound to it through
  // `ref`.
  auto ref = root.AddComponent<Pause>().ref<Pause>();
  const Vec2 size{800, 880};
  GameObject& panel = *AddTitledPanel(w, root, {.size = size, .title = engine::Tr("暂停一下")}).panel;
  Label(w, panel, {.name = "Line", .text = engine::Tr("喘口气，准备好了就继续出发"), .anchor = {0.5f, 1},
                   .offset = {0, -210}, .size = {size.x - 80, 70}, .style = {.color = kMuted, .wrap = false}});
  // Escape is also the key of the run's pause button, so the same key opens this panel and goes on
  // with the flight. Return does the same through the focus.
  FocusFirst(Button(w, panel, {.name = "BtnGoOn", .anchor = {0.5f, 1}, .offset = {0, -370}, .size = {560, 120},
                               .caption = engine::Tr("继续飞行"), .icon = "Images/UI/Icon/play", .shortcutKey = "Escape",
                               .onClick = Call(ref, &Pause::BtnGoOn)}));
  // This button and the one below have no shortcut key, unlike their counterparts on the end
  // panel: here they would give up a run still in progress.
  Button(w, panel, {.name = "BtnAgain", .anchor = {0.5f, 1}, .offset = {0, -530}, .size = {560, 120},
                    .caption = engine::Tr("重新起飞"), .style = ButtonStyle::Secondary, .icon = "Images/UI/Icon/plane",
                    .onClick = Call(ref, &Pause::BtnAgain)});
  Button(w, panel, {.name = "BtnBack", .anchor = {0.5f, 1}, .offset = {0, -690}, .size = {560, 120},
                    .caption = engine::Tr("返回首页"), .style = ButtonStyle::Secondary, .icon = "Images/UI/Icon/back",
                    .onClick = Call(ref, &Pause::BtnBack)});
  Label(w, panel, {.name = "Note", .text = engine::Tr("从这里离开，本次飞行不计入记录"), .anchor = {0.5f, 1},
                   .offset = {0, -800}, .size = {size.x - 80, 50},
                   .style = {.size = kCaptionSize, .color = kMuted, .wrap = false}});
  return root;
}

// The first-run card: how to steer, what lightning does, where the goal is.
GameObject& BuildRunHint(World& w, GameObject* parent) {
  GameObject& root = Window(w, parent, "RunHintPanel");
  // As in the pause panel, the handle must exist before the button that uses it.
  auto ref = root.AddComponent<game::RunHintManager>().ref<game::RunHintManager>();
  const Vec2 size{880, 980};
  GameObject& panel = *AddTitledPanel(w, root, {.size = size, .title = engine::Tr("飞行小贴士")}).panel;
  struct Tip {
    const char* name;
    const char* icon;
    const char* text;
  };
  // TrNoop only marks the texts for translation and leaves them as they are; Tr looks them up in
  // the loop below, each time the card is built. The 10000 in the last tip repeats kRouteLength of
  // GameScene.cpp by hand, so the two must change together.
  const Tip tips[] = {
      {"TipSteer", "Images/UI/Icon/plane", engine::TrNoop("拖动摇杆、方向键或手柄左摇杆，操控飞机")},
      {"TipEnergy", "Images/UI/Icon/energy", engine::TrNoop("吃到闪电补充能量，能量耗尽飞行就结束")},
      {"TipGoal", "Images/UI/Icon/trophy", engine::TrNoop("飞到10000里程，就是胜利")},
  };
  // The rows land at -240, -430 and -620, with 20 pixels between them. The last ends at -705 and
  // the button starts at -810, so a fourth row, reaching down to -895, would need a taller panel.
  float y = -240;
  for (const Tip& t : tips) {
    GameObject& row = Box(w, panel, {.name = t.name, .anchor = {0.5f, 1}, .offset = {0, y},
                                     .size = {size.x - 80, 170}, .raycastTarget = false});
    Icon(w, row, {.name = "Icon", .sprite = t.icon, .anchor = {0, 0.5f}, .offset = {70, 0}, .size = {96, 96}});
    // Unlike the one-line labels of the other panels, this one does not turn wrapping off: a long
    // tip or translation can break into lines within the 150 pixels of height.
    Label(w, row, {.name = "Text", .text = engine::Tr(t.text), .anchor = {0, 0.5f}, .offset = {140, 0},
                   .size = {600, 150}, .pivot = {0, 0.5f}, .style = {.align = engine::TextAlign::Left}});
    y -= 190;
  }
  // Anchored to the bottom edge, not the top like the rows, so it keeps its margin if the card's
  // height changes. Both Escape and Return on the focus dismiss the card.
  FocusFirst(Button(w, panel, {.name = "BtnOk", .anchor = {0.5f, 0}, .offset = {0, 110}, .size = {480, 120},
                               .caption = engine::Tr("知道了"), .icon = "Images/UI/Icon/play", .shortcutKey = "Escape",
                               .onClick = Call(ref, &game::RunHintManager::BtnOk)}));
  return root;
}

}  // namespace

// Hands the world the builders under their paths; a panel or icon is built only when its template
// is created. Code that creates one must use exactly these paths.
void RegisterUiTemplates(World& world) {
  world.RegisterTemplate("Prefabs/UI/GameScene/RunHintPanel", BuildRunHint);
  // The behaviour is chosen at compile time by the template argument, so another flying icon needs
  // only one more line like this.
  RegisterFlyingIcon<game::UIStarManager>(world, "UIStar", "Images/UI/Icon/star");
  RegisterFlyingIcon<game::UIShanDianManager>(world, "UIShanDian", "Images/UI/Icon/energy");
  world.RegisterTemplate("Prefabs/UI/GameScene/EndPanel", BuildEndPanel);
  world.RegisterTemplate("Prefabs/UI/GameScene/PausePanel", BuildPausePanel);
}

}  // namespace content::gamescene
