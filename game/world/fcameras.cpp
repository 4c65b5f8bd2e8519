/*
 * Plays the scripted cameras of a camera path file, and also moves and turns the view camera
 * directly. PlayCamera builds a node tree for one record: an optional copy of the given parent, up
 * to two pivots under it, and a camera and a target, each hung under its parent pivot or the base.
 * It then shows the camera through the society or viewport 0. Update steps PlayFrame once per
 * tick; PlayFrame moves the pivots incrementally and places camera and target from interpolated
 * keys. Stop gives back the previous camera and destroys the tree, while the glide, move and turn
 * operations act on ViewCamera's node apart from playback.
 */
#include "game/world/fcameras.h"

#include <algorithm>
#include <cmath>

#include "engine/math/qx_math.h"
#include "engine/render/qx_render.h"
#include "game/components/vector_math.h"

namespace game {
namespace {

constexpr float kCameraAspect = 1.33f;
constexpr float kFovToDegrees = 57.296f;
constexpr float kPivotTurnToDegrees = 57.294186f;
constexpr float kRollToDegrees = 57.295784f;
constexpr float kFacingDown[3] = {0.0f, -1.0f, 0.0f};

using Vec3 = std::array<float, 3>;

Vec3 NodeWorldPosition(QxNodeHandle node) {
  Vec3 position{};
  QxNodeGetWorldFrame(node, position.data(), nullptr, nullptr);
  return position;
}

Vec3 Minus(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
float LengthSq(const Vec3& v) { return v[0] * v[0] + v[1] * v[1] + v[2] * v[2]; }

// The inverse of the node's world matrix as a 3x4 matrix.
void InverseWorldMatrix(QxNodeHandle node, float* out) {
  // The world matrix is widened to 4x4 for the engine's inverse and narrowed back to 3x4.
  float world[12], wide[16], inverse[16];
  QxNodeGetMatrix(node, world, 0);
  Mat43ToMat44(world, wide);
  QxMatrix4Invert(wide, inverse);
  Mat44ToMat43(inverse, out);
}

// Places the node in world space looking along direction, even while it hangs under a
// parent: it is placed as a root and the parent's world transform is taken out again.
void PlaceInWorld(QxNodeHandle node, const float* position, const float* direction) {
  const QxNodeHandle parent = QxNodeGetParent(node);
  if (parent) QxNodeSetParent(node, 0);
  QxNodeMatrixFromPlacement(node, position, direction, nullptr);
  if (parent) {
    float inverse[12];
    InverseWorldMatrix(parent, inverse);
    QxNodeSetMatrix(node, inverse, 2);
    QxNodeSetParent(node, parent);
  }
}

// Gives the node a world matrix, whatever its parent.
void SetWorldMatrix(QxNodeHandle node, const float* world) {
  QxNodeSetMatrix(node, world, 0);
  if (const QxNodeHandle parent = QxNodeGetParent(node)) {
    float inverse[12];
    InverseWorldMatrix(parent, inverse);
    QxNodeSetMatrix(node, inverse, 2);
  }
}

// Turns the node by degrees about a world axis through its own position.
void TurnAboutOwnPosition(QxNodeHandle node, const float* axis, float degrees) {
  float world[12], turn[12], turned[12];
  QxNodeGetMatrix(node, world, 0);
  // The rotation line passes through the world translation at world[9..11], so the node turns in
  // place.
  QxMatrixRotateAboutLine(turn, &world[9], axis, degrees);
  QxMatrixMultiply(turned, world, turn);
  SetWorldMatrix(node, turned);
}

// Brings the node's side axis back to the horizontal by a turn about its axis 2.
void LevelRoll(QxNodeHandle node) {
  float forward[3], up[3], side[3];
  const float vertical[3] = {0.0f, 0.0f, 1.0f};
  QxNodeGetWorldFrame(node, nullptr, forward, up);
  QxVectorCross(side, vertical, forward);
  double angle = 0.0;
  AngleBetweenVectors(side, up, &angle);
  // side is horizontal and square to forward. When up is square to side the angle is 90 and the
  // turn is 0; an angle of 100 degrees turns the node by 10 degrees about its axis 2.
  QxNodeRotate(node, 2, static_cast<float>(angle) * kQxRadiansToDegrees - 90.0f, 1);
}

// Turns a node by an axis and an angle in degrees, in its own frame.
void TurnByAxisAngle(QxNodeHandle node, const std::array<float, 3>& axis, float degrees) {
  float unit[3] = {axis[0], axis[1], axis[2]};
  QxVectorNormalize(unit);
  float q[4], m[12];
  QxQuaternionFromAxisAngle(degrees, unit, q);
  QxQuaternionToMatrix(q, m);
  QxNodeSetMatrix(node, m, 1);
}

QxNodeHandle CreateEmptyNode(QxNodeHandle parent) {
  QxNodeBegin(QX_NODE_BOX);
  return QxNodeCreate(parent);
}

// The key index of a track at frame f: the first key not before f (while f has reached the
// track's first frame); a track applies only strictly between its first and last key.
template <typename Key>
int KeyIndexAt(const CameraTrack<Key>& track, float f) {
  // Take keys at frames 0, 10 and 20. f = 15 gives 2, between keys 1 and 2, and f = 20 gives 2
  // with fraction 1. f = 0 gives 0 and f = 25 gives 3; neither applies, so the track leaves the
  // node as it was.
  int i = 0;
  while (i < track.KeyCount() && static_cast<float>(track.keys[i].frame) < f && f >= track.header.firstFrame) ++i;
  return i;
}
template <typename Key>
bool Applies(const CameraTrack<Key>& track, int i) {
  return i > 0 && i < track.KeyCount();
}
template <typename Key>
float KeyFraction(const CameraTrack<Key>& track, int i, float f) {
  const float span = static_cast<float>(track.keys[i].frame - track.keys[i - 1].frame);
  // Two keys on one frame give fraction 1, the later key's value, instead of a division by zero.
  return span > 0.0f ? (f - static_cast<float>(track.keys[i - 1].frame)) / span : 1.0f;
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
  return {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])};
}

template <typename Track>
int LastFrame(const Track& track) {
  return track.KeyCount() ? track.header.lastFrame : 0;
}

}  // namespace

