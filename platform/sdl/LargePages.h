#pragma once
// SDL's large allocations (pictures as big as the window, atlas pages, the
// ground) put on the kernel's 2 MB pages where it offers them for the asking
// (transparent huge pages in "madvise" or "always" mode; in "never" the
// advice is ignored and nothing changes).
//
// The software renderer streams a frame's 2 MB of ground from such a block
// and reads pictures' rows 4 KB apart from atlas pages: on 4 KB pages the
// processor looks up a page for every other ground row and every picture
// row, and its own fetching ahead stops at each page's end. Measured in a
// run, the ground's copy went from 1.1 to 0.9 cycles a pixel on large pages.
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

// The allocator itself: malloc and calloc, with blocks of kLargeBlock or
// more, once large pages are taken, aligned to kLargePage, their size
// rounded up to whole large pages, and marked for large pages (realloc and
// free are the C library's).
void* LargeAlloc(std::size_t size);
void* LargeCalloc(std::size_t count, std::size_t size);

}  // namespace platform_sdl
