#include "engine/render/hw_fog.h"

// The device's fog states are set by hardware submission, which does not exist yet; until
// then applying fog changes no device state.
void QxHwApplyFog(QxViewport*, int) {}
