// The hangar: a header with the best distance and the number of planes, the
// roster as a scrolling list of rows, a placeholder for an empty hangar, and
// the buttons; and the new-plane panel, a window over the hangar with the
// four default models.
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

// Calls a handler of the controller behind `ref` if it still exists.
template <class T, class Fn>
std::function<void()> Call(engine::Ref<T> ref, Fn fn) {
  return [ref, fn] {
    if (T* t = ref.get()) fn(*t);
  };
}

// A group object without a picture of its own.
GameObject& Group(World& w, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
  GameObject& o = w.CreateUiObject(name, &parent, size);
  engine::PlaceUi(o, anchor, offset, size);
  return o;
}

// One statistic of a row: icon (child 0), caption (child 1), value (child 2),
// white on the row's theme background.
void StatCell(World& w, GameObject& parent, const std::string& name, const std::string& icon,
              const std::string& caption, Vec2 offset, float width) {
  GameObject& cell = Group(w, parent, name, {0.5f, 0.5f}, offset, {width, kStatHeight});
  Icon(w, cell, "Icon", "Images/UI/Icon/" + icon, {0, 0.5f}, {26, 0}, {52, 52});
  Label(w, cell, "Caption", caption, {0, 0.5f}, {64 + 90, 0}, {180, kStatHeight},
        {kBodySize, kWhite, TextAlign::Left, false, false, false});
  Label(w, cell, "Value", "0", {1, 0.5f}, {-90, 0}, {180, kStatHeight},
        {kBodySize, kWhite, TextAlign::Right, true, false, false});
}

// A list row: background (image, the selection colour) and button on the row
// itself, the plane's picture on a soft disc, the name top left; `stats` are
// the statistic cells laid out in two columns under or beside the name.
struct RowShape {
  Vec2 size;
  float iconSize;
};

GameObject& RowBase(World& w, GameObject& parent, const RowShape& shape) {
  GameObject& row = Box(w, parent, "item", {0.5f, 1}, {0, -shape.size.y / 2}, shape.size, game::GameConfig::CBlueBlackTran,
                        kRowRadius, true);
  auto& b = row.AddComponent<engine::Button>();
  b.pressedTint = {0.85f, 0.85f, 0.85f, 1};
  b.defaultFocus = true;  // the first row takes the focus when the list opens
  row.AddComponent<SelectionEdge>();
  float iconX = 24 + shape.iconSize / 2;
  GameObject& disc = Box(w, row, "IconBg", {0, 0.5f}, {iconX, 0}, {shape.iconSize, shape.iconSize},
                         {1, 1, 1, 0.18f}, shape.iconSize / 2);
  disc.GetComponent<engine::Image>()->raycastTarget = false;
  // The picture comes from the plane (InitFeiJiList); the template has none.
  GameObject& icon = Group(w, row, "Icon", {0, 0.5f}, {iconX, 0}, {shape.iconSize * 0.86f, shape.iconSize * 0.86f});
  auto& picture = icon.AddComponent<engine::Image>();
  picture.raycastTarget = false;
  picture.drawWhenEmpty = false;  // a missing picture shows nothing
  return row;
}

// ---- the hangar ----

