#pragma once
// A translation catalog read from a GNU gettext .mo file (the format msgfmt
// writes: a header of seven 32-bit words in the file's byte order, then
// tables of (length, offset) pairs for the original and translated strings).
// Read by hand rather than through glibc's gettext(): that one translates only
// under a locale the machine has generated (setlocale to "en_US.UTF-8" fails
// on a fresh system with few locales, and under "C" it ignores LANGUAGE),
// while a game picks its language itself and may change it while it runs.
//
// Entries with an empty translation are left out, so a lookup never gives an
// empty text for a missing one. Plural entries (msgid "\0" msgid_plural) are
// kept under their singular msgid with their first form; entries with a
// context ("ctx\x04msgid") under the whole key. The header entry (empty
// msgid) is kept as `header()`.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class MoCatalog {
 public:
  // The catalog in `bytes`, or nullopt with the reason in `error` when they
  // are not a well-formed .mo file (wrong magic, unknown major revision, a
  // table or string outside the data, a string without its terminating NUL).
  static std::optional<MoCatalog> Parse(std::string_view bytes, std::string& error);
  // Reads and parses the file; nullopt with the reason when either fails.
  static std::optional<MoCatalog> Load(const std::string& path, std::string& error);

  // The translation of `msgid`, or nullptr when the catalog has none.
  const std::string* Find(std::string_view msgid) const;
  size_t size() const { return entries_.size(); }
  const std::string& header() const { return header_; }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> entries_;
  std::string header_;
};

}  // namespace engine
