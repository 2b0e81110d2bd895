#pragma once
// One plane of the roster, and the shape of the four default models.
// Field order is the order of the keys in the roster file.
#include <memory>
#include <optional>
#include <string>

namespace game {

struct Plane {
  int id = 0;       // key within the roster; in a default model equal to leixing
  int leixing = 0;  // model type 1..4, never changed after the plane is made
  // Texts are UTF-8; nullopt is an absent text (null in the file).
  std::optional<std::string> name;         // display name, from the default model
  std::optional<std::string> pname;        // flying-object template below "Prefabs/Obj/"
  std::optional<std::string> colorstring;  // paint colour name; absent in a default model
  std::optional<std::string> url;          // picture below "Images/Obj/"
  float speed = 0;             // forward speed; distance = run seconds * speed * 8
  float nenghao = 0;           // energy used per second of flight
  float nenghaoguaiwai = 0;    // energy used per second of steering
  float guaiwaispeed = 0;      // steering speed, world units per second at full deflection
  float maxnengliang = 0;      // energy capacity
  float currentnengliang = 0;  // stored, never read
  float leijilicheng = 0;      // distance over all runs
  float maxlicheng = 0;        // longest single run
  int levelcount = 0;          // upgrades bought, 0..17

  bool operator==(const Plane&) const = default;
};

using PlanePtr = std::shared_ptr<Plane>;

}  // namespace game
