// One literal text scene with every kind of content, what it loads as, and its binary twin
// from the scene writer, which loads as the same scene but for the two ways clones differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/qx_render.h"
#include "scene_test_support.h"
#include "tools/formats/scene_writer.h"

namespace {

using namespace game;
using scene_testing::LocalMatrix;
using scene_testing::NodeOf;

// The text scene every test here loads. Each Begin line opens one block. The two objects whose
// names start with an at-sign are read into scene data rather than the object table, so five of
// the seven BeginObject blocks stay objects. The clone line "Clone 2" counts the at-sign object
// before it, so the binary description below names the same source as 1. The morph block declares
// three frames of two vertices but spells out only Frame1 and Frame2.
const char* const kFieldScene = R"(# A small field scene
BeginVersion 2.1

BeginObject Name @Scale
Materials 0 Extended 0
Vertices 3 Positions 0 0 0 0 0
-100 40 5
250 90 7
20 -60 9
EndObject

BeginObject Name floor01
Materials 2 Extended 1
Material Texture ground 0 0 0 0 0
Power 0.5
Option 0.1
Opacity 0.8 3
Option 0.25
Option 1
Ambient 0.2 0.2 0.2
Diffuse 0.9 0.8 0.7
Specular 0.1 0.1 0.1
Material Texture kleaf 8 16 32 0 0
Power 0.25
Option 0.05
Opacity 1 2
Option 0
Option 0
Ambient 1 1 1
Diffuse 1 1 1
Specular 0 0 0
Vertices 4 TexCoords 1 1 0.5 0.25 0
Matrix 1 0 0 0 1 0 0 0 1 10 20 0
0 0 0 0 0 1 0 0
100 0 0 1 0 0 1 0
100 100 0 1 1 0 0 1
0 100 0 0 1 0.2 0.4 0.6
Faces 2
Face 0 0 1 2
Face 1 0 2 3
EndObject

BeginObject Name tree01
Materials 1 Extended 0
Material Texture bark 0 0 0 0 0
Ambient 1 1 1
Diffuse 0.5 0.4 0.3
Specular 0 0 0
Vertices 3 Positions 0 0 0 0 1 45
Matrix 1 0 0 0 1 0 0 0 1 5 5 0
0 0 0
10 0 0
0 0 30
Faces 1
Face -1 0 1 2
EndObject

BeginObject Name _tree02
Clone 2 0 1 0 -1 0 0 0 0 1 300 0 0
EndObject

BeginObject Name flame01
Materials 1 Extended 0
Material Texture kfire00 0 0 0 4 2
Ambient 1 1 1
Diffuse 1 1 1
Specular 0 0 0
Vertices 4 TexCoords 0 0 0 0 0
-5 0 0 0 0
5 0 0 1 0
5 0 20 1 1
-5 0 20 0 1
Faces 2
Face 0 0 1 2
Face 0 0 2 3
EndObject

BeginObject Name _door
Materials 1 Extended 0
Material Texture wood 0 0 0 0 0
Ambient 1 1 1
Diffuse 1 1 1
Specular 0 0 0
Vertices 3 Positions 0 0 0 0 0
0 0 0
0 10 0
0 0 40
Faces 1
Face 0 0 1 2
Animate
KeyPos 0 30 2
0 0 0 0
30 0 20 0
KeyRotate 0 30 2
0 0 0 0 1
30 1.5707964 0 0 1
Properties 4
Prop Bounce 2
Prop trigger 3
Prop Item 7 1 2
Prop Sound 2
EndObject

BeginObject Name @ShadowArea
Materials 1 Extended 0
Material Texture NULL 0 0 0 0 0
Ambient 1 1 1
Diffuse 1 1 1
Specular 0 0 0
Vertices 4 Positions 0 0 0 0 0
-50 -50 0
50 -50 0
50 50 0
-50 50 0
Faces 2
Face 0 0 1 2
Face 0 0 2 3
EndObject

BeginDummy *guard01
10 20 0 0 1 0
Animate
KeyPos 0 60 2
0 10 20 0
60 40 20 0
KeyVisibility 5 60 2
5 1
60 0.5
Properties 4
Prop Now
Prop Npc
Prop FollowKey
Prop Item 12 1 2

BeginCamera cam01
0 -500 200 0 0 0 45 10 12500
KeyPos 0 90 2
0 0 -500 200
90 100 -500 200
KeyFov 0 90 2
0 45
90 60
KeyRoll 10 90 2
10 5
90 0
KeyTarget 0 0 1
0 0 0 0
EndCamera

BeginLight sun
1 0 0 500 0 0 -1
1 0.9 0.8 1.5 4000 20 40

BeginPoint 2
Point1 0 0 0 0 1 0
Point12 100 50 0 1 0 0

BeginAnimateExtend leaves01 8
0 0 0
40 0 0
40 40 0
0 40 0
0 0 30
40 0 30
40 40 30
0 40 30
Properties 3
Prop LEAF_FALL
Prop Count 40
Prop Object _door

BeginTrigger door01 8
0 10 0
10 0 0
0 -10 0
-10 0 0
0 10 50
10 0 50
0 -10 50
-10 0 50
Properties 3
Prop Switch 4
Prop Level 2
Prop Object _door

BeginTrigger stream 8
0 0 0
1 0 0
1 1 0
0 1 0
0 0 9
1 0 9
1 1 9
0 1 9
Properties 2
Prop Sound water01
Prop Level 5

BeginPortal exit01 3 8
200 0 0
210 0 0
210 10 0
200 10 0
200 0 40
210 0 40
210 10 40
200 10 40

BeginMorphdata 9 3 2 1 1
Frame1
1 2 3 0.5 0.5
4 5 6 0.25 0.75
Frame2
7 8 9 0 1
10 11 12 1 0

BeginPeople Start
10 10 0
)";

