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

// A direct child of a scroll view's content: a row of a list. Its children
// lie inside it, as rows are laid out.
bool IsScrollRow(const GameObject& o) {
  GameObject* content = o.parent();
  GameObject* view = content ? content->parent() : nullptr;
  ScrollView* scroll = view ? view->ui().scroll : nullptr;
  return scroll && scroll->content.get() == content;
}

// The index just past the descendants of objs[i] (Collect lists them right
// after it, in hierarchy order).
size_t SubtreeEnd(const std::vector<GameObject*>& objs, size_t i) {
  const GameObject* root = objs[i];
  size_t j = i + 1;
  for (; j < objs.size(); ++j) {
    const GameObject* p = objs[j]->parent();
    while (p && p != root) p = p->parent();
    if (!p) break;
  }
  return j;
}

bool TakesPointer(const GameObject& o) {
  if (auto* img = o.ui().image; img && img->enabled && img->raycastTarget) return true;
  return o.ui().button || o.ui().joystick || o.ui().scroll;
}
}  // namespace

namespace {
void CollectUi(GameObject* o, std::vector<GameObject*>& out) {
  if (!o->activeSelf() || o->destroyed()) return;
  if (o->rect()) out.push_back(o);
  for (GameObject* c : o->children()) CollectUi(c, out);
}
}  // namespace

void UiSystem::Collect(std::vector<GameObject*>& out) const {
  const std::vector<GameObject*>& all = Collected();
  out.insert(out.end(), all.begin(), all.end());
}

const std::vector<GameObject*>& UiSystem::Collected() const {
  if (collectedVersion_ != world_.hierarchyVersion()) {
    collected_.clear();
    for (GameObject* r : world_.rootObjects()) CollectUi(r, collected_);
    modals_.clear();
    for (GameObject* o : collected_)
      if (auto* m = o->GetComponent<Modal>(); m && m->enabled) modals_.push_back(o);
    collectedVersion_ = world_.hierarchyVersion();
  }
  return collected_;
}

void UiSystem::Layout() {
  std::vector<GameObject*> objs = std::exchange(spare_, {});
  objs.clear();
  Collect(objs);
  // Children first, so a list knows its rows' sizes before its scroll view uses it.
  for (auto it = objs.rbegin(); it != objs.rend(); ++it)
    if (auto* l = (*it)->ui().layout) l->Arrange();
  for (GameObject* o : objs) {
    if (auto* s = o->ui().scroll) s->Apply();
    if (auto* s = o->ui().slider) s->Apply();
  }
  spare_ = std::move(objs);
  UpdateFocus();
}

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
  const std::vector<GameObject*>& objs = Collected();
  const GameObject* modal = TopModal();
  for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
    GameObject* o = *it;
    if (!TakesPointer(*o)) continue;
    if (modal && !InReach(*o, modal)) continue;
    if (!o->rect()->canvasRect().Contains(pt)) continue;
    if (auto clip = ClipFor(*o); clip && !clip->Contains(pt)) continue;
    return o;
  }
  return nullptr;
}

