#include "platform/sdl/LargePages.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <SDL.h>
#include <sys/mman.h>

namespace platform_sdl {

namespace {
std::atomic<bool> taking{false};
}  // namespace

void TakeLargePages(bool on) { taking.store(on, std::memory_order_relaxed); }

void* LargeAlloc(std::size_t size) {
  if (size < kLargeBlock || !taking.load(std::memory_order_relaxed)) return std::malloc(size);
  if (size > std::numeric_limits<std::size_t>::max() - kLargePage) return nullptr;
  const std::size_t whole = (size + kLargePage - 1) / kLargePage * kLargePage;
  void* block = std::aligned_alloc(kLargePage, whole);
#if defined(MADV_HUGEPAGE)
  // Only advice: where the kernel has no large pages to give, the block
  // stays on small ones.
  if (block) madvise(block, whole, MADV_HUGEPAGE);
#endif
  return block;
}

void* LargeCalloc(std::size_t count, std::size_t size) {
  if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size) return nullptr;
  const std::size_t bytes = count * size;
  if (bytes < kLargeBlock || !taking.load(std::memory_order_relaxed)) return std::calloc(count, size);
  void* block = LargeAlloc(bytes);
  if (block) std::memset(block, 0, bytes);
  return block;
}

void UseLargePagesForSdl() {
  static const bool once = [] {
    // Grown blocks keep the C library's own placement: SDL grows only small
    // buffers (event queues, strings); pictures are made at their size.
    SDL_SetMemoryFunctions(LargeAlloc, LargeCalloc, std::realloc, std::free);
    return true;
  }();
  (void)once;
}

}  // namespace platform_sdl
