/*
 * Decides when something's opacity must change: the plain form answers at once when whether it
 * stands in the way changes, and the held form only once that change has lasted `hold` ticks. Both
 * keep the see-through flag in state the caller owns.
 */
#include "game/components/see_through.h"

#include "game/components/geometry.h"

namespace game {

std::optional<float> SeeThroughChange(bool between, std::uint8_t& faded) {
  if (between == (faded != 0)) return std::nullopt;
  faded = between ? 1 : 0;
  return between ? kSeeThroughOpacity : 1.0f;
}

std::optional<float> SeeThroughChange(const float* eye, const float* subject, const float* centre,
                                      const float* halfExtents, std::uint8_t& faded) {
  return SeeThroughChange(SegmentHitsBoxSides(eye, subject, centre, halfExtents), faded);
}

std::optional<float> HeldSeeThroughChange(bool between, int ticks, int hold, HeldSeeThrough& state) {
  if (between == (state.faded != 0)) {
    state.against = 0;
    return std::nullopt;
  }
  // With hold 6 and 2 ticks a call, the change lands on the third call in a row, and `against`
  // restarts at 0.
  state.against += ticks;
  if (state.against < hold) return std::nullopt;
  state.against = 0;
  return SeeThroughChange(between, state.faded);
}

}  // namespace game