// Packs four x, y corner pairs and a z range into the box the writer stores for a trigger, area or
// portal. The text form spells the same box as eight vertices: the lower four give the corners,
// and the two heights give low and high.
formats::SbRegion region(std::array<float, 8> corners, float low, float high) { return {corners, low, high}; }

// The description the scene writer turns into the binary twin of kFieldScene.
formats::SbScene fieldSceneDescription() {
  using namespace formats;
  // Built block for block in the order of kFieldScene, because the twin test compares objects,
  // dummies, cameras, triggers and the rest by index. Fields left unset keep the writer's
  // defaults, and the binary twin still has to load as the values the text spells out.
  SbScene scene;
  // The three @Scale vertices, which load into the scene's scale box rather than into an object.
  scene.scaleVertices = {{-100, 40, 5}, {250, 90, 7}, {20, -60, 9}};

  SbObject floor;
  floor.name = "floor01";
  // Matches "Extended 1". That is why floor01's text carries Power, Option and Opacity lines per
  // material, which the Extended 0 objects lack.
  floor.extendedOptions = true;
  // ground's fields follow its text lines in order: Power 0.5, Option 0.1, Opacity 0.8 3, Option
  // 0.25, Option 1, then the ambient, diffuse and specular lines.
  SbMaterial ground;
  ground.texture = "ground";
  ground.power = 0.5f;
  ground.floatOption = 0.1f;
  ground.opacity = 0.8f;
  ground.blend = 3;
  ground.secondFloatOption = 0.25f;
  ground.faceOption = 1;
  ground.ambient = {0.2f, 0.2f, 0.2f};
  ground.diffuse = {0.9f, 0.8f, 0.7f};
  ground.specular = {0.1f, 0.1f, 0.1f};
  SbMaterial leaf;
  leaf.texture = "kleaf";
  // The three numbers after the texture name in "Material Texture kleaf 8 16 32 0 0", loaded as
  // the material's key bytes.
  leaf.key = {8, 16, 32};
  floor.materials = {ground, leaf};
  // With both flags set, each text vertex line has eight numbers: position, u, v and a colour.
  floor.texCoords = floor.colours = true;
  // The scroll amounts from the TexCoords header line. A scrolling object loads with
  // kSceneObjectScrolling in its object flags.
  floor.scroll = std::array<float, 2>{0.5f, 0.25f};
  floor.matrix = SbMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 0};
  // Each vertex is position, texture coordinate and colour, in the same order as floor01's text
  // vertex lines.
  floor.vertices = {{{0, 0, 0}, {0, 0}, {1, 0, 0}},
                    {{100, 0, 0}, {1, 0}, {0, 1, 0}},
                    {{100, 100, 0}, {1, 1}, {0, 0, 1}},
                    {{0, 100, 0}, {0, 1}, {0.2f, 0.4f, 0.6f}}};
  // Each face is its material index, then three vertex indices, as in "Face 0 0 1 2".
  floor.faces = {{0, {0, 1, 2}}, {1, {0, 2, 3}}};

  SbObject tree;
  tree.name = "tree01";
  SbMaterial bark;
  bark.texture = "bark";
  bark.diffuse = {0.5f, 0.4f, 0.3f};
  tree.materials = {bark};
  // The 45 that ends tree01's "Positions" header line. tree01 loads as kSceneKindSpinning with
  // this value as its parameter.
  tree.parameter = 45.0f;
  tree.matrix = SbMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 5, 0};
  tree.vertices = {{{0, 0, 0}, {}, {}}, {{10, 0, 0}, {}, {}}, {{0, 0, 30}, {}, {}}};
  tree.faces = {{-1, {0, 1, 2}}};

  SbObject clone;
  clone.name = "_tree02";
  // Source index 1 is tree01 counted without the at-sign object, where the text line says 2. The
  // matrix is the clone's own.
  clone.clone = SbClone{1, {0, 1, 0, -1, 0, 0, 0, 0, 1, 300, 0, 0}};

  SbObject flame;
  flame.name = "flame01";
  SbMaterial fire;
  fire.texture = "kfire00";
  // Frame count 4 and interval 2, the last two numbers of flame01's material line.
  fire.frames = 4;
  fire.interval = 2;
  flame.materials = {fire};
  flame.texCoords = true;
  // Four quad corners with u, v but no colour, matching flame01's five-number vertex lines.
  flame.vertices = {{{-5, 0, 0}, {0, 0}, {}}, {{5, 0, 0}, {1, 0}, {}}, {{5, 0, 20}, {1, 1}, {}}, {{-5, 0, 20}, {0, 1}, {}}};
  flame.faces = {{0, {0, 1, 2}}, {0, {0, 2, 3}}};

  SbObject door;
  door.name = "_door";
  SbMaterial wood;
  wood.texture = "wood";
  door.materials = {wood};
  door.vertices = {{{0, 0, 0}, {}, {}}, {{0, 10, 0}, {}, {}}, {{0, 0, 40}, {}, {}}};
  door.faces = {{0, {0, 1, 2}}};
  SbAnimation swing;
  // Position keys are a frame and x, y, z. Rotation keys are a frame, an angle in radians and an
  // axis, mirroring the KeyPos and KeyRotate lines.
  swing.positions = {{0, {0, 0, 0}}, {30, {0, 20, 0}}};
  swing.rotations = {{0, 0.0f, {0, 0, 1}}, {30, 1.5707964f, {0, 0, 1}}};
  // These four fields stand for the Prop lines of _door: Bounce 2, trigger 3, Item 7 1 2 and Sound
  // 2.
  swing.bounce = true;
  swing.repeatValue = 2;
  swing.trigger = 3;
  swing.items = {{7, 1, 2}};
  swing.sound = 2;
  door.animation = swing;
  // This order is the loaded object order, so in the twin test objects[1] is tree01 and objects[2]
  // is its clone.
  scene.objects = {floor, tree, clone, flame, door};

  // The @ShadowArea square, which loads as one shadow chain of four vertices.
  scene.shadowOutlines = {{{-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, {-50, 50, 0}}};

  SbDummy guard;
  guard.name = "guard01";
  // Position and direction, the six numbers after BeginDummy.
  guard.position = {10, 20, 0};
  guard.direction = {0, 1, 0};
  SbAnimation walk;
  // The guard moves from (10, 20, 0) at frame 0 to (40, 20, 0) at frame 60. Its visibility goes
  // from 1 at frame 5 to 0.5 at frame 60.
  walk.positions = {{0, {10, 20, 0}}, {60, {40, 20, 0}}};
  walk.visibility = {{5, 1.0f}, {60, 0.5f}};
  // Stands for "Prop Now"; the loaded animation reports kScenePlayNow.
  walk.playMode = 1;
  // Stand for "Prop Npc" and "Prop FollowKey". Only the follow-key flag shows in the loaded
  // dummy's flags, and its NPC marker stays 0.
  walk.npc = walk.followKey = true;
  walk.items = {{12, 1, 2}};
  guard.animation = walk;
  scene.dummies = {guard};

  SbCamera camera;
  camera.name = "cam01";
  camera.position = {0, -500, 200};
  camera.fieldOfView = 45.0f;
  // Camera keys are a frame and a value: position over frames 0 to 90, field of view 45 to 60,
  // roll 5 at frame 10 to 0 at frame 90, and a single target key.
  camera.positions = {{0, {0, -500, 200}}, {90, {100, -500, 200}}};
  camera.fieldOfViews = {{0, 45.0f}, {90, 60.0f}};
  camera.rolls = {{10, 5.0f}, {90, 0.0f}};
  camera.targets = {{0, {0, 0, 0}}};
  scene.cameras = {camera};

  // The numbers of the two lines after BeginLight, in order: kind 1, position, direction, colour,
  // intensity 1.5, range 4000, inner cone 20 and outer cone 40.
  scene.lights = {{"sun", 1, {0, 0, 500}, {0, 0, -1}, {1, 0.9f, 0.8f}, 1.5f, 4000, 20, 40}};
  // Each point is its id, position and direction, from the Point1 and Point12 lines.
  scene.points = {{1, {0, 0, 0}, {0, 1, 0}}, {12, {100, 50, 0}, {1, 0, 0}}};
  // Kind 1, count 40 and object name "_door" stand for the Prop lines of leaves01. The region
  // takes the four lower vertices and the heights 0 and 30.
  scene.areas = {{"leaves01", 1, 40, "_door", region({0, 0, 40, 0, 40, 40, 0, 40}, 0, 30)}};
  SbTrigger door01;
  door01.name = "door01";
  door01.value = 4;
  door01.level = 2;
  // One linked object name, as in door01's "Prop Object _door".
  door01.objectNames = {"_door"};
  // The lower four of door01's eight vertices give the corners (0, 10), (10, 0), (0, -10) and
  // (-10, 0); its heights 0 and 50 give the z range.
  door01.region = region({0, 10, 10, 0, 0, -10, -10, 0}, 0, 50);
  SbTrigger stream;
  stream.name = "stream";
  // stream sets no level, because the text loader drops the Level line that follows Sound.
  stream.kind = 3;
  stream.wave = "water01";
  stream.region = region({0, 0, 1, 0, 1, 1, 0, 1}, 0, 9);
  scene.triggers = {door01, stream};
  // Target 3 is the first number after exit01 in its BeginPortal line; 8 there is the vertex
  // count.
  scene.portals = {{"exit01", 3, region({200, 0, 210, 0, 210, 10, 200, 10}, 0, 40)}};
  // Id 9, three frames, two vertices, interval 1 and the tex-coord flag. Then come twenty floats:
  // frames 1 and 2, each with two vertices of x, y, z, u, v. Frame 0 is not stored.
  scene.morphs = {{9, 3, 2, 1, true, {1, 2, 3, 0.5f, 0.5f, 4, 5, 6, 0.25f, 0.75f, 7, 8, 9, 0, 1, 10, 11, 12, 1, 0}}};
  // The position on the BeginPeople Start line.
  scene.start = SbVector{10, 10, 0};
  return scene;
}

