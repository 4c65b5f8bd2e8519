// The creatures: the two heroes "Walk01.MCB" and "Walk02.MCB" with the party's actions, the
// elder and the enemy, each with idle, walk and fight actions; the heroes' battle models with
// their move files (.fn); the effect sets of a hit, of the first hero's song special and of
// its marked target; the creatures' skins.
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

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

formats::McbVertex CreatureVertex(std::array<float, 3> p, std::array<float, 3> n, float u, float v) {
  formats::McbVertex vertex;
  for (int i = 0; i < 3; ++i) {
    vertex.position[i] = p[static_cast<std::size_t>(i)];
    vertex.normal[i] = n[static_cast<std::size_t>(i)];
  }
  vertex.uv[0] = u;
  vertex.uv[1] = v;
  return vertex;
}

// A box part of half extents `half` around its own origin raised by `lift`.
McbRigidPart BoxPart(const std::string& name, const std::string& skin, std::array<float, 3> half, float lift) {
  McbRigidPart part;
  part.name = name;
  formats::McbMaterial material;
  material.texture = skin;
  part.materials = {material};
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = -1; sign <= 1; sign += 2) {
      std::array<float, 3> normal{};
      normal[static_cast<std::size_t>(axis)] = static_cast<float>(sign);
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      const int first = static_cast<int>(part.vertices.size());
      const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (const auto& c : corners) {
        std::array<float, 3> p{};
        p[static_cast<std::size_t>(axis)] = static_cast<float>(sign) * half[static_cast<std::size_t>(axis)];
        p[static_cast<std::size_t>(u)] = c[0] * half[static_cast<std::size_t>(u)];
        p[static_cast<std::size_t>(v)] = c[1] * half[static_cast<std::size_t>(v)];
        p[2] += lift;
        part.vertices.push_back(CreatureVertex(p, normal, (c[0] + 1) / 2, (1 - c[1]) / 2));
      }
      // Counter-clockwise seen from outside.
      if (sign > 0) {
        part.faces.push_back({0, {first, first + 1, first + 2}});
        part.faces.push_back({0, {first, first + 2, first + 3}});
      } else {
        part.faces.push_back({0, {first, first + 2, first + 1}});
        part.faces.push_back({0, {first, first + 3, first + 2}});
      }
    }
  return part;
}

// A rigid box turned into a morph part of two keys: as built, and raised by `rise`.
formats::McbMorphPart MorphBox(const McbRigidPart& box, float rise) {
  formats::McbMorphPart part;
  part.name = box.name;
  part.materials = box.materials;
  part.vertices = box.vertices;
  part.faces = box.faces;
  for (float lift : {0.0f, rise}) {
    std::vector<formats::McbKeyVertex> key;
    for (const formats::McbVertex& vertex : box.vertices) {
      formats::McbKeyVertex k;
      for (int i = 0; i < 3; ++i) {
        k.position[i] = vertex.position[i];
        k.normal[i] = vertex.normal[i];
      }
      k.position[2] += lift;
      key.push_back(k);
    }
    part.keys.push_back(key);
  }
  return part;
}

McbMatrix Turned(float angle, float x, float y, float z) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {1, 0, 0, 0, c, -s, 0, s, c, x, y, z};  // about the x axis
}

