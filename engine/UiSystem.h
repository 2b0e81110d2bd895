#pragma once
// Routes pointer and key input to the UI, lays out lists and sliders, and
// emits the UI part of the draw list.
//
// Input's reach: while a modal window is open (an active Modal, the topmost
// being the last in hierarchy order), pointer, shortcuts and focus reach only
// inside it.
//
// Focus: one focused button per world, for keyboard and gamepad players.
// Arrows / WASD (and the gamepad's d-pad and left stick, which arrive as
// those keys) move it to the nearest focusable button in that direction,
// wrapping to the far side; Up and Down step through the rows of a scrolling
// list first, and the list scrolls so the focused row is in view. Tab and
// Shift+Tab go through the buttons in hierarchy order. Return and Space
// click the focused button. The first of these keys after pointer use only
// shows the ring where the focus is. Where the input's reach holds an
// on-screen joystick (a run), arrows steer and the focus stays out of the way.
// Each screen and each modal window starts on its defaultFocus button (else
// its first button); a closing window gives the focus back to the control
// that had it. The ring is drawn after a key is used and hidden on pointer use.
#include <optional>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Input.h"
#include "engine/ObjectRef.h"

namespace engine {

class GameObject;
class World;

class UiSystem {
 public:
  explicit UiSystem(World& world) : world_(world) {}

  // Layout pass: sliders, lists and scroll views.
  void Layout();
  void HandlePointer(const PointerEvent& e);
  void HandleKey(const KeyEvent& e);
  void Draw(DrawList& out) const;

  // Topmost UI object under the point that takes pointer input, or nullptr.
  GameObject* HitTest(Vec2 canvas) const;
  // The clip rectangle that applies to this object (from enclosing scroll views).
  std::optional<Rect> ClipFor(const GameObject& obj) const;

  // The topmost open modal window, or nullptr.
  GameObject* TopModal() const;
  // The focused button (within the input's reach), or nullptr.
  GameObject* focused() const;
  // Puts the focus on a focusable button (a scene's own choice: it sticks
  // where the screen's default would move on as rows appear).
  void SetFocus(GameObject& button);
  // Whether the ring is shown (a key was used after the pointer).
  bool focusVisible() const { return ringShown_; }
  // The window lost the player's attention: clicks the reachable button
  // marked clickWhenAway, if no modal window is open.
  void WindowAway();

  // How the ring looks: `width` wide, `gap` outside the button's edge, with a
  // thin `halo` on both sides so it reads on light and dark backgrounds.
  struct FocusRing {
    Color color{0.965f, 0.765f, 0.263f, 1};
    Color halo{0.12f, 0.2f, 0.28f, 0.85f};
    float width = 6, gap = 6, haloWidth = 2;
  };
  FocusRing focusRing;

 private:
  // Focus state of one reach: the world (modal empty) or one modal window.
  struct FocusScope {
    ObjectRef modal;
    ObjectRef focus;
    bool isDefault = true;  // chosen by the screen's default, not by the player
    Rect lastRect;
    bool hadRect = false;
  };
  void UpdateFocus();
  FocusScope& CurrentScope();
  bool InReach(const GameObject& o, const GameObject* modal) const;
  bool Focusable(const GameObject& o) const;
  std::vector<GameObject*> Candidates(const GameObject* modal) const;
  bool Steering(const GameObject* modal) const;
  GameObject* DefaultFocus(const GameObject* modal) const;
  bool MoveFocus(const std::string& key);
  // The control in reach and in view that an arrow `dir` from `from` goes to:
  // the nearest that way, else round from the far side.
  GameObject* BySight(GameObject& from, Vec2 dir, const GameObject* modal) const;
  void Focus(FocusScope& scope, GameObject* o, bool isDefault);
  void ScrollIntoView(GameObject& o);
  void DrawRing(DrawList& out) const;
  // A UI object's own items (its picture or box, its label).
  static void DrawOne(const GameObject& o, const std::optional<Rect>& clip, DrawList& out);
  void PointerDown(Vec2 at);
  void PointerMove(Vec2 at);
  void PointerUp(Vec2 at);
  void PointerWheel(Vec2 at, float wheel);

  // UI objects in draw order (active only), without a copy: valid until the
  // hierarchy next changes.
  const std::vector<GameObject*>& Collected() const;
  // The UI objects a frame pays for, in draw order: every collected object
  // except the rows of scroll views that lie wholly out of their view, with
  // everything inside them. The rows of a stacked list (a VerticalLayout
  // content) are found by bisection, so a list of thousands of rows costs
  // only the rows in view. Computed on each call: it follows a scroll at once.
  void InView(std::vector<GameObject*>& out) const;
  void InViewRange(size_t from, size_t to, std::vector<GameObject*>& out) const;
  // The focusable object in reach that comes next (forward) or before it
  // (back) after `from` in hierarchy order, wrapping round; with `view`, only
  // those whose nearest scroll view it is, without wrapping. nullptr when none.
  GameObject* Step(const GameObject& from, bool forward, const GameObject* modal, const GameObject* view) const;
  World& world_;
  // The list each draw pass collects into, kept between passes so that a
  // frame allocates none (a pass inside another gets a fresh one).
  mutable std::vector<GameObject*> spare_;
  // What Collected finds, as of the world's hierarchy version collectedVersion_,
  // and what is drawn from it at once: the index just past each entry's
  // subtree, the entries that hold a button, a joystick, a layout, a scroll
  // view or a slider, and the scroll views' lists of rows.
  mutable std::vector<GameObject*> collected_;
  mutable std::vector<size_t> subtreeEnd_;
  mutable std::vector<int> listAt_;  // index into lists_ for a scroll view's content, else -1
  struct RowList {
    bool stacked = false;      // rows laid out top down by a VerticalLayout
    std::vector<size_t> rows;  // entries of the content's children
  };
  mutable std::vector<RowList> lists_;
  mutable std::vector<GameObject*> buttons_, joysticks_, layouts_, appliers_;
  mutable uint64_t collectedVersion_ = 0;
  mutable std::vector<GameObject*> modals_;  // the active modals among collected_, in order
  // Hidden windows marked ReadyAhead whose parents are shown.
  mutable std::vector<GameObject*> aheadRoots_;
  ObjectRef pressedButton_;
  ObjectRef joystick_;
  ObjectRef dragScroll_;
  Vec2 downAt_;
  float dragStartOffset_ = 0;
  bool dragging_ = false;
  std::vector<FocusScope> scopes_;  // [0]: the world; then open modals, innermost last
  uint64_t focusScene_ = 0;         // the scene the world's focus belongs to
  bool ringShown_ = false;
  bool scrollPending_ = false;  // SetFocus waits for the layout to scroll
};

}  // namespace engine
