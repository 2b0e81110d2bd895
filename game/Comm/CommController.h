#pragma once
// Shared operations that the scenes call: the roster (the player's planes in
// the roster file) and the sizes of upgrade steps. Every roster operation
// reads the file anew and writes each change back at once; the records it
// returns are fresh copies.
#include <string>
#include <vector>

#include "game/Model/Plane.h"

namespace engine {
class AudioSource;
}

namespace game {

class CommController {
 public:
  CommController() = delete;

  // ---- roster ----

  // The roster in the order the planes were added.
  static std::vector<PlanePtr> GetPlaneList();
  // Each writing operation returns false when its write failed; the roster
  // file is then as it was.

  // Paints p "White", gives it the largest id in the roster plus one (1 for an
  // empty roster), appends a copy of it and writes the roster.
  static bool AddPlane(Plane& p);
  // The identity AddPlane would give p now (the paint "White" and the next id),
  // without writing anything.
  static void PrepareNewPlane(Plane& p);
  // Appends a copy of p, whose id PrepareNewPlane gave, unless the roster
  // already holds that id (so that doing it twice adds it once).
  static bool AddPreparedPlane(const Plane& p);
  // Removes every record with plane.id; writes the roster even when none matched.
  static bool DeletePlane(const Plane& plane);
  // The first record with that id, or nullptr.
  static PlanePtr GetPlane(int id);
  // Copies colorstring, leijilicheng, speed, guaiwaispeed, maxnengliang,
  // maxlicheng and levelcount into every record with plane.id (identity and
  // energy-use fields stay as stored); writes the roster even when none matched.
  static bool SavePlane(const Plane& plane);

  // ---- upgrade steps (single precision) ----

  // Energy capacity one upgrade adds: the base model's capacity times 0.6.
  static float GetAddMaxChuNeng(float jichuchuneng);
  // Turning speed one upgrade adds: the base model's turning speed times 0.1.
  static float GetAddZhuanXiangSuDu(float jichusudu);

  // ---- sound shortcuts (CommControllerSound.cpp) ----
  // The one-shots and the music use the global audio source; each obeys its
  // switch in GlobalManager::instance().settingData.

  static void PlayButtonMusic();
  static void PlayYinXiaoAlertMusic();
  static void PlayYinXiaoByPathAndYinLiang(const std::string& name, float yinliang);
  // See CommManager::PrepareYinXiao.
  static void PrepareYinXiao(const std::string& name);
  // The turning loop "zhuanxiang" at volume 0.5 on the given source.
  static void PlayPenShenHuoYanMusic(engine::AudioSource* soundPlay);
  // Stops the source and clears its clip, whatever the switches say.
  static void StopPenHuoBgmMusic(engine::AudioSource* soundPlay);
  // "bgm", from its beginning.
  static void PlayBgmMusic();
  // "gamewin" / "gamelost", only while nothing plays on the global source.
  static void PlayBgmWinMusic();
  static void PlayBgmLostMusic();
  // Stops the global source and clears its clip, whatever the switches say.
  static void PauseBgmMusic();
};

}  // namespace game