CFCameras::CFCameras(const char* fileName) : file_(std::make_unique<CCameraPathFile>(fileName)) {}

// The qualified call runs this class's Stop, which does nothing when no camera plays.
CFCameras::~CFCameras() { CFCameras::Stop(); }

QxNodeHandle CFCameras::ViewCamera() const {
  if (const auto* field = dynamic_cast<const CSocietyExt*>(Society())) return field->CameraNode();
  return cameraNode_;
}

int CFCameras::Update(int ticks) {
  if (!playing_) return 1;
  // length_ is the highest key frame plus one, so length_ - 1 is the last playable frame.
  if (!looping_ && frame_ >= static_cast<float>(length_ - 1)) {
    Stop();
    return 0;
  }
  // A zero or negative tick count is passed as the step itself, so a negative count steps
  // backwards.
  if (ticks <= 0) return PlayFrame(static_cast<float>(ticks)) == 1 ? 1 : 0;
  int all = 1;
  // Positive ticks are stepped one frame at a time because PlacePivots takes each pivot increment
  // from the key interval at the new frame only.
  for (int i = 0; i < ticks; ++i)
    if (PlayFrame(1.0f) != 1) all = 0;
  return all;
}

int CFCameras::PlayCamera(int index, QxNodeHandle parent, int keep, QxNodeHandle previous, const float* lookPoint) {
  // A camera the file left out (its block was damaged) is as absent as one outside the set.
  const CameraPathRecord* record = file_->Camera(index);
  if (!record || !record->loaded) return 0;
  auto* field = dynamic_cast<CSocietyExt*>(Society());
  if (!keep && !previous && !Society()) return 0;
  // Stop runs before keep_ and the look point are set, because it reads the old keep_ and clears
  // lookPointSet_ for the play it ends.
  Stop();
  keep_ = keep;
  if (lookPoint) {
    std::copy(lookPoint, lookPoint + 3, lookPoint_.begin());
    lookPointSet_ = 1;
  }
  frame_ = 0.0f;
  playing_ = 1;
  current_ = index;

  const CameraPathRecord& camera = Record();
  // Parent indices are 1-based, as PivotNode maps 1 and 2 to pivots_[0] and pivots_[1]. With
  // cameraParent 2, targetParent 0 and three entries, 2 pivots are made.
  pivotCount_ = std::min<int>(std::max(camera.cameraParent, camera.targetParent), static_cast<int>(camera.parents.size()));
  int last = std::max({LastFrame(camera.positionTrack), LastFrame(camera.fovTrack), LastFrame(camera.rollTrack),
                       LastFrame(camera.targetTrack)});
  for (const CameraParentEntry& entry : camera.parents)
    last = std::max({last, LastFrame(entry.position), LastFrame(entry.rotation)});
  // Keys ending at frame 120 give length_ 121, frames 0 to 120.
  length_ = last + 1;

  baseNode_ = parent ? QxNodeCopy(parent) : 0;
  for (int i = 0; i < pivotCount_; ++i) pivots_[static_cast<std::size_t>(i)] = CreateEmptyNode(baseNode_);
  // Pivots beyond pivotCount_ are zero, since DestroyPlayNodes clears them, so an absent parent
  // falls back to the base node.
  const QxNodeHandle cameraHolder = PivotNode(camera.cameraParent) ? PivotNode(camera.cameraParent) : baseNode_;
  cameraNode_ = QxCameraCreate(cameraHolder, kCameraAspect, 18.0f, 0.86f, 1.0f, 10000.0f);
  QxCameraSetFieldOfView(cameraNode_, kCameraAspect, 45.0f);
  if (field) {
    // In a field society, the camera it showed before is kept for the stop. Elsewhere viewport 0
    // shows the new camera, and the caller's previous camera is kept instead.
    previousCamera_ = field->SetCameraNode(cameraNode_);
  } else {
    QxViewportSetCamera(0, cameraNode_);
    previousCamera_ = previous;
  }
  const QxNodeHandle targetHolder = PivotNode(camera.targetParent) ? PivotNode(camera.targetParent) : baseNode_;
  targetNode_ = CreateEmptyNode(targetHolder);
  SetupCameraNodes();
  return 1;
}

