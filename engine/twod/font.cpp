#include "engine/twod/qx_font.h"

// The font layer is not built yet: no font can be made, so there is nothing to release.
int QxFontOpen(const char*) { return 0; }
void QxFontRelease() {}
