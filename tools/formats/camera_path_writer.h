// Builds camera path files (.sc): the "TotalCamera" count, then one "BeginCamera" ...
// "EndCamera" block per camera with its start values, its key tracks and its parent pivots.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace formats {

struct ScPointKey {
  int frame = 0;
  std::array<float, 3> value{};
};

struct ScScalarKey {
  int frame = 0;
  float value = 0.0f;
};

struct ScRotationKey {
  int frame = 0;
  std::array<float, 3> axis{0.0f, 0.0f, 1.0f};
  float angle = 0.0f;  // radians
};

// A track is written only when it has keys; the header's frame range is taken from them
// unless given.
template <typename Key>
struct ScTrack {
  std::vector<Key> keys;
  std::optional<std::array<int, 2>> frames;  // first and last frame of the header
};

struct ScParent {
  std::array<float, 3> pivot{};
  ScTrack<ScPointKey> position;
  ScTrack<ScRotationKey> rotation;
};

struct ScCamera {
  std::string name = "Camera01";  // the last two digits number the camera from 1
  std::array<float, 3> position{0.0f, -100.0f, 50.0f};
  std::array<float, 3> target{};
  float fieldOfView = 0.785398f;  // radians
  float roll = 0.0f;
  std::array<float, 2> extra{};
  std::array<int, 2> endValues{};
  ScTrack<ScPointKey> positionTrack;
  ScTrack<ScScalarKey> fovTrack;
  ScTrack<ScScalarKey> rollTrack;
  ScTrack<ScPointKey> targetTrack;
  std::optional<ScParent> cameraParent;
  std::optional<ScParent> targetParent;
};

struct ScFile {
  std::vector<ScCamera> cameras;
  std::optional<int> total;  // the "TotalCamera" value; the number of cameras when absent
};

std::string cameraPathText(const ScFile& file);
// Writes the text to a Linux path; false on failure.
bool saveCameraPath(const ScFile& file, const std::string& path);

}  // namespace formats
