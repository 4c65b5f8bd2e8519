// The field stages, the village "a004.SB" (a textured ground, a house, trees, the entry point,
// the elder's place, the well, a talk trigger, a stone plate that raises a post, a light and the
// exit to the forest) and the forest "a013.SB" (a darker ground, many trees, a brook that is
// heard near it, the exit back), the battle scene, their textures, "environment.dat" and the
// field's scene cameras "camera\fcamera.sc".
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tools/demo/demo_box.h"
#include "tools/demo/demo_files.h"
#include "tools/demo/demo_pictures.h"
#include "tools/formats/camera_path_writer.h"
#include "tools/formats/environment_writer.h"
#include "tools/formats/mcb_writer.h"
#include "tools/formats/scene_writer.h"

namespace demo {

namespace {

using formats::SbObject;
using formats::SbVector;

formats::SbMaterial TexturedMaterial(const char* texture) {
  formats::SbMaterial material;
  material.texture = texture;
  return material;
}

// A rectangle of a stage's ground over x0..x1, y0..y1 (x0 < x1, y0 < y1).
struct StageRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Holds(float x, float y) const { return x > x0 && x < x1 && y > y0 && y < y1; }
};

// The field's ground: 16 cells of 250 units over 4000 units around the origin, rolling 30 up
// and down in the village, flat in the forest.
constexpr float kStageFieldSize = 4000.0f;
constexpr int kStageFieldCells = 16;
constexpr float kStageFieldHills = 30.0f;
// Both stages are entered from the south: the village's entrance (entry point 1) lies north of
// its exit, where the party comes back from the forest (entry point 2); the forest's entry
// point 1 lies north of its exit back.
constexpr float kStageEntryY = -600.0f;
constexpr float kStageReturnY = -800.0f;
constexpr float kStageExitNear = -900.0f, kStageExitFar = -1100.0f, kStageExitHalfWidth = 200.0f;
constexpr float kStageExitBottom = -40.0f, kStageExitTop = 200.0f;
// The forest's brook runs across the forest north of its entry point; its sound comes from the
// middle of the path.
constexpr float kStageBrookNear = -320.0f, kStageBrookFar = -220.0f, kStageBrookHeight = 1.0f;
// The house stands on the cells x -750..-250, y 250..500. Nothing but the walking ground keeps the
// party out of a building, so that ground has no faces there.
constexpr StageRect kStageHouseGround{-750.0f, 250.0f, -250.0f, 500.0f};
// Nor under the trunks of the two trees that flank the path to the village's exit: the walking
// ground has a square hole there, a little wider than the trunk the picture shows. Seen through
// one, the camera behind the leader comes in close to him.
constexpr float kStageTrunkHalf = 10.0f;
constexpr float kStageExitTreeX = 300.0f, kStageExitTreeY = -1000.0f;
// The leader stops with his centre on the rim of the hole: the walls stand this far inside it so
// that his body meets the wall instead of going into it.
constexpr float kStageHouseInset = 20.0f;
constexpr float kStageHouseHeight = 180.0f;
// Below the lowest the rolling ground comes, so no gap shows under the walls.
constexpr float kStageHouseBase = -40.0f;
// The elder stands beside the street, east of it, looking up it: a leader walking up the street
// comes within his reach (140 units, from behind him) with the elder ahead on his right, where
// the camera behind the leader sees him past the leader's body. Standing on the street, he
// would be hidden behind that body for the whole of his talk.
constexpr float kStageElderX = 70.0f, kStageElderY = -200.0f;
// The well stands on the walking ground east of the entrance, off the paths of the village's
// scripted walks and out of the views they show: a leader turned east at the entrance walks
// straight up to it.
constexpr float kStageWellX = 600.0f, kStageWellY = kStageEntryY;
// West of the entrance, likewise off those paths and out of those views, a stone plate lies on
// the way of a leader turned west there; stepping on it raises a stone post beside the way
// ahead of him (north of it), which stops once it stands up and sinks again when he steps on
// the plate anew.
constexpr float kStagePlateX = -620.0f, kStagePlateY = kStageEntryY, kStagePlateHalf = 40.0f;
constexpr float kStagePostX = -720.0f, kStagePostY = -530.0f, kStagePostHalf = 12.0f, kStagePostHeight = 120.0f;
constexpr float kStagePostRise = 110.0f;   // from sunk, its top just showing, to standing
constexpr int kStagePostRiseFrames = 40;  // the frames of each way

// The height at (x, y) of a ground rolling `hills` up and down.
float StageGroundHeight(float hills, float x, float y) { return hills * std::sin(x / 700.0f) * std::cos(y / 900.0f); }

float StageCellEdge(float size, int cells, int index) {
  return -size / 2 + size / static_cast<float>(cells) * static_cast<float>(index);
}

// The grid lines of a ground along one axis: the cells' edges and, inside the ground, the
// holes' sides, in order.
std::vector<float> StageGridLines(float size, int cells, const std::vector<float>& sides) {
  std::vector<float> lines;
  for (int i = 0; i <= cells; ++i) lines.push_back(StageCellEdge(size, cells, i));
  for (const float side : sides)
    if (side > -size / 2 && side < size / 2) lines.push_back(side);
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  return lines;
}

// The ground: a grid over `size` units around the origin, gently rolling, its texture repeated
// once per cell of size / cells units, without faces over the holes. The holes' sides are lines
// of the grid too, so that each hole's outline is its own.
SbObject StageGround(const char* name, float size, int cells, float hills, const std::vector<StageRect>& holes = {}) {
  SbObject ground;
  ground.name = name;
  ground.materials = {TexturedMaterial("ground")};
  ground.texCoords = true;
  std::vector<float> xSides, ySides;
  for (const StageRect& hole : holes) {
    xSides.insert(xSides.end(), {hole.x0, hole.x1});
    ySides.insert(ySides.end(), {hole.y0, hole.y1});
  }
  const std::vector<float> xs = StageGridLines(size, cells, xSides), ys = StageGridLines(size, cells, ySides);
  const float cellSize = size / static_cast<float>(cells);
  for (const float y : ys)
    for (const float x : xs) {
      const float z = StageGroundHeight(hills, x, y);
      ground.vertices.push_back({{x, y, z}, {(x + size / 2) / cellSize, (y + size / 2) / cellSize}, {}});
    }
  const int columns = static_cast<int>(xs.size());
  for (std::size_t j = 0; j + 1 < ys.size(); ++j)
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
      const float cx = (xs[i] + xs[i + 1]) / 2, cy = (ys[j] + ys[j + 1]) / 2;
      if (std::any_of(holes.begin(), holes.end(), [&](const StageRect& hole) { return hole.Holds(cx, cy); })) continue;
      const int a = static_cast<int>(j) * columns + static_cast<int>(i);
      ground.faces.push_back({0, {a, a + 1, a + columns + 1}});
      ground.faces.push_back({0, {a, a + columns + 1, a + columns}});
    }
  return ground;
}

