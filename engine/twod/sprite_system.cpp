#include "engine/twod/qx_sprite_system.h"

// The sprite table is empty until sprites exist; starting and stopping hold nothing yet.
void QxSpriteSystemStart() {}
void QxSpriteSystemStop() {}