// A figure of a body, a head (its one morph part, which nods), two arms and two legs (named
// as the battle finds the limbs' hit points); idle breathes, walk swings the legs and moves
// the root forward, fight lunges. `scale` sizes it, `squat` makes it a broad blob (the enemy),
// whose body still reaches the height at which the battle's cross-hair aims (about 50 units):
// only what lies under the cross-hair can be aimed at.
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
  McbRigidPart body = squat ? BoxPart("body", skin, {18 * s, 18 * s, 24 * s}, 24 * s)
                            : BoxPart("body", skin, {12 * s, 7 * s, 18 * s}, 46 * s);
  formats::McbMorphPart head = MorphBox(BoxPart("head", skin, {7 * s, 7 * s, 7 * s}, squat ? 54 * s : 72 * s), s);
  McbRigidPart left = BoxPart("_Lshin", skin, {4 * s, 4 * s, 14 * s}, 14 * s);
  McbRigidPart right = BoxPart("_Rshin", skin, {4 * s, 4 * s, 14 * s}, 14 * s);
  McbRigidPart leftArm = BoxPart("_larm", skin, {3 * s, 3 * s, 14 * s}, 48 * s);
  McbRigidPart rightArm = BoxPart("_rarm", skin, {3 * s, 3 * s, 14 * s}, 48 * s);
  for (int f = 0; f < kCreatureFrames; ++f) {
    float bob = 0, swing = 0, lunge = 0;
    if (f < kCreatureIdleFrames) {
      bob = std::sin(static_cast<float>(f) / kCreatureIdleFrames * 2 * std::numbers::pi_v<float>) * s;
    } else if (f < kCreatureIdleFrames + kCreatureWalkFrames) {
      swing = 0.5f * std::sin(static_cast<float>(f - kCreatureIdleFrames) / kCreatureWalkFrames * 2 * std::numbers::pi_v<float>);
    } else {
      lunge = 10 * s *
              std::sin(static_cast<float>(f - kCreatureIdleFrames - kCreatureWalkFrames) / kCreatureFightFrames *
                       std::numbers::pi_v<float>);
    }
    body.frames.push_back(Turned(lunge / (40 * s), 0, lunge, bob));
    head.frameWeights.push_back(f < kCreatureIdleFrames ? 0.5f + bob / (2 * s) : 0.0f);
    leftArm.frames.push_back(Turned(-swing, -16 * s, lunge, bob));
    rightArm.frames.push_back(Turned(swing - lunge / (10 * s), 16 * s, lunge, bob));
    left.frames.push_back(Turned(swing, -6 * s, 0, 0));
    right.frames.push_back(Turned(-swing, 6 * s, 0, 0));
    const bool walking = f >= kCreatureIdleFrames && f < kCreatureIdleFrames + kCreatureWalkFrames;
    model.rootMovement.push_back(
        {0.0f, walking ? -3.0f * s * static_cast<float>(f - kCreatureIdleFrames) : 0.0f, 0.0f});
  }
  model.rigid = {body, left, right, leftArm, rightArm};
  model.morph = {head};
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
  const formats::McbModel first = CreatureFigure("Walk01", "hero1", 1.0f, false);
  const formats::McbModel second = CreatureFigure("Walk02", "hero2", 0.9f, false);
  files["creature/Walk01.MCB"] = formats::mcbBinary(WalkerFigure(first));
  files["creature/Walk02.MCB"] = formats::mcbBinary(WalkerFigure(second));
  files[std::string("creature/") + kDemoNpcModel + ".MCB"] =
      formats::mcbBinary(CreatureFigure(kDemoNpcModel, "elder", 0.95f, false));
  // The battle's models: the heroes as sword fighters with their moves, and the enemy.
  // In battle the heroes are the models of their souls' variants, "m001" and "m004".
  files["creature/battle/m001.mcb"] = formats::mcbBinary(first);
  files["creature/battle/m004.mcb"] = formats::mcbBinary(second);
  files["creature/battle/m001.fn"] = HeroMoves();
  files["creature/battle/m004.fn"] = HeroMoves();
  files[std::string("creature/battle/") + kDemoEnemyModel + ".MCB"] =
      formats::mcbBinary(CreatureFigure(kDemoEnemyModel, "slime", 1.2f, true));
  files[std::string("Data/Efficacy/") + kDemoHitEffect + ".efc"] = BurstEffect(kCreatureHitBurst);
  files["Data/Efficacy/m001e451.efc"] = BurstEffect(kCreatureSongBurst);
  files["Data/Efficacy/BatCh00.efc"] = BurstEffect(kCreatureMarkBurst);
  files["texture/hero1.bmp"] = CreatureSkin({60, 80, 160}, {220, 200, 120}, 11);
  files["texture/hero2.bmp"] = CreatureSkin({170, 60, 80}, {240, 230, 210}, 12);
  files["texture/elder.bmp"] = CreatureSkin({120, 110, 90}, {230, 230, 230}, 13);
  files["texture/slime.bmp"] = CreatureSkin({60, 170, 90}, {20, 90, 40}, 14);
  files["texture/spark.bmp"] = SparkTexture();
  files["texture/shadow1.bmp"] = BlobShadowTexture();
}

}  // namespace demo