// Linear search for the first object with this name. When none matches, it records a non-fatal
// failure and returns a default-constructed static object. The caller's later checks then run
// against defaults and fail, instead of reading through a bad reference.
const SceneObject& Named(const SceneData& scene, const std::string& name) {
  static const SceneObject none;
  for (const SceneObject& object : scene.objects)
    if (object.name == name) return object;
  ADD_FAILURE() << "no object " << name;
  return none;
}

using FieldScene = scene_testing::SceneTest;
// Parameterised by the value stored in game::Hardware3DValue before loading.
class FieldSceneTest : public scene_testing::SceneTest, public ::testing::WithParamInterface<int> {};

TEST_F(FieldScene, TextFixtureLoadsEveryKindOfContent) {
  // LoadText and LoadBinary are inherited from the SceneTest fixture and return the loaded scene
  // data.
  const auto scene = LoadText(kFieldScene);
  // At-sign objects leave the table; the clone names the object after them.
  ASSERT_EQ(scene->objects.size(), 5u);
  // Built from the three @Scale vertices alone.
  EXPECT_EQ(scene->scaleBox, (std::array<float, 4>{-100, 90, 5, 350}));

  const SceneObject& floor = Named(*scene, "floor01");
  EXPECT_EQ(floor.kind, kSceneKindMesh);
  // Set because floor01's header gives scroll amounts of 0.5 and 0.25.
  EXPECT_EQ(floor.objectFlags, kSceneObjectScrolling);
  EXPECT_EQ(floor.meshFlags, kSceneMeshKeyed | kSceneMeshMatrix | kSceneMeshTexCoords | kSceneMeshColours);
  EXPECT_FLOAT_EQ(floor.scrollU, 0.5f);
  ASSERT_EQ(floor.materials.size(), 2u);
  EXPECT_EQ(floor.materials[0].extendedFlag, 1);
  EXPECT_FLOAT_EQ(floor.materials[0].opacity, 0.8f);
  EXPECT_EQ(floor.materials[0].blendType, 3);
  EXPECT_EQ(floor.materials[0].faceOption, 1);
  EXPECT_EQ(floor.materials[1].key, (std::array<std::uint8_t, 3>{8, 16, 32}));
  // floor01's own matrix is used as given, with its move of (10, 20, 0) in the last three entries.
  EXPECT_EQ(LocalMatrix(floor.node), (std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 0}));
  int faceCount = 0;
  // Faces come back as six int32 words each, so index 2 is a word of the first face.
  const std::int32_t* faces = QxMeshGetFaces(floor.node, &faceCount);
  ASSERT_EQ(faceCount, 2);
  EXPECT_EQ(faces[2], 1);  // the material's face option
  int vertexCount = 0;
  // Vertices come back as eight floats each, with words 6 and 7 holding u and v. So 3 * 8 + 6 and
  // 3 * 8 + 7 read vertex 3's texture coordinate, given as 0 1 in the text.
  const float* vertices = QxMeshGetVertices(floor.node, &vertexCount, nullptr, nullptr);
  ASSERT_EQ(vertexCount, 4);
  EXPECT_FLOAT_EQ(vertices[3 * 8 + 6], 0.0f);
  EXPECT_FLOAT_EQ(vertices[3 * 8 + 7], 1.0f);

  const SceneObject& tree = Named(*scene, "tree01");
  EXPECT_EQ(tree.kind, kSceneKindSpinning);
  EXPECT_FLOAT_EQ(tree.parameter, 45.0f);
  EXPECT_NE(tree.node, 0u);  // its face's material -1 is the first material

  const SceneObject& clone = Named(*scene, "_tree02");
  EXPECT_EQ(clone.objectFlags, kSceneObjectClone);
  EXPECT_EQ(clone.meshFlags, 1);  // file index 2 less the at-sign object before it
  EXPECT_NE(NodeOf(clone.node).payload, NodeOf(tree.node).payload);  // "_": its own copy
  // The clone's matrix times the source's: turned, then moved by (5, 5, 0) and (300, 0, 0).
  const std::vector<float> local = LocalMatrix(clone.node);
  // 300 is the clone's move plus 5 from tree01's, because tree01's own rotation is the identity. y
  // is 0 + 5.
  EXPECT_FLOAT_EQ(local[9], 305.0f);
  EXPECT_FLOAT_EQ(local[10], 5.0f);

  const SceneObject& flame = Named(*scene, "flame01");
  // flame01 loads as a billboard, and the loader keeps the quad's size in its material colours.
  EXPECT_EQ(flame.kind, kSceneKindBillboard);
  EXPECT_EQ(NodeOf(flame.node).type, static_cast<std::uint32_t>(QX_NODE_BILLBOARD));
  // 10 is the x span from -5 to 5 of flame01's vertices, and 20 the z span from 0 to 20. The
  // node's z of 10 below is half that height.
  EXPECT_EQ(flame.materials[0].ambient[0], 10.0f);
  EXPECT_EQ(flame.materials[0].ambient[1], 20.0f);
  EXPECT_EQ(flame.materials[0].diffuse, (std::array<float, 3>{0, 0, 10}));
  EXPECT_EQ(LocalMatrix(flame.node)[11], 10.0f);

  const SceneObject& door = Named(*scene, "_door");
  EXPECT_EQ(door.kind, kSceneKindAnimated);
  ASSERT_TRUE(door.animation);
  // "Prop Bounce 2" gives repeat kind 1 and a once-bounce count of 2.
  EXPECT_EQ(door.animation->repeatKind, 1);
  EXPECT_EQ(door.animation->onceBounceValue, 2);
  // The other properties come back packed: the play mode holds 2 shifted left by five, and the
  // links hold 3 shifted left by three next to the trigger flag.
  EXPECT_EQ(door.animation->playMode, kScenePlayNone | 2 << 5);
  EXPECT_EQ(door.animation->links, 1 | kSceneLinkTrigger | 3 << 3);
  EXPECT_EQ(door.animation->items[0].id, 7);
  ASSERT_EQ(door.animation->rotations.keys.size(), 2u);
  // The key turns 1.5707964, a quarter turn, about z. The half angle is π/4, so both the z and the
  // fourth component are sin(π/4) = cos(π/4) = √0.5 ≈ 0.7071.
  EXPECT_NEAR(door.animation->rotations.keys[1].quaternion[2], std::sqrt(0.5f), 1e-6);
  EXPECT_NEAR(door.animation->rotations.keys[1].quaternion[3], std::sqrt(0.5f), 1e-6);

  // The @ShadowArea object becomes this chain of its four vertices.
  ASSERT_EQ(scene->shadowChains.chains.size(), 1u);
  EXPECT_EQ(scene->shadowChains.chains[0].vertexCount, 4);

  ASSERT_EQ(scene->dummies.size(), 1u);
  const SceneDummy& guard = scene->dummies[0];
  EXPECT_EQ(guard.name, "guard01");
  // "Prop Npc" is given, yet the loaded marker stays 0 and only the follow-key flag is set.
  EXPECT_EQ(guard.npcMarker, 0);
  EXPECT_EQ(guard.flags, kSceneDummyFollowKey);
  ASSERT_TRUE(guard.animation);
  // From "Prop Now". The first and last frames 0 and 60 span the keys, and visibility starts at 5
  // from its KeyVisibility line.
  EXPECT_EQ(guard.animation->playMode, kScenePlayNow);
  EXPECT_EQ(guard.animation->firstFrame, 0);
  EXPECT_EQ(guard.animation->lastFrame, 60);
  EXPECT_EQ(guard.animation->visibility.first, 5);

  ASSERT_EQ(scene->cameras.size(), 1u);
  EXPECT_EQ(scene->cameras[0].initialRoll, 5.0f);  // the first roll key, though at frame 10
  EXPECT_EQ(scene->cameras[0].nearPlane, 10.0f);
  // The single KeyTarget key is kept as one key.
  EXPECT_EQ(scene->cameras[0].targets.keys.size(), 1u);
  ASSERT_EQ(scene->lights.size(), 1u);
  // The outer cone is the last number of the light's second line.
  EXPECT_EQ(scene->lights[0].outerCone, 40.0f);

  float position[3], direction[3];
  // FindPoint returns 1 and fills the outputs from the point whose id is 12. Id 2 matches no
  // point, so that call returns 0, here with a null direction.
  EXPECT_EQ(scene->FindPoint(12, position, direction), 1);
  EXPECT_EQ(position[0], 100.0f);
  EXPECT_EQ(direction[0], 1.0f);
  EXPECT_EQ(scene->FindPoint(2, position, nullptr), 0);

  ASSERT_EQ(scene->areas.size(), 1u);
  // LEAF_FALL loads as kSceneAreaFallingLeaves. The Count and Object props fill count and
  // objectName, and the top height of the eight vertices, 30, becomes zMax.
  EXPECT_EQ(scene->areas[0].kind, kSceneAreaFallingLeaves);
  EXPECT_EQ(scene->areas[0].count, 40);
  EXPECT_EQ(scene->areas[0].objectName, "_door");
  EXPECT_EQ(scene->areas[0].region.zMax, 30.0f);

  ASSERT_EQ(scene->triggers.size(), 2u);
  // door01's "Prop Switch 4" gives kind switch with value 4. Its Level and Object props fill level
  // and objectNames.
  EXPECT_EQ(scene->triggers[0].kind, kSceneTriggerSwitch);
  EXPECT_EQ(scene->triggers[0].value, 4);
  EXPECT_EQ(scene->triggers[0].level, 2);
  EXPECT_EQ(scene->triggers[0].objectNames, std::vector<std::string>{"_door"});
  // corners[2] is the x of the second corner, from vertex (10, 0, 0).
  EXPECT_EQ(scene->triggers[0].region.corners[2], 10.0f);
  EXPECT_EQ(scene->triggers[1].kind, kSceneTriggerSound);
  EXPECT_EQ(scene->triggers[1].wave, "water01");
  EXPECT_EQ(scene->triggers[1].level, 0);  // "Level" after "Sound" is ignored

  ASSERT_EQ(scene->portals.size(), 1u);
  EXPECT_EQ(scene->portals[0].target, 3);
  ASSERT_EQ(scene->morphs.size(), 1u);
  // Three frames of two vertices at five floats each (x, y, z, u, v) make 30 floats. Frame 0 is
  // included even though the text gives only Frame1 and Frame2.
  EXPECT_EQ(scene->morphs[0].frames.size(), 3u * 2u * 5u);
  EXPECT_EQ(scene->morphs[0].frames[0], 0.0f);  // frame 0 is the mesh's, filled by the world
  // frames[10] starts frame 1, after frame 0's ten floats, and holds Frame1's first x of 1.
  EXPECT_EQ(scene->morphs[0].frames[10], 1.0f);
  EXPECT_EQ(scene->startPosition, (std::array<float, 3>{10, 10, 0}));
}

