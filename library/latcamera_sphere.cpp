// The sphere, the input bumpers and the pre-processors shared by every camera.
#include <cmath>
#include <cstdint>

#include "library/latcamera.h"
#include "library/latcamera_internal.h"

namespace vkt {

namespace latcamera {

// Values at or above a turn lose their whole turns: 2.5 turns gives 0.5. A negative value gets one
// more turn than it lost: -0.25 turn gives 0.75 turn.
float wrapAngle(float angle) {
  if (angle >= kFullTurn) return angle - std::trunc(angle / kFullTurn) * kFullTurn;
  if (angle < 0.0f) return angle + (std::trunc(std::fabs(angle) / kFullTurn) + 1.0f) * kFullTurn;
  return angle;
}

void placeCamera(CMatrix& m, const float* position, float turnZ, float turnX) {
  // Mode 4 resets m to identity plus position, so m's previous content never matters. Each mode-1
  // rotation then premultiplies.
  m.Translate(position[0], position[1], position[2], 4);
  m.Rotate(AXIS_Z, turnZ, 1);
  m.Rotate(AXIS_X, turnX, 1);
}

}  // namespace latcamera

// --- CSphereSys ---

void CSphereSys::SetValue(const SPHEREDESC* d, int mode) {
  // A null desc changes nothing, not even the wrapping. Modes other than kSphereSet and kSphereAdd
  // only wrap the angles.
  if (!d) return;
  if (mode == kSphereSet) {
    if (d->flags & kSphereCenter)
      for (int i = 0; i < 3; ++i) center_[i] = d->center[i];
    if (d->flags & kSphereRadius) radius_ = d->radius;
    if (d->flags & kSphereTheta) theta_ = d->theta;
    if (d->flags & kSpherePhi) phi_ = d->phi;
  } else if (mode == kSphereAdd) {
    if (d->flags & kSphereCenter)
      for (int i = 0; i < 3; ++i) center_[i] += d->center[i];
    if (d->flags & kSphereRadius) radius_ += d->radius;
    if (d->flags & kSphereTheta) theta_ += d->theta;
    if (d->flags & kSpherePhi) phi_ += d->phi;
  }
  // After every change, theta and phi are kept in [0, kFullTurn].
  NormalizeRadian();
}

// Converts a point to sphere values, with phi measured from +z. At the centre the radius is 0 and
// both angles keep their old values.
void CSphereSys::SetValueD(const float* p) {
  if (!p) return;
  const float d[3] = {p[0] - center_[0], p[1] - center_[1], p[2] - center_[2]};
  radius_ = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (radius_ != 0.0f) {
    theta_ = std::atan2(d[1], d[0]);
    phi_ = std::acos(d[2] / radius_);
  }
  NormalizeRadian();
}

void CSphereSys::GetValue(float* center, float* radius, float* theta, float* phi) const {
  if (center)
    for (int i = 0; i < 3; ++i) center[i] = center_[i];
  if (radius) *radius = radius_;
  if (theta) *theta = theta_;
  if (phi) *phi = phi_;
}

void CSphereSys::GetValueD(float* p) const {
  if (!p) return;
  // With zero radius the point is the centre itself.
  if (radius_ == 0.0f) {
    GetValue(p, nullptr, nullptr, nullptr);
    return;
  }
  // across is the distance in the xy plane. Phi 0 places the point radius above the centre on z.
  const float across = radius_ * std::sin(phi_);
  p[0] = center_[0] + across * std::cos(theta_);
  p[1] = center_[1] + across * std::sin(theta_);
  p[2] = center_[2] + radius_ * std::cos(phi_);
}

void CSphereSys::NormalizeRadian() {
  theta_ = latcamera::wrapAngle(theta_);
  phi_ = latcamera::wrapAngle(phi_);
}

void CSphereSys::SetCenter(const float* c) {
  if (!c) return;
  for (int i = 0; i < 3; ++i) center_[i] = c[i];
}

// Floors the radius at 0.00001. Assigning a SPHEREDESC bypasses this, and CLCTCamera relies on
// that.
void CSphereSys::SetRadius(float r) { radius_ = r > 0.00001f ? r : 0.00001f; }

// Ignores d.flags, copying every field without wrapping or a radius floor.
CSphereSys& CSphereSys::operator=(const SPHEREDESC& d) {
  for (int i = 0; i < 3; ++i) center_[i] = d.center[i];
  radius_ = d.radius;
  theta_ = d.theta;
  phi_ = d.phi;
  return *this;
}

// The returned flags are all zero.
CSphereSys::operator SPHEREDESC() const {
  SPHEREDESC d{};
  GetValue(d.center, &d.radius, &d.theta, &d.phi);
  return d;
}

// --- Bumpers ---

int CCameraBumper::Update(int, int, int) { return 0; }

// Writes content_ only while a button is held; otherwise the previous delta stays. The position is
// always recorded, and the difference is taken in 64 bits. Returns 1 only with a button.
int CCameraBumper::TakeMovement(int x, int y, int button, float signX, float signY) {
  if (button) {
    content_.flags = kSphereTheta | kSpherePhi;
    content_.theta = signX * static_cast<float>(std::int64_t{x} - lastX_) * precision_;
    content_.phi = signY * static_cast<float>(std::int64_t{lastY_} - y) * precision_;
  }
  lastX_ = x;
  lastY_ = y;
  return button ? 1 : 0;
}

int CCameraBumperA::Update(int x, int y, int button) { return TakeMovement(x, y, button, 1.0f, 1.0f); }

// Same as CCameraBumperA, with both axes reversed.
int CCameraBumperFL::Update(int x, int y, int button) { return TakeMovement(x, y, button, -1.0f, -1.0f); }

// --- Pre-processors ---

void CCameraPPX::Operate(CSphereSys*, SPHEREDESC*) {}

void CCamFlipAngle::SetFlipAngle(float lower, float upper) {
  lower_ = lower;
  upper_ = upper;
}

void CCamFlipAngle::Operate(CSphereSys* sphere, SPHEREDESC* desc) {
  if (!sphere || !desc) return;
  // Drops the whole phi step when the resulting absolute phi leaves [lower_, upper_], in the same
  // way as CLCTCamera::RestrictAngle.
  const float phi = latcamera::wrapAngle(sphere->GetPhi() + desc->phi);
  if (phi < lower_ || phi > upper_) desc->phi = 0.0f;
}

}  // namespace vkt
