#pragma once
// Where text may break into lines: the Unicode line-breaking rules (UAX #14)
// through ICU's BreakIterator, for Chinese and English alike, with the game's
// own rules on top:
// - a line never starts with closing punctuation (，。）！ ...) nor ends with
//   opening punctuation (（《“ ...), whatever the script;
// - a run of ASCII letters, digits and signs ("(1.32)", "->>>") stays whole;
// - a break inside a phrase moves back to the phrase's end (after "，" and
//   the like) when that line still fills 70% of the width;
// - the last line of a paragraph is never one lone character
//   (NoLoneLastCharacter, LastLine.h).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform_sdl {

// Byte offsets in the UTF-8 `paragraph` (no '\n') where a new line may start,
// ascending, without 0 and the end. `locale` is an ICU locale ("zh", "en").
std::vector<size_t> BreakOpportunities(std::string_view paragraph, const char* locale);

// `text` with line ends put in so that no line is wider than `width` as
// `measure` (pixels of a UTF-8 string) tells; a piece that cannot be split
// and is wider gets a line of its own. Existing '\n' are kept; spaces at a
// break are dropped.
std::string BreakLines(std::string_view text, int width, const std::function<int(std::string_view)>& measure,
                       const char* locale);

}  // namespace platform_sdl
