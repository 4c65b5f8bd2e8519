// The binary scene form: its edge cases, its mends and damaged files, which are refused whole.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "engine/core/qx_unloadable.h"
#include "engine/assets/qx_assets.h"
#include "engine/render/qx_render.h"
#include "largest_allocation.h"
#include "scene_test_support.h"
#include "tools/formats/scene_writer.h"

namespace {

using namespace game;
using scene_testing::NodeOf;
using SceneBinary = scene_testing::SceneTest;
using Bytes = std::vector<std::uint8_t>;

// Builds a one-triangle object with a single material: vertices at the origin and one unit along x
// and along y, and one face over vertices 0, 1 and 2. Its box is therefore 1 × 1 × 0, which is the
// reach the place tests measure against.
formats::SbObject Triangle(const std::string& name, const std::string& texture = "wood") {
  formats::SbObject object;
  object.name = name;
  object.materials.resize(1);
  object.materials[0].texture = texture;
  object.vertices = {{{0, 0, 0}, {}, {}}, {{1, 0, 0}, {}, {}}, {{0, 1, 0}, {}, {}}};
  object.faces = {{0, {0, 1, 2}}};
  return object;
}

// The object clones object number source. Its twelve floats are an identity 3 × 3 matrix followed
// by the offset (7, 8, 9), and the clone test reads them back as the clone's local matrix.
formats::SbObject CloneOf(int source) {
  formats::SbObject clone;
  clone.name = "copy";
  clone.clone = formats::SbClone{source, {1, 0, 0, 0, 1, 0, 0, 0, 1, 7, 8, 9}};
  return clone;
}

// A scene with something in every section.
formats::SbScene FullScene() {
  formats::SbScene scene;
  scene.points = {{1, {1, 2, 3}, {0, 1, 0}}};
  scene.portals = {{"exit", 2, {}}};
  formats::SbTrigger trigger;
  trigger.name = "gate";
  trigger.objectNames = {"box"};
  scene.triggers = {trigger};
  // Corners from (0, 0, 0) to (10, 5, 0): the loaded scale box holds 10 in its fourth entry.
  scene.scaleVertices = {{0, 0, 0}, {10, 5, 0}};
  formats::SbDummy dummy;
  dummy.name = "npc";
  dummy.animation = formats::SbAnimation{};
  dummy.animation->positions = {{0, {0, 0, 0}}, {10, {1, 0, 0}}};
  scene.dummies = {dummy};
  scene.objects = {Triangle("box")};
  formats::SbCamera camera;
  camera.name = "view";
  camera.positions = {{0, {0, 0, 0}}};
  scene.cameras = {camera};
  scene.lights = {formats::SbLight{}};
  // The 15 written floats of 2.0 load into 2 × 3 × 5 = 30 frames, with index 15 holding a written
  // value.
  scene.morphs = {{4, 2, 3, 1, true, std::vector<float>(15, 2.0f)}};
  scene.areas = {formats::SbArea{}};
  // One outline of three corners loads as one chain with vertexCount 3 over 9 floats.
  scene.shadowOutlines = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}};
  return scene;
}

// Where a section's bytes begin: after the header and section table, past the sections
// before it (their header and data bytes as the table gives them).
std::size_t SectionStart(const Bytes& bytes, int section) {
  // The header takes 20 bytes and the table 11 entries of 16 bytes, so section 0 starts at 196.
  // Each entry keeps its section's header byte count at offset 8 and data byte count at offset 12.
  // Sections follow in table order, so every later start adds both counts of each section before
  // it.
  std::size_t at = 20 + 11 * 16;
  for (int i = 0; i < section; ++i) {
    std::uint32_t header, data;
    std::memcpy(&header, &bytes[20 + 16 * static_cast<std::size_t>(i) + 8], 4);
    std::memcpy(&data, &bytes[20 + 16 * static_cast<std::size_t>(i) + 12], 4);
    at += header + data;
  }
  return at;
}

