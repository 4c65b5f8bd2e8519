/*
 * Holds three built-in mouse pointer pictures as rows of text and serves them by resource number 1
 * to 3, each with its width, height and hot spot. The sizes are measured at compile time from the
 * rows themselves.
 */
#include "engine/core/cursor.h"

namespace {

// Arrow, hot spot at its tip.
constexpr const char* kArrow[] = {
    "#...........", "##..........", "#o#.........", "#oo#........", "#ooo#.......", "#oooo#......",
    "#ooooo#.....", "#oooooo#....", "#ooooooo#...", "#oooooooo#..", "#ooooooooo#.", "#oooooo#####",
    "#ooo#oo#....", "#oo#.#oo#...", "#o#..#oo#...", "##....#oo#..", "#.....#oo#..", ".......##...",
};

// Hourglass, hot spot at its waist.
constexpr const char* kWait[] = {
    "###########", "#ooooooooo#", ".#ooooooo#.", ".#ooooooo#.", "..#ooooo#..", "...#ooo#...",
    "....#o#....", ".....#.....", "....#o#....", "...#ooo#...", "..#ooooo#..", ".#ooooooo#.",
    ".#ooooooo#.", "#ooooooooo#", "###########",
};

// Cross, hot spot at its centre.
constexpr const char* kCross[] = {
    "......#o#......", "......#o#......", "......#o#......", "......#o#......", "......#o#......",
    "......#o#......", "#######o#######", "ooooooooooooooo", "#######o#######", "......#o#......",
    "......#o#......", "......#o#......", "......#o#......", "......#o#......", "......#o#......",
};

// The width is the length of the first row, so every row of a picture must be as long as the
// first. The height is the array's extent. For example, the arrow comes out 12 by 18.
template <std::size_t Rows>
constexpr QxPointerImage imageOf(const char* const (&rows)[Rows], const char* hotSpot) {
  int width = 0;
  for (const char* c = rows[0]; *c; ++c) ++width;
  return QxPointerImage{width, static_cast<int>(Rows), rows, hotSpot};
}

// The order sets the resource numbers 1, 2 and 3. The hot-spot strings give the column, then the
// row. For example, "5 7" is the single '#' at the waist of the 11-wide hourglass.
constexpr QxPointerImage kImages[] = {imageOf(kArrow, "0 0"), imageOf(kWait, "5 7"), imageOf(kCross, "7 7")};

}  // namespace

const QxPointerImage* QxPointerResource(int number) {
  // Any number outside 1..3, including 0 and negatives, gives null. For example, 2 gives
  // kImages[1], the hourglass.
  return number >= 1 && number <= 3 ? &kImages[number - 1] : nullptr;
}