void BuildHangar(World& w) {
  GameObject& root = Canvas(w, "ReadySceneManager");
  Background(w, root, "Images/UI/Bg/hangar");
  auto& mgr = root.AddComponent<game::ReadySceneManager>();
  auto self = mgr.ref<game::ReadySceneManager>();

  // Header: back, title and the two numbers.
  GameObject& top = Panel(w, root, "TopPanel", {0.5f, 1}, {0, -215}, {1000, 350});
  IconButton(w, top, "BtnBack", {0, 1}, {96, -92}, 120, "Images/UI/Icon/back", ButtonStyle::Secondary,
             Call(self, [](game::ReadySceneManager& m) { m.BtnBack(); }), "Escape");
  Icon(w, top, "TitleIcon", "Images/UI/Icon/hangar", {0.5f, 1}, {-150, -92}, {72, 72});
  Label(w, top, "Title", engine::Tr("我的机库"), {0.5f, 1}, {40, -92}, {340, 100},
        {kHeadingSize, kTextDark, TextAlign::Center, true, false, false});

  auto tile = [&](const std::string& name, float x, const std::string& icon, const std::string& caption,
                  const std::string& valueName) -> GameObject& {
    GameObject& t = Box(w, top, name, {0.5f, 0}, {x, 112}, {450, 176}, kPaperShade, kRowRadius);
    t.GetComponent<engine::Image>()->raycastTarget = false;
    Icon(w, t, "Icon", "Images/UI/Icon/" + icon, {0, 0.5f}, {84, 0}, {104, 104});
    Label(w, t, "Caption", caption, {0, 0.5f}, {160 + 130, 36}, {260, 50},
          {kCaptionSize, kMuted, TextAlign::Left, false, false, false});
    GameObject& v = Label(w, t, valueName, "0", {0, 0.5f}, {160 + 95, -26}, {190, 76},
                          {kHudSize, kTextDark, TextAlign::Left, true, false, false});
    return v;
  };
  mgr.textMaxLiCheng = tile("MaxLiChengTile", -235, "trophy", engine::Tr("最远里程"), "textMaxLiCheng").GetRef<engine::Text>();
  mgr.textFeiJiCount = tile("FeiJiCountTile", 235, "plane", engine::Tr("飞机数量"), "textFeiJiCount").GetRef<engine::Text>();

  // The roster list; the row template and its clones live in the list's content.
  constexpr float kListTop = 1505, kListBottom = 350;
  GameObject& content = ScrollList(w, root, "FeiJiList", {0.5f, 0}, {0, (kListTop + kListBottom) / 2},
                                   {kRowWidth + 40, kListTop - kListBottom}, 16);
  RowShape shape{{kRowWidth, 300}, 176};
  GameObject& row = RowBase(w, content, shape);
  Label(w, row, "TextName", "", {0, 1}, {236 + 210, -54}, {420, 64},
        {kButtonSize, kWhite, TextAlign::Left, true, false, false});
  GameObject& total = Group(w, row, "LeiJiLiCheng", {1, 1}, {-200, -54}, {360, 64});
  Label(w, total, "Caption", engine::Tr("累计里程"), {0, 0.5f}, {80, 0}, {160, 64},
        {kBodySize, kWhite, TextAlign::Left, false, false, false});
  Label(w, total, "Value", "0", {1, 0.5f}, {-95, 0}, {190, 64},
        {kBodySize, kWhite, TextAlign::Right, true, false, false});
  // Six statistics in two columns of three, right of the picture.
  constexpr float kCell = 360;
  GameObject& values = Group(w, row, "ItemValue", {0, 0}, {236 + 372, 24 + 92}, {744, 184});
  const float cx = kCell / 2 + 12, r1 = 64, r2 = 0, r3 = -64;
  StatCell(w, values, "SuDu", "speed", engine::Tr("速度"), {-cx, r1}, kCell);
  StatCell(w, values, "ZhuanXiangSuDu", "turn", engine::Tr("转向速度"), {cx, r1}, kCell);
  StatCell(w, values, "NengHao", "fuel", engine::Tr("能耗"), {-cx, r2}, kCell);
  StatCell(w, values, "ZhuanXiangNengHao", "energy", engine::Tr("转向能耗"), {cx, r2}, kCell);
  StatCell(w, values, "MaxChuNeng", "capacity", engine::Tr("储能"), {-cx, r3}, kCell);
  StatCell(w, values, "MaxLiCheng", "trophy", engine::Tr("最远"), {cx, r3}, kCell);
  row.SetActive(false);
  mgr.item = row.ref();

  // Shown instead of rows while the hangar is empty.
  GameObject& empty = Panel(w, root, "zanwuitem", {0.5f, 0}, {0, 980}, {900, 560});
  Icon(w, empty, "Icon", "Images/UI/Icon/hangar", {0.5f, 1}, {0, -140}, {176, 176});
  Label(w, empty, "Title", engine::Tr("机库里还空空的"), {0.5f, 1}, {0, -300}, {800, 80},
        {kHeadingSize, kTextDark, TextAlign::Center, true, false, false});
  Label(w, empty, "Hint", engine::Tr("点击下方的“添加飞机”，<br>挑选你的第一架飞机吧！"), {0.5f, 0}, {0, 120}, {780, 130},
        {kBodySize, kMuted, TextAlign::Center, false, false, true});
  empty.SetActive(false);
  mgr.zanwuitem = empty.ref();

  // The buttons.
  constexpr float kSmallRow = 250;
  // Focused first only while there is no row.
  FocusFirst(Button(w, root, "BtnNewPlane", {0.5f, 0}, {-340, kSmallRow}, {320, 120},
                    {engine::Tr("添加飞机"), ButtonStyle::Confirm, "Images/UI/Icon/plane", ""},
                    Call(self, [](game::ReadySceneManager& m) { m.BtnNewPlane(); })));
  Button(w, root, "BtnShengJi", {0.5f, 0}, {0, kSmallRow}, {320, 120},
         {engine::Tr("升级改装"), ButtonStyle::Secondary, "Images/UI/Icon/upgrade", ""},
         Call(self, [](game::ReadySceneManager& m) { m.BtnShengJi(); }));
  Button(w, root, "BtnDelete", {0.5f, 0}, {340, kSmallRow}, {320, 120}, {engine::Tr("删除飞机"), ButtonStyle::Danger, "", ""},
         Call(self, [](game::ReadySceneManager& m) { m.BtnDelete(); }));
  Button(w, root, "BtnStart", {0.5f, 0}, {0, 100}, {1000, 120},
         {engine::Tr("开始飞行"), ButtonStyle::Primary, "Images/UI/Icon/play", "Return"},
         Call(self, [](game::ReadySceneManager& m) { m.BtnStart(); }));
}