// The walking ground's hole under the trunk of a tree standing at (x, y).
StageRect StageTrunkHole(float x, float y) {
  return {x - kStageTrunkHalf, y - kStageTrunkHalf, x + kStageTrunkHalf, y + kStageTrunkHalf};
}

// The four sides and the top of the box x0..x1, y0..y1, z0..z1 (material 0 on the sides, 1 on
// the top), each textured once over its whole face, or, with `tile`, once every `tile` units.
void AddStageBoxFaces(SbObject& box, float x0, float y0, float z0, float x1, float y1, float z1, float tile = 0.0f) {
  // Each side its own four corners, so that each has whole texture coordinates.
  const std::vector<std::array<SbVector, 4>> sides = {{{{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}},
                                                      {{{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}},
                                                      {{{x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}}},
                                                      {{{x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}}},
                                                      {{{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}}};
  for (std::size_t s = 0; s < sides.size(); ++s) {
    const int first = static_cast<int>(box.vertices.size());
    const auto& c = sides[s];
    const auto length = [](const SbVector& a, const SbVector& b) { return std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]); };
    const float u = tile > 0.0f ? length(c[0], c[1]) / tile : 1.0f, v = tile > 0.0f ? length(c[0], c[3]) / tile : 1.0f;
    const std::array<std::array<float, 2>, 4> uv{{{0, v}, {u, v}, {u, 0}, {0, 0}}};
    for (std::size_t corner = 0; corner < 4; ++corner) box.vertices.push_back({c[corner], uv[corner], {}});
    const int material = s == 4 ? 1 : 0;
    box.faces.push_back({material, {first, first + 1, first + 2}});
    box.faces.push_back({material, {first, first + 2, first + 3}});
  }
}

// A box over the ground `ground`, inset from its rim, with its walls textured once per side and
// a roof material on top.
SbObject StageHouse(const std::string& name, StageRect ground) {
  SbObject box;
  box.name = name;
  box.materials = {TexturedMaterial("wall"), TexturedMaterial("roof")};
  box.texCoords = true;
  AddStageBoxFaces(box, ground.x0 + kStageHouseInset, ground.y0 + kStageHouseInset, kStageHouseBase,
                   ground.x1 - kStageHouseInset, ground.y1 - kStageHouseInset, kStageHouseHeight);
  return box;
}

// A block of the well's stone, its faces tiled every 32 units, around its own origin: half
// extents across, from z0 up to z1, placed at `at`.
SbObject StageStoneBlock(const std::string& name, float half, float z0, float z1, SbVector at) {
  SbObject block;
  block.name = name;
  block.materials = {TexturedMaterial("wellstone"), TexturedMaterial("wellstone")};
  block.texCoords = true;
  AddStageBoxFaces(block, -half, -half, z0, half, half, z1, 32.0f);
  block.matrix = formats::SbMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1, at[0], at[1], at[2]};
  return block;
}

