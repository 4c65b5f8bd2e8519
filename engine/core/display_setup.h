// Steps of the display set-up shared by its files. Internal to the engine.
#pragma once

struct QxWorld;

// Clears the display and device objects of the world (nothing is released: they are null).
void QxDisplayClearWorld(QxWorld& world);
// The 3D device's part of the hardware set-up, from the Direct3D interface to the work
// buffers; 1 on success, else 0 after the error box (the caller releases the display).
int QxDisplaySetupDevice(QxWorld& world);
// Reads the primary's gamma ramp back through its gamma control, when it has one.
void QxDisplaySetupGamma(QxWorld& world);
// The world's 64 light companion records.
void QxDisplayCreateLightCompanions(QxWorld& world);
