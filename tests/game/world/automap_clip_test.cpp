/*
 * Tests the automap clipper against a 120 x 120 picture. ClipSegment sorts a segment by how it
 * meets the picture, clips it and reports the outside regions of its ends. CornerPath lists the
 * picture corners walked between two such regions. AppendClippedSegment joins the two, so a
 * polygon's edges become a path that keeps to the border. Going by the cases, regions run
 * clockwise from 0 at the top-left corner: even numbers are corner regions and odd numbers are
 * sides (1 top, 3 right, 5 bottom, 7 left).
 */
#include "game/world/automap_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using game::AutomapPixel;

// Corners by letter: A top-left, B top-right, C bottom-right, D bottom-left.
std::string AutomapCornerLetters(const std::vector<AutomapPixel>& corners) {
  // Any pixel that is not one of the four corners becomes '?', so a clip point left in a path
  // shows up in the compared string.
  std::string letters;
  for (const AutomapPixel& c : corners) {
    if (c == AutomapPixel{0, 0}) letters += 'A';
    else if (c == AutomapPixel{120, 0}) letters += 'B';
    else if (c == AutomapPixel{120, 120}) letters += 'C';
    else if (c == AutomapPixel{0, 120}) letters += 'D';
    else letters += '?';
  }
  return letters;
}

TEST(AutomapClip, EveryRegionPairWalksTheShorterWayOverItsCorners) {
  // Row: start region 0..7; column: end region 0..7. "*" marks opposite corner regions, which
  // the next test covers.
  const char* const kExpected[8][8] = {
      {"A", "A", "AB", "AB", "*", "AD", "AD", "A"},
      {"A", "", "B", "B", "BC", "", "AD", "A"},
      {"BA", "B", "B", "B", "BC", "BC", "*", "BA"},
      {"BA", "B", "B", "", "C", "C", "CD", ""},
      {"*", "CB", "CB", "C", "C", "C", "CD", "CD"},
      {"DA", "", "CB", "C", "C", "", "D", "D"},
      {"DA", "DA", "*", "DC", "DC", "D", "D", "D"},
      {"A", "A", "AB", "", "DC", "D", "D", ""},
  };
  // Example from the table: 0 -> 2 walks A then B along the top, and 1 -> 3 passes only B.
  // Opposite sides, such as 1 -> 5, give no corners.
  for (int start = 0; start < 8; ++start)
    for (int end = 0; end < 8; ++end) {
      // The endpoints are left empty for every pair here; the next test passes real segments for
      // the opposite-corner pairs.
      if (std::string(kExpected[start][end]) == "*") continue;
      EXPECT_EQ(AutomapCornerLetters(game::CornerPath(start, end, {}, {})), kExpected[start][end])
          << start << " -> " << end;
    }
}

// The distance of a point from the line through a segment.
double DistanceFromSegmentLine(AutomapPixel p, AutomapPixel from, AutomapPixel to) {
  const double dx = to.x - from.x, dy = to.y - from.y;
  // Cross product over length. Example: for the segment (0, 0) -> (10, 0) and the point (3, 4), |0
  // * 3 - 10 * 4| / 10 = 4.
  return std::fabs(dy * (p.x - from.x) - dx * (p.y - from.y)) / std::hypot(dx, dy);
}

TEST(AutomapClip, OppositeCornerRegionsPassTheCornerOnTheSegmentsSide) {
  struct Case {
    AutomapPixel from, to;
    const char* corners;
  };
  const Case cases[] = {
      {{-1, -200}, {400, 121}, "ABC"},  // 0 -> 4 passing top-right
      {{-200, -1}, {121, 400}, "ADC"},  // 0 -> 4 passing bottom-left
      {{400, 121}, {-1, -200}, "CBA"},  // 4 -> 0 passing top-right
      {{121, 400}, {-200, -1}, "CDA"},  // 4 -> 0 passing bottom-left
      {{121, -200}, {-200, 121}, "BAD"},  // 2 -> 6 passing top-left
      {{400, -1}, {-1, 400}, "BCD"},      // 2 -> 6 passing bottom-right
      {{-200, 121}, {121, -200}, "DAB"},  // 6 -> 2 passing top-left
      {{-1, 400}, {400, -1}, "DCB"},      // 6 -> 2 passing bottom-right
  };
  for (const Case& c : cases) {
    const game::AutomapClip clip = game::ClipSegment(c.from, c.to);
    ASSERT_EQ(clip.outcome, game::kClipMissed) << c.corners;
    const std::vector<AutomapPixel> corners = game::CornerPath(clip.startRegion, clip.endRegion, c.from, c.to);
    EXPECT_EQ(AutomapCornerLetters(corners), c.corners);
    ASSERT_EQ(corners.size(), 3u);
    // The middle corner is the one of the two candidates nearer the segment.
    const AutomapPixel other = {120 - corners[1].x, 120 - corners[1].y};
    EXPECT_LT(DistanceFromSegmentLine(corners[1], c.from, c.to), DistanceFromSegmentLine(other, c.from, c.to)) << c.corners;
  }
}

