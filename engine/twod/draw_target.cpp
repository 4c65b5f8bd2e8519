#include "engine/twod/draw_target.h"

// The display does not create an interface buffer yet, so there is nothing to draw on.
QxCanvas QxDrawCanvas() { return QxCanvas{}; }
