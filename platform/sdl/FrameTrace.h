#pragma once
// A per-frame timing trace for finding stutters: one text line a frame, in
// milliseconds, written to a file as the game runs (buffered; whole lines).
//
//   # frame scene at update draw present interval drawn held rasters texts wait
//
// `at` is the frame's end since the trace opened; `update` the world's frame
// and its draw list (from the end of the frame-rate wait to Present);
// `draw` the painter's work (in a held frame, its getting the pictures
// ready, which is all it does); `present` handing the picture to the window
// system; `interval` the wall time since the previous frame's end (what a
// player sees); `drawn` 0 when a still screen skipped drawing or the frame
// was held (`held` 1: the last frame kept on screen while pictures for this
// one are made); `rasters` and `texts` the sprites rasterised and labels
// rendered during the frame; `wait` the part of `draw` spent waiting for
// the window system to give back the picture to draw into (see
// ShmPresenter; 0 where SDL presents, which waits in `present`). Where frames wait for the next frame's slot to
// be shown (no vertical sync), a frame's line is written then: `at` and
// `interval` are its showing's, `present` the handing over alone, and
// `draw` includes the painter's tidying after it, which otherwise `present`
// does.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace platform_sdl {

struct FrameRecord {
  long frame = 0;
  std::string_view scene;
  double atMs = 0, updateMs = 0, drawMs = 0, presentMs = 0, intervalMs = 0;
  bool drawn = false;
  bool held = false;
  int rasters = 0, texts = 0;
  double serverWaitMs = 0;
};

class FrameTrace {
 public:
  // nullptr (and a logged warning) when the file cannot be written.
  static std::unique_ptr<FrameTrace> Open(const std::string& file);
  ~FrameTrace();
  void Write(const FrameRecord& r);

 private:
  explicit FrameTrace(std::FILE* f) : file_(f) {}
  std::FILE* file_;
};

}  // namespace platform_sdl