// Exact comparison of the corners and the z range, so both loaders have to give equal floats.
void ExpectSameRegion(const QuadRegion& a, const QuadRegion& b) {
  EXPECT_EQ(a.corners, b.corners);
  EXPECT_EQ(a.zMin, b.zMin);
  EXPECT_EQ(a.zMax, b.zMax);
}

// Compares the key range and each key's frame, not the key values. Rotation values are checked
// separately in ExpectSameAnimation.
template <typename Key>
void ExpectSameKeys(const SceneKeyList<Key>& a, const SceneKeyList<Key>& b) {
  EXPECT_EQ(a.first, b.first);
  EXPECT_EQ(a.last, b.last);
  ASSERT_EQ(a.keys.size(), b.keys.size());
  for (std::size_t i = 0; i < a.keys.size(); ++i) EXPECT_EQ(a.keys[i].frame, b.keys[i].frame);
}

void ExpectSameAnimation(const SceneAnimation* a, const SceneAnimation* b) {
  // Both must be null or both set. A failing ASSERT here leaves only this helper, so the caller's
  // other checks still run.
  ASSERT_EQ(a == nullptr, b == nullptr);
  if (!a) return;
  EXPECT_EQ(a->playMode, b->playMode);
  EXPECT_EQ(a->repeatKind, b->repeatKind);
  EXPECT_EQ(a->onceBounceValue, b->onceBounceValue);
  EXPECT_EQ(a->randomValue, b->randomValue);
  EXPECT_EQ(a->keyNumber, b->keyNumber);
  EXPECT_EQ(a->links, b->links);
  // The three item slots are compared by id only.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(a->items[i].id, b->items[i].id);
  EXPECT_EQ(a->firstFrame, b->firstFrame);
  EXPECT_EQ(a->lastFrame, b->lastFrame);
  ExpectSameKeys(a->positions, b->positions);
  ExpectSameKeys(a->scales, b->scales);
  ExpectSameKeys(a->visibility, b->visibility);
  ExpectSameKeys(a->rotations, b->rotations);
  // Bounded by both sizes, because the size ASSERT in ExpectSameKeys returns only from that
  // helper. Without the bound, the loop could read past the shorter list.
  for (std::size_t i = 0; i < a->rotations.keys.size() && i < b->rotations.keys.size(); ++i)
    for (std::size_t c = 0; c < 4; ++c)
      EXPECT_NEAR(a->rotations.keys[i].quaternion[c], b->rotations.keys[i].quaternion[c], 1e-6);
}

