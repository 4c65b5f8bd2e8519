// The looping positional sounds of a scene's Sound triggers: each plays while the listener is
// within 500 units of it, switched on every 16th tick.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/qx_core.h"

namespace game {

class SceneSoundPool {
 public:
  struct Slot {
    QxHandle node = 0;
    std::array<float, 3> position{};
    std::uint32_t flags = 0;  // world entry flags; present means playing
  };

  // Distance within which a sound plays, squared.
  static constexpr float kAudibleDistanceSquared = 250000.0f;

  // n empty slots, no listener; sets up the 3D sound output (2 channels, 11,025 samples per
  // second, 8 bits, distance scale 0.01).
  explicit SceneSoundPool(int slotCount);
  // Destroys the sound nodes and the listener node.
  ~SceneSoundPool();
  SceneSoundPool(const SceneSoundPool&) = delete;
  SceneSoundPool& operator=(const SceneSoundPool&) = delete;

  // The first time, a group node made under the parent becomes the listener; later the
  // listener moves under the new parent.
  void AttachListener(QxHandle parent);
  // Puts the wave, looping, into the first free slot at the position (distances 0 and 250,
  // stopped). Nothing when every slot is taken; a wave name holding ".." or an absolute path,
  // or a wave that does not load, gives a silent slot.
  void AddSound(std::string_view wave, const float* position);
  // On: every active slot plays looping. Off: every slot stops.
  void SetPlaying(bool on);
  // Nothing without a listener. With follow the 3D listener takes the listener node's place;
  // every 16th tick each slot is switched by its distance to the position and the 3D
  // settings are committed.
  void Tick(bool follow, const float* position);
  // A slot that does not play starts playing (on); one that plays stops (off).
  void SwitchSlot(Slot& slot, bool on);
  // Each slot plays exactly when it lies within 500 units of the position.
  void SwitchByDistance(const float* position);

  const std::vector<Slot>& Slots() const { return slots_; }
  std::vector<Slot>& Slots() { return slots_; }
  QxHandle Listener() const { return listener_; }

 private:
  std::uint8_t counter_ = 0;
  std::vector<Slot> slots_;
  QxHandle listener_ = 0;
};

}  // namespace game
