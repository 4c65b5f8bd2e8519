// Reading pixels back from the back surface. Internal to the engine.
#pragma once

#include <cstdint>

// Copies `rows` rows of `width` pixels from (x, y) of the back surface into the buffer, packed
// at the display's bytes per pixel. The lock is retried while the surface is still drawing,
// a bounded number of times. False, with nothing copied, when there is no back surface, the
// lock fails or the rectangle is not wholly inside the surface.
bool QxBackSurfaceReadRows(std::uint8_t* buffer, int x, int y, int width, int rows);
