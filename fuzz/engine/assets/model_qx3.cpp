// The text model reader on arbitrary text: every mesh it accepts names only its own vertices
// and materials, and every object number fits the object table.
#include <string_view>

#include "model_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto model = QxQx3Read(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!model) return 0;
  for (const QxModelStep& step : model->steps) {
    for (int number : {step.object, step.child, step.parent})
      if (number < 0 || number >= kQxModelObjects) __builtin_trap();
    checkModelMesh(step.mesh);
  }
  return 0;
}
