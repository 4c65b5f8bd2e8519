// The engine's display as game code reaches it: driver probe, presentation, the back
// surface, the interface buffer, the mouse pointer, the engine font and GDI-style text.
// Every operation tests the engine's ready flag first and returns its failure value.
#pragma once

#include <cstdint>

// Lists up to 3 display drivers; writes their count; 1 when one has 3D hardware. Usable
// before the engine starts.
int QxDisplayEnumDrivers(int* count);

// Composes the interface buffer over the back surface (unless composition is switched
// off), draws the software pointer and shows the frame; returns the presentation result
// (0 when shown). Safe from a second thread: it takes the engine lock.
int QxWorldPresent();
// Composes a rectangle of the interface buffer over the back surface (clipped to the display)
// with the colour key when keyed, at an opacity of 0..1.
void QxWorldComposeRect(int x, int y, int width, int height, int keyed, float opacity);
// Fills a back-surface rectangle with colour 0.
void QxWorldClearRect(int x, int y, int width, int height);
// Locks the whole back surface; its pixels, or null (both outputs 0) on failure.
void* QxWorldLockSurface(int* bitsPerPixel, int* pitch);
void QxWorldUnlockSurface();

// Creates the interface buffer when the world has none ("W03" error box on failure).
void QxWorldCreateInterfaceBuffer();
// Fills an interface-buffer rectangle with a colour.
void QxWorldFillInterfaceRect(int x, int y, int width, int height, int r, int g, int b);
// Unlocks the interface buffer.
void QxWorldUnlockInterfaceBuffer();

// Free video memory for textures, in bytes.
long long QxDisplayGetFreeTextureMemory();

// Mouse pointer 0 arrow, 1 wait, 2 cross, 3 none; negative re-selects the remembered one.
void QxCursorSelect(int pointer);
// QxCursorSelect for game code: nothing while the engine is not ready or has no world.
void QxSetCursorShape(int shape);
// Moves the system pointer to a client position of the engine window.
void QxAppSetCursorPos(int x, int y);

// The engine font: each size capped at 32; 1 when the font was created.
int QxFontCreate(const char* face, int horizontalSize, int verticalSize);
// The same font reading double-byte codes as GB2312, for the few texts stored in it.
int QxFontCreateGb2312(const char* face, int horizontalSize, int verticalSize);
// Draws a non-empty text line onto the back surface, transparent background, colour r, g, b.
void QxDrawTextGdi(int x, int y, const char* text, int r, int g, int b);

// Copies count 16-bit pixels, leaving the destination wherever the source equals key.
void QxCopyRowKeyed(std::uint16_t* destination, const std::uint16_t* source, int count, std::uint16_t key);
// Copies length bytes (the areas may overlap); returns length.
int QxCopyBytes(void* destination, const void* source, int length);

// Start-up probe results.
void QxDirectXVersion(int* version, int* platformId);
int QxCpuHasMmx();
