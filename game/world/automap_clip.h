// Clipping the automap's outline segments to its 120 x 120 picture, and the corner paths that
// stand in for the parts of a ring outside the picture, so that the filled area stays right.
// Pixel coordinates, y downwards.
#pragma once

#include <array>
#include <vector>

namespace game {

constexpr int kAutomapPictureSize = 120;

// Regions around the picture, numbered clockwise from the top-left; a point inside or on the
// border is in none.
enum AutomapRegion : int {
  kRegionNone = -1,
  kRegionAboveLeft = 0,
  kRegionAbove = 1,
  kRegionAboveRight = 2,
  kRegionRight = 3,
  kRegionBelowRight = 4,
  kRegionBelow = 5,
  kRegionBelowLeft = 6,
  kRegionLeft = 7,
};

int AutomapRegionOf(int x, int y);

// Outcomes of ClipSegment.
enum AutomapClipOutcome : int {
  kClipInside = 2,          // both ends inside: drawn unchanged
  kClipCrossing = 1,        // crosses the picture: the clipped segment replaces it
  kClipMissed = -1,         // misses: only the corner path from start to end region
  kClipSameRegion = -2,     // both ends in one region, or a degenerate clip: that pair's corner path
  kClipTouching = -3,       // touches the picture only at one of its ends: that point, then the
                            // other end's corner path to itself
  kClipLeaving = -4,        // start inside: the segment to the exit, then the end's corner
  kClipEntering = -5,       // end inside: the start's corner, then the segment from the entry
};

struct AutomapPixel {
  int x = 0, y = 0;
  bool operator==(const AutomapPixel&) const = default;
};

struct AutomapClip {
  AutomapClipOutcome outcome = kClipInside;
  int startRegion = kRegionNone;
  int endRegion = kRegionNone;
  AutomapPixel start, end;  // the clipped segment (for kClipTouching both are the touching point)
};

// Classifies both ends and clips each end outside the picture to its border, rounding to the
// nearest pixel.
AutomapClip ClipSegment(AutomapPixel start, AutomapPixel end);

// The picture's corners a path walks along the border from the start region to the end region:
// the corner of a corner region to itself, nothing within or between opposite edge regions,
// else every corner region passed the shorter way round. Between opposite corner regions the
// walk passes the corner on the side of the segment (from, to) that the segment passes.
std::vector<AutomapPixel> CornerPath(int startRegion, int endRegion, AutomapPixel from, AutomapPixel to);

// Appends the pieces of the segment that the fill needs to a ring under construction.
void AppendClippedSegment(std::vector<AutomapPixel>& ring, AutomapPixel start, AutomapPixel end);

}  // namespace game
