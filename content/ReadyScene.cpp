// The hangar: a header with the best distance and the number of planes, the
// roster as a scrolling list of rows, a placeholder for an empty hangar, and
// the buttons; and the new-plane panel, a window over the hangar with the
// four default models.
#include <initializer_list>
#include <string>

#include "content/Content.h"
#include "content/Kit.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Translate.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "game/Config/GameConfig.h"
#include "game/Scene/ReadyScene/NewPanelPanelManager.h"
#include "game/Scene/ReadyScene/ReadySceneManager.h"

namespace content {

namespace {

using namespace kit;
using engine::TextAlign;

constexpr float kRowWidth = 1000;
constexpr float kStatHeight = 56;

// The selected row stands out at a glance: the game marks it with the full
// theme colour, and this gives such a row a white edge as well.
class SelectionEdge : public engine::Component {
  ENGINE_COMPONENT(SelectionEdge)
  ENGINE_CLONEABLE(SelectionEdge)
 public:
  void Update(float) override {
    auto* img = gameObject().ui().image;  // every row has one: no lookup per row and frame
    if (!img) return;
    bool selected = img->color.a > 0.99f;
    img->outline = selected ? 8 : 0;
    img->outlineColor = kWhite;
  }
};

// One statistic of a row: icon (child 0), caption (child 1), value (child 2),
// white on the row's theme background. The cells stand in two columns either
// side of the middle of their group, `gap` from it.
struct StatDef {
  std::string name;
  std::string icon;
  std::string caption;
  int column = 1;  // -1: the left column, 1: the right one
  float y = 0;
};
void StatCells(World& w, GameObject& group, std::initializer_list<StatDef> stats, float width, float gap) {
  for (const StatDef& def : stats) {
    GameObject& cell = Group(w, group, {.name = def.name, .offset = {static_cast<float>(def.column) * gap, def.y},
                                        .size = {width, kStatHeight}, .pivot = {def.column < 0 ? 1.0f : 0.0f, 0.5f}});
    Icon(w, cell, {.name = "Icon", .sprite = "Images/UI/Icon/" + def.icon, .anchor = {0, 0.5f}, .size = {52, 52},
                   .pivot = {0, 0.5f}});
    Label(w, cell, {.name = "Caption", .text = def.caption, .anchor = {0, 0.5f}, .offset = {64, 0},
                    .size = {180, kStatHeight}, .pivot = {0, 0.5f},
                    .style = {.color = kWhite, .align = TextAlign::Left, .wrap = false}});
    Label(w, cell, {.name = "Value", .text = "0", .anchor = {1, 0.5f}, .size = {180, kStatHeight}, .pivot = {1, 0.5f},
                    .style = {.color = kWhite, .align = TextAlign::Right, .bold = true, .wrap = false}});
  }
}

// A list row: background (image, the selection colour) and button on the row
// itself, the plane's picture on a soft disc, the name top left; `stats` are
// the statistic cells laid out in two columns under or beside the name.
struct RowShape {
  Vec2 size;
  float iconSize;
};

// A row's plane name.
constexpr LabelStyle kRowName{
    .size = kButtonSize, .color = kWhite, .align = TextAlign::Left, .bold = true, .wrap = false};

GameObject& RowBase(World& w, GameObject& parent, const RowShape& shape) {
  GameObject& row = Box(w, parent, {.name = "item", .anchor = {0.5f, 1}, .size = shape.size, .pivot = {0.5f, 1},
                                    .color = game::GameConfig::CBlueBlackTran, .shadow = true});
  auto& b = row.AddComponent<engine::Button>();
  b.pressedTint = {0.85f, 0.85f, 0.85f, 1};
  b.defaultFocus = true;  // the first row takes the focus when the list opens
  row.AddComponent<SelectionEdge>();
  constexpr float kDiscLeft = 24;
  Box(w, row, {.name = "IconBg", .anchor = {0, 0.5f}, .offset = {kDiscLeft, 0},
               .size = {shape.iconSize, shape.iconSize}, .pivot = {0, 0.5f}, .color = {1, 1, 1, 0.18f}, .radius = shape.iconSize / 2, .raycastTarget = false});
  // The picture comes from the plane (InitFeiJiList); the template has none.
  // It sits in the middle of the disc, a little smaller.
  GameObject& icon = Group(w, row, {.name = "Icon", .anchor = {0, 0.5f}, .offset = {kDiscLeft + shape.iconSize / 2, 0},
                                    .size = {shape.iconSize * 0.86f, shape.iconSize * 0.86f}});
  auto& picture = icon.AddComponent<engine::Image>();
  picture.raycastTarget = false;
  picture.drawWhenEmpty = false;  // a missing picture shows nothing
  return row;
}

// ---- the hangar ----

using Hangar = game::ReadySceneManager;

// One of the header's two figures: icon, caption and the value label (returned).
struct TileDef {
  std::string name;
  float x = 0;
  std::string icon;
  std::string caption;
  std::string valueName;
};
GameObject& HeaderTile(World& w, GameObject& top, const TileDef& def) {
  GameObject& t = Box(w, top, {.name = def.name, .anchor = {0.5f, 0}, .offset = {def.x, 112}, .size = {450, 176},
                               .raycastTarget = false});
  Icon(w, t, {.name = "Icon", .sprite = "Images/UI/Icon/" + def.icon, .anchor = {0, 0.5f}, .offset = {84, 0},
              .size = {104, 104}});
  Label(w, t, {.name = "Caption", .text = def.caption, .anchor = {0, 0.5f}, .offset = {160, 36}, .size = {260, 50},
               .pivot = {0, 0.5f},
               .style = {.size = kCaptionSize, .color = kMuted, .align = TextAlign::Left, .wrap = false}});
  return Label(w, t, {.name = def.valueName, .text = "0", .anchor = {0, 0.5f}, .offset = {160, -26}, .size = {190, 76},
                      .pivot = {0, 0.5f},
                      .style = {.size = kHudSize, .align = TextAlign::Left, .bold = true, .wrap = false}});
}

// The header: back, title and the two numbers.
void BuildHangarHeader(World& w, GameObject& root, Hangar& mgr, engine::Ref<Hangar> self) {
  GameObject& top = Panel(w, root, {.name = "TopPanel", .anchor = {0.5f, 1}, .offset = {0, -215}, .size = {1000, 350}});
  IconButton(w, top, {.name = "BtnBack", .anchor = {0, 1}, .offset = {96, -92}, .icon = "Images/UI/Icon/back",
                      .shortcutKey = "Escape", .onClick = Call(self, &Hangar::BtnBack)});
  Icon(w, top, {.name = "TitleIcon", .sprite = "Images/UI/Icon/hangar", .anchor = {0.5f, 1}, .offset = {-150, -92},
                .size = {72, 72}});
  Label(w, top, {.name = "Title", .text = engine::Tr("我的机库"), .anchor = {0.5f, 1}, .offset = {40, -92},
                 .size = {340, 100}, .style = {.size = kHeadingSize, .bold = true, .wrap = false}});
  mgr.textMaxLiCheng = HeaderTile(w, top, {.name = "MaxLiChengTile", .x = -235, .icon = "trophy",
                                           .caption = engine::Tr("最远里程"), .valueName = "textMaxLiCheng"})
                           .GetRef<engine::Text>();
  mgr.textFeiJiCount = HeaderTile(w, top, {.name = "FeiJiCountTile", .x = 235, .icon = "plane",
                                           .caption = engine::Tr("飞机数量"), .valueName = "textFeiJiCount"})
                           .GetRef<engine::Text>();
}

// The roster list; the row template and its clones live in the list's content.
void BuildRoster(World& w, GameObject& root, Hangar& mgr) {
  constexpr float kListTop = 1505, kListBottom = 350;
  GameObject& content = ScrollList(w, root, {.name = "FeiJiList", .anchor = {0.5f, 0}, .offset = {0, kListBottom},
                                             .size = {kRowWidth + 40, kListTop - kListBottom}, .pivot = {0.5f, 0}});
  RowShape shape{{kRowWidth, 300}, 176};
  GameObject& row = RowBase(w, content, shape);
  constexpr float kLeft = 236;  // right of the picture
  Label(w, row, {.name = "TextName", .anchor = {0, 1}, .offset = {kLeft, -54}, .size = {420, 64}, .pivot = {0, 0.5f},
                 .style = kRowName});
  GameObject& total = Group(w, row, {.name = "LeiJiLiCheng", .anchor = {1, 1}, .offset = {-20, -54}, .size = {360, 64},
                                     .pivot = {1, 0.5f}});
  Label(w, total, {.name = "Caption", .text = engine::Tr("累计里程"), .anchor = {0, 0.5f}, .size = {160, 64},
                   .pivot = {0, 0.5f}, .style = {.color = kWhite, .align = TextAlign::Left, .wrap = false}});
  Label(w, total, {.name = "Value", .text = "0", .anchor = {1, 0.5f}, .size = {190, 64}, .pivot = {1, 0.5f},
                   .style = {.color = kWhite, .align = TextAlign::Right, .bold = true, .wrap = false}});
  // Six statistics in two columns of three, right of the picture, 24 apart.
  constexpr float kCell = 360, kGap = 12;
  GameObject& values = Group(w, row, {.name = "ItemValue", .anchor = {0, 0}, .offset = {kLeft, 24}, .size = {744, 184},
                                      .pivot = {0, 0}});
  const float r1 = 64, r2 = 0, r3 = -64;
  StatCells(w, values,
            {
                {.name = "SuDu", .icon = "speed", .caption = engine::Tr("速度"), .column = -1, .y = r1},
                {.name = "ZhuanXiangSuDu", .icon = "turn", .caption = engine::Tr("转向速度"), .column = 1, .y = r1},
                {.name = "NengHao", .icon = "fuel", .caption = engine::Tr("能耗"), .column = -1, .y = r2},
                {.name = "ZhuanXiangNengHao", .icon = "energy", .caption = engine::Tr("转向能耗"), .column = 1, .y = r2},
                {.name = "MaxChuNeng", .icon = "capacity", .caption = engine::Tr("储能"), .column = -1, .y = r3},
                {.name = "MaxLiCheng", .icon = "trophy", .caption = engine::Tr("最远"), .column = 1, .y = r3},
            },
            kCell, kGap);
  row.SetActive(false);
  mgr.item = row.ref();
}

// Shown instead of rows while the hangar is empty.
void BuildEmptyHangar(World& w, GameObject& root, Hangar& mgr) {
  GameObject& empty =
      Panel(w, root, {.name = "zanwuitem", .anchor = {0.5f, 0}, .offset = {0, 980}, .size = {900, 560}});
  Icon(w, empty, {.name = "Icon", .sprite = "Images/UI/Icon/hangar", .anchor = {0.5f, 1}, .offset = {0, -140},
                  .size = {176, 176}});
  Label(w, empty, {.name = "Title", .text = engine::Tr("机库里还空空的"), .anchor = {0.5f, 1}, .offset = {0, -300},
                   .size = {800, 80}, .style = {.size = kHeadingSize, .bold = true, .wrap = false}});
  Label(w, empty, {.name = "Hint", .text = engine::Tr("点击下方的“添加飞机”，<br>挑选你的第一架飞机吧！"),
                   .anchor = {0.5f, 0}, .offset = {0, 120}, .size = {780, 130}, .style = {.color = kMuted}});
  empty.SetActive(false);
  mgr.zanwuitem = empty.ref();
}

void BuildHangarButtons(World& w, GameObject& root, engine::Ref<Hangar> self) {
  constexpr float kSmallRow = 250;
  // Focused first only while there is no row.
  FocusFirst(Button(w, root, {.name = "BtnNewPlane", .anchor = {0.5f, 0}, .offset = {-340, kSmallRow},
                              .size = {320, 120}, .caption = engine::Tr("添加飞机"), .style = ButtonStyle::Confirm,
                              .icon = "Images/UI/Icon/plane", .onClick = Call(self, &Hangar::BtnNewPlane)}));
  Button(w, root, {.name = "BtnShengJi", .anchor = {0.5f, 0}, .offset = {0, kSmallRow}, .size = {320, 120},
                   .caption = engine::Tr("升级改装"), .style = ButtonStyle::Secondary, .icon = "Images/UI/Icon/upgrade",
                   .onClick = Call(self, &Hangar::BtnShengJi)});
  Button(w, root, {.name = "BtnDelete", .anchor = {0.5f, 0}, .offset = {340, kSmallRow}, .size = {320, 120},
                   .caption = engine::Tr("删除飞机"), .style = ButtonStyle::Danger,
                   .onClick = Call(self, &Hangar::BtnDelete)});
  Button(w, root, {.name = "BtnStart", .anchor = {0.5f, 0}, .offset = {0, 100}, .size = {1000, 120},
                   .caption = engine::Tr("开始飞行"), .icon = "Images/UI/Icon/play", .shortcutKey = "Return",
                   .onClick = Call(self, &Hangar::BtnStart)});
}

void BuildHangar(World& w) {
  GameObject& root = Canvas(w, "ReadySceneManager");
  Background(w, root, "Images/UI/Bg/hangar");
  auto& mgr = root.AddComponent<Hangar>();
  auto self = mgr.ref<Hangar>();
  BuildHangarHeader(w, root, mgr, self);
  BuildRoster(w, root, mgr);
  BuildEmptyHangar(w, root, mgr);
  BuildHangarButtons(w, root, self);
}

// ---- the new-plane panel ----

GameObject& BuildNewPlanePanel(World& w, GameObject* parent) {
  GameObject& root = Window(w, parent, "NewPanelPanel");
  auto& mgr = root.AddComponent<game::NewPanelPanelManager>();
  auto self = mgr.ref<game::NewPanelPanelManager>();

  constexpr Vec2 kSize{1000, 1430};
  GameObject& panel = *AddTitledPanel(w, root, {.size = kSize, .title = engine::Tr("选择机型")}).panel;
  Label(w, panel, {.name = "Hint", .text = engine::Tr("前两架飞机免费，从第三架起每架需要一个广告点"),
                   .anchor = {0.5f, 1}, .offset = {0, -180}, .size = {kSize.x - 80, 50},
                   .style = {.size = kCaptionSize, .color = kMuted, .wrap = false}});

  // The four rows stack in "List" from its top edge down.
  constexpr float kRowW = 920;
  GameObject& list = w.CreateUiObject("List", &panel, {kRowW, 0}, {0.5f, 1});
  engine::PlaceUi(list, {0.5f, 1}, {0, -232}, {kRowW, 0}, {0.5f, 1});
  auto& layout = list.AddComponent<engine::VerticalLayout>();
  layout.spacing = 20;

  RowShape shape{{kRowW, 236}, 188};
  GameObject& row = RowBase(w, list, shape);
  constexpr float kLeft = 236, kCell = 330, kGap = 10;
  Label(w, row, {.name = "TextName", .anchor = {0, 1}, .offset = {kLeft, -52}, .size = {320, 64}, .pivot = {0, 0.5f},
                 .style = kRowName});
  // Energy capacity sits beside the name; the four others in two columns below, 20 apart.
  GameObject& values = Group(w, row, {.name = "ItemValue", .anchor = {0, 0}, .offset = {kLeft, 118}, .size = {680, 196},
                                      .pivot = {0, 0.5f}});
  StatCells(w, values,
            {
                {.name = "MaxChuNeng", .icon = "capacity", .caption = engine::Tr("储能"), .column = 1, .y = 66},
                {.name = "SuDu", .icon = "speed", .caption = engine::Tr("速度"), .column = -1, .y = 0},
                {.name = "ZhuanXiangSuDu", .icon = "turn", .caption = engine::Tr("转向速度"), .column = 1, .y = 0},
                {.name = "NengHao", .icon = "fuel", .caption = engine::Tr("能耗"), .column = -1, .y = -66},
                {.name = "ZhuanXiangNengHao", .icon = "energy", .caption = engine::Tr("转向能耗"), .column = 1, .y = -66},
            },
            kCell, kGap);
  row.SetActive(false);
  mgr.item = row.ref();

  Button(w, panel, {.name = "BtnClose", .anchor = {0.5f, 0}, .offset = {-230, 110}, .size = {420, 120},
                    .caption = engine::Tr("关闭"), .style = ButtonStyle::Secondary, .icon = "Images/UI/Icon/close",
                    .shortcutKey = "Escape",
                    .onClick = Call(self, &game::NewPanelPanelManager::BtnClose)});
  Button(w, panel, {.name = "BtnOK", .anchor = {0.5f, 0}, .offset = {230, 110}, .size = {420, 120},
                    .caption = engine::Tr("确定添加"), .style = ButtonStyle::Confirm, .icon = "Images/UI/Icon/plane",
                    .shortcutKey = "Return", .onClick = Call(self, &game::NewPanelPanelManager::BtnOK)});
  return root;
}

}  // namespace

void RegisterReadyScene(World& world) {
  world.RegisterScene("ReadyScene", [](World& w) { BuildHangar(w); });
  world.RegisterTemplate("Prefabs/UI/ReadyScene/NewPanelPanel",
                         [](World& w, GameObject* parent) -> GameObject& { return BuildNewPlanePanel(w, parent); });
}

}  // namespace content