// The plate: a slab a few units above the ground it lies on, deep enough below it for the slope.
SbObject StagePlate() {
  return StageStoneBlock("plate01", kStagePlateHalf, -10.0f, 4.0f,
                         {kStagePlateX, kStagePlateY, StageGroundHeight(kStageFieldHills, kStagePlateX, kStagePlateY)});
}

// The post: sunk with its top just showing until the plate switches it; it rises over the first
// frames to its key, where it stops, and sinks again over the last.
SbObject StagePost() {
  const float ground = StageGroundHeight(kStageFieldHills, kStagePostX, kStagePostY);
  const SbVector sunk{kStagePostX, kStagePostY, ground - kStagePostRise - 4.0f};
  const SbVector standing{kStagePostX, kStagePostY, ground - 4.0f};
  SbObject post = StageStoneBlock("_post01", kStagePostHalf, 0.0f, kStagePostHeight, sunk);
  formats::SbAnimation rise;
  rise.positions = {{0, sunk}, {kStagePostRiseFrames, standing}, {2 * kStagePostRiseFrames, sunk}};
  rise.playMode = 3;  // none: it waits for its trigger
  post.animation = rise;
  return post;
}

// A tree: a colour-keyed billboard of four corners. A billboard's material names its first
// frame: the picture's name with the frame number in two digits ("ktree" + "00").
SbObject StageTree(const std::string& name, float x, float y) {
  SbObject tree;
  tree.name = name;
  formats::SbMaterial leaves = TexturedMaterial("ktree00");
  leaves.key = {255, 0, 255};
  leaves.frames = 1;
  tree.materials = {leaves};
  tree.texCoords = true;
  tree.vertices = {{{x - 60, y, 0}, {0, 1}, {}},
                   {{x + 60, y, 0}, {1, 1}, {}},
                   {{x + 60, y, 200}, {1, 0}, {}},
                   {{x - 60, y, 200}, {0, 0}, {}}};
  return tree;
}

