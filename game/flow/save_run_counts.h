// How often each event of the scene table has run, as the save files keep it: section 11 is
// the int32 first event number at the time of saving, then one count byte per event; the
// older section 5 holds the count bytes alone.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace game {

std::vector<std::uint8_t> EncodeRunCounts(std::int32_t firstEvent, std::span<const std::uint8_t> counts);

// Puts a section 11 body onto `counts`. The first s bytes (s the stored first event number)
// keep their places as events 0..s-1; the rest, which belonged to the scene entered then, go
// to the events from `currentFirstEvent` on. Counts that would land past the last event are
// dropped. False, with `counts` unchanged, when the body lacks its leading value.
bool RestoreRunCounts(std::span<std::uint8_t> counts, std::span<const std::uint8_t> body,
                      std::int32_t currentFirstEvent);

// Puts a section 5 body's counts on the events from 0 on (those past the last event dropped).
void RestorePlainRunCounts(std::span<std::uint8_t> counts, std::span<const std::uint8_t> body);

}  // namespace game
