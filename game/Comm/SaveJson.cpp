/*
 * Converts the save records to JSON text and back. Writing goes through Writer, which emits keys
 * in a fixed order without spaces. Reading goes through Parse, which shields lone surrogates from
 * the JSON library, and then through the Get helpers, which check types and undo the shielding. A
 * missing key keeps the record's default, while a value of the wrong type makes the record
 * unreadable. DataManager builds its recovery and wallet checks on these results.
 */
#include "game/Comm/SaveJson.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "game/Comm/TextCodec.h"

namespace game::savejson {
namespace {

// Numbers with a fraction or exponent are parsed straight to single
// precision (strtof): going through double first would round twice, and a few
// floats (7.038531e-26 for one) would then not read back as themselves.
using json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

// ---- writing ----

class Writer {
 public:
  // Separate must run before the bracket is added, so that a comma lands in front of a nested
  // object and not inside it. Close clears first_, so whatever follows the object gets its comma.
  void Open() { Separate(), out_ += '{', first_ = true; }
  void Close() { out_ += '}', first_ = false; }
  void OpenArray() { Separate(), out_ += '[', first_ = true; }
  void CloseArray() { out_ += ']', first_ = false; }
  void Key(const char* k) {
    Separate();
    out_ += '"';
    out_ += k;
    out_ += "\":";
    first_ = true;  // the value follows without a comma
  }
  void Int(int v) { Separate(), out_ += std::to_string(v); }
  void Float(float v) { Separate(), out_ += FloatText(v); }
  void Text(const std::optional<std::string>& s) {
    Separate();
    if (!s) {
      out_ += "null";
    } else {
      String(*s);
    }
  }
  std::string Take() { return std::move(out_); }

 private:
  // Writes the comma owed by the previous element. After Open, Key("id") adds none and sets first_
  // again, so Int(1) adds none either; the next Key then does, giving {"id":1,"leixing":...
  void Separate() {
    if (!first_) out_ += ',';
    first_ = false;
  }
  void Escape16(char32_t u) {
    static constexpr char kHex[] = "0123456789abcdef";
    out_ += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out_ += kHex[(u >> shift) & 0xF];
  }
  void String(std::string_view s) {
    out_ += '"';
    size_t i = 0;
    while (i < s.size()) {
      size_t start = i;
      char32_t cp;
      bool ok = text::DecodeNext(s, i, cp);
      if (!ok) {
        // Bytes that do not decode are written as the replacement character, so the output stays
        // valid JSON but the original bytes are lost.
        Escape16(text::kReplacement);
      } else if (text::IsSurrogate(cp)) {
        Escape16(cp);
      } else if (cp == '"') {
        out_ += "\\\"";
      } else if (cp == '\\') {
        out_ += "\\\\";
      } else if (cp < 0x20) {
        switch (cp) {
          case '\b': out_ += "\\b"; break;
          case '\f': out_ += "\\f"; break;
          case '\n': out_ += "\\n"; break;
          case '\r': out_ += "\\r"; break;
          case '\t': out_ += "\\t"; break;
          default: Escape16(cp);
        }
      } else {
        // Other characters are copied as their original UTF-8 bytes, not escaped.
        out_.append(s.substr(start, i - start));
      }
    }
    out_ += '"';
  }

