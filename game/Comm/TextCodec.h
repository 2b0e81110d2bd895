#pragma once
// Conversions between the game's UTF-8 texts and UTF-16 code units.
//
// The wallet scramble works on UTF-16 code units, and XOR can turn a code unit
// into a surrogate with no partner. So that such texts survive the trip to
// UTF-8 and back exactly, a lone surrogate is kept in UTF-8 as its own
// three-byte sequence (ED A0..BF xx, the "generalised UTF-8" of WTF-8); a
// surrogate pair is always the four-byte sequence of its code point. Every
// UTF-16 sequence therefore maps to one UTF-8 byte string and back unchanged.
// Bytes that are not UTF-8 at all decode as U+FFFD, one per bad byte.
#include <string>
#include <string_view>

namespace game::text {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at s[i] and advances i. A lone surrogate in its
// three-byte form decodes to the surrogate itself. Returns false (and
// advances one byte) for a byte that starts no valid sequence.
bool DecodeNext(std::string_view s, size_t& i, char32_t& cp);

// Appends the UTF-8 form of cp (a surrogate gets its three-byte form).
void AppendUtf8(std::string& out, char32_t cp);

std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);

// The text with lone surrogates and bad bytes replaced by U+FFFD: what a
// strict UTF-8 encoder makes of it.
std::string ToStrictUtf8(std::string_view s);

inline bool IsSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

}  // namespace game::text
