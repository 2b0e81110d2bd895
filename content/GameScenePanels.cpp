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
#include "engine/Translate.h"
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

constexpr Vec2 kCanvasSize{engine::kCanvasWidth, engine::kCanvasHeight};

GameObject& Window(World& w, GameObject* parent, const std::string& name) {
  GameObject& root = w.CreateUiObject(name, parent, kCanvasSize);
  root.SetLocalPosition({0, 0, 0});
  Backdrop(w, root);
  return root;
}

template <class Flyer>
void RegisterFlyingIcon(World& world, const std::string& name, const std::string& picture) {
  world.RegisterTemplate("Prefabs/UI/GameScene/" + name, [=](World& w, GameObject* parent) -> GameObject& {
    GameObject& o = w.CreateUiObject(name, parent, {84, 84});
    auto& img = o.AddComponent<engine::Image>();
    img.sprite = w.resources().LoadSprite(picture);
    img.raycastTarget = false;
    o.AddComponent<Flyer>();
    return o;
  });
}

// A row of the result: caption on the left, the figure on the right.
GameObject& ResultRow(World& w, GameObject& panel, const std::string& rowName, const std::string& caption,
                      const std::string& valueName, float y, const std::string& iconPath) {
  GameObject& row = Box(w, panel, rowName, {0.5f, 1}, {0, y}, {780, 96}, kPaperShade, kRowRadius);
  row.GetComponent<engine::Image>()->raycastTarget = false;
  if (!iconPath.empty()) Icon(w, row, "Icon", iconPath, {0, 0.5f}, {60, 0}, {64, 64});
  const float captionLeft = iconPath.empty() ? 40 : 108;
  Label(w, row, "Caption", caption, {0, 0.5f}, {captionLeft + 150, 0}, {300, 80},
        {kBodySize, kTextDark, engine::TextAlign::Left, false, false, false});
  Label(w, row, valueName, "0", {1, 0.5f}, {-40 - 170, 0}, {340, 80},
        {kButtonSize, kTheme, engine::TextAlign::Right, true, false, false});
  return row;
}

// Won or lost: a big picture and a heading, shown one at a time.
GameObject& Verdict(World& w, GameObject& panel, const std::string& name, const std::string& picture,
                    const std::string& heading, const std::string& line, Color headingColor) {
  GameObject& v = w.CreateUiObject(name, &panel, {840, 360});
  engine::PlaceUi(v, {0.5f, 1}, {0, -210}, {840, 360});
  Icon(w, v, "Icon", picture, {0.5f, 1}, {0, -80}, {160, 160});
  Label(w, v, "Title", heading, {0.5f, 1}, {0, -215}, {820, 80},
        {kHeadingSize, headingColor, engine::TextAlign::Center, true, false, false});
  Label(w, v, "Line", line, {0.5f, 1}, {0, -295}, {820, 60},
        {kCaptionSize, kMuted, engine::TextAlign::Center, false, false, false});
  v.SetActive(false);  // the panel shows the one that fits the run
  return v;
}

// The "new best" ribbon beside the plane's picture; shown only for a run
// that went further than the plane ever had.
GameObject& NewBestRibbon(World& w, GameObject& panel) {
  GameObject& r = Icon(w, panel, "newBestRibbon", "Images/UI/ribbon", {0.5f, 1}, {265, -530}, {300, 100});
  r.GetComponent<engine::Image>()->raycastTarget = false;
  Label(w, r, "Text", engine::Tr("新纪录"), {0.5f, 0.5f}, {0, 6}, {200, 70},
        {kButtonSize, kTextDark, engine::TextAlign::Center, true, false, false});
  r.SetActive(false);
  return r;
}

// The wallet's stars, on the other side of the plane's picture: where the
// doubled stars fly to.
GameObject& StarBalance(World& w, GameObject& panel) {
  GameObject& b = Box(w, panel, "balance", {0.5f, 1}, {-265, -530}, {250, 140}, kPaperShade, kRowRadius);
  b.GetComponent<engine::Image>()->raycastTarget = false;
  Label(w, b, "Caption", engine::Tr("我的星星"), {0.5f, 1}, {0, -32}, {230, 44},
        {kCaptionSize, kMuted, engine::TextAlign::Center, false, false, false});
  Icon(w, b, "Icon", "Images/UI/Icon/star", {0, 0}, {52, 46}, {56, 56});
  Label(w, b, "textBalance", "0", {0, 0}, {92 + 70, 46}, {140, 64},
        {kButtonSize, kGoldDeep, engine::TextAlign::Left, true, false, false});
  b.SetActive(false);
  return b;
}

