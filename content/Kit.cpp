#include "content/Kit.h"

#include "engine/RectTransform.h"
#include "engine/Ui.h"
#include "engine/World.h"

namespace content::kit {

namespace {

constexpr Vec2 kCanvas{engine::kCanvasWidth, engine::kCanvasHeight};

GameObject& Ui(World& w, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
  GameObject& o = w.CreateUiObject(name, &parent, size);
  engine::PlaceUi(o, anchor, offset, size);
  return o;
}

struct Look {
  Color fill, text, edge;
};

Look LookOf(ButtonStyle s) {
  switch (s) {
    case ButtonStyle::Primary: return {kTheme, kWhite, kThemeDeep};
    case ButtonStyle::Confirm: return {kGreen, kTextDark, Color::Bytes(102, 160, 42)};
    case ButtonStyle::Secondary: return {kPaper, kTextDark, kThemeLight};
    case ButtonStyle::Danger: return {kDanger, kWhite, Color::Bytes(184, 67, 63)};
  }
  return {kTheme, kWhite, kThemeDeep};
}

}  // namespace

GameObject& Canvas(World& w, const std::string& name) {
  GameObject& o = w.CreateUiObject(name, nullptr, kCanvas);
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
  img.preserveAspect = false;
  img.raycastTarget = false;
  return o;
}

GameObject& Backdrop(World& w, GameObject& parent) {
  GameObject& o = FullScreen(w, parent, "Backdrop");
  auto& img = o.AddComponent<engine::Image>();
  img.color = kDim;
  return o;
}

GameObject& Panel(World& w, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
  GameObject& o = Ui(w, parent, name, anchor, offset, size);
  auto& img = o.AddComponent<engine::Image>();
  img.color = kPaper;
  img.cornerRadius = kPanelRadius;
  img.shadowOffset = 10;
  img.shadowAlpha = 0.22f;
  img.outline = 4;
  img.outlineColor = {kThemeLight.r, kThemeLight.g, kThemeLight.b, 0.6f};
  return o;
}

GameObject& Box(World& w, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                Color color, float radius, bool shadow) {
  GameObject& o = Ui(w, parent, name, anchor, offset, size);
  auto& img = o.AddComponent<engine::Image>();
  img.color = color;
  img.cornerRadius = radius;
  if (shadow) {
    img.shadowOffset = 8;
    img.shadowAlpha = 0.22f;
  }
  return o;
}

GameObject& Label(World& w, GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor,
                  Vec2 offset, Vec2 size, LabelStyle style) {
  GameObject& o = Ui(w, parent, name, anchor, offset, size);
  auto& t = o.AddComponent<engine::Text>();
  t.text = text;
  t.fontSize = style.size;
  t.color = style.color;
  t.alignment = style.align;
  t.bold = style.bold;
  t.wrap = style.wrap;
  if (style.shadow) t.shadowOffset = {3, -4};
  return o;
}

GameObject& Button(World& w, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                   const ButtonSpec& button, std::function<void()> onClick) {
  Look look = LookOf(button.style);
  GameObject& o = Ui(w, parent, name, anchor, offset, size);
  auto& img = o.AddComponent<engine::Image>();
  img.color = look.fill;
  img.cornerRadius = kButtonRadius;
  img.shadowOffset = 8;
  img.shadowAlpha = 0.22f;
  img.outline = 4;
  img.outlineColor = look.edge;
  auto& b = o.AddComponent<engine::Button>();
  b.onClick = std::move(onClick);
  b.shortcutKey = button.shortcutKey;
  float iconSize = std::min(size.y * 0.6f, 72.0f);
  float textLeft = 0;
  if (!button.icon.empty()) {
    GameObject& ic = Icon(w, o, "Icon", button.icon, {0, 0.5f}, {28 + iconSize / 2, 0}, {iconSize, iconSize});
    ic.GetComponent<engine::Image>()->raycastTarget = false;
    textLeft = 28 + iconSize;
  }
  GameObject& label = Label(w, o, "Text", button.caption, {0.5f, 0.5f}, {textLeft / 2, 0}, {size.x - textLeft - 24, size.y},
                            {button.fontSize, look.text, engine::TextAlign::Center, true, false, false});
  (void)label;
  return o;
}

GameObject& IconButton(World& w, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, float size,
                       const std::string& icon, ButtonStyle style, std::function<void()> onClick,
                       const std::string& shortcutKey) {
  Look look = LookOf(style);
  GameObject& o = Ui(w, parent, name, anchor, offset, {size, size});
  auto& img = o.AddComponent<engine::Image>();
  img.color = look.fill;
  img.cornerRadius = size / 2;
  img.shadowOffset = 8;
  img.shadowAlpha = 0.22f;
  img.outline = 4;
  img.outlineColor = look.edge;
  auto& b = o.AddComponent<engine::Button>();
  b.onClick = std::move(onClick);
  b.shortcutKey = shortcutKey;
  GameObject& ic = Icon(w, o, "Icon", icon, {0.5f, 0.5f}, {0, 0}, {size * 0.66f, size * 0.66f});
  ic.GetComponent<engine::Image>()->raycastTarget = false;
  return o;
}

GameObject& Icon(World& w, GameObject& parent, const std::string& name, const std::string& spritePath, Vec2 anchor,
                 Vec2 offset, Vec2 size) {
  GameObject& o = Ui(w, parent, name, anchor, offset, size);
  auto& img = o.AddComponent<engine::Image>();
  img.sprite = w.resources().LoadSprite(spritePath);
  img.raycastTarget = false;
  return o;
}

GameObject& Bar(World& w, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                Color fill, Color track) {
  GameObject& o = Ui(w, parent, name, anchor, offset, size);
  auto& img = o.AddComponent<engine::Image>();
  img.color = track;
  img.cornerRadius = size.y / 2;
  img.raycastTarget = false;
  GameObject& f = w.CreateUiObject("Fill", &o, size);
  auto& fi = f.AddComponent<engine::Image>();
  fi.color = fill;
  fi.cornerRadius = size.y / 2;
  fi.raycastTarget = false;
  auto& s = o.AddComponent<engine::Slider>();
  s.fill = f.ref();
  s.Apply();
  return o;
}

GameObject& ScrollList(World& w, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                       float spacing) {
  GameObject& vp = Ui(w, parent, name, anchor, offset, size);
  GameObject& content = w.CreateUiObject("Content", &vp, {size.x, 0}, {0.5f, 1});
  auto& layout = content.AddComponent<engine::VerticalLayout>();
  layout.spacing = spacing;
  layout.paddingTop = 8;
  layout.paddingBottom = 8;
  auto& sv = vp.AddComponent<engine::ScrollView>();
  sv.content = content.ref();
  sv.Apply();
  return content;
}

}  // namespace content::kit
