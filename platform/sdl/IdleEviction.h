#pragma once
// The caches' one eviction rule: an entry not used for more than `maxIdle`
// frames is dropped at the end of a frame, after `release` has given back
// what it holds elsewhere (an atlas place).
#include <iterator>

namespace platform_sdl {

// `lastUsed(entry)` is the frame the entry was last used in; `map` is any
// map-like container of entries (erase returns the next iterator).
template <class Map, class LastUsed, class Release>
void EvictIdle(Map& map, long frame, long maxIdle, LastUsed lastUsed, Release release) {
  for (auto it = map.begin(); it != map.end();) {
    if (frame - lastUsed(it->second) > maxIdle) {
      release(it->second);
      it = map.erase(it);
    } else {
      ++it;
    }
  }
}

template <class Map, class LastUsed>
void EvictIdle(Map& map, long frame, long maxIdle, LastUsed lastUsed) {
  EvictIdle(map, frame, maxIdle, lastUsed, [](auto&) {});
}

}  // namespace platform_sdl
