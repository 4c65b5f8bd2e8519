/*
 * Reads the input's lightmap pages and traps unless each page holds 3·size·size pixel bytes, e.g.
 * 12 for a size-2 page.
 */
#include "engine/assets/qx_images.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzFile file(data, size);
  if (const auto span = file.span())
    if (const auto pages = QxLmpRead(*span))
      for (const QxLightMapPage& page : *pages)
        if (page.pixels.size() != 3 * std::size_t(page.size) * std::size_t(page.size)) __builtin_trap();
  return 0;
}
