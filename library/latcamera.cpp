// The sphere-driven cameras (CCamera, CCameraFC, CCameraFL) and the matrix cameras
// (CCameraFCEx, CCameraLC).
#include "library/latcamera.h"

#include <cmath>
#include <cstring>

#include "library/debugcheck.h"
#include "library/kroapi.h"
#include "library/latcamera_internal.h"

namespace vkt {
namespace {

using latcamera::kSource;

// Input calls need a bumper; a missing one is a programming error.
bool requireBumper(const CCameraBumper* bumper) {
  // A null bumper is reported with the source line of this check and false comes back, so every
  // caller skips its bumper call instead of dereferencing null.
  if (bumper) return true;
  ReportDebugCheck("_bumper", kSource, __LINE__);
  return false;
}

}  // namespace

// --- CCamera ---

int CCamera::Initialize(CCameraBumper*, const SPHEREDESC*) { return 0; }
// The base updates do nothing and return 0; derived cameras override the ones they support.
int CCamera::Update() { return 0; }
int CCamera::Update(int) { return 0; }
int CCamera::Update(int, int, int) { return 0; }

void CCamera::SetInputPrecision(float precision) {
  if (requireBumper(bumper_)) bumper_->SetInputPrecision(precision);
}

void CCamera::SetOrgAngle(float theta, float phi) {
  orgTheta_ = theta;
  orgPhi_ = phi;
}

void CCamera::SetRadius(float r, int mode) {
  // Modes other than kSphereSet and kSphereAdd change nothing. For example, radius 5 with mode
  // kSphereAdd and r = -2 gives 3; r = -10 would ask for -5, which SetRadius raises to 0.00001.
  if (!lock_) return;
  if (mode == kSphereSet)
    sphere_.SetRadius(r);
  else if (mode == kSphereAdd)
    sphere_.SetRadius(sphere_.GetRadius() + r);
}

void CCamera::DoPreProcess(SPHEREDESC* desc) {
  // Each item sees desc as left by the items before it, so list order decides which change wins.
  for (CCameraPPX* item : preProcess_) item->Operate(&sphere_, desc);
}

bool CCamera::TakeBumperInput(int x, int y, int button, SPHEREDESC* desc) {
  // When this returns false, desc is left untouched and the caller must not apply it.
  if (!requireBumper(bumper_) || !bumper_->Update(x, y, button)) return false;
  *desc = bumper_->GetContent();
  DoPreProcess(desc);
  return true;
}

// --- CCameraFC ---

int CCameraFC::Initialize(CCameraBumper* bumper, const SPHEREDESC* desc) {
  // A null bumper keeps the previous one, unlike CCameraFL::Initialize.
  if (bumper) bumper_ = bumper;
  sphere_.SetValue(desc, kSphereSet);
  ClearObjPos();
  return 1;
}

int CCameraFC::Update() {
  if (!lock_) return 0;
  // SetValue ignores a null descriptor, so only the matrix is rebuilt from the current sphere.
  Operate(nullptr, kSphereAdd);
  return 1;
}

int CCameraFC::Update(int x, int y, int button) {
  SPHEREDESC delta;
  if (!lock_ || !TakeBumperInput(x, y, button, &delta)) return 0;
  Operate(&delta, kSphereAdd);
  return 1;
}

int CCameraFC::Update(int, const float* m) {
  if (!lock_ || !m) return 0;
  const float* position = m + 12;
  // The comparison is bitwise, so a move from 0.0f to -0.0f counts as movement. After ClearObjPos,
  // a translation of exactly (0, 0, 0) returns 0 and leaves the sphere centre where Initialize put
  // it.
  if (std::memcmp(position, objPos_, sizeof objPos_) == 0) return 0;
  SetObjPos(position);
  // Only elements 12 to 14 are rewritten; the orientation built by the last Operate stays.
  sphere_.GetValueD(&matrix_[12]);
  return 1;
}

void CCameraFC::SetObjPos(const float* p) {
  if (!p) return;
  std::memcpy(objPos_, p, sizeof objPos_);
  sphere_.SetCenter(p);
}

void CCameraFC::ClearObjPos() {
  for (float& v : objPos_) v = 0.0f;
}

void CCameraFC::Operate(SPHEREDESC* desc, int mode) {
  sphere_.SetValue(desc, mode);
  float eye[3];
  sphere_.GetValueD(eye);
  // With theta 0.5, orgTheta 0.5, phi kCameraHalfPi and orgPhi 0, the two angles passed are
  // kCameraPi and -kCameraHalfPi.
  latcamera::placeCamera(matrix_, eye, kCameraPi + sphere_.GeTheta() - orgTheta_,
                         -((kCameraPi - sphere_.GetPhi()) - orgPhi_));
}

// --- CCameraFL ---

int CCameraFL::Initialize(CCameraBumper* bumper, const SPHEREDESC* desc) {
  bumper_ = bumper;
  sphere_.SetValue(desc, kSphereSet);
  return 1;
}

int CCameraFL::Update(int x, int y, int button) {
  SPHEREDESC delta;
  // The bumper is checked before the lock, so a missing bumper is reported even while unlocked.
  if (!requireBumper(bumper_) || !lock_ || !TakeBumperInput(x, y, button, &delta)) return 0;
  Operate(&delta, kSphereAdd);
  return 1;
}

void CCameraFL::Operate(SPHEREDESC* desc, int mode) {
  sphere_.SetValue(desc, mode);
  float centre[3];
  sphere_.GetValue(centre, nullptr, nullptr, nullptr);
  latcamera::placeCamera(matrix_, centre, sphere_.GeTheta() - orgTheta_, -sphere_.GetPhi() - orgPhi_);
}

// --- CCameraFCEx ---

int CCameraFCEx::Initialize(CCameraBumper* bumper, const float* m) {
  bumper_ = bumper;
  // A null m keeps the previous object matrix.
  if (m) objMatrix_ = CMatrix44(m);
  return 1;
}

int CCameraFCEx::Update(int, int, int) { return 1; }
int CCameraFCEx::Update(int, const float*) { return 1; }

void CCameraFCEx::SetInputPrecision(float precision) {
  if (requireBumper(bumper_)) bumper_->SetInputPrecision(precision);
}

// --- CCameraLC ---

int CCameraLC::Initialize(const float* m) {
  if (m) origin_ = CMatrix44(m);
  return 1;
}

int CCameraLC::Initialize(const float* pos, float theta, float phi) {
  origin_.Normalize();
  if (pos) origin_.Translate(pos[0], pos[1], pos[2], 1);
  origin_.Rotate(AXIS_Z, theta, 1);
  origin_.Rotate(AXIS_X, phi, 1);
  return 1;
}

int CCameraLC::Update() {
  if (!lock_) return 0;
  Operate(objMatrix_);
  return 1;
}

int CCameraLC::Update(const float* m) {
  // A bitwise-identical matrix returns 0 without rebuilding camera_.
  if (!lock_ || !m || std::memcmp(m, objMatrix_, sizeof objMatrix_) == 0) return 0;
  std::memcpy(objMatrix_, m, sizeof objMatrix_);
  Operate(objMatrix_);
  return 1;
}

void CCameraLC::Operate(const float* m) { MultiplyMatrix44(origin_, m, camera_); }

void CCameraLC::SetOrgPos(const float* p, int mode) {
  if (!p) return;
  // Any mode other than kSphereSet adds. For example, translation (1, 2, 3) plus p (1, 0, 0) gives
  // (2, 2, 3).
  for (int i = 0; i < 3; ++i) origin_[12 + i] = mode == kSphereSet ? p[i] : origin_[12 + i] + p[i];
}

void CCameraLC::SetOrgRadius(float r, int mode) {
  if (mode != kSphereSet && mode != kSphereAdd) return;
  float direction[3];
  // For a translation of (3, 4, 0), the direction is (0.6, 0.8, 0). Setting r = 10 gives (6, 8,
  // 0); adding 5 also gives (6, 8, 0). A zero translation yields a zero direction, so it stays
  // zero in either mode.
  NormalizeVector3(&origin_[12], direction);
  for (int i = 0; i < 3; ++i)
    origin_[12 + i] = (mode == kSphereSet ? 0.0f : origin_[12 + i]) + r * direction[i];
}

float CCameraLC::GetOrgRaidus() const {
  static constexpr float kOrigin[3] = {0.0f, 0.0f, 0.0f};
  const float* origin = origin_;
  // The radius is the distance from the world origin to the origin matrix's translation.
  return GetVectorLength(kOrigin, origin + 12);
}

void CCameraLC::SetOrgTheta(float a, int mode) {
  // kSphereSet and any other mode leave the origin unchanged.
  if (mode == kSphereAdd) origin_.Rotate(AXIS_Z, a, 1);
}

void CCameraLC::ClearObjMatrix() {
  for (float& v : objMatrix_) v = 0.0f;
}

}  // namespace vkt
