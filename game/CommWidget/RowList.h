#pragma once
// Lists on screen built from one hidden row template: the old rows are
// removed, the template is shown, one clone per record is placed under the
// template's parent (at the template's position, unrotated) and filled, then
// the template is hidden again. Shared by the hangar, the new-plane panel
// and the upgrade screen.
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "game/Model/Plane.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game::rowlist {

// Removes the rows held in `rows` (hidden at once, so the layout drops them in
// this frame; removed at its end) and, when `item` exists, clones it `count`
// times, calling fill(row, i) for each clone. `rows` then holds the clones.
void Rebuild(engine::World& world, std::vector<engine::ObjectRef>& rows, engine::GameObject* item, size_t count,
             const std::function<void(engine::GameObject& row, size_t index)>& fill);

// Gives every row the background `others` and then `chosen` the background `selected`.
void MarkSelected(const std::vector<engine::ObjectRef>& rows, engine::GameObject& chosen, engine::Color selected,
                  engine::Color others);

// Sets the text label on the object, if both exist.
void SetText(engine::GameObject* obj, const std::string& text);

// Fills a plane row's "ItemValue" group: each child named after a statistic
// ("SuDu", "ZhuanXiangSuDu", "NengHao", "ZhuanXiangNengHao", "MaxChuNeng",
// and "MaxLiCheng" when withBestDistance) gets the value, in the float display
// format, on the label of its own child at index 2. Other children keep theirs.
void FillStatistics(engine::GameObject& itemValue, const Plane& p, bool withBestDistance);

}  // namespace game::rowlist
