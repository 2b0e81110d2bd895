#pragma once
// The game's built-in tables: default plane models, the route of landmarks,
// the paint list, colour names, tint and theme colours, decoration templates.
// Every builder returns fresh records that the caller owns and may change.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/Model/ChangJingModel.h"
#include "game/Model/ColorModel.h"
#include "game/Model/Plane.h"

namespace game {

class GameConfig {
 public:
  GameConfig() = delete;

  // Colour names, as held by Plane::colorstring and ColorModel::colorstring;
  // fen "pink", mi "beige" (rice colour).
  static const std::string white, green, gold, blue, yellow, fen, mi;

  // Tints (by colour name) and theme colours; channels are n/255. Czhuti is
  // the "theme" colour, Cmise "beige" (mise), Cfen "pink".
  static const engine::Color Czhuti, Cwhite, Cgreen, Cgold, Cblue, Cyellow, Cfen, Cmise,
      CBlueBlackTran, CBlueBlackFull;

  // Decoration (XiuShi) templates below "Prefabs/XiuShi/": shu "tree", cao "grass".
  static const std::array<std::string, 5> XiuShiName;

  // The 39 landmarks of the route, in id order.
  static std::vector<ChangJingModel> GetChangJingList();
  // The four default models, in id order; fresh records every call.
  static std::vector<PlanePtr> GetDeafultPlaneList();
  // The six paint entries, in order.
  static std::vector<ColorModel> GetDeafultColorList();
  // Tint for a colour name: exact, case-sensitive match; absent or unknown gives Cwhite.
  static engine::Color GetColorByString(const std::optional<std::string>& strcolor);
};

}  // namespace game
