/*
 * Builds the user interface objects of the game's screens out of definitions. A builder first
 * passes its definition through the local Ui helper, which creates the object under its parent and
 * turns the pivot-based offset into a centre position, and then adds the engine components that
 * draw it or react to input. Larger pieces are assembled from smaller ones: a button holds an Icon
 * and a Label, a titled panel holds a Box and a Label. Both kinds of button share ButtonFace,
 * whose PressDepth component compares the button's state with its own every frame and moves the
 * object while it is held.
 */
#include "content/Kit.h"

#include "engine/RectTransform.h"
#include "engine/Ui.h"
#include "engine/World.h"

namespace content::kit {

namespace {

constexpr Vec2 kCanvas{engine::kCanvasWidth, engine::kCanvasHeight};

// Creates `name` under `parent` and places it: the offset places the point
// `pivot` of its rectangle, and the object is kept at its centre.
GameObject& Ui(World& w, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
               Vec2 pivot) {
  // With pivot {0, 0.5f}, offset x 126 and width 200, the centre lands at 126 + 0.5 * 200 = 226,
  // so the left edge stays at 126. A top pivot (y = 1) subtracts half the height instead.
  Vec2 centre = offset;
  if (pivot.x != 0.5f) centre.x += (0.5f - pivot.x) * size.x;
  if (pivot.y != 0.5f) centre.y += (0.5f - pivot.y) * size.y;
  GameObject& o = w.CreateUiObject(name, &parent, size);
  engine::PlaceUi(o, anchor, centre, size);
  return o;
}

// Works for any definition with these five fields and a Vec2 size. IconButtonDef has a single
// float as its size, so IconButton calls the longer overload itself.
template <class Def>
GameObject& Ui(World& w, GameObject& parent, const Def& d) {
  return Ui(w, parent, d.name, d.anchor, d.offset, d.size, d.pivot);
}

// LookOf fills this by position, so the order of the fields must match its braces.
struct Look {
  Color fill, text, edge, pressed;
};

Look LookOf(ButtonStyle s) {
  switch (s) {
    case ButtonStyle::Primary: return {kTheme, kWhite, kThemeDeep, kThemeDeep};
    case ButtonStyle::Confirm: return {kGreen, kTextDark, kGreenDeep, kGreenDeep};
    case ButtonStyle::Secondary: return {kWhite, kTextDark, kThemeLight, kPaperShade};
    case ButtonStyle::Danger: return {kDanger, kWhite, kDangerDeep, kDangerDeep};
  }
  // Reached only by a value outside the enumerators, which then looks like Primary.
  return {kTheme, kWhite, kThemeDeep, kThemeDeep};
}

// The engine draws a pressed button's fill multiplied by its pressed tint:
// the tint that turns the fill into the kind's pressed colour.
Color TintFor(const Look& look) {
  // For the theme colour the red tint is 62 / 77, about 0.81, and 77 * 0.81 gives back 62. A
  // channel that is 0 in the fill stays 0 under any factor, so it takes 1 and avoids a division by
  // zero.
  auto ratio = [](float to, float from) { return from > 0 ? to / from : 1.0f; };
  return {ratio(look.pressed.r, look.fill.r), ratio(look.pressed.g, look.fill.g), ratio(look.pressed.b, look.fill.b), 1};
}

constexpr float kButtonShadow = 8;
constexpr float kPressedShadow = 4;

// The pressed look every kit button shares: while held, the button sinks
// towards its shadow (it moves down-right by the shadow's shrink, so the
// shadow stays where it was) and takes its pressed colour (the tint).
class PressDepth : public engine::Component {
  ENGINE_COMPONENT(PressDepth)
  ENGINE_CLONEABLE(PressDepth)
 public:
  void Update(float) override { Follow(); }

