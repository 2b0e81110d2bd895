/*
 * Converts between UTF-8 and UTF-16 one code point at a time. DecodeNext does the reading for
 * Utf8ToUtf16 and ToStrictUtf8, and AppendUtf8 the encoding for Utf16ToUtf8 and for replacement
 * characters. No state is kept between calls.
 */
#include "game/Comm/TextCodec.h"

namespace game::text {
namespace {

bool IsCont(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

// Needs i < s.size(), as the first byte is read unchecked. It advances by at least one byte, so
// the callers' loops end even on bad input.
bool DecodeNext(std::string_view s, size_t& i, char32_t& cp) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const size_t n = s.size();
  unsigned char c = at(i);
  if (c < 0x80) {
    cp = c;
    ++i;
    return true;
  }
  size_t len = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;  // no overlong forms; ED keeps A0..BF for lone surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    // F0 90 starts U+10000 and F4 8F ends at U+10FFFF, so these limits refuse overlong forms and
    // values beyond Unicode.
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  }
  // The length test comes before at(i + 1), which keeps a cut-off sequence from being read past
  // its end.
  if (len == 0 || i + len > n || at(i + 1) < lo || at(i + 1) > hi) {
    cp = kReplacement;
    ++i;
    return false;
  }
  for (size_t k = 2; k < len; ++k) {
    if (!IsCont(at(i + k))) {
      cp = kReplacement;
      // Only the lead byte is skipped, so E2 82 41 gives two U+FFFD and then "A".
      ++i;
      return false;
    }
  }
  // The mask keeps the lead byte's payload: E2 82 AC starts with 2 and becomes 20AC.
  char32_t v = c & (0xFF >> (len + 1));
  for (size_t k = 1; k < len; ++k) v = (v << 6) | (at(i + k) & 0x3F);
  cp = v;
  i += len;
  return true;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  char32_t cp;
  while (i < s.size()) {
    DecodeNext(s, i, cp);
    // U+1F600 leaves F600, which splits into D83D and DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t u = s[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00));
      ++i;
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

std::string ToStrictUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    size_t start = i;
    char32_t cp;
    bool ok = DecodeNext(s, i, cp);
    // DecodeNext accepts lone surrogates, so they need their own test here.
    if (!ok || IsSurrogate(cp)) {
      AppendUtf8(out, kReplacement);
    } else {
      out.append(s.substr(start, i - start));
    }
  }
  return out;
}

}  // namespace game::text
