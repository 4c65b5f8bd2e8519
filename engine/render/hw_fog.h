// Fog on the 3D-device path. Internal to the engine.
#pragma once

struct QxViewport;

// On: fog enable and the world's fog colour (times its factor); table fog when the processor
// has SSE2 and the device table fog (start and end as distances with w-fog, else as depths
// between the viewport camera's near and far), vertex fog when the processor lacks SSE2 and
// the device has it; the viewport clears to the fog colour. Off: fog and range fog off, the
// viewport's own background back. Records the state as the current fog state.
void QxHwApplyFog(QxViewport* viewport, int on);
