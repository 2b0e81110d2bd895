/*
 * Flattens the object tree into lists and runs layout, hit testing, input and drawing from them.
 * The lists are rebuilt when the hierarchy version changes and keep hierarchy order, parents
 * before children; drawing walks them forwards and hit testing backwards, so what is drawn last is
 * hit first. Rows scrolled out of view are skipped by their current rectangles, which Layout has
 * to have set. A pointer gesture keeps its state from press to release as object references that
 * are looked up again at each event, since click handlers may change the hierarchy.
 */
#include "engine/UiSystem.h"

#include <cmath>
#include <functional>
#include <utility>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Ui.h"
#include "engine/World.h"

namespace engine {

namespace {
constexpr float kDragThreshold = 24;  // canvas pixels before a press becomes a drag

// Only the image's flags are looked at: a disabled button, stick or scroll view still stops the
// pointer from reaching what lies beneath it.
bool TakesPointer(const GameObject& o) {
  if (auto* img = o.ui().image; img && img->enabled && img->raycastTarget) return true;
  return o.ui().button || o.ui().joystick || o.ui().scroll;
}

// Rectangles that only share an edge don't meet: 0..10 and 10..20 overlap by a width of 0.
bool Meets(const Rect& r, const Rect& clip) {
  Rect m = r.Intersect(clip);
  return m.w > 0 && m.h > 0;
}

// The content of a scroll view: its direct children are the view's rows.
bool IsScrollContent(const GameObject& o) {
  GameObject* view = o.parent();
  ScrollView* scroll = view ? view->ui().scroll : nullptr;
  return scroll && scroll->content.get() == &o;
}
}  // namespace

const std::vector<GameObject*>& UiSystem::Collected() const {
  // While the version stands, a call costs one comparison, so the other methods call this first
  // and then read the member lists directly.
  if (collectedVersion_ == world_.hierarchyVersion()) return collected_;
  collected_.clear();
  subtreeEnd_.clear();
  listAt_.clear();
  lists_.clear();
  // Depth first, in hierarchy order; returns whether every active child of
  // `o` was a UI object (so that the rows of a list are its children alone).
  aheadRoots_.clear();
  std::function<bool(GameObject*)> collect = [&](GameObject* o) -> bool {
    if (o->destroyed()) return true;
    if (!o->activeSelf()) {
      if (auto* a = o->GetComponent<ReadyAhead>(); a && a->enabled && o->rect()) aheadRoots_.push_back(o);
      return true;
    }
    if (!o->rect()) {
      // An object without a rectangle is left out, but its children are still collected. They are
      // not direct rows, so the false return keeps a scroll content above from getting a row list
      // that would miss them.
      for (GameObject* c : o->children()) collect(c);
      return false;
    }
    size_t at = collected_.size();
    collected_.push_back(o);
    // Placeholders keep the three vectors the same length; the real end is known once the children
    // are in. An object at index 3 with four collected descendants ends at 8.
    subtreeEnd_.push_back(0);
    listAt_.push_back(-1);
    bool content = IsScrollContent(*o);
    RowList list;
    bool rowsOnly = true;
    for (GameObject* c : o->children()) {
      size_t child = collected_.size();
      if (!collect(c)) rowsOnly = false;
      // A hidden child adds no entry, and one without a rectangle may leave its own child at this
      // index, so the entry is compared with c before it counts as a row.
      if (content && child < collected_.size() && collected_[child] == c) list.rows.push_back(child);
    }
    subtreeEnd_[at] = collected_.size();
    if (content && rowsOnly) {
      list.stacked = o->ui().layout != nullptr;
      listAt_[at] = static_cast<int>(lists_.size());
      lists_.push_back(std::move(list));
    }
    return true;
  };
  for (GameObject* r : world_.rootObjects()) collect(r);
  modals_.clear();
  buttons_.clear();
  joysticks_.clear();
  layouts_.clear();
  appliers_.clear();
  for (GameObject* o : collected_) {
    if (auto* m = o->GetComponent<Modal>(); m && m->enabled) modals_.push_back(o);
    const GameObject::UiParts& ui = o->ui();
    if (ui.button) buttons_.push_back(o);
    if (ui.joystick) joysticks_.push_back(o);
    if (ui.layout) layouts_.push_back(o);
    if (ui.scroll || ui.slider) appliers_.push_back(o);
  }
  collectedVersion_ = world_.hierarchyVersion();
  return collected_;
}

void UiSystem::InView(std::vector<GameObject*>& out) const {
  const std::vector<GameObject*>& objs = Collected();
  InViewRange(0, objs.size(), out);
}

// Entries without a row list are passed on one by one, descendants included. A row list is cut
// down to its visible rows, and each of those is walked in turn, since a row may hold a list
// itself.
void UiSystem::InViewRange(size_t from, size_t to, std::vector<GameObject*>& out) const {
  for (size_t i = from; i < to;) {
    out.push_back(collected_[i]);
    int li = listAt_[i];
    if (li < 0) {
      ++i;
      continue;
    }
    const std::vector<size_t>& rows = lists_[li].rows;
    size_t lo = 0, hi = rows.size();
    // Clips come from ancestors alone and the rows share a parent, so the first row's clip serves
    // for all.
    std::optional<Rect> clip = rows.empty() ? std::nullopt : ClipFor(*collected_[rows[0]]);
    auto rectOf = [&](size_t k) { return collected_[rows[k]]->rect()->canvasRect(); };
    if (clip && lists_[li].stacked) {
      // Stacked from the top down: the rows below the view's top edge start
      // at lo, and those whose top is above its bottom edge end at hi.
      float top = clip->y + clip->h, bottom = clip->y;
      // Binary search for the first row where pred holds; it needs rows ordered so that pred turns
      // from false to true once.
      auto first = [&](size_t b, size_t e, auto pred) {
        while (b < e) {
          size_t m = b + (e - b) / 2;
          if (pred(rectOf(m))) e = m;
          else b = m + 1;
        }
        return b;
      };
      // For a view spanning 0..300 and rows 100 high whose bottoms lie at 400, 300, 200, 100, 0
      // and -100, lo is 2 and hi is 5: rows 2, 3 and 4 show.
      lo = first(0, rows.size(), [&](const Rect& r) { return r.y < top; });
      hi = first(lo, rows.size(), [&](const Rect& r) { return !(r.y + r.h > bottom); });
    }
    for (size_t k = lo; k < hi; ++k)
      if (!clip || Meets(rectOf(k), *clip)) InViewRange(rows[k], subtreeEnd_[rows[k]], out);
    i = subtreeEnd_[i];
  }
}

void UiSystem::Layout() {
  Collected();
  // Children first, so a list knows its rows' sizes before its scroll view uses it.
  for (auto it = layouts_.rbegin(); it != layouts_.rend(); ++it) (*it)->ui().layout->Arrange();
  for (GameObject* o : appliers_) {
    if (auto* s = o->ui().scroll) s->Apply();
    if (auto* s = o->ui().slider) s->Apply();
  }
  // Last, because focus measures the buttons' rectangles and may scroll a list, which needs the
  // sizes and positions set above.
  UpdateFocus();
}

// Starts at the parent, so a scroll view isn't clipped by itself. Nested views intersect; nullopt
// means unclipped, unlike an empty rectangle, which hides everything.
std::optional<Rect> UiSystem::ClipFor(const GameObject& obj) const {
  std::optional<Rect> clip;
  for (GameObject* p = obj.parent(); p; p = p->parent()) {
    if (p->ui().scroll && p->rect()) {
      Rect r = p->rect()->canvasRect();
      clip = clip ? clip->Intersect(r) : r;
    }
  }
  return clip;
}

GameObject* UiSystem::HitTest(Vec2 pt) const {
  // Borrows the spare vector to reuse its memory; a nested call would find an empty one instead of
  // sharing this one.
  std::vector<GameObject*> objs = std::exchange(spare_, {});
  objs.clear();
  InView(objs);
  GameObject* hit = nullptr;
  const GameObject* modal = TopModal();
  for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
    GameObject* o = *it;
    if (!TakesPointer(*o)) continue;
    if (modal && !InReach(*o, modal)) continue;
    if (!o->rect()->canvasRect().Contains(pt)) continue;
    if (auto clip = ClipFor(*o); clip && !clip->Contains(pt)) continue;
    hit = o;
    break;
  }
  spare_ = std::move(objs);
  return hit;
}