void CFCameras::SetupCameraNodes() {
  if (!cameraNode_) return;
  const CameraPathRecord& camera = Record();
  QxNodeMatrixFromPlacement(targetNode_, camera.target.data(), kFacingDown, nullptr);
  const Vec3 toTarget = Minus(camera.target, camera.position);
  QxNodeMatrixFromPlacement(cameraNode_, camera.position.data(), toTarget.data(), nullptr);
  QxNodeRotate(cameraNode_, 2, camera.roll, 1);
  QxCameraSetFieldOfView(cameraNode_, kCameraAspect, camera.fieldOfView * kFovToDegrees);
  for (int i = 0; i < pivotCount_; ++i) {
    const CameraParentEntry& entry = camera.parents[static_cast<std::size_t>(i)];
    const QxNodeHandle pivot = pivots_[static_cast<std::size_t>(i)];
    // Each pivot starts at its pivot point with the first rotation key's turn, and PlacePivots
    // only adds per-frame increments to this state.
    QxNodeMatrixFromPlacement(pivot, entry.pivot.data(), kFacingDown, nullptr);
    if (entry.rotation.KeyCount())
      TurnByAxisAngle(pivot, entry.rotation.keys[0].axis, entry.rotation.keys[0].angle * kPivotTurnToDegrees);
  }
}

void CFCameras::PlacePivots(float f, float previous) {
  const CameraPathRecord& camera = Record();
  for (int p = 0; p < pivotCount_; ++p) {
    const CameraParentEntry& entry = camera.parents[static_cast<std::size_t>(p)];
    const QxNodeHandle pivot = pivots_[static_cast<std::size_t>(p)];
    const int i = KeyIndexAt(entry.position, f);
    if (Applies(entry.position, i)) {
      const CameraPointKey& from = entry.position.keys[i - 1];
      const CameraPointKey& to = entry.position.keys[i];
      const int span = to.frame - from.frame;
      if (span > 0) {
        // The pivot moves by the frames stepped as a share of the key interval: keys at frames 10
        // and 20 going from x = 0 to 50 move it 5 per one-frame step.
        const float t = (f - previous) / static_cast<float>(span);
        QxNodeTranslate(pivot, t * (to.value[0] - from.value[0]), t * (to.value[1] - from.value[1]),
                        t * (to.value[2] - from.value[2]), 2);
      }
    }
    const int r = KeyIndexAt(entry.rotation, f);
    if (Applies(entry.rotation, r)) {
      // A rotation key's angle is the whole turn made over the interval ending at it, spread in
      // the same per-frame shares.
      const CameraRotationKey& key = entry.rotation.keys[r];
      const int span = key.frame - entry.rotation.keys[r - 1].frame;
      if (span > 0)
        TurnByAxisAngle(pivot, key.axis, (f - previous) * key.angle * kPivotTurnToDegrees / static_cast<float>(span));
    }
  }
}

