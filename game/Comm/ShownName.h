#pragma once
// A stored name as a label shows it: at most kShownNameLength characters, the
// rest replaced by "…", so that a name edited into the roster at any length
// costs a label no more than a normal one. The stored name stays whole; a
// model's own name (the game's text) is shown in the player's language.
#include <optional>
#include <string>

namespace game {

inline constexpr size_t kShownNameLength = 24;

std::string ShownName(const std::optional<std::string>& name);

}  // namespace game
