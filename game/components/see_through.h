// What stands between the eye and what the view is of turns see-through while it stands there,
// and opaque again once it no longer does: the field's occluders between the play camera and
// the leader at once, the battle's fighters between its camera and the fighter its shot is of
// once they have stood in the way, or out of it, for a short while.
#pragma once

#include <cstdint>
#include <optional>

namespace game {

// The opacity of what stands in the way.
inline constexpr float kSeeThroughOpacity = 0.3f;

// The opacity something takes when whether it stands in the way (`between`) changed since the
// last call: 0.3 as it comes into the way, 1.0 as it leaves it; nothing while it stays as it
// was. `faded` keeps whether it is see-through.
std::optional<float> SeeThroughChange(bool between, std::uint8_t& faded);

// The same for a box (centre +- half extents), which stands in the way while the segment from
// the eye to the subject's point crosses one of its four upright faces.
std::optional<float> SeeThroughChange(const float* eye, const float* subject, const float* centre,
                                      const float* halfExtents, std::uint8_t& faded);

// Whether something that moves is see-through, and for how many ticks in a row the line of
// sight has said otherwise.
struct HeldSeeThrough {
  std::uint8_t faded = 0;
  int against = 0;
};

// The opacity something that moves takes once it has stood in the way, or out of it, for
// `hold` ticks in a row, `ticks` having passed since the last call: a body swaying at the edge
// of the line of sight keeps one look instead of blinking.
std::optional<float> HeldSeeThroughChange(bool between, int ticks, int hold, HeldSeeThrough& state);

}  // namespace game
