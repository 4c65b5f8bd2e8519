// Scripted camera paths (.sc text files): a numbered set of cameras, each with start values,
// key-framed tracks for position, field of view, roll and target, and up to two parent pivots
// that move and turn the camera or its target along tracks of their own.
//
// The whole file is read into memory at construction. Keywords are matched by their first
// letters, letter case aside. Damaged data never reaches the records: a camera whose block is
// broken (a number outside the set, a block before the count, too few keys, the file ending
// inside it) is left out and its record stays zeroed; keys beyond an announced count are
// passed over.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct CameraTrackHeader {
  std::int32_t firstFrame = 0;
  std::int32_t lastFrame = 0;
  std::int32_t keyCount = 0;
};

struct CameraPointKey {
  std::int32_t frame = 0;
  std::array<float, 3> value{};
};

struct CameraScalarKey {
  std::int32_t frame = 0;
  float value = 0.0f;  // radians for field of view and roll
};

struct CameraRotationKey {
  std::int32_t frame = 0;
  std::array<float, 3> axis{};
  float angle = 0.0f;  // radians
};

// The header as written and the keys read; a kept track holds exactly keyCount keys.
template <typename Key>
struct CameraTrack {
  CameraTrackHeader header;
  std::vector<Key> keys;
  int KeyCount() const { return static_cast<int>(keys.size()); }
};

struct CameraParentEntry {
  std::array<float, 3> pivot{};
  CameraTrack<CameraPointKey> position;
  CameraTrack<CameraRotationKey> rotation;
};

struct CameraPathRecord {
  static constexpr int kMaxNameLength = 15;

  std::string name;  // at most kMaxNameLength characters
  std::array<float, 3> position{};
  std::array<float, 3> target{};
  float fieldOfView = 0.0f;  // radians
  float roll = 0.0f;
  std::array<float, 2> extra{};
  std::array<std::int32_t, 2> endValues{};
  CameraTrack<CameraPointKey> positionTrack;
  CameraTrack<CameraScalarKey> fovTrack;
  CameraTrack<CameraScalarKey> rollTrack;
  CameraTrack<CameraPointKey> targetTrack;
  int cameraParent = 0;  // 0 none, else the parent entry (1 or 2) carrying the camera
  int targetParent = 0;  // likewise for the target
  std::vector<CameraParentEntry> parents;  // empty, or the two entries numbered 1 and 2
  bool loaded = false;   // a whole block filled this record

  // Parent entry 1 or 2, null when absent.
  const CameraParentEntry* Parent(int number) const {
    return number >= 1 && number <= static_cast<int>(parents.size()) ? &parents[number - 1] : nullptr;
  }
};

class CCameraPathFile {
 public:
  // Camera numbers come from the last two digits of a name, so no file can address more.
  static constexpr int kMaxCameras = 99;

  // Reads the file through the data-file resolver; a missing file gives an empty set.
  explicit CCameraPathFile(const char* fileName);

  int Count() const { return static_cast<int>(cameras_.size()); }
  // Null outside 0..Count()-1.
  const CameraPathRecord* Camera(int index) const {
    return index >= 0 && index < Count() ? &cameras_[index] : nullptr;
  }

 private:
  std::vector<CameraPathRecord> cameras_;
};

}  // namespace game