// The engine side of two nodes: type, options, opacity and mesh contents.
void ExpectSameNode(QxHandle a, QxHandle b, bool compareMatrix) {
  const QxNode& x = NodeOf(a);
  const QxNode& y = NodeOf(b);
  EXPECT_EQ(x.type, y.type);
  EXPECT_EQ(x.options.opacity, y.options.opacity);
  EXPECT_EQ(x.options.perspective, y.options.perspective);
  EXPECT_EQ(x.options.filter, y.options.filter);
  EXPECT_EQ(x.options.fog, y.options.fog);
  EXPECT_EQ(x.options.blendSource, y.options.blendSource);
  EXPECT_EQ(x.options.blendDest, y.options.blendDest);
  // The caller passes false for clones, whose matrices the twin test checks on their own.
  if (compareMatrix) {
    EXPECT_EQ(LocalMatrix(a), LocalMatrix(b));
  }
  int countA = 0, countB = 0;
  const float* verticesA = QxMeshGetVertices(a, &countA, nullptr, nullptr);
  const float* verticesB = QxMeshGetVertices(b, &countB, nullptr, nullptr);
  ASSERT_EQ(countA, countB);
  // Vertices are eight floats each and are matched within 1e-5. The streamed message names the
  // index of the float that fails.
  for (int i = 0; i < countA * 8; ++i) EXPECT_NEAR(verticesA[i], verticesB[i], 1e-5) << "vertex float " << i;
  int facesA = 0, facesB = 0;
  const std::int32_t* primitivesA = QxMeshGetFaces(a, &facesA);
  const std::int32_t* primitivesB = QxMeshGetFaces(b, &facesB);
  ASSERT_EQ(facesA, facesB);
  for (int f = 0; f < facesA; ++f) {
    // Face words 0 and 2 to 5 must match exactly; word 1 is compared only by its sign.
    for (int w : {0, 2, 3, 4, 5}) EXPECT_EQ(primitivesA[f * 6 + w], primitivesB[f * 6 + w]);
    EXPECT_EQ(primitivesA[f * 6 + 1] < 0, primitivesB[f * 6 + 1] < 0);
  }
}