TEST(AutomapClip, SegmentsAreClassifiedAndClippedToThePicture) {
  struct Case {
    const char* what;
    AutomapPixel from, to;
    game::AutomapClipOutcome outcome;
    AutomapPixel start, end;
  };
  // Worked rounding: (-3, 0) -> (4, 120) meets x = 0 at t = 3/7, where y = 51.43, so the point is
  // 51. (60, 60) -> (200, -20) meets x = 120 at t = 3/7, where y = 25.71, so the point is 26.
  const Case cases[] = {
      {"inside", {10, 10}, {50, 50}, game::kClipInside, {10, 10}, {50, 50}},
      {"on the border counts as inside", {0, 0}, {120, 120}, game::kClipInside, {0, 0}, {120, 120}},
      {"crossing", {-10, 60}, {130, 60}, game::kClipCrossing, {0, 60}, {120, 60}},
      {"crossing corner regions", {130, -10}, {-10, 130}, game::kClipCrossing, {120, 0}, {0, 120}},
      {"entering rounds to the nearest pixel", {-3, 0}, {4, 120}, game::kClipEntering, {0, 51}, {4, 120}},
      {"missing beside one border", {-10, -10}, {-5, 200}, game::kClipMissed, {-10, -10}, {-5, 200}},
      {"missing past a corner", {110, -20}, {140, 10}, game::kClipMissed, {110, -20}, {140, 10}},
      {"one outside region", {-10, -10}, {-20, -5}, game::kClipSameRegion, {-10, -10}, {-20, -5}},
      {"grazing a corner", {-10, 10}, {10, -10}, game::kClipSameRegion, {-10, 10}, {10, -10}},
      {"touching at its start", {0, 60}, {-10, 60}, game::kClipTouching, {0, 60}, {0, 60}},
      {"touching at its end", {-10, 50}, {0, 50}, game::kClipTouching, {0, 50}, {0, 50}},
      {"leaving", {60, 60}, {60, -20}, game::kClipLeaving, {60, 60}, {60, 0}},
      {"leaving through a corner region", {60, 60}, {200, -20}, game::kClipLeaving, {60, 60}, {120, 26}},
      {"entering", {60, -20}, {60, 60}, game::kClipEntering, {60, 0}, {60, 60}},
  };
  for (const Case& c : cases) {
    const game::AutomapClip clip = game::ClipSegment(c.from, c.to);
    EXPECT_EQ(clip.outcome, c.outcome) << c.what;
    EXPECT_EQ(clip.start, c.start) << c.what;
    EXPECT_EQ(clip.end, c.end) << c.what;
  }
}

TEST(AutomapClip, ARingAroundThePictureBecomesItsBorder) {
  const std::vector<AutomapPixel> ring = {{-50, -50}, {170, -50}, {170, 170}, {-50, 170}};
  std::vector<AutomapPixel> path;
  // The modulo closes the ring. Each edge runs outside the picture between two corner regions, so
  // it adds only its two corners.
  for (std::size_t i = 0; i < ring.size(); ++i) game::AppendClippedSegment(path, ring[i], ring[(i + 1) % ring.size()]);
  EXPECT_EQ(AutomapCornerLetters(path), "ABBCCDDA");

  // A segment leaving through a corner region adds that corner after the exit point.
  path.clear();
  // The segment crosses x = 0 at t = 0.75, where y = 7.5, which gives 8. It ends in corner region
  // 0, so corner A follows the exit point.
  game::AppendClippedSegment(path, {60, 60}, {-20, -10});
  ASSERT_EQ(path.size(), 3u);
  EXPECT_EQ(path[1], (AutomapPixel{0, 8}));
  EXPECT_EQ(path[2], (AutomapPixel{0, 0}));
}

}  // namespace
