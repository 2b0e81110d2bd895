#pragma once
// One entry of the paint list.
#include <optional>
#include <string>

#include "engine/Math.h"

namespace game {

struct ColorModel {
  std::optional<std::string> name;         // label on the paint button
  std::optional<std::string> colorstring;  // colour name a repaint writes into Plane::colorstring
  engine::Color color{0, 0, 0, 0};         // swatch shown on the button

  bool operator==(const ColorModel&) const = default;
};

}  // namespace game