// The region over x0..x1, y0..y1 (x0 < x1, y0 < y1), heights zMin to zMax.
formats::SbRegion RegionBetween(float x0, float y0, float x1, float y1, float zMin, float zMax) {
  formats::SbRegion region;
  region.corners = {x0, y1, x1, y1, x1, y0, x0, y0};
  region.zMin = zMin;
  region.zMax = zMax;
  return region;
}

// A square region of side 2 * half around (x, y), heights 0 to 100.
formats::SbRegion RegionAround(float x, float y, float half) {
  return RegionBetween(x - half, y - half, x + half, y + half, 0.0f, 100.0f);
}

// The plate's walk-in switch, linked to the post.
formats::SbTrigger StagePlateSwitch() {
  formats::SbTrigger plate;
  plate.name = "plate01";
  plate.kind = 0;  // Switch
  plate.objectNames = {"_post01"};
  plate.region = RegionBetween(kStagePlateX - kStagePlateHalf, kStagePlateY - kStagePlateHalf,
                               kStagePlateX + kStagePlateHalf, kStagePlateY + kStagePlateHalf, -60.0f, 100.0f);
  return plate;
}

// The exit at the south of a field stage, the width of the path, to the other stage's entry
// point: the portal is named after the stage it leads to. Its heights reach well beyond the
// ground's; the exit's marker floats halfway up them, above the head of a leader walking up.
formats::SbPortal StageExit(const char* toStage, int entryPoint) {
  return {toStage, entryPoint,
          RegionBetween(-kStageExitHalfWidth, kStageExitFar, kStageExitHalfWidth, kStageExitNear, kStageExitBottom,
                        kStageExitTop)};
}

// The key path of a thing that stands still at (x, y): one key there, waiting for a play that
// never comes. An actor without a path would pick idle actions at random, drawing on the game's
// random sequence, which the story's battles share.
formats::SbAnimation StageStillPath(float x, float y) {
  formats::SbAnimation path;
  path.positions = {{1, {x, y, 0}}};
  path.playMode = 3;  // none
  return path;
}

formats::SbLight StageSun(float red, float green, float blue) {
  formats::SbLight sun;
  sun.name = "sun";
  sun.type = 2;
  sun.position = {1000, -1000, 2000};
  sun.direction = {-0.4f, 0.4f, -0.8f};
  sun.colour = {red, green, blue};
  return sun;
}

// The village: the party enters at point 1 and finds the elder a few steps ahead; two trees
// flank the path south to the forest.
formats::SbScene VillageStage() {
  formats::SbScene scene;
  // An object named "terrain..." is the ground the party walks on and is never drawn: the
  // ground that shows is a mesh of its own over the same points.
  const std::vector<StageRect> holes = {kStageHouseGround, StageTrunkHole(-kStageExitTreeX, kStageExitTreeY),
                                        StageTrunkHole(kStageExitTreeX, kStageExitTreeY)};
  scene.objects = {StageGround("ground01", kStageFieldSize, kStageFieldCells, kStageFieldHills),
                   StageGround("terrain01", kStageFieldSize, kStageFieldCells, kStageFieldHills, holes),
                   StageHouse("house01", kStageHouseGround),
                   StageTree("tree01", 400, 600), StageTree("tree02", 700, -300), StageTree("tree03", -800, -500),
                   StageTree("tree04", -kStageExitTreeX, kStageExitTreeY),
                   StageTree("tree05", kStageExitTreeX, kStageExitTreeY),
                   StagePlate(),
                   StagePost()};
  scene.points = {{kDemoNpcEntryPoint, {0, kStageEntryY, 0}, {0, 1, 0}},
                  {kDemoVillageReturnPoint, {0, kStageReturnY, 0}, {0, 1, 0}}};
  scene.start = SbVector{0, kStageEntryY, 0};
  scene.portals = {StageExit("a013", kDemoNpcEntryPoint)};
  // The elder looks up the village street, away from the entry point: a leader walking up
  // behind him is within his reach from 140 units on (he turns round to talk).
  scene.dummies = {{kDemoNpcId, {kStageElderX, kStageElderY, 0}, {0, 1, 0}, std::nullopt},
                   {kDemoWellId, {kStageWellX, kStageWellY, 0}, {0, 1, 0}, StageStillPath(kStageWellX, kStageWellY)}};
  formats::SbTrigger talk;
  talk.name = "talk01";
  talk.kind = 6;  // Talk
  talk.value = 1;
  talk.objectNames = {kDemoNpcId};
  talk.region = RegionAround(kStageElderX, kStageElderY, 150);
  scene.triggers = {talk, StagePlateSwitch()};
  scene.lights = {StageSun(1.0f, 0.95f, 0.85f)};
  formats::SbCamera view;
  view.name = "Camera01";
  view.position = {0, -1200, 500};
  view.target = {0, -200, 50};
  scene.cameras = {view};
  return scene;
}

