/*
 * Asks fontconfig for the font nearest to a family name and turns the answer into a FontFace
 * holding either a file and index or an error text. Fontconfig may hand back another family when
 * the wanted one is absent, so the match must pass a name check and then a glyph check before its
 * file is accepted.
 */
#include "platform/sdl/FontLocator.h"

#include <memory>

#include <fontconfig/fontconfig.h>

namespace platform_sdl {

namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// Characters the game's texts cannot do without: digits and common Chinese.
constexpr FcChar32 kCoverage[] = {'0', '9', 0x661F /* 星 */, 0x91CC /* 里 */, 0x7A0B /* 程 */, 0x98DE /* 飞 */,
                                  0x673A /* 机 */, 0x5347 /* 升 */, 0x7EA7 /* 级 */, 0xFF01 /* ！ */};

bool HasFamily(FcPattern* p, const char* family) {
  FcChar8* name = nullptr;
  // A font can carry several family names, so they are compared one by one, exactly and with case,
  // until the index runs past the last.
  for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    if (std::string(reinterpret_cast<char*>(name)) == family) return true;
  return false;
}

}  // namespace

FontFace FindFont(const char* family) {
  FontFace face;
  std::string missing = std::string("the font \"") + family + "\" is not installed; install the package " +
                        kFontPackage + " (apt-get install " + kFontPackage + ")";
  if (!FcInit()) {
    face.error = "fontconfig failed to initialise; " + missing;
    return face;
  }
  PatternPtr pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
  FcChar8* file = nullptr;
  if (!match || !HasFamily(match.get(), family) ||
      FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
    face.error = missing;
    return face;
  }
  FcCharSet* chars = nullptr;
  if (FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &chars) == FcResultMatch) {
    for (FcChar32 c : kCoverage) {
      if (!FcCharSetHasChar(chars, c)) {
        face.error = std::string("the installed \"") + family + "\" lacks Chinese glyphs; reinstall " + kFontPackage;
        return face;
      }
    }
  }
  int index = 0;
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
  // The string belongs to match, so it is copied here, before match is destroyed on return.
  face.file = reinterpret_cast<char*>(file);
  face.index = index;
  return face;
}

// A failed lookup is kept as well: a font installed while the program runs is found only after a
// restart.
const FontFace& FindGameFont() {
  static const FontFace face = FindFont(kFontFamily);
  return face;
}

}  // namespace platform_sdl
