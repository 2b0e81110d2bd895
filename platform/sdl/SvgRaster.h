#pragma once
// SVG sprites rasterised by SDL_image (nanosvg) at an exact pixel size.
// SDL_image keeps the document's aspect ratio, so the root element is
// rewritten first: width and height set to the target and
// preserveAspectRatio="none", which nanosvg honours, stretches the drawing
// to fill the box exactly.
#include <optional>
#include <string>

#include "platform/sdl/SdlHandles.h"

namespace platform_sdl {

// The document with its <svg> root sized to width x height pixels and set to
// stretch; a viewBox is added from the old width and height when there is
// none, so the drawing scales rather than crops. nullopt when there is no
// usable root element.
std::optional<std::string> ResizeSvgRoot(const std::string& svg, int width, int height);

// The document for rows [top, top + rows) of its width x height raster: the
// root sized to width x rows and its viewBox cut to those rows, so that the
// band rasterises to the pixels the whole would have there. nullopt as
// ResizeSvgRoot, or when the rows are not within the height.
std::optional<std::string> SvgBand(const std::string& svg, int width, int height, int top, int rows);

// Rasterises the document at exactly width x height pixels; nullptr (and
// SDL_GetError) on failure.
SurfacePtr RasteriseSvg(const std::string& svg, int width, int height);

// The same picture made in `bands` bands of rows at once, one thread each,
// then put together: for a large picture that must be ready soon. Where
// every pixel turns out opaque and `opaqueFormat` is given, the picture
// comes in that format (one without alpha, such as the window's), else in
// the rasteriser's own.
SurfacePtr RasteriseSvgBands(const std::string& svg, int width, int height, int bands,
                             Uint32 opaqueFormat = SDL_PIXELFORMAT_UNKNOWN);

}  // namespace platform_sdl
