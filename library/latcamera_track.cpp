// CCameraTrack: scripted camera tracks played frame by frame through their procedures.
#include <cstring>

#include "library/debugcheck.h"
#include "library/latcamera.h"
#include "library/latcamera_internal.h"

namespace vkt {

void CCameraTrack::AddTrack(const CAMERATRACKDESC* d) {
  // try_emplace keeps an existing track, so a duplicate id is ignored.
  if (d) tracks_.try_emplace(d->id, *d);
}

int CCameraTrack::RemoveTrack(int id) {
  // The selected track cannot be removed; the call returns 0.
  if (hasSelection_ && id == selectedId_) return 0;
  return tracks_.erase(id) ? 1 : 0;
}

// Copies type, frame limit and callback at selection time, then restarts play at frame 1.
int CCameraTrack::SelectTrack(int id) {
  const auto found = tracks_.find(id);
  if (found == tracks_.end()) return 0;
  type_ = found->second.type;
  frameLimit_ = found->second.frames;
  callback_ = found->second.callback;
  hasSelection_ = true;
  selectedId_ = id;
  playing_ = 1;
  frameCounter_ = 1;
  return 1;
}

void CCameraTrack::Reset() {
  frameCounter_ = 1;
  playing_ = 1;
}

void CCameraTrack::ClearFlip() {
  frameCounter_ = frameLimit_;
  playing_ = 0;
}

// Returns the selected id, or -1 before any selection.
int CCameraTrack::GetTrackType() const { return hasSelection_ ? selectedId_ : -1; }

int CCameraTrack::Update(int unused, float* m) { return Flip(unused, m); }

int CCameraTrack::Flip(int, float* m) {
  if (type_ == 0 || !playing_) return 0;
  // With frameLimit_ 5, frames 1 to 4 produce matrices. A limit of 0 or less plays until the
  // callback returns 0.
  if (frameLimit_ > 0 && frameCounter_ >= frameLimit_) {
    playing_ = 0;
    return 0;
  }
  // The procedure works on the sphere's values as they are: no wrapping, no radius limit.
  SPHEREDESC values = sphere_;
  const int goOn = callback_ ? callback_(m, frameCounter_, values.center, &values.radius,
                                         &values.theta, &values.phi, &turn_)
                             : 0;
  // The callback's edits are stored back even on the call that ends the track.
  sphere_ = values;
  // A missing callback or a zero result ends the track. type_ 0 makes Flip idle until SelectTrack.
  if (!goOn) {
    playing_ = 0;
    type_ = 0;
    return 0;
  }

  CMatrix camera(kMatrixSize44);
  if (type_ == 1) {
    float eye[3];
    sphere_.GetValueD(eye);
    // Type 1 places the camera at the orbit point, and its x turn reduces to phi.
    latcamera::placeCamera(camera, eye, kCameraPi + values.theta - kCameraHalfPi,
                           kCameraPi - (kCameraPi - values.phi));
  } else if (type_ == 2) {
    // Type 2 places the camera at the centre itself.
    latcamera::placeCamera(camera, values.center, values.theta - kCameraHalfPi, kCameraPi - values.phi);
  } else {
    ReportDebugCheck("0", latcamera::kSource, __LINE__);
  }
  // Mode 1 premultiplies, so the roll turns the camera about its own z axis.
  if (turn_ != 0.0f) camera.Rotate(AXIS_Z, turn_, 1);
  if (m) std::memcpy(m, static_cast<const float*>(camera), sizeof(float) * 16);
  ++frameCounter_;
  return 1;
}

}  // namespace vkt
