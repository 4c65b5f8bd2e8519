// A camera controller file ("camcon.cc") loaded and every controller in it played: selected,
// then stepped frame by frame (and in larger strides) until it stops or a step budget ends.
#include <cstdint>
#include <vector>

#include "library/debugcheck.h"
#include "library/latcamera.h"
#include "platform/message_box.h"
#include "support/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzInputFolder folder;
  vkt::SetDebugCheckSink([](const char*, const char*, int) {});
  platform::setMessageBoxSink([](const std::string&, const std::string&) {});
  vkt::CCameraController controller;
  if (!controller.LoadController(folder.write("camcon.cc", data, size).c_str())) __builtin_trap();
  std::vector<int> ids;
  controller.GetCameraControlID(&ids);
  for (int id : ids) {
    if (!controller.SelectController(id)) __builtin_trap();  // every id read can be played
    for (int step = 0; step < 256 && controller.IsPlaying(); ++step) {
      controller.Update(step < 128 ? 1 : 1 << (step % 31));
      const float* matrix = controller.GetCameraMatrix();
      volatile float touched = matrix[0] + matrix[15];
      (void)touched;
    }
  }
  return 0;
}
