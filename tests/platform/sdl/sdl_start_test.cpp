// What the window's start does before any thread of ours runs.
#include <barrier>
#include <thread>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/sdl/WindowPlatform.h"

namespace platform_sdl {
namespace {

// In a new process (SDL keeps what it learns of the processor for the
// process's life): the start, then threads asking SDL about the processor
// all at once, as the early labels, pictures and the video do. 0 when every
// thread saw what the processor has and SDL can still convert a mono sound
// for a stereo device (what loading every sound asks), else 1.
int StartThenAskFromThreads() {
  const pid_t child = fork();
  if (child != 0) {
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 2;
    return WEXITSTATUS(status);
  }
  PrepareSdlStart();
  constexpr int kThreads = 8;
  std::barrier together(kThreads);
  std::vector<int> sse2(kThreads, -1);
  {
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i)
      threads.emplace_back([&, i] {
        together.arrive_and_wait();
        sse2[i] = SDL_HasSSE2();
      });
  }
  bool fine = true;
#if defined(__x86_64__)
  for (int seen : sse2) fine = fine && seen == 1;  // every x86-64 processor has SSE2
#endif
  SDL_AudioCVT cvt;
  fine = fine && SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, 44100, AUDIO_S16SYS, 2, 44100) >= 0;
  _exit(fine ? 0 : 1);
}

// Left to the first threads asking, SDL came away from most such starts
// (nine in ten, with eight threads) believing the processor had no SSE2, and
// then loaded no sound for the whole run.
TEST(SdlStart, ThreadsAskingAtOnceAfterTheStartAllSeeTheProcessorAsItIsAndSoundsConvert) {
  for (int start = 0; start < 20; ++start) ASSERT_EQ(StartThenAskFromThreads(), 0) << "start " << start;
}

}  // namespace
}  // namespace platform_sdl
