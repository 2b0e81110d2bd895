#pragma once
// A busy frame for the window platform's benchmarks: a full-canvas ground, 200
// sprites (half of them turning) and 20 labels of Chinese text and numbers.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/DrawList.h"
#include "engine/Resources.h"

namespace sdl_bench {

// The staged assets beside the build (build/assets), or $VENTALOFT_ASSETS.
inline std::string AssetsRoot() {
  if (const char* env = std::getenv("VENTALOFT_ASSETS")) return env;
  char* base = SDL_GetBasePath();  // the folder of this program, build/bench/
  std::string dir = base ? base : "./";
  SDL_free(base);
  return (std::filesystem::path(dir) / ".." / "assets").lexically_normal().string();
}

inline engine::DrawList BusyFrame(engine::Resources& res, int frame) {
  static const char* kPaths[] = {"Images/Obj/Star",      "Images/Obj/DiJi1",      "Images/Obj/DiJi2",
                                 "Images/Obj/DiJi3",     "Images/Obj/ShanDian",   "Images/Obj/Boom",
                                 "Images/ChangJing/Car1", "Images/ChangJing/Car2", "Images/XiuShi/shu2",
                                 "Images/XiuShi/cao1",   "Images/Menu/cloud1",    "Images/Obj/FeiJi1/feiji1"};
  engine::DrawList l;
  l.clearColor = {0.5f, 0.75f, 0.95f, 1};
  if (auto ground = res.LoadSprite("Images/Bg/ground"))
    l.items.push_back({engine::DrawSprite{ground, {0, 0, 1080, 1920}, {0.5f, 0.5f}, 0, engine::kWhite, false}, false, {}});
  for (int i = 0; i < 200; ++i) {
    auto sprite = res.LoadSprite(kPaths[i % std::size(kPaths)]);
    if (!sprite) continue;
    float size = 60 + (i % 5) * 30;
    float x = float((i * 97 + frame * 3) % 1000), y = float((i * 181 + frame * 5) % 1840);
    float rot = i % 2 ? float((frame * 2 + i * 15) % 360) : 0;
    l.items.push_back({engine::DrawSprite{sprite, {x, y, size, size}, {0.5f, 0.5f}, rot, engine::kWhite, true}, false, {}});
  }
  for (int i = 0; i < 20; ++i) {
    // One label ticks every frame, like the distance counter in a run.
    std::string text = i == 0 ? "里程：" + std::to_string(frame) + " 米" : "星星 " + std::to_string(i * 37) + " 升级飞机";
    l.items.push_back({engine::DrawRect{{40, 80.0f + i * 90, 520, 70}, {0, 0, 0, 0.35f}, 16}, false, {}});
    l.items.push_back({engine::DrawText{text, {40, 80.0f + i * 90, 520, 70}, 40, engine::kWhite}, false, {}});
  }
  return l;
}

}  // namespace sdl_bench
