// The sprite system's start and stop, and the refill of sprite image surfaces after a
// display loss, as engine start-up, shutdown and the display's restoration reach them.
#pragma once

// Empties the sprite table and the draw list.
void QxSpriteSystemStart();
// Frees every sprite (the one under construction too) and their images.
void QxSpriteSystemStop();
// Refills every lost image surface that has a system-memory twin (takes the engine lock).
void QxSurfaceRestoreAll();
