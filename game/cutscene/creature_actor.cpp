/*
 * The scene's creature actor owns a CGCBMixCreature body and drives it. Update runs pose steps at
 * a rate set by the pose speed. Each step moves to a queued next pose once the body reports its
 * action done, then ticks the body. Moves re-snap the node to the remembered terrain while ground
 * following holds. ProbeTerrainUnderMesh tests the vertices of a ground mesh against that terrain.
 */
#include "game/cutscene/creature_actor.h"

#include <algorithm>

#include "engine/math/qx_math.h"

namespace game {

SCreature::SCreature(const char* model, int flags, const char* directory)
    : body_(std::make_unique<CGCBMixCreature>(model, flags, directory)) {
  // Rewinding at construction puts alpha, fill mode, pose, matrix, visibility and shadow into
  // their starting state.
  Rewind();
}

SCreature::~SCreature() = default;

void SCreature::Rewind() {
  SetAlpha(1.0f);
  SetFillMode(0);
  pauseHolder_ = 0;
  ChangePose(ScenePose{}, nullptr);
  float identity[12];
  QxMatrixIdentity(identity);
  SetMatrix(identity, 0);
  SetVisible(1);
  EnableShadow(1);
}

int SCreature::Update(int) {
  // A nonzero pauseHolder_ freezes the pose, and Update reports 1.
  if (pauseHolder_) return 1;
  // Speed n > 0 runs n steps per update and 0 runs one. A negative speed -k runs one step every k
  // + 1 updates: with -2 the countdown goes 2, 1, 0, and the third update steps and resets it to
  // 2.
  if (poseSpeed_ > 0) {
    for (int i = 0; i < poseSpeed_; ++i) PoseStep();
  } else if (poseSpeed_ == 0) {
    PoseStep();
  } else if (poseCountdown_ > 0) {
    --poseCountdown_;
  } else {
    poseCountdown_ = -poseSpeed_;
    PoseStep();
  }
  return 0;
}

void SCreature::PoseStep() {
  // The next pose is copied before use because ChangePose clears nextPose_, which would otherwise
  // destroy the object it was reading.
  if (nextPose_ && body_->IsActionDone()) {
    const ScenePose next = *nextPose_;
    ChangePose(next, nullptr);
  }
  body_->Tick();
}

void SCreature::SetPoseSpeed(int speed) {
  poseSpeed_ = speed;
  poseCountdown_ = speed < 0 ? -speed : 0;
}

int SCreature::ChangePose(const ScenePose& pose, const ScenePose* next) {
  const int playFlags = pose.mode | pose.flags | (pose.reverse ? 0x1000 : 0x2000);
  int played = 0;
  // A first frame of -1 plays the whole action. Otherwise the frames are offset from the action's
  // first frame: start 40 with first 2 and last 5 plays 4 frames, 42..45.
  if (pose.first == -1) {
    played = body_->PlayActionFlags(pose.action, playFlags);
  } else if (const McbModelData* model = body_->Model();
             model && pose.action >= 0 && static_cast<std::size_t>(pose.action) < model->Tables().actions.size()) {
    const int start = model->Tables().actions[static_cast<std::size_t>(pose.action)].first;
    played = body_->SetFrameRange(pose.last - pose.first + 1, start + pose.first, start + pose.last, 0, 0, 0,
                                  pose.mode);
    if (played) body_->SetActionListener(pose.reverse, 1);
  }
  // On failure, the current and next poses keep their old values.
  if (!played) return -2;
  currentPose_ = pose;
  if (next)
    nextPose_ = *next;
  else
    nextPose_.reset();
  return 0;
}

void SCreature::SetVisible(int visible) {
  body_->Show(visible);
  visible_ = visible;
}

void SCreature::SnapIfFollowing() {
  // Snapping happens only while following is on and the last snap or placement succeeded.
  if (groundFollow_ && onGround_) QxNodeSnapToTerrain(GetNode(), terrain_, groundOffset_, groundTilt_);
}

void SCreature::Translate(float x, float y, float z, int mode) {
  // The base move happens first; the snap then adjusts the position just set.
  SVisual::Translate(x, y, z, mode);
  SnapIfFollowing();
}

void SCreature::SetPosition(float x, float y, float z) {
  SVisual::SetPosition(x, y, z);
  SnapIfFollowing();
}

void SCreature::SetAlpha(float alpha) {
  body_->SetTransparency(alpha);
  alpha_ = alpha;
}

void SCreature::SetFillMode(int mode) { body_->SetPartsFillMode(mode); }

int SCreature::Pick(QxHandle viewport, int x, int y) {
  std::vector<QxNodeHandle> parts;
  // Every part node of the body is offered to the pick.
  body_->CollectPartNodes(parts, 0);
  return QxViewportPickNode(viewport, parts.data(), static_cast<int>(parts.size()), 0, x, y, nullptr, nullptr,
                            nullptr, nullptr);
}

int SCreature::SnapToGround(QxTerrainHandle terrain, float offset, int tilt) {
  terrain_ = terrain;
  groundOffset_ = offset;
  groundTilt_ = tilt;
  // The terrain, offset and tilt are kept even when the snap fails, so later re-snaps use them;
  // onGround_ records the outcome.
  onGround_ = QxNodeSnapToTerrain(GetNode(), terrain, offset, tilt) == kQxMoveDone ? 1 : 0;
  return onGround_ ? 0 : -1;
}

int SCreature::PlaceOnGround(QxNodeHandle groundMesh, QxTerrainHandle terrain, float offset, int tilt) {
  terrain_ = terrain;
  groundOffset_ = offset;
  groundTilt_ = tilt;
  onGround_ = ProbeTerrainUnderMesh(GetNode(), groundMesh, terrain, offset, tilt) == 0 ? 1 : 0;
  return onGround_ ? 0 : -1;
}

int SCreature::ResnapToGround(float offset, int tilt) {
  // Without a terrain from an earlier snap or placement, nothing is tried.
  if (!terrain_) return -1;
  return SnapToGround(terrain_, offset, tilt);
}

// Returns 0 as soon as any triangle vertex of the mesh snaps onto the terrain, else -1. The node's
// matrix read at the start is written back in every case.
int ProbeTerrainUnderMesh(QxNodeHandle node, QxNodeHandle mesh, QxTerrainHandle terrain, float offset, int tilt) {
  int faceCount = 0;
  const std::int32_t* faces = QxMeshGetFaces(mesh, &faceCount);
  int perFrame = 0;
  const float* vertices = QxMeshGetVertices(mesh, &perFrame, nullptr, nullptr);
  // A mesh without face or vertex data fails (-1) before the node is touched.
  if (!faces || !vertices) return -1;
  float saved[12];
  QxNodeGetMatrix(node, saved, 1);
  float meshWorld[12];
  QxNodeGetMatrix(mesh, meshWorld, 2);
  int result = -1;
  const std::int32_t* record = faces;
  for (int face = 0; face < faceCount && result != 0; ++face) {
    if (record[0] != kQxPrimitiveTriangle) {
      // A record that is not a triangle spans 3 + 2 * record[2] ints, so a count of 4 skips 11.
      record += 3 + 2 * record[2];
      continue;
    }
    for (int corner = 0; corner < 3 && result != 0; ++corner) {
      const int index = record[3 + corner];
      // Vertex indices outside the mesh's per-frame count are passed over.
      if (index < 0 || index >= perFrame) continue;
      const float* p = vertices + static_cast<std::size_t>(index) * kQxVertexFloats;
      float probe[12];
      // The node keeps its own 3x3 rotation; only the position row changes.
      std::copy(saved, saved + 9, probe);
      for (int axis = 0; axis < 3; ++axis)
        probe[9 + axis] = p[0] * meshWorld[axis] + p[1] * meshWorld[3 + axis] + p[2] * meshWorld[6 + axis] +
                          meshWorld[9 + axis];
      // The snap starts from 1000 units along the third axis beyond the vertex.
      probe[11] += 1000.0f;
      QxNodeSetMatrix(node, probe, 0);
      if (QxNodeSnapToTerrain(node, terrain, offset, tilt) == kQxMoveDone) result = 0;
    }
    // A triangle record is 6 ints: three header ints, then the three indices read above.
    record += 6;
  }
  QxNodeSetMatrix(node, saved, 0);
  return result;
}

}  // namespace game
