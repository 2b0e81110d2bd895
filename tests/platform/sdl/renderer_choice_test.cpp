// The renderer choice's pure parts: which OpenGL renderer strings are
// software rasterisers, and the names --renderer takes. (Making a renderer
// for a real window is tested in the window tests.)
#include <gtest/gtest.h>

#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/RoundedRect.h"

namespace platform_sdl {
namespace {

TEST(RendererChoice, TellsSoftwareOpenGlFromAGpu) {
  struct Case {
    const char* glRenderer;
    bool software;
  };
  for (const Case& c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                        Case{"Mesa X11 swrast", true}, Case{"Software Rasterizer", true},
                        Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                        Case{"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
                        Case{"NVIDIA GeForce GTX 1080/PCIe/SSE2", false}, Case{"virgl", false}})
    EXPECT_EQ(IsSoftwareGl(c.glRenderer), c.software) << c.glRenderer;
}

TEST(RendererChoice, ParsesTheNamesTheCommandLineTakes) {
  RendererKind kind = RendererKind::Auto;
  EXPECT_TRUE(ParseRendererKind("software", kind));
  EXPECT_EQ(kind, RendererKind::Software);
  EXPECT_TRUE(ParseRendererKind("opengl", kind));
  EXPECT_EQ(kind, RendererKind::OpenGL);
  EXPECT_TRUE(ParseRendererKind("auto", kind));
  EXPECT_EQ(kind, RendererKind::Auto);
  for (const char* bad : {"", "OpenGL", "gl", "vulkan"}) EXPECT_FALSE(ParseRendererKind(bad, kind)) << bad;
}

// The software renderer copies every piece of a rounded shape from one mask
// with all four corners, so each quadrant must be the corner mirrored.
TEST(FourCornerMask, HoldsTheCornerAndItsThreeMirrorImages) {
  for (float band : {0.0f, 3.0f}) {
    SurfacePtr corner = CornerMask(9, band), four = FourCornerMask(9, band);
    ASSERT_TRUE(corner && four);
    const int n = corner->w;
    ASSERT_EQ(four->w, 2 * n);
    ASSERT_EQ(four->h, 2 * n);
    auto at = [](SDL_Surface* s, int x, int y) {
      return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
    };
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const Uint32 c = at(corner.get(), x, y);
        ASSERT_EQ(at(four.get(), x, y), c);
        ASSERT_EQ(at(four.get(), 2 * n - 1 - x, y), c);
        ASSERT_EQ(at(four.get(), x, 2 * n - 1 - y), c);
        ASSERT_EQ(at(four.get(), 2 * n - 1 - x, 2 * n - 1 - y), c);
      }
    EXPECT_EQ(at(four.get(), 0, 0) >> 24, 0u) << "the outside corner is clear";
  }
}

}  // namespace
}  // namespace platform_sdl