// The brook: a strip of water across the forest, its texture drifting along it.
SbObject StageBrook(const char* name) {
  SbObject brook;
  brook.name = name;
  brook.materials = {TexturedMaterial("water")};
  brook.texCoords = true;
  brook.scroll = std::array<float, 2>{0.004f, 0.0f};
  const float x0 = -kStageFieldSize / 2, x1 = kStageFieldSize / 2, z = kStageBrookHeight;
  const float repeats = kStageFieldSize / (kStageBrookFar - kStageBrookNear);
  brook.vertices = {{{x0, kStageBrookNear, z}, {0, 1}, {}},
                    {{x1, kStageBrookNear, z}, {repeats, 1}, {}},
                    {{x1, kStageBrookFar, z}, {repeats, 0}, {}},
                    {{x0, kStageBrookFar, z}, {0, 0}, {}}};
  brook.faces = {{0, {0, 1, 2}}, {0, {0, 2, 3}}};
  return brook;
}

// The forest: the party comes in at point 1, facing the brook, among trees on both sides of
// the path; its positional sound plays from the brook where the path crosses it.
formats::SbScene ForestStage() {
  formats::SbScene scene;
  SbObject ground = StageGround("ground01", kStageFieldSize, kStageFieldCells, 0.0f);
  ground.materials = {TexturedMaterial("forest")};
  scene.objects = {ground, StageGround("terrain01", kStageFieldSize, kStageFieldCells, 0.0f),
                   StageBrook("brook01")};
  // Two rows of trees each side of the path, staggered, from the exit to beyond the brook.
  int number = 1;
  for (int row = 0; row < 8; ++row)
    for (const float side : {-1.0f, 1.0f}) {
      const float x = side * (260.0f + 140.0f * static_cast<float>((row + (side > 0 ? 1 : 0)) % 3));
      const float y = -1100.0f + 250.0f * static_cast<float>(row);
      scene.objects.push_back(StageTree("tree" + std::to_string(number++), x, y));
    }
  scene.points = {{kDemoNpcEntryPoint, {0, kStageEntryY, 0}, {0, 1, 0}}};
  scene.start = SbVector{0, kStageEntryY, 0};
  scene.portals = {StageExit("a004", kDemoVillageReturnPoint)};
  formats::SbTrigger brook;
  brook.name = "brook";
  brook.kind = 3;  // Sound
  brook.wave = kDemoBrookWave;
  brook.region = RegionBetween(-50.0f, kStageBrookNear, 50.0f, kStageBrookFar, 0.0f, 20.0f);
  scene.triggers = {brook};
  scene.lights = {StageSun(0.8f, 0.9f, 0.75f)};
  return scene;
}

// The battle scene: a flat arena floor.
formats::SbScene BattleStage() {
  formats::SbScene scene;
  scene.objects = {StageGround("ground01", 2400.0f, 8, 0.0f), StageGround("terrain01", 2400.0f, 8, 0.0f)};
  scene.start = SbVector{0, 0, 0};
  return scene;
}

