// The sprite system's start and stop.
#pragma once

void QxSpriteSystemStart();
void QxSpriteSystemStop();