// Compares the loader-side fields exactly, then the engine material. Both handles must be zero or
// both set, and when set, the emissive colour read back from the engine must match.
void ExpectSameMaterial(const SceneMaterial& a, const SceneMaterial& b) {
  EXPECT_EQ(a.texture, b.texture);
  EXPECT_EQ(a.key, b.key);
  EXPECT_EQ(a.extendedFlag, b.extendedFlag);
  EXPECT_EQ(a.frameCount, b.frameCount);
  EXPECT_EQ(a.frameInterval, b.frameInterval);
  EXPECT_EQ(a.specularPower, b.specularPower);
  EXPECT_EQ(a.floatOption, b.floatOption);
  EXPECT_EQ(a.opacity, b.opacity);
  EXPECT_EQ(a.blendType, b.blendType);
  EXPECT_EQ(a.secondFloatOption, b.secondFloatOption);
  EXPECT_EQ(a.faceOption, b.faceOption);
  EXPECT_EQ(a.ambient, b.ambient);
  EXPECT_EQ(a.diffuse, b.diffuse);
  EXPECT_EQ(a.specular, b.specular);
  EXPECT_EQ(a.handle == 0, b.handle == 0);
  float emissiveA[3], emissiveB[3];
  QxMaterialGetInfo(a.handle, nullptr, nullptr, nullptr, emissiveA);
  QxMaterialGetInfo(b.handle, nullptr, nullptr, nullptr, emissiveB);
  if (a.handle) {
    EXPECT_EQ(std::vector<float>(emissiveA, emissiveA + 3), std::vector<float>(emissiveB, emissiveB + 3));
  }
}

