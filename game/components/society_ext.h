// The field's society: besides its members it holds the view camera node, a 3D-sound
// listener node that follows that camera, the scene cameras (read from "camera\fcamera.sc")
// and the set of scene lights from which creatures take the lights that cast their shadows.
//
// The scene cameras and lights are field-world components; this layer knows them only
// through the small interfaces below. The society makes its camera sets through a
// SceneCamerasMaker: the one the game object installs for the running game, or one given
// explicitly.
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/qx_scene.h"
#include "game/components/society.h"

namespace game {

// A set of scripted cameras played on the society's camera node, with damped follow and
// turn operations on the view camera. The view operations answer -1 and do nothing while the
// set has no view camera.
class CSceneCamerasBase : public CGCBase {
 public:
  virtual bool IsPlaying() const = 0;
  // Ends the camera being played; 1.
  virtual int Stop() = 0;

  virtual int CameraCount() const = 0;
  // Plays camera index, hung under a copy of parent when given; keep leaves the camera node
  // in the scene at the stop; previous is the view camera to restore outside a field
  // society; lookPoint (3 floats, may be null) is remembered. 0 when refused.
  virtual int PlayCamera(int index, QxNodeHandle parent, int keep, QxNodeHandle previous, const float* lookPoint) = 0;
  // A looping camera wraps at its end instead of stopping.
  virtual void SetLooping(int looping) = 0;
  // Moves the view camera by e^-damping of the way to the point.
  virtual int MoveToward(const float* point, float damping) = 0;
  // MoveToward a point placed by offset (x to the side, y along the facing, z up) from node,
  // facing along the node's forward direction or towards facingNode when given.
  virtual int FollowNode(QxNodeHandle node, float damping, const float* offset, QxNodeHandle facingNode) = 0;
  // Turns the view camera by e^-damping of the angle to the point.
  virtual int TurnToward(const float* point, float damping) = 0;
  // TurnToward the point a + t (b - a).
  virtual int TurnTowardBlend(QxNodeHandle a, QxNodeHandle b, float damping, float t) = 0;
  // TurnToward the node's position plus the offset.
  virtual int TurnTowardNode(QxNodeHandle node, float damping, const float* offset) = 0;
};

// A scene light as the society ranks it.
class CSceneLightBase : public CGCBase {
 public:
  // -1 when this light does not reach the point, 1 when it outranks other there (or there is
  // no other), 0 otherwise. A null point compares intensities alone.
  virtual int CompareAt(const CSceneLightBase* other, const float* point) const = 0;
  // The light node's world position, forward and up directions (each optional); 0 without
  // a light node.
  virtual int GetPlacement(float* position, float* direction, float* up) = 0;
};

// Makes the camera set of a camera path file.
class SceneCamerasMaker {
 public:
  virtual ~SceneCamerasMaker() = default;
  // The set read from path; a missing or damaged file gives what could be read of it.
  virtual std::unique_ptr<CSceneCamerasBase> Make(const char* path) const = 0;
};

// The maker that societies built without one of their own take (null removes it); it must
// outlive them. The running game installs the field world's.
void InstallSceneCamerasMaker(const SceneCamerasMaker* maker);
// The maker installed now; null when none is.
const SceneCamerasMaker* InstalledSceneCamerasMaker();

class CSocietyExt : public CSociety {
 public:
  static constexpr const char* kFieldCameraFile = "camera\\fcamera.sc";
  static constexpr int kDefaultShadowLightLimit = 3;

  // Stores the camera node, makes the scene cameras from the field's camera file with the
  // installed maker and attaches them as a member. Without an installed maker the society
  // says so in a developer trace and has no scene cameras.
  explicit CSocietyExt(QxNodeHandle cameraNode);
  // The same with the given maker, which must outlive the society.
  CSocietyExt(QxNodeHandle cameraNode, const SceneCamerasMaker& maker);
  // Deletes the cameras (they detach themselves), forgets the lights and lets every other
  // member go.
  ~CSocietyExt() override;

  // 1 exactly when the base removal succeeded.
  int RemoveMember(CGCBase* component) override;
  // Moves the 3D-sound listener to its node and commits it before the members' updates,
  // when the listener follows and has a node.
  int UpdateMembers(int ticks) override;

  // Replaces the scene cameras by a set read from path; 1. Without a maker the cameras are
  // only dropped, with a developer trace, and the result is 0.
  virtual int LoadCameras(const char* path);
  // A camera set read from path by the society's maker, not taken into use; null, with a
  // developer trace, without a maker.
  std::unique_ptr<CSceneCamerasBase> MakeCameras(const char* path) const;
  // Makes cameras the scene cameras and hands the previous set back to the caller, after
  // stopping the camera it was playing and detaching it. Null, with nothing changed, when
  // cameras is the set in use already (ownership then stays with the society).
  virtual std::unique_ptr<CSceneCamerasBase> SetCameras(std::unique_ptr<CSceneCamerasBase> cameras);
  // Makes node the camera of the current viewport and hangs the listener under it; the
  // previous node, or 0 when node is the one in force.
  virtual QxNodeHandle SetCameraNode(QxNodeHandle node);
  // 1 when the light joined the set, 0 when it was there already (or null).
  virtual int AddLight(CSceneLightBase* light);
  // The number of entries removed (0 or 1).
  virtual int RemoveLight(CSceneLightBase* light);
  // The lights that reach the position, strongest first, equal ranks in the order they were
  // added.
  virtual std::vector<CSceneLightBase*> CollectLights(const float* position) const;
  // The number of lights that cast creature shadows.
  virtual int GetIntValue() const { return shadowLightLimit_; }
  // Stores a limit of at least 0 and returns 1; 0 for a negative one.
  virtual int SetIntValue(int limit);

  QxNodeHandle CameraNode() const { return cameraNode_; }
  // The listener node (a group node) is set by the owner together with the follow flag.
  void SetListenerNode(QxNodeHandle node) { listenerNode_ = node; }
  QxNodeHandle ListenerNode() const { return listenerNode_; }
  CSceneCamerasBase* Cameras() const { return cameras_.get(); }
  const std::vector<CSceneLightBase*>& Lights() const { return lights_; }

 private:
  void AdoptCameras(std::unique_ptr<CSceneCamerasBase> cameras);

  const SceneCamerasMaker* maker_ = nullptr;
  std::unique_ptr<CSceneCamerasBase> cameras_;
  // Kept in the order the lights joined, so that equal ranks come out the same on every run.
  std::vector<CSceneLightBase*> lights_;
  QxNodeHandle cameraNode_ = 0;
  QxNodeHandle listenerNode_ = 0;
  int shadowLightLimit_ = kDefaultShadowLightLimit;
};

}  // namespace game
