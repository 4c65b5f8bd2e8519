/*
 * Reads an LBM header from the input, then asks for every level it lists, plus one index below and
 * one above that range.
 */
#include "engine/assets/qx_images.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzFile file(data, size);
  const auto span = file.span();
  if (!span) return 0;
  const auto header = QxLbmReadHeader(*span);
  if (!header) return 0;
  for (int level = -1; level <= static_cast<int>(header->levels.size()); ++level)
    QxLbmReadLevel(*span, *header, level);
  return 0;
}