using Loop = std::vector<std::array<float, 3>>;

// Copies one chain out of the flat vertex store as x, y, z triples, vertexCount of them from
// ChainVertices.
Loop ChainOf(const OutlineList& list, std::size_t chain) {
  Loop loop;
  const float* v = list.ChainVertices(list.chains[chain]);
  for (int i = 0; i < list.chains[chain].vertexCount; ++i) loop.push_back({v[i * 3], v[i * 3 + 1], v[i * 3 + 2]});
  return loop;
}

// A chain read back from the engine's outline may start at another corner or run the other way.
bool SameLoop(const Loop& a, const Loop& b) {
  // Loops of different lengths never match.
  if (a.size() != b.size()) return false;
  for (std::size_t start = 0; start < a.size(); ++start)
    for (int step : {1, -1}) {
      bool same = true;
      for (std::size_t i = 0; i < a.size() && same; ++i) {
        // The step -1 cast to size_t wraps, so the sum works out to start + n - i. Because i < n,
        // that never goes below zero, and % n brings j into range.
        const auto j = (start + a.size() + static_cast<std::size_t>(step) * i) % a.size();
        same = a[i] == b[j];
      }
      if (same) return true;
    }
  return false;
}

TEST_P(FieldSceneTest, BinaryTwinLoadsAsTheTextButForClones) {
  // Hardware3DValue is a global read while loading, so it is set before both loads. Each parameter
  // value runs the whole comparison.
  game::Hardware3DValue = GetParam();
  const auto text = LoadText(kFieldScene);
  // sbBinaryScene writes the description to bytes, which LoadBinary then reads back.
  const auto binary = LoadBinary(formats::sbBinaryScene(fieldSceneDescription()));

  // Scene-wide values come first. The texture settings follow the hardware value, as
  // HardwareSettingsTest shows.
  EXPECT_EQ(text->textureLevelCount, binary->textureLevelCount);
  EXPECT_EQ(text->textureMode, binary->textureMode);
  EXPECT_EQ(text->scaleBox, binary->scaleBox);
  EXPECT_EQ(text->startPosition, binary->startPosition);
  ASSERT_EQ(text->objects.size(), binary->objects.size());
  // Objects are compared by index, which relies on both loaders keeping the file order.
  for (std::size_t i = 0; i < text->objects.size(); ++i) {
    const SceneObject& a = text->objects[i];
    const SceneObject& b = binary->objects[i];
    // Adds the object name to every failure reported inside this iteration.
    SCOPED_TRACE(a.name);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.objectFlags, b.objectFlags);
    EXPECT_EQ(a.meshFlags, b.meshFlags);
    EXPECT_EQ(a.scrollU, b.scrollU);
    EXPECT_EQ(a.scrollV, b.scrollV);
    EXPECT_EQ(a.parameter, b.parameter);
    ASSERT_EQ(a.materials.size(), b.materials.size());
    for (std::size_t m = 0; m < a.materials.size(); ++m) ExpectSameMaterial(a.materials[m], b.materials[m]);
    ExpectSameAnimation(a.animation.get(), b.animation.get());
    // Matrices are skipped for the clone, whose two forms differ as checked below.
    ExpectSameNode(a.node, b.node, !(a.objectFlags & kSceneObjectClone));
  }

  // The clone differences: the text form multiplies the clone's matrix with the source's and
  // copies for a "_" name; the binary form takes the stored matrix and copies only a source
  // of kind 6 (an instance here).
  const QxHandle textClone = text->objects[2].node, binaryClone = binary->objects[2].node;
  EXPECT_EQ(LocalMatrix(binaryClone), (std::vector<float>{0, 1, 0, -1, 0, 0, 0, 0, 1, 300, 0, 0}));
  EXPECT_EQ(LocalMatrix(textClone)[9], 305.0f);
  EXPECT_EQ(NodeOf(binaryClone).payload, NodeOf(binary->objects[1].node).payload);
  EXPECT_NE(NodeOf(textClone).payload, NodeOf(text->objects[1].node).payload);

  ASSERT_EQ(text->shadowChains.chains.size(), binary->shadowChains.chains.size());
  for (std::size_t i = 0; i < text->shadowChains.chains.size(); ++i)
    EXPECT_TRUE(SameLoop(ChainOf(text->shadowChains, i), ChainOf(binary->shadowChains, i)));

  // Dummies, cameras, triggers and points are matched one by one in file order.
  ASSERT_EQ(text->dummies.size(), binary->dummies.size());
  for (std::size_t i = 0; i < text->dummies.size(); ++i) {
    const SceneDummy& a = text->dummies[i];
    const SceneDummy& b = binary->dummies[i];
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.npcMarker, b.npcMarker);
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.direction, b.direction);
    ExpectSameAnimation(a.animation.get(), b.animation.get());
  }
  // Camera key lists compare only ranges and frames, through ExpectSameKeys.
  ASSERT_EQ(text->cameras.size(), binary->cameras.size());
  for (std::size_t i = 0; i < text->cameras.size(); ++i) {
    const SceneCamera& a = text->cameras[i];
    const SceneCamera& b = binary->cameras[i];
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.target, b.target);
    EXPECT_EQ(a.fieldOfView, b.fieldOfView);
    EXPECT_EQ(a.initialRoll, b.initialRoll);
    EXPECT_EQ(a.nearPlane, b.nearPlane);
    EXPECT_EQ(a.farPlane, b.farPlane);
    ExpectSameKeys(a.positions, b.positions);
    ExpectSameKeys(a.fieldOfViewKeys, b.fieldOfViewKeys);
    ExpectSameKeys(a.rollKeys, b.rollKeys);
    ExpectSameKeys(a.targets, b.targets);
  }
  ASSERT_EQ(text->lights.size(), binary->lights.size());
  // Only the name, colour and inner cone of the single light are compared between the two forms.
  EXPECT_EQ(text->lights[0].name, binary->lights[0].name);
  EXPECT_EQ(text->lights[0].colour, binary->lights[0].colour);
  EXPECT_EQ(text->lights[0].innerCone, binary->lights[0].innerCone);
  ASSERT_EQ(text->points.size(), binary->points.size());
  for (std::size_t i = 0; i < text->points.size(); ++i) {
    EXPECT_EQ(text->points[i].id, binary->points[i].id);
    EXPECT_EQ(text->points[i].position, binary->points[i].position);
  }
  // The single area, and below it the single portal and morph, are compared directly at index 0
  // after the size checks.
  ASSERT_EQ(text->areas.size(), binary->areas.size());
  EXPECT_EQ(text->areas[0].kind, binary->areas[0].kind);
  EXPECT_EQ(text->areas[0].count, binary->areas[0].count);
  EXPECT_EQ(text->areas[0].objectName, binary->areas[0].objectName);
  ExpectSameRegion(text->areas[0].region, binary->areas[0].region);
  ASSERT_EQ(text->triggers.size(), binary->triggers.size());
  for (std::size_t i = 0; i < text->triggers.size(); ++i) {
    const SceneTrigger& a = text->triggers[i];
    const SceneTrigger& b = binary->triggers[i];
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.value, b.value);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.wave, b.wave);
    EXPECT_EQ(a.objectNames, b.objectNames);
    ExpectSameRegion(a.region, b.region);
  }
  ASSERT_EQ(text->portals.size(), binary->portals.size());
  EXPECT_EQ(text->portals[0].name, binary->portals[0].name);
  EXPECT_EQ(text->portals[0].target, binary->portals[0].target);
  ExpectSameRegion(text->portals[0].region, binary->portals[0].region);
  ASSERT_EQ(text->morphs.size(), binary->morphs.size());
  EXPECT_EQ(text->morphs[0].id, binary->morphs[0].id);
  EXPECT_EQ(text->morphs[0].frameInterval, binary->morphs[0].frameInterval);
  // Compared only as zero or not zero.
  EXPECT_EQ(text->morphs[0].texCoordFlag != 0, binary->morphs[0].texCoordFlag != 0);
  // All 30 floats are compared exactly, frame 0 included.
  EXPECT_EQ(text->morphs[0].frames, binary->morphs[0].frames);
}

