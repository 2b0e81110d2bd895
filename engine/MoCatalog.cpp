#include "engine/MoCatalog.h"

#include <cstdint>

#include "engine/FileIO.h"

namespace engine {

namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kMagicSwapped = 0xde120495;
constexpr size_t kHeaderBytes = 7 * 4;

class Reader {
 public:
  Reader(std::string_view bytes, bool bigEndian) : bytes_(bytes), big_(bigEndian) {}

  // The 32-bit word at `offset`; false when it lies outside the data.
  bool Word(size_t offset, uint32_t& out) const {
    if (offset > bytes_.size() || bytes_.size() - offset < 4) return false;
    auto b = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes_[offset + k])); };
    out = big_ ? (b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3)) : (b(3) << 24 | b(2) << 16 | b(1) << 8 | b(0));
    return true;
  }

  // String `index` of the table at `table`: `length` bytes at `offset`,
  // followed by a NUL that the length does not count.
  bool String(uint32_t table, uint32_t index, std::string_view& out) const {
    uint32_t length = 0, offset = 0;
    size_t entry = size_t{table} + size_t{index} * 8;
    if (!Word(entry, length) || !Word(entry + 4, offset)) return false;
    if (offset > bytes_.size() || bytes_.size() - offset <= length) return false;
    if (bytes_[size_t{offset} + length] != '\0') return false;
    out = bytes_.substr(offset, length);
    return true;
  }

 private:
  std::string_view bytes_;
  bool big_;
};

}  // namespace

std::optional<MoCatalog> MoCatalog::Parse(std::string_view bytes, std::string& error) {
  if (bytes.size() < kHeaderBytes) {
    error = "too short for a .mo header";
    return std::nullopt;
  }
  uint32_t magic = 0;
  Reader little(bytes, false);
  little.Word(0, magic);
  if (magic != kMagic && magic != kMagicSwapped) {
    error = "not a .mo file (bad magic number)";
    return std::nullopt;
  }
  Reader r(bytes, magic == kMagicSwapped);
  uint32_t revision = 0, count = 0, originals = 0, translations = 0;
  r.Word(4, revision);
  r.Word(8, count);
  r.Word(12, originals);
  r.Word(16, translations);
  if ((revision >> 16) > 1) {
    error = "unknown .mo revision " + std::to_string(revision >> 16);
    return std::nullopt;
  }
  // Each entry takes 8 bytes in each table: a count the data cannot hold is
  // refused before anything is reserved for it.
  if (count > bytes.size() / 16) {
    error = "more strings than the file can hold";
    return std::nullopt;
  }
  MoCatalog catalog;
  catalog.entries_.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    std::string_view id, text;
    if (!r.String(originals, i, id) || !r.String(translations, i, text)) {
      error = "string " + std::to_string(i) + " lies outside the file";
      return std::nullopt;
    }
    if (id.empty()) {
      catalog.header_ = std::string(text);
      continue;
    }
    // Plural forms: the singular msgid and the first translated form.
    id = id.substr(0, id.find('\0'));
    text = text.substr(0, text.find('\0'));
    if (!text.empty()) catalog.entries_.emplace(std::string(id), std::string(text));
  }
  return catalog;
}

std::optional<MoCatalog> MoCatalog::Load(const std::string& path, std::string& error) {
  ReadResult file = ReadWholeFile(path);
  if (file.status != ReadStatus::Ok) {
    error = file.status == ReadStatus::Missing ? "no such file" : "cannot be read";
    return std::nullopt;
  }
  return Parse(file.data, error);
}

const std::string* MoCatalog::Find(std::string_view msgid) const {
  auto it = entries_.find(msgid);
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace engine
