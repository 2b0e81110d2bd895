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
  // Distance between the centres of neighbouring swatches. A swatch is 128 wide and its caption
  // 152, so 155 keeps the captions 3 apart; six swatches span 5 * 155 + 128 = 903 of the list's
  // 960.
  float cell = 155;
  void Start() override { Arrange(); }
  // Runs again every frame, so a swatch added, hidden or destroyed later closes the row up without
  // anyone having to call Arrange.
  void Update(float) override { Arrange(); }
  // Two passes, first counting and then placing. Both must skip the same children, or the row ends
  // up off centre.
  void Arrange() {
    int n = 0;
    for (GameObject* c : gameObject().children())
      if (c->activeSelf() && !c->destroyed()) ++n;
    // The first centre lies half the row's span to the left: six swatches start at -387.5 and end
    // at 387.5, and a single one sits at 0. With none the value is unused, as the second pass
    // places nothing.
    float x = -cell * (n - 1) / 2.0f;
    for (GameObject* c : gameObject().children()) {
      if (!c->activeSelf() || c->destroyed()) continue;
      // Sets x alone; the height and depth a swatch already has are kept.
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
  // The largest size allowed, used whenever the number is short enough.
  float base = kHudSize;
  // Measured anew every frame, because the label's text is set from elsewhere and nothing tells
  // this component about a change.
  void Update(float) override {
    auto* t = gameObject().GetComponent<engine::Text>();
    auto* r = gameObject().rect();
    // An empty text would make the division below divide by zero; the font size then stays as it
    // was.
    if (!t || !r || t->text.empty()) return;
    // The size at which all digits just fill the width. In the 230 wide star label, 8 digits give
    // 230 / (0.58 * 8) = about 49.6 and 10 digits about 39.7.
    float fit = r->size.x / (kDigitAdvance * static_cast<float>(t->text.size()));
    // Starts from `base` and not from the current size, so the font grows back once the number
    // gets shorter.
    t->fontSize = std::min(base, fit);
  }
};

// Turns a label just built into the handle kept in the manager's fields; the object must carry a
// Text.
engine::Ref<engine::Text> TextRef(GameObject& o) { return o.GetRef<engine::Text>(); }

// Label style for this screen. Wrapping is always off, so a text stays on one line and its box has
// to be wide enough for the longest translation.
LabelStyle Style(float size, Color color, TextAlign align, bool bold = false) {
  return {.size = size, .color = color, .align = align, .bold = bold, .wrap = false};
}

// The heading of a panel along its top edge, `y` below it: the icon and title
// from the left, the note (what it costs) to the right.
struct HeadingDef {
  // The full sprite path, unlike the bare icon names in the tables further down.
  std::string icon;
  std::string title;
  std::string note;
  // Title and note share one line. The title ends 426 from the left, so on a 1000 wide panel the
  // note, which ends 40 from the right, can be at most 534 wide before they meet.
  float noteWidth = 400;
  float y = -60;
};
void PanelHeading(World& w, GameObject& panel, const HeadingDef& def) {
  Icon(w, panel, {.name = "Icon", .sprite = def.icon, .anchor = {0, 1}, .offset = {76, def.y}, .size = {68, 68}});
  Label(w, panel, {.name = "Title", .text = def.title, .anchor = {0, 1}, .offset = {126, def.y}, .size = {300, 76},
                   .pivot = {0, 0.5f}, .style = Style(kButtonSize, kTextDark, TextAlign::Left, true)});
  Label(w, panel, {.name = "Note", .text = def.note, .anchor = {1, 1}, .offset = {-40, def.y},
                   .size = {def.noteWidth, 50}, .pivot = {1, 0.5f},
                   .style = Style(kCaptionSize, kMuted, TextAlign::Right)});
}

// Builds the bar and fills mgr.textStarCount. `mgr` is used right here to set the field, while
// `self` goes into the button callback, which runs long after this function has returned.
void BuildTopBar(World& w, GameObject& root, Mgr& mgr, engine::Ref<Mgr> self) {
  GameObject& top = Panel(w, root, {.name = "TopPanel", .anchor = {0.5f, 1}, .offset = {0, -125}, .size = {1000, 170}});
  IconButton(w, top, {.name = "BtnBack", .anchor = {0, 0.5f}, .offset = {96, 0}, .icon = "Images/UI/Icon/back",
                      .shortcutKey = "Escape", .onClick = Call(self, &Mgr::BtnBack)});
  Label(w, top, {.name = "Title", .text = engine::Tr("升级改装"), .offset = {-60, 0}, .size = {360, 100},
                 .style = Style(kHeadingSize, kTextDark, TextAlign::Center, true)});
  // Wide enough for 8 digits at full size; more shrink to fit.
  GameObject& chip = Box(w, top, {.name = "StarChip", .anchor = {1, 0.5f}, .offset = {-200, 0}, .size = {340, 110},
                                  .radius = kChipRadius, .raycastTarget = false});
  Icon(w, chip, {.name = "Icon", .sprite = "Images/UI/Icon/star", .anchor = {0, 0.5f}, .offset = {50, 0},
                 .size = {72, 72}});
  // Starts 96 into the chip and ends at 326 of its 340. This width is also what FitNumber
  // measures, so changing it changes the size at which long balances are drawn.
  GameObject& count = Label(w, chip, {.name = "textStarCount", .text = "0", .anchor = {0, 0.5f},
                                      .offset = {96, 0}, .size = {230, 80}, .pivot = {0, 0.5f},
                                      .style = Style(kHudSize, kTextDark, TextAlign::Left, true)});
  // Must sit on the label itself, since it looks up the Text and the rect on its own object.
  count.AddComponent<FitNumber>();
  mgr.textStarCount = TextRef(count);
}

// One of the card's two distances, `y` below its top: icon, caption and the
// figure (returned), from 350 right of the card's left edge.
struct DistanceDef {
  std::string name;
  // Bare file name: it completes the sprite path and also names the icon object, as in
  // "trophyIcon".
  std::string icon;
  std::string caption;
  float y = 0;
};
// Lays the three parts out in columns, measured from the card's left edge: icon 350 to 410,
// caption 430 to 600, figure 610 to 950. Both distances share them, so they line up under each
// other.
engine::Ref<engine::Text> CardDistance(World& w, GameObject& card, const DistanceDef& def) {
  Icon(w, card, {.name = def.icon + "Icon", .sprite = "Images/UI/Icon/" + def.icon, .anchor = {0, 1},
                 .offset = {350, def.y}, .size = {60, 60}, .pivot = {0, 0.5f}});
  Label(w, card, {.name = def.name + "Caption", .text = def.caption, .anchor = {0, 1}, .offset = {430, def.y},
                  .size = {170, 60}, .pivot = {0, 0.5f}, .style = Style(kBodySize, kMuted, TextAlign::Left)});
  return TextRef(Label(w, card, {.name = def.name, .text = "0", .anchor = {0, 1}, .offset = {610, def.y},
                                 .size = {340, 60}, .pivot = {0, 0.5f},
                                 .style = Style(kBodySize, kTextDark, TextAlign::Left, true)}));
}

// Five statistic tiles across the bottom of the card.
void CardStatTiles(World& w, GameObject& card, Mgr& mgr) {
  struct Stat {
    const char* name;
    const char* icon;
    const char* caption;
    // Pointer to the manager's field this tile fills, which lets one loop set five different
    // fields.
    engine::Ref<engine::Text> Mgr::*field;
  };
  // The captions are only marked with TrNoop here; the translation happens through Tr when the
  // loop builds the label. A sixth entry would also need a new start for x below.
  const Stat stats[] = {
      {"textSuDu", "speed", engine::TrNoop("速度"), &Mgr::textSuDu},
      {"textZhuanXiangSuDu", "turn", engine::TrNoop("转向速度"), &Mgr::textZhuanXiangSuDu},
      {"textNengHao", "fuel", engine::TrNoop("能耗"), &Mgr::textNengHao},
      {"textZhuanXiangNengHao", "energy", engine::TrNoop("转向能耗"), &Mgr::textZhuanXiangNengHao},
      {"textMaxChuNeng", "capacity", engine::TrNoop("储能"), &Mgr::textMaxChuNeng},
  };
  constexpr float kTile = 184;
  // Centre of the leftmost of five tiles, two tile widths left of the middle. The centres run from
  // -368 to 368 and the tiles cover 5 * 184 = 920 of the card's 1000.
  float x = -kTile * 2;
  for (const Stat& s : stats) {
    GameObject& tile = Group(w, card, {.name = std::string(s.name) + "Tile", .anchor = {0.5f, 0}, .offset = {x, 112},
                                       .size = {kTile, 200}});
    Icon(w, tile, {.name = "Icon", .sprite = std::string("Images/UI/Icon/") + s.icon, .anchor = {0.5f, 1},
                   .offset = {0, -48}, .size = {96, 96}});
    Label(w, tile, {.name = "Caption", .text = engine::Tr(s.caption), .anchor = {0.5f, 0}, .offset = {0, 72},
                    .size = {kTile, 44}, .style = Style(kCaptionSize, kMuted, TextAlign::Center)});
    mgr.*s.field = TextRef(Label(w, tile, {.name = s.name, .text = "0", .anchor = {0.5f, 0}, .offset = {0, 24},
                                           .size = {kTile, 52},
                                           .style = Style(kBodySize, kTextDark, TextAlign::Center, true)}));
    x += kTile;
  }
}

// Builds the card and fills the manager's picture, name, upgrade count, distance and statistic
// fields. The texts start as "0" or empty, as placeholders for the manager's values.
void BuildPlaneCard(World& w, GameObject& root, Mgr& mgr) {
  GameObject& card = Panel(w, root, {.name = "PlaneCard", .anchor = {0.5f, 1}, .offset = {0, -530},
                                     .size = {1000, 580}});
  // A disc, as the radius is half the size. The picture shares its centre and is 236 wide, which
  // leaves a rim of 22.
  Box(w, card, {.name = "IconBg", .anchor = {0, 1}, .offset = {180, -180}, .size = {280, 280}, .radius = 140,
                .raycastTarget = false});
  GameObject& icon = Group(w, card, {.name = "Icon", .anchor = {0, 1}, .offset = {180, -180}, .size = {236, 236}});
  auto& img = icon.AddComponent<engine::Image>();
  img.raycastTarget = false;
  img.drawWhenEmpty = false;  // a missing picture shows nothing
  // The image has no sprite yet; this handle is how the manager reaches it.
  mgr.Icon = icon.GetRef<engine::Image>();

  mgr.textName = TextRef(Label(w, card, {.name = "textName", .anchor = {0, 1}, .offset = {350, -90},
                                         .size = {420, 90}, .pivot = {0, 0.5f},
                                         .style = Style(kHeadingSize, kTextDark, TextAlign::Left, true)}));
  GameObject& level = Box(w, card, {.name = "LevelChip", .anchor = {1, 1}, .offset = {-150, -100}, .size = {220, 130},
                                    .radius = kChipRadius, .raycastTarget = false});
  Label(w, level, {.name = "Caption", .text = engine::Tr("升级次数"), .anchor = {0.5f, 1}, .offset = {0, -30},
                   .size = {200, 44}, .style = Style(kCaptionSize, kMuted, TextAlign::Center)});
  // Right aligned, while the "/17" after it is left aligned. The two boxes meet 30 right of the
  // chip's middle, so the pair reads as one figure with one digit or two.
  mgr.textShengJiCount = TextRef(Label(w, level, {.name = "textShengJiCount", .text = "0", .anchor = {0.5f, 0},
                                                  .offset = {-25, 40}, .size = {110, 66},
                                                  .style = Style(kHudSize, kTextDark, TextAlign::Right, true)}));
  // Fixed text that repeats the limit named in the heading of BuildUpgrades; the two have to be
  // changed together.
  Label(w, level, {.name = "Max", .text = "/17", .anchor = {0.5f, 0}, .offset = {70, 36}, .size = {80, 50},
                   .style = Style(kCaptionSize, kMuted, TextAlign::Left)});

  mgr.textLeiJiLiCheng = CardDistance(w, card, {.name = "textLeiJiLiCheng", .icon = "distance",
                                                .caption = engine::Tr("累计里程"), .y = -200});
  mgr.textMaxLiCheng =
      CardDistance(w, card, {.name = "textMaxLiCheng", .icon = "trophy", .caption = engine::Tr("最远里程"), .y = -280});

  Box(w, card, {.name = "Divider", .anchor = {0.5f, 1}, .offset = {0, -352}, .size = {920, 4},
                .color = {kThemeLight.r, kThemeLight.g, kThemeLight.b, 0.5f}, .radius = 2, .raycastTarget = false});

  CardStatTiles(w, card, mgr);
}

// Builds one line per upgrade from a table and stores its value, preview and button caption in the
// manager through member pointers.
void BuildUpgrades(World& w, GameObject& root, Mgr& mgr, engine::Ref<Mgr> self) {
  GameObject& panel = Panel(w, root, {.name = "ShengJiPanel", .anchor = {0.5f, 1}, .offset = {0, -1110},
                                      .size = {1000, 520}});
  PanelHeading(w, panel, {.icon = "Images/UI/Icon/upgrade", .title = engine::Tr("性能升级"),
                          .note = engine::Tr("每次600星星，每架最多升级17次"), .noteWidth = 520, .y = -62});

  struct Row {
    // Identifies the upgrade: it is the argument of BtnShengJi and the ending of the row and
    // button names.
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
  // The rows are centred at -180, -304 and -428. At 120 high and 124 apart they leave gaps of 4,
  // and the last ends at 488 of the panel's 520.
  float y = -180;
  for (const Row& r : rows) {
    GameObject& line = Box(w, panel, {.name = std::string("Row") + r.code, .anchor = {0.5f, 1}, .offset = {0, y},
                                      .size = {920, 120}, .raycastTarget = false});
    Icon(w, line, {.name = "Icon", .sprite = std::string("Images/UI/Icon/") + r.icon, .anchor = {0, 0.5f},
                   .offset = {56, 0}, .size = {72, 72}});
    Label(w, line, {.name = "Caption", .text = engine::Tr(r.caption), .anchor = {0, 0.5f}, .offset = {110, 0},
                    .size = {170, 60}, .pivot = {0, 0.5f}, .style = Style(kBodySize, kTextDark, TextAlign::Left)});
    // The value takes the upper part of the line and the preview the lower; their boxes meet 6
    // below the middle.
    mgr.*r.value = TextRef(Label(w, line, {.name = r.valueName, .text = "0", .anchor = {0, 0.5f},
                                           .offset = {300, 22}, .size = {300, 56}, .pivot = {0, 0.5f},
                                           .style = Style(kBodySize, kTextDark, TextAlign::Left, true)}));
    mgr.*r.preview = TextRef(Label(w, line, {.name = r.previewName, .anchor = {0, 0.5f}, .offset = {300, -28},
                                             .size = {300, 44}, .pivot = {0, 0.5f},
                                             .style = Style(kCaptionSize, kTheme, TextAlign::Left, true)}));
    // The callback captures its own copy, because `rows` and `r` are gone by the time the button
    // is clicked.
    std::string code = r.code;
    GameObject& btn = Button(w, line, {.name = std::string("BtnShengJi") + r.code, .anchor = {1, 0.5f},
                                       .offset = {-16, 0}, .size = {300, 88}, .pivot = {1, 0.5f},
                                       .caption = engine::Tr("600星星"), .icon = "Images/UI/Icon/star",
                                       .onClick = [self, code] {
                                         // A click does nothing once the manager no longer exists.
                                         // The lambda is written out because the method needs the
                                         // row's code as an argument.
                                         if (Mgr* m = self.get()) m->BtnShengJi(code);
                                       }});
    if (code == "SuDu") FocusFirst(btn);  // the screen's main action
    // Relies on Button naming its caption child "Text", and has to look it up before the next line
    // renames it.
    GameObject* caption = btn.FindChild("Text");
    caption->name = r.buttonName;
    mgr.*r.button = TextRef(*caption);
    y -= 124;
  }
}

// Builds the paint panel with a single hidden swatch, handed to the manager as the template for
// the real ones.
void BuildColors(World& w, GameObject& root, Mgr& mgr, engine::Ref<Mgr> self) {
  GameObject& panel = Panel(w, root, {.name = "ColorPanel", .anchor = {0.5f, 0}, .offset = {0, 365},
                                      .size = {1000, 330}});
  PanelHeading(w, panel, {.icon = "Images/UI/Icon/paint", .title = engine::Tr("更换涂装"),
                          .note = engine::Tr("每次1000星星"), .noteWidth = 400, .y = -58});

  GameObject& list =
      Group(w, panel, {.name = "ColorList", .anchor = {0.5f, 0}, .offset = {0, 140}, .size = {960, 128}});
  // Belongs on the list, as it arranges the children of its own object.
  list.AddComponent<SwatchRow>();
  GameObject& item = w.CreateUiObject("item", &list, {128, 128});
  auto& swatch = item.AddComponent<engine::Image>();
  swatch.sprite = w.resources().LoadSprite("Images/UI/swatch");
  item.AddComponent<engine::Button>().focusRadius = 64;  // the ring follows the round swatch
  // Child 0: the current colour's marker, shown by ItemChoose.
  GameObject& marker = Icon(w, item, {.name = "Marker", .sprite = "Images/UI/swatch_marker", .size = {128, 128}});
  marker.SetActive(false);
  // Hangs below the swatch. At 152 wide it has to stay narrower than SwatchRow's cell, or
  // neighbouring captions overlap.
  Label(w, item, {.name = "Text", .anchor = {0.5f, 0}, .offset = {0, -30}, .size = {152, 44},
                  .style = Style(kCaptionSize, kTextDark, TextAlign::Center)});
  // Being inactive also keeps the template out of SwatchRow's count, so it takes no place in the
  // row.
  item.SetActive(false);
  mgr.item = item.ref();
  (void)self;
}

void BuildUpgradeScene(World& w) {
  GameObject& root = Canvas(w, "ShengJiSceneManager");
  Background(w, root, "Images/UI/Bg/upgrade");
  // The manager is added before any panel is built, since the builders write their handles
  // straight into it.
  auto& mgr = root.AddComponent<Mgr>();
  auto self = mgr.ref<Mgr>();
  // The card first: its picture is the scene's first "Icon" (the field's name).
  BuildPlaneCard(w, root, mgr);
  BuildTopBar(w, root, mgr, self);
  BuildUpgrades(w, root, mgr, self);
  BuildColors(w, root, mgr, self);
  Button(w, root, {.name = "BtnDelete", .anchor = {0.5f, 0}, .offset = {0, 105}, .size = {560, 120},
                   .caption = engine::Tr("删除飞机"), .style = ButtonStyle::Danger,
                   .onClick = Call(self, &Mgr::BtnDelete)});
}

}  // namespace

// Building is left to the callback, which works on the world passed to it and so keeps no
// reference to this one.
void RegisterShengJiScene(World& world) {
  world.RegisterScene("ShengJiScene", [](World& w) { BuildUpgradeScene(w); });
}

}  // namespace content
