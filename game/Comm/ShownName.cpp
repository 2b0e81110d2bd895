#include "game/Comm/ShownName.h"

#include "engine/Translate.h"
#include "game/Comm/TextCodec.h"

namespace game {

std::string ShownName(const std::optional<std::string>& name) {
  if (!name) return "";
  const std::string s = engine::Tr(*name);  // a model's own name in the player's language
  size_t i = 0;
  for (size_t count = 0; i < s.size(); ++count) {
    if (count == kShownNameLength) return s.substr(0, i) + "…";
    char32_t cp;
    text::DecodeNext(s, i, cp);
  }
  return s;
}

}  // namespace game