void RegisterEndPanel(World& world) {
  world.RegisterTemplate("Prefabs/UI/GameScene/EndPanel", [](World& w, GameObject* parent) -> GameObject& {
    GameObject& root = Window(w, parent, "EndPanel");
    auto& end = root.AddComponent<game::EndPanelManager>();
    const Vec2 size{920, 1440};
    // A little below the middle, so the run's distance and stars stay in sight above it.
    GameObject& panel = Panel(w, root, "Panel", {0.5f, 0.5f}, {0, -60}, size);

    end.winPanel = Verdict(w, panel, "winPanel", "Images/UI/Icon/trophy", engine::Tr("飞完全程，太棒了！"),
                           engine::Tr("一路风景尽收眼底，星星都收进口袋啦"), kGoldDeep)
                       .ref();
    end.lostPanel = Verdict(w, panel, "lostPanel", "Images/UI/Icon/cloud_rain", engine::Tr("能量耗尽，飞行结束"),
                            engine::Tr("别灰心，补足能量再出发吧"), kTextDark)
                        .ref();

    GameObject& plane = Icon(w, panel, "icon", "Images/Obj/FeiJi1/feiji1", {0.5f, 1}, {0, -530}, {180, 180});
    end.icon = plane.GetRef<engine::Image>();
    auto& moments = root.AddComponent<game::EndPanelFeedback>();
    moments.flyColor = kGoldDeep;
    moments.newBestRibbon = NewBestRibbon(w, panel).ref();
    GameObject& balance = StarBalance(w, panel);
    moments.balance = balance.ref();
    moments.textBalance = balance.FindChild("textBalance")->GetRef<engine::Text>();

    end.textBenCiLiCheng =
        ResultRow(w, panel, "BenCiLiCheng", engine::Tr("本次飞行"), "textBenCiLiCheng", -690, "Images/UI/Icon/distance")
            .FindChild("textBenCiLiCheng")
            ->GetRef<engine::Text>();
    end.textAllLiCheng =
        ResultRow(w, panel, "AllLiCheng", engine::Tr("累计里程"), "textAllLiCheng", -802, "Images/UI/Icon/plane")
            .FindChild("textAllLiCheng")
            ->GetRef<engine::Text>();
    end.textStarCount = ResultRow(w, panel, "StarCount", engine::Tr("获得星星"), "textStarCount", -914, "Images/UI/Icon/star")
                            .FindChild("textStarCount")
                            ->GetRef<engine::Text>();

    auto ref = end.ref<game::EndPanelManager>();
    GameObject& fanBei = Button(w, panel, "BtnFanBei", {0.5f, 1}, {0, -1064}, {620, 120},
                                {engine::Tr("星星翻倍"), ButtonStyle::Confirm, "Images/UI/Icon/video", ""}, [ref] {
                                  if (auto* e = ref.get()) e->BtnFanBei();
                                });
    moments.flyFrom = fanBei.ref();
    Label(w, panel, "FanBeiTip", engine::Tr("用一个广告点，把本次的星星再领一份"), {0.5f, 1}, {0, -1160}, {820, 50},
          {kCaptionSize, kMuted, engine::TextAlign::Center, false, false, false});
    FocusFirst(Button(w, panel, "BtnAgain", {0.5f, 1}, {-200, -1300}, {370, 120},
                      {engine::Tr("再飞一次"), ButtonStyle::Primary, "Images/UI/Icon/play", "Return"}, [ref] {
                        if (auto* e = ref.get()) e->BtnAgain();
                      }));
    Button(w, panel, "BtnBack", {0.5f, 1}, {200, -1300}, {370, 120},
           {engine::Tr("返回首页"), ButtonStyle::Secondary, "Images/UI/Icon/back", "Escape"}, [ref] {
             if (auto* e = ref.get()) e->BtnBack();
           });
    return root;
  });
}