void UiSystem::HandlePointer(const PointerEvent& e) {
  using T = PointerEvent::Type;
  ringShown_ = false;  // the mouse or a finger is in use: the ring goes
  switch (e.type) {
    case T::Down: PointerDown(e.position); break;
    case T::Move: PointerMove(e.position); break;
    case T::Up: PointerUp(e.position); break;
    case T::Wheel: PointerWheel(e.position, e.wheel); break;
  }
}

// A press goes to the innermost joystick or button under it; the nearest
// scroll view around it may take a drag instead (not around a joystick).
void UiSystem::PointerDown(Vec2 at) {
  pressedButton_ = {};
  joystick_ = {};
  dragScroll_ = {};
  dragging_ = false;
  downAt_ = at;
  GameObject* hit = HitTest(at);
  bool handled = false;
  for (GameObject* o = hit; o; o = o->parent()) {
    if (!handled) {
      if (auto* j = o->ui().joystick; j && j->enabled) {
        joystick_ = o->ref();
        j->PointerAt(at);
        handled = true;
      } else if (auto* b = o->ui().button; b && b->enabled && b->interactable) {
        // A button that is disabled or not interactable is passed over, so the press can go to a
        // button further up.
        pressedButton_ = o->ref();
        b->pressed_ = true;
        handled = true;
      }
    }
    if (auto* s = o->ui().scroll; s && !dragScroll_ && !joystick_) {
      dragScroll_ = o->ref();
      dragStartOffset_ = s->scrollOffset();
    }
  }
}

