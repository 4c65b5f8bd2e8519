// Engine 2D images made in one call, as the interface's small widgets use them.
#pragma once

#include "engine/core/qx_core.h"

namespace game {

// An image of the picture (frames 0: one picture, else "%s%02d"), cut into cells of the size
// given (0, 0: the picture's size), under the parent sprite (0: none); 0 when the name is null
// or empty or no picture loads (nothing is left behind then).
QxHandle CreatePictureSprite(const char* picture, int frames, int cellWidth, int cellHeight, QxHandle parent = 0);
// Whether the image holds one whole cell of the size it was cut to: a picture smaller than the
// cell holds none.
bool HoldsWholeCell(QxHandle sprite);
// One blank image of the size under the parent sprite; 0 for a size below 1 or a full table.
QxHandle CreateBlankSprite(int width, int height, QxHandle parent = 0);
// Destroys the sprite and zeroes the handle (nothing for 0).
void DestroySprite(QxHandle& sprite);

}  // namespace game
