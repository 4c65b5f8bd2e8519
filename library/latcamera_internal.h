// Helpers shared by the camera sources. Internal to the library.
#pragma once

#include "library/matrix.h"

namespace vkt::latcamera {

constexpr const char* kSource = "latcamera";

// Wraps an angle into [0, kFullTurn]; a negative exact multiple of the turn gives kFullTurn.
float wrapAngle(float angle);

// m = Rx(turnX) x Rz(turnZ) x translation(position): the camera's local axes turned about x,
// then about z, then moved to position.
void placeCamera(CMatrix& m, const float* position, float turnZ, float turnX);

}  // namespace vkt::latcamera