void UiSystem::PointerMove(Vec2 at) {
  if (GameObject* j = joystick_.get()) {
    j->ui().joystick->PointerAt(at);
    return;
  }
  GameObject* s = dragScroll_.get();
  // Only vertical travel starts a drag. Once begun it goes on, even if the pointer comes back
  // within the threshold.
  if (s && (dragging_ || std::abs(at.y - downAt_.y) > kDragThreshold)) {
    dragging_ = true;
    if (GameObject* b = pressedButton_.get()) b->ui().button->pressed_ = false;
    // With the button forgotten, the release ends the drag without a click.
    pressedButton_ = {};
    // Measured from the press, not from the last move: pressed at y 400 with offset 100, a pointer
    // now at 450 gives 150.
    s->ui().scroll->ScrollTo(dragStartOffset_ + (at.y - downAt_.y));
  }
}

void UiSystem::PointerUp(Vec2 at) {
  if (GameObject* j = joystick_.get()) j->ui().joystick->Release();
  joystick_ = {};
  GameObject* b = pressedButton_.get();
  // The gesture is cleared before the click, so the handler runs with no press in progress.
  pressedButton_ = {};
  dragScroll_ = {};
  if (!b) return;
  auto* btn = b->ui().button;
  btn->pressed_ = false;
  if (dragging_ || !b->activeInHierarchy() || b->destroyed()) return;
  // Released inside, and nothing has come over the button since the press.
  bool inside = false;
  // Walks up from the hit, so a release over a child picture of the button counts as inside.
  for (GameObject* o = HitTest(at); o; o = o->parent())
    if (o == b) inside = true;
  if (inside) {
    // Keys go on from the control last clicked.
    if (Focusable(*b)) SetFocus(*b);
    btn->Click();
  }
}

void UiSystem::PointerWheel(Vec2 at, float wheel) {
  for (GameObject* o = HitTest(at); o; o = o->parent())
    if (auto* s = o->ui().scroll) {
      // The innermost view takes the wheel even when it can scroll no further; one notch of 1
      // moves 120 pixels down the content.
      s->ScrollBy(wheel * 120);
      return;
    }
}

