/*
 * Encodes and restores the 16-byte event-state section as little-endian fields in a fixed order.
 * The runner's outcome and wait come first as 16-bit values, then the money-condition flag, the
 * cut-scene event and the scene counter as 32-bit values. RestoreEventState reads them back
 * through a ByteCursor.
 */
#include "game/flow/save_event_state.h"

#include "game/components/byte_cursor.h"
#include "game/data/little_endian.h"
#include "game/flow/event_runner.h"

namespace game {

std::vector<std::uint8_t> EncodeEventState(const EventRunner& runner, std::int32_t sceneElapsed) {
  std::vector<std::uint8_t> bytes;
  le::PutU16(bytes, static_cast<std::uint16_t>(runner.outcome));
  le::PutU16(bytes, static_cast<std::uint16_t>(runner.wait));
  le::PutI32(bytes, runner.moneyConditionMet);
  le::PutI32(bytes, runner.cutSceneEvent);
  le::PutI32(bytes, sceneElapsed);
  return bytes;
}

void RestoreEventState(std::span<const std::uint8_t> bytes, EventRunner& runner, int& sceneElapsed) {
  ByteCursor cursor(bytes);
  // Each field is taken only when the cursor held all of its bytes.
  auto take16 = [&cursor](int& field) {
    const std::int16_t value = cursor.I16();
    if (!cursor.Failed()) field = value;
  };
  auto take32 = [&cursor](int& field) {
    const std::int32_t value = cursor.I32();
    if (!cursor.Failed()) field = value;
  };
  // The order must match EncodeEventState. With only 10 bytes, outcome, wait and the money flag
  // are taken, while cutSceneEvent and sceneElapsed keep their values.
  take16(runner.outcome);
  take16(runner.wait);
  take32(runner.moneyConditionMet);
  take32(runner.cutSceneEvent);
  take32(sceneElapsed);
}

}  // namespace game
