/*
 * Writes one text line per frame, its columns separated by spaces, under a header naming them.
 * Open returns null after logging a warning when the file cannot be created; otherwise the object
 * owns the file until its destructor closes it.
 */
#include "platform/sdl/FrameTrace.h"

#include <cerrno>
#include <cstring>

#include "engine/Log.h"

namespace platform_sdl {

std::unique_ptr<FrameTrace> FrameTrace::Open(const std::string& file) {
  std::FILE* f = std::fopen(file.c_str(), "w");
  if (!f) {
    engine::log::Warning("cannot write the frame trace " + file + ": " + std::strerror(errno));
    return nullptr;
  }
  std::fputs("# frame scene at update draw present interval drawn held rasters texts wait (ms)\n", f);
  return std::unique_ptr<FrameTrace>(new FrameTrace(f));
}

FrameTrace::~FrameTrace() { std::fclose(file_); }

void FrameTrace::Write(const FrameRecord& r) {
  // An empty scene is written as "-", so the columns after it keep their places.
  std::fprintf(file_, "%ld %.*s %.3f %.3f %.3f %.3f %.3f %d %d %d %d %.3f\n", r.frame,
               static_cast<int>(r.scene.empty() ? 1 : r.scene.size()), r.scene.empty() ? "-" : r.scene.data(), r.atMs,
               r.updateMs, r.drawMs, r.presentMs, r.intervalMs, r.drawn ? 1 : 0, r.held ? 1 : 0, r.rasters, r.texts,
               r.serverWaitMs);
}

}  // namespace platform_sdl
