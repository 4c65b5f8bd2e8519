// The animated-object states of every visited scene, kept across scene changes and written
// into save files as section type 6. Each stored scene has a slice of state entries, one per
// animated object of its world, in the world's order.
//
// Section body, little-endian, n = scene count: n int16 scene ids, n int16 slice ends (entries
// [end(k-1), end(k)) belong to scene k, end(-1) = 0), then end(n-1) entries of 8 bytes:
// int16 frame, int16 once/bounce value, uint8 direction, uint8 state, two zero bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace game {

struct SceneStateEntry {
  std::int16_t frame = 0;        // current frame of the object's animation
  std::int16_t onceBounce = 0;   // the once/bounce value of its animation
  std::uint8_t direction = 0;    // 0 forward, 1 backward
  std::uint8_t state = 0;        // 0 waiting, 1 delayed start, 2 playing, 3 and 5 ended
  bool operator==(const SceneStateEntry&) const = default;
};

class SceneStateStore {
 public:
  static constexpr int kMaxScenes = 600;
  static constexpr int kMaxEntries = 32767;
  static constexpr int kEntryBytes = 8;

  // Stores the entries as the slice of the scene (a new slice after the others when the
  // scene has none; an existing one grows or shrinks, moving the later slices). False, with
  // the store unchanged, when that would make a 601st scene or more than 32,767 entries, or
  // the scene index is no 16-bit id.
  bool Save(int sceneIndex, std::span<const SceneStateEntry> entries);
  // The stored slice of the scene (the first with its id), or none.
  std::optional<std::span<const SceneStateEntry>> Find(int sceneIndex) const;
  // Forgets every scene.
  void Clear();

  int SceneCount() const { return static_cast<int>(ids_.size()); }
  std::span<const std::int16_t> SceneIds() const { return ids_; }
  std::span<const std::int16_t> SliceEnds() const { return ends_; }
  std::span<const SceneStateEntry> Entries() const { return entries_; }

  // The section body; an empty store gives an empty body.
  std::vector<std::uint8_t> WriteBody() const;
  // Replaces the store by a body of sceneCount scenes. False, with the store unchanged, for a
  // count above 600 or below 0, slice ends that decrease (or start below 0), or a body whose
  // size is not 4n + 8 x end(n-1).
  bool ReadBody(int sceneCount, std::span<const std::uint8_t> body);

 private:
  std::vector<std::int16_t> ids_;
  std::vector<std::int16_t> ends_;
  std::vector<SceneStateEntry> entries_;
};

}  // namespace game
