// Display and device set-up as the rest of the core sees it. Internal to the engine.
#pragma once

#include "engine/core/qx_core.h"

struct QxWorld;

// Allocates the world, creates and shows the engine window and sets up the display;
// the world or null (with its error box) on failure.
QxWorld* QxDisplayCreateWindow(const char* title, int x, int y, int width, int height);
// Releases every display object of the world.
void QxDisplayRelease(QxWorld* world);
// Destroys the engine window (marking that the engine itself is destroying it).
void QxDisplayDestroyWindow(QxWorld* world);
// Shows the desktop surface so that a message box is visible over a full-screen display.
void QxDisplayFlipToGdi();
// Destroys a viewport by handle unless it is the world's current one.
void QxViewportDestroy(QxHandle viewport);
// Sets the selected mouse pointer again (after every mouse message).
void QxCursorRefresh();
// Restores every lost surface; 1 on success.
int QxDisplayRestoreSurfaces();
// Unlocks the interface buffer and back surfaces (the application is being deactivated).
void QxDisplayUnlockSurfaces();
// Start-up probe: 1 when the display and input system is recent enough, else the fatal box.
int QxEngineProbe();
void QxDirectXVersion(int* version, int* platformId);
int QxCpuHasMmx();
// Selects mouse pointer 0 arrow, 1 wait, 2 cross, 3 none; negative re-selects the current one.
void QxCursorSelect(int pointer);
struct QxViewport;
// Releases the device side of a viewport.
void QxViewportReleaseDevice(QxViewport* viewport);