// Byte offset of a field in a section's table entry. The damage cases use +2 as the 16-bit count,
// +8 as header bytes and +12 as data bytes.
std::size_t EntryField(int section, std::size_t field) { return 20 + 16 * static_cast<std::size_t>(section) + field; }

// Writes the low 16 bits lowest byte first. A negative value lands as its two's-complement bytes,
// so -1 becomes 0xFF 0xFF.
void Put16(Bytes& bytes, std::size_t at, std::int32_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Writes the low 32 bits the same way, lowest byte first.
void Put32(Bytes& bytes, std::size_t at, std::int32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST_F(SceneBinary, AFullSceneLoads) {
  const auto scene = LoadBinary(formats::sbBinaryScene(FullScene()));
  EXPECT_EQ(scene->points.size(), 1u);
  EXPECT_EQ(scene->triggers[0].objectNames, std::vector<std::string>{"box"});
  EXPECT_EQ(scene->scaleBox[3], 10.0f);
  ASSERT_TRUE(scene->dummies[0].animation);
  EXPECT_EQ(scene->dummies[0].animation->positions.keys.size(), 2u);
  EXPECT_NE(scene->objects[0].node, 0u);
  EXPECT_EQ(scene->cameras[0].farPlane, 12500.0f);
  EXPECT_EQ(scene->morphs[0].texCoordFlag, 1);
  // 2 × 3 × 5 = 30 frames come from the 15 written floats.
  EXPECT_EQ(scene->morphs[0].frames.size(), 2u * 3u * 5u);
  EXPECT_EQ(scene->morphs[0].frames[15], 2.0f);
  ASSERT_EQ(scene->shadowChains.chains.size(), 1u);
  EXPECT_EQ(scene->shadowChains.chains[0].vertexCount, 3);
  // Three corners of three floats each make 9 floats.
  EXPECT_EQ(scene->shadowChains.vertices.size(), 9u);
}

// Places no one can stand at: not finite, or further outside the box of the scene's objects
// than its largest size, and at least 10,000 units. Such dummies are marked refused (the table
// keeps one per dummy) and such points dropped; the rest is kept and the file told, once a run. A
// scene without objects takes any finite place.
TEST_F(SceneBinary, PlacesNoOneCanStandAtAreRefusedAndTheFileToldOnce) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
  formats::SbScene scene;
  // Against the triangle's 1 × 1 box, "near" lies 9,999.5 outside and stays, and "far" lies
  // 10,001.5 outside and is refused. "high" is finite but 1e30 away. "nan" is not finite in its
  // place, and "turned" is not finite only in its facing.
  scene.dummies = {{"near", {10000.5f, 0, 0}, {0, 1, 0}, {}},  {"nan", {nan, 0, 0}, {0, 1, 0}, {}},
                   {"far", {0, -10001.5f, 0}, {0, 1, 0}, {}},   {"high", {0, 0, 1e30f}, {0, 1, 0}, {}},
                   {"turned", {0, 0, 0}, {0, infinity, 0}, {}}};
  // Point 1 sits exactly 10,000 outside and is kept. Points 2 and 4 hold a NaN, and point 3 lies
  // 19,999 past the box's top edge.
  scene.points = {{1, {-10000, 0, 0}, {0, 1, 0}}, {2, {0, nan, 0}, {0, 1, 0}}, {3, {0, 20000, 0}, {0, 1, 0}},
                  {4, {1, 1, 0}, {nan, 0, 0}}};
  // Each case lists the objects the scene stands on, one refused flag per dummy, and the point ids
  // that must survive. With no objects only non-finite values count, so "far", "high" and point 3
  // come back.
  struct Case {
    const char* objects;
    std::vector<formats::SbObject> stage;
    std::vector<bool> refusedDummies;
    std::vector<int> points;
  } cases[] = {
      {"a triangle of 1", {Triangle("ground")}, {false, true, true, true, true}, {1}},
      {"none", {}, {false, true, false, false, true}, {1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objects);
    scene.objects = c.stage;
    // Clearing the boxes before each load makes the count of 1 below belong to that load alone.
    session.boxes.boxes.clear();
    QxForgetFilesToldOnce();  // each load as a run of its own
    const auto loaded = LoadBinary(formats::sbBinaryScene(scene));
    ASSERT_EQ(loaded->dummies.size(), scene.dummies.size());
    std::vector<bool> refused;
    for (const SceneDummy& dummy : loaded->dummies) refused.push_back(dummy.refused);
    EXPECT_EQ(refused, c.refusedDummies);
    std::vector<int> points;
    for (const ScenePoint& point : loaded->points) points.push_back(point.id);
    EXPECT_EQ(points, c.points);
    // Each case holds several refused places, yet exactly one message is given.
    ASSERT_EQ(session.boxes.boxes.size(), 1u);
    EXPECT_EQ(session.boxes.boxes[0].text, "Error to load scenes\\test.sb!");
  }
  // One finite dummy and one finite point are kept, still with no objects. Nothing is refused, so
  // no message is given.
  scene.dummies.resize(1);
  scene.points.resize(1);
  session.boxes.boxes.clear();
  QxForgetFilesToldOnce();
  EXPECT_EQ(LoadBinary(formats::sbBinaryScene(scene))->points.size(), 1u);
  EXPECT_TRUE(session.boxes.boxes.empty());
  // A start place no one can stand at is the default of a file without one.
  scene.objects = {Triangle("ground")};
  // A NaN start and a start 1e30 above the triangle both fall back to (0, 0, 0), and each tells
  // the file once.
  for (const formats::SbVector start : {formats::SbVector{nan, 0, 0}, formats::SbVector{0, 0, 1e30f}}) {
    scene.start = start;
    session.boxes.boxes.clear();
    QxForgetFilesToldOnce();
    EXPECT_EQ(LoadBinary(formats::sbBinaryScene(scene))->startPosition, (std::array<float, 3>{}));
    EXPECT_EQ(session.boxes.boxes.size(), 1u);
  }
}

// The corners of exits, triggers and effect areas, cameras with their keys and lights are
// places too. An exit or a trigger refused stays in its table (events switch them by number)
// holding no place, an exit shut; a refused area, camera or light is dropped; the file is told
// once, and a scene whose places are all within reach is not told.
TEST_F(SceneBinary, RegionsCamerasAndLightsNoOneCanReachAreRefusedAndTheFileToldOnce) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A 10 × 10 square of four corners from z -5 to 5, well within reach of the triangle.
  const formats::SbRegion within{{0, 0, 10, 0, 10, 10, 0, 10}, -5, 5};
  formats::SbRegion notANumber = within, farUp = within;
  notANumber.corners[5] = nan;
  farUp.zMax = 1e30f;
  formats::SbScene scene;
  scene.objects = {Triangle("ground")};
  scene.portals = {{"out", 2, within}, {"lost", 3, notANumber}};
  // "step" is refused through its region's 1e30 top, and "plate" is kept.
  scene.triggers = {{"step", 0, 0, "", {}, {}, farUp}, {"plate", 0, 0, "", {}, {}, within}};
  scene.areas = {{"leaves", 1, 4, "tree", notANumber}, {"grass", 2, 4, "tuft", within}};
  const auto camera = [](const char* name, formats::SbVector target) {
    formats::SbCamera made;
    made.name = name;
    made.position = {0, -10, 5};
    made.target = target;
    return made;
  };
  formats::SbCamera keyed = camera("keyed", {0, 0, 0});
  // The camera's own place is within reach, but one key 200,000 along y refuses the whole camera.
  keyed.positions = {{0, {0, -10, 5}}, {10, {0, 2e5f, 5}}};
  scene.cameras = {camera("view", {0, 0, 0}), camera("lost", {nan, 0, 0}), keyed};
  scene.lights = {{"sun", 1, {0, 0, 100}, {0, 0, -1}}, {"lost", 1, {0, 0, nan}, {0, 0, -1}}};
  const auto loaded = LoadBinary(formats::sbBinaryScene(scene));
  ASSERT_EQ(loaded->portals.size(), 2u);
  EXPECT_FALSE(loaded->portals[0].refused);
  EXPECT_TRUE(loaded->portals[1].refused);
  // The refused exit keeps its slot but its region is zeroed, so it holds no place.
  EXPECT_EQ(loaded->portals[1].region.corners, (std::array<float, 8>{}));
  EXPECT_EQ(loaded->portals[1].region.zMax, 0.0f);
  ASSERT_EQ(loaded->triggers.size(), 2u);
  EXPECT_TRUE(loaded->triggers[0].refused);
  EXPECT_FALSE(loaded->triggers[1].refused);
  EXPECT_EQ(loaded->triggers[0].region.zMax, 0.0f);
  ASSERT_EQ(loaded->areas.size(), 1u);
  EXPECT_EQ(loaded->areas[0].name, "grass");
  ASSERT_EQ(loaded->cameras.size(), 1u);
  EXPECT_EQ(loaded->cameras[0].name, "view");
  ASSERT_EQ(loaded->lights.size(), 1u);
  EXPECT_EQ(loaded->lights[0].name, "sun");
  ASSERT_EQ(session.boxes.boxes.size(), 1u);
  EXPECT_EQ(session.boxes.boxes[0].text, "Error to load scenes\\test.sb!");

  // Only the places within reach remain, so this load expects no message.
  scene.portals.resize(1);
  scene.triggers.erase(scene.triggers.begin());
  scene.areas.erase(scene.areas.begin());
  scene.cameras.resize(1);
  scene.lights.resize(1);
  session.boxes.boxes.clear();
  const auto whole = LoadBinary(formats::sbBinaryScene(scene));
  // The three left are "grass", "view" and "sun".
  EXPECT_EQ(whole->areas.size() + whole->cameras.size() + whole->lights.size(), 3u);
  EXPECT_TRUE(session.boxes.boxes.empty());
}

TEST_F(SceneBinary, TheOldestVersionHasNoMaterialFrames) {
  formats::SbScene description;
  formats::SbObject flame = Triangle("flame", "fire00");
  flame.materials[0].frames = 4;
  flame.materials[0].interval = 3;
  description.objects = {flame};
  // Version 256 drops the 4 frames and the interval of 3 the writer was given, and loads both as
  // 0.
  description.binaryVersion = 256;
  const auto scene = LoadBinary(formats::sbBinaryScene(description));
  ASSERT_EQ(scene->objects.size(), 1u);
  EXPECT_EQ(scene->objects[0].materials[0].frameCount, 0);
  EXPECT_EQ(scene->objects[0].materials[0].frameInterval, 0);
}

TEST_F(SceneBinary, Version512HasShortMorphHeadersWithoutTextureCoordinates) {
  formats::SbScene description;
  description.binaryVersion = 512;
  // In version 512 the six floats of this morph load as twelve, with six zeros ahead of the
  // written ones.
  description.morphs = {{6, 2, 2, 0, false, {1, 2, 3, 4, 5, 6}}};
  const auto scene = LoadBinary(formats::sbBinaryScene(description));
  ASSERT_EQ(scene->morphs.size(), 1u);
  EXPECT_EQ(scene->morphs[0].id, 6);
  EXPECT_EQ(scene->morphs[0].texCoordFlag, 0);
  EXPECT_EQ(scene->morphs[0].frames, (std::vector<float>{0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(SceneBinary, WithoutScaleBoxTheExtentIsZero) {
  formats::SbScene description;
  description.start = formats::SbVector{4, 5, 6};
  const auto scene = LoadBinary(formats::sbBinaryScene(description));
  EXPECT_EQ(scene->startPosition, (std::array<float, 3>{4, 5, 6}));
  // Without scale vertices the fourth box entry is 0, while the given start is kept as written.
  EXPECT_EQ(scene->scaleBox[3], 0.0f);
}

TEST_F(SceneBinary, MaterialsNoFaceUsesHaveNoEngineMaterial) {
  formats::SbScene description;
  formats::SbObject box = Triangle("box");
  // The second material, "spare", is used by no face, so it gets handle 0 while the first gets an
  // engine material.
  box.materials.resize(2);
  box.materials[1].texture = "spare";
  description.objects = {box};
  const auto scene = LoadBinary(formats::sbBinaryScene(description));
  EXPECT_NE(scene->objects[0].materials[0].handle, 0u);
  EXPECT_EQ(scene->objects[0].materials[1].handle, 0u);
}

TEST_F(SceneBinary, KeyedTexturesLoseTheLowTwoBitsOfTheirKey) {
  formats::SbScene description;
  formats::SbObject window = Triangle("window", "Kglass");
  // Clearing the low two bits turns 3 into 0, 7 into 4 and 255 into 252.
  window.materials[0].key = {3, 7, 255};
  description.objects = {window};
  const auto scene = LoadBinary(formats::sbBinaryScene(description));
  EXPECT_EQ(scene->objects[0].materials[0].key, (std::array<std::uint8_t, 3>{0, 4, 252}));
}

TEST_F(SceneBinary, ClonesTakeOnlyEarlierObjectsWithNodes) {
  formats::SbScene description;
  formats::SbObject broken = Triangle("broken");
  broken.faces[0].corners[2] = 9;  // names a vertex it does not have: no node
  formats::SbObject animated = Triangle("_wave");
  animated.animation = formats::SbAnimation{};
  // Objects 3 to 5 clone box, broken and _wave, and object 6 names itself.
  description.objects = {Triangle("box"), broken, animated, CloneOf(0), CloneOf(1), CloneOf(2), CloneOf(6), CloneOf(7)};
  const auto scene = LoadBinary(formats::sbBinaryScene(description));
  ASSERT_EQ(scene->objects.size(), 8u);
  const QxHandle box = scene->objects[0].node, wave = scene->objects[2].node;
  EXPECT_EQ(scene->objects[1].node, 0u);
  ASSERT_NE(scene->objects[3].node, 0u);
  // The clone's node points at the same payload as box's node, and only its own matrix differs.
  EXPECT_EQ(NodeOf(scene->objects[3].node).payload, NodeOf(box).payload);  // an instance
  EXPECT_EQ(scene_testing::LocalMatrix(scene->objects[3].node),
            (std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1, 7, 8, 9}));
  EXPECT_EQ(scene->objects[4].node, 0u);  // its source has no node
  ASSERT_NE(scene->objects[5].node, 0u);
  // The animated source is copied, so this payload differs from _wave's.
  EXPECT_NE(NodeOf(scene->objects[5].node).payload, NodeOf(wave).payload);  // a copy of an animated source
  EXPECT_EQ(scene->objects[6].node, 0u);  // itself
  EXPECT_EQ(scene->objects[7].node, 0u);  // a later object
}

TEST_F(SceneBinary, AnUnopenableFileLeavesAnEmptySceneAndStillSetsTheTextureFolder) {
  // Opening fails. The constructor still leaves an empty object list, traces the path it tried,
  // and points the texture folder at .\texture\.
  const game::SceneData scene(".\\battle\\", "missing.sb");
  EXPECT_TRUE(scene.objects.empty());
  EXPECT_TRUE(Traced("File .\\battle\\missing.sb Opend Error."));
  EXPECT_EQ(QxDirGetTexture(), ".\\texture\\");
}

// One named corruption of a written full scene: apply changes the bytes in place before the load.
struct Damage {
  const char* what;
  std::function<void(Bytes&)> apply;
};

// Runs IsRefusedWhole once per Damage value, on the shared scene fixture.
class SceneBinaryDamage : public scene_testing::SceneTest, public ::testing::WithParamInterface<Damage> {};

// A damaged file is refused before anything is allocated for what it only claims: nothing
// larger than this, for files of a few hundred bytes.
constexpr std::size_t kDamagedSceneAllocationLimit = 1 << 20;

TEST_P(SceneBinaryDamage, IsRefusedWhole) {
  Bytes bytes = formats::sbBinaryScene(FullScene());
  GetParam().apply(bytes);
  // Nodes made and not released by the refused load would show up as a higher live count after the
  // scope.
  const int liveBefore = g_nodes.live;
  {
    // largest records the biggest allocation made while it lives. The scope ends before the node
    // count check, so the scene is freed first.
    testing_support::LargestAllocation largest;
    const auto scene = LoadBinary(bytes);
    EXPECT_LT(largest.Bytes(), kDamagedSceneAllocationLimit) << GetParam().what;
    EXPECT_TRUE(Traced("holds damaged scene data")) << GetParam().what;
    EXPECT_TRUE(scene->objects.empty() && scene->points.empty() && scene->triggers.empty() &&
                scene->dummies.empty() && scene->cameras.empty() && scene->morphs.empty() &&
                scene->shadowChains.chains.empty());
    // A refusal must leave no node half built.
    EXPECT_EQ(g_nodeUnderConstruction, nullptr);
  }
  EXPECT_EQ(g_nodes.live, liveBefore);
  // Checked before a load, the file is refused the same.
  EXPECT_FALSE(game::SceneData::ReadsWhole("scenes\\test.sb")) << GetParam().what;
}

// A stage change checks its scene before it lets the old one go: the check reads the file as a
// load does and answers as the load would, and makes no node or material of the engine's.
TEST_F(SceneBinary, TheCheckBeforeALoadReadsTheFileWholeMakingNothing) {
  formats::SbScene scene = FullScene();
  scene.objects.push_back(CloneOf(0));
  folder.write("scenes/whole.sb", formats::sbBinaryScene(scene));
  // The scene it replaces may hold the engine's every node: the check needs none.
  std::vector<QxNodeHandle> taken;
  // Takes every free node slot, so the check could not make a node even if it tried.
  while (g_nodes.freeSlot() >= 0) {
    QxNodeBegin(QX_NODE_GROUP);
    taken.push_back(QxNodeCreate(0));
  }
  const int materialsBefore = g_materials.live;
  EXPECT_TRUE(game::SceneData::ReadsWhole("scenes\\whole.sb"));
  EXPECT_TRUE(game::SceneData::ReadsWhole("SCENES\\Whole.SB"));  // a binary name, asked case-blind
  EXPECT_EQ(QxEngineIsReady(), 1);
  EXPECT_TRUE(session.boxes.boxes.empty());
  EXPECT_EQ(g_materials.live, materialsBefore);
  // The slots are freed before the real load below, which needs nodes.
  for (const QxNodeHandle node : taken) QxNodeDestroy(node);
  EXPECT_FALSE(game::SceneData::ReadsWhole("scenes\\absent.sb"));
  // The two objects are FullScene's triangle and the appended clone of it.
  EXPECT_EQ(LoadBinary(formats::sbBinaryScene(scene), "whole.sb")->objects.size(), 2u);
}

// Each value corrupts one count, size or record of the full scene. Examples are a 12-byte file
// shorter than the 20-byte header, a section count of 10 at byte 18, negative counts written
// through Put16, and sizes that disagree with what a section holds.
INSTANTIATE_TEST_SUITE_P(
    Files, SceneBinaryDamage,
    ::testing::Values(
        Damage{"short header", [](Bytes& b) { b.resize(12); }},
        Damage{"ten sections", [](Bytes& b) { Put16(b, 18, 10); }},
        Damage{"negative count", [](Bytes& b) { Put16(b, EntryField(1, 2), -1); }},
        Damage{"point bytes", [](Bytes& b) { Put32(b, EntryField(0, 12), 29); }},
        Damage{"portal bytes", [](Bytes& b) { Put32(b, EntryField(1, 12), 56); }},
        Damage{"start section", [](Bytes& b) { Put32(b, EntryField(3, 12), 32); }},
        Damage{"negative data", [](Bytes& b) { Put32(b, EntryField(6, 12), -4); }},
        Damage{"trigger names", [](Bytes& b) { Put16(b, SectionStart(b, 2) + 18, 2); }},
        Damage{"dummy keys", [](Bytes& b) { Put32(b, SectionStart(b, 4) + 52 + 24, 1000000); }},
        Damage{"huge block", [](Bytes& b) { Put32(b, SectionStart(b, 5), 160001); }},
        Damage{"small block", [](Bytes& b) { Put32(b, SectionStart(b, 5), 47); }},
        Damage{"materials", [](Bytes& b) { Put32(b, SectionStart(b, 5) + 4 + 36, 0x7FFFFFFF); }},
        Damage{"vertices", [](Bytes& b) { Put16(b, SectionStart(b, 5) + 4 + 48 + 88, -2); }},
        Damage{"faces", [](Bytes& b) { Put16(b, SectionStart(b, 5) + 4 + 48 + 88 + 2, 9000); }},
        Damage{"objects", [](Bytes& b) { Put16(b, EntryField(5, 2), 601); }},
        Damage{"cameras", [](Bytes& b) { Put16(b, EntryField(6, 2), 25); }},
        Damage{"lights", [](Bytes& b) { Put16(b, EntryField(7, 2), 11); }},
        Damage{"morph headers", [](Bytes& b) { Put32(b, EntryField(8, 8), 20); }},
        Damage{"morph frames", [](Bytes& b) { Put32(b, SectionStart(b, 8) + 4, 0); }},
        Damage{"morph interval", [](Bytes& b) { Put32(b, SectionStart(b, 8) + 12, -1); }},
        Damage{"morph data", [](Bytes& b) { Put32(b, EntryField(8, 12), 40); }},
        Damage{"chain count", [](Bytes& b) { Put32(b, SectionStart(b, 10), -1); }},
        Damage{"chain data", [](Bytes& b) { Put32(b, EntryField(10, 12), 24); }},
        Damage{"chain vertices beyond the file",
               [](Bytes& b) {
                 // 178,956,970 × 12 = 2,147,483,640, just under the signed 32-bit limit. The data
                 // size below therefore agrees with the count, yet reaches gigabytes past the
                 // file's end.
                 Put32(b, SectionStart(b, 10), 178'956'970);
                 Put32(b, EntryField(10, 12), 178'956'970 * 12);
               }},
        Damage{"cut short", [](Bytes& b) { b.resize(b.size() - 1); }}),
    [](const ::testing::TestParamInfo<Damage>& info) {
      // Parameter names may hold only letters, digits and underscores, so each space becomes an
      // underscore.
      std::string name = info.param.what;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

TEST_F(SceneBinary, AFileCutAnywhereIsRefused) {
  const Bytes bytes = formats::sbBinaryScene(FullScene());
  const int liveBefore = g_nodes.live;
  // Tries every prefix length 0, 7, 14, and so on, short of the whole file, starting from the
  // empty file.
  for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
    {
      // The scene is freed at the inner brace, so any nodes it made are back before the count is
      // compared.
      const auto scene = LoadBinary(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
      EXPECT_TRUE(scene->objects.empty()) << "cut at " << cut;
    }
    EXPECT_EQ(g_nodes.live, liveBefore) << "cut at " << cut;
  }
}

}  // namespace
