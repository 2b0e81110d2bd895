#pragma once
// Finds the game's CJK font through fontconfig. The family is pinned: a
// substitute that fontconfig would pick instead may lack the game's glyphs.
#include <string>

namespace platform_sdl {

inline constexpr const char* kFontFamily = "WenQuanYi Micro Hei";
inline constexpr const char* kFontPackage = "fonts-wqy-microhei";

struct FontFace {
  std::string file;   // empty when not found
  int index = 0;      // face index inside a .ttc collection
  std::string error;  // why it was not found, naming the package to install
  bool found() const { return !file.empty(); }
};

// Looks a family up; a match of some other family (fontconfig's fallback) is
// refused, as is a face without the game's Chinese glyphs.
FontFace FindFont(const char* family);
// The game's font, looked up once per process.
const FontFace& FindGameFont();

}  // namespace platform_sdl
