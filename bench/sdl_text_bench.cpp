// A label the game has not drawn before: its face opened just now (a size
// first used), or an open face drawing characters it has not drawn yet (a
// warning first shown in a run). Both are on the main thread in the frame
// that first shows the label. The game's font, no display needed.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/sdl/FontLocator.h"
#include "platform/sdl/TextCache.h"

namespace {

using platform_sdl::FontPtr;
using platform_sdl::TextCache;
using platform_sdl::TextKey;

const platform_sdl::FontFace* GameFont(benchmark::State& state) {
  static platform_sdl::TtfGuard ttf;
  const platform_sdl::FontFace& font = platform_sdl::FindGameFont();
  if (!ttf.ok() || !font.found()) {
    state.SkipWithError("the game's font is not installed");
    return nullptr;
  }
  return &font;
}

// The characters from `first` on, `count` of them, as UTF-8.
std::string Characters(char32_t first, int count) {
  std::string out;
  for (char32_t c = first; c < first + char32_t(count); ++c) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
  return out;
}

void BM_FirstLabelOfAFace(benchmark::State& state) {
  const platform_sdl::FontFace* font = GameFont(state);
  if (!font) return;
  const TextKey key{.text = "注意：横风即将来袭，风力(1.32)，风向(->>>)，持续(4.79秒)。", .pixelSize = 15, .rgb = 0xFFFFFF};
  for (auto _ : state) {
    FontPtr face = TextCache::OpenFont(font->file, font->index, key.pixelSize);
    benchmark::DoNotOptimize(TextCache::RenderSurface(face.get(), key));
  }
}
BENCHMARK(BM_FirstLabelOfAFace)->Unit(benchmark::kMillisecond);

// Twenty CJK characters the face has not drawn, a new twenty each time.
void BM_NewCharactersInAnOpenFace(benchmark::State& state) {
  const platform_sdl::FontFace* font = GameFont(state);
  if (!font) return;
  FontPtr face = TextCache::OpenFont(font->file, font->index, 15);
  char32_t next = 0x4E00;
  for (auto _ : state) {
    const TextKey key{.text = Characters(next, 20), .pixelSize = 15, .rgb = 0xFFFFFF};
    next = next + 20 < 0x9FA0 ? next + 20 : 0x4E00;
    benchmark::DoNotOptimize(TextCache::RenderSurface(face.get(), key));
  }
}
BENCHMARK(BM_NewCharactersInAnOpenFace)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