// One part of the well: boxes (centre, half extents) of one texture, standing on the base node.
formats::McbRigidPart WellPart(const std::string& name, const std::string& texture,
                               const std::vector<std::array<std::array<float, 3>, 2>>& boxes) {
  formats::McbRigidPart part;
  part.name = name;
  formats::McbMaterial material;
  material.texture = texture;
  part.materials = {material};
  for (const auto& [centre, half] : boxes) AddDemoBox(part, centre, half);
  part.frames = {{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}};
  return part;
}

// The well: a square stone kerb round dark water, two wooden posts carrying a beam, and a roof;
// one frame and one action, so it stands still. Its kerb reaches a little below its base, into
// the sloping ground.
formats::McbModel WellModel() {
  formats::McbModel model;
  model.name = kDemoWellModel;
  model.actions = {{0, 0, 0, 0, 0}};
  model.rootMovement = {{0, 0, 0}};
  model.rigid = {WellPart("kerb", "wellstone",
                          {{{{0, 26, 14}, {30, 4, 18}}}, {{{0, -26, 14}, {30, 4, 18}}},
                           {{{26, 0, 14}, {4, 22, 18}}}, {{{-26, 0, 14}, {4, 22, 18}}}}),
                 WellPart("water", "wellwater", {{{{0, 0, 10}, {22, 22, 12}}}}),
                 WellPart("posts", "wellwood",
                          {{{{0, 26, 50}, {3, 3, 34}}}, {{{0, -26, 50}, {3, 3, 34}}}, {{{0, 0, 80}, {2, 29, 2}}}}),
                 WellPart("roof", "roof", {{{{0, 0, 89}, {24, 38, 4}}}})};
  return model;
}

std::vector<std::uint8_t> GroundTexture() {
  return DemoTexture(64, 64, [](int x, int y) {
    const int n = DemoNoise(x, y, 1) / 8;
    return DemoRgb{static_cast<std::uint8_t>(70 + n), static_cast<std::uint8_t>(120 + n),
                   static_cast<std::uint8_t>(50 + n / 2)};
  });
}

// The forest's floor: darker than the village's grass, with patches of moss.
std::vector<std::uint8_t> ForestTexture() {
  return DemoTexture(64, 64, [](int x, int y) {
    const int n = DemoNoise(x, y, 4) / 6;
    const bool moss = DemoNoise(x / 8, y / 8, 5) > 170;
    return DemoRgb{static_cast<std::uint8_t>(40 + n / 2), static_cast<std::uint8_t>((moss ? 110 : 80) + n),
                   static_cast<std::uint8_t>(35 + n / 3)};
  });
}

// The brook's water: calm blue with faint lighter streaks along the flow.
std::vector<std::uint8_t> WaterTexture() {
  return DemoTexture(64, 64, [](int x, int y) {
    const int streak = (y % 16 < 2) ? 12 : 0;
    const int n = DemoNoise(x / 4, y, 6) / 16;
    return DemoRgb{static_cast<std::uint8_t>(50 + streak + n), static_cast<std::uint8_t>(90 + streak + n),
                   static_cast<std::uint8_t>(150 + streak + n)};
  });
}

std::vector<std::uint8_t> WallTexture() {
  return DemoTexture(64, 64, [](int x, int y) {
    const bool mortar = y % 16 == 0 || (x + (y / 16 % 2) * 16) % 32 == 0;
    const int n = DemoNoise(x, y, 2) / 10;
    return mortar ? DemoRgb{200, 200, 190}
                  : DemoRgb{static_cast<std::uint8_t>(150 + n), static_cast<std::uint8_t>(90 + n),
                            static_cast<std::uint8_t>(60)};
  });
}

std::vector<std::uint8_t> RoofTexture() {
  return DemoTexture(64, 64, [](int, int y) { return y % 8 < 2 ? DemoRgb{60, 30, 20} : DemoRgb{130, 50, 40}; });
}

// The well's kerb: grey stones in courses with pale mortar.
std::vector<std::uint8_t> WellStoneTexture() {
  return DemoTexture(32, 32, [](int x, int y) {
    const bool mortar = y % 8 == 0 || (x + (y / 8 % 2) * 8) % 16 == 0;
    const auto n = static_cast<std::uint8_t>(DemoNoise(x, y, 7) / 8);
    return mortar ? DemoRgb{170, 165, 150} : DemoRgb{static_cast<std::uint8_t>(105 + n), static_cast<std::uint8_t>(105 + n),
                                                     static_cast<std::uint8_t>(110 + n)};
  });
}