// ---- the new-plane panel ----

GameObject& BuildNewPlanePanel(World& w, GameObject* parent) {
  GameObject& root = w.CreateUiObject("NewPanelPanel", parent, {engine::kCanvasWidth, engine::kCanvasHeight});
  root.SetLocalPosition({0, 0, 0});
  Backdrop(w, root);
  auto& mgr = root.AddComponent<game::NewPanelPanelManager>();
  auto self = mgr.ref<game::NewPanelPanelManager>();

  constexpr Vec2 kSize{1000, 1430};
  GameObject& panel = Panel(w, root, "Panel", {0.5f, 0.5f}, {0, 0}, kSize);
  Box(w, panel, "TitleBar", {0.5f, 1}, {0, -70}, {kSize.x - 8, 132}, kTheme, kPanelRadius);
  Label(w, panel, "Title", engine::Tr("选择机型"), {0.5f, 1}, {0, -70}, {kSize.x - 80, 110},
        {kHeadingSize, kWhite, TextAlign::Center, true, false, false});
  Label(w, panel, "Hint", engine::Tr("前两架飞机免费，从第三架起每架需要一个广告点"), {0.5f, 1}, {0, -180}, {kSize.x - 80, 50},
        {kCaptionSize, kMuted, TextAlign::Center, false, false, false});

  // The four rows stack in "List" from its top edge down.
  constexpr float kRowW = 920;
  GameObject& list = w.CreateUiObject("List", &panel, {kRowW, 0}, {0.5f, 1});
  engine::PlaceUi(list, {0.5f, 1}, {0, -232}, {kRowW, 0}, {0.5f, 1});
  auto& layout = list.AddComponent<engine::VerticalLayout>();
  layout.spacing = 20;

  RowShape shape{{kRowW, 236}, 188};
  GameObject& row = RowBase(w, list, shape);
  constexpr float kLeft = 236, kCell = 330;
  Label(w, row, "TextName", "", {0, 1}, {kLeft + 160, -52}, {320, 64},
        {kButtonSize, kWhite, TextAlign::Left, true, false, false});
  // Energy capacity sits beside the name; the four others in two columns below.
  GameObject& values = Group(w, row, "ItemValue", {0, 0}, {kLeft + 340, 118}, {680, 196});
  const float cx = kCell / 2 + 10;
  StatCell(w, values, "MaxChuNeng", "capacity", engine::Tr("储能"), {cx, 66}, kCell);
  StatCell(w, values, "SuDu", "speed", engine::Tr("速度"), {-cx, 0}, kCell);
  StatCell(w, values, "ZhuanXiangSuDu", "turn", engine::Tr("转向速度"), {cx, 0}, kCell);
  StatCell(w, values, "NengHao", "fuel", engine::Tr("能耗"), {-cx, -66}, kCell);
  StatCell(w, values, "ZhuanXiangNengHao", "energy", engine::Tr("转向能耗"), {cx, -66}, kCell);
  row.SetActive(false);
  mgr.item = row.ref();

  Button(w, panel, "BtnClose", {0.5f, 0}, {-230, 110}, {420, 120},
         {engine::Tr("关闭"), ButtonStyle::Secondary, "Images/UI/Icon/close", "Escape"},
         Call(self, [](game::NewPanelPanelManager& m) { m.BtnClose(); }));
  Button(w, panel, "BtnOK", {0.5f, 0}, {230, 110}, {420, 120},
         {engine::Tr("确定添加"), ButtonStyle::Confirm, "Images/UI/Icon/plane", "Return"},
         Call(self, [](game::NewPanelPanelManager& m) { m.BtnOK(); }));
  return root;
}

}  // namespace

void RegisterReadyScene(World& world) {
  world.RegisterScene("ReadyScene", [](World& w) { BuildHangar(w); });
  world.RegisterTemplate("Prefabs/UI/ReadyScene/NewPanelPanel",
                         [](World& w, GameObject* parent) -> GameObject& { return BuildNewPlanePanel(w, parent); });
}

}  // namespace content
