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

struct SDL_Surface;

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
// free are the C library's). A large block is one made ready beforehand
// (below) when one of its size is waiting, large pages taken or not.
void* LargeAlloc(std::size_t size);
void* LargeCalloc(std::size_t count, std::size_t size);

// A block for an allocation of about `size` bytes due soon on another
// thread, made now on this one with every page touched. The kernel clears a
// page at its first touch, and a virtual machine may back it only then: on
// the main thread, the 8 MB texture of a window-sized picture at 1080x1920
// took 25-40 ms, for under 1 ms of copying. So a raster thread that has
// made such a picture makes its texture's memory ready too. SDL asks for a
// little more than the pixels (its alignment); a block that rounds up to the
// same whole large pages, or one more, serves, large pages taken or not
// (before they are, the block is on small ones, and only the pages the
// allocation will use are touched). Nothing is made beyond kMostReadyBytes
// waiting. Any thread.
void PrepareLargeBlock(std::size_t size);
// The same for a texture of this picture's size and format (its pixels'
// bytes); nothing for nullptr.
void PrepareLargeBlockFor(const SDL_Surface* picture);
inline constexpr std::size_t kMostReadyBytes = std::size_t(96) << 20;
// Frees the blocks made ready that have waited at least `ms` milliseconds
// (for an allocation that never came: a picture dropped before its texture
// was made). Cheap when none waits; any thread.
void DropUnusedLargeBlocks(long ms);
// The bytes of the blocks made ready and not yet taken.
std::size_t ReadyLargeBlockBytes();

}  // namespace platform_sdl
