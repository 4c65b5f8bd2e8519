// The play camera in its least form: it keeps the scene manager's settings, owns a camera
// node and a viewport, and places the camera behind and above the followed node.
#include <cmath>

#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"
#include "game/flow/game_services.h"

namespace game {
namespace {

constexpr float kFollowDegreesToRadians = 3.14159265f / 180.0f;
// A handle that names no node: the viewport then shows no scene.
constexpr QxHandle kFollowNoCamera = 0xFFFFFFFFu;

}  // namespace

FollowCamera::FollowCamera() {
  QxNodeBegin(QX_NODE_CAMERA);
  cameraNode_ = QxNodeCreate(0);
}

FollowCamera::~FollowCamera() {
  if (viewport_) QxViewportDestroy(viewport_);
  if (cameraNode_) QxNodeDestroy(cameraNode_);
}

void FollowCamera::SetupView(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
  QxCameraSetFieldOfView(cameraNode_, aspect, fieldOfViewDegrees);
  QxCameraSetClipPlanes(cameraNode_, nearPlane, farPlane);
  if (!viewport_) viewport_ = QxViewportCreate(0, 0, 640, 480);
  EnableView(viewEnabled_ ? 1 : 0);
}

void FollowCamera::EnableView(int flag) {
  viewEnabled_ = flag != 0;
  if (viewport_) QxViewportSetCamera(viewport_, viewEnabled_ ? cameraNode_ : kFollowNoCamera);
}

void FollowCamera::Update(int /*immediate*/) {
  if (!followedNode) return;
  float target[3], forward[3];
  QxNodeGetWorldFrame(followedNode, target, forward, nullptr);
  const float heading = std::atan2(forward[1], forward[0]) + yawDegrees_ * kFollowDegreesToRadians + viewAngles[0];
  const float pitch = pitchDegrees_ * kFollowDegreesToRadians - viewAngles[1];
  const float eye[3] = {target[0] + distance_ * std::cos(pitch) * std::cos(heading),
                        target[1] + distance_ * std::cos(pitch) * std::sin(heading),
                        target[2] + distance_ * std::sin(pitch)};
  const float view[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
  const float up[3] = {0.0f, 0.0f, 1.0f};
  QxNodeMatrixFromPlacement(cameraNode_, eye, view, up);
}

void FollowCamera::PlaceAtTarget(float /*value*/) { Update(1); }

void FollowCamera::GetEyeAndDirection(float* eye, float* direction) const {
  float position[3] = {0, 0, 0}, forward[3] = {0, 0, 0};
  QxNodeGetWorldFrame(cameraNode_, position, forward, nullptr);
  for (int i = 0; i < 3; ++i) {
    if (eye) eye[i] = position[i];
    if (direction) direction[i] = -forward[i];
  }
}

}  // namespace game
