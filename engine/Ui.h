#pragma once
// UI widgets on the canvas. Each sits on an object that has a RectTransform.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "engine/Resources.h"

namespace engine {

// A picture (sprite tinted by colour) or, without a sprite, a filled rounded
// rectangle; a picture whose sprite is missing draws nothing when
// drawWhenEmpty is off. Blocks pointer input beneath it while raycastTarget
// is set.
class Image : public Component {
  ENGINE_COMPONENT(Image)
  ENGINE_NO_FRAME_HOOKS(Image)
  ENGINE_CLONEABLE(Image)
 public:
  SpritePtr sprite;
  Color color = kWhite;
  bool preserveAspect = true;  // sprites keep their aspect ratio inside the rect
  float cornerRadius = 0;      // for the rectangle form
  float shadowOffset = 0;      // canvas pixels; 0 for no shadow
  float shadowAlpha = 0.25f;
  Color shadowColor{0, 0, 0, 1};  // its alpha is shadowAlpha
  float outline = 0;
  Color outlineColor{0, 0, 0, 0};
  bool raycastTarget = true;
  bool drawWhenEmpty = true;  // without a sprite, draw the rectangle
};

// A text label. "<br>" in the text is a line break.
class Text : public Component {
  ENGINE_COMPONENT(Text)
  ENGINE_NO_FRAME_HOOKS(Text)
  ENGINE_CLONEABLE(Text)
 public:
  std::string text;
  float fontSize = 40;  // canvas pixels
  // Text too large for its rectangle is drawn smaller, down to this size
  // (canvas pixels); 0 keeps fontSize whatever the rectangle.
  float minFontSize = 0;
  Color color{0.12f, 0.2f, 0.28f, 1};
  TextAlign alignment = TextAlign::Center;
  bool wrap = true;
  bool bold = false;
  // A copy drawn beneath, offset (x right, y up); {0, 0} for none.
  Vec2 shadowOffset{0, 0};
  Color shadowColor{0.12f, 0.2f, 0.28f, 0.45f};
  // The text as drawn: "<br>" turned into line breaks.
  std::string displayText() const;
};

// A click is a press and a release inside the button's rectangle. While
// pressed, the button's Image on the same object is drawn darker.
class Button : public Component {
  ENGINE_COMPONENT(Button)
  ENGINE_NO_FRAME_HOOKS(Button)
  ENGINE_CLONEABLE(Button)
 public:
  Button() = default;
  Button(const Button& o)
      : Component(o), onClick(o.onClick), interactable(o.interactable), pressedTint(o.pressedTint),
        shortcutKey(o.shortcutKey), focusable(o.focusable), defaultFocus(o.defaultFocus),
        focusRadius(o.focusRadius), clickWhenAway(o.clickWhenAway) {}
  std::function<void()> onClick;
  bool interactable = true;
  Color pressedTint{0.8f, 0.8f, 0.8f, 1};
  // A key that clicks this button when it is the topmost such button shown
  // within the input's reach ("Escape"; see UiSystem::HandleKey).
  std::string shortcutKey;
  // Keyboard and gamepad focus can land on it (see UiSystem).
  bool focusable = true;
  // Focused when its screen or modal window opens: the first such button in
  // hierarchy order; without one, the first focusable button.
  bool defaultFocus = false;
  // Corner radius of the focus ring's inner edge; below 0, the Image's own.
  float focusRadius = -1;
  // Clicked when the window loses the player's attention (focus lost,
  // minimised, hidden), unless a modal window is open: a run's pause control.
  bool clickWhenAway = false;
  bool pressed() const { return pressed_; }
  void Click();

 private:
  friend class UiSystem;
  bool pressed_ = false;
};

// Marks a UI object as a modal window. While it is active and the topmost
// one (the last in hierarchy order), input reaches only its own subtree: the
// pointer, key shortcuts and the focus; it takes the focus when it opens and
// gives it back to the control that had it when it goes.
class Modal : public Component {
  ENGINE_COMPONENT(Modal)
  ENGINE_NO_FRAME_HOOKS(Modal)
  ENGINE_CLONEABLE(Modal)
};

// Marks a hidden (inactive) UI window as one that will open: while it is
// hidden and its parent is shown, what it would draw, its hidden parts too,
// is listed as the draw list's `ahead`, so that a platform can make its
// pictures and labels beforehand and the window opens in a frame that costs
// no more than any other.
class ReadyAhead : public Component {
  ENGINE_COMPONENT(ReadyAhead)
  ENGINE_NO_FRAME_HOOKS(ReadyAhead)
  ENGINE_CLONEABLE(ReadyAhead)
};

enum class FillDirection { LeftToRight, RightToLeft };

// A bar: the `fill` object's width shows where `value` lies in [min, max].
class Slider : public Component {
  ENGINE_COMPONENT(Slider)
  ENGINE_NO_FRAME_HOOKS(Slider)
  ENGINE_CLONEABLE(Slider)
 public:
  ObjectRef fill;
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  float value() const { return value_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);  // re-clamps the value
  void SetValue(float v);     // held within [min, max]
  FillDirection direction() const { return direction_; }
  void SetDirection(FillDirection d);
  float normalizedValue() const;
  void Apply();  // lays out the fill

 private:
  float min_ = 0, max_ = 1, value_ = 0;
  FillDirection direction_ = FillDirection::LeftToRight;
};

// Stacks the active children of its object from the top down and sizes the
// object to fit them.
class VerticalLayout : public Component {
  ENGINE_COMPONENT(VerticalLayout)
  ENGINE_NO_FRAME_HOOKS(VerticalLayout)
  ENGINE_CLONEABLE(VerticalLayout)
 public:
  float spacing = 16;
  float paddingTop = 0, paddingBottom = 0;
  void Arrange();
};

// A viewport that clips its content and scrolls it (wheel and drag) when the
// content is taller than the viewport. `content` is a child with pivot (0.5, 1).
class ScrollView : public Component {
  ENGINE_COMPONENT(ScrollView)
  ENGINE_NO_FRAME_HOOKS(ScrollView)
 public:
  ObjectRef content;
  float scrollOffset() const { return offset_; }  // pixels scrolled down from the top
  void ScrollBy(float pixels);
  void ScrollTo(float pixels);
  float maxOffset() const;
  void Apply();

 private:
  float offset_ = 0;
};

// The on-screen stick. Drag inside its rectangle to deflect it; keyboard,
// gamepad and scripted axes deflect it too. Values lie inside the unit circle;
// inside the dead zone both read 0.
class Joystick : public Component {
  ENGINE_COMPONENT(Joystick)
 public:
  ObjectRef handle;           // moved to show the deflection
  float handleRange = 140;    // canvas pixels of travel for full deflection
  float deadZone = 0.1f;      // fraction of full deflection
  float Horizontal() const;
  float Vertical() const;
  Vec2 deflection() const;
  void Update(float dt) override;

 private:
  friend class UiSystem;
  void PointerAt(Vec2 canvas);
  void Release();
  bool held_ = false;
  Vec2 pointer_;
};

// Places a UI object relative to an anchor of its parent's rectangle:
// anchor (0..1 in the parent), offset from that point in pixels, size, pivot.
void PlaceUi(GameObject& obj, Vec2 anchor, Vec2 offset, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
// Makes a UI object fill its parent, less the margins (left, bottom, right, top).
void StretchUi(GameObject& obj, float left = 0, float bottom = 0, float right = 0, float top = 0);

}  // namespace engine
