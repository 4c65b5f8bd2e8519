// Resizing of 24-bit pictures by area averaging: every new pixel is the mean of the source
// area under it (pixman's box filter), the stand-in for halftone stretching.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Resizes a picture of 3 bytes per pixel (blue, green, red) and rows of sourcePitch bytes to
// width x height. The result has rows of width x 3 bytes without padding; empty when either
// size is empty or the source is null.
std::vector<std::uint8_t> resampleBgr24(const std::uint8_t* source, int sourceWidth, int sourceHeight,
                                        int sourcePitch, int width, int height);

}  // namespace platform
