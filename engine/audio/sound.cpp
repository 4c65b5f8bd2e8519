#include "engine/audio/qx_sound.h"

// No sound output exists yet: start-up reports failure, so shutdown has nothing to stop.
int QxSoundInit() { return 0; }
int QxSoundShutdown() { return 0; }
