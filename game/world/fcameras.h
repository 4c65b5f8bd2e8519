// The scene cameras: plays the scripted cameras of a camera path file on engine nodes made
// for the purpose (camera, target and parent pivots), and offers damped follow and turn
// operations and a straight glide on the view camera, which the sword-fighting creature uses
// during its moves.
//
// The view camera is the field society's camera node while the component belongs to such a
// society, else the camera node being played.
#pragma once

#include <array>
#include <memory>

#include "engine/scene/qx_scene.h"
#include "game/components/society_ext.h"
#include "game/world/camera_path_file.h"

namespace game {

class CFCameras : public CSceneCamerasBase {
 public:
  // Reads the camera path file; nothing plays.
  explicit CFCameras(const char* fileName);
  // Stops the camera being played.
  ~CFCameras() override;

  // While playing: stops (0) a camera that is not looping once it has reached its last frame,
  // else steps one frame per tick (a non-positive value is stepped once as it is); 1 when
  // every step returned 1.
  int Update(int ticks) override;
  bool IsPlaying() const override { return playing_ != 0; }

  // Plays camera index, hung under a copy of parent when given. keep leaves the camera node in
  // the scene at the stop; previous is the view camera to restore outside a field society;
  // lookPoint (3 floats) is remembered. 0 for an index outside the set or a camera the file
  // left out, or with neither keep nor previous outside a society.
  int PlayCamera(int index, QxNodeHandle parent, int keep, QxNodeHandle previous, const float* lookPoint) override;
  int Stop() override;
  // Puts the camera, target and pivots at the camera's start values.
  virtual void SetupCameraNodes();
  // Moves on by step frames: pivots step incrementally along their tracks, the camera and the
  // target are placed from theirs, then the camera is aimed, rolled and zoomed; 1.
  virtual int PlayFrame(float step);

  // Straight camera glide of node (0: the view camera) to the destination, turning towards
  // lookPoint, over frames steps. Mode 0 turns by a fixed angle per step, mode 1 keeps aiming
  // at the look point. 0 when refused.
  virtual int StartGlide(QxNodeHandle node, const float* destination, const float* lookPoint, int frames, int mode);
  // One glide step scaled by scale; 1 when arrived (or nothing glides), 0 while moving.
  virtual int StepGlide(float scale);
  // Puts the glided camera back where the glide started; 1.
  virtual int RestorePlacement();

  // Moves the view camera by e^-damping of the way to the point; 1 while the step is at least
  // sqrt(0.1) long, 0 when shorter or without a point, -1 without a view camera.
  int MoveToward(const float* point, float damping) override;
  // MoveToward a point placed by offset (x to the side, y along the facing, z up) from node,
  // facing along the node's forward direction or towards facingNode when given.
  int FollowNode(QxNodeHandle node, float damping, const float* offset, QxNodeHandle facingNode) override;
  // Turns the view camera by e^-damping of the angle to the point, then levels its roll; -1
  // without a view camera or for a point within 0.1 of it, 0 for a turn below 0.00001 degrees.
  int TurnToward(const float* point, float damping) override;
  int TurnTowardBlend(QxNodeHandle a, QxNodeHandle b, float damping, float t) override;
  int TurnTowardNode(QxNodeHandle node, float damping, const float* offset) override;

  void SetLooping(int looping) override { looping_ = looping; }
  int CameraCount() const override { return file_->Count(); }
  const CCameraPathFile& File() const { return *file_; }
  int CurrentCamera() const { return current_; }
  float Frame() const { return frame_; }
  int Length() const { return length_; }
  QxNodeHandle CameraNode() const { return cameraNode_; }
  QxNodeHandle TargetNode() const { return targetNode_; }
  QxNodeHandle PivotNode(int entry) const { return entry >= 1 && entry <= 2 ? pivots_[entry - 1] : 0; }
  bool HasLookPoint() const { return lookPointSet_ != 0; }
  QxNodeHandle ViewCamera() const;

 private:
  const CameraPathRecord& Record() const { return *file_->Camera(current_); }
  void PlacePivots(float f, float previous);
  void AimCamera();
  void DestroyPlayNodes();

  std::unique_ptr<CCameraPathFile> file_;
  int current_ = 0;
  int playing_ = 0;
  int looping_ = 0;
  float frame_ = 0.0f;
  int length_ = 0;
  int keep_ = 0;
  int lookPointSet_ = 0;
  std::array<float, 3> lookPoint_{};
  int pivotCount_ = 0;
  QxNodeHandle baseNode_ = 0;
  std::array<QxNodeHandle, 2> pivots_{};
  QxNodeHandle cameraNode_ = 0;
  QxNodeHandle targetNode_ = 0;
  QxNodeHandle previousCamera_ = 0;

  QxNodeHandle glideNode_ = 0;
  int glideMode_ = 0;
  std::array<float, 3> glideDestination_{};
  std::array<float, 3> glideLookPoint_{};
  std::array<float, 3> glideStep_{};
  std::array<float, 3> glideAxis_{};
  float glideAngle_ = 0.0f;
  std::array<float, 12> glideStart_{};
};

// Makes CFCameras: the maker the running game installs for its societies.
const SceneCamerasMaker& FieldSceneCamerasMaker();

}  // namespace game
