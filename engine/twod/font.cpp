#include "engine/twod/qx_font.h"

// No font is created yet, so there is nothing to release.
void QxFontRelease() {}
