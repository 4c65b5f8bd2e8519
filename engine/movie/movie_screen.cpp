#include "engine/movie/movie_screen.h"

#include "engine/core/world.h"

// The display layer has no back surface yet: there is nothing to play into.
bool QxMovieScreenReady() { return g_world && g_world->back; }
void QxMovieScreenClear() {}
void QxMovieScreenDraw(const std::vector<std::uint16_t>&, int, int, int, int) {}
void QxMovieScreenPresent() {}
