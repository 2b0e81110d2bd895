#pragma once
// The wallet envelope as stored in the wallet file.
#include <optional>
#include <string>
#include <vector>

#include "game/Model/TAdLiBao.h"

namespace game {

struct TAdLiBaoSetting {
  std::optional<std::string> key;                     // MD5-16 digest of the plain wallet text
  std::vector<std::optional<std::string>> usedkey;    // carried through unchanged
  std::optional<std::string> adlibao;                 // the plain wallet text, scrambled
  // After a successful read: the verified wallet. In the file: always an empty record.
  TAdLiBao adlibaomodel;  // "ad gift-pack model": the wallet record itself

  bool operator==(const TAdLiBaoSetting&) const = default;
};

}  // namespace game
