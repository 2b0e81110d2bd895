#pragma once
// The caches' one eviction rule: an entry not used for more than `maxIdle`
// frames is dropped at the end of a frame, after `release` has given back
// what it holds elsewhere (an atlas place).
#include <algorithm>
#include <iterator>

namespace platform_sdl {

// `lastUsed(entry)` is the frame the entry was last used in; `map` is any
// map-like container of entries (erase returns the next iterator). Returns
// the first frame in which an entry left can be due.
template <class Map, class LastUsed, class Release>
long EvictIdle(Map& map, long frame, long maxIdle, LastUsed lastUsed, Release release) {
  long oldest = frame;
  for (auto it = map.begin(); it != map.end();) {
    const long used = lastUsed(it->second);
    if (frame - used > maxIdle) {
      release(it->second);
      it = map.erase(it);
    } else {
      oldest = std::min(oldest, used);
      ++it;
    }
  }
  return oldest + maxIdle + 1;
}

template <class Map, class LastUsed>
long EvictIdle(Map& map, long frame, long maxIdle, LastUsed lastUsed) {
  return EvictIdle(map, frame, maxIdle, lastUsed, [](auto&) {});
}

// EvictIdle for a cache whose entries are only ever marked used in the frame
// of their use (and new ones in it): none can be due before the oldest
// entry's last use plus the idle frames, so the cache is not walked before
// that frame.
class IdleEvictor {
 public:
  template <class Map, class LastUsed, class Release>
  void operator()(Map& map, long frame, long maxIdle, LastUsed lastUsed, Release release) {
    if (maxIdle == maxIdle_ && frame < due_) return;
    due_ = EvictIdle(map, frame, maxIdle, lastUsed, release);
    maxIdle_ = maxIdle;
  }
  template <class Map, class LastUsed>
  void operator()(Map& map, long frame, long maxIdle, LastUsed lastUsed) {
    (*this)(map, frame, maxIdle, lastUsed, [](auto&) {});
  }
  // An entry's last use went back (one counted as in use is no longer): the
  // next call walks the cache.
  void Recheck() { due_ = 0; }

 private:
  long due_ = 0, maxIdle_ = -1;
};

}  // namespace platform_sdl
