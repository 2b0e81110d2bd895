#pragma once
// SDL's large allocations (pictures as big as the window, atlas pages, the
// ground) put on the kernel's 2 MB pages where it offers them for the asking
// (transparent huge pages in "madvise" or "always" mode; in "never" the
// advice is ignored and nothing changes).
//
// The software renderer reads a frame's pictures row by row: each row of an
// atlas page lies 4 KB after the last, so on 4 KB pages every row of every
// picture is a page of its own and the processor's table of pages cannot
// hold a frame's. On 2 MB pages it holds them all.
#include <cstddef>

namespace platform_sdl {

// Blocks of at least this many bytes are given whole 2 MB pages.
inline constexpr std::size_t kLargeBlock = std::size_t(1) << 20;
inline constexpr std::size_t kLargePage = std::size_t(2) << 20;

// Makes SDL (and the SDL libraries, which allocate through it) take its
// memory from LargeAlloc and friends below. Call before SDL is started; a
// second call does nothing. Small blocks are the C library's as before, and
// every block is freed by free(), so blocks SDL took before the call are
// still freed correctly.
void UseLargePagesForSdl();
// Whether large blocks from now on go on large pages (off at first: until
// then they are the C library's). Any thread may call it.
void TakeLargePages(bool on);

// The allocator itself: malloc, calloc and realloc, with blocks of
// kLargeBlock or more, once large pages are taken, aligned to kLargePage,
// their size rounded up to whole large pages, and marked for large pages.
void* LargeAlloc(std::size_t size);
void* LargeCalloc(std::size_t count, std::size_t size);
void* LargeRealloc(void* block, std::size_t size);

}  // namespace platform_sdl
