/*
 * Reads a PNG through libpng's simplified API, converting any colour type to packed 8-bit RGB. The
 * caller's image is cleared first and receives the decoded image only after the whole file has
 * been read.
 */
#include "platform/png_reader.h"

#include <png.h>

#include <cstring>

namespace platform {

bool readPng(const std::string& path, Image& image) {
  image = Image{};
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGB;
  Image read;
  read.width = static_cast<int>(png.width);
  read.height = static_cast<int>(png.height);
  // PNG_IMAGE_SIZE uses the RGB format set just above, giving width × height × 3 bytes.
  read.rgb.resize(PNG_IMAGE_SIZE(png));
  // Row stride 0 asks for packed rows, which matches the buffer size allocated above.
  if (!png_image_finish_read(&png, nullptr, read.rgb.data(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  image = std::move(read);
  return true;
}

}  // namespace platform