void RegisterPausePanel(World& world) {
  world.RegisterTemplate("Prefabs/UI/GameScene/PausePanel", [](World& w, GameObject* parent) -> GameObject& {
    GameObject& root = Window(w, parent, "PausePanel");
    auto& pause = root.AddComponent<game::PausePanelManager>();
    const Vec2 size{800, 880};
    GameObject& panel = Panel(w, root, "Panel", {0.5f, 0.5f}, {0, 0}, size);
    Box(w, panel, "TitleBar", {0.5f, 1}, {0, -70}, {size.x - 8, 132}, kTheme, kPanelRadius);
    Label(w, panel, "Title", engine::Tr("暂停一下"), {0.5f, 1}, {0, -70}, {size.x - 80, 110},
          {kHeadingSize, kWhite, engine::TextAlign::Center, true, false, false});
    Label(w, panel, "Line", engine::Tr("喘口气，准备好了就继续出发"), {0.5f, 1}, {0, -210}, {size.x - 80, 70},
          {kBodySize, kMuted, engine::TextAlign::Center, false, false, false});
    auto ref = pause.ref<game::PausePanelManager>();
    FocusFirst(Button(w, panel, "BtnGoOn", {0.5f, 1}, {0, -370}, {560, 120},
                      {engine::Tr("继续飞行"), ButtonStyle::Primary, "Images/UI/Icon/play", "Escape"}, [ref] {
                        if (auto* p = ref.get()) p->BtnGoOn();
                      }));
    Button(w, panel, "BtnAgain", {0.5f, 1}, {0, -530}, {560, 120},
           {engine::Tr("重新起飞"), ButtonStyle::Secondary, "Images/UI/Icon/plane", ""}, [ref] {
             if (auto* p = ref.get()) p->BtnAgain();
           });
    Button(w, panel, "BtnBack", {0.5f, 1}, {0, -690}, {560, 120},
           {engine::Tr("返回首页"), ButtonStyle::Secondary, "Images/UI/Icon/back", ""}, [ref] {
             if (auto* p = ref.get()) p->BtnBack();
           });
    Label(w, panel, "Note", engine::Tr("从这里离开，本次飞行不计入记录"), {0.5f, 1}, {0, -800}, {size.x - 80, 50},
          {kCaptionSize, kMuted, engine::TextAlign::Center, false, false, false});
    return root;
  });
}

// The first-run card: how to steer, what lightning does, where the goal is.
void RegisterRunHint(World& world) {
  world.RegisterTemplate("Prefabs/UI/GameScene/RunHintPanel", [](World& w, GameObject* parent) -> GameObject& {
    GameObject& root = Window(w, parent, "RunHintPanel");
    auto& hint = root.AddComponent<game::RunHintManager>();
    const Vec2 size{880, 980};
    GameObject& panel = Panel(w, root, "Panel", {0.5f, 0.5f}, {0, 0}, size);
    Box(w, panel, "TitleBar", {0.5f, 1}, {0, -70}, {size.x - 8, 132}, kTheme, kPanelRadius);
    Label(w, panel, "Title", engine::Tr("飞行小贴士"), {0.5f, 1}, {0, -70}, {size.x - 80, 110},
          {kHeadingSize, kWhite, engine::TextAlign::Center, true, false, false});
    struct Tip {
      const char* name;
      const char* icon;
      const char* text;
    };
    const Tip tips[] = {
        {"TipSteer", "Images/UI/Icon/plane", engine::TrNoop("拖动摇杆、方向键或手柄左摇杆，操控飞机")},
        {"TipEnergy", "Images/UI/Icon/energy", engine::TrNoop("吃到闪电补充能量，能量耗尽飞行就结束")},
        {"TipGoal", "Images/UI/Icon/trophy", engine::TrNoop("飞到10000里程，就是胜利")},
    };
    float y = -240;
    for (const Tip& t : tips) {
      GameObject& row = Box(w, panel, t.name, {0.5f, 1}, {0, y}, {size.x - 80, 170}, kPaperShade, kRowRadius);
      row.GetComponent<engine::Image>()->raycastTarget = false;
      Icon(w, row, "Icon", t.icon, {0, 0.5f}, {70, 0}, {96, 96});
      Label(w, row, "Text", engine::Tr(t.text), {0, 0.5f}, {140 + 300, 0}, {600, 150},
            {kBodySize, kTextDark, engine::TextAlign::Left, false, false, true});
      y -= 190;
    }
    auto ref = hint.ref<game::RunHintManager>();
    FocusFirst(Button(w, panel, "BtnOk", {0.5f, 0}, {0, 110}, {480, 120},
                      {engine::Tr("知道了"), ButtonStyle::Primary, "Images/UI/Icon/play", "Escape"}, [ref] {
                        if (auto* h = ref.get()) h->BtnOk();
                      }));
    return root;
  });
}

}  // namespace

void RegisterUiTemplates(World& world) {
  RegisterRunHint(world);
  RegisterFlyingIcon<game::UIStarManager>(world, "UIStar", "Images/UI/Icon/star");
  RegisterFlyingIcon<game::UIShanDianManager>(world, "UIShanDian", "Images/UI/Icon/energy");
  RegisterEndPanel(world);
  RegisterPausePanel(world);
}

}  // namespace content::gamescene
