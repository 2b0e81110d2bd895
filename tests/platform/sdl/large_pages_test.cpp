// SDL's memory on large pages: the allocator's promises, and SDL using it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/LargePages.h"

namespace platform_sdl {
namespace {

bool OnLargePage(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % kLargePage == 0; }

// Large pages taken for the length of a test.
struct Taking {
  Taking() { TakeLargePages(true); }
  ~Taking() { TakeLargePages(false); }
};

TEST(LargePages, LargeBlocksStartOnALargePageAndAreUsableToTheirEnd) {
  Taking taking;
  struct Case {
    std::size_t bytes;
    bool large;
  } cases[] = {{1, false}, {kLargeBlock - 1, false}, {kLargeBlock, true}, {kLargePage + 1, true}, {3 * kLargePage, true}};
  for (const Case& c : cases) {
    void* p = LargeAlloc(c.bytes);
    ASSERT_NE(p, nullptr) << c.bytes;
    if (c.large) {
      EXPECT_TRUE(OnLargePage(p)) << c.bytes;
    }
    std::memset(p, 0xAB, c.bytes);
    // Grown by the C library's realloc (which SDL is given), the bytes stay.
    p = std::realloc(p, c.bytes + 100);
    ASSERT_NE(p, nullptr) << c.bytes;
    EXPECT_EQ(static_cast<unsigned char*>(p)[c.bytes - 1], 0xAB) << c.bytes;
    std::free(p);
  }
  EXPECT_EQ(LargeAlloc(std::numeric_limits<std::size_t>::max() - 10), nullptr);
}

TEST(LargePages, CallocGivesZerosEvenOnReusedMemoryAndRefusesAnOverflow) {
  Taking taking;
  for (std::size_t bytes : {std::size_t(4096), kLargeBlock, 2 * kLargePage}) {
    void* dirty = LargeAlloc(bytes);
    ASSERT_NE(dirty, nullptr);
    std::memset(dirty, 0xFF, bytes);
    std::free(dirty);
    auto* p = static_cast<unsigned char*>(LargeCalloc(bytes / 4, 4));
    ASSERT_NE(p, nullptr);
    std::size_t nonzero = 0;
    for (std::size_t i = 0; i < bytes; ++i) nonzero += p[i] != 0;
    EXPECT_EQ(nonzero, 0u) << bytes;
    std::free(p);
  }
  EXPECT_EQ(LargeCalloc(std::numeric_limits<std::size_t>::max() / 2, 4), nullptr);
}

TEST(LargePages, SdlAllocatesThroughIt) {
  Taking taking;
  UseLargePagesForSdl();
  UseLargePagesForSdl();  // a second call changes nothing
  SDL_malloc_func m = nullptr;
  SDL_calloc_func c = nullptr;
  SDL_realloc_func r = nullptr;
  SDL_free_func f = nullptr;
  SDL_GetMemoryFunctions(&m, &c, &r, &f);
  EXPECT_EQ(m, &LargeAlloc);
  EXPECT_EQ(c, &LargeCalloc);
  // A picture as large as a window lands at the start of a large page
  // (SDL keeps a few bytes of its own before the pixels), and SDL frees it.
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(picture, nullptr);
  EXPECT_LT(reinterpret_cast<std::uintptr_t>(picture->pixels) % kLargePage, 4096u);
  SDL_FreeSurface(picture);
}

// A block made ready on a raster thread serves the allocation of its size
// that comes after, SDL's for a picture's pixels too, large pages taken or
// not; other sizes are not given it, and blocks waiting too long or beyond
// the cap are given back.
TEST(LargePages, ABlockMadeReadyIsTakenByTheAllocationItWasMadeFor) {
  DropUnusedLargeBlocks(0);
  constexpr std::size_t kPixels = 3 * kLargePage / 2;  // rounds up to two large pages
  // Taken even before large pages are.
  PrepareLargeBlock(kPixels);
  EXPECT_EQ(ReadyLargeBlockBytes(), 2 * kLargePage);
  void* early = LargeAlloc(kPixels);
  EXPECT_TRUE(OnLargePage(early));
  EXPECT_EQ(ReadyLargeBlockBytes(), 0u);
  std::free(early);

  Taking taking;
  std::thread([] { PrepareLargeBlock(kPixels); }).join();
  EXPECT_EQ(ReadyLargeBlockBytes(), 2 * kLargePage);
  for (std::size_t other : {kLargeBlock, 5 * kLargePage / 2}) {
    void* p = LargeAlloc(other);
    ASSERT_NE(p, nullptr);
    std::free(p);
    EXPECT_EQ(ReadyLargeBlockBytes(), 2 * kLargePage) << other << " bytes are not what it was made for";
  }
  void* p = LargeAlloc(kPixels + 100);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(ReadyLargeBlockBytes(), 0u);
  EXPECT_TRUE(OnLargePage(p));
  std::memset(p, 0xCD, kPixels + 100);
  std::free(p);

  // SDL's own allocation for a picture's pixels, with its alignment.
  UseLargePagesForSdl();
  PrepareLargeBlock(std::size_t(1024) * 4 * 1024);
  ASSERT_GT(ReadyLargeBlockBytes(), 0u);
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 1024, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(ReadyLargeBlockBytes(), 0u) << "SDL's allocation took it";
  SDL_FreeSurface(picture);

  PrepareLargeBlock(kPixels);
  DropUnusedLargeBlocks(60'000);
  EXPECT_EQ(ReadyLargeBlockBytes(), 2 * kLargePage) << "a block made just now waits";
  DropUnusedLargeBlocks(0);
  EXPECT_EQ(ReadyLargeBlockBytes(), 0u);

  for (int i = 0; i < 3; ++i) PrepareLargeBlock(kMostReadyBytes / 2 - kLargePage);
  EXPECT_LE(ReadyLargeBlockBytes(), kMostReadyBytes);
  EXPECT_GT(ReadyLargeBlockBytes(), kMostReadyBytes / 2);
  DropUnusedLargeBlocks(0);
}

}  // namespace
}  // namespace platform_sdl
