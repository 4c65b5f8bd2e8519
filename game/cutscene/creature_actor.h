// The creature actor: a mixed creature body driven by poses, a pose speed and the ground.
#pragma once

#include <memory>
#include <optional>

#include "engine/scene/qx_scene.h"
#include "game/components/mix_creature.h"
#include "game/cutscene/actor_types.h"
#include "game/cutscene/scene_actor.h"

namespace game {

// A pose: an action of the body, all of it (first frame -1) or the frames first..last from
// the action's start, with the play mode, the start flags and the reverse (root motion) flag.
struct ScenePose {
  int action = 0;
  int first = -1;
  int last = -1;
  int mode = 1;
  int flags = CGCBMixCreature::kStartNow;
  int reverse = 0;
};

class SCreature : public SVisual {
 public:
  SCreature(const char* model, int flags, const char* directory);
  ~SCreature() override;

  int GetType() const override { return kActorCreature; }
  // The start state: opaque, solid, no pause holder, action 0 looping, identity matrix,
  // visible, shadow on.
  void Rewind() override;
  // 1 while a pause holder is set; else one pose-speed step and 0.
  int Update(int ticks) override;
  void SetVisible(int visible) override;
  void Translate(float x, float y, float z, int mode) override;
  void SetPosition(float x, float y, float z) override;
  void SetAlpha(float alpha) override;
  void SetFillMode(int mode) override;
  int Pick(QxHandle viewport, int x, int y) override;
  QxNodeHandle GetNode() const override { return body_->BaseNode(); }

  // 0 when the engine put the root on the terrain (on ground), else -1.
  int SnapToGround(QxTerrainHandle terrain, float offset, int tilt);
  // Keeps the references and tries the root at the ground mesh's vertices (the terrain
  // probe); on ground when one snap succeeded. 0 then, else -1.
  int PlaceOnGround(QxNodeHandle groundMesh, QxTerrainHandle terrain, float offset, int tilt);
  void SetGroundFollow(int follow) { groundFollow_ = follow; }
  // Snaps again on the kept terrain: 0 when placed, -1 otherwise or without terrain.
  int ResnapToGround(float offset, int tilt);
  void SetPauseHolder(int holder) { pauseHolder_ = holder; }
  // 0 one step per tick, s > 0 s steps per tick, s < 0 one step every -s + 1 ticks.
  void SetPoseSpeed(int speed);
  // 0, or -2 when the body refuses the pose. With a next pose, that one starts once this
  // one's action is done.
  int ChangePose(const ScenePose& pose, const ScenePose* next);
  void EnableShadow(int on) { body_->EnableShadow(on); }

  CGCBMixCreature& Body() { return *body_; }
  int OnGround() const { return onGround_; }
  int GroundFollow() const { return groundFollow_; }
  int PauseHolder() const { return pauseHolder_; }
  const ScenePose& CurrentPose() const { return currentPose_; }

 private:
  void PoseStep();
  void SnapIfFollowing();

  std::unique_ptr<CGCBMixCreature> body_;
  int poseSpeed_ = 0;
  int poseCountdown_ = 0;
  int pauseHolder_ = 0;
  std::optional<ScenePose> nextPose_;
  ScenePose currentPose_;
  QxTerrainHandle terrain_ = 0;
  float groundOffset_ = 0.0f;
  int groundTilt_ = 0;
  int onGround_ = 0;
  int groundFollow_ = 0;
};

// Tries the node 1000 units above each vertex of the mesh's triangles in turn, snapping it
// onto the terrain, until a snap succeeds: 0 then, -1 when none does. The node's matrix is
// restored either way.
int ProbeTerrainUnderMesh(QxNodeHandle node, QxNodeHandle mesh, QxTerrainHandle terrain, float offset, int tilt);

}  // namespace game