// The 3D-hardware value: 0 software; within 8,000,000 bytes of texture memory; above it.
INSTANTIATE_TEST_SUITE_P(HardwareValues, FieldSceneTest, ::testing::Values(0, 4'000'000, 16'000'000));

// One hardware value and what loading kFieldScene must give for it: texture level count, texture
// mode, emissive red of floor01's ground material, and the floor node's perspective and opacity.
struct HardwareCase {
  int value;
  int levelCount;
  int mode;
  float emissive;
  int perspective;  // render option 2 after loading
  float floorOpacity;  // blend type 3 (hardware only) sets 0.75
};

class HardwareSettingsTest : public scene_testing::SceneTest, public ::testing::WithParamInterface<HardwareCase> {};

TEST_P(HardwareSettingsTest, MaterialsAndNodesFollowTheHardwareValue) {
  const HardwareCase& c = GetParam();
  // Set before LoadText, since the load reads it.
  game::Hardware3DValue = c.value;
  const auto scene = LoadText(kFieldScene);
  EXPECT_EQ(scene->textureLevelCount, c.levelCount);
  EXPECT_EQ(scene->textureMode, c.mode);
  const SceneObject& floor = Named(*scene, "floor01");
  // Prefilled with -1, so a call that writes nothing fails the check.
  float emissive[3] = {-1, -1, -1};
  QxMaterialGetInfo(floor.materials[0].handle, nullptr, nullptr, nullptr, emissive);
  EXPECT_EQ(emissive[0], c.emissive);
  float ambient[3];
  QxMaterialGetInfo(floor.materials[0].handle, ambient, nullptr, nullptr, nullptr);
  EXPECT_EQ(ambient[0], 1.0f);  // ambient is always white
  EXPECT_EQ(NodeOf(floor.node).options.opacity, c.floorOpacity);
  // The perspective option is checked only for the software value 0.
  if (c.value == 0) {
    EXPECT_EQ(NodeOf(floor.node).options.perspective, c.perspective);
  }
}

INSTANTIATE_TEST_SUITE_P(HardwareValues, HardwareSettingsTest,
                         ::testing::Values(HardwareCase{0, 0, 3, 1.0f, 1, 0.8f},
                                           HardwareCase{8'000'000, 1, 2, 0.0f, 1, 0.75f},
                                           HardwareCase{8'000'001, 0, 2, 0.0f, 1, 0.75f}));

}  // namespace
