// The floor under a window's frame pacing on this machine: the least a game
// can do on SDL's software renderer. A window like the game's shows a full
// frame (a window-sized opaque picture copied, moved a pixel each frame) at
// each 60 Hz slot, drawn before the slot and handed over at it, as the game
// does, and SDL's own present (the X server's shared picture, and a wait for
// its answer) times each showing.
//
//   present_floor WIDTH HEIGHT SECONDS [SLOW_FILE]
//
// Prints the intervals' count, median, p99 and worst and the number over
// 25 ms, as bench/run_frames.sh does for the game, and the presents' median,
// p99 and worst and the number over 6 ms; SLOW_FILE gets each frame whose
// interval was over 20 ms or present over 4 ms ("frame seconds interval
// present", in ms). See present_floor.sh.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: present_floor WIDTH HEIGHT SECONDS [SLOW_FILE]\n");
    return 2;
  }
  const int w = std::atoi(argv[1]), h = std::atoi(argv[2]);
  double seconds = std::atof(argv[3]);
  std::FILE* slow = argc > 4 ? std::fopen(argv[4], "w") : nullptr;
  // The window's own X picture, not one emulated by an OpenGL renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "present_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("present floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  SDL_Texture* picture =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w + 40, h) : nullptr;
  if (!picture) {
    std::fprintf(stderr, "present_floor: %s\n", SDL_GetError());
    return 1;
  }
  std::vector<Uint32> pixels(static_cast<size_t>(w + 40) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w + 40; ++x)
      pixels[static_cast<size_t>(y) * (w + 40) + x] =
          0xff000000u | (x * 255 / (w + 40)) << 16 | (y * 255 / h) << 8 | 0x40;
  SDL_UpdateTexture(picture, nullptr, pixels.data(), (w + 40) * 4);
  SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);

  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
  const auto start = Clock::now();
  auto slot = start, last = start;
  std::vector<double> intervals, presents;
  for (long frame = 0; std::chrono::duration<double>(Clock::now() - start).count() < seconds; ++frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) seconds = 0;
    SDL_Rect source{static_cast<int>(frame % 40), 0, w, h};
    SDL_RenderCopy(renderer, picture, &source, nullptr);
    SDL_RenderFlush(renderer);
    // The game's frame limiter: the next slot, or now after a stall.
    slot += period;
    const auto now = Clock::now();
    if (slot + period < now) slot = now;
    if (slot > now) std::this_thread::sleep_until(slot);
    const auto handed = Clock::now();
    SDL_RenderPresent(renderer);
    const auto shown = Clock::now();
    const double interval = std::chrono::duration<double, std::milli>(shown - last).count();
    const double present = std::chrono::duration<double, std::milli>(shown - handed).count();
    last = shown;
    if (frame == 0) continue;
    intervals.push_back(interval);
    presents.push_back(present);
    if (slow && (interval > 20 || present > 4))
      std::fprintf(slow, "%ld %.2f %.2f %.2f\n", frame, std::chrono::duration<double>(shown - start).count(), interval,
                   present);
  }
  if (slow) std::fclose(slow);
  if (intervals.empty()) return 1;
  auto over = [](const std::vector<double>& v, double limit) {
    return std::count_if(v.begin(), v.end(), [&](double x) { return x > limit; });
  };
  const long intervalsOver = over(intervals, 25), presentsOver = over(presents, 6);
  std::sort(intervals.begin(), intervals.end());
  std::sort(presents.begin(), presents.end());
  auto at = [](const std::vector<double>& v, double q) {
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
  };
  std::printf("%dx%d frames %zu  median %.2f  p99 %.2f  worst %.2f  over 25 ms: %ld  "
              "presents median %.2f  p99 %.2f  worst %.2f  over 6 ms: %ld\n",
              w, h, intervals.size(), at(intervals, 0.5), at(intervals, 0.99), intervals.back(), intervalsOver,
              at(presents, 0.5), at(presents, 0.99), presents.back(), presentsOver);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
