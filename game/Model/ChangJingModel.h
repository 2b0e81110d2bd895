#pragma once
// One entry of the route table: a landmark that a run passes.
#include <optional>
#include <string>

namespace game {

struct ChangJingModel {
  int id = 0;                      // position on the route, 1..39
  std::optional<std::string> name; // descriptive label, never displayed
  std::optional<std::string> url;  // landmark template below "Prefabs/ChangJing/"
  int chuxianjuli = 0;             // run distance at which the landmark is created
  float xiaoshijuli = 0;           // extent in world units: removed below y = -12 - this

  bool operator==(const ChangJingModel&) const = default;
};

}  // namespace game