void UiSystem::HandlePointer(const PointerEvent& e) {
  using T = PointerEvent::Type;
  ringShown_ = false;  // the mouse or a finger is in use: the ring goes
  switch (e.type) {
    case T::Down: {
      pressedButton_ = {};
      joystick_ = {};
      dragScroll_ = {};
      dragging_ = false;
      downAt_ = e.position;
      GameObject* hit = HitTest(e.position);
      bool handled = false;
      for (GameObject* o = hit; o; o = o->parent()) {
        if (!handled) {
          if (auto* j = o->ui().joystick; j && j->enabled) {
            joystick_ = o->ref();
            j->PointerAt(e.position);
            handled = true;
          } else if (auto* b = o->ui().button; b && b->enabled && b->interactable) {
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
      break;
    }
    case T::Move: {
      if (GameObject* j = joystick_.get()) {
        j->ui().joystick->PointerAt(e.position);
        break;
      }
      GameObject* s = dragScroll_.get();
      if (s && (dragging_ || std::abs(e.position.y - downAt_.y) > kDragThreshold)) {
        dragging_ = true;
        if (GameObject* b = pressedButton_.get()) b->ui().button->pressed_ = false;
        pressedButton_ = {};
        s->ui().scroll->ScrollTo(dragStartOffset_ + (e.position.y - downAt_.y));
      }
      break;
    }
    case T::Up: {
      if (GameObject* j = joystick_.get()) j->ui().joystick->Release();
      joystick_ = {};
      GameObject* b = pressedButton_.get();
      pressedButton_ = {};
      dragScroll_ = {};
      if (!b) break;
      auto* btn = b->ui().button;
      btn->pressed_ = false;
      if (dragging_ || !b->activeInHierarchy() || b->destroyed()) break;
      // Released inside, and nothing has come over the button since the press.
      bool inside = false;
      for (GameObject* o = HitTest(e.position); o; o = o->parent())
        if (o == b) inside = true;
      if (inside) {
        // Keys go on from the control last clicked.
        if (Focusable(*b)) SetFocus(*b);
        btn->Click();
      }
      break;
    }
    case T::Wheel: {
      for (GameObject* o = HitTest(e.position); o; o = o->parent())
        if (auto* s = o->ui().scroll) {
          s->ScrollBy(e.wheel * 120);
          break;
        }
      break;
    }
  }
}

void UiSystem::HandleKey(const KeyEvent& e) {
  if (!e.down) return;
  UpdateFocus();
  GameObject* modal = TopModal();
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
  if (e.repeat) return;
  std::vector<GameObject*> objs;
  Collect(objs);
  for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
    auto* b = (*it)->ui().button;
    if (b && b->enabled && b->interactable && b->shortcutKey == e.name && (!modal || InReach(**it, modal))) {
      b->Click();
      return;
    }
  }
}

void UiSystem::WindowAway() {
  if (TopModal()) return;  // a window is open already: the run is paused or over
  std::vector<GameObject*> objs;
  Collect(objs);
  for (GameObject* o : objs) {
    auto* b = o->ui().button;
    if (b && b->enabled && b->interactable && b->clickWhenAway) {
      b->Click();
      return;
    }
  }
}

void UiSystem::Draw(DrawList& out) const {
  std::vector<GameObject*> objs = std::exchange(spare_, {});
  objs.clear();
  Collect(objs);
  for (size_t i = 0; i < objs.size(); ++i) {
    GameObject* o = objs[i];
    Rect r = o->rect()->canvasRect();
    auto clip = ClipFor(*o);
    if (clip && (r.Intersect(*clip).w <= 0 || r.Intersect(*clip).h <= 0)) {
      // A row of a scroll view out of sight goes with everything inside it,
      // so a list of thousands of rows costs only the rows in view.
      if (IsScrollRow(*o)) i = SubtreeEnd(objs, i) - 1;
      continue;
    }
    auto push = [&](const auto& what) { out.Add(what, clip.has_value(), clip.value_or(Rect{})); };
    if (auto* img = o->ui().image; img && img->enabled) {
      Color c = img->color;
      if (auto* b = o->ui().button) {
        if (b->pressed()) c = c * b->pressedTint;
        if (!b->interactable) c.a *= 0.5f;
      }
      if (img->sprite) {
        out.AddSprite(img->sprite, r, o->rect()->pivot, o->rotation(), c, img->preserveAspect, clip.has_value(),
                      clip.value_or(Rect{}));
      } else if (img->drawWhenEmpty && (c.a > 0 || img->outline > 0)) {
        push(DrawRect{r, c, img->cornerRadius, img->shadowOffset, img->shadowAlpha, img->shadowColor, img->outline, img->outlineColor});
      }
    }
    if (auto* t = o->ui().text; t && t->enabled && !t->text.empty()) {
      push(DrawText{t->displayText(), r, t->fontSize, t->color, t->alignment, t->wrap, t->bold, t->shadowOffset,
                    t->shadowColor, t->minFontSize});
    }
  }
  spare_ = std::move(objs);
  DrawRing(out);
}

}  // namespace engine
