// Builds .LSI image lists for the sprite images: the tag "LSI", the image count, the table
// of each image's offset from the start of the file, then the images in the .LBI layout.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/formats/image_writer.h"

namespace formats {

std::vector<std::uint8_t> lsiFile(const std::vector<Picture>& pictures);

}  // namespace formats
