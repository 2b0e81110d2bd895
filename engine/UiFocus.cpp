// The focus part of UiSystem: which button has the keyboard and gamepad
// focus, how the keys move it, and the ring that shows it (see UiSystem.h).
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Ui.h"
#include "engine/UiSystem.h"
#include "engine/World.h"

namespace engine {

namespace {

// Canvas pixels kept between a focused row and its list's edge, so the ring shows.
constexpr float kScrollMargin = 16;

bool IsDescendantOf(const GameObject& o, const GameObject& ancestor) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

GameObject* ScrollViewOf(const GameObject& o) {
  for (GameObject* p = o.parent(); p; p = p->parent())
    if (p->ui().scroll) return p;
  return nullptr;
}

// The key's direction on the canvas (y up), or {0, 0} when it is none.
Vec2 DirectionOf(const std::string& key) {
  if (key == "Up" || key == "w") return {0, 1};
  if (key == "Down" || key == "s") return {0, -1};
  if (key == "Left" || key == "a") return {-1, 0};
  if (key == "Right" || key == "d") return {1, 0};
  return {0, 0};
}

// How far `to` lies from `from` going in `dir`: the distance along it plus
// the gap across it (twice as costly), so a button straight ahead beats a
// nearer one off to the side. With beamOnly, only buttons that overlap
// `from` across the direction count (those straight ahead). Below 0 when `to` is not ahead at all, or lies
// further to the side than ahead.
float Cost(const Rect& from, const Rect& to, Vec2 dir, bool beamOnly) {
  Vec2 a = from.center(), b = to.center();
  float along = (b.x - a.x) * dir.x + (b.y - a.y) * dir.y;
  if (along <= 1) return -1;
  float gap;
  float centreOffset;
  if (dir.x != 0) {
    gap = std::max({0.0f, to.y - (from.y + from.h), from.y - (to.y + to.h)});
    centreOffset = std::abs(b.y - a.y);
  } else {
    gap = std::max({0.0f, to.x - (from.x + from.w), from.x - (to.x + to.w)});
    centreOffset = std::abs(b.x - a.x);
  }
  if (gap > along) return -1;  // far off to the side: not that way
  if (beamOnly && gap > 0) return -1;
  return along + 2 * gap + 0.1f * centreOffset;
}

}  // namespace

GameObject* UiSystem::TopModal() const {
  Collected();  // brings modals_ up to date
  return modals_.empty() ? nullptr : modals_.back();
}

bool UiSystem::InReach(const GameObject& o, const GameObject* modal) const {
  return !modal || IsDescendantOf(o, *modal);
}

bool UiSystem::Focusable(const GameObject& o) const {
  const Button* b = o.ui().button;
  if (!b || !b->enabled || !b->interactable || !b->focusable) return false;
  if (!o.activeInHierarchy() || o.destroyed() || !o.rect()) return false;
  Rect r = o.rect()->canvasRect();
  return r.w > 1 && r.h > 1;
}

std::vector<GameObject*> UiSystem::Candidates(const GameObject* modal) const {
  std::vector<GameObject*> out;
  Collected();
  for (GameObject* o : buttons_)
    if (Focusable(*o) && InReach(*o, modal)) out.push_back(o);
  return out;
}

// These two run every frame: they walk the cached lists and allocate nothing.
bool UiSystem::Steering(const GameObject* modal) const {
  Collected();
  for (GameObject* o : joysticks_)
    if (auto* j = o->ui().joystick; j && j->enabled && InReach(*o, modal)) return true;
  return false;
}

GameObject* UiSystem::DefaultFocus(const GameObject* modal) const {
  GameObject* first = nullptr;
  Collected();
  for (GameObject* o : buttons_) {
    if (!Focusable(*o) || !InReach(*o, modal)) continue;
    if (o->ui().button->defaultFocus) return o;
    if (!first) first = o;
  }
  return first;
}

UiSystem::FocusScope& UiSystem::CurrentScope() {
  if (scopes_.empty()) scopes_.push_back({});
  return scopes_.back();
}

GameObject* UiSystem::focused() const {
  if (scopes_.empty()) return nullptr;
  GameObject* f = scopes_.back().focus.get();
  const GameObject* modal = scopes_.back().modal.get();
  if (!f || !Focusable(*f) || !InReach(*f, modal) || modal != TopModal()) return nullptr;
  if (Steering(modal)) return nullptr;  // the arrows steer: no control has the keys
  return f;
}

void UiSystem::Focus(FocusScope& scope, GameObject* o, bool isDefault) {
  scope.focus = o ? o->ref() : ObjectRef{};
  scope.isDefault = isDefault;
  if (o) {
    scope.lastRect = o->rect()->canvasRect();
    scope.hadRect = true;
  }
}

void UiSystem::SetFocus(GameObject& button) {
  UpdateFocus();
  if (!Focusable(button)) return;
  FocusScope& scope = CurrentScope();
  if (!InReach(button, scope.modal.get())) return;
  Focus(scope, &button, false);
  scrollPending_ = true;  // once the lists are laid out (a row made this frame has no place yet)
}

void UiSystem::UpdateFocus() {
  if (scopes_.empty() || focusScene_ != world_.sceneLoads()) {
    // A new scene starts from its own default.
    scopes_.assign(1, FocusScope{});
    focusScene_ = world_.sceneLoads();
  }
  GameObject* modal = TopModal();
  // Windows that closed give the focus back to the scope beneath.
  while (scopes_.size() > 1) {
    GameObject* m = scopes_.back().modal.get();
    bool open = m && std::find(modals_.begin(), modals_.end(), m) != modals_.end();
    if (open) break;
    scopes_.pop_back();
  }
  if (modal && scopes_.back().modal.get() != modal) {
    // The control beneath keeps the focus for when the window closes, even
    // where the screen's default would move on meanwhile.
    scopes_.back().isDefault = false;
    scopes_.push_back({modal->ref(), {}, true, {}, false});
  }

  FocusScope& scope = scopes_.back();
  GameObject* f = scope.focus.get();
  bool valid = f && Focusable(*f) && InReach(*f, modal);
  if (valid && scrollPending_) ScrollIntoView(*f);
  scrollPending_ = false;
  if (valid && !scope.isDefault) {
    scope.lastRect = f->rect()->canvasRect();
    return;
  }
  if (!valid && !scope.isDefault && scope.hadRect) {
    // The focused control went (a switch turned over, a list rebuilt): the
    // nearest control to where it was takes over.
    GameObject* best = nullptr;
    float bestDist = std::numeric_limits<float>::max();
    for (GameObject* c : Candidates(modal)) {
      Vec2 d = c->rect()->canvasRect().center() - scope.lastRect.center();
      float dist = d.Length();
      if (dist < bestDist) bestDist = dist, best = c;
    }
    if (best) Focus(scope, best, false);
    return;
  }
  // Still the screen's default: follow it as the screen fills in.
  GameObject* def = DefaultFocus(modal);
  if (def != f) Focus(scope, def, true);
  if (def) scope.lastRect = def->rect()->canvasRect(), scope.hadRect = true;
}

bool UiSystem::MoveFocus(const std::string& key) {
  Vec2 dir = DirectionOf(key);
  bool tab = key == "Tab" || key == "Shift+Tab";
  if (dir.x == 0 && dir.y == 0 && !tab) return false;
  FocusScope& scope = CurrentScope();
  GameObject* modal = scope.modal.get();
  GameObject* f = focused();
  bool wasShown = ringShown_;
  ringShown_ = true;
  GameObject* first = DefaultFocus(modal);
  if (!first) return true;  // nothing to focus
  if (!f) {
    Focus(scope, first, false);
    ScrollIntoView(*first);
    return true;
  }
  if (!wasShown) return true;  // this press shows where the focus is

  // Only the controls in view are searched by sight; the rows out of view are
  // reached by stepping from the focused one in hierarchy order.
  GameObject* next = nullptr;
  if (tab) {
    next = Step(*f, key == "Tab", modal, nullptr);
    if (!next) next = f;  // the only one: it stays, in view
  } else {
    // Up and Down walk a scrolling list's rows before leaving it.
    if (dir.x == 0)
      if (GameObject* view = ScrollViewOf(*f)) next = Step(*f, dir.y < 0, modal, view);
    if (!next) next = BySight(*f, dir, modal);
  }
  if (next) {
    Focus(scope, next, false);
    ScrollIntoView(*next);
  }
  return true;
}

GameObject* UiSystem::BySight(GameObject& f, Vec2 dir, const GameObject* modal) const {
  std::vector<GameObject*> c;
  {
    std::vector<GameObject*> shown;
    InView(shown);
    for (GameObject* o : shown)
      if (o->ui().button && Focusable(*o) && InReach(*o, modal)) c.push_back(o);
  }
  Rect from = f.rect()->canvasRect();
  // Moving by sight: rows scrolled out of their list are reached by walking the list.
  auto seen = [&](GameObject* o) {
    auto clip = ClipFor(*o);
    return !clip || clip->Contains(o->rect()->canvasRect().center());
  };
  // Straight ahead first; then anything that way.
  auto nearest = [&](const Rect& origin, bool withSelf) {
    for (bool beamOnly : {true, false}) {
      GameObject* best = nullptr;
      float bestCost = std::numeric_limits<float>::max();
      for (GameObject* o : c) {
        if ((o == &f && !withSelf) || !seen(o)) continue;
        float cost = Cost(origin, o->rect()->canvasRect(), dir, beamOnly);
        if (cost >= 0 && cost < bestCost) bestCost = cost, best = o;
      }
      if (best) return best;
    }
    return static_cast<GameObject*>(nullptr);
  };
  if (GameObject* next = nearest(from, false)) return next;
  // Nothing further that way: wrap round to the far side, in line (which
  // may be where it is already).
  Rect wrapped = from;
  if (dir.x > 0) wrapped.x = -kCanvasWidth;
  if (dir.x < 0) wrapped.x = 2 * kCanvasWidth;
  if (dir.y > 0) wrapped.y = -kCanvasHeight;
  if (dir.y < 0) wrapped.y = 2 * kCanvasHeight;
  return nearest(wrapped, true);
}

GameObject* UiSystem::Step(const GameObject& from, bool forward, const GameObject* modal,
                           const GameObject* view) const {
  const std::vector<GameObject*>& objs = Collected();
  auto at = std::find(objs.begin(), objs.end(), &from);
  if (at == objs.end()) return nullptr;
  size_t n = objs.size(), i = static_cast<size_t>(at - objs.begin());
  // Within a view, the walk stays inside its subtree.
  size_t lo = 0, hi = n;
  if (view) {
    auto v = std::find(objs.begin(), objs.end(), view);
    if (v == objs.end()) return nullptr;
    lo = static_cast<size_t>(v - objs.begin()) + 1;
    hi = subtreeEnd_[lo - 1];
  }
  for (size_t k = 1; k < n; ++k) {
    size_t j;
    if (view) {
      if (forward ? i + k >= hi : i < lo + k) return nullptr;
      j = forward ? i + k : i - k;
    } else {
      j = forward ? (i + k) % n : (i + n - k) % n;
    }
    GameObject* o = objs[j];
    if (!o->ui().button || !Focusable(*o) || !InReach(*o, modal)) continue;
    if (view && ScrollViewOf(*o) != view) continue;
    return o;
  }
  return nullptr;
}

void UiSystem::ScrollIntoView(GameObject& o) {
  GameObject* view = ScrollViewOf(o);
  if (!view || !view->rect()) return;
  ScrollView* sv = view->ui().scroll;
  Rect v = view->rect()->canvasRect();
  Rect r = o.rect()->canvasRect();
  float top = r.y + r.h + kScrollMargin, bottom = r.y - kScrollMargin;
  // The offset counts pixels scrolled down: the content moves up as it grows.
  if (top > v.y + v.h) sv->ScrollBy(-(top - (v.y + v.h)));
  else if (bottom < v.y) sv->ScrollBy(v.y - bottom);
}

void UiSystem::DrawRing(DrawList& out) const {
  if (!ringShown_) return;
  GameObject* f = focused();
  if (!f) return;
  Rect r = f->rect()->canvasRect();
  const Button& b = *f->ui().button;
  float radius = b.focusRadius >= 0 ? b.focusRadius : 0;
  if (b.focusRadius < 0)
    if (auto* img = f->ui().image) radius = img->cornerRadius;
  auto grown = [&](float by) { return Rect{r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; };
  const FocusRing& s = focusRing;
  float outer = s.gap + s.width;
  Color none{0, 0, 0, 0};
  if (s.haloWidth > 0)
    out.Add(DrawRect{grown(outer + s.haloWidth), none, radius + outer + s.haloWidth, 0, 0, none,
                     s.width + 2 * s.haloWidth, s.halo});
  out.Add(DrawRect{grown(outer), none, radius + outer, 0, 0, none, s.width, s.color});
}

}  // namespace engine
