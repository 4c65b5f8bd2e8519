/*
 * Turns a SceneStateBody into bytes: every id, then every end, then one 8-byte entry per state.
 * Each list is written at its own length, so lists of different lengths are written as they are.
 */
#include "tools/formats/scene_state_writer.h"

#include "tools/formats/binary_writer.h"

namespace formats {

std::vector<std::uint8_t> sceneStateBody(const SceneStateBody& body) {
  BinaryWriter out;
  for (const std::int16_t id : body.ids) out.u16(static_cast<std::uint16_t>(id));
  for (const std::int16_t end : body.ends) out.u16(static_cast<std::uint16_t>(end));
  for (const SceneStateEntryBytes& entry : body.entries)
    out.u16(static_cast<std::uint16_t>(entry.frame))
        .u16(static_cast<std::uint16_t>(entry.onceBounce))
        .u8(entry.direction)
        .u8(entry.state)
        .u16(0);
  return out.data();
}

}  // namespace formats
