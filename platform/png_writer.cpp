/*
 * Writes an RGB image as a non-interlaced 8-bit PNG with libpng, one row at a time from the packed
 * buffer. The buffer must first hold exactly width × height × 3 bytes. The file is closed by its
 * unique_ptr on every return.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace platform {

bool writePng(const std::string& path, const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3)
    return false;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // libpng jumps back here from any error in the writes below; the structs are destroyed, false is
  // returned, and the file still closes through its owner.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, image.rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The flush reports write errors that buffering would otherwise delay until fclose, whose result
  // the deleter throws away.
  return std::fflush(file.get()) == 0;
}

}  // namespace platform
