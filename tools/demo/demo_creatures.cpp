// The creatures: the leaders' walk models "Walk01.MCB" to "Walk03.MCB" with the party's actions,
// the elder and the enemy, each with idle, walk and fight actions; the heroes' battle models with
// their move files (.fn); the effect sets of a hit, of the first hero's song special and of
// its marked target; the creatures' skins.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "tools/demo/demo_battle_moves.h"
#include "tools/demo/demo_box.h"
#include "tools/demo/demo_files.h"
#include "tools/demo/demo_pictures.h"
#include "tools/formats/efc_writer.h"
#include "tools/formats/fn_writer.h"
#include "tools/formats/mcb_writer.h"

namespace demo {

namespace {

using formats::McbMatrix;
using formats::McbRigidPart;

// Frames of the three actions every demo creature has, in this order.
constexpr int kCreatureIdleFrames = 10;   // frames 0-9
constexpr int kCreatureWalkFrames = 20;   // frames 10-29
constexpr int kCreatureFightFrames = 10;  // frames 30-39
constexpr int kCreatureFrames = kCreatureIdleFrames + kCreatureWalkFrames + kCreatureFightFrames;

// A box part of half extents `half` around its own origin raised by `lift`.
McbRigidPart BoxPart(const std::string& name, const std::string& skin, std::array<float, 3> half, float lift) {
  McbRigidPart part;
  part.name = name;
  formats::McbMaterial material;
  material.texture = skin;
  part.materials = {material};
  AddDemoBox(part, {0.0f, 0.0f, lift}, half);
  return part;
}

// How far a fall onto a side turns away from a fall onto the back (radians): it goes over a back
// corner.
constexpr float kSideFallTurn = std::numbers::pi_v<float> / 12;

// The squat figure's body: half its width, depth and height, in units of its scale; its body
// turns about a hip, and its arms hang from shoulders, this far under the body's top.
constexpr float kSquatHalfWidth = 17.0f;
constexpr float kSquatHalfDepth = 13.0f;
constexpr float kSquatHalfHeight = 20.0f;
constexpr float kSquatJointsUnderTop = 3.0f;

using CreaturePoint = std::array<float, 3>;
using CreatureTurn = std::array<float, 9>;  // 3x3 by rows; a point is a row vector: p' = p x turn

// A turn about the x axis by which what lies above the pivot tips forward, towards -y where the
// figures face, by `angle` (and what hangs below it swings back).
CreatureTurn Tipped(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {1, 0, 0, 0, c, s, 0, -s, c};
}

// A turn about a level axis by which what lies above the pivot tips toward the level direction
// (dx, dy) (a unit vector), by `angle`: (1, 0) to the figure's left, (0, 1) onto its back.
CreatureTurn Toppled(float angle, float dx, float dy) {
  const float c = std::cos(angle), s = std::sin(angle), k = 1 - c;
  // The axis (-dy, dx, 0) turns z toward (dx, dy, 0).
  const float ux = -dy, uy = dx;
  return {c + k * ux * ux, k * ux * uy, -s * uy, k * ux * uy, c + k * uy * uy, s * ux, s * uy, -s * ux, c};
}

CreaturePoint TurnedPoint(const CreaturePoint& p, const CreatureTurn& turn) {
  CreaturePoint out{};
  for (std::size_t c = 0; c < 3; ++c) out[c] = p[0] * turn[c] + p[1] * turn[3 + c] + p[2] * turn[6 + c];
  return out;
}

CreaturePoint Plus(const CreaturePoint& a, const CreaturePoint& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
CreaturePoint Minus(const CreaturePoint& a, const CreaturePoint& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// A part's frame: the part turned about its joint `pivot` (a point of its own mesh) and the joint
// put at `at`. Every part hangs under the model's base node, so `at` is in model space.
McbMatrix AboutJoint(const CreatureTurn& turn, const CreaturePoint& pivot, const CreaturePoint& at) {
  const CreaturePoint position = Minus(at, TurnedPoint(pivot, turn));
  McbMatrix frame{};
  std::copy(turn.begin(), turn.end(), frame.begin());
  std::copy(position.begin(), position.end(), frame.begin() + 9);
  return frame;
}

CreatureTurn TurnOf(const McbMatrix& frame) {
  CreatureTurn turn{};
  std::copy(frame.begin(), frame.begin() + 9, turn.begin());
  return turn;
}

CreaturePoint Placed(const CreaturePoint& p, const McbMatrix& frame) {
  return Plus(TurnedPoint(p, TurnOf(frame)), {frame[9], frame[10], frame[11]});
}

// The head, the figure's one morph part: one key per frame (frame i shows key i), each the head's
// mesh raised on its neck and then carried by the body's frame, so that it sits on the neck
// however the body leans and lunges. The keys carry their normals, turned with the body.
formats::McbMorphPart HeadPart(const McbRigidPart& box, const std::vector<float>& lifts,
                               const std::vector<McbMatrix>& bodyFrames) {
  formats::McbMorphPart part;
  part.name = box.name;
  part.materials = box.materials;
  part.vertices = box.vertices;
  part.faces = box.faces;
  part.keyNormalDivisor = 1;
  for (std::size_t f = 0; f < bodyFrames.size(); ++f) {
    const McbMatrix& body = bodyFrames[f];
    const CreatureTurn turn = TurnOf(body);
    std::vector<formats::McbKeyVertex> key;
    for (const formats::McbVertex& vertex : box.vertices) {
      const CreaturePoint raised{vertex.position[0], vertex.position[1], vertex.position[2] + lifts[f]};
      const CreaturePoint at = Placed(raised, body);
      const CreaturePoint normal = TurnedPoint({vertex.normal[0], vertex.normal[1], vertex.normal[2]}, turn);
      formats::McbKeyVertex k;
      std::copy(at.begin(), at.end(), k.position);
      std::copy(normal.begin(), normal.end(), k.normal);
      key.push_back(k);
    }
    part.keys.push_back(key);
    part.frameWeights.push_back(static_cast<float>(f));
  }
  return part;
}

// Where the figure's parts join, in model space at rest (x to the figure's left, -y ahead, z up).
struct CreatureJoints {
  CreaturePoint hip;           // the body turns about it; the legs hang from hips beside it
  float hipSide;               // the legs' hips lie this far to each side of it
  CreaturePoint leftShoulder;  // the right shoulder is its mirror
};

// One frame's pose: angles in radians, by `Tipped` (positive: the top tips forward, what hangs
// swings back), the arms' relative to the body.
struct CreaturePose {
  float bob = 0;             // the body (with arms and head) raised over the planted legs
  float lean = 0;            // the body turned about its hip
  CreaturePoint hipShift{};  // the hip moved, the legs with it
  float leftLeg = 0, rightLeg = 0, leftArm = 0, rightArm = 0;
  float headLift = 0;        // the head raised on its neck
  float fall = 0;            // the whole figure tipped over about a line on the ground beside it
  float fallPivot = 0;       // how far from the figure's middle that line lies
  float fallSide = 0;        // where it falls: 0 on its back, 1 onto its left side, -1 its right
};

// The pose of frame f. Idle breathes: the body rises and sinks a unit over the legs, the head
// half as much on its neck. Walk swings the legs from the hips and the arms the other way from
// the shoulders, the hip dropping as the legs spread so that the feet stay on the ground (the
// squat figure's legs, hidden in its body, swing less and do not drop it). Fight lunges: the hip
// moves forward over the planted back leg, the front leg steps out, the body leans and the
// right arm thrusts.
CreaturePose CreaturePoseAt(int f, float s, bool squat) {
  constexpr float kPi = std::numbers::pi_v<float>;
  const float legLength = 28 * s;
  CreaturePose pose;
  if (f < kCreatureIdleFrames) {
    pose.bob = std::sin(static_cast<float>(f) / kCreatureIdleFrames * 2 * kPi) * s;
    pose.headLift = 0.5f * s + pose.bob / 2;
  } else if (f < kCreatureIdleFrames + kCreatureWalkFrames) {
    const float swing =
        (squat ? 0.35f : 0.5f) * std::sin(static_cast<float>(f - kCreatureIdleFrames) / kCreatureWalkFrames * 2 * kPi);
    pose.leftLeg = swing;
    pose.rightLeg = -swing;
    pose.leftArm = -0.6f * swing;
    pose.rightArm = 0.6f * swing;
    if (!squat) pose.hipShift[2] = -legLength * (1 - std::cos(swing));
  } else {
    const float t =
        std::sin(static_cast<float>(f - kCreatureIdleFrames - kCreatureWalkFrames) / kCreatureFightFrames * kPi);
    const float lunge = 10 * s * t;
    const float spread = std::asin(lunge / legLength);  // keeps the back foot where it stood
    pose.hipShift = {0, -lunge, squat ? 0.0f : -legLength * (1 - std::cos(spread))};
    pose.leftLeg = spread;
    pose.rightLeg = -spread;
    pose.lean = (squat ? 0.1f : 0.25f) * t;
    pose.leftArm = 0.3f * t;
    pose.rightArm = -1.5f * t;
  }
  return pose;
}

// A move of the battle figures beyond the three every creature has: its frames, the pose of
// each (i counts the move's frames from 0) and where each carries the figure's root, from
// where the move starts.
struct CreatureMotion {
  int frames;
  CreaturePose (*pose)(int i, int frames, float s, bool squat);
  CreaturePoint (*root)(int i, int frames, float s);
};

// The frame carried by a turn of the whole figure (both 3x4, a point a row vector).
McbMatrix CarriedBy(const McbMatrix& frame, const McbMatrix& whole) {
  const CreatureTurn turn = TurnOf(frame), wholeTurn = TurnOf(whole);
  McbMatrix out{};
  for (std::size_t row = 0; row < 3; ++row) {
    const CreaturePoint axis = TurnedPoint({turn[row * 3], turn[row * 3 + 1], turn[row * 3 + 2]}, wholeTurn);
    std::copy(axis.begin(), axis.end(), out.begin() + static_cast<std::ptrdiff_t>(row * 3));
  }
  const CreaturePoint at = Placed({frame[9], frame[10], frame[11]}, whole);
  std::copy(at.begin(), at.end(), out.begin() + 9);
  return out;
}

// A figure of a body, a head (its one morph part), two arms and two legs (named as the battle
// finds the limbs' hit points); idle breathes, walk swings the legs and moves the root forward,
// fight lunges, and the moves given follow those three. Each limb's mesh hangs from its own
// origin, its joint, and its frame turns it there and puts the joint where the body carries it:
// the arms at the shoulders, the legs at the hips, where the limbs' hit points (their parts'
// positions) therefore lie too. A falling pose turns every part together about a line on the
// ground behind the figure. `scale` sizes the figure, `squat` makes it a broad blob (the enemy)
// with a wide crown and its arms on its sides, 49 x `scale` high.
formats::McbModel CreatureFigure(const std::string& name, const std::string& skin, float scale, bool squat,
                                 std::span<const CreatureMotion> moves = {}) {
  formats::McbModel model;
  model.name = name;
  model.frames = kCreatureFrames;
  model.actions = {{0, kCreatureIdleFrames - 1, 0, 0, kCreatureIdleFrames - 1},
                   {kCreatureIdleFrames, kCreatureIdleFrames + kCreatureWalkFrames - 1, 0, kCreatureIdleFrames,
                    kCreatureIdleFrames + kCreatureWalkFrames - 1},
                   {kCreatureIdleFrames + kCreatureWalkFrames, kCreatureFrames - 1, 0,
                    kCreatureIdleFrames + kCreatureWalkFrames, kCreatureFrames - 1}};
  // Each move's frame by frame: the move and its own frame number.
  std::vector<std::pair<const CreatureMotion*, int>> moveFrames;
  for (const CreatureMotion& move : moves) {
    model.actions.push_back({model.frames, model.frames + move.frames - 1, 0, model.frames, model.frames + move.frames - 1});
    for (int i = 0; i < move.frames; ++i) moveFrames.emplace_back(&move, i);
    model.frames += move.frames;
  }
  const float s = scale;
  constexpr float kSquatTop = 2 * kSquatHalfHeight, kSquatJoints = kSquatTop - kSquatJointsUnderTop;
  const CreatureJoints joints = squat ? CreatureJoints{{0, 0, kSquatJoints * s}, 6 * s, {20 * s, 0, kSquatJoints * s}}
                                      : CreatureJoints{{0, 0, 28 * s}, 6 * s, {16 * s, 0, 62 * s}};
  McbRigidPart body = squat ? BoxPart("body", skin, {kSquatHalfWidth * s, kSquatHalfDepth * s, kSquatHalfHeight * s}, kSquatHalfHeight * s)
                            : BoxPart("body", skin, {12 * s, 7 * s, 18 * s}, 46 * s);
  const McbRigidPart headBox = squat ? BoxPart("head", skin, {12 * s, 9 * s, 4.5f * s}, (kSquatTop + 4.5f) * s)
                                     : BoxPart("head", skin, {7 * s, 7 * s, 7 * s}, 72 * s);
  const float leg = (squat ? 11 : 14) * s, arm = (squat ? 10 : 14) * s;
  McbRigidPart leftLeg = BoxPart("_Lshin", skin, {4 * s, 4 * s, leg}, -leg);
  McbRigidPart rightLeg = BoxPart("_Rshin", skin, {4 * s, 4 * s, leg}, -leg);
  McbRigidPart leftArm = BoxPart("_larm", skin, {3 * s, 3 * s, arm}, -arm);
  McbRigidPart rightArm = BoxPart("_rarm", skin, {3 * s, 3 * s, arm}, -arm);
  const CreaturePoint origin{};
  const CreaturePoint& leftShoulder = joints.leftShoulder;
  const CreaturePoint rightShoulder{-leftShoulder[0], leftShoulder[1], leftShoulder[2]};
  std::vector<float> headLifts;
  for (int f = 0; f < model.frames; ++f) {
    const bool moving = f >= kCreatureFrames;
    const auto& [move, i] = moving ? moveFrames[static_cast<std::size_t>(f - kCreatureFrames)]
                                   : std::pair<const CreatureMotion*, int>{nullptr, 0};
    const CreaturePose pose = moving ? move->pose(i, move->frames, s, squat) : CreaturePoseAt(f, s, squat);
    const CreaturePoint hip = Plus(joints.hip, pose.hipShift);
    McbMatrix bodyFrame = AboutJoint(Tipped(pose.lean), joints.hip, Plus(hip, {0, 0, pose.bob}));
    McbMatrix leftArmFrame = AboutJoint(Tipped(pose.leftArm + pose.lean), origin, Placed(leftShoulder, bodyFrame));
    McbMatrix rightArmFrame = AboutJoint(Tipped(pose.rightArm + pose.lean), origin, Placed(rightShoulder, bodyFrame));
    McbMatrix leftLegFrame = AboutJoint(Tipped(pose.leftLeg), origin, Plus(hip, {joints.hipSide, 0, 0}));
    McbMatrix rightLegFrame = AboutJoint(Tipped(pose.rightLeg), origin, Plus(hip, {-joints.hipSide, 0, 0}));
    if (pose.fall != 0.0f) {
      // Onto the back, or over a back corner onto a side, so that a figure falling in front of
      // a camera comes to lie behind where it stood rather than out across the view.
      const float dx = pose.fallSide * std::sin(kSideFallTurn);
      const float dy = pose.fallSide != 0.0f ? std::cos(kSideFallTurn) : 1.0f;
      const CreaturePoint pivot{dx * pose.fallPivot, dy * pose.fallPivot, 0};
      const McbMatrix whole = AboutJoint(Toppled(pose.fall, dx, dy), pivot, pivot);
      for (McbMatrix* frame : {&bodyFrame, &leftArmFrame, &rightArmFrame, &leftLegFrame, &rightLegFrame})
        *frame = CarriedBy(*frame, whole);
    }
    body.frames.push_back(bodyFrame);
    headLifts.push_back(pose.headLift);
    leftArm.frames.push_back(leftArmFrame);
    rightArm.frames.push_back(rightArmFrame);
    leftLeg.frames.push_back(leftLegFrame);
    rightLeg.frames.push_back(rightLegFrame);
    if (moving) {
      model.rootMovement.push_back(move->root(i, move->frames, s));
      continue;
    }
    const bool walking = f >= kCreatureIdleFrames && f < kCreatureIdleFrames + kCreatureWalkFrames;
    model.rootMovement.push_back(
        {0.0f, walking ? -3.0f * s * static_cast<float>(f - kCreatureIdleFrames) : 0.0f, 0.0f});
  }
  model.rigid = {body, leftLeg, rightLeg, leftArm, rightArm};
  model.morph = {HeadPart(headBox, headLifts, body.frames)};
  return model;
}

// The heroes' field bodies: the party plays its move state as the action number (2 stand, 3
// forward, 4 and 5 sideways, 6 backward), so their table keeps idle and walk at 0 and 1 and
// gives those numbers the rest pose (the idle's first frame, held) and the walking frames. A
// held stand shows a leader saved and loaded again exactly as he stood. The fight frames stay
// for the battle's copies of the figure, whose table is the creatures' own.
formats::McbModel WalkerFigure(formats::McbModel model) {
  const formats::McbAction idle = model.actions[0], walk = model.actions[1];
  const formats::McbAction rest{idle.first, idle.first, 0, idle.first, idle.first};
  model.actions = {idle, walk, rest, walk, walk, walk, walk};
  return model;
}

// ---- The battle figures' moves ----

float MoveEase(float t) { return t * t * (3 - 2 * t); }
// 0 before a, 1 after b, straight between.
float MoveRamp(float t, float a, float b) { return std::clamp((t - a) / (b - a), 0.0f, 1.0f); }
float MoveTime(int i, int frames) { return frames > 1 ? static_cast<float>(i) / static_cast<float>(frames - 1) : 0.0f; }
// Up and back down again over the move: 0 at both ends, 1 in the middle.
float MoveArc(int i, int frames) { return std::sin(MoveTime(i, frames) * std::numbers::pi_v<float>); }

// Legs and arms swinging as in the walk, one stride cycle over the move.
CreaturePose StridePose(int i, int frames, float s, bool squat) {
  const float swing = (squat ? 0.35f : 0.5f) *
                      std::sin(static_cast<float>(i) / static_cast<float>(frames) * 2 * std::numbers::pi_v<float>);
  CreaturePose pose;
  pose.leftLeg = swing;
  pose.rightLeg = -swing;
  pose.leftArm = -0.6f * swing;
  pose.rightArm = 0.6f * swing;
  if (!squat) pose.hipShift[2] = -28 * s * (1 - std::cos(swing));
  return pose;
}

// A slime creeps: its stride with the body squashing down and up twice a cycle.
CreaturePose CreepPose(int i, int frames, float s, bool squat) {
  CreaturePose pose = StridePose(i, frames, s, squat);
  pose.bob = -1.5f * s * std::abs(std::sin(MoveTime(i, frames) * 2 * std::numbers::pi_v<float>));
  return pose;
}

// The root carried steadily along (x to the figure's left, y behind it) by the given speeds in
// units a frame at scale 1.
template <int kLeft, int kBack>
CreaturePoint SteadyRoot(int i, int, float s) {
  return {0.1f * kLeft * s * static_cast<float>(i), 0.1f * kBack * s * static_cast<float>(i), 0.0f};
}

CreaturePoint StillRoot(int, int, float) { return {}; }

// A lunge: the hip goes forward over the planted back leg, which the front leg's step keeps on
// the ground, the body leans and the right arm thrusts; `reach` is how far the hip goes.
CreaturePose LungePose(float k, float reach, float s, bool squat) {
  const float legLength = 28 * s;
  const float lunge = reach * s * k;
  const float spread = std::asin(lunge / legLength);
  CreaturePose pose;
  pose.hipShift = {0, -lunge, squat ? 0.0f : -legLength * (1 - std::cos(spread))};
  pose.leftLeg = spread;
  pose.rightLeg = -spread;
  pose.lean = (squat ? 0.15f : 0.35f) * k;
  pose.leftArm = 0.4f * k;
  pose.rightArm = -1.6f * k;
  return pose;
}

// A hit takes the figure back a step: its body jerks back and its arms fly forward.
CreaturePose HurtPose(int i, int frames, float, bool) {
  const float t = MoveTime(i, frames);
  const float k = t < 0.25f ? t / 0.25f : (1 - t) / 0.75f;
  CreaturePose pose;
  pose.lean = -0.4f * k;
  pose.leftArm = pose.rightArm = -0.9f * k;
  return pose;
}
CreaturePoint HurtRoot(int i, int frames, float s) { return {0, 12 * s * MoveEase(MoveTime(i, frames)), 0}; }

// A guard: the body crouches behind both arms raised forward.
CreaturePose GuardPose(int i, int frames, float s, bool) {
  const float k = MoveArc(i, frames);
  CreaturePose pose;
  pose.bob = -2 * s * k;
  pose.lean = -0.1f * k;
  pose.leftArm = pose.rightArm = -1.5f * k;
  return pose;
}

// How far behind the figure's middle (a fall onto the back) or behind and aside (onto a side)
// the line lies about which it falls: where it rests when it lies.
float FallPivot(float side, float s, bool squat) {
  const float halfWidth = squat ? kSquatHalfWidth : 12, halfDepth = squat ? kSquatHalfDepth : 7;
  // Onto a side it goes over its back corner: the line through that corner across the fall.
  return (side != 0.0f ? halfWidth * std::sin(kSideFallTurn) + halfDepth * std::cos(kSideFallTurn) : halfDepth) * s;
}

// How far a falling figure throws its arms up: the squat figure keeps them on its sides, where
// they stay in the view of a camera before it that shows the rest of it.
float FallArms(bool squat) { return squat ? 0.0f : -1.2f; }

// How much of a fall the figure takes to go over; it lies still for the rest. A dying enemy's
// fall plays its first third in deep slow motion, its second in less and its last at full
// speed: it is down within the second, and the death's camera, which ends with the fall, holds
// it lying.
constexpr float kFallOverShare = 0.55f;

// A fall knocked over, quicker as it goes, the arms thrown up; it ends lying. `kSide`: 0 onto
// its back, 1 onto its left side, -1 onto its right.
template <int kSide>
CreaturePose FallPose(int i, int frames, float s, bool squat) {
  const float t = MoveRamp(MoveTime(i, frames), 0.0f, kFallOverShare);
  CreaturePose pose;
  pose.fall = std::numbers::pi_v<float> / 2 * t * t;
  pose.fallSide = kSide;
  pose.fallPivot = FallPivot(pose.fallSide, s, squat);
  pose.leftArm = pose.rightArm = FallArms(squat) * t;
  return pose;
}

// Getting up: the fall played back, slowing as the figure stands.
template <int kSide>
CreaturePose RisePose(int i, int frames, float s, bool squat) {
  const float t = 1 - MoveEase(MoveTime(i, frames));
  CreaturePose pose;
  pose.fall = std::numbers::pi_v<float> / 2 * t;
  pose.fallSide = kSide;
  pose.fallPivot = FallPivot(pose.fallSide, s, squat);
  pose.leftArm = pose.rightArm = FallArms(squat) * t;
  return pose;
}

// A dodge: a crouching dash to one side.
CreaturePose DodgePose(int i, int frames, float s, bool) {
  const float k = MoveArc(i, frames);
  CreaturePose pose;
  pose.hipShift[2] = -6 * s * k;
  pose.lean = 0.2f * k;
  pose.leftArm = pose.rightArm = -0.5f * k;
  return pose;
}
template <int kSide>
CreaturePoint DodgeRoot(int i, int frames, float s) {
  return {static_cast<float>(kSide) * 55 * s * MoveEase(MoveTime(i, frames)), 0, 0};
}

// The ground strike: both arms rise over the head, then the figure crouches and slams them down
// before it, and stands again.
CreaturePose GroundStrikePose(int i, int frames, float s, bool) {
  const float t = MoveTime(i, frames);
  const float raise = MoveEase(MoveRamp(t, 0.0f, 0.45f)), slam = MoveEase(MoveRamp(t, 0.45f, 0.6f)),
              recover = MoveEase(MoveRamp(t, 0.7f, 1.0f));
  CreaturePose pose;
  pose.leftArm = pose.rightArm = (-2.8f * raise + 2.6f * slam) * (1 - recover);
  pose.lean = (-0.15f * raise + 0.65f * slam) * (1 - recover);
  pose.hipShift[2] = -8 * s * slam * (1 - recover);
  pose.leftLeg = 0.3f * slam * (1 - recover);
  pose.rightLeg = -0.3f * slam * (1 - recover);
  return pose;
}

// The lunge stance's thrust: far forward and back again, the figure carried 40 units on.
CreaturePose LongLungePose(int i, int frames, float s, bool squat) {
  const float t = MoveTime(i, frames);
  return LungePose(t < 0.5f ? MoveEase(t / 0.5f) : 1 - MoveEase((t - 0.5f) / 0.5f), 14, s, squat);
}
CreaturePoint LongLungeRoot(int i, int frames, float s) {
  return {0, -40 * s * MoveEase(MoveRamp(MoveTime(i, frames), 0.0f, 0.5f)), 0};
}

// The grab: both arms reach out with a step forward, then pull back with the step back.
CreaturePose GrabPose(int i, int frames, float, bool) {
  const float t = MoveTime(i, frames);
  const float reach = MoveEase(MoveRamp(t, 0.0f, 0.4f)), pull = MoveEase(MoveRamp(t, 0.5f, 0.9f));
  CreaturePose pose;
  pose.leftArm = pose.rightArm = -1.5f * reach + 1.2f * pull;
  pose.lean = 0.3f * reach - 0.45f * pull;
  return pose;
}
CreaturePoint GrabRoot(int i, int frames, float s) {
  const float t = MoveTime(i, frames);
  return {0, -18 * s * MoveEase(MoveRamp(t, 0.0f, 0.4f)) + 18 * s * MoveEase(MoveRamp(t, 0.5f, 0.9f)), 0};
}

// A thrust that finds nothing: the figure stumbles forward after it, arms flailing.
CreaturePose MissPose(int i, int frames, float s, bool squat) {
  const float k = MoveArc(i, frames);
  CreaturePose pose = LungePose(k, 8, s, squat);
  pose.lean = 0.45f * k;
  pose.leftArm = -1.0f * k;
  pose.rightArm = -1.8f * k;
  return pose;
}
CreaturePoint MissRoot(int i, int frames, float s) { return {0, -25 * s * MoveEase(MoveRamp(MoveTime(i, frames), 0.0f, 0.5f)), 0}; }

// The victory: both arms raised high, the figure drawn up; it stays so.
CreaturePose VictoryPose(int i, int frames, float s, bool) {
  const float k = MoveEase(MoveTime(i, frames));
  CreaturePose pose;
  pose.leftArm = pose.rightArm = -2.9f * k;
  pose.bob = 2 * s * k;
  pose.headLift = 1.5f * s * k;
  return pose;
}

// An overhead blow: the right arm rises behind the head and swings down before the figure as
// it leans into the blow.
CreaturePose OverheadPose(int i, int frames, float, bool) {
  const float t = MoveTime(i, frames);
  const float raise = MoveEase(MoveRamp(t, 0.0f, 0.45f)), swing = MoveEase(MoveRamp(t, 0.45f, 0.6f)),
              recover = MoveEase(MoveRamp(t, 0.6f, 1.0f));
  CreaturePose pose;
  pose.rightArm = (-2.9f * raise + 2.3f * swing) * (1 - recover);
  pose.leftArm = 0.3f * raise * (1 - recover);
  pose.lean = 0.3f * swing * (1 - recover);
  return pose;
}

// The second hero's strikes: a blow, then a spring aside out of the way of what it struck.
// `kOverhead` picks the overhead blow (else the thrust of the fight); `kSide` 1 to his left, -1
// to his right.
constexpr float kStrikeBlowShare = 0.25f;  // of the strike's frames
constexpr float kStrikeSpringEnd = 0.6f;
template <bool kOverhead, int kSide>
CreaturePose StrikeAsidePose(int i, int frames, float s, bool squat) {
  const int blowFrames = static_cast<int>(static_cast<float>(frames) * kStrikeBlowShare);
  if (i < blowFrames)
    return kOverhead ? OverheadPose(i, blowFrames, s, squat) : LungePose(MoveArc(i, blowFrames), 10, s, squat);
  return StridePose(i - blowFrames, frames - blowFrames, s, squat);
}
template <int kSide>
CreaturePoint StrikeAsideRoot(int i, int frames, float s) {
  const float t = MoveRamp(MoveTime(i, frames), kStrikeBlowShare, kStrikeSpringEnd);
  return {kSide * 40 * s * MoveEase(t), 0, 0};
}

// The slime flinches back from the hero it has struck.
CreaturePose FlinchPose(int i, int frames, float, bool) {
  CreaturePose pose;
  pose.lean = -0.3f * MoveArc(i, frames);
  return pose;
}

// Stunned: leant back, arms hanging behind, swaying a little.
CreaturePose StunnedPose(int i, int frames, float s, bool) {
  CreaturePose pose;
  pose.lean = -0.25f + 0.05f * std::sin(MoveTime(i, frames) * 2 * std::numbers::pi_v<float>);
  pose.leftArm = pose.rightArm = 0.6f;
  pose.headLift = 2 * s;
  return pose;
}

// Shaking off a lunge or a grab: the body rocks forward and back twice.
CreaturePose ShakePose(int i, int frames, float, bool) {
  CreaturePose pose;
  pose.lean = 0.15f * std::sin(MoveTime(i, frames) * 4 * std::numbers::pi_v<float>);
  return pose;
}

static_assert(kDemoSongAction == kHeroSong);

// The heroes' battle moves after the song, in the order of the heroes' motions.
constexpr std::array<CreatureMotion, kHeroMotionCount - kHeroWalkBack> kHeroBattleMoves = {{
      {20, StridePose, SteadyRoot<0, 20>},     // walk back
      {16, StridePose, SteadyRoot<25, 0>},     // step left
      {16, StridePose, SteadyRoot<-25, 0>},    // step right
      {20, StridePose, SteadyRoot<18, -22>},   // forward left
      {20, StridePose, SteadyRoot<-18, -22>},  // forward right
      {20, StridePose, SteadyRoot<18, 16>},    // back left
      {20, StridePose, SteadyRoot<-18, 16>},   // back right
      {12, DodgePose, DodgeRoot<1>},
      {12, DodgePose, DodgeRoot<-1>},
      {20, StridePose, StillRoot},             // marching on the spot
      {10, StridePose, SteadyRoot<0, -16>},    // a short step forward
      {12, HurtPose, HurtRoot},
      {10, GuardPose, StillRoot},
      {24, FallPose<0>, StillRoot},
      {24, GroundStrikePose, StillRoot},
      {16, LongLungePose, LongLungeRoot},
      {16, GrabPose, GrabRoot},
      {16, MissPose, MissRoot},
      {20, VictoryPose, StillRoot},
      {12, OverheadPose, StillRoot},
      {18, StrikeAsidePose<false, -1>, StrikeAsideRoot<-1>},
      {18, StrikeAsidePose<true, 1>, StrikeAsideRoot<1>},
}};

// The slime's moves after its fight, in the order of the slime's motions.
constexpr std::array<CreatureMotion, kSlimeMotionCount - kSlimeFall> kSlimeBattleMoves = {{
      {24, FallPose<0>, StillRoot},
      {24, FallPose<1>, StillRoot},
      {24, FallPose<-1>, StillRoot},
      {16, RisePose<0>, StillRoot},
      {16, RisePose<1>, StillRoot},
      {16, RisePose<-1>, StillRoot},
      {20, CreepPose, SteadyRoot<0, -18>},
      {14, StridePose, SteadyRoot<0, -40>},    // a rush
      {20, CreepPose, SteadyRoot<12, -14>},
      {20, CreepPose, SteadyRoot<-12, -14>},
      {20, CreepPose, SteadyRoot<0, 14>},      // back
      {20, CreepPose, SteadyRoot<12, 12>},
      {20, CreepPose, SteadyRoot<-12, 12>},
      {10, FlinchPose, SteadyRoot<0, 25>},
      {16, CreepPose, SteadyRoot<20, 0>},      // step left
      {16, CreepPose, SteadyRoot<-20, 0>},     // step right
      {10, GuardPose, StillRoot},
      {12, StunnedPose, StillRoot},
      {10, ShakePose, StillRoot},
}};

// The frames of motion `index` of a figure holding the three common actions, then `inserted`
// actions on the fight's frames, then the moves.
DemoMotionFrames MotionFramesOf(int index, int inserted, std::span<const CreatureMotion> moves) {
  if (index < 3 + inserted) {
    const int motion = index < 3 ? index : 2;
    static constexpr DemoMotionFrames kCommon[3] = {{0, kCreatureIdleFrames - 1},
                                                    {kCreatureIdleFrames, kCreatureIdleFrames + kCreatureWalkFrames - 1},
                                                    {kCreatureIdleFrames + kCreatureWalkFrames, kCreatureFrames - 1}};
    return kCommon[motion];
  }
  int first = kCreatureFrames;
  for (int move = 0; move < index - 3 - inserted; ++move) first += moves[static_cast<std::size_t>(move)].frames;
  return {first, first + moves[static_cast<std::size_t>(index - 3 - inserted)].frames - 1};
}

// The heroes' battle bodies: their moves, and the song playing the fight frames as an action of
// its own, so that the effect set the battle names after the played action is the song's alone.
formats::McbModel BattleFigure(const std::string& name, const std::string& skin, float scale) {
  formats::McbModel model = CreatureFigure(name, skin, scale, false, kHeroBattleMoves);
  const formats::McbAction fight = model.actions[kHeroFight];
  model.actions.insert(model.actions.begin() + kDemoSongAction, fight);
  return model;
}

std::vector<std::uint8_t> CreatureSkin(DemoRgb cloth, DemoRgb trim, int seed) {
  return DemoTexture(32, 32, [=](int x, int y) {
    if (y < 4 || x < 2) return trim;
    const int n = DemoNoise(x, y, seed) / 16;
    return DemoRgb{static_cast<std::uint8_t>(cloth.r + n), static_cast<std::uint8_t>(cloth.g + n),
                   static_cast<std::uint8_t>(cloth.b + n)};
  });
}

// The heroes' sword moves: move 1 a slash (the fight action), move 2 a thrust after it,
// with a hit event at the middle of each.
std::vector<std::uint8_t> HeroMoves() {
  formats::FnStep step;
  step.action = 2;
  step.length = kCreatureFightFrames;
  step.end[1] = -20.0f;
  formats::FnMove slash{1, 0, 0, 0, {static_cast<std::uint32_t>(1 << 16 | kCreatureFightFrames / 2)}, {step}};
  formats::FnMove thrust{2, 0, 0, 0, {static_cast<std::uint32_t>(1 << 16 | kCreatureFightFrames / 2)}, {step}};
  formats::FnFile file;
  file.tables = {{slash, thrust}};
  file.trees = {formats::FnTree{1, -1, {formats::FnTree{2, 1, {}}}}, formats::FnTree{2, -1, {}}};
  return formats::fnFile(file);
}

// A burst: a light of the colour flickering between two intensities and sparks thrown out and
// up around the owner, over `frames` frames.
struct CreatureBurst {
  int frames;
  float red, green, blue;
  float lowest, highest;
  int emitCount, lifetime;
  float rise, spread;
};

std::vector<std::uint8_t> BurstEffect(const CreatureBurst& burst) {
  formats::EfcFile file;
  file.frameCount = burst.frames;
  formats::EfcParticle sparks;
  sparks.header.name = "sparks";
  sparks.block.textureName = "spark";
  sparks.block.particleTextureName = "spark";
  sparks.block.spread = burst.spread;
  sparks.block.lifetime = burst.lifetime;
  formats::EfcParticleKey thrown;
  thrown.blendMode = 2;
  thrown.emitCount = burst.emitCount;
  thrown.spread = static_cast<std::int32_t>(burst.spread);
  thrown.motion[2] = burst.rise;
  sparks.keys = {thrown};
  file.particles = {sparks};
  formats::EfcLightKey flash;
  flash.setColour = 1;
  flash.colour[0] = burst.red;
  flash.colour[1] = burst.green;
  flash.colour[2] = burst.blue;
  flash.randomIntensity = 1;
  flash.lowest = burst.lowest;
  flash.highest = burst.highest;
  formats::EfcLight light;
  light.header.name = "flash";
  light.keys = {flash};
  file.lights = {light};
  return formats::efcFile(file);
}

// The hit: a flash of warm light and a burst of sparks over six frames.
static_assert(kSlimeFall == 3, "kDemoHitEffect is named after the slime's first fall");
constexpr CreatureBurst kCreatureHitBurst{6, 1.0f, 0.9f, 0.6f, 40.0f, 90.0f, 4, 6, 2.0f, 3.0f};
// The first hero's song special (his move 451's effect set): a golden glow and sparks rising
// round him while he sings.
constexpr CreatureBurst kCreatureSongBurst{30, 1.0f, 0.85f, 0.4f, 60.0f, 120.0f, 6, 12, 3.0f, 4.0f};
// A target marked for the song: a pale blue shimmer on it.
constexpr CreatureBurst kCreatureMarkBurst{12, 0.6f, 0.8f, 1.0f, 20.0f, 50.0f, 2, 8, 1.0f, 2.0f};
// The first hero's moves: the flash of his shot's blow, the dust thrown up by his ground strike,
// the cold glint of his lunge, the grip of his grab and the puff of a thrust that misses.
constexpr CreatureBurst kCreatureShotBurst{8, 1.0f, 1.0f, 0.9f, 50.0f, 110.0f, 4, 6, 1.5f, 3.0f};
constexpr CreatureBurst kCreatureGroundBurst{20, 0.9f, 0.7f, 0.4f, 60.0f, 140.0f, 8, 14, 3.5f, 6.0f};
constexpr CreatureBurst kCreatureLungeBurst{12, 0.5f, 0.7f, 1.0f, 40.0f, 100.0f, 4, 8, 1.0f, 3.0f};
constexpr CreatureBurst kCreatureGrabBurst{12, 1.0f, 0.8f, 0.3f, 30.0f, 80.0f, 3, 8, 1.0f, 2.0f};
constexpr CreatureBurst kCreatureMissBurst{8, 0.6f, 0.6f, 0.6f, 20.0f, 40.0f, 2, 6, 0.5f, 2.0f};
// A stunned enemy: a pale violet glow on it while it stays.
constexpr CreatureBurst kCreatureStunBurst{30, 0.7f, 0.6f, 1.0f, 20.0f, 60.0f, 2, 12, 0.5f, 2.0f};

// The set the battle starts for the first hero's move on his model's motion.
std::string FirstHeroMoveEffect(DemoHeroMotion motion) {
  char name[16];
  std::snprintf(name, sizeof name, "m001e%03d", static_cast<int>(motion));
  return name;
}

std::vector<std::uint8_t> SparkTexture() {
  return DemoTexture(16, 16, [](int x, int y) {
    const int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
    const auto v = static_cast<std::uint8_t>(d < 64 ? 255 - d * 3 : 0);
    return DemoRgb{v, v, static_cast<std::uint8_t>(v / 2)};
  });
}

// The creatures' blob shadow "shadow1". The patch takes away the light of the ground under it
// by the texel's brightness: a soft grey disc, black (no change) everywhere else, edges included,
// since the patch covers whole ground triangles and the picture is clamped beyond them.
std::vector<std::uint8_t> BlobShadowTexture() {
  return DemoTexture(32, 32, [](int x, int y) {
    const float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
    const float r = (dx * dx + dy * dy) / (14.0f * 14.0f);
    const auto v = static_cast<std::uint8_t>(r < 1.0f ? 130.0f * (1.0f - r) : 0.0f);
    return DemoRgb{v, v, v};
  });
}

}  // namespace

DemoMotionFrames DemoHeroMotionFrames(DemoHeroMotion motion) { return MotionFramesOf(motion, 1, kHeroBattleMoves); }

DemoMotionFrames DemoSlimeMotionFrames(DemoSlimeMotion motion) { return MotionFramesOf(motion, 0, kSlimeBattleMoves); }

// The battle's figures, sized for the battle's cameras rather than for the field's: the orbit's
// eye stands 120 behind the hero at 50 over his feet and looks level, its centre of view 10 to
// his right. A hero lower than the eye (44 high, the second hero 40) leaves a foe that faces him
// seen over his head and beside him; a foe higher than the eye (59, its body 48 and its wide
// crown above) is met by the level view's centre, where the specials take their target, without
// the view raised.
constexpr float kBattleSlimeScale = 1.2f;

void AddCreatureFiles(DemoFiles& files) {
  // The party loads the walk model of its leader kind, "Walk%02d.MCB". The first hero leads as
  // kind 1 or 2, and kinds 6 and 9 keep him as a hidden body of Walk01 or Walk02: both are his
  // figure. The second hero leads as kind 3, in a figure of its own.
  const formats::McbModel first = CreatureFigure("Walk01", "hero1", 1.0f, false);
  const formats::McbModel second = CreatureFigure("Walk03", "hero2", 0.9f, false);
  files["creature/Walk01.MCB"] = formats::mcbBinary(WalkerFigure(first));
  files["creature/Walk02.MCB"] = formats::mcbBinary(WalkerFigure(CreatureFigure("Walk02", "hero1", 1.0f, false)));
  files["creature/Walk03.MCB"] = formats::mcbBinary(WalkerFigure(second));
  files[std::string("creature/") + kDemoNpcModel + ".MCB"] =
      formats::mcbBinary(CreatureFigure(kDemoNpcModel, "elder", 0.95f, false));
  // The battle's models: the heroes as sword fighters with their moves, and the enemy.
  // In battle the heroes are the models of their souls' variants, "m001" and "m004".
  files["creature/battle/m001.mcb"] = formats::mcbBinary(BattleFigure("Walk01", "hero1", kDemoBattleHeroScale));
  files["creature/battle/m004.mcb"] = formats::mcbBinary(BattleFigure("Walk03", "hero2", kDemoSecondHeroBattleScale));
  files["creature/battle/m001.fn"] = HeroMoves();
  files["creature/battle/m004.fn"] = HeroMoves();
  files[std::string("creature/battle/") + kDemoEnemyModel + ".MCB"] =
      formats::mcbBinary(CreatureFigure(kDemoEnemyModel, "slime", kBattleSlimeScale, true, kSlimeBattleMoves));
  // The hit's burst on each of the slime's falls (the first is kDemoHitEffect).
  for (const DemoSlimeMotion fall : {kSlimeFall, kSlimeFallLeft, kSlimeFallRight}) {
    char name[16];
    std::snprintf(name, sizeof name, "%se%03d", kDemoEnemyModel, static_cast<int>(fall));
    files[std::string("Data/Efficacy/") + name + ".efc"] = BurstEffect(kCreatureHitBurst);
  }
  files[std::string("Data/Efficacy/") + kDemoSongEffect + ".efc"] = BurstEffect(kCreatureSongBurst);
  files["Data/Efficacy/BatCh00.efc"] = BurstEffect(kCreatureMarkBurst);
  files["Data/Efficacy/m001s110.efc"] = BurstEffect(kCreatureGroundBurst);  // the ground strike's own set
  files["Data/Efficacy/stop.efc"] = BurstEffect(kCreatureStunBurst);
  for (const auto& [motion, burst] : {std::pair{kHeroFight, kCreatureShotBurst}, std::pair{kHeroLunge, kCreatureLungeBurst},
                                      std::pair{kHeroGrab, kCreatureGrabBurst}, std::pair{kHeroMiss, kCreatureMissBurst}})
    files["Data/Efficacy/" + FirstHeroMoveEffect(motion) + ".efc"] = BurstEffect(burst);
  files["texture/hero1.bmp"] = CreatureSkin({60, 80, 160}, {220, 200, 120}, 11);
  files["texture/hero2.bmp"] = CreatureSkin({170, 60, 80}, {240, 230, 210}, 12);
  files["texture/elder.bmp"] = CreatureSkin({120, 110, 90}, {230, 230, 230}, 13);
  files["texture/slime.bmp"] = CreatureSkin({60, 170, 90}, {20, 90, 40}, 14);
  files["texture/spark.bmp"] = SparkTexture();
  files["texture/shadow1.bmp"] = BlobShadowTexture();
}

}  // namespace demo
