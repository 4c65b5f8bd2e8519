// Surface calls repeated while the surface answers "still drawing", as the engine makes
// its display calls. Internal to the engine.
#pragma once

#include "platform/surface.h"

// Blit, fill and lock, repeated until the answer is no longer StillDrawing; each gives up
// after maxTries attempts when maxTries is positive.
platform::Result QxBlitWaiting(platform::Surface& destination, const platform::Rect& to, platform::Surface& source,
                               const platform::Rect& from, std::uint32_t flags, int maxTries = 0);
platform::Result QxFillWaiting(platform::Surface& surface, const platform::Rect& area, std::uint32_t pixel,
                               int maxTries = 0);
platform::Result QxLockWaiting(platform::Surface& surface, platform::Surface::Locked& locked, int maxTries = 0);

// (x, y, width, height) as a rectangle.
inline platform::Rect QxRect(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

// The surface's description as it stands: kind, size, pixel format, memory and uses.
platform::SurfaceDesc QxSurfaceGetDesc(const platform::Surface& surface);
