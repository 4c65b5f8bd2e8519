// Viewports and the screen: the rectangles of the back surface the scene is drawn into, their
// cameras, backgrounds and overlays, and reading the back surface. Viewports are named by
// handles (slot | 0x04000000); handle 0 names the world's current viewport. Every operation
// does nothing (or returns 0) while the engine is not ready or the handle does not resolve.
#pragma once

#include <cstdint>

#include "engine/core/qx_core.h"

// ---- Viewports ----
// A viewport over a rectangle of the back surface with its device part; 0 when the device
// part fails. A 17th viewport is fatal ("No more viewport available. (VP01)").
QxHandle QxViewportCreate(int x, int y, int width, int height);
// Destroys a viewport with its device part; the current viewport is never destroyed.
void QxViewportDestroy(QxHandle viewport);
// Background colour (floats 0..1) that clearing fills the viewport with.
void QxViewportSetBackground(QxHandle viewport, float r, float g, float b);
// Stores the rectangle and resizes the device part (software rendering keeps at most a
// 640 x 480 colour buffer).
void QxViewportSetRect(QxHandle viewport, int x, int y, int width, int height);
// Looks through the camera node (0 = the node under construction); a handle that is no node
// removes the camera, and the viewport then renders only its clear and overlays.
void QxViewportSetCamera(QxHandle viewport, QxHandle node);
// Direct3D path: clears the viewport's rectangle (colour to its background, depth to 1.0) as
// the flags ask, then draws overlay slots 0-11; nothing when neither flag is set.
void QxViewportClear(QxHandle viewport, int clearColour, int clearDepth);
// Draws the world's scene into the viewport through its camera (3D device or software
// rasteriser, as the engine started), after clearing colour and/or depth as the flags ask.
void QxViewportRender(QxHandle viewport, int clearColour, int clearDepth);
// Draws overlay slot 0-11 when it shows a frame chain: stretched over the viewport (the source
// cut to the frame), or placed at its offsets inside the viewport.
void QxViewportDrawOverlay(QxHandle viewport, int slot);

// ---- The screen ----
// A colour (each channel modulo 256) as a pixel value of the display format.
std::uint32_t QxColorMake(int red, int green, int blue);
// Copies a rectangle of the back surface, clipped to the screen, into buffer (rows packed
// top to bottom); a null buffer is replaced by a new[] block the caller deletes. The buffer,
// or null when the rectangle lies off the screen or is empty or the surface cannot be locked.
std::uint8_t* QxWorldReadRect(std::uint8_t* buffer, int x, int y, int width, int height);
// Creates the interface buffer when needed and locks it as the target of 2D drawing; 1 when
// locked, else 0 after the error box "Can't lock interface buffer for game world (UI01)".
int QxInterfaceLock();
