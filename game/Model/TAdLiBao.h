#pragma once
// The wallet record. Its compact JSON text is the plain wallet text that the
// wallet file keeps scrambled and sealed with a digest.
#include <optional>
#include <string>

namespace game {

struct TAdLiBao {
  std::optional<std::string> adtime = std::string();  // always empty; part of the digest
  int adcount = 0;    // ad points
  int starcount = 0;  // stars

  bool operator==(const TAdLiBao&) const = default;
};

}  // namespace game
