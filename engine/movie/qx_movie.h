// Movies as the engine start reaches them.
#pragma once

// Clears the movie table; 1 when the decoder is ready.
int QxComInit();
