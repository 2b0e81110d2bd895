#include "platform/sdl/LargePages.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

#include <SDL.h>
#include <sys/mman.h>

namespace platform_sdl {

namespace {
std::atomic<bool> taking{false};

// SDL's own bytes around a picture's pixels (its alignment and a pointer).
constexpr std::size_t kSdlExtra = 256;
constexpr std::size_t kSmallPage = 4096;

std::size_t Whole(std::size_t size) { return (size + kLargePage - 1) / kLargePage * kLargePage; }

void* NewBlock(std::size_t whole) {
  void* block = std::aligned_alloc(kLargePage, whole);
#if defined(MADV_HUGEPAGE)
  // Only advice: where the kernel has no large pages to give, the block
  // stays on small ones.
  if (block && taking.load(std::memory_order_relaxed)) madvise(block, whole, MADV_HUGEPAGE);
#endif
  return block;
}

struct ReadyBlock {
  void* block;
  std::size_t whole;
  std::chrono::steady_clock::time_point made;
};
std::mutex readyMutex;
struct ReadyBlocks : std::vector<ReadyBlock> {  // the oldest first
  ~ReadyBlocks() {
    for (const ReadyBlock& r : *this) std::free(r.block);
  }
} ready;
std::size_t readyBytes = 0;
std::atomic<bool> anyReady{false};

void* TakeReady(std::size_t size) {
  if (!anyReady.load(std::memory_order_acquire)) return nullptr;
  std::lock_guard lock(readyMutex);
  // Made for pixels of `p` bytes, a block is Whole(p + kSdlExtra); SDL asks
  // for p and at most kSdlExtra more.
  auto it = std::find_if(ready.begin(), ready.end(),
                         [size](const ReadyBlock& r) { return r.whole >= size && r.whole < size + kSdlExtra + kLargePage; });
  if (it == ready.end()) return nullptr;
  void* block = it->block;
  readyBytes -= it->whole;
  ready.erase(it);
  anyReady.store(!ready.empty(), std::memory_order_release);
  return block;
}
}  // namespace

void TakeLargePages(bool on) { taking.store(on, std::memory_order_relaxed); }

void* LargeAlloc(std::size_t size) {
  if (size < kLargeBlock) return std::malloc(size);
  if (void* block = TakeReady(size)) return block;
  if (!taking.load(std::memory_order_relaxed)) return std::malloc(size);
  if (size > std::numeric_limits<std::size_t>::max() - kLargePage) return nullptr;
  return NewBlock(Whole(size));
}

void PrepareLargeBlock(std::size_t size) {
  if (size < kLargeBlock || size > kMostReadyBytes) return;
  const std::size_t whole = Whole(size + kSdlExtra);
  {
    std::lock_guard lock(readyMutex);
    if (readyBytes + whole > kMostReadyBytes) return;
  }
  void* block = NewBlock(whole);
  if (!block) return;
  // Only the pages the allocation will use: on small pages (large ones not
  // yet taken) the rest of the rounded block then takes no memory.
  auto* bytes = static_cast<volatile unsigned char*>(block);
  for (std::size_t i = 0; i < size + kSdlExtra; i += kSmallPage) bytes[i] = 0;
  std::lock_guard lock(readyMutex);
  if (readyBytes + whole > kMostReadyBytes) {  // others were made meanwhile
    std::free(block);
    return;
  }
  ready.push_back({block, whole, std::chrono::steady_clock::now()});
  readyBytes += whole;
  anyReady.store(true, std::memory_order_release);
}

void PrepareLargeBlockFor(const SDL_Surface* picture) {
  if (picture) PrepareLargeBlock(std::size_t(picture->pitch) * std::size_t(picture->h));
}

void DropUnusedLargeBlocks(long ms) {
  if (!anyReady.load(std::memory_order_acquire)) return;
  const auto before = std::chrono::steady_clock::now() - std::chrono::milliseconds(ms);
  std::lock_guard lock(readyMutex);
  std::erase_if(ready, [&](const ReadyBlock& r) {
    if (r.made > before) return false;
    std::free(r.block);
    readyBytes -= r.whole;
    return true;
  });
  anyReady.store(!ready.empty(), std::memory_order_release);
}

std::size_t ReadyLargeBlockBytes() {
  std::lock_guard lock(readyMutex);
  return readyBytes;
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
