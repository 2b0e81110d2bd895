#include "platform/sdl/LineBreaker.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include "engine/Log.h"
#include "platform/sdl/LastLine.h"

namespace platform_sdl {

namespace {

// The code point starting at s[i] (i moves past it); broken bytes read as
// themselves.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = c < 0xC0 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
  char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
  ++i;
  for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return cp;
}

// The code point that ends just before s[i].
char32_t PreviousCodePoint(std::string_view s, size_t i) {
  size_t start = i;
  while (start > 0) {
    --start;
    if ((static_cast<unsigned char>(s[start]) & 0xC0) != 0x80) break;
  }
  return NextCodePoint(s, start);
}

bool In(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }
bool NoLineStart(char32_t c) { return In(c, U"，。、：；！？）》」』】〕〉’”％…—·,.:;!?)]}%"); }
bool NoLineEnd(char32_t c) { return In(c, U"（《「『【〔〈‘“([{"); }
bool EndsPhrase(char32_t c) { return In(c, U"，。、：；！？,;!?"); }
bool IsAsciiMark(char32_t c) { return c > 0x20 && c < 0x7F; }

// Without the spaces at its end.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

class Iterators {
 public:
  // Runs `f` with the line iterator for `locale`, made once; nullptr when
  // ICU cannot make one.
  template <class F>
  void With(const char* locale, F&& f) {
    std::lock_guard lock(mutex_);
    auto it = byLocale_.find(locale);
    if (it == byLocale_.end()) {
      UErrorCode status = U_ZERO_ERROR;
      std::unique_ptr<icu::BreakIterator> b(icu::BreakIterator::createLineInstance(icu::Locale(locale), status));
      if (U_FAILURE(status)) {
        engine::log::WarnOnce("icu-line", std::string("ICU has no line breaker: ") + u_errorName(status));
        b.reset();
      }
      it = byLocale_.emplace(locale, std::move(b)).first;
    }
    f(it->second.get());
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::unique_ptr<icu::BreakIterator>> byLocale_;
};

Iterators& TheIterators() {
  static Iterators iterators;
  return iterators;
}

// Whether the game's rules allow a line to start at byte `at`.
bool Allowed(std::string_view s, size_t at) {
  if (at == 0 || at >= s.size()) return false;
  size_t i = at;
  char32_t next = NextCodePoint(s, i);
  char32_t before = PreviousCodePoint(s, at);
  if (NoLineStart(next) || NoLineEnd(before)) return false;
  if (IsAsciiMark(before) && IsAsciiMark(next)) return false;
  return true;
}

}  // namespace

std::vector<size_t> BreakOpportunities(std::string_view paragraph, const char* locale) {
  std::vector<size_t> out;
  if (paragraph.empty()) return out;
  TheIterators().With(locale, [&](icu::BreakIterator* breaker) {
    if (!breaker) {
      // No ICU data: spaces are the only places, as in most scripts.
      for (size_t i = 1; i < paragraph.size(); ++i)
        if (paragraph[i - 1] == ' ' && paragraph[i] != ' ') out.push_back(i);
      return;
    }
    UErrorCode status = U_ZERO_ERROR;
    UText* text = utext_openUTF8(nullptr, paragraph.data(), static_cast<int64_t>(paragraph.size()), &status);
    if (U_FAILURE(status)) return;
    breaker->setText(text, status);
    if (U_SUCCESS(status)) {
      // UTF-8 text: the iterator's offsets are byte offsets.
      for (int32_t p = breaker->next(); p != icu::BreakIterator::DONE; p = breaker->next())
        if (p > 0 && static_cast<size_t>(p) < paragraph.size()) out.push_back(static_cast<size_t>(p));
    }
    // The iterator keeps no reference to text it is not given again.
    utext_close(text);
  });
  out.erase(std::remove_if(out.begin(), out.end(), [&](size_t at) { return !Allowed(paragraph, at); }), out.end());
  return out;
}

namespace {

using Measure = std::function<int(std::string_view)>;

// Where each line of a paragraph starts, given its break opportunities
// (ending with the paragraph's end). Greedy: each line takes the pieces that
// fit; a line broken inside a phrase goes back to the phrase end when that
// still fills 70%.
std::vector<size_t> LineStarts(std::string_view para, const std::vector<size_t>& cuts, int width,
                               const Measure& measure) {
  std::vector<size_t> starts{0};
  size_t start = 0;
  auto trimmed = [&](size_t a, size_t b) {
    while (b > a && para[b - 1] == ' ') --b;
    return para.substr(a, b - a);
  };
  size_t k = 0;
  while (start < para.size()) {
    size_t end = 0, phraseEnd = 0;
    int phraseWidth = 0;
    while (k < cuts.size() && cuts[k] <= start) ++k;
    for (size_t j = k; j < cuts.size(); ++j) {
      int w = measure(trimmed(start, cuts[j]));
      if (w > width && end != 0) break;
      end = cuts[j];
      std::string_view taken = trimmed(start, end);
      if (end < para.size() && !taken.empty() && EndsPhrase(PreviousCodePoint(taken, taken.size()))) {
        phraseEnd = end;
        phraseWidth = w;
      }
      if (w > width) break;  // one piece wider than the line: alone on it
    }
    if (end < para.size() && phraseEnd > start && phraseEnd < end && phraseWidth * 10 >= width * 7) end = phraseEnd;
    if (end >= para.size()) break;
    // No space at a line start.
    while (end < para.size() && para[end] == ' ') ++end;
    if (end >= para.size()) break;
    starts.push_back(end);
    start = end;
  }
  return starts;
}

// Each line as the pieces between its break opportunities, for the rule on
// its last line.
std::vector<LinePieces> PiecesOf(std::string_view para, const std::vector<size_t>& cuts,
                                 const std::vector<size_t>& starts) {
  std::vector<LinePieces> lines;
  for (size_t i = 0; i < starts.size(); ++i) {
    size_t b = i + 1 < starts.size() ? starts[i + 1] : para.size();
    LinePieces pieces;
    for (size_t at = starts[i]; at < b;) {
      size_t next = *std::upper_bound(cuts.begin(), cuts.end(), at);
      next = std::min(next, b);
      pieces.emplace_back(para.substr(at, next - at));
      at = next;
    }
    lines.push_back(std::move(pieces));
  }
  return lines;
}

// One paragraph (no '\n' in it), broken into lines, appended to `out`.
void BreakParagraph(std::string_view para, int width, const Measure& measure, const char* locale, std::string& out) {
  std::vector<size_t> cuts = BreakOpportunities(para, locale);
  cuts.push_back(para.size());
  std::vector<LinePieces> lines = PiecesOf(para, cuts, LineStarts(para, cuts, width, measure));
  NoLoneLastCharacter(lines, [&](const std::string& s) { return measure(Trimmed(s)); }, width);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line;
    for (const std::string& p : lines[i]) line += p;
    if (i) out += '\n';
    out += Trimmed(line);
  }
}

}  // namespace

std::string BreakLines(std::string_view text, int width, const std::function<int(std::string_view)>& measure,
                       const char* locale) {
  std::string out;
  size_t from = 0;
  while (true) {
    size_t nl = text.find('\n', from);
    BreakParagraph(text.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from), width,
                   measure, locale, out);
    if (nl == std::string_view::npos) break;
    out += '\n';
    from = nl + 1;
  }
  return out;
}

}  // namespace platform_sdl
