// Fog on the Direct3D path. Internal to the engine.
#pragma once

struct QxViewport;

// Applies the world's fog settings to the device for the viewport (on) or switches fog off.
void QxHwApplyFog(QxViewport* viewport, int on);
