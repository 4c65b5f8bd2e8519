// The after-image trail: fading copies of a creature left along its path.
// Least form: the calls the battle system makes; the trail is built later.
#pragma once

namespace game {

class CGrenholt;

class CAfterImage {
 public:
  static CAfterImage* Instance();
  // Deletes it; 1 (0 when none existed).
  static int Release();

  void SetSource(CGrenholt* creature) { source = creature; }
  void SetLifetime(int ticks) { lifetime = ticks; }
  void SetInterval(int ticks) { interval = ticks; }
  // The number of images alive.
  int Update(int ticks);
  // Deletes every image.
  void Clear() {}

  CGrenholt* source = nullptr;
  int lifetime = 0;
  int interval = 0;
};

}  // namespace game
