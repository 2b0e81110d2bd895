// A label the game has not drawn before: its face opened just now (a size
// first used), an open face drawing characters it has not drawn yet (a
// warning first shown in a run), or a counter of the run's panel showing a
// new value (ten times a second). All are on the main thread in the frame
// that first shows the label. The game's font, no display needed.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/sdl/FontLocator.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/TextureAtlas.h"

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

// The energy counter as the run's panel shows it (bold, in a box it may
// shrink to fit), a new value each time, made by the cache into its atlas.
void BM_CounterWithANewValue(benchmark::State& state) {
  const platform_sdl::FontFace* font = GameFont(state);
  if (!font) return;
  platform_sdl::SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
  platform_sdl::RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
  platform_sdl::TextureAtlas atlas(renderer.get());
  TextCache cache(atlas, font->file, font->index);
  int value = 0;
  for (auto _ : state) {
    const TextKey key{.text = std::to_string(50 + value / 10 % 60) + "." + std::to_string(value % 10) + " / 110",
                      .pixelSize = 57, .rgb = 0xFFFFFF, .bold = true, .boxWidth = 420, .boxHeight = 90,
                      .minPixelSize = 28};
    ++value;
    benchmark::DoNotOptimize(cache.Get(key));
    cache.EndFrame();
    atlas.EndFrame();
  }
}
BENCHMARK(BM_CounterWithANewValue)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