void CFCameras::AimCamera() {
  const Vec3 eye = NodeWorldPosition(cameraNode_);
  const Vec3 direction = Minus(NodeWorldPosition(targetNode_), eye);
  // A target at the eye leaves the camera's orientation as it was.
  if (LengthSq(direction) <= 0.0f) return;
  PlaceInWorld(cameraNode_, eye.data(), direction.data());
}

int CFCameras::PlayFrame(float step) {
  if (!playing_ || !cameraNode_) return 1;
  float f = frame_ + step;
  float previous = frame_;
  if (looping_) {
    if (length_ <= 0) return 1;
    // A wrap puts every node back at its start, from which the pivots step again.
    if (f >= static_cast<float>(length_)) {
      SetupCameraNodes();
      // With length 100, frame 99.5 stepped by 1 reaches 100.5 and wraps to 0.5. The pivots then
      // step 0.5 from their start values.
      f -= static_cast<float>(length_);
      previous = 0.0f;
    } else if (f < 0.0f) {
      SetupCameraNodes();
      f += static_cast<float>(length_);
      previous = 0.0f;
    }
  } else {
    // Without looping the frame is clamped to 0..length-1, so the pivot step f - previous can be
    // shorter than step, or 0.
    f = std::clamp(f, 0.0f, static_cast<float>(std::max(length_ - 1, 0)));
  }

  const CameraPathRecord& camera = Record();
  PlacePivots(f, previous);
  const int p = KeyIndexAt(camera.positionTrack, f);
  if (Applies(camera.positionTrack, p)) {
    const Vec3 at = Lerp(camera.positionTrack.keys[p - 1].value, camera.positionTrack.keys[p].value,
                         KeyFraction(camera.positionTrack, p, f));
    QxNodeTranslate(cameraNode_, at[0], at[1], at[2], 0);
  }
  const int t = KeyIndexAt(camera.targetTrack, f);
  if (Applies(camera.targetTrack, t)) {
    const Vec3 at = Lerp(camera.targetTrack.keys[t - 1].value, camera.targetTrack.keys[t].value,
                         KeyFraction(camera.targetTrack, t, f));
    float local[12];
    // The target keeps the rotation read from its node and takes the interpolated point as its
    // translation.
    QxNodeGetMatrix(targetNode_, local, 1);
    std::copy(at.begin(), at.end(), &local[9]);
    QxNodeSetMatrix(targetNode_, local, 0);
  }
  // Aiming comes after camera and target have moved and before the roll, because PlaceInWorld sets
  // the orientation afresh and would undo an earlier roll.
  AimCamera();
  const int r = KeyIndexAt(camera.rollTrack, f);
  if (Applies(camera.rollTrack, r)) {
    const float from = camera.rollTrack.keys[r - 1].value;
    const float roll = from + KeyFraction(camera.rollTrack, r, f) * (camera.rollTrack.keys[r].value - from);
    QxNodeRotate(cameraNode_, 2, roll * kRollToDegrees, 1);
  }
  const int v = KeyIndexAt(camera.fovTrack, f);
  if (Applies(camera.fovTrack, v)) {
    const float from = camera.fovTrack.keys[v - 1].value;
    const float fov = from + KeyFraction(camera.fovTrack, v, f) * (camera.fovTrack.keys[v].value - from);
    QxCameraSetFieldOfView(cameraNode_, kCameraAspect, fov * kFovToDegrees);
  }
  frame_ = f;
  return 1;
}

void CFCameras::DestroyPlayNodes() {
  QxNodeDestroy(targetNode_);
  // Both pivot slots are destroyed and zeroed whatever pivotCount_ was, so PivotNode gives 0 for
  // them until the next play.
  for (QxNodeHandle& pivot : pivots_) {
    QxNodeDestroy(pivot);
    pivot = 0;
  }
  QxNodeDestroy(baseNode_);
  targetNode_ = 0;
  baseNode_ = 0;
  pivotCount_ = 0;
}

