/*
 * Clips the edges of a polygon to the square picture, 0 to kAutomapPictureSize on both axes, and
 * builds from them a ring of pixels. Each end falls in one of eight outside regions, or none when
 * inside. ClipSegment uses the two regions and shared side bits to reject an edge cheaply, and
 * otherwise solves the line at each border line to find where it crosses. AppendClippedSegment
 * turns the outcome into points, adding the corners of the regions an outside stretch goes round
 * so the ring runs along the border there.
 */
#include "game/world/automap_clip.h"

#include <cmath>
#include <optional>

namespace game {
namespace {

constexpr int kAutomapClipLow = 0;
constexpr int kAutomapClipHigh = kAutomapPictureSize;

// Regions are taken as numbered 0 to 7 around the picture with the corners even, so a negative
// region is never a corner.
bool IsAutomapCornerRegion(int region) { return region >= 0 && region % 2 == 0; }

AutomapPixel AutomapCornerOfRegion(int region) {
  switch (region) {
    case kRegionAboveLeft: return {kAutomapClipLow, kAutomapClipLow};
    case kRegionAboveRight: return {kAutomapClipHigh, kAutomapClipLow};
    case kRegionBelowRight: return {kAutomapClipHigh, kAutomapClipHigh};
    // Every caller passes only a corner region, so this case stands for below-left.
    default: return {kAutomapClipLow, kAutomapClipHigh};
  }
}

// Side bits of Cohen and Sutherland: two ends sharing a bit lie beyond the same border line.
int AutomapClipSideBits(AutomapPixel p) {
  // Example: (-5, 0) gives bit 1 and (-5, -5) gives 1|4 = 5; they share bit 1, so both lie left of
  // x = 0.
  return (p.x < kAutomapClipLow ? 1 : 0) | (p.x > kAutomapClipHigh ? 2 : 0) | (p.y < kAutomapClipLow ? 4 : 0) | (p.y > kAutomapClipHigh ? 8 : 0);
}

// The small tolerance keeps a crossing computed exactly at a corner from being lost to
// floating-point error.
bool WithinAutomapBorder(double v) { return v >= kAutomapClipLow - 1e-9 && v <= kAutomapClipHigh + 1e-9; }

// Where the line from p to q crosses the horizontal border line at height edge, if on the border.
std::optional<AutomapPixel> AutomapCrossHorizontal(AutomapPixel p, AutomapPixel q, int edge) {
  if (p.y == q.y) return std::nullopt;
  // Example: p = (10, -10), q = (30, 10) and edge 0 give t = 0.5 and x = 20, so the crossing is
  // (20, 0).
  const double t = static_cast<double>(edge - p.y) / (q.y - p.y);
  const double x = p.x + t * (q.x - p.x);
  if (!WithinAutomapBorder(x)) return std::nullopt;
  return AutomapPixel{static_cast<int>(std::lround(x)), edge};
}

std::optional<AutomapPixel> AutomapCrossVertical(AutomapPixel p, AutomapPixel q, int edge) {
  if (p.x == q.x) return std::nullopt;
  const double t = static_cast<double>(edge - p.x) / (q.x - p.x);
  const double y = p.y + t * (q.y - p.y);
  if (!WithinAutomapBorder(y)) return std::nullopt;
  return AutomapPixel{edge, static_cast<int>(std::lround(y))};
}

// Moves the outside end p (in region) along the segment to the border; none when the segment
// passes the picture by. A corner region tries its horizontal border first.
std::optional<AutomapPixel> AutomapClipEnd(AutomapPixel p, int region, AutomapPixel q) {
  // The flags rely on the region numbering: a corner region sets one of above or below and one of
  // left or right, a side region only one.
  const bool above = region <= kRegionAboveRight;
  const bool below = region >= kRegionBelowRight && region <= kRegionBelowLeft;
  const bool left = region == kRegionAboveLeft || region == kRegionBelowLeft || region == kRegionLeft;
  const bool right = region >= kRegionAboveRight && region <= kRegionBelowRight;
  if (above || below) {
    if (auto hit = AutomapCrossHorizontal(p, q, above ? kAutomapClipLow : kAutomapClipHigh)) return hit;
    // A side region above or below has no vertical border to try, so a miss there means the
    // segment passes the picture by.
    if (!IsAutomapCornerRegion(region)) return std::nullopt;
  }
  if (left || right) return AutomapCrossVertical(p, q, left ? kAutomapClipLow : kAutomapClipHigh);
  return std::nullopt;
}

// Between opposite corner regions: which of the two other corners the segment passes. k is
// the signed area of (from, to, centre); the centre lies on the side opposite to the corner.
AutomapPixel AutomapOppositeCornerPassed(int startRegion, AutomapPixel from, AutomapPixel to) {
  constexpr int centre = kAutomapPictureSize / 2;
  // k is the cross product of (centre - from) and (to - from). When k = 0, a line through the
  // centre, the second corner of each case is picked.
  const long long k = static_cast<long long>(to.y - from.y) * (centre - from.x) -
                      static_cast<long long>(centre - from.y) * (to.x - from.x);
  switch (startRegion) {
    case kRegionAboveLeft: return AutomapCornerOfRegion(k > 0 ? kRegionBelowLeft : kRegionAboveRight);
    case kRegionBelowRight: return AutomapCornerOfRegion(k > 0 ? kRegionAboveRight : kRegionBelowLeft);
    case kRegionAboveRight: return AutomapCornerOfRegion(k > 0 ? kRegionAboveLeft : kRegionBelowRight);
    default: return AutomapCornerOfRegion(k > 0 ? kRegionBelowRight : kRegionAboveLeft);
  }
}

}  // namespace

// Rows are tested before columns, so a point beyond both a horizontal and a vertical line gets its
// corner region; for example, (-3, 0) is left and (-3, -1) is above-left.
int AutomapRegionOf(int x, int y) {
  if (y < kAutomapClipLow) return x < kAutomapClipLow ? kRegionAboveLeft : x > kAutomapClipHigh ? kRegionAboveRight : kRegionAbove;
  if (y > kAutomapClipHigh) return x > kAutomapClipHigh ? kRegionBelowRight : x < kAutomapClipLow ? kRegionBelowLeft : kRegionBelow;
  if (x > kAutomapClipHigh) return kRegionRight;
  if (x < kAutomapClipLow) return kRegionLeft;
  return kRegionNone;
}

AutomapClip ClipSegment(AutomapPixel start, AutomapPixel end) {
  AutomapClip clip;
  clip.startRegion = AutomapRegionOf(start.x, start.y);
  clip.endRegion = AutomapRegionOf(end.x, end.y);
  clip.start = start;
  clip.end = end;
  const bool startInside = clip.startRegion == kRegionNone;
  const bool endInside = clip.endRegion == kRegionNone;
  // With both ends inside, the segment is kept whole and the outcome stays at its default.
  if (startInside && endInside) return clip;
  // One outside region cannot reach the picture, so nothing is clipped.
  if (clip.startRegion == clip.endRegion) {
    clip.outcome = kClipSameRegion;
    return clip;
  }
  if (startInside || endInside) {
    const AutomapPixel inside = startInside ? start : end;
    const std::optional<AutomapPixel> border =
        startInside ? AutomapClipEnd(end, clip.endRegion, start) : AutomapClipEnd(start, clip.startRegion, end);
    // No crossing was found, or the crossing is the inside end itself because it lies on the
    // border: the segment only touches the picture and collapses to that point.
    if (!border || *border == inside) {
      clip.outcome = kClipTouching;
      clip.start = clip.end = inside;
      return clip;
    }
    clip.outcome = startInside ? kClipLeaving : kClipEntering;
    (startInside ? clip.end : clip.start) = *border;
    return clip;
  }
  // Both ends share a side bit, as above-left and above do, so the whole segment lies beyond that
  // border line.
  if ((AutomapClipSideBits(start) & AutomapClipSideBits(end)) != 0) {
    clip.outcome = kClipMissed;
    return clip;
  }
  const std::optional<AutomapPixel> entry = AutomapClipEnd(start, clip.startRegion, end);
  const std::optional<AutomapPixel> exit = AutomapClipEnd(end, clip.endRegion, start);
  // Ends in different regions whose line still misses the square, such as one cutting past a
  // corner, give no entry or exit point.
  if (!entry || !exit) {
    clip.outcome = kClipMissed;
    return clip;
  }
  // Entry and exit at one point means the segment grazes a corner; it is treated like one that
  // stayed outside.
  if (*entry == *exit) {
    clip.outcome = kClipSameRegion;
    return clip;
  }
  clip.outcome = kClipCrossing;
  clip.start = *entry;
  clip.end = *exit;
  return clip;
}

std::vector<AutomapPixel> CornerPath(int startRegion, int endRegion, AutomapPixel from, AutomapPixel to) {
  if (startRegion < 0 || endRegion < 0) return {};
  if (startRegion == endRegion) {
    if (IsAutomapCornerRegion(startRegion)) return {AutomapCornerOfRegion(startRegion)};
    return {};
  }
  // Steps from start to end in increasing region order. 4 means opposite regions, where the way
  // round depends on which side of the centre the segment runs.
  const int forward = (endRegion - startRegion + 8) % 8;
  if (forward == 4) {
    // Opposite side regions, such as above and below, get no corners.
    if (!IsAutomapCornerRegion(startRegion)) return {};
    return {AutomapCornerOfRegion(startRegion), AutomapOppositeCornerPassed(startRegion, from, to), AutomapCornerOfRegion(endRegion)};
  }
  // Otherwise the shorter way round is walked, and every corner region passed, both ends included,
  // adds its corner. For example, from above to right the walk passes only above-right.
  const int step = forward < 4 ? 1 : -1;
  std::vector<AutomapPixel> corners;
  for (int region = startRegion;; region = (region + step + 8) % 8) {
    if (IsAutomapCornerRegion(region)) corners.push_back(AutomapCornerOfRegion(region));
    if (region == endRegion) break;
  }
  return corners;
}

// Called for each edge in turn, it appends the clipped edge so that stretches outside the picture
// become the picture corners they go round.
void AppendClippedSegment(std::vector<AutomapPixel>& ring, AutomapPixel start, AutomapPixel end) {
  const AutomapClip clip = ClipSegment(start, end);
  const auto appendCorners = [&ring](const std::vector<AutomapPixel>& corners) {
    ring.insert(ring.end(), corners.begin(), corners.end());
  };
  switch (clip.outcome) {
    case kClipInside:
    case kClipCrossing:
      ring.push_back(clip.start);
      ring.push_back(clip.end);
      break;
    case kClipMissed:
    case kClipSameRegion:
      // The original ends are passed so that the choice between opposite corners sees the real
      // segment, not the unclipped copy.
      appendCorners(CornerPath(clip.startRegion, clip.endRegion, start, end));
      break;
    case kClipTouching: {
      const int outside = clip.startRegion == kRegionNone ? clip.endRegion : clip.startRegion;
      ring.push_back(clip.start);
      appendCorners(CornerPath(outside, outside, start, end));
      break;
    }
    case kClipLeaving:
      ring.push_back(clip.start);
      ring.push_back(clip.end);
      // An edge whose outside end lies in a corner region adds that corner, so the ring follows
      // the border round it.
      if (IsAutomapCornerRegion(clip.endRegion)) ring.push_back(AutomapCornerOfRegion(clip.endRegion));
      break;
    case kClipEntering:
      if (IsAutomapCornerRegion(clip.startRegion)) ring.push_back(AutomapCornerOfRegion(clip.startRegion));
      ring.push_back(clip.start);
      ring.push_back(clip.end);
      break;
  }
}

}  // namespace game
