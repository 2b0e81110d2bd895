/*
 * Replaces the rows of an on-screen list and writes their contents. Rebuild leaves references to
 * the new rows in the caller's vector, and MarkSelected walks that same vector to recolour them.
 * FillStatistics writes through SetText, which accepts a missing object or label.
 */
#include "game/CommWidget/RowList.h"

#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "game/Comm/FloatFormat.h"

namespace game::rowlist {

void Rebuild(engine::World& world, std::vector<engine::ObjectRef>& rows, engine::GameObject* item, size_t count,
             const std::function<void(engine::GameObject& row, size_t index)>& fill) {
  for (const engine::ObjectRef& row : rows) {
    if (engine::GameObject* r = row.get()) {
      r->SetActive(false);
      world.Destroy(*r);
    }
  }
  rows.clear();
  // The old rows are gone even without a template, so the caller is left with an empty list.
  if (!item) return;
  item->SetActive(true);
  for (size_t i = 0; i < count; ++i) {
    engine::GameObject& row = world.Clone(*item, item->parent());
    row.SetLocalPosition(item->localPosition());
    row.SetLocalRotation(0);
    // Recorded before fill runs, so fill already finds its row in the list.
    rows.push_back(row.ref());
    fill(row, i);
  }
  item->SetActive(false);
}

void MarkSelected(const std::vector<engine::ObjectRef>& rows, engine::GameObject& chosen, engine::Color selected,
                  engine::Color others) {
  for (const engine::ObjectRef& row : rows)
    if (engine::GameObject* r = row.get())
      if (auto* img = r->GetComponent<engine::Image>()) img->color = others;
  // Painted last, because a chosen row that is also in rows has just received the other colour.
  if (auto* img = chosen.GetComponent<engine::Image>()) img->color = selected;
}

void SetText(engine::GameObject* obj, const std::string& text) {
  if (!obj) return;
  if (auto* t = obj->GetComponent<engine::Text>()) t->text = text;
}

void FillStatistics(engine::GameObject& itemValue, const Plane& p, bool withBestDistance) {
  for (engine::GameObject* statRow : itemValue.children()) {
    const std::string& n = statRow->name;
    // Every branch that reaches SetText has set v; the rest move on to the next child.
    float v;
    if (n == "SuDu") v = p.speed;
    else if (n == "ZhuanXiangSuDu") v = p.guaiwaispeed;
    else if (n == "NengHao") v = p.nenghao;
    else if (n == "ZhuanXiangNengHao") v = p.nenghaoguaiwai;
    else if (n == "MaxChuNeng") v = p.maxnengliang;
    else if (n == "MaxLiCheng" && withBestDistance) v = p.maxlicheng;
    else continue;
    SetText(statRow->child(2), FormatFloat(v));
  }
}

}  // namespace game::rowlist
