// The fighter's move camera: which camera a move shows, how it is placed when the move
// starts, and how the view camera follows and turns each frame while the move runs.
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/qx_core.h"
#include "game/components/pelthorn.h"
#include "platform/random.h"

namespace game {

namespace {

// This kind is drawn, not played: ChooseMoveCamera picks a kind from 5 to 12 that differs from the
// last one played.
constexpr int kPelthornRandomCameraKind = 15;
// The only kind that still plays when the camera is suppressed. Its cameras come from a file named
// after the move.
constexpr int kPelthornCameraFileKind = 4;
constexpr const char* kPelthornCameraFolder = "camera";
constexpr const char* kPelthornTopPart = "_top";

// A draw of 0 .. count-1 from the C-runtime generator.
int pelthornDraw(int count) { return platform::rand() * count / 32768; }

struct PelthornRoot {
  float position[3] = {};
  float facing[3] = {0.0f, -1.0f, 0.0f};
};

// The third transform output isn't requested.
PelthornRoot pelthornRootOf(IBsCreature& creature) {
  PelthornRoot root;
  creature.GetRootTransform(root.position, root.facing, nullptr);
  return root;
}

// A null node is skipped.
void pelthornPlaceCamera(QxNodeHandle node, float x, float y, float z, const float* direction) {
  const float position[3] = {x, y, z};
  if (node) QxNodeMatrixFromPlacement(node, position, direction, nullptr);
}

}  // namespace

// Null when the creature has no field society.
CSceneCamerasBase* CMPelthorn::sceneCameras() const {
  CSocietyExt* field = fieldSociety();
  return field ? field->Cameras() : nullptr;
}

int CMPelthorn::ChooseMoveCamera(int suppress) {
  if (!Society() || !running_) return 0;
  const int kind = currentTable()[static_cast<std::size_t>(moveIndex_)].CameraKind();
  // When suppressed, every kind but the file kind plays kind 0, which places nothing.
  if (suppress && kind != kPelthornCameraFileKind) return PlayMoveCamera(0);
  if (kind == kPelthornRandomCameraKind) {
    int drawn = 0;
    // 5 plus a draw of 0..7, drawn again until it differs from lastCameraKind_.
    do drawn = 5 + pelthornDraw(8);
    while (drawn == lastCameraKind_);
    return PlayMoveCamera(drawn);
  }
  return PlayMoveCamera(kind);
}

int CMPelthorn::PlayMoveCamera(int kind) {
  // Kind and follow mode are set before the society check, so even a refused call clears
  // following. The high nibble of followMode_ picks how updateMoveCamera moves the camera, and the
  // low nibble picks how it turns it.
  lastCameraKind_ = kind;
  followMode_ = 0;
  if (!Society()) return 0;
  const QxNodeHandle view = fieldSociety() ? fieldSociety()->CameraNode() : 0;
  const PelthornRoot self = pelthornRootOf(*this);
  const bool facingAway = self.facing[1] > 0.0f;
  const auto follow = [this](int mode, float followDamping, float turnDamping) {
    followMode_ = mode;
    followDamping_ = followDamping;
    turnDamping_ = turnDamping;
  };
  switch (kind) {
    case 0:
      return 1;
    case 1:
    case 2: {
      CSceneCamerasBase* cameras = sceneCameras();
      if (!cameras) return 1;
      // Kind 1 draws scene camera 10..12 and kind 2 draws camera 7..9.
      const int index = (kind == 1 ? 10 : 7) + pelthornDraw(3);
      if (kind == 1) {
        // Between the two fighters, on the ground.
        const PelthornRoot other = target_ ? pelthornRootOf(*target_) : self;
        const float look[3] = {(self.position[0] + other.position[0]) * 0.5f,
                               (self.position[1] + other.position[1]) * 0.5f, 0.0f};
        cameras->PlayCamera(index, 0, 0, 0, look);
      } else {
        cameras->PlayCamera(index, BaseNode(), 0, 0, nullptr);
      }
      cameras->SetLooping(1);
      return 1;
    }
    case kPelthornCameraFileKind:
      return playMoveCameraFile();
    case 5: {
      if (!target_) return 1;
      const PelthornRoot other = pelthornRootOf(*target_);
      // 80 units behind the target along its facing, then 50 more away from x = 0: a target at x
      // 10 facing +x gives -70, then -120. After that the camera only turns (mode 3).
      float x = other.position[0] - 80.0f * other.facing[0];
      x += x >= 0.0f ? 50.0f : -50.0f;
      pelthornPlaceCamera(QxViewportGetCamera(0), x, other.position[1] - 80.0f * other.facing[1], 30.0f, other.facing);
      follow(0x03, followDamping_, 2.0f);
      return 1;
    }
    case 6: {
      if (!target_) return 1;
      // 90 units behind the fighter and 20 toward -x. It follows with position mode 2 and turn
      // mode 1.
      pelthornPlaceCamera(view, self.position[0] - 90.0f * self.facing[0] - 20.0f,
                      self.position[1] - 90.0f * self.facing[1], 20.0f, self.facing);
      follow(0x21, 3.0f, 2.0f);
      return 1;
    }
    case 7: {
      const float along[3] = {-1.0f, facingAway ? -1.0f : 1.0f, -0.1f};
      // A fixed world point on the side the fighter faces; only turning follows.
      pelthornPlaceCamera(QxViewportGetCamera(0), 190.0f, facingAway ? 120.0f : -120.0f, 100.0f, along);
      follow(0x02, followDamping_, 2.0f);
      return 1;
    }
    case 8: {
      if (!target_) return 1;
      const PelthornRoot other = pelthornRootOf(*target_);
      const float distance = std::hypot(other.position[0] - self.position[0], other.position[1] - self.position[1]);
      // Distances under 100 add no height. At a distance of 150 the eye is 170 above the fighter
      // and the follow point 525 above.
      const float far = distance >= 100.0f ? distance : 0.0f;
      const float eye[3] = {self.position[0] + 20.0f, self.position[1] + (self.facing[1] >= 0.0f ? -40.0f : 40.0f),
                            self.position[2] + 20.0f + far};
      const float look[3] = {other.position[0] - eye[0], other.position[1] - eye[1], other.position[2] + 20.0f - eye[2]};
      pelthornPlaceCamera(view, eye[0], eye[1], eye[2], look);
      followPoint_[0] = 0.0f;
      followPoint_[1] = 0.0f;
      followPoint_[2] = self.position[2] + 300.0f + 1.5f * far;
      follow(0x33, 4.0f, 0.0f);
      return 1;
    }
    case 9:
    case 11: {
      const bool facingNear = self.facing[1] < 0.0f;
      const float along[3] = {0.0f, facingNear ? -1.0f : 1.0f, 0.0f};
      // On the x = 0 line, 200 units out on the side the fighter faces.
      pelthornPlaceCamera(view, 0.0f, facingNear ? 200.0f : -200.0f, 30.0f, along);
      followPoint_[0] = -100.0f;
      followPoint_[1] = facingNear ? 120.0f : -120.0f;
      followPoint_[2] = 60.0f;
      // Kind 9 turns toward the fighter's own top and kind 11 toward the target.
      follow(kind == 9 ? 0x32 : 0x31, 2.0f, 1.0f);
      return 1;
    }
    case 10:
      // No placement: the camera moves to the side of the two fighters and turns toward the
      // target.
      follow(0x43, 3.0f, 1.0f);
      return 1;
    case 12: {
      if (!target_) return 1;
      // The side is chosen by the sign of the target's x.
      const bool targetRight = pelthornRootOf(*target_).position[0] > 0.0f;
      const float along[3] = {targetRight ? 1.0f : -1.0f, 0.0f, 0.0f};
      pelthornPlaceCamera(view, targetRight ? -160.0f : 160.0f, 140.0f, 30.0f, along);
      followPoint_[0] = targetRight ? -100.0f : 100.0f;
      followPoint_[1] = self.facing[1] < 0.0f ? -180.0f : 180.0f;
      followPoint_[2] = 60.0f;
      follow(0x32, 2.0f, 1.0f);
      return 1;
    }
    default:
      return 0;
  }
}

int CMPelthorn::playMoveCameraFile() {
  CSocietyExt* field = fieldSociety();
  if (!field || !running_) return 0;
  const std::string& model = ModelName();
  char file[64];
  // The move id, padded to two digits, names the file: model "abc.x" and id 7 give
  // camera\abcf07.sc.
  std::snprintf(file, sizeof file, "f%02d.sc", currentTable()[static_cast<std::size_t>(moveIndex_)].id);
  const std::string path = std::string(kPelthornCameraFolder) + "\\" + model.substr(0, model.find('.')) + file;
  std::unique_ptr<CSceneCamerasBase> cameras = field->MakeCameras(path.c_str());
  if (!cameras) return 0;
  CSceneCamerasBase* moveCameras = cameras.get();
  std::unique_ptr<CSceneCamerasBase> previous = field->SetCameras(std::move(cameras));
  // A second camera file in one move replaces the first; the society's own set stays aside.
  if (!setAsideCameras_) setAsideCameras_ = std::move(previous);
  // An empty file still counts as played, with its set already installed.
  if (moveCameras->CameraCount() <= 0) return 1;
  const int index = pelthornDraw(moveCameras->CameraCount());
  const PelthornRoot self = pelthornRootOf(*this);
  QxNodeHandle parent = 0;
  if (self.facing[1] > 0.0f) {
    // The file's cameras are made for a fighter facing -y; facing the other way they play
    // relative to a node turned with the fighter, on the x = 0 line.
    if (!helperNode_) {
      // The helper node is made once and reused, and placed again on each call.
      QxNodeBegin(QX_NODE_BOX);
      helperNode_ = QxNodeCreate(0);
    }
    pelthornPlaceCamera(helperNode_, 0.0f, self.position[1], self.position[2], self.facing);
    parent = helperNode_;
  }
  moveCameras->PlayCamera(index, parent, 0, 0, nullptr);
  return 1;
}

// Called from EndMove. Stops whatever cameras are installed and puts the society's own set back.
void CMPelthorn::restoreSceneCameras() {
  if (!setAsideCameras_) return;
  CSocietyExt* field = fieldSociety();
  if (!field) {
    // The creature left the society during the move: the set aside has nowhere to go back.
    setAsideCameras_.reset();
    return;
  }
  if (CSceneCamerasBase* moveCameras = field->Cameras()) moveCameras->Stop();
  field->SetCameras(std::move(setAsideCameras_)).reset();  // the move's cameras are deleted
}

void CMPelthorn::updateMoveCamera() {
  // Runs each frame, but only while a move runs and scene cameras exist.
  CSceneCamerasBase* cameras = running_ ? sceneCameras() : nullptr;
  if (!cameras) return;
  const QxNodeHandle root = BaseNode();
  const QxNodeHandle top = FindPart(kPelthornTopPart);
  const QxNodeHandle other = targetRoot();
  const QxNodeHandle otherTop = target_ ? target_->FindPart(kPelthornTopPart) : 0;
  // midpoint dereferences target_, and each branch that calls it checks target_ first.
  const auto midpoint = [&](float z) {
    const PelthornRoot a = pelthornRootOf(*this);
    const PelthornRoot b = pelthornRootOf(*target_);
    return std::array<float, 3>{(a.position[0] + b.position[0]) * 0.5f, (a.position[1] + b.position[1]) * 0.5f, z};
  };

  switch (followMode_ >> 4 & 0xF) {
    case 1:
      if (target_) {
        const float offset[3] = {0.0f, -90.0f, 20.0f};
        cameras->FollowNode(other, 2.0f, offset, 0);
      }
      break;
    case 2: {
      // The x offset is 40 only when there is a target. The z offset is -20 below the top part or
      // 20 above the root.
      const float offset[3] = {target_ ? 40.0f : 0.0f, -50.0f, top ? -20.0f : 20.0f};
      cameras->FollowNode(top ? top : root, followDamping_, offset, other);
      break;
    }
    case 3:
      cameras->MoveToward(followPoint_, followDamping_);
      break;
    case 4: {
      if (!target_) break;
      // Off to the side of the two fighters, farther the farther apart they stand.
      const PelthornRoot a = pelthornRootOf(*this);
      const PelthornRoot b = pelthornRootOf(*target_);
      const float dx = b.position[0] - a.position[0], dy = b.position[1] - a.position[1];
      const float distance = std::hypot(dx, dy);
      // A zero distance would divide by zero below.
      if (distance <= 0.0f) break;
      // The offset (-dy, dx) * reach is 1.8 * (distance + 30) long. Fighters 100 apart put the
      // camera 234 units out from their midpoint, across the line between them.
      const float reach = 1.8f * (distance + 30.0f) / distance;
      std::array<float, 3> point = midpoint(20.0f);
      point[0] -= dy * reach;
      point[1] += dx * reach;
      cameras->MoveToward(point.data(), followDamping_);
      break;
    }
    default:
      break;
  }

  // With no top part the camera turns toward a point 20 above the node.
  const float above[3] = {0.0f, 0.0f, 20.0f};
  switch (followMode_ & 0xF) {
    case 1:
      if (!target_) break;
      // The target's top is weighted 0.4 against the fighter's root here, and 0.5 in the other
      // modes.
      if (otherTop)
        cameras->TurnTowardBlend(otherTop, root, turnDamping_, 0.4f);
      else
        cameras->TurnTowardNode(other, turnDamping_, above);
      break;
    case 2:
      if (top)
        cameras->TurnTowardBlend(top, root, turnDamping_, 0.5f);
      else
        cameras->TurnTowardNode(root, turnDamping_, above);
      break;
    case 3:
      if (!target_) break;
      if (otherTop) {
        cameras->TurnTowardBlend(otherTop, root, turnDamping_, 0.5f);
      } else {
        const std::array<float, 3> point = midpoint(20.0f);
        cameras->TurnToward(point.data(), turnDamping_);
      }
      break;
    default:
      break;
  }
}

}  // namespace game
