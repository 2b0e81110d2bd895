/*
 * Keeps key=value preferences in memory and mirrors them to a small text file. The first Get or
 * Set loads the file into the shared State, later reads use the map, and each accepted Set
 * rewrites the whole file from it. SetFolder drops the map so that the next access loads from the
 * new place.
 */
#include "game/Comm/Preferences.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <map>

#include "engine/FileIO.h"
#include "engine/Log.h"

namespace game {
namespace {

struct State {
  std::optional<std::string> folder;
  bool loaded = false;
  // The transparent comparison lets Get search with a string_view without building a string. The
  // map's order also makes the written file sorted by key.
  std::map<std::string, std::string, std::less<>> values;
};

State& GetState() {
  static State s;
  return s;
}

std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

// Preferences are a few lines; anything larger is not ours.
constexpr size_t kMaxFileSize = 64 * 1024;

void Load(State& s) {
  if (s.loaded) return;
  // Set before anything can fail, so a missing or bad file is tried once and the defaults then
  // hold until SetFolder.
  s.loaded = true;
  s.values.clear();
  const std::string path = Preferences::FilePath();
  // With no folder known, FilePath would be "/preferences" in the root folder, which must not be
  // read.
  if (Preferences::Folder().empty()) return;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return;
  // Checked before reading, so a device, a folder or a huge file is never loaded. Exactly 65536
  // bytes is still accepted.
  if (!S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) > kMaxFileSize) {
    engine::log::Warning("preferences: " + path + " is not a small regular file; using defaults");
    return;
  }
  engine::ReadResult r = engine::ReadWholeFile(path);
  if (r.status != engine::ReadStatus::Ok) {
    if (r.status == engine::ReadStatus::Failed)
      engine::log::Warning("preferences: cannot read " + path + "; using defaults");
    return;
  }
  size_t start = 0;
  while (start < r.data.size()) {
    size_t end = r.data.find('\n', start);
    if (end == std::string::npos) end = r.data.size();
    std::string_view line(r.data.data() + start, end - start);
    start = end + 1;
    if (line.empty() || line.front() == '#') continue;
    // The first '=' splits the line, so a value may contain more of them: "a=b=c" gives key "a"
    // and value "b=c".
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string key = Trim(line.substr(0, eq));
    if (key.empty()) continue;
    // When a key is repeated, the last line wins.
    s.values[key] = Trim(line.substr(eq + 1));
  }
}

bool MakeFolders(const std::string& folder) {
  // Makes each parent in turn: "/a/b" tries "/a", then "/a/b". Starting at 1 keeps the leading
  // slash from producing an empty name.
  for (size_t i = 1; i <= folder.size(); ++i) {
    if (i != folder.size() && folder[i] != '/') continue;
    std::string part = folder.substr(0, i);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  // EEXIST is also reported for a plain file of that name, so the final check confirms that a
  // folder is really there.
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Write(const State& s) {
  const std::string folder = Preferences::Folder();
  if (folder.empty() || !MakeFolders(folder)) {
    engine::log::Warning("preferences: cannot make the folder " + folder + "; the change lasts this session only");
    return false;
  }
  std::string text = "# Ventaloft preferences\n";
  // Only the map is written, so comments and malformed lines of the old file do not survive the
  // first change.
  for (const auto& [k, v] : s.values) text += k + "=" + v + "\n";
  std::string error;
  if (!engine::WriteFileAtomic(Preferences::FilePath(), text, &error)) {
    engine::log::Warning("preferences: cannot write " + Preferences::FilePath() + ": " + error +
                      "; the change lasts this session only");
    return false;
  }
  return true;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

void Preferences::SetFolder(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  State& s = GetState();
  s.folder = std::move(folder);
  s.loaded = false;
  s.values.clear();
}

std::string Preferences::Folder() {
  State& s = GetState();
  return s.folder ? *s.folder : DefaultFolder();
}

std::string Preferences::DefaultFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/ventaloft";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::string(home) + "/.config/ventaloft";
  return {};
}

std::string Preferences::FilePath() { return Folder() + "/preferences"; }

std::optional<std::string> Preferences::Get(std::string_view key) {
  State& s = GetState();
  Load(s);
  auto it = s.values.find(key);
  if (it == s.values.end()) return std::nullopt;
  return it->second;
}

bool Preferences::GetBool(std::string_view key, bool fallback) {
  auto v = Get(key);
  if (!v) return fallback;
  for (const char* t : {"1", "true", "yes", "on"})
    if (*v == t) return true;
  for (const char* f : {"0", "false", "no", "off"})
    if (*v == f) return false;
  return fallback;
}

bool Preferences::Set(std::string_view key, std::string_view value) {
  std::string k = Trim(key);
  // A line break would split the entry into two lines, and an '=' in the key would move the split
  // point when the file is read back.
  if (k.empty() || HasLineBreak(key) || HasLineBreak(value) || k.find('=') != std::string::npos) return false;
  State& s = GetState();
  Load(s);
  // Trimmed just as Load trims, so the value seen in this session equals the one read after a
  // restart.
  s.values[k] = Trim(value);
  return Write(s);
}

bool Preferences::SetBool(std::string_view key, bool value) { return Set(key, value ? "1" : "0"); }

}  // namespace game
