// Writes 8-bit RGB images as PNG files (libpng).
#pragma once

#include <string>

#include "platform/presentation.h"

namespace platform {

// False when the file cannot be written.
bool writePng(const std::string& path, const Image& image);

}  // namespace platform
