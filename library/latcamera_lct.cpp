// The mouse-driven orbit camera CLCTCamera and the step-wise delta generator CLCTBumper.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "library/debugcheck.h"
#include "library/latcamera.h"
#include "library/latcamera_internal.h"

namespace vkt {
namespace {

// The target position seen by the last Update of any mouse camera. Shared on purpose: a
// camera recomputes whenever its target differs from the one any camera saw last.
float lastTargetPosition[3] = {0.0f, 0.0f, 0.0f};

// Byte size of a 4x4 float matrix; Operate uses it for every whole-matrix copy.
constexpr std::size_t kMatrixBytes = sizeof(float) * 16;

}  // namespace

// Operate reads only three entries of this table: [1][0] and [1][1] offset the camera's placement
// angles, and [2][0] offsets the turn given to the followed object.
const float CLCTCamera::__original_angle[3][2] = {
    {0.0f, 0.0f}, {kCameraHalfPi, kCameraPi}, {3.0f * kCameraHalfPi, kCameraHalfPi}};

// Needs dir and desc; a null offset means no offset. The start theta is desc->theta plus the
// heading of dir in the xy plane, so dir (0, 1, z) adds atan2(1, 0), a quarter turn. kSphereSet
// copies only the fields whose flags are set in desc->flags. lock_ must be set here, or Update,
// Operate and GetLCTCenter do nothing.
int CLCTCamera::InitCamera(const float* dir, const float* offset, const SPHEREDESC* desc) {
  if (!dir || !desc) return 0;
  for (int i = 0; i < 3; ++i) offset_[i] = offset ? offset[i] : 0.0f;
  orgTheta_ = desc->theta;
  orgPhi_ = desc->phi;
  baseRadius_ = desc->radius;
  SPHEREDESC start = *desc;
  start.theta += std::atan2(dir[1], dir[0]);
  sphere_.SetValue(&start, kSphereSet);
  lock_ = 1;
  return 1;
}

// Maps v, clamped to [0, 1], onto [0.001, 0.01] per pixel; for example, v = 0.5 gives 0.0055.
void CLCTCamera::SetMousePrecision(float v) { precision_ = std::clamp(v, 0.0f, 1.0f) * 0.009f + 0.001f; }

void CLCTCamera::GetMouseMessage(int x, int y, int button) {
  // Drag distance builds up only while a button is held on an initialised camera that has already
  // seen a position. The first event only records its position. The differences are taken in 64
  // bits so extreme ints cannot overflow. y is reversed, so moving up the screen (smaller y) adds
  // to pendingY_.
  if (button && lock_ && hasLastPos_) {
    pendingX_ += static_cast<float>(std::int64_t{x} - lastX_) * precision_;
    pendingY_ += static_cast<float>(std::int64_t{lastY_} - y) * precision_;
  }
  // The position is recorded even with no button, so a drag that starts later is measured from the
  // latest move.
  lastX_ = x;
  lastY_ = y;
  hasLastPos_ = true;
}

void CLCTCamera::ClearMouseBumper() {
  pendingX_ = 0.0f;
  pendingY_ = 0.0f;
}

// Enables limiting for good and bounds phi to [kCameraHalfPi - below, kCameraHalfPi + above].
void CLCTCamera::SetRestrictAngle(float below, float above) {
  angleLimit_ = 1;
  lowerPhi_ = kCameraHalfPi - below;
  upperPhi_ = kCameraHalfPi + above;
}

// Does not clamp: a step whose wrapped result leaves the range is dropped entirely, which leaves
// phi where it was.
void CLCTCamera::RestrictAngle(float* dphi) const {
  const float phi = latcamera::wrapAngle(sphere_.GetPhi() + *dphi);
  if (phi < lowerPhi_ || phi > upperPhi_) *dphi = 0.0f;
}

// centre = translation(offset) x target. With row vectors this measures the offset along the
// target's own axes. For example, an unrotated target at (5, 0, 0) with offset (0, 0, 2) gives (5,
// 0, 2), read from row 12-14.
int CLCTCamera::GetLCTCenter(float* out, const float* target) const {
  if (!lock_ || !out || !target) return 0;
  CMatrix centre(kMatrixSize44);
  centre.Translate(offset_[0], offset_[1], offset_[2], 4);
  MultiplyMatrix16(centre, target, centre);
  for (int i = 0; i < 3; ++i) out[i] = centre[12 + i];
  return 1;
}

// Ignores its arguments and only reports a debug check.
void CLCTCamera::LockCameraAxis(int, int) { ReportDebugCheck("0", latcamera::kSource, __LINE__); }

// Only smooth levels 1 and 2 give a step: 0.01 in the direction of pending, plus eased. The whole
// of pending is taken if it is smaller. For example, pending 0.3 with eased 0.06 steps 0.07 and
// leaves 0.23. At other levels the step is 0 and pending stays as it is.
float CLCTCamera::DrainStep(float& pending, float eased) const {
  float s = 0.0f;
  if (smoothLevel_ == 1 || smoothLevel_ == 2) s = (pending > 0.0f ? 0.01f : -0.01f) + eased;
  const float step = std::fabs(s) < std::fabs(pending) ? s : pending;
  pending -= step;
  return step;
}

// Turns are applied one frame late. The step drained this call goes to currentTheta_/currentPhi_,
// and the previous call's step becomes the delayed turn given to Operate. Returns 1 when Operate
// runs: a delayed turn exists, the target's position changed, or force is -1.
int CLCTCamera::Update(int force, float* target, float* out) {
  if (!lock_ || !target) return 0;
  bool apply = false;
  bool turned = false;
  SPHEREDESC delta{};

  if (delayedTheta_ != 0.0f || delayedPhi_ != 0.0f || currentTheta_ != 0.0f || currentPhi_ != 0.0f) {
    delayedTheta_ = currentTheta_;
    delayedPhi_ = currentPhi_;
    currentTheta_ = 0.0f;
    currentPhi_ = 0.0f;
  }
  if (delayedTheta_ != 0.0f || delayedPhi_ != 0.0f) {
    delta.flags = kSphereTheta | kSpherePhi;
    delta.theta = delayedTheta_;
    delta.phi = delayedPhi_;
    apply = turned = true;
  }
  if (pendingX_ != 0.0f) {
    // Squares pendingX_ but keeps its sign, capped at ±0.5. For example, 0.3 eases by 0.09, so the
    // step is 0.1.
    const float squared = std::clamp(pendingX_ * std::fabs(pendingX_), -0.5f, 0.5f);
    // Negated, so dragging right (larger x) lowers theta.
    currentTheta_ = -DrainStep(pendingX_, squared);
  }
  // Y eases linearly by a fifth: pending 0.3 steps 0.06 + 0.01 = 0.07.
  if (pendingY_ != 0.0f) currentPhi_ = DrainStep(pendingY_, pendingY_ * 0.2f);

  // Compares raw bytes against the position shared by all mouse cameras. Two cameras following
  // different targets therefore keep seeing a change.
  if (std::memcmp(target + 12, lastTargetPosition, sizeof lastTargetPosition) != 0) {
    apply = true;
    std::memcpy(lastTargetPosition, target + 12, sizeof lastTargetPosition);
  }
  if (!apply && force != -1) return 0;
  // With no turn, desc is null: the sphere's angles stay unchanged and the target is not
  // rewritten.
  Operate(turned ? &delta : nullptr, kSphereAdd, target, out);
  return 1;
}

void CLCTCamera::Operate(SPHEREDESC* desc, int mode, float* target, float* out) {
  if (!lock_ || !target) return;
  if (angleLimit_ && desc) RestrictAngle(&desc->phi);
  sphere_.SetValue(desc, mode);

  float incoming[16];
  // The incoming matrix is kept because the facing step overwrites target. The centre must come
  // from the object's orientation before that.
  std::memcpy(incoming, target, kMatrixBytes);
  if (desc) {
    // The followed object turns to the camera's heading at its own position.
    CMatrix facing(kMatrixSize44);
    // Mode 4 discards the target's old rotation; only its position and the new z turn remain.
    facing.Translate(target[12], target[13], target[14], 4);
    facing.Rotate(AXIS_Z, sphere_.GeTheta() - __original_angle[2][0] - orgTheta_, 1);
    std::memcpy(target, static_cast<const float*>(facing), kMatrixBytes);
  }

  // Radius is rederived from phi on every call, which replaces any radius added through desc.
  SetFixedSphericalRadius();
  float centre[3];
  GetLCTCenter(centre, incoming);
  sphere_.SetCenter(centre);
  // Must follow SetCenter: the lift is added to the centre just set. Without the reset, the lift
  // would pile up on each call.
  SetFixedSphericalCenter();

  CMatrix camera(kMatrixSize44);
  float eye[3];
  sphere_.GetValueD(eye);
  // With the table's values, turnX reduces to phi and turnZ to kCameraPi + theta - kCameraHalfPi.
  latcamera::placeCamera(camera, eye, kCameraPi + sphere_.GeTheta() - __original_angle[1][0],
                         -((kCameraPi - sphere_.GetPhi()) - __original_angle[1][1]));
  if (out) std::memcpy(out, static_cast<const float*>(camera), kMatrixBytes);
}

// Below the horizontal, the radius shrinks quadratically to 0.2 of baseRadius_ at phi 0 (tilt
// equals -level). Above it, the radius shrinks ten times as fast, and stops shrinking once phi
// passes 0.6 * kCameraPi.
void CLCTCamera::SetFixedSphericalRadius() {
  const float full = baseRadius_;
  const float level = kCameraHalfPi;
  const float phi = sphere_.GetPhi();
  float radius = 0.0f;
  if (phi <= level) {
    const float tilt = phi - level;
    radius = full - tilt * tilt * (0.8f * full) / (level * level);
  } else {
    const float tilt = std::min(phi, 0.6f * kCameraPi) - level;
    radius = full - tilt * tilt * (10.0f * full) / (level * level);
  }
  // Written as is: the sphere's own radius setter would impose its lower limit.
  SPHEREDESC values = sphere_;
  values.radius = radius;
  sphere_ = values;
}

// Lifts the centre by 20 along z per radian that phi exceeds kCameraHalfPi; for example, 0.1 above
// raises it by 2.
void CLCTCamera::SetFixedSphericalCenter() {
  const float phi = sphere_.GetPhi();
  if (phi <= kCameraHalfPi) return;
  float centre[3];
  sphere_.GetValue(centre, nullptr, nullptr, nullptr);
  centre[2] += (phi - kCameraHalfPi) * 20.0f;
  sphere_.SetCenter(centre);
}

// --- CLCTBumper ---

void CLCTBumper::Initialize(float scale, int hold, float, float) {
  // The two trailing parameters are ignored. hold is how many Flip calls after GetShiftVector pass
  // before output starts.
  scale_ = scale;
  holdTime_ = hold;
  stepSize_ = 0.1f;
  factor2_ = 1.0f;
  factor_ = 0.0f;
}

// Arms a burst that is held for holdTime_ flips and then gives four steps. The return value is
// scale_/2 * 1 + scale_/2, which equals scale_.
float CLCTBumper::GetShiftVector(int x, int y) {
  hold_ = 1;
  holdCounter_ = holdTime_;
  x_ = static_cast<float>(x);
  y_ = static_cast<float>(y);
  stepsLeft_ = 4;
  factor_ = 1.0f;
  return scale_ / 2.0f * factor_ + scale_ / 2.0f;
}

int CLCTBumper::Flip(int, SPHEREDESC* out) {
  // Counts down one per Flip and releases the hold at zero. With hold 3, the first two flips
  // return 0 and the third writes a step.
  if (holdCounter_ > 0 && --holdCounter_ == 0) hold_ = 0;
  if (hold_ || stepsLeft_ <= 0 || !out) return 0;
  --stepsLeft_;
  out->flags = kSphereTheta | kSpherePhi;
  // Each step of the burst writes the same delta, replacing out's values; x is negated into theta.
  out->theta = -x_ * scale_;
  out->phi = y_ * scale_;
  return 1;
}

}  // namespace vkt
