#pragma once
// The settings file's record: the two sound switches. 1 is on, any other value off.
namespace game {

struct SettingData {
  int yinxiao = 1;  // sound effects
  int bgm = 1;      // background music

  bool operator==(const SettingData&) const = default;
};

}  // namespace game
