#pragma once
// A small hand-built screen for the window platform's tests: a button that
// changes a label, a red square at a known place, a star sprite and a
// rounded panel, on the 1080 x 1920 canvas.
#include <string>

#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/World.h"

namespace sdl_test {

inline constexpr engine::Rect kButtonRect{340, 760, 400, 160};
inline constexpr engine::Rect kLabelRect{140, 1100, 800, 200};
inline constexpr engine::Rect kRedSquare{60, 60, 200, 200};
inline constexpr engine::Rect kStarRect{800, 1600, 200, 200};
inline constexpr engine::Color kRed{1, 0, 0, 1};
inline constexpr engine::Color kLabelBack{0.1f, 0.1f, 0.3f, 1};
inline const std::string kLabelBefore = "等待点击";
inline const std::string kLabelAfter = "已点击按钮";

// Builds the screen into `world`; the label object is named "Label".
void BuildTinyShowcase(engine::World& world);
std::string LabelText(engine::World& world);
// The assets folder of the source tree.
std::string AssetsRoot();

}  // namespace sdl_test
