#pragma once
// The house look, in one place: palette, type scale and the builders every
// screen uses for its canvas, panels, labels, buttons and icons (see
// docs/visual-style.md). Measures are canvas pixels on the 1080 x 1920 canvas.
#include <functional>
#include <string>

#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {
class World;
}

namespace content::kit {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::World;

// Palette.
inline constexpr Color kTheme = Color::Bytes(77, 120, 156);
inline constexpr Color kThemeDeep = Color::Bytes(62, 102, 135);
inline constexpr Color kThemeLight = Color::Bytes(127, 166, 198);
inline constexpr Color kTextDark = Color::Bytes(31, 52, 71);
inline constexpr Color kPaper = Color::Bytes(244, 248, 251);
inline constexpr Color kPaperShade = Color::Bytes(220, 232, 242);
inline constexpr Color kMuted = Color::Bytes(92, 110, 126);
inline constexpr Color kGold = Color::Bytes(246, 195, 67);
inline constexpr Color kGoldDeep = Color::Bytes(201, 143, 18);
inline constexpr Color kEnergy = Color::Bytes(255, 216, 74);
inline constexpr Color kGreen = Color::Bytes(125, 183, 56);
inline constexpr Color kGreenDeep = Color::Bytes(102, 160, 42);
inline constexpr Color kDanger = Color::Bytes(217, 83, 79);
inline constexpr Color kDangerDeep = Color::Bytes(184, 67, 63);
inline constexpr Color kDisabled = Color::Bytes(185, 196, 206);
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kDim = Color::Bytes(31, 52, 71, 115);
// The demonstration video's little sky.
inline constexpr Color kNight = Color::Bytes(16, 32, 46);
inline constexpr Color kSky = Color::Bytes(140, 203, 242);
inline constexpr Color kGrass = Color::Bytes(156, 203, 106);
inline constexpr Color kChip = Color::Bytes(31, 52, 71, 200);  // a dark chip over a picture

// Type scale.
inline constexpr float kTitleSize = 88;
inline constexpr float kHeadingSize = 60;
inline constexpr float kHudSize = 56;
inline constexpr float kButtonSize = 46;
inline constexpr float kBodySize = 40;
inline constexpr float kCaptionSize = 30;
// The floor a label's text shrinks to when it does not fit its rectangle
// at its own size (a long translation): the smallest size of the scale.
inline constexpr float kFloorSize = kCaptionSize;

// Shapes.
inline constexpr float kPanelRadius = 32;
inline constexpr float kButtonRadius = 24;
inline constexpr float kRowRadius = 20;
inline constexpr float kChipRadius = 16;

// A full-canvas UI root (1080 x 1920, centred). Scene controllers sit on it
// or on a full-canvas child, so dialogs created under them are centred.
GameObject& Canvas(World& w, const std::string& name);
// A full-canvas child of `parent` (a layer, a controller's object).
GameObject& FullScreen(World& w, GameObject& parent, const std::string& name);
// A full-canvas picture behind everything else of `parent`.
GameObject& Background(World& w, GameObject& parent, const std::string& spritePath);
// The dimmed backdrop of a modal window; it blocks the controls underneath,
// and makes `parent` a modal window: keys, shortcuts and the focus stay in it.
GameObject& Backdrop(World& w, GameObject& parent);

// The button on `o` takes the focus when its screen or window opens.
void FocusFirst(GameObject& o);

// A click handler: calls `handler` on the component behind `ref`, if it is
// still there when the click comes.
template <class T>
std::function<void()> Call(engine::Ref<T> ref, void (T::*handler)()) {
  return [ref, handler] {
    if (T* t = ref.get()) (t->*handler)();
  };
}

// Every builder takes one definition: the object's name, where it sits and
// how big it is, and what it shows. Where: `anchor` is a point of the
// parent's rectangle (0..1 across and up), `offset` the pixels from there to
// the object's `pivot`, the point of its own rectangle the offset places
// (0..1; {0, 0.5f} is the middle of its left edge, {0.5f, 1} the middle of its
// top edge). So an object is written with the edge the layout lines it up by:
// `.offset = {126, -62}, .pivot = {0, 0.5f}` starts it 126 pixels right of the
// anchor. The object's own pivot stays its centre whatever `pivot` says, so
// its position is still the middle of it: where a pressed button sinks from,
// where the flying icons leave from and go to, what the dump reports.

// A paper panel with the panel radius, edge and shadow; also a group object
// without a picture of its own (Group).
struct PanelDef {
  std::string name;
  Vec2 anchor{0.5f, 0.5f};
  Vec2 offset{};
  Vec2 size{};
  Vec2 pivot{0.5f, 0.5f};
};
GameObject& Panel(World& w, GameObject& parent, const PanelDef& def);
GameObject& Group(World& w, GameObject& parent, const PanelDef& def);

// A filled rounded rectangle (rows, chips, bars).
struct BoxDef {
  std::string name;
  Vec2 anchor{0.5f, 0.5f};
  Vec2 offset{};
  Vec2 size{};
  Vec2 pivot{0.5f, 0.5f};
  Color color = kPaperShade;
  float radius = kRowRadius;
  bool shadow = false;
  bool raycastTarget = true;  // false: pointers pass through it to its parent's controls
};
GameObject& Box(World& w, GameObject& parent, const BoxDef& def);

struct LabelStyle {
  float size = kBodySize;
  Color color = kTextDark;
  engine::TextAlign align = engine::TextAlign::Center;
  bool bold = false;
  bool shadow = false;  // text over the sky or a picture
  bool wrap = true;
};
struct LabelDef {
  std::string name;
  std::string text;
  Vec2 anchor{0.5f, 0.5f};
  Vec2 offset{};
  Vec2 size{};
  Vec2 pivot{0.5f, 0.5f};
  LabelStyle style{};
};
GameObject& Label(World& w, GameObject& parent, const LabelDef& def);

enum class ButtonStyle { Primary, Confirm, Secondary, Danger };
// A button named after the handler it calls, with a caption label "Text".
struct ButtonDef {
  std::string name;
  Vec2 anchor{0.5f, 0.5f};
  Vec2 offset{};
  Vec2 size{};
  Vec2 pivot{0.5f, 0.5f};
  std::string caption;
  ButtonStyle style = ButtonStyle::Primary;
  std::string icon;         // sprite path drawn left of the caption, optional
  std::string shortcutKey;  // "Escape" for back/cancel/pause, "Return" for confirm
  float fontSize = kButtonSize;
  std::function<void()> onClick;
};
GameObject& Button(World& w, GameObject& parent, const ButtonDef& def);

// A round icon-only button, `size` across.
struct IconButtonDef {
  std::string name;
  Vec2 anchor{0.5f, 0.5f};
  Vec2 offset{};
  float size = 120;
  Vec2 pivot{0.5f, 0.5f};
  std::string icon;
  ButtonStyle style = ButtonStyle::Secondary;
  std::string shortcutKey;
  std::function<void()> onClick;
};
GameObject& IconButton(World& w, GameObject& parent, const IconButtonDef& def);

// A sprite as a UI picture.
struct IconDef {
  std::string name;
  std::string sprite;
  Vec2 anchor{0.5f, 0.5f};
  Vec2 offset{};
  Vec2 size{};
  Vec2 pivot{0.5f, 0.5f};
};
GameObject& Icon(World& w, GameObject& parent, const IconDef& def);

// A bar: track, and a fill child named "Fill". Returns the slider's object.
struct BarDef {
  std::string name;
  Vec2 anchor{0.5f, 0.5f};
  Vec2 offset{};
  Vec2 size{};
  Vec2 pivot{0.5f, 0.5f};
  Color fill = kEnergy;
  Color track = kPaperShade;
};
GameObject& Bar(World& w, GameObject& parent, const BarDef& def);

// A vertical scrolling list: a viewport named `name` with a child "Content"
// that stacks its rows. Returns the content object (rows go under it).
struct ListDef {
  std::string name;
  Vec2 anchor{0.5f, 0.5f};
  Vec2 offset{};
  Vec2 size{};
  Vec2 pivot{0.5f, 0.5f};
  float spacing = 16;
};
GameObject& ScrollList(World& w, GameObject& parent, const ListDef& def);

// A full-canvas window over `parent` with a dimmed backdrop (a modal window,
// see Backdrop); its controller goes on the returned root.
GameObject& Window(World& w, GameObject* parent, const std::string& name);

// The titled panel of a window or dialog: a paper panel in the middle of the
// window with the theme's title bar along its top and the title in it.
struct TitledPanelDef {
  Vec2 size{};
  std::string title;
  std::string titleName = "Title";
  bool titleWraps = false;  // a caller's own title may take a second line
};
struct TitledPanel {
  GameObject* panel;
  GameObject* title;
};
TitledPanel AddTitledPanel(World& w, GameObject& window, const TitledPanelDef& def);

}  // namespace content::kit
