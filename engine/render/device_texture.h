// Device textures: the device copy of a texture made on demand from its system copy, within
// the display's video memory, and other textures evicted to make room. A texture's idle
// counter is its eviction priority: 255 and more marks a texture long unused, below 128 one
// that is never evicted. Internal to the engine.
#pragma once

struct QxTextureRecord;

// Makes the device copy (mip-mapped, render target or plain, keyed with the key colour in the
// texture format) and loads it from the system copy; when video memory is short, evicts once
// and tries again. 1 when the texture is resident, else 0.
int QxTextureMakeResident(QxTextureRecord* texture);
// Frees video memory for `texture`'s needs at width x height (x 4 / 3 with mip levels): the
// first resident texture of priority 255 that is large enough, else every resident texture of
// priority 128 or more in table order until the need is covered. Never touches `texture`.
void QxTextureEvict(int width, int height, const QxTextureRecord* texture);
// Device path: drops the device copy and/or the system copy. Software path: frees the texels
// and shade tables.
void QxTextureReleaseSurfaces(QxTextureRecord* texture, int releaseDevice, int releaseSystem);
void QxTextureFreeSoftware(QxTextureRecord* texture);
// After the display lost its video memory: every resident texture whose device copy was lost
// gets it back from its system copy, or drops it (to be made again when next bound).
void QxTexturesRestore();
