/*
 * Drives the field's third-person camera node from the followed node and the mouse. SetupView
 * creates the node and keeps the lens numbers that ScreenToWorld needs. Follow and Update
 * recompute the target ahead of the followed node, and Update places the eye at the yaw, the
 * elevation and an elevation-dependent distance, pulling it in where the boundary cuts the sight
 * line. OnMouseMove changes the elevation at once but only queues a yaw change, which the next
 * Update applies. StartSwing and StepSwing blend rotation and position, and each placement ends in
 * KeepCameraMatrix, whose kept matrix feeds RestoreMatrix, GetEyeAndDirection and ScreenToWorld.
 */
#include "game/flow/follow_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/qx_unloadable.h"
#include "engine/math/qx_math.h"
#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"
#include "engine/twod/qx_sprites.h"
#include "game/components/engine_helpers.h"
#include "game/components/vector_math.h"
#include "game/interface/sprite_images.h"
#include "game/world/terrain_boundary.h"

namespace game {
namespace {

constexpr float kFollowPi = 3.14159265f;
constexpr float kFollowFilmHalfMillimetres = 10.922f;  // half the 0.86-inch film
constexpr float kFollowFilm = 0.86f;
// A quarter degree of elevation for each pixel of vertical move: 40 pixels give 10 degrees.
constexpr float kFollowElevationPerPixel = 0.25f * FollowCamera::kDegreesToRadians;
// The swing's eye stands 50 units back from the object's box centre, along the object's facing
// turned by 10 degrees (near) or 100 degrees (far).
constexpr float kFollowSwingBack = 50.0f;
constexpr float kFollowSwingNearTurn = 10.0f;
constexpr float kFollowSwingFarTurn = 100.0f;
constexpr const char* kFollowAimerImage = ".\\image\\aimer";
constexpr int kFollowAimerSize = 24;

// A cubic Hermite piece: end values p0, p1 and end slopes m0, m1 at t in [0, 1].
float FollowHermite(float t, float p0, float p1, float m0, float m1) {
  const float t2 = t * t, t3 = t2 * t;
  // Gives p0 at t=0 and p1 at t=1; with both slopes zero, t=0.5 gives their mean.
  return (2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * p1 + (t3 - t2) * m1;
}

// The distance from the target at elevation e: 85 level, 25 at the top, 35 at the bottom,
// scaled so that the level distance is `level`.
float FollowDistanceAt(float e, float level) {
  const float scale = level / FollowCamera::kDefaultLevelDistance;
  // Both branches give 85 at elevation 0, so the curve joins there; at kMinElevation the lower
  // branch has t=0 and gives 35. A level distance of 170 doubles everything, putting the top at
  // 50.
  if (e >= 0.0f) return scale * FollowHermite(e / FollowCamera::kMaxElevation, 85.0f, 25.0f, 0.0f, -0.3f);
  const float minimum = FollowCamera::kMinElevation;
  return scale * FollowHermite((minimum - e) / minimum, 35.0f, 85.0f, -1.0f, 0.0f);
}

// Jumps to the other end of [low, high] when v leaves it.
int FollowWrap(int v, int low, int high) { return v > high ? low : v < low ? high : v; }

}  // namespace

FollowCamera::FollowCamera() {
  {
    // The field goes on without the aimer's picture: one missing is not told.
    const QxOptionalFiles aimerOptional;
    aimer_ = CreatePictureSprite(kFollowAimerImage, 0, kFollowAimerSize, kFollowAimerSize, 0);
  }
  if (aimer_) {
    QxSpriteSetColorKey(aimer_, 0, 0, 0, 1);
    QxSpriteSetPosition(aimer_, kAimerX, kAimerY);
  }
  // ShowAimer only records the flag when the sprite is missing.
  ShowAimer(1);
}

FollowCamera::~FollowCamera() {
  DestroySprite(aimer_);
  if (cameraNode_) QxNodeDestroy(cameraNode_);
}

void FollowCamera::SetupView(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
  // A second SetupView replaces the node, so the old one is destroyed first.
  if (cameraNode_) QxNodeDestroy(cameraNode_);
  const float halfAngle = fieldOfViewDegrees * kFollowPi / 360.0f;
  // halfAngle is half the field of view in radians, and the focal length is the film's half width
  // over its tangent: 90 degrees gives 10.922.
  cameraNode_ = QxCameraCreate(0, aspect, kFollowFilmHalfMillimetres / std::tan(halfAngle), kFollowFilm, nearPlane,
                               farPlane);
  // viewport_ goes back to 0, so a viewport chosen earlier by EnableView is dropped until
  // EnableView is called again.
  viewport_ = 0;
  QxViewportSetCamera(viewport_, cameraNode_);
  near_ = nearPlane;
  // The lens spans the field of view across the width of the film.
  halfWidth_ = std::tan(halfAngle) * nearPlane;
  // A non-positive aspect falls back to a square view plane.
  halfHeight_ = aspect > 0.0f ? halfWidth_ / aspect : halfWidth_;
}

void FollowCamera::EnableView(QxHandle viewport) {
  viewport_ = viewport;
  ReapplyView();
}

void FollowCamera::ReapplyView() {
  if (cameraNode_) QxViewportSetCamera(viewport_, cameraNode_);
}

void FollowCamera::ComputeTarget() {
  float position[3] = {0, 0, 0}, forward[3] = {1, 0, 0};
  QxNodeGetWorldFrame(followedNode, position, forward, nullptr);
  // The heading is the way the node faces (plus the base offset); Follow puts the eye on the
  // opposite side, behind the node.
  const float a = std::acos(std::clamp(forward[0], -1.0f, 1.0f));
  // forward's x and y act as the cosine and sine of the facing: acos gives [0, pi] when y >= 0 and
  // is mirrored to 2pi minus it below. The clamp keeps acos defined when rounding pushes x past 1.
  heading_ = viewAngles[0] + (forward[1] >= 0.0f ? a : 2 * kFollowPi - a);
  const float e = viewAngles[1];
  // Radius 10, elevation 0 and heading 0 put the target 10 units along +x from the node, raised by
  // the height offset.
  target_ = {position[0] + radius_ * std::cos(heading_) * std::cos(e),
             position[1] + radius_ * std::sin(heading_) * std::cos(e),
             position[2] + radius_ * std::sin(e) + heightOffset_};
}

void FollowCamera::Follow(float radius, float elevationAngle, float heightOffset) {
  if (!followedNode) {
    ShowMessageBox("Man Node ID Error!");
    return;
  }
  radius_ = radius;
  viewAngles[1] = elevationAngle;
  heightOffset_ = heightOffset;
  ComputeTarget();
  // The base offset is taken back out and pi added, so the yaw points opposite the node's facing.
  yaw_ = heading_ - viewAngles[0] + kFollowPi;
}

void FollowCamera::PlaceAtTarget(float distance) {
  if (!cameraNode_ || !followedNode) return;
  float position[3] = {0, 0, 0}, forward[3] = {1, 0, 0};
  QxNodeGetWorldFrame(followedNode, position, forward, nullptr);
  forward[0] = std::clamp(forward[0], -1.0f, 1.0f);
  distance_ = effectiveDistance_ = distance;
  // A zero or negative distance leaves the level distance, so Update keeps the earlier curve.
  if (distance > 0.0f) levelDistance_ = distance;
  elevation_ = 0.0f;
  const float up[3] = {0, 0, 1};
  const float look[3] = {target_[0] - position[0], target_[1] - position[1], target_[2] - position[2]};
  // Look from the kept look point towards the node; before any target, along the node's frame.
  const bool haveLook = QxVectorDot(look, look) > kQxZeroTolerance;
  float eye[3];
  for (int i = 0; i < 3; ++i) eye[i] = haveLook ? target_[static_cast<std::size_t>(i)] : position[i];
  float direction[3];
  for (int i = 0; i < 3; ++i) direction[i] = haveLook ? -look[i] : forward[i];
  QxNodeMatrixFromPlacement(cameraNode_, eye, direction, up);
  KeepCameraMatrix();
}

void FollowCamera::Update() {
  if (!cameraNode_ || !followedNode) return;
  if (yawPending_) {
    yaw_ += pendingYaw_;
    // The queued turn moves yaw and heading in opposite senses and is cleared, so it is applied
    // only once.
    heading_ -= pendingYaw_;
    yawPending_ = false;
    pendingYaw_ = 0.0f;
  }
  ComputeTarget();
  // The distance is recomputed from the elevation each step, replacing the one PlaceAtTarget set.
  distance_ = FollowDistanceAt(elevation_, levelDistance_);
  const float ce = std::cos(elevation_);
  Point3 eye = {target_[0] + distance_ * ce * std::cos(yaw_), target_[1] + distance_ * ce * std::sin(yaw_),
                target_[2] + distance_ * std::sin(elevation_)};
  effectiveDistance_ = distance_;
  float hit = 0.0f;
  const Point3 from = {target_[0], target_[1], target_[2]};
  if (boundary && boundary->ClipSegment(from, eye, &hit)) {
    // Stop short of the wall by the near distance, so that the near plane stays in front of it.
    const float length = Length3(eye - from);
    // hit is a fraction of the segment: length 100, near 1 and hit 0.5 give keep 0.49, putting the
    // eye 49 units out. A wall closer than the near distance brings keep to 0, and the eye onto
    // the target.
    const float keep = length > 0.0f ? std::max(0.0f, hit - near_ / length) : 0.0f;
    eye = from + (eye - from) * keep;
    effectiveDistance_ = distance_ * keep;
  }
  const float view[3] = {from[0] - eye[0], from[1] - eye[1], from[2] - eye[2]};
  const float up[3] = {0, 0, 1};
  QxNodeMatrixFromPlacement(cameraNode_, eye.data(), view, up);
  KeepCameraMatrix();
}

void FollowCamera::KeepCameraMatrix() {
  QxNodeGetMatrix(cameraNode_, savedMatrix_.data(), 1);
  // Floats 9 to 11 of the 12-float matrix are the translation, the eye's position.
  eye_ = {savedMatrix_[9], savedMatrix_[10], savedMatrix_[11]};
}

void FollowCamera::OnMouseMove(int x, int y) {
  if (swinging_ || !mouseEnabled_) return;
  // At the default 2000 pixels per turn, 100 pixels to the right give 18 degrees.
  float change = 360.0f / sensitivity_ * static_cast<float>(x - referenceX_);
  if (yawLimit_ < kNoYawLimit) {
    // Only the part of the move that fits under the limit is applied: limit 30, offset 25 and
    // change 10 give offset 30 and change 5.
    const float offset = std::clamp(yawOffset_ + change, -yawLimit_, yawLimit_);
    change = offset - yawOffset_;
    yawOffset_ = offset;
  }
  if (turnFollowedNode && followedNode && change != 0.0f) QxNodeRotate(followedNode, 2, -change, 1);
  // Every move sets the pending turn, a move the limit cut to nothing too: only the last move
  // before an update turns the camera.
  pendingYaw_ = -(change * kDegreesToRadians);
  yawPending_ = true;
  referenceX_ = FollowWrap(x, kMouseMinX, kMouseMaxX);
  // The old reference y is used: moving the pointer down 40 pixels raises the elevation 10
  // degrees.
  elevation_ = std::clamp(elevation_ - static_cast<float>(referenceY_ - y) * kFollowElevationPerPixel, kMinElevation,
                          kMaxElevation);
  referenceY_ = FollowWrap(y, kMouseMinY, kMouseMaxY);
  // The pointer is moved only when wrapping changed the reference, which keeps it away from the
  // screen edges.
  if (referenceX_ != x || referenceY_ != y) QxMouseSetPosition(referenceX_, referenceY_);
}

void FollowCamera::SetElevation(float radians) { elevation_ = std::clamp(radians, kMinElevation, kMaxElevation); }

void FollowCamera::ResetMouse() {
  swinging_ = false;
  // Starting from the real pointer position keeps the first move after a reset from turning the
  // camera by a jump.
  QxMouseGetPosition(&referenceX_, &referenceY_);
}

void FollowCamera::SetMouseSensitivity(float pixelsPerTurn) {
  // A non-positive value is ignored, since it divides in OnMouseMove.
  if (pixelsPerTurn > 0.0f) sensitivity_ = pixelsPerTurn;
}

void FollowCamera::ShowAimer(int flag) {
  aimerShown_ = flag != 0;
  if (aimer_) QxSpriteShow(aimer_, flag ? 1 : 0);
}

void FollowCamera::SetYawLimit(float degrees) {
  yawLimit_ = degrees;
  yawOffset_ = 0.0f;
}

void FollowCamera::SetSwingTicks(int ticks) {
  if (ticks < 1) return;
  swingTicks_ = ticks;
  // The scale is the progress one tick adds: 30 ticks add 1/30 each.
  swingStepScale_ = 1.0f / static_cast<float>(ticks);
}

void FollowCamera::StartSwing(QxHandle objectNode, int nearFlag) {
  if (!cameraNode_ || !objectNode) return;
  swinging_ = true;
  float start[12];
  QxNodeGetMatrix(cameraNode_, start, 1);
  Mat33ToQuat(start, swingFromRotation_.data());
  swingFromPosition_ = {start[9], start[10], start[11]};

  float centre[3], forward[3] = {1, 0, 0};
  QxNodeGetWorldBox(objectNode, centre, nullptr, nullptr);
  QxNodeGetWorldFrame(objectNode, nullptr, forward, nullptr);
  const float turn = (nearFlag ? kFollowSwingNearTurn : kFollowSwingFarTurn) * kDegreesToRadians;
  // The node's forward is turned about the vertical axis, its height unchanged.
  const float view[3] = {forward[0] * std::cos(turn) - forward[1] * std::sin(turn),
                         forward[0] * std::sin(turn) + forward[1] * std::cos(turn), forward[2]};
  const float eye[3] = {centre[0] - kFollowSwingBack * view[0], centre[1] - kFollowSwingBack * view[1],
                        centre[2] - kFollowSwingBack * view[2]};
  // The end frame: the camera placed there looking along the turned view, read back.
  const float up[3] = {0, 0, 1};
  float end[12];
  QxNodeMatrixFromPlacement(cameraNode_, eye, view, up);
  QxNodeGetMatrix(cameraNode_, end, 1);
  // The node is only borrowed to build the end frame and is put back at once, so nothing moves
  // before StepSwing.
  QxNodeSetMatrix(cameraNode_, start, 0);
  Mat33ToQuat(end, swingToRotation_.data());
  swingToPosition_ = {end[9], end[10], end[11]};
  swingProgress_ = 0.0f;
}

int FollowCamera::StepSwing(int ticks) {
  if (!cameraNode_) return 1;
  float rotation[4];
  std::array<float, 3> position;
  int done = 0;
  if (swingProgress_ < 1.0f) {
    swingProgress_ += static_cast<float>(ticks) * swingStepScale_;
    // The ease starts fast and ends slow: progress 0.5 gives sqrt(sin(pi/4)), about 0.84.
    const float s = std::sqrt(std::sin(std::min(swingProgress_, 1.0f) * kFollowPi / 2));
    QuatSlerpClamped(swingFromRotation_.data(), swingToRotation_.data(), s, rotation);
    for (std::size_t i = 0; i < 3; ++i)
      position[i] = swingFromPosition_[i] + (swingToPosition_[i] - swingFromPosition_[i]) * s;
  } else {
    std::copy(swingToRotation_.begin(), swingToRotation_.end(), rotation);
    position = swingToPosition_;
    done = 1;
  }
  float matrix[12];
  QxQuaternionToMatrix(rotation, matrix);
  matrix[9] = position[0];
  matrix[10] = position[1];
  matrix[11] = position[2];
  QxNodeSetMatrix(cameraNode_, matrix, 0);
  KeepCameraMatrix();
  return done;
}

void FollowCamera::ReverseSwing() {
  std::swap(swingFromRotation_, swingToRotation_);
  std::swap(swingFromPosition_, swingToPosition_);
  // The swing starts over from the old end towards the old start.
  swingProgress_ = 0.0f;
}

void FollowCamera::RestoreMatrix() {
  if (!cameraNode_) return;
  // The kept matrix is the one from the last Update, PlaceAtTarget or swing step.
  QxNodeSetMatrix(cameraNode_, savedMatrix_.data(), 0);
  ReapplyView();
}

void FollowCamera::GetEyeAndDirection(float* eye, float* direction) const {
  for (std::size_t i = 0; i < 3; ++i) {
    if (eye) eye[i] = eye_[i];
    // The camera looks down its -z row: the negated view direction is that row.
    if (direction) direction[i] = savedMatrix_[6 + i];
  }
}

void FollowCamera::ScreenToWorld(int x, int y, float* point) const {
  // Pixels are taken on a 640 by 480 screen: (320, 240) maps to the near-plane centre, the eye
  // minus the z row times near, and (640, 240) lies halfWidth_ further along the x row.
  const float dx = static_cast<float>(x - 320) / 320.0f * halfWidth_;
  const float dy = static_cast<float>(240 - y) / 240.0f * halfHeight_;
  for (std::size_t i = 0; i < 3; ++i)
    point[i] = savedMatrix_[9 + i] - savedMatrix_[6 + i] * near_ + dy * savedMatrix_[3 + i] + dx * savedMatrix_[i];
}

float FollowCamera::GetLeaderAlpha() const {
  if (effectiveDistance_ > 20.0f) return 1.0f;
  if (effectiveDistance_ < 10.0f) return 0.5f;
  // An effective distance of 15 gives 0.75.
  return 0.5f + (effectiveDistance_ - 10.0f) * 0.05f;
}

}  // namespace game
