#include "engine/Log.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <set>

namespace engine::log {
namespace {
std::mutex g_mutex;
std::ofstream g_file;
Level g_min = Level::Info;
std::set<std::string> g_once;
std::function<void(Level, std::string_view)> g_sink;

const char* Tag(Level l) {
  switch (l) {
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "?";
}
}  // namespace

void SetFile(const std::string& path) {
  std::lock_guard lock(g_mutex);
  if (g_file.is_open()) g_file.close();
  if (!path.empty()) g_file.open(path, std::ios::app);
}

void SetMinLevel(Level level) {
  std::lock_guard lock(g_mutex);
  g_min = level;
}

void SetSink(std::function<void(Level, std::string_view)> sink) {
  std::lock_guard lock(g_mutex);
  g_sink = std::move(sink);
}

namespace {

// A line never carries a whole stored text: a name of a megabyte from a save
// file is cut here, wherever it came from.
constexpr size_t kMaxLine = 2000;

std::string Cut(std::string_view line) {
  size_t keep = kMaxLine;
  // Back to the start of a UTF-8 sequence, so the cut line stays valid text.
  while (keep > 0 && (static_cast<unsigned char>(line[keep]) & 0xC0) == 0x80) --keep;
  return std::string(line.substr(0, keep)) + "... (" + std::to_string(line.size() - keep) + " more bytes)";
}

}  // namespace

void Write(Level level, std::string_view line) {
  std::string cut;
  if (line.size() > kMaxLine) {
    cut = Cut(line);
    line = cut;
  }
  std::lock_guard lock(g_mutex);
  if (g_sink) g_sink(level, line);
  if (level < g_min) return;
  std::fprintf(stderr, "ventaloft %s: %.*s\n", Tag(level), static_cast<int>(line.size()), line.data());
  if (g_file.is_open()) {
    g_file << Tag(level) << ": " << line << '\n';
    g_file.flush();
  }
}

void WarnOnce(const std::string& key, std::string_view line) {
  {
    std::lock_guard lock(g_mutex);
    if (!g_once.insert(key).second) return;
  }
  Write(Level::Warning, line);
}

}  // namespace engine::log
