// The drawing target of the 2D routines: the locked interface surface. Internal to the engine.
#pragma once

#include "engine/twod/canvas.h"

// The locked interface surface as a canvas (no pixels while it is not locked).
QxCanvas QxDrawCanvas();
// Puts the pen of QxDrawMoveTo and QxDrawLineTo at (0, 0), as locking the surface does.
void QxDrawResetPen();