// The well's posts and beam: brown wood with darker grain along it.
std::vector<std::uint8_t> WellWoodTexture() {
  return DemoTexture(16, 16, [](int x, int y) {
    const int grain = (x * 5 + DemoNoise(x / 4, y / 8, 8) / 64) % 4 == 0 ? 25 : 0;
    return DemoRgb{static_cast<std::uint8_t>(120 - grain), static_cast<std::uint8_t>(80 - grain),
                   static_cast<std::uint8_t>(45 - grain / 2)};
  });
}

// The water deep in the well: dark blue with a faint sheen.
std::vector<std::uint8_t> WellWaterTexture() {
  return DemoTexture(16, 16, [](int x, int y) {
    const int sheen = DemoNoise(x, y, 9) / 32;
    return DemoRgb{static_cast<std::uint8_t>(20 + sheen), static_cast<std::uint8_t>(35 + sheen),
                   static_cast<std::uint8_t>(70 + sheen)};
  });
}

// A round crown on a trunk, magenta where the tree is not.
std::vector<std::uint8_t> TreeTexture() {
  return DemoTexture(64, 64, [](int x, int y) {
    const int dx = x - 32, dy = y - 24;
    if (dx * dx + dy * dy < 22 * 22) return DemoRgb{30, static_cast<std::uint8_t>(100 + DemoNoise(x, y, 3) / 4), 40};
    if (x >= 28 && x < 36 && y >= 40) return DemoRgb{100, 70, 40};
    return DemoRgb{255, 0, 255};
  });
}

std::vector<std::uint8_t> EnvironmentFile() {
  formats::EnvironmentRecord field;
  field.ambient = {120, 120, 120};
  formats::EnvironmentRecord battle;
  battle.ambient = {140, 140, 140};
  formats::EnvironmentRecord forest;
  forest.ambient = {100, 110, 100};
  return formats::environmentFile({{"a004", field, {}}, {"a013", forest, {}}, {kDemoBattleStage, battle, {}}});
}

// The field's fixed scene camera: a view of the village square.
std::string FieldCameras() {
  formats::ScFile file;
  formats::ScCamera camera;
  camera.position = {0, -1400, 600};
  camera.target = {0, -200, 50};
  camera.positionTrack.keys = {{0, {0, -1400, 600}}, {60, {300, -1300, 600}}};
  camera.targetTrack.keys = {{0, {0, -200, 50}}};
  file.cameras = {camera};
  return formats::cameraPathText(file);
}

}  // namespace

void AddStageFiles(DemoFiles& files) {
  files[std::string("scenes/") + kDemoFirstStage] = formats::sbBinaryScene(VillageStage());
  files[std::string("scenes/") + kDemoSecondStage] = formats::sbBinaryScene(ForestStage());
  files[std::string("BattleScene/") + kDemoBattleStage + ".sb"] = formats::sbBinaryScene(BattleStage());
  files["texture/ground.bmp"] = GroundTexture();
  files["texture/forest.bmp"] = ForestTexture();
  files["texture/water.bmp"] = WaterTexture();
  files["texture/wall.bmp"] = WallTexture();
  files["texture/roof.bmp"] = RoofTexture();
  files["texture/ktree00.bmp"] = TreeTexture();
  files[std::string("creature/") + kDemoWellModel + ".MCB"] = formats::mcbBinary(WellModel());
  files["texture/wellstone.bmp"] = WellStoneTexture();
  files["texture/wellwood.bmp"] = WellWoodTexture();
  files["texture/wellwater.bmp"] = WellWaterTexture();
  files["environment.dat"] = EnvironmentFile();
  files["camera/fcamera.sc"] = DemoTextBytes(FieldCameras());
}

}  // namespace demo
