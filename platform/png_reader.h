// Reads PNG files as 8-bit RGB images (libpng).
#pragma once

#include <string>

#include "platform/presentation.h"

namespace platform {

// The image of the file converted to 8-bit RGB; false (image left empty) when the file is
// missing or not a readable PNG.
bool readPng(const std::string& path, Image& image);

}  // namespace platform
