// Presentation internals. Internal to the engine.
#pragma once

#include "platform/display_result.h"

// Draws the software pointer and shows the back surface (flip in full screen, blit into the
// window otherwise), retrying while still drawing and restoring lost surfaces.
platform::Result QxPresentFrame();
