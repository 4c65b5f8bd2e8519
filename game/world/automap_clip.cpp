#include "game/world/automap_clip.h"

#include <cmath>
#include <optional>

namespace game {
namespace {

constexpr int kClipLow = 0;
constexpr int kClipHigh = kAutomapPictureSize;

bool IsCornerRegion(int region) { return region >= 0 && region % 2 == 0; }

AutomapPixel CornerOfRegion(int region) {
  switch (region) {
    case kRegionAboveLeft: return {kClipLow, kClipLow};
    case kRegionAboveRight: return {kClipHigh, kClipLow};
    case kRegionBelowRight: return {kClipHigh, kClipHigh};
    default: return {kClipLow, kClipHigh};
  }
}

// Side bits of Cohen and Sutherland: two ends sharing a bit lie beyond the same border line.
int ClipSideBits(AutomapPixel p) {
  return (p.x < kClipLow ? 1 : 0) | (p.x > kClipHigh ? 2 : 0) | (p.y < kClipLow ? 4 : 0) | (p.y > kClipHigh ? 8 : 0);
}

bool WithinClipBorder(double v) { return v >= kClipLow - 1e-9 && v <= kClipHigh + 1e-9; }

// Where the line from p to q crosses the horizontal border line at height edge, if on the border.
std::optional<AutomapPixel> CrossHorizontal(AutomapPixel p, AutomapPixel q, int edge) {
  if (p.y == q.y) return std::nullopt;
  const double t = static_cast<double>(edge - p.y) / (q.y - p.y);
  const double x = p.x + t * (q.x - p.x);
  if (!WithinClipBorder(x)) return std::nullopt;
  return AutomapPixel{static_cast<int>(std::lround(x)), edge};
}

std::optional<AutomapPixel> CrossVertical(AutomapPixel p, AutomapPixel q, int edge) {
  if (p.x == q.x) return std::nullopt;
  const double t = static_cast<double>(edge - p.x) / (q.x - p.x);
  const double y = p.y + t * (q.y - p.y);
  if (!WithinClipBorder(y)) return std::nullopt;
  return AutomapPixel{edge, static_cast<int>(std::lround(y))};
}

// Moves the outside end p (in region) along the segment to the border; none when the segment
// passes the picture by. A corner region tries its horizontal border first.
std::optional<AutomapPixel> ClipEnd(AutomapPixel p, int region, AutomapPixel q) {
  const bool above = region <= kRegionAboveRight;
  const bool below = region >= kRegionBelowRight && region <= kRegionBelowLeft;
  const bool left = region == kRegionAboveLeft || region == kRegionBelowLeft || region == kRegionLeft;
  const bool right = region >= kRegionAboveRight && region <= kRegionBelowRight;
  if (above || below) {
    if (auto hit = CrossHorizontal(p, q, above ? kClipLow : kClipHigh)) return hit;
    if (!IsCornerRegion(region)) return std::nullopt;
  }
  if (left || right) return CrossVertical(p, q, left ? kClipLow : kClipHigh);
  return std::nullopt;
}

// Between opposite corner regions: which of the two other corners the segment passes. k is
// the signed area of (from, to, centre); the centre lies on the side opposite to the corner.
AutomapPixel OppositeCornerPassed(int startRegion, AutomapPixel from, AutomapPixel to) {
  constexpr int centre = kAutomapPictureSize / 2;
  const long long k = static_cast<long long>(to.y - from.y) * (centre - from.x) -
                      static_cast<long long>(centre - from.y) * (to.x - from.x);
  switch (startRegion) {
    case kRegionAboveLeft: return CornerOfRegion(k > 0 ? kRegionBelowLeft : kRegionAboveRight);
    case kRegionBelowRight: return CornerOfRegion(k > 0 ? kRegionAboveRight : kRegionBelowLeft);
    case kRegionAboveRight: return CornerOfRegion(k > 0 ? kRegionAboveLeft : kRegionBelowRight);
    default: return CornerOfRegion(k > 0 ? kRegionBelowRight : kRegionAboveLeft);
  }
}

}  // namespace

int AutomapRegionOf(int x, int y) {
  if (y < kClipLow) return x < kClipLow ? kRegionAboveLeft : x > kClipHigh ? kRegionAboveRight : kRegionAbove;
  if (y > kClipHigh) return x > kClipHigh ? kRegionBelowRight : x < kClipLow ? kRegionBelowLeft : kRegionBelow;
  if (x > kClipHigh) return kRegionRight;
  if (x < kClipLow) return kRegionLeft;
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
  if (startInside && endInside) return clip;
  if (clip.startRegion == clip.endRegion) {
    clip.outcome = kClipSameRegion;
    return clip;
  }
  if (startInside || endInside) {
    const AutomapPixel inside = startInside ? start : end;
    const std::optional<AutomapPixel> border =
        startInside ? ClipEnd(end, clip.endRegion, start) : ClipEnd(start, clip.startRegion, end);
    if (!border || *border == inside) {
      clip.outcome = kClipTouching;
      clip.start = clip.end = inside;
      return clip;
    }
    clip.outcome = startInside ? kClipLeaving : kClipEntering;
    (startInside ? clip.end : clip.start) = *border;
    return clip;
  }
  if ((ClipSideBits(start) & ClipSideBits(end)) != 0) {
    clip.outcome = kClipMissed;
    return clip;
  }
  const std::optional<AutomapPixel> entry = ClipEnd(start, clip.startRegion, end);
  const std::optional<AutomapPixel> exit = ClipEnd(end, clip.endRegion, start);
  if (!entry || !exit) {
    clip.outcome = kClipMissed;
    return clip;
  }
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
    if (IsCornerRegion(startRegion)) return {CornerOfRegion(startRegion)};
    return {};
  }
  const int forward = (endRegion - startRegion + 8) % 8;
  if (forward == 4) {
    if (!IsCornerRegion(startRegion)) return {};
    return {CornerOfRegion(startRegion), OppositeCornerPassed(startRegion, from, to), CornerOfRegion(endRegion)};
  }
  const int step = forward < 4 ? 1 : -1;
  std::vector<AutomapPixel> corners;
  for (int region = startRegion;; region = (region + step + 8) % 8) {
    if (IsCornerRegion(region)) corners.push_back(CornerOfRegion(region));
    if (region == endRegion) break;
  }
  return corners;
}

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
      if (IsCornerRegion(clip.endRegion)) ring.push_back(CornerOfRegion(clip.endRegion));
      break;
    case kClipEntering:
      if (IsCornerRegion(clip.startRegion)) ring.push_back(CornerOfRegion(clip.startRegion));
      ring.push_back(clip.start);
      ring.push_back(clip.end);
      break;
  }
}

}  // namespace game