  std::string out_;
  bool first_ = true;
};

// The keys must stay the same as in ReadPlane. A key renamed on one side only reads as missing,
// and the field silently falls back to its default.
void WritePlane(Writer& w, const Plane& p) {
  w.Open();
  w.Key("id"), w.Int(p.id);
  w.Key("leixing"), w.Int(p.leixing);
  w.Key("name"), w.Text(p.name);
  w.Key("pname"), w.Text(p.pname);
  w.Key("colorstring"), w.Text(p.colorstring);
  w.Key("url"), w.Text(p.url);
  w.Key("speed"), w.Float(p.speed);
  w.Key("nenghao"), w.Float(p.nenghao);
  w.Key("nenghaoguaiwai"), w.Float(p.nenghaoguaiwai);
  w.Key("guaiwaispeed"), w.Float(p.guaiwaispeed);
  w.Key("maxnengliang"), w.Float(p.maxnengliang);
  w.Key("currentnengliang"), w.Float(p.currentnengliang);
  w.Key("leijilicheng"), w.Float(p.leijilicheng);
  w.Key("maxlicheng"), w.Float(p.maxlicheng);
  w.Key("levelcount"), w.Int(p.levelcount);
  w.Close();
}

// Shared by the text that gets sealed and the adlibaomodel object in the envelope, so both have
// the same layout.
void WriteWalletTo(Writer& w, const TAdLiBao& t) {
  w.Open();
  w.Key("adtime"), w.Text(t.adtime);
  w.Key("adcount"), w.Int(t.adcount);
  w.Key("starcount"), w.Int(t.starcount);
  w.Close();
}

// ---- reading ----

// nlohmann-json refuses lone surrogates, in escapes and as raw bytes. Before
// parsing, each lone surrogate escape becomes the marker U+10FFFF followed by
// a private-use character that carries it (U+E000 + offset from U+D800), and
// a genuine U+10FFFF becomes the marker twice; RestoreText undoes both on
// every parsed text, so no text can be mistaken for another.
constexpr char32_t kMarker = 0x10FFFF;
constexpr char kMarkerUtf8[] = "\xF4\x8F\xBF\xBF";

// Reads exactly four hex digits at the given position. On false, v may hold a partial value and
// must not be used.
bool Hex4(std::string_view s, size_t at, char32_t& v) {
  if (at + 4 > s.size()) return false;
  v = 0;
  for (size_t k = at; k < at + 4; ++k) {
    char c = s[k];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    v = (v << 4) | static_cast<char32_t>(d);
  }
  return true;
}

std::string ProtectLoneSurrogates(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (c == '\\' && i + 1 < s.size()) {
      char32_t v, w;
      if (s[i + 1] != 'u' || !Hex4(s, i + 2, v)) {
        out.append(s.substr(i, 2));  // any other escape, including "\\"
        i += 2;
        continue;
      }
      // The length test comes first so that the reads at i + 6 and i + 7 stay inside the text, and
      // w is used only after Hex4 has set it.
      if (v >= 0xD800 && v <= 0xDBFF && i + 12 <= s.size() && s[i + 6] == '\\' && s[i + 7] == 'u' &&
          Hex4(s, i + 8, w) && w >= 0xDC00 && w <= 0xDFFF) {
        char32_t cp = 0x10000 + ((v - 0xD800) << 10) + (w - 0xDC00);
        if (cp == kMarker) {
          out += kMarkerUtf8;
          out += kMarkerUtf8;
        } else {
          out.append(s.substr(i, 12));
        }
        i += 12;
      } else if (text::IsSurrogate(v)) {
        out += kMarkerUtf8;
        text::AppendUtf8(out, 0xE000 + (v - 0xD800));
        i += 6;
      } else {
        out.append(s.substr(i, 6));
        i += 6;
      }
    } else if (s.compare(i, 4, kMarkerUtf8) == 0) {
      out += kMarkerUtf8;
      out += kMarkerUtf8;
      i += 4;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

std::string RestoreText(const std::string& s) {
  // Without a marker there is nothing to undo, which is the usual case.
  if (s.find(kMarkerUtf8) == std::string::npos) return s;
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    size_t start = i;
    char32_t cp;
    text::DecodeNext(s, i, cp);
    // A marker is looked at together with the character after it: a second marker stands for one
    // genuine U+10FFFF, and U+E000 to U+E7FF for a surrogate. Private-use characters without a
    // marker in front are ordinary text and stay as they are.
    if (cp == kMarker && i < s.size()) {
      size_t j = i;
      char32_t next;
      text::DecodeNext(s, j, next);
      if (next == kMarker) {
        text::AppendUtf8(out, kMarker);
        i = j;
        continue;
      }
      if (next >= 0xE000 && next <= 0xE7FF) {
        text::AppendUtf8(out, 0xD800 + (next - 0xE000));
        i = j;
        continue;
      }
    }
    out.append(s, start, i - start);
  }
  return out;
}

std::optional<json> Parse(std::string_view text) {
  // With exceptions off, bad syntax yields a discarded value, which is turned into nullopt here.
  json j = json::parse(ProtectLoneSurrogates(text), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

// Each Get* leaves `out` alone when the key is missing and returns false when
// the value has the wrong type.
bool GetInt(const json& obj, const char* key, int& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (it->is_number_integer()) {
    // The library keeps non-negative integers as unsigned, and is_number_integer holds for both
    // kinds. Comparing in the unsigned type stops a value above the int64 range from wrapping into
    // a valid one.
    if (it->is_number_unsigned()) {
      auto v = it->get<uint64_t>();
      if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
      out = static_cast<int>(v);
      return true;
    }
    auto v = it->get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (it->is_number_float()) {  // 3.0 reads as 3
    double d = it->get<float>();
    // Written as a negated range so that NaN would fail too. The limits must be checked before the
    // cast, which is undefined for values outside int.
    if (!(d >= -2147483648.0 && d <= 2147483647.0)) return false;
    if (d != std::trunc(d)) return false;
    out = static_cast<int>(d);
    return true;
  }
  return false;
}

bool GetFloat(const json& obj, const char* key, float& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  // Must come before the is_number_integer test, which is also true for unsigned values and would
  // read the largest ones as signed.
  if (it->is_number_unsigned()) {
    out = static_cast<float>(it->get<uint64_t>());
  } else if (it->is_number_integer()) {
    out = static_cast<float>(it->get<int64_t>());
  } else if (it->is_number_float()) {
    out = it->get<float>();
  } else if (it->is_string()) {
    const auto& s = it->get_ref<const std::string&>();
    // JSON has no literals for these values, so they travel as the quoted words that FloatText
    // writes. Any other string is a type error.
    if (s == "NaN") out = std::numeric_limits<float>::quiet_NaN();
    else if (s == "Infinity") out = std::numeric_limits<float>::infinity();
    else if (s == "-Infinity") out = -std::numeric_limits<float>::infinity();
    else return false;
  } else {
    return false;
  }
  return true;
}

bool ToText(const json& v, std::optional<std::string>& out) {
  if (v.is_null()) {
    // An explicit null clears the text, unlike a missing key, which leaves the default in place.
    out.reset();
    return true;
  }
  if (!v.is_string()) return false;
  out = RestoreText(v.get_ref<const std::string&>());
  return true;
}

bool GetText(const json& obj, const char* key, std::optional<std::string>& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  return ToText(*it, out);
}

bool ReadPlane(const json& j, Plane& p) {
  // Stops at the first bad field, so p may be half filled on false; the callers then drop it.
  return j.is_object() && GetInt(j, "id", p.id) && GetInt(j, "leixing", p.leixing) &&
         GetText(j, "name", p.name) && GetText(j, "pname", p.pname) &&
         GetText(j, "colorstring", p.colorstring) && GetText(j, "url", p.url) &&
         GetFloat(j, "speed", p.speed) && GetFloat(j, "nenghao", p.nenghao) &&
         GetFloat(j, "nenghaoguaiwai", p.nenghaoguaiwai) &&
         GetFloat(j, "guaiwaispeed", p.guaiwaispeed) && GetFloat(j, "maxnengliang", p.maxnengliang) &&
         GetFloat(j, "currentnengliang", p.currentnengliang) &&
         GetFloat(j, "leijilicheng", p.leijilicheng) && GetFloat(j, "maxlicheng", p.maxlicheng) &&
         GetInt(j, "levelcount", p.levelcount);
}

bool ReadWalletFrom(const json& j, TAdLiBao& t) {
  return j.is_object() && GetText(j, "adtime", t.adtime) && GetInt(j, "adcount", t.adcount) &&
         GetInt(j, "starcount", t.starcount);
}

}  // namespace

// to_chars without a precision gives the shortest text that reads back as the same float.
std::string FloatText(float v) {
  if (std::isnan(v)) return "\"NaN\"";
  if (std::isinf(v)) return v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, res.ptr);
  // Keeps whole numbers recognisable as floats: 3 becomes "3.0", while "1e+10" already has an
  // exponent and stays.
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

std::string WritePlanes(const std::vector<PlanePtr>& planes) {
  Writer w;
  w.OpenArray();
  for (const PlanePtr& p : planes) {
    // Null entries are left out, so the array can be shorter than the vector.
    if (p) WritePlane(w, *p);
  }
  w.CloseArray();
  return w.Take();
}

std::string WriteSetting(const SettingData& s) {
  Writer w;
  w.Open();
  w.Key("yinxiao"), w.Int(s.yinxiao);
  w.Key("bgm"), w.Int(s.bgm);
  w.Close();
  return w.Take();
}

std::string WriteWallet(const TAdLiBao& t) {
  Writer w;
  WriteWalletTo(w, t);
  return w.Take();
}

std::string WriteEnvelope(const TAdLiBaoSetting& e) {
  Writer w;
  w.Open();
  w.Key("key"), w.Text(e.key);
  w.Key("usedkey"), w.OpenArray();
  for (const auto& k : e.usedkey) w.Text(k);
  w.CloseArray();
  w.Key("adlibao"), w.Text(e.adlibao);
  // DataManager empties this record before writing, so the real balance is carried only by the
  // scrambled text.
  w.Key("adlibaomodel"), WriteWalletTo(w, e.adlibaomodel);
  w.Close();
  return w.Take();
}

// All or nothing: a single bad record gives nullopt, which makes DataManager try
// ReadReadablePlanes and set the file aside.
std::optional<std::vector<PlanePtr>> ReadPlanes(std::string_view text) {
  auto j = Parse(text);
  if (!j || !j->is_array()) return std::nullopt;
  std::vector<PlanePtr> planes;
  planes.reserve(j->size());
  for (const json& item : *j) {
    auto p = std::make_shared<Plane>();
    if (!ReadPlane(item, *p)) return std::nullopt;
    planes.push_back(std::move(p));
  }
  return planes;
}

std::optional<std::vector<PlanePtr>> ReadReadablePlanes(std::string_view text) {
  auto j = Parse(text);
  if (!j || !j->is_array()) return std::nullopt;
  std::vector<PlanePtr> planes;
  for (const json& item : *j) {
    auto p = std::make_shared<Plane>();
    // Bad records are dropped and the order of the rest is kept. If none is readable the result is
    // an empty list; nullopt is reserved for text that is not a JSON array.
    if (ReadPlane(item, *p)) planes.push_back(std::move(p));
  }
  return planes;
}

std::optional<SettingData> ReadSetting(std::string_view text) {
  auto j = Parse(text);
  SettingData s;
  if (!j || !j->is_object() || !GetInt(*j, "yinxiao", s.yinxiao) || !GetInt(*j, "bgm", s.bgm)) {
    return std::nullopt;
  }
  return s;
}

std::optional<TAdLiBao> ReadWallet(std::string_view text) {
  auto j = Parse(text);
  TAdLiBao t;
  // ReadWalletFrom refuses anything but an object, so a digest that matches other JSON still
  // yields no wallet.
  if (!j || !ReadWalletFrom(*j, t)) return std::nullopt;
  return t;
}

std::optional<TAdLiBaoSetting> ReadEnvelope(std::string_view text) {
  auto j = Parse(text);
  if (!j || !j->is_object()) return std::nullopt;
  TAdLiBaoSetting e;
  // The adlibaomodel object in the file is deliberately not read: DataManager fills that record
  // from the unscrambled text once the digest matches.
  if (!GetText(*j, "key", e.key) || !GetText(*j, "adlibao", e.adlibao)) return std::nullopt;
  auto used = j->find("usedkey");
  if (used != j->end() && !used->is_null()) {  // null reads as an empty list
    if (!used->is_array()) return std::nullopt;
    for (const json& k : *used) {
      std::optional<std::string> s;
      if (!ToText(k, s)) return std::nullopt;
      // Entries may be null and are kept as empty optionals, so the list has the same length and
      // order when it is written again.
      e.usedkey.push_back(std::move(s));
    }
  }
  return e;
}

}  // namespace game::savejson