int CFCameras::Stop() {
  if (!playing_) return 1;
  playing_ = 0;
  lookPointSet_ = 0;
  if (keep_) {
    // The camera stays where it is seen from, as a root node the scene now owns.
    if (QxNodeGetParent(cameraNode_)) {
      // The world matrix is read first and set again after detaching, so the camera keeps its
      // place. This all happens before DestroyPlayNodes removes the pivot or base it may hang
      // under.
      float world[12];
      QxNodeGetMatrix(cameraNode_, world, 0);
      QxNodeSetParent(cameraNode_, 0);
      QxNodeSetMatrix(cameraNode_, world, 0);
    }
  } else {
    // With no previous camera recorded, nothing is given back to the society or viewport before
    // the camera is destroyed.
    if (previousCamera_) {
      if (auto* field = dynamic_cast<CSocietyExt*>(Society()))
        field->SetCameraNode(previousCamera_);
      else
        QxViewportSetCamera(0, previousCamera_);
    }
    QxNodeDestroy(cameraNode_);
  }
  cameraNode_ = 0;
  previousCamera_ = 0;
  DestroyPlayNodes();
  return 1;
}

int CFCameras::StartGlide(QxNodeHandle node, const float* destination, const float* lookPoint, int frames, int mode) {
  const QxNodeHandle view = ViewCamera();
  if (!node) node = view;
  // Only the view camera glides; another node, zero frames or a missing point refuses the glide.
  if (!node || node != view || frames <= 0 || !destination || !lookPoint) return 0;
  const Vec3 position = NodeWorldPosition(node);
  const Vec3 look{lookPoint[0], lookPoint[1], lookPoint[2]};
  // A look point at the node's own position gives no direction, so the glide is refused.
  if (LengthSq(Minus(look, position)) < 1e-7f) return 0;
  glideNode_ = node;
  QxNodeGetMatrix(node, glideStart_.data(), 1);
  glideMode_ = mode;
  std::copy(destination, destination + 3, glideDestination_.begin());
  glideLookPoint_ = look;
  const Vec3 travel = Minus(glideDestination_, position);
  // Each step moves travel/frames, so 60 units over 30 frames is 2 per step at scale 1.
  for (int i = 0; i < 3; ++i) glideStep_[static_cast<std::size_t>(i)] = travel[static_cast<std::size_t>(i)] / frames;
  float facing[3];
  QxNodeGetWorldFrame(node, nullptr, facing, nullptr);
  const Vec3 finalView = Minus(look, glideDestination_);
  QxVectorCross(glideAxis_.data(), facing, finalView.data());
  double angle = 0.0;
  AngleBetweenVectors(facing, finalView.data(), &angle);
  // The turn runs from the current facing to the view from the destination, about their cross
  // product. glideAngle_ is in degrees per step, so a quarter turn over 30 frames is 3 degrees.
  glideAngle_ = static_cast<float>(angle * 180.0 / (frames * 3.14159));
  return 1;
}

int CFCameras::StepGlide(float scale) {
  if (!glideNode_) return 1;
  const Vec3 position = NodeWorldPosition(glideNode_);
  // Arrival is judged by distance alone: a squared distance of at most 10, about 3.16 units.
  if (LengthSq(Minus(glideDestination_, position)) > 10.0f) {
    if (glideMode_ == 0) {
      if (LengthSq(glideAxis_) > 0.0f) TurnAboutOwnPosition(glideNode_, glideAxis_.data(), glideAngle_);
      LevelRoll(glideNode_);
      QxNodeTranslate(glideNode_, scale * glideStep_[0], scale * glideStep_[1], scale * glideStep_[2], 2);
    } else if (glideMode_ == 1) {
      QxNodeTranslate(glideNode_, scale * glideStep_[0], scale * glideStep_[1], scale * glideStep_[2], 2);
      const Vec3 moved = NodeWorldPosition(glideNode_);
      PlaceInWorld(glideNode_, moved.data(), Minus(glideLookPoint_, moved).data());
    }
    return 0;
  }
  // On arrival the node is aimed at the look point from where it stands. glideNode_ stays set, so
  // later calls aim again and return 1.
  PlaceInWorld(glideNode_, position.data(), Minus(glideLookPoint_, position).data());
  return 1;
}

int CFCameras::RestorePlacement() {
  if (glideNode_) QxNodeSetMatrix(glideNode_, glideStart_.data(), 0);
  return 1;
}

