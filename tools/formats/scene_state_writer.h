// Builds the body of the save file's scene-state section (type 6): n int16 scene ids, n int16
// slice ends, then 8-byte state entries (int16 frame, int16 once/bounce value, uint8
// direction, uint8 state, two zero bytes). Ids, ends and entries are written as given, so
// damaged bodies can be described too.
#pragma once

#include <cstdint>
#include <vector>

namespace formats {

struct SceneStateEntryBytes {
  std::int16_t frame = 0;
  std::int16_t onceBounce = 0;
  std::uint8_t direction = 0;
  std::uint8_t state = 0;
};

struct SceneStateBody {
  std::vector<std::int16_t> ids;
  std::vector<std::int16_t> ends;
  std::vector<SceneStateEntryBytes> entries;
};

std::vector<std::uint8_t> sceneStateBody(const SceneStateBody& body);

}  // namespace formats
