// The creatures: the leaders' walk models "Walk01.MCB" to "Walk03.MCB" with the party's actions,
// the elder and the enemy, each with idle, walk and fight actions; the heroes' battle models with
// their move files (.fn); the effect sets of a hit, of the first hero's song special and of
// its marked target; the creatures' skins.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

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

using CreaturePoint = std::array<float, 3>;
using CreatureTurn = std::array<float, 9>;  // 3x3 by rows; a point is a row vector: p' = p x turn

// A turn about the x axis by which what lies above the pivot tips forward, towards -y where the
// figures face, by `angle` (and what hangs below it swings back).
CreatureTurn Tipped(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {1, 0, 0, 0, c, s, 0, -s, c};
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

// A figure of a body, a head (its one morph part), two arms and two legs (named as the battle
// finds the limbs' hit points); idle breathes, walk swings the legs and moves the root forward,
// fight lunges. Each limb's mesh hangs from its own origin, its joint, and its frame turns it
// there and puts the joint where the body carries it: the arms at the shoulders, the legs at
// the hips, where the limbs' hit points (their parts' positions) therefore lie too. `scale`
// sizes the figure, `squat` makes it a broad blob (the enemy) with its arms on its sides, whose
// body still reaches the height at which the battle's cross-hair aims (about 50 units): only
// what lies under the cross-hair can be aimed at.
formats::McbModel CreatureFigure(const std::string& name, const std::string& skin, float scale, bool squat) {
  formats::McbModel model;
  model.name = name;
  model.frames = kCreatureFrames;
  model.actions = {{0, kCreatureIdleFrames - 1, 0, 0, kCreatureIdleFrames - 1},
                   {kCreatureIdleFrames, kCreatureIdleFrames + kCreatureWalkFrames - 1, 0, kCreatureIdleFrames,
                    kCreatureIdleFrames + kCreatureWalkFrames - 1},
                   {kCreatureIdleFrames + kCreatureWalkFrames, kCreatureFrames - 1, 0,
                    kCreatureIdleFrames + kCreatureWalkFrames, kCreatureFrames - 1}};
  const float s = scale;
  const CreatureJoints joints = squat ? CreatureJoints{{0, 0, 28 * s}, 6 * s, {21 * s, 0, 44 * s}}
                                      : CreatureJoints{{0, 0, 28 * s}, 6 * s, {16 * s, 0, 62 * s}};
  McbRigidPart body = squat ? BoxPart("body", skin, {18 * s, 18 * s, 24 * s}, 24 * s)
                            : BoxPart("body", skin, {12 * s, 7 * s, 18 * s}, 46 * s);
  const McbRigidPart headBox = BoxPart("head", skin, {7 * s, 7 * s, 7 * s}, squat ? 54 * s : 72 * s);
  McbRigidPart leftLeg = BoxPart("_Lshin", skin, {4 * s, 4 * s, 14 * s}, -14 * s);
  McbRigidPart rightLeg = BoxPart("_Rshin", skin, {4 * s, 4 * s, 14 * s}, -14 * s);
  McbRigidPart leftArm = BoxPart("_larm", skin, {3 * s, 3 * s, 14 * s}, -14 * s);
  McbRigidPart rightArm = BoxPart("_rarm", skin, {3 * s, 3 * s, 14 * s}, -14 * s);
  const CreaturePoint origin{};
  const CreaturePoint& leftShoulder = joints.leftShoulder;
  const CreaturePoint rightShoulder{-leftShoulder[0], leftShoulder[1], leftShoulder[2]};
  std::vector<float> headLifts;
  for (int f = 0; f < kCreatureFrames; ++f) {
    const CreaturePose pose = CreaturePoseAt(f, s, squat);
    const CreaturePoint hip = Plus(joints.hip, pose.hipShift);
    const McbMatrix bodyFrame = AboutJoint(Tipped(pose.lean), joints.hip, Plus(hip, {0, 0, pose.bob}));
    body.frames.push_back(bodyFrame);
    headLifts.push_back(pose.headLift);
    leftArm.frames.push_back(AboutJoint(Tipped(pose.leftArm + pose.lean), origin, Placed(leftShoulder, bodyFrame)));
    rightArm.frames.push_back(AboutJoint(Tipped(pose.rightArm + pose.lean), origin, Placed(rightShoulder, bodyFrame)));
    leftLeg.frames.push_back(AboutJoint(Tipped(pose.leftLeg), origin, Plus(hip, {joints.hipSide, 0, 0})));
    rightLeg.frames.push_back(AboutJoint(Tipped(pose.rightLeg), origin, Plus(hip, {-joints.hipSide, 0, 0})));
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

// The heroes' battle bodies: the song plays the fight frames as an action of its own, so that
// the effect set the battle names after the played action is the song's alone.
formats::McbModel BattleFigure(formats::McbModel model) {
  const formats::McbAction fight = model.actions[2];
  model.actions.resize(kDemoSongAction + 1, fight);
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
constexpr CreatureBurst kCreatureHitBurst{6, 1.0f, 0.9f, 0.6f, 40.0f, 90.0f, 4, 6, 2.0f, 3.0f};
// The first hero's song special (his move 451's effect set): a golden glow and sparks rising
// round him while he sings.
constexpr CreatureBurst kCreatureSongBurst{30, 1.0f, 0.85f, 0.4f, 60.0f, 120.0f, 6, 12, 3.0f, 4.0f};
// A target marked for the song: a pale blue shimmer on it.
constexpr CreatureBurst kCreatureMarkBurst{12, 0.6f, 0.8f, 1.0f, 20.0f, 50.0f, 2, 8, 1.0f, 2.0f};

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
  files["creature/battle/m001.mcb"] = formats::mcbBinary(BattleFigure(first));
  files["creature/battle/m004.mcb"] = formats::mcbBinary(BattleFigure(second));
  files["creature/battle/m001.fn"] = HeroMoves();
  files["creature/battle/m004.fn"] = HeroMoves();
  files[std::string("creature/battle/") + kDemoEnemyModel + ".MCB"] =
      formats::mcbBinary(CreatureFigure(kDemoEnemyModel, "slime", 1.2f, true));
  files[std::string("Data/Efficacy/") + kDemoHitEffect + ".efc"] = BurstEffect(kCreatureHitBurst);
  files[std::string("Data/Efficacy/") + kDemoSongEffect + ".efc"] = BurstEffect(kCreatureSongBurst);
  files["Data/Efficacy/BatCh00.efc"] = BurstEffect(kCreatureMarkBurst);
  files["texture/hero1.bmp"] = CreatureSkin({60, 80, 160}, {220, 200, 120}, 11);
  files["texture/hero2.bmp"] = CreatureSkin({170, 60, 80}, {240, 230, 210}, 12);
  files["texture/elder.bmp"] = CreatureSkin({120, 110, 90}, {230, 230, 230}, 13);
  files["texture/slime.bmp"] = CreatureSkin({60, 170, 90}, {20, 90, 40}, 14);
  files["texture/spark.bmp"] = SparkTexture();
  files["texture/shadow1.bmp"] = BlobShadowTexture();
}

}  // namespace demo
