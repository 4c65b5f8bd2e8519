// Display and device set-up, surfaces and the mouse pointer as the rest of the engine sees
// them. Internal to the engine.
#pragma once

#include <cstdint>

#include "engine/core/qx_core.h"
#include "engine/core/qx_display.h"
#include "engine/render/qx_render.h"
#include "platform/display_result.h"

namespace platform {
class Surface;
}
struct QxWorld;
struct QxViewport;

// Allocates the world, creates and shows the engine window and sets up the display;
// the world or null (with its error box) on failure.
QxWorld* QxDisplayCreateWindow(const char* title, int x, int y, int width, int height);
// The two set-ups; 1 on success. A failure leaves no display object behind.
int QxDisplaySetupHardware(QxWorld* world);
int QxDisplaySetupSoftware(QxWorld* world);
// Releases every display object of the world.
void QxDisplayRelease(QxWorld* world);
// Destroys the engine window (marking that the engine itself is destroying it).
void QxDisplayDestroyWindow(QxWorld* world);
// Shows the desktop's own buffer so that a message box is visible over a full-screen display.
void QxDisplayFlipToGdi();
// Restores the surfaces when the primary is lost; the result of the restore.
platform::Result QxDisplayRestoreSurfaces();
// Unlocks the interface buffer and back surfaces (the application is being deactivated).
void QxDisplayUnlockSurfaces();

// Start-up probe: 1 when the display and input system is recent enough, else the fatal box.
int QxEngineProbe();
// SSE and SSE2 from the processor identification (GenuineIntel only).
void QxCpuProbeSse();

// Sets the selected mouse pointer again (after every mouse message).
void QxCursorRefresh();

// The colour key of a surface from a colour reference 0x00BBGGRR (-1: the pixel at (0, 0)
// as it is); returns the key's pixel value, or -1 when the surface cannot be locked.
std::int64_t QxSurfaceSetColorKey(platform::Surface* surface, std::int64_t colour);

// Device viewports.
// Builds the 3D-device viewport of a viewport record; 0 on failure (nothing kept).
int QxDeviceViewportCreate(QxViewport* viewport, int x, int y, int width, int height);
// Builds the software colour buffer of a viewport record.
int QxSoftViewportCreate(QxViewport* viewport, int x, int y, int width, int height);
// Resizes the software colour buffer (at most 640 x 480).
int QxSoftViewportResize(QxViewport* viewport, int x, int y, int width, int height);
// Sets the device viewport's rectangle; pixelClip: clip volume in pixels, else -1..1; 1 when set.
int QxDeviceViewportSetRect(QxViewport* viewport, int x, int y, int width, int height, int pixelClip);
// Releases the device part of a viewport and its overlay surfaces.
void QxViewportReleaseDevice(QxViewport* viewport);

// Ambient light: the device's ambient state (hardware) or the luminance (software).
void QxDisplaySetAmbientColor(float r, float g, float b);
void QxDisplaySetAmbientLuminance(float r, float g, float b);
