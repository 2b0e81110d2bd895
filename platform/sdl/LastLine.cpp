/*
 * Decodes a label's UTF-8 to tell real characters from punctuation, and uses that count to decide
 * whether the final line needs a piece from the line above.
 */
#include "platform/sdl/LastLine.h"

namespace platform_sdl {

namespace {

// Expects i < s.size(). The lead byte sets how many bytes follow, each adding six bits: E8 89 B2
// gives U+8272. A sequence cut off by the string's end stops there.
char32_t Next(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
  char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
  ++i;
  for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return cp;
}

bool IsPunctuationOrSpace(char32_t c) {
  if (c < 0x80) return !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
  return (c >= 0x2000 && c <= 0x206F) ||  // general punctuation: dashes, quotes, ellipsis
         (c >= 0x3000 && c <= 0x303F) ||  // CJK punctuation: 、。「」…
         (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) ||
         (c >= 0xFF5B && c <= 0xFF65);  // full-width ，！？：（）
}

}  // namespace

int CountCharacters(const std::string& piece) {
  int n = 0;
  for (size_t i = 0; i < piece.size();)
    if (!IsPunctuationOrSpace(Next(piece, i))) ++n;
  return n;
}

void NoLoneLastCharacter(std::vector<LinePieces>& lines, const std::function<int(const std::string&)>& width,
                         int maxWidth) {
  if (lines.size() < 2) return;
  LinePieces& last = lines.back();
  LinePieces& before = lines[lines.size() - 2];
  // The line above must hold two pieces, or giving one away would leave it empty.
  if (last.size() != 1 || CountCharacters(last.front()) != 1 || before.size() < 2) return;
  const std::string& moved = before.back();
  if (moved.empty() || CountCharacters(moved) == 0) return;  // a space or lone punctuation
  std::string joined = moved + last.front();
  if (width(joined) > maxWidth) return;
  // `moved` refers into `before`, so it is copied before pop_back destroys it.
  last.insert(last.begin(), moved);
  before.pop_back();
}

}  // namespace platform_sdl
