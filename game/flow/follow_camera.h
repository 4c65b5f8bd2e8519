// The third-person camera of field play: it circles the party leader's node at a yaw the
// mouse turns and an elevation within [-15, 60] degrees, keeps a distance that depends on the
// elevation, pulls in where the field's walls stand between it and the leader, shows an aimer
// in the screen centre, and can swing smoothly to look at an object and back.
#pragma once

#include <array>

#include "engine/core/qx_core.h"

namespace game {

class MScene;
class SceneData;
class TerrainBoundary;

class FollowCamera {
 public:
  static constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
  static constexpr float kMinElevation = -15.0f * 3.14159265f / 180.0f;
  static constexpr float kMaxElevation = 60.0f * 3.14159265f / 180.0f;
  static constexpr float kDefaultLevelDistance = 85.0f;   // from the target at elevation 0
  static constexpr float kDefaultSensitivity = 2000.0f;  // mouse pixels per full turn
  static constexpr float kNoYawLimit = 180.0f;           // a yaw limit of this or more: none
  static constexpr int kDefaultSwingTicks = 30;
  static constexpr int kAimerX = 306, kAimerY = 226;
  // The mouse reference wraps to the other end when it leaves these ranges.
  static constexpr int kMouseMinX = 40, kMouseMaxX = 500;
  static constexpr int kMouseMinY = 40, kMouseMaxY = 400;

  // Reference (320, 240), sensitivity 2000, no yaw limit, the node turning with the camera,
  // swings of 30 ticks; the aimer sprite is built and shown. No camera node until SetupView.
  FollowCamera();
  // Destroys the aimer sprite and the camera node.
  ~FollowCamera();
  FollowCamera(const FollowCamera&) = delete;
  FollowCamera& operator=(const FollowCamera&) = delete;

  // Creates the camera node with that lens, binds it to viewport 0 and keeps the near distance
  // and the half extents of the view plane.
  void SetupView(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
  // Binds the camera to the viewport (0: the current one) and keeps it; ReapplyView binds it
  // again to the kept one.
  void EnableView(QxHandle viewport);
  void ReapplyView();

  // Keeps the follow radius, elevation angle and height offset, computes the target (the
  // radius ahead of the followed node) and turns the yaw so that the eye stands behind it. Without a followed node shows "Man Node ID Error!" and
  // changes nothing.
  void Follow(float radius, float elevationAngle, float heightOffset);
  // Puts the camera on the followed node's frame looking at it; distance `distance`, elevation 0.
  // A positive distance also becomes the level distance: the elevation's distance curve is
  // scaled to it.
  void PlaceAtTarget(float distance);
  // The per-frame step: pending turns, target, distance from the elevation, pull-in at the
  // boundary, camera placed at the eye looking at the target. Nothing without a camera or a
  // followed node.
  void Update();

  // Mouse input (ignored in swing mode and while the mouse is not the camera's): turns the
  // yaw by x moves and the elevation by y moves, keeping the pointer inside the wrap ranges.
  void OnMouseMove(int x, int y);
  // Whether mouse moves turn the camera (the cursor modes switch it).
  void EnableMouse(int flag) { mouseEnabled_ = flag != 0; }
  // Leaves swing mode and takes the engine's mouse position as the reference.
  void ResetMouse();
  void SetMouseSensitivity(float pixelsPerTurn);
  // The elevation of the eye above the target, held within [kMinElevation, kMaxElevation].
  void SetElevation(float radians);
  void ShowAimer(int flag);
  // Limits the accumulated mouse yaw to [-degrees, degrees] (180 or more: no limit) and
  // clears it.
  void SetYawLimit(float degrees);

  // The swing to look at a scene object (its node's world box and frame) and back.
  void SetSwingTicks(int ticks);
  void StartSwing(QxHandle objectNode, int nearFlag);
  // 1 when the swing has arrived (the camera then stands at the end), else 0.
  int StepSwing(int ticks);
  void ReverseSwing();
  // Puts the matrix kept by the last Update or swing step back on the camera and rebinds it.
  void RestoreMatrix();

  // The last eye and the negated view direction (3 floats each; either may be null).
  void GetEyeAndDirection(float* eye, float* direction) const;
  // The point of the near plane under screen pixel (x, y).
  void ScreenToWorld(int x, int y, float* point) const;
  // 1.0 beyond 20 units from the leader, 0.5 within 10, linear between: the leader fades
  // when the camera comes close.
  float GetLeaderAlpha() const;

  QxHandle CameraNode() const { return cameraNode_; }
  QxHandle Viewport() const { return viewport_; }
  float Yaw() const { return yaw_; }
  float Elevation() const { return elevation_; }
  float Distance() const { return distance_; }
  float LevelDistance() const { return levelDistance_; }
  float Sensitivity() const { return sensitivity_; }
  float EffectiveDistance() const { return effectiveDistance_; }
  const std::array<float, 3>& Target() const { return target_; }
  int MouseReferenceX() const { return referenceX_; }
  int MouseReferenceY() const { return referenceY_; }
  bool InSwing() const { return swinging_; }
  bool AimerShown() const { return aimerShown_; }
  QxHandle AimerSprite() const { return aimer_; }

  // ---- Set by the scene manager and the stage set-up ----
  QxHandle followedNode = 0;
  std::array<float, 2> viewAngles{};  // radians: the heading base offset and the follow elevation angle
  int setUp = 0;
  SceneData* sceneData = nullptr;
  MScene* sceneManager = nullptr;
  int target = 0;  // the scene's terrain
  const TerrainBoundary* boundary = nullptr;  // the field's walls; none: no pull-in
  // ---- Set by the leader kind ----
  float leaderDistance = 180.0f;  // setting the camera on the leader stands it back 0.7 of this
  int turnFollowedNode = 1;       // the followed node turns with mouse yaw

 private:
  void ComputeTarget();
  void KeepCameraMatrix();

  QxHandle cameraNode_ = 0;
  QxHandle viewport_ = 0;
  QxHandle aimer_ = 0;
  bool aimerShown_ = false;
  bool mouseEnabled_ = true;

  std::array<float, 3> target_{};
  float heading_ = 0.0f;
  float yaw_ = 0.0f;
  float pendingYaw_ = 0.0f;
  bool yawPending_ = false;
  float elevation_ = 0.0f;
  float radius_ = 0.0f, heightOffset_ = 0.0f;
  float distance_ = 0.0f, effectiveDistance_ = 0.0f;
  float levelDistance_ = kDefaultLevelDistance;

  int referenceX_ = 320, referenceY_ = 240;
  float sensitivity_ = kDefaultSensitivity;
  float yawOffset_ = 0.0f, yawLimit_ = kNoYawLimit;

  float near_ = 1.0f, halfWidth_ = 0.0f, halfHeight_ = 0.0f;

  bool swinging_ = false;
  std::array<float, 4> swingFromRotation_{}, swingToRotation_{};
  std::array<float, 3> swingFromPosition_{}, swingToPosition_{};
  float swingProgress_ = 0.0f;
  int swingTicks_ = kDefaultSwingTicks;
  float swingStepScale_ = 1.0f / kDefaultSwingTicks;

  std::array<float, 12> savedMatrix_{};
  std::array<float, 3> eye_{};
};

}  // namespace game
