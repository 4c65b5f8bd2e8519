// The binary model reader on arbitrary bytes: whatever it accepts is consistent.
#include "fuzz_input.h"
#include "model_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzFile file(data, size);
  const auto span = file.span();
  if (const auto mesh = span ? QxLb3Read(*span) : std::nullopt) checkModelMesh(*mesh);
  return 0;
}