void UiSystem::HandleKey(const KeyEvent& e) {
  if (!e.down) return;
  UpdateFocus();
  GameObject* modal = TopModal();
  // While a stick is in reach, the movement keys, Return and Space are left to steering, but
  // shortcut keys below still work.
  if (!Steering(modal)) {
    if (MoveFocus(e.name)) return;
    if ((e.name == "Return" || e.name == "Space") && !e.repeat) {
      if (GameObject* f = focused()) {
        ringShown_ = true;
        f->ui().button->Click();
        return;
      }
    }
  }
  // A held key goes on moving the focus above, but clicks a shortcut button only once.
  if (e.repeat) return;
  Collected();
  std::vector<GameObject*> objs = buttons_;  // a click may change the hierarchy
  for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
    auto* b = (*it)->ui().button;
    if (b && b->enabled && b->interactable && b->shortcutKey == e.name && (!modal || InReach(**it, modal))) {
      b->Click();
      // Stops after one click: the handler may have removed other objects in the copied list.
      return;
    }
  }
}

void UiSystem::WindowAway() {
  // TopModal also refreshes the collected lists, which the copy of buttons_ below relies on.
  if (TopModal()) return;  // a window is open already: the run is paused or over
  std::vector<GameObject*> objs = buttons_;  // a click may change the hierarchy
  for (GameObject* o : objs) {
    auto* b = o->ui().button;
    if (b && b->enabled && b->interactable && b->clickWhenAway) {
      b->Click();
      return;
    }
  }
}

void UiSystem::DrawOne(const GameObject& o, const std::optional<Rect>& clip, DrawList& out) {
  const Rect r = o.rect()->canvasRect();
  auto push = [&](const auto& what) { out.Add(what, clip.has_value(), clip.value_or(Rect{})); };
  if (auto* img = o.ui().image; img && img->enabled) {
    Color c = img->color;
    if (auto* b = o.ui().button) {
      if (b->pressed()) c = c * b->pressedTint;
      // Dims a button that can't be clicked: an alpha of 0.8 becomes 0.4.
      if (!b->interactable) c.a *= 0.5f;
    }
    if (img->sprite) {
      // Only the sprite is given the object's rotation; the rectangle and the text use r as it
      // stands.
      out.AddSprite(img->sprite, r, o.rect()->pivot, o.rotation(), c, img->preserveAspect, clip.has_value(),
                    clip.value_or(Rect{}));
    } else if (img->drawWhenEmpty && (c.a > 0 || img->outline > 0)) {
      push(DrawRect{r, c, img->cornerRadius, img->shadowOffset, img->shadowAlpha, img->shadowColor, img->outline, img->outlineColor});
    }
  }
  if (auto* t = o.ui().text; t && t->enabled && !t->text.empty()) {
    push(DrawText{t->displayText(), r, t->fontSize, t->color, t->alignment, t->wrap, t->bold, t->shadowOffset,
                  t->shadowColor, t->minFontSize});
  }
}

void UiSystem::Draw(DrawList& out) const {
  std::vector<GameObject*> objs = std::exchange(spare_, {});
  objs.clear();
  InView(objs);
  for (GameObject* o : objs) {
    auto clip = ClipFor(*o);
    // InView drops whole rows only, so the parts of a row that is partly in view are tested one by
    // one here.
    if (clip && !Meets(o->rect()->canvasRect(), *clip)) continue;
    DrawOne(*o, clip, out);
  }
  spare_ = std::move(objs);
  // Drawn after the objects, so the ring lies on top of them, and without a clip.
  DrawRing(out);
  // Hidden windows about to open: everything they may show, hidden parts too.
  out.BeginAhead();
  std::function<void(const GameObject&)> ahead = [&](const GameObject& o) {
    if (o.destroyed()) return;
    if (o.rect()) DrawOne(o, std::nullopt, out);
    for (const GameObject* c : o.children()) ahead(*c);
  };
  // The roots are up to date because InView above went through Collected.
  for (const GameObject* root : aheadRoots_) ahead(*root);
  out.EndAhead();
}

}  // namespace engine