int CFCameras::MoveToward(const float* point, float damping) {
  const QxNodeHandle view = ViewCamera();
  if (!view) return -1;
  if (!point) return 0;
  const Vec3 position = NodeWorldPosition(view);
  // share is e^-damping: damping 0 moves the whole way, damping 1 about 0.37 of it, and a larger
  // damping less.
  const float share = std::exp(-damping);
  const Vec3 step{share * (point[0] - position[0]), share * (point[1] - position[1]), share * (point[2] - position[2])};
  float world[12];
  // Only the world translation changes, so the camera keeps its orientation.
  QxNodeGetMatrix(view, world, 0);
  for (int i = 0; i < 3; ++i) world[9 + i] += step[static_cast<std::size_t>(i)];
  SetWorldMatrix(view, world);
  return LengthSq(step) >= 0.1f ? 1 : 0;
}

int CFCameras::FollowNode(QxNodeHandle node, float damping, const float* offset, QxNodeHandle facingNode) {
  float position[3] = {}, facing[3] = {};
  QxNodeGetWorldFrame(node, position, facing, nullptr);
  if (facingNode) {
    const Vec3 other = NodeWorldPosition(facingNode);
    const float dx = other[0] - position[0], dy = other[1] - position[1];
    const float horizontalSq = dx * dx + dy * dy;
    // facingNode sets a horizontal facing only when it stands more than about 0.003 away
    // horizontally; otherwise the node's own forward is kept.
    if (horizontalSq > 0.00001f) {
      const float length = std::sqrt(horizontalSq);
      facing[0] = dx / length;
      facing[1] = dy / length;
      facing[2] = 0.0f;
    }
  }
  const float o[3] = {offset ? offset[0] : 0.0f, offset ? offset[1] : 0.0f, offset ? offset[2] : 0.0f};
  // o.x runs along (facing.y, -facing.x), to the right of the facing seen from above, and o.y runs
  // along the facing. Facing (0,1) with offset (2,-5,3) gives a point 2 to the right of the node,
  // 5 behind it and 3 above it.
  const float point[3] = {position[0] + facing[1] * o[0] + facing[0] * o[1],
                          position[1] + facing[1] * o[1] - facing[0] * o[0], position[2] + o[2]};
  return MoveToward(point, damping);
}

int CFCameras::TurnToward(const float* point, float damping) {
  const QxNodeHandle view = ViewCamera();
  if (!view || !point) return -1;
  float position[3], facing[3];
  QxNodeGetWorldFrame(view, position, facing, nullptr);
  const Vec3 direction{point[0] - position[0], point[1] - position[1], point[2] - position[2]};
  if (LengthSq(direction) < 0.01f) return -1;
  double angle = 0.0;
  AngleBetweenVectors(facing, direction.data(), &angle);
  // Damping 0 turns the whole angle in one call.
  const float degrees = std::exp(-damping) * static_cast<float>(angle) * kQxRadiansToDegrees;
  if (degrees < 0.00001f) return 0;
  float axis[3];
  QxVectorCross(axis, facing, direction.data());
  // A facing opposite the point gives a zero axis, so there is no turn, yet the roll is still
  // levelled and 1 returned.
  if (axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2] > 0.0f) TurnAboutOwnPosition(view, axis, degrees);
  LevelRoll(view);
  return 1;
}

int CFCameras::TurnTowardBlend(QxNodeHandle a, QxNodeHandle b, float damping, float t) {
  const Vec3 from = NodeWorldPosition(a);
  // t = 0 aims at a and t = 1 at b; 0.5 aims half way between their world positions.
  const Vec3 point = Lerp(from, NodeWorldPosition(b), t);
  return TurnToward(point.data(), damping);
}

int CFCameras::TurnTowardNode(QxNodeHandle node, float damping, const float* offset) {
  Vec3 point = NodeWorldPosition(node);
  // The offset is added in world axes, not the node's own.
  if (offset)
    for (int i = 0; i < 3; ++i) point[static_cast<std::size_t>(i)] += offset[i];
  return TurnToward(point.data(), damping);
}

namespace {

class FieldSceneCameras final : public SceneCamerasMaker {
 public:
  std::unique_ptr<CSceneCamerasBase> Make(const char* path) const override { return std::make_unique<CFCameras>(path); }
};

}  // namespace

const SceneCamerasMaker& FieldSceneCamerasMaker() {
  // Made on the first call and shared by every caller.
  static const FieldSceneCameras maker;
  return maker;
}

}  // namespace game
