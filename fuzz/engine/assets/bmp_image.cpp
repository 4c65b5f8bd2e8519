/*
 * Feeds the input, as one read-only file, to both BMP readers and walks every row of each bitmap
 * either accepts.
 */
#include "engine/assets/qx_images.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzFile file(data, size);
  if (const auto span = file.span()) {
    if (const auto dib = QxImageReadBmp(*span)) touchRows(*dib);
    if (const auto dib = QxBmpRead(*span)) touchRows(*dib);
  }
  return 0;
}
