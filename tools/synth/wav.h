// Minimal 16-bit PCM WAV writing and reading, shared by the synthesiser and
// the clip checks. Only the "RIFF/WAVE" container with a "fmt " chunk of
// format 1 (PCM) and a "data" chunk is handled; other chunks are skipped.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace wav {

struct Clip {
  int sampleRate = 44100;
  int channels = 1;
  std::vector<int16_t> samples;  // interleaved when channels > 1
};

namespace detail {
inline void put16(std::ostream& o, uint16_t v) {
  char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  o.write(b, 2);
}
inline void put32(std::ostream& o, uint32_t v) {
  put16(o, static_cast<uint16_t>(v & 0xffff));
  put16(o, static_cast<uint16_t>(v >> 16));
}
inline uint32_t get(const std::vector<unsigned char>& d, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | d[at + i];
  return v;
}
}  // namespace detail

inline bool write(const std::string& path, const Clip& clip) {
  std::ofstream o(path, std::ios::binary);
  if (!o) return false;
  const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
  o.write("RIFF", 4);
  detail::put32(o, 36 + dataBytes);
  o.write("WAVEfmt ", 8);
  detail::put32(o, 16);
  detail::put16(o, 1);
  detail::put16(o, static_cast<uint16_t>(clip.channels));
  detail::put32(o, static_cast<uint32_t>(clip.sampleRate));
  detail::put32(o, static_cast<uint32_t>(clip.sampleRate * clip.channels * 2));
  detail::put16(o, static_cast<uint16_t>(clip.channels * 2));
  detail::put16(o, 16);
  o.write("data", 4);
  detail::put32(o, dataBytes);
  for (int16_t s : clip.samples) detail::put16(o, static_cast<uint16_t>(s));
  return static_cast<bool>(o);
}

// Reads a 16-bit PCM file; returns nothing when the file is missing, is not
// RIFF/WAVE, is not 16-bit PCM or is cut short.
inline std::optional<Clip> read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 12 || std::string(d.begin(), d.begin() + 4) != "RIFF" ||
      std::string(d.begin() + 8, d.begin() + 12) != "WAVE")
    return std::nullopt;
  Clip clip;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= d.size()) {
    const std::string id(d.begin() + at, d.begin() + at + 4);
    const uint32_t size = detail::get(d, at + 4, 4);
    const size_t body = at + 8;
    if (body + size > d.size()) return std::nullopt;
    if (id == "fmt ") {
      if (size < 16 || detail::get(d, body, 2) != 1 || detail::get(d, body + 14, 2) != 16) return std::nullopt;
      clip.channels = static_cast<int>(detail::get(d, body + 2, 2));
      clip.sampleRate = static_cast<int>(detail::get(d, body + 4, 4));
      haveFormat = clip.channels > 0 && clip.sampleRate > 0;
    } else if (id == "data") {
      if (!haveFormat || size % 2 != 0) return std::nullopt;
      clip.samples.resize(size / 2);
      for (size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = static_cast<int16_t>(detail::get(d, body + 2 * i, 2));
      return clip;
    }
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

}  // namespace wav
