// Where movie pictures go: the back surface, presented after each picture. Internal to
// the engine.
#pragma once

#include <cstdint>
#include <vector>

// Whether a back surface exists to play into.
bool QxMovieScreenReady();
// Clears the whole screen area (0, 0, 640, 480) of the back surface.
void QxMovieScreenClear();
// Copies a 5-6-5 picture to the back surface at (x, y), clipped to it.
void QxMovieScreenDraw(const std::vector<std::uint16_t>& pixels, int width, int height, int x, int y);
// Presents the back surface.
void QxMovieScreenPresent();
