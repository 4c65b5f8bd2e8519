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
// Projects a world point through the viewport's camera: mode 1 into the camera's viewing
// window, mode 2 into viewport pixels from its top-left corner (y down). out receives x, y
// and, with wantDepth, the depth 0..1. 1 when the point lies strictly inside (mode 1 also
// between the clip planes); 0 for any other mode, no camera or a point behind the camera.
int QxViewportProject(QxHandle viewport, const float* point, float* out, int mode, int wantDepth);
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

// ---- Materials (handles slot | 0x03000000; every call does nothing, or returns 0, while the
// ---- engine is not ready or there is no world; colours are three floats 0..1, null = black
// ---- when creating, kept when changing) ----
// A material with a texture by name: a null name or "NULL" gives none; frames > 0 loads the
// frames "<name>00", "<name>01", ... up to the first that does not load; otherwise the name
// itself. A name of more than 23 characters loads no texture. The 5121st material is fatal
// ("No more material available. (MAT01)").
QxHandle QxMaterialCreate(const float* ambient, const float* diffuse, const float* specular, const float* emissive,
                          float power, const char* name, int frames, int keyFlag, int keyRed, int keyGreen,
                          int keyBlue);
// The same with mip-mapped frames on the 3D device (first level 0..7, level count 0..8, 0 =
// all); falls back to QxMaterialCreate when no frame loads or on the software path.
QxHandle QxMaterialCreateEx(const float* ambient, const float* diffuse, const float* specular,
                            const float* emissive, float power, const char* name, int frames, int firstLevel,
                            int levelCount, int keyFlag, int keyRed, int keyGreen, int keyBlue);
// A material named "RAW_NONAME" with one texture built from pixels: 8 bits (texels and a
// palette of 256 r, g, b entries), 16 (texture-format pixels) or 24 (r, g, b) on the 3D
// device, only 8 on the software path; 0 for any other depth.
QxHandle QxMaterialCreateFromPixels(const float* ambient, const float* diffuse, const float* specular,
                                    const float* emissive, float power, int bitsPerPixel, const void* pixels,
                                    const std::uint8_t* palette, int width, int height, int keyFlag, int keyRed,
                                    int keyGreen, int keyBlue);
// A new material with the source's colours, power, name and frames (shared); its current
// frame is the first. -1 for an unknown handle; a full pool is fatal ("No more material
// available. (MAT03)").
QxHandle QxMaterialClone(QxHandle material);
// Replaces the given colours and rebuilds the device material.
void QxMaterialSetColors(QxHandle material, const float* ambient, const float* diffuse, const float* specular,
                         const float* emissive);
// Copies each requested colour and the name (up to 24 bytes with its terminator); nothing for
// an unknown handle.
void QxMaterialGetInfo(QxHandle material, float* ambient, float* diffuse, float* specular, float* emissive,
                       char* name = nullptr);
// n = 0: back to the first frame. Mode 1: n frames on, wrapping to the first frame past the
// last; mode 0: n frames on, none past the last; other modes only report. 1 when a frame is
// current afterwards.
int QxMaterialNextFrame(QxHandle material, int n, int mode);
// Frees the material and releases its frames (a frame still used elsewhere stays); -1 or an
// unknown handle does nothing.
void QxMaterialDestroy(QxHandle material);

// ---- Render textures (3D device only: 0 on the software path) ----
// A material with the colours that owns an empty texture of the size, named `name`,
// which nodes can be drawn into once it is prepared; 0 when the texture cannot be made.
QxHandle QxMaterialCreateRenderTexture(const float* ambient, const float* diffuse, const float* specular,
                                       const float* emissive, float power, const char* name, int width,
                                       int height);
// Makes a render texture's texture a render target (black); 1 when it is one (already or now),
// 0 for other materials and for textures with mip levels, without system copy or under 32 x 32.
int QxMaterialPrepareRenderTarget(QxHandle material);
// Draws the mesh nodes (triangles only) as white silhouettes into the prepared render texture
// from the camera node, after clearing it to black when clear is set; mode must be 1. 1 when drawn.
int QxMaterialRenderToTexture(const QxHandle* nodes, int count, QxHandle material, QxHandle camera, int mode,
                              int clear);
// Mesh: primitives of material `from` (every primitive when from is -2) take material `to`.
// Billboard: its material is destroyed and it takes `to` (0: none).
void QxNodeSetMaterial(QxHandle node, QxHandle from, QxHandle to);
// The distinct materials of a mesh's primitives in order of first use, as handles: *count
// holds the room in `handles` on entry (at most 64 are listed) and the number written on
// return; 0 for anything but a mesh.
void QxMeshListMaterials(QxHandle node, QxHandle* handles, int* count);
// The material handle of the mesh's n-th primitive; 0 outside 0..count-1, for a primitive
// without material, or for anything but a mesh.
QxHandle QxMeshGetFaceMaterial(QxHandle node, int n);
