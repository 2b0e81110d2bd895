/*
 * Turns resource paths into sprite and sound descriptions, reading the disk only on the first
 * request for a path. A sprite's SVG files are read for their size and a sound's WAV file for its
 * length; the contents are then dropped and just the file name is kept. Results, absent ones
 * included, stay in two maps until SetRoot clears them, so a file added later goes unnoticed until
 * then.
 */
#include "engine/Resources.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

bool ReadFile(const std::string& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// The leading whitespace in the pattern keeps "width" from matching inside "stroke-width". The
// name goes into the pattern unescaped, so it must hold no regex characters.
bool Attr(const std::string& tag, const char* name, std::string& value) {
  std::regex re(std::string("\\s") + name + "\\s*=\\s*[\"']([^\"']*)[\"']");
  std::smatch m;
  if (!std::regex_search(tag, m, re)) return false;
  value = m[1];
  return true;
}

// What strtof leaves over decides: "64" and "64px" pass, "100%" and "0" fail. `out` is written
// even on failure.
bool Number(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  if (end == s.c_str()) return false;
  std::string rest(end);
  return (rest.empty() || rest == "px") && out > 0;
}

// Walks the RIFF chunks and returns seconds, or -1 when unusable. "fmt " must come before "data":
// 88200 data bytes at 176400 bytes per second give 0.5.
double WavDuration(const std::string& data) {
  if (data.size() < 12 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "WAVE") != 0) return -1;
  uint32_t rate = 0, bytesPerSec = 0;
  size_t pos = 12;
  auto u32 = [&](size_t p) {
    uint32_t v;
    std::memcpy(&v, data.data() + p, 4);
    return v;
  };
  while (pos + 8 <= data.size()) {
    std::string id = data.substr(pos, 4);
    uint32_t size = u32(pos + 4);
    if (id == "fmt ") {
      // The PCM format fields need 16 bytes; a shorter chunk is no usable header.
      if (size < 16 || pos + 24 > data.size()) return -1;
      rate = u32(pos + 12);
      bytesPerSec = u32(pos + 16);
    } else if (id == "data") {
      if (bytesPerSec == 0) return -1;
      // The chunk may claim more than the file holds, so only bytes present count. The loop
      // condition keeps the subtraction from going below zero.
      uint64_t avail = std::min<uint64_t>(size, data.size() - pos - 8);
      (void)rate;
      return static_cast<double>(avail) / bytesPerSec;
    }
    pos += 8 + size + (size & 1);
  }
  return -1;
}

}  // namespace

bool ReadSvgSize(const std::string& text, float& width, float& height) {
  auto start = text.find("<svg");
  if (start == std::string::npos) return false;
  auto end = text.find('>', start);
  if (end == std::string::npos) return false;
  // A document cut off before its root closes is not one to draw.
  if (text.find("</svg>", end) == std::string::npos) return false;
  std::string tag = text.substr(start, end - start);
  std::string w, h, vb;
  // Both attributes must be usable, or the viewBox overwrites both results: width="100%" with
  // viewBox "0 0 64 32" gives 64 by 32.
  if (Attr(tag, "width", w) && Attr(tag, "height", h) && Number(w, width) && Number(h, height)) return true;
  if (Attr(tag, "viewBox", vb)) {
    std::istringstream ss(vb);
    float x, y;
    if (ss >> x >> y >> width >> height && width > 0 && height > 0) return true;
  }
  return false;
}

Resources::Resources(std::string root) : root_(std::move(root)) {}

// References returned by LoadAllSprites end here; sprites and clips held through shared pointers
// live on.
void Resources::SetRoot(std::string root) {
  root_ = std::move(root);
  sprites_.clear();
  clips_.clear();
}

// Frames are numbered without gaps: the first missing or malformed one ends the list, and those
// before it stay. The returned reference survives later loads, because map nodes do not move.
const std::vector<SpritePtr>& Resources::LoadAllSprites(const std::string& path) {
  auto it = sprites_.find(path);
  if (it != sprites_.end()) return it->second;
  std::vector<SpritePtr> frames;
  for (int frame = 0;; ++frame) {
    std::string file = root_ + "/" + path + (frame == 0 ? "" : "." + std::to_string(frame)) + ".svg";
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) break;
    std::string text;
    float w = 0, h = 0;
    if (!ReadFile(file, text) || !ReadSvgSize(text, w, h)) {
      log::WarnOnce("svg:" + file, "malformed sprite treated as missing: " + path + " frame " + std::to_string(frame));
      break;
    }
    auto s = std::make_shared<Sprite>();
    s->path = path;
    s->frame = frame;
    s->file = file;
    s->width = w;
    s->height = h;
    frames.push_back(std::move(s));
  }
  if (frames.empty()) log::WarnOnce("sprite:" + path, "missing sprite: " + path);
  return sprites_.emplace(path, std::move(frames)).first->second;
}

SpritePtr Resources::LoadSprite(const std::string& path, int frame) {
  const auto& all = LoadAllSprites(path);
  if (frame < 0 || frame >= static_cast<int>(all.size())) return nullptr;
  return all[frame];
}

ClipPtr Resources::LoadClip(const std::string& path) {
  auto it = clips_.find(path);
  if (it != clips_.end()) return it->second;
  std::string file = root_ + "/" + path + ".wav";
  std::string data;
  ClipPtr clip;
  if (ReadFile(file, data)) {
    double d = WavDuration(data);
    if (d >= 0) {
      auto c = std::make_shared<AudioClip>();
      c->path = path;
      c->file = file;
      c->duration = d;
      clip = c;
    } else {
      log::WarnOnce("clip:" + path, "malformed sound treated as missing: " + path);
    }
  } else {
    log::WarnOnce("clip:" + path, "missing sound: " + path);
  }
  // A null clip is stored too, so a failed path is not read again.
  clips_[path] = clip;
  return clip;
}

}  // namespace engine
