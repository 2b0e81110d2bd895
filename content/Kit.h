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

// A paper panel with the panel radius, edge and shadow, centred at `offset`
// from the parent's anchor point.
GameObject& Panel(World& w, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size);
// A filled rounded rectangle (rows, chips, bars).
GameObject& Box(World& w, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                Color color, float radius, bool shadow = false);

struct LabelStyle {
  float size = kBodySize;
  Color color = kTextDark;
  engine::TextAlign align = engine::TextAlign::Center;
  bool bold = false;
  bool shadow = false;  // text over the sky or a picture
  bool wrap = true;
};
GameObject& Label(World& w, GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor,
                  Vec2 offset, Vec2 size, LabelStyle style = {});

enum class ButtonStyle { Primary, Confirm, Secondary, Danger };
struct ButtonSpec {
  std::string caption;
  ButtonStyle style = ButtonStyle::Primary;
  std::string icon;         // sprite path drawn left of the caption, optional
  std::string shortcutKey;  // "Escape" for back/cancel/pause, "Return" for confirm
  float fontSize = kButtonSize;
};
// A button named `name` (after the handler it calls) with a caption label "Text".
GameObject& Button(World& w, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                   const ButtonSpec& button, std::function<void()> onClick);
// A round icon-only button.
GameObject& IconButton(World& w, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, float size,
                       const std::string& icon, ButtonStyle style, std::function<void()> onClick,
                       const std::string& shortcutKey = "");

// A sprite as a UI picture.
GameObject& Icon(World& w, GameObject& parent, const std::string& name, const std::string& spritePath, Vec2 anchor,
                 Vec2 offset, Vec2 size);

// A bar: track, and a fill child named "Fill". Returns the slider's object.
GameObject& Bar(World& w, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                Color fill, Color track = kPaperShade);

// A vertical scrolling list: a viewport named `name` with a child "Content"
// that stacks its rows. Returns the content object (rows go under it).
GameObject& ScrollList(World& w, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                       float spacing = 16);

}  // namespace content::kit
