// The box the demo's models are built of.
#pragma once

#include <array>

#include "tools/formats/mcb_writer.h"

namespace demo {

// Adds to the part a box of half extents `half` around `centre`: six faces turned outwards,
// each showing the whole of material 0's texture.
void AddDemoBox(formats::McbRigidPart& part, std::array<float, 3> centre, std::array<float, 3> half);

}  // namespace demo
