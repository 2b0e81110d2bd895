#pragma once
// A rule on top of whatever breaks a label into lines: no label ends on a
// line that holds one lone character ("颜色" broken as "颜" / "色？").
#include <functional>
#include <string>
#include <vector>

namespace platform_sdl {

// One line of a paragraph as the pieces it holds: the text between two
// places where the line may break, in order.
using LinePieces = std::vector<std::string>;

// The number of characters in `piece` that are not punctuation or spaces.
int CountCharacters(const std::string& piece);

// When the last line of `lines` is one piece of a single character
// (punctuation after it not counted), the last piece of the line before
// comes down to keep it company: if that line keeps at least one piece, the
// piece moved is no space, and the new last line is still no wider than
// `maxWidth` as `width` measures it. Otherwise the lines stay as they are.
void NoLoneLastCharacter(std::vector<LinePieces>& lines, const std::function<int(const std::string&)>& width,
                         int maxWidth);

}  // namespace platform_sdl
