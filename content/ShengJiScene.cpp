// The upgrade screen: a top bar with back and the star balance, the plane's
// card (picture in its paint, name, upgrades bought, distances, statistics),
// the three upgrade rows with their previews and price buttons, the six paint
// swatches, and delete.
#include <algorithm>
#include <string>

#include "content/Content.h"
#include "content/Kit.h"
#include "engine/GameObject.h"
#include "engine/Translate.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "game/Scene/ShengJiScene/ShengJiSceneManager.h"

namespace content {

namespace {

using namespace kit;
using engine::TextAlign;
using Mgr = game::ShengJiSceneManager;

// Lays out the active children of its object side by side, centred, one
// cell each (the paint swatches; their number comes from the paint list).
class SwatchRow : public engine::Component {
  ENGINE_COMPONENT(SwatchRow)
 public:
  float cell = 155;
  void Start() override { Arrange(); }
  void Update(float) override { Arrange(); }
  void Arrange() {
    int n = 0;
    for (GameObject* c : gameObject().children())
      if (c->activeSelf() && !c->destroyed()) ++n;
    float x = -cell * (n - 1) / 2.0f;
    for (GameObject* c : gameObject().children()) {
      if (!c->activeSelf() || c->destroyed()) continue;
      c->SetLocalPosition({x, c->localPosition().y, c->localPosition().z});
      x += cell;
    }
  }
};

// Keeps a number within its label's width: the font shrinks from `base`
// as the digits grow (the star balance can reach 8 digits and more). A digit
// of the game's font, bold, is at most kDigitAdvance of the font size wide.
class FitNumber : public engine::Component {
  ENGINE_COMPONENT(FitNumber)
 public:
  static constexpr float kDigitAdvance = 0.58f;
  float base = kHudSize;
  void Update(float) override {
    auto* t = gameObject().GetComponent<engine::Text>();
    auto* r = gameObject().rect();
    if (!t || !r || t->text.empty()) return;
    float fit = r->size.x / (kDigitAdvance * static_cast<float>(t->text.size()));
    t->fontSize = std::min(base, fit);
  }
};

std::function<void()> Call(engine::Ref<Mgr> ref, void (Mgr::*fn)()) {
  return [ref, fn] {
    if (Mgr* m = ref.get()) (m->*fn)();
  };
}

engine::Ref<engine::Text> TextRef(GameObject& o) { return o.GetRef<engine::Text>(); }

GameObject& Group(World& w, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
  GameObject& o = w.CreateUiObject(name, &parent, size);
  engine::PlaceUi(o, anchor, offset, size);
  return o;
}

LabelStyle Style(float size, Color color, TextAlign align, bool bold = false) {
  return {size, color, align, bold, false, false};
}

void BuildTopBar(World& w, GameObject& root, Mgr& mgr, engine::Ref<Mgr> self) {
  GameObject& top = Panel(w, root, "TopPanel", {0.5f, 1}, {0, -125}, {1000, 170});
  IconButton(w, top, "BtnBack", {0, 0.5f}, {96, 0}, 120, "Images/UI/Icon/back", ButtonStyle::Secondary,
             Call(self, &Mgr::BtnBack), "Escape");
  Label(w, top, "Title", engine::Tr("升级改装"), {0.5f, 0.5f}, {-60, 0}, {360, 100},
        Style(kHeadingSize, kTextDark, TextAlign::Center, true));
  // Wide enough for 8 digits at full size; more shrink to fit.
  GameObject& chip = Box(w, top, "StarChip", {1, 0.5f}, {-200, 0}, {340, 110}, kPaperShade, kChipRadius);
  chip.GetComponent<engine::Image>()->raycastTarget = false;
  Icon(w, chip, "Icon", "Images/UI/Icon/star", {0, 0.5f}, {50, 0}, {72, 72});
  GameObject& count = Label(w, chip, "textStarCount", "0", {0, 0.5f}, {96 + 115, 0}, {230, 80},
                            Style(kHudSize, kTextDark, TextAlign::Left, true));
  count.AddComponent<FitNumber>();
  mgr.textStarCount = TextRef(count);
}

void BuildPlaneCard(World& w, GameObject& root, Mgr& mgr) {
  GameObject& card = Panel(w, root, "PlaneCard", {0.5f, 1}, {0, -530}, {1000, 580});
  Box(w, card, "IconBg", {0, 1}, {180, -180}, {280, 280}, kPaperShade, 140).GetComponent<engine::Image>()->raycastTarget =
      false;
  GameObject& icon = Group(w, card, "Icon", {0, 1}, {180, -180}, {236, 236});
  auto& img = icon.AddComponent<engine::Image>();
  img.raycastTarget = false;
  img.drawWhenEmpty = false;  // a missing picture shows nothing
  mgr.Icon = icon.GetRef<engine::Image>();

  mgr.textName = TextRef(Label(w, card, "textName", "", {0, 1}, {350 + 210, -90}, {420, 90},
                               Style(kHeadingSize, kTextDark, TextAlign::Left, true)));
  GameObject& level = Box(w, card, "LevelChip", {1, 1}, {-150, -100}, {220, 130}, kPaperShade, kChipRadius);
  level.GetComponent<engine::Image>()->raycastTarget = false;
  Label(w, level, "Caption", engine::Tr("升级次数"), {0.5f, 1}, {0, -30}, {200, 44}, Style(kCaptionSize, kMuted, TextAlign::Center));
  mgr.textShengJiCount = TextRef(Label(w, level, "textShengJiCount", "0", {0.5f, 0}, {-25, 40}, {110, 66},
                                       Style(kHudSize, kTextDark, TextAlign::Right, true)));
  Label(w, level, "Max", "/17", {0.5f, 0}, {70, 36}, {80, 50}, Style(kCaptionSize, kMuted, TextAlign::Left));

  auto distance = [&](float y, const std::string& icon, const std::string& caption,
                      const std::string& name) -> engine::Ref<engine::Text> {
    Icon(w, card, icon + "Icon", "Images/UI/Icon/" + icon, {0, 1}, {350 + 30, y}, {60, 60});
    Label(w, card, name + "Caption", caption, {0, 1}, {430 + 85, y}, {170, 60}, Style(kBodySize, kMuted, TextAlign::Left));
    return TextRef(Label(w, card, name, "0", {0, 1}, {610 + 170, y}, {340, 60},
                         Style(kBodySize, kTextDark, TextAlign::Left, true)));
  };
  mgr.textLeiJiLiCheng = distance(-200, "distance", engine::Tr("累计里程"), "textLeiJiLiCheng");
  mgr.textMaxLiCheng = distance(-280, "trophy", engine::Tr("最远里程"), "textMaxLiCheng");

  Box(w, card, "Divider", {0.5f, 1}, {0, -352}, {920, 4}, {kThemeLight.r, kThemeLight.g, kThemeLight.b, 0.5f}, 2)
      .GetComponent<engine::Image>()
      ->raycastTarget = false;

  // Five statistic tiles across the card.
  struct Stat {
    const char* name;
    const char* icon;
    const char* caption;
    engine::Ref<engine::Text> Mgr::*field;
  };
  const Stat stats[] = {
      {"textSuDu", "speed", engine::TrNoop("速度"), &Mgr::textSuDu},
      {"textZhuanXiangSuDu", "turn", engine::TrNoop("转向速度"), &Mgr::textZhuanXiangSuDu},
      {"textNengHao", "fuel", engine::TrNoop("能耗"), &Mgr::textNengHao},
      {"textZhuanXiangNengHao", "energy", engine::TrNoop("转向能耗"), &Mgr::textZhuanXiangNengHao},
      {"textMaxChuNeng", "capacity", engine::TrNoop("储能"), &Mgr::textMaxChuNeng},
  };
  constexpr float kTile = 184;
  float x = -kTile * 2;
  for (const Stat& s : stats) {
    GameObject& tile = Group(w, card, std::string(s.name) + "Tile", {0.5f, 0}, {x, 112}, {kTile, 200});
    Icon(w, tile, "Icon", std::string("Images/UI/Icon/") + s.icon, {0.5f, 1}, {0, -48}, {96, 96});
    Label(w, tile, "Caption", engine::Tr(s.caption), {0.5f, 0}, {0, 72}, {kTile, 44}, Style(kCaptionSize, kMuted, TextAlign::Center));
    mgr.*s.field = TextRef(Label(w, tile, s.name, "0", {0.5f, 0}, {0, 24}, {kTile, 52},
                                 Style(kBodySize, kTextDark, TextAlign::Center, true)));
    x += kTile;
  }
}

void BuildUpgrades(World& w, GameObject& root, Mgr& mgr, engine::Ref<Mgr> self) {
  GameObject& panel = Panel(w, root, "ShengJiPanel", {0.5f, 1}, {0, -1110}, {1000, 520});
  Icon(w, panel, "Icon", "Images/UI/Icon/upgrade", {0, 1}, {76, -62}, {68, 68});
  Label(w, panel, "Title", engine::Tr("性能升级"), {0, 1}, {126 + 150, -62}, {300, 76}, Style(kButtonSize, kTextDark, TextAlign::Left, true));
  Label(w, panel, "Note", engine::Tr("每次600星星，每架最多升级17次"), {1, 1}, {-40 - 260, -62}, {520, 50},
        Style(kCaptionSize, kMuted, TextAlign::Right));

  struct Row {
    const char* code;
    const char* icon;
    const char* caption;
    engine::Ref<engine::Text> Mgr::*value;
    engine::Ref<engine::Text> Mgr::*preview;
    engine::Ref<engine::Text> Mgr::*button;
    const char* valueName;
    const char* previewName;
    const char* buttonName;
  };
  const Row rows[] = {
      {"SuDu", "speed", engine::TrNoop("速度"), &Mgr::textLevelSuDu, &Mgr::textLevelSuDuAdd, &Mgr::textLevelSuDuBtn, "textLevelSuDu",
       "textLevelSuDuAdd", "textLevelSuDuBtn"},
      {"ZhuanXiang", "turn", engine::TrNoop("转向速度"), &Mgr::textLevelZhuanXiangSuDu, &Mgr::textLevelZhuanXiangSuDuAdd,
       &Mgr::textLevelZhuanXiangSuDuBtn, "textLevelZhuanXiangSuDu", "textLevelZhuanXiangSuDuAdd",
       "textLevelZhuanXiangSuDuBtn"},
      {"ChuNeng", "capacity", engine::TrNoop("储能"), &Mgr::textLevelMaxChuNeng, &Mgr::textLevelMaxChuNengAdd,
       &Mgr::textLevelMaxChuNengBtn, "textLevelMaxChuNeng", "textLevelMaxChuNengAdd", "textLevelMaxChuNengBtn"},
  };
  float y = -180;
  for (const Row& r : rows) {
    GameObject& line = Box(w, panel, std::string("Row") + r.code, {0.5f, 1}, {0, y}, {920, 120}, kPaperShade, kRowRadius);
    line.GetComponent<engine::Image>()->raycastTarget = false;
    Icon(w, line, "Icon", std::string("Images/UI/Icon/") + r.icon, {0, 0.5f}, {56, 0}, {72, 72});
    Label(w, line, "Caption", engine::Tr(r.caption), {0, 0.5f}, {110 + 85, 0}, {170, 60}, Style(kBodySize, kTextDark, TextAlign::Left));
    mgr.*r.value = TextRef(Label(w, line, r.valueName, "0", {0, 0.5f}, {300 + 150, 22}, {300, 56},
                                 Style(kBodySize, kTextDark, TextAlign::Left, true)));
    mgr.*r.preview = TextRef(Label(w, line, r.previewName, "", {0, 0.5f}, {300 + 150, -28}, {300, 44},
                                   Style(kCaptionSize, kTheme, TextAlign::Left, true)));
    std::string code = r.code;
    GameObject& btn = Button(w, line, std::string("BtnShengJi") + r.code, {1, 0.5f}, {-16 - 150, 0}, {300, 88},
                             {engine::Tr("600星星"), ButtonStyle::Primary, "Images/UI/Icon/star", ""}, [self, code] {
                               if (Mgr* m = self.get()) m->BtnShengJi(code);
                             });
    if (code == "SuDu") FocusFirst(btn);  // the screen's main action
    GameObject* caption = btn.FindChild("Text");
    caption->name = r.buttonName;
    mgr.*r.button = TextRef(*caption);
    y -= 124;
  }
}

void BuildColors(World& w, GameObject& root, Mgr& mgr, engine::Ref<Mgr> self) {
  GameObject& panel = Panel(w, root, "ColorPanel", {0.5f, 0}, {0, 365}, {1000, 330});
  Icon(w, panel, "Icon", "Images/UI/Icon/paint", {0, 1}, {76, -58}, {68, 68});
  Label(w, panel, "Title", engine::Tr("更换涂装"), {0, 1}, {126 + 150, -58}, {300, 76}, Style(kButtonSize, kTextDark, TextAlign::Left, true));
  Label(w, panel, "Note", engine::Tr("每次1000星星"), {1, 1}, {-40 - 200, -58}, {400, 50}, Style(kCaptionSize, kMuted, TextAlign::Right));

  GameObject& list = Group(w, panel, "ColorList", {0.5f, 0}, {0, 140}, {960, 128});
  list.AddComponent<SwatchRow>();
  GameObject& item = w.CreateUiObject("item", &list, {128, 128});
  auto& swatch = item.AddComponent<engine::Image>();
  swatch.sprite = w.resources().LoadSprite("Images/UI/swatch");
  item.AddComponent<engine::Button>().focusRadius = 64;  // the ring follows the round swatch
  // Child 0: the current colour's marker, shown by ItemChoose.
  GameObject& marker = Icon(w, item, "Marker", "Images/UI/swatch_marker", {0.5f, 0.5f}, {0, 0}, {128, 128});
  marker.SetActive(false);
  Label(w, item, "Text", "", {0.5f, 0}, {0, -30}, {152, 44}, Style(kCaptionSize, kTextDark, TextAlign::Center));
  item.SetActive(false);
  mgr.item = item.ref();
  (void)self;
}

void BuildUpgradeScene(World& w) {
  GameObject& root = Canvas(w, "ShengJiSceneManager");
  Background(w, root, "Images/UI/Bg/upgrade");
  auto& mgr = root.AddComponent<Mgr>();
  auto self = mgr.ref<Mgr>();
  // The card first: its picture is the scene's first "Icon" (the field's name).
  BuildPlaneCard(w, root, mgr);
  BuildTopBar(w, root, mgr, self);
  BuildUpgrades(w, root, mgr, self);
  BuildColors(w, root, mgr, self);
  Button(w, root, "BtnDelete", {0.5f, 0}, {0, 105}, {560, 120}, {engine::Tr("删除飞机"), ButtonStyle::Danger, "", ""},
         Call(self, &Mgr::BtnDelete));
}

}  // namespace

void RegisterShengJiScene(World& world) {
  world.RegisterScene("ShengJiScene", [](World& w) { BuildUpgradeScene(w); });
}

}  // namespace content
