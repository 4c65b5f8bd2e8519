// Sound start and stop as the engine start reaches them.
#pragma once

// Starts sound; the result is 1 only when CD audio (if enabled) and the wave output opened.
int QxSoundInit();
// Frees every wave and releases the sound output; 0 when there was none.
int QxSoundShutdown();
