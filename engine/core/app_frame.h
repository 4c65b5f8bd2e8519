// The window class of the engine window. Internal to the engine.
#pragma once

// Registers the class "Qx3DCVEXO" with the engine's window procedure; false when it exists.
bool QxAppRegisterWindowClass();
void QxAppUnregisterWindowClass();
