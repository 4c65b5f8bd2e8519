/*
 * Writes the run-count section as an int32 first-event number followed by the raw count bytes, and
 * puts stored counts back onto the live array. All writes go through PlaceRunCounts, which clips
 * to the array, so neither restore can write past either end.
 */
#include "game/flow/save_run_counts.h"

#include <algorithm>

#include "game/components/byte_cursor.h"
#include "game/data/little_endian.h"

namespace game {

namespace {

// Copies the bytes onto the counts from event `first` on, within the counts.
void PlaceRunCounts(std::span<std::uint8_t> counts, std::int64_t first, std::span<const std::uint8_t> bytes) {
  // The index is computed in 64-bit signed arithmetic, so a negative `first` cannot wrap around.
  const auto size = static_cast<std::int64_t>(counts.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::int64_t event = first + static_cast<std::int64_t>(i);
    if (event < 0) continue;
    if (event >= size) break;
    counts[static_cast<std::size_t>(event)] = bytes[i];
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeRunCounts(std::int32_t firstEvent, std::span<const std::uint8_t> counts) {
  std::vector<std::uint8_t> body;
  body.reserve(sizeof(firstEvent) + counts.size());
  le::PutI32(body, firstEvent);
  body.insert(body.end(), counts.begin(), counts.end());
  return body;
}

bool RestoreRunCounts(std::span<std::uint8_t> counts, std::span<const std::uint8_t> body,
                      std::int32_t currentFirstEvent) {
  ByteCursor cursor(body);
  const std::int32_t storedFirstEvent = cursor.I32();
  if (cursor.Failed()) return false;
  const std::span<const std::uint8_t> bytes = body.subspan(4);
  // The stored first event splits the bytes and is clamped to the body. For example, with stored
  // 40, 100 count bytes and current first 55, bytes 0..39 go to events 0..39 and bytes 40..99 go
  // to events 55..154, clipped at the array's end.
  const std::size_t kept = static_cast<std::size_t>(std::clamp<std::int64_t>(storedFirstEvent, 0, bytes.size()));
  PlaceRunCounts(counts, 0, bytes.first(kept));
  PlaceRunCounts(counts, currentFirstEvent, bytes.subspan(kept));
  return true;
}

void RestorePlainRunCounts(std::span<std::uint8_t> counts, std::span<const std::uint8_t> body) {
  PlaceRunCounts(counts, 0, body);
}

}  // namespace game
