// Camera path files (.sc): arbitrary bytes read as a camera set. Whatever the reader keeps
// must be whole: a kept track holds the keys its header announces and parent numbers name
// entries that exist.
#include <cstdint>

#include "game/world/camera_path_file.h"
#include "support/input_file.h"

namespace {

template <typename Track>
void checkTrack(const Track& track) {
  if (track.header.keyCount != track.KeyCount()) __builtin_trap();
}

void checkCamera(const game::CameraPathRecord& camera) {
  if (!camera.loaded) {
    if (!camera.name.empty() || !camera.parents.empty() || camera.positionTrack.KeyCount()) __builtin_trap();
    return;
  }
  if (camera.name.size() > game::CameraPathRecord::kMaxNameLength) __builtin_trap();
  checkTrack(camera.positionTrack);
  checkTrack(camera.fovTrack);
  checkTrack(camera.rollTrack);
  checkTrack(camera.targetTrack);
  for (const int parent : {camera.cameraParent, camera.targetParent}) {
    if (parent < 0 || parent > 2 || (parent && !camera.Parent(parent))) __builtin_trap();
  }
  for (const game::CameraParentEntry& entry : camera.parents) {
    checkTrack(entry.position);
    checkTrack(entry.rotation);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzInputFolder folder;
  const std::string path = folder.write("input.sc", data, size);
  const game::CCameraPathFile paths(path.c_str());
  if (paths.Count() < 0 || paths.Count() > game::CCameraPathFile::kMaxCameras) __builtin_trap();
  for (int i = 0; i < paths.Count(); ++i) checkCamera(*paths.Camera(i));
  return 0;
}