 private:
  // Acts only when the button's state differs from sunk_, so a long hold moves the object once
  // rather than every frame. A button that stops being interactable while held is lifted too, and
  // a missing one counts as not pressed.
  void Follow() {
    auto* b = gameObject().GetComponent<engine::Button>();
    bool down = b && b->pressed() && b->interactable;
    if (down && !sunk_) Sink();
    if (!down && sunk_) Lift();
  }
  void Sink() {
    constexpr float d = kButtonShadow - kPressedShadow;
    engine::Vec3 p = gameObject().localPosition();
    // From (100, 50) the button goes to (104, 46) while its shadow offset drops from 8 to 4: the
    // shadow lies at (108, 42) before and after.
    sunkAt_ = {p.x + d, p.y - d, p.z};
    gameObject().SetLocalPosition(sunkAt_);
    if (auto* img = gameObject().GetComponent<engine::Image>()) img->shadowOffset = kPressedShadow;
    sunk_ = true;
  }
  void Lift() {
    if (!sunk_) return;
    constexpr float d = kButtonShadow - kPressedShadow;
    // The comparison is with the exact position Sink set. If something else has placed the button
    // since, that position stands and only the shadow is restored.
    engine::Vec3 p = gameObject().localPosition();
    // Put it back only if nothing else has moved it meanwhile.
    if (p.x == sunkAt_.x && p.y == sunkAt_.y) gameObject().SetLocalPosition({p.x - d, p.y + d, p.z});
    if (auto* img = gameObject().GetComponent<engine::Image>()) img->shadowOffset = kButtonShadow;
    sunk_ = false;
  }
  bool sunk_ = false;
  // Meaningful only while sunk_ is true.
  engine::Vec3 sunkAt_{};
};

// The button face shared by Button and IconButton.
void ButtonFace(GameObject& o, const Look& look, float radius, std::function<void()> onClick,
                const std::string& shortcutKey) {
  // PressDepth looks for the Image and the Button on its own object, so all three belong together
  // here. The starting shadow must be kButtonShadow, the value Lift restores. The tint is worked
  // out from this fill, so a later change of img.color also changes the pressed colour.
  auto& img = o.AddComponent<engine::Image>();
  img.color = look.fill;
  img.cornerRadius = radius;
  img.shadowOffset = kButtonShadow;
  img.shadowAlpha = 0.22f;
  img.shadowColor = kTextDark;
  img.outline = 4;
  img.outlineColor = look.edge;
  auto& b = o.AddComponent<engine::Button>();
  b.onClick = std::move(onClick);
  b.shortcutKey = shortcutKey;
  b.pressedTint = TintFor(look);
  o.AddComponent<PressDepth>();
}

}  // namespace

GameObject& Canvas(World& w, const std::string& name) {
  GameObject& o = w.CreateUiObject(name, nullptr, kCanvas);
  // A canvas has no parent to be centred on, so its centre is put at half the canvas size, (540,
  // 960).
  o.SetLocalPosition({kCanvas.x / 2, kCanvas.y / 2, 0});
  return o;
}

GameObject& FullScreen(World& w, GameObject& parent, const std::string& name) {
  GameObject& o = w.CreateUiObject(name, &parent, kCanvas);
  engine::StretchUi(o);
  return o;
}

GameObject& Background(World& w, GameObject& parent, const std::string& spritePath) {
  GameObject& o = FullScreen(w, parent, "Background");
  auto& img = o.AddComponent<engine::Image>();
  img.sprite = w.resources().LoadSprite(spritePath);
  // The picture is stretched over the whole canvas, even if its proportions differ.
  img.preserveAspect = false;
  img.raycastTarget = false;
  return o;
}

GameObject& Backdrop(World& w, GameObject& parent) {
  GameObject& o = FullScreen(w, parent, "Backdrop");
  auto& img = o.AddComponent<engine::Image>();
  img.color = kDim;
  // A parent that already is a modal window keeps its component instead of getting a second one.
  if (!parent.GetComponent<engine::Modal>()) parent.AddComponent<engine::Modal>();
  return o;
}

// Does nothing on an object without a Button.
void FocusFirst(GameObject& o) {
  if (auto* b = o.GetComponent<engine::Button>()) b->defaultFocus = true;
}

GameObject& Panel(World& w, GameObject& parent, const PanelDef& def) {
  GameObject& o = Ui(w, parent, def);
  auto& img = o.AddComponent<engine::Image>();
  img.color = kPaper;
  img.cornerRadius = kPanelRadius;
  img.shadowOffset = 10;
  img.shadowAlpha = 0.22f;
  img.shadowColor = kTextDark;
  img.outline = 4;
  img.outlineColor = {kThemeLight.r, kThemeLight.g, kThemeLight.b, 0.6f};
  return o;
}

GameObject& Group(World& w, GameObject& parent, const PanelDef& def) { return Ui(w, parent, def); }

GameObject& Box(World& w, GameObject& parent, const BoxDef& def) {
  GameObject& o = Ui(w, parent, def);
  auto& img = o.AddComponent<engine::Image>();
  img.color = def.color;
  img.cornerRadius = def.radius;
  img.raycastTarget = def.raycastTarget;
  if (def.shadow) {
    img.shadowOffset = 8;
    img.shadowAlpha = 0.22f;
    img.shadowColor = kTextDark;
  }
  return o;
}

GameObject& Label(World& w, GameObject& parent, const LabelDef& def) {
  GameObject& o = Ui(w, parent, def);
  const LabelStyle& style = def.style;
  auto& t = o.AddComponent<engine::Text>();
  t.text = def.text;
  t.fontSize = style.size;
  // The floor must not exceed the label's own size: a style of 40 may shrink to 30, while one of
  // 24 stays at 24.
  t.minFontSize = std::min(style.size, kFloorSize);
  t.color = style.color;
  t.alignment = style.align;
  t.bold = style.bold;
  t.wrap = style.wrap;
  if (style.shadow) t.shadowOffset = {3, -4};
  return o;
}

GameObject& Button(World& w, GameObject& parent, const ButtonDef& def) {
  Look look = LookOf(def.style);
  GameObject& o = Ui(w, parent, def);
  ButtonFace(o, look, kButtonRadius, def.onClick, def.shortcutKey);
  const Vec2 size = def.size;
  // A button 100 high gets an icon of 60; from about 107 upwards the cap of 64 holds.
  float iconSize = std::min(size.y * 0.6f, 64.0f);
  float textLeft = 0;
  if (!def.icon.empty()) {
    Icon(w, o, {.name = "Icon", .sprite = def.icon, .anchor = {0, 0.5f}, .offset = {28, 0},
                .size = {iconSize, iconSize}, .pivot = {0, 0.5f}});
    // In a button 400 wide with an icon of 60, textLeft is 88 and the caption is 288 wide, centred
    // 44 right of the middle. It runs from -100 to 188, which is 12 from the icon's end at -112
    // and 12 from the right edge at 200. Without an icon textLeft stays 0 and the caption is
    // centred.
    textLeft = 28 + iconSize;
  }
  // The caption fills what the icon leaves, with a margin of 12 on each side.
  Label(w, o, {.name = "Text", .text = def.caption, .offset = {textLeft / 2, 0},
               .size = {size.x - textLeft - 24, size.y},
               .style = {.size = def.fontSize, .color = look.text, .bold = true, .wrap = false}});
  return o;
}

GameObject& IconButton(World& w, GameObject& parent, const IconButtonDef& def) {
  Look look = LookOf(def.style);
  // The radius passed below is half the size, which turns the square into a circle.
  GameObject& o = Ui(w, parent, def.name, def.anchor, def.offset, {def.size, def.size}, def.pivot);
  ButtonFace(o, look, def.size / 2, def.onClick, def.shortcutKey);
  Icon(w, o, {.name = "Icon", .sprite = def.icon, .size = {def.size * 0.6f, def.size * 0.6f}});
  return o;
}

GameObject& Icon(World& w, GameObject& parent, const IconDef& def) {
  GameObject& o = Ui(w, parent, def);
  auto& img = o.AddComponent<engine::Image>();
  img.sprite = w.resources().LoadSprite(def.sprite);
  img.raycastTarget = false;
  img.drawWhenEmpty = false;  // a missing picture shows nothing, not a tinted square
  return o;
}

GameObject& Bar(World& w, GameObject& parent, const BarDef& def) {
  GameObject& o = Ui(w, parent, def);
  const Vec2 size = def.size;
  auto& img = o.AddComponent<engine::Image>();
  img.color = def.track;
  img.cornerRadius = size.y / 2;
  img.raycastTarget = false;
  GameObject& f = w.CreateUiObject("Fill", &o, size);
  auto& fi = f.AddComponent<engine::Image>();
  fi.color = def.fill;
  fi.cornerRadius = size.y / 2;
  fi.raycastTarget = false;
  auto& s = o.AddComponent<engine::Slider>();
  // The slider needs its fill before Apply is called.
  s.fill = f.ref();
  s.Apply();
  return o;
}

GameObject& ScrollList(World& w, GameObject& parent, const ListDef& def) {
  GameObject& vp = Ui(w, parent, def);
  // Starts with no height and its pivot in the middle of its top edge, so added height extends it
  // downwards. The viewport is this object's parent, for callers that need it.
  GameObject& content = w.CreateUiObject("Content", &vp, {def.size.x, 0}, {0.5f, 1});
  auto& layout = content.AddComponent<engine::VerticalLayout>();
  layout.spacing = def.spacing;
  layout.paddingTop = 8;
  layout.paddingBottom = 8;
  auto& sv = vp.AddComponent<engine::ScrollView>();
  sv.content = content.ref();
  sv.Apply();
  return content;
}

GameObject& Window(World& w, GameObject* parent, const std::string& name) {
  GameObject& root = w.CreateUiObject(name, parent, kCanvas);
  // Zero here means the middle of the parent, unlike Canvas, which has to be placed by half its
  // size. The backdrop is created before anything the caller adds, and makes this root the modal
  // window.
  root.SetLocalPosition({0, 0, 0});
  Backdrop(w, root);
  return root;
}

TitledPanel AddTitledPanel(World& w, GameObject& window, const TitledPanelDef& def) {
  // No anchor or offset is given, so the defaults centre the panel in the window.
  GameObject& panel = Panel(w, window, {.name = "Panel", .size = def.size});
  // The bar along the panel's top, 4 inside its edges; the title in the bar's middle.
  constexpr float kBarHeight = 132, kInset = 4;
  Box(w, panel, {.name = "TitleBar", .anchor = {0.5f, 1}, .offset = {0, -kInset},
                 .size = {def.size.x - 2 * kInset, kBarHeight}, .pivot = {0.5f, 1}, .color = kTheme,
                 .radius = kPanelRadius});
  // The title is a child of the panel, not of the bar, so its offset repeats the bar's geometry:
  // -4 - 132 / 2 = -70 from the panel's top. A change to the bar's height or inset moves both
  // through the shared constants.
  GameObject& title = Label(w, panel, {.name = def.titleName, .text = def.title, .anchor = {0.5f, 1},
                                       .offset = {0, -kInset - kBarHeight / 2}, .size = {def.size.x - 80, 110},
                                       .style = {.size = kHeadingSize, .color = kWhite, .bold = true,
                                                 .wrap = def.titleWraps}});
  return {&panel, &title};
}

}  // namespace content::kit
