// The text scene form: its edge cases, its mends and damaged files.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/qx_assets.h"
#include "engine/render/material.h"
#include "engine/render/qx_render.h"
#include "scene_test_support.h"
#include "tools/formats/image_writer.h"
#include "tools/formats/qxo_writer.h"
#include "tools/formats/scene_writer.h"

namespace {

using namespace game;
using scene_testing::NodeOf;
using SceneText = scene_testing::SceneTest;

// A one-triangle object named `name` with the given texture and extended options.
std::string TriangleObjectText(const std::string& name, const std::string& texture = "wood", const std::string& options = "",
                     const std::string& face = "Face 0 0 1 2") {
  // A non-empty options string sets Extended to 1 and puts its lines after the Material line. The
  // face argument lets a test point the single face at a vertex or material that does not exist.
  // The Material and Vertices lines carry five trailing numbers each, where the version-zero text
  // in the first test writes three and none.
  return "BeginObject Name " + name + "\nMaterials 1 Extended " + (options.empty() ? "0" : "1") +
         "\nMaterial Texture " + texture + " 0 0 255 0 0\n" + options +
         "Ambient 1 1 1\nDiffuse 1 1 1\nSpecular 0 0 0\n"
         "Vertices 3 Positions 0 0 0 0 0\n0 0 0\n1 0 0\n0 1 0\nFaces 1\n" +
         face + "\nEndObject\n";
}

TEST_F(SceneText, AFileWithoutVersionIsReadAsVersionZero) {
  // There is no BeginVersion line here: the Material line has only three numbers, which become the
  // key {1, 2, 3}, and the Vertices line ends right after Positions.
  const auto scene = LoadText(
      "BeginObject Name box\nMaterials 1 Extended 0\nMaterial Texture wood 1 2 3\n"
      "Ambient 1 1 1\nDiffuse 1 1 1\nSpecular 0 0 0\n"
      "Vertices 3 Positions\n0 0 0\n1 0 0\n0 1 0\nFaces 1\nFace 0 0 1 2\nEndObject\n");
  ASSERT_EQ(scene->objects.size(), 1u);
  const SceneObject& box = scene->objects[0];
  EXPECT_EQ(box.materials[0].key, (std::array<std::uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(box.meshFlags, 0);
  int vertices = 0;
  QxMeshGetVertices(box.node, &vertices, nullptr, nullptr);
  EXPECT_EQ(vertices, 3);
}

TEST_F(SceneText, AnOldVersionIsReportedAndRead) {
  const auto scene = LoadText("BeginVersion 0.5\n" + TriangleObjectText("box"));
  EXPECT_TRUE(Traced("Old Scenefile version: 0.5"));
  EXPECT_EQ(scene->objects.size(), 1u);
}

TEST_F(SceneText, TriggerRegionsTakeEightVerticesAndSkipTheRest) {
  // Twelve vertices are declared, and vertex v is (v, v + 100, v).
  std::string text = "BeginVersion 2.1\nBeginTrigger gate 12\n";
  for (int v = 0; v < 12; ++v) text += std::to_string(v) + " " + std::to_string(v + 100) + " " + std::to_string(v) + "\n";
  text += "Properties 1\nProp Switch 5\nBeginPortal exit 2 4\n1 1 1\n2 2 2\n3 3 3\n4 4 4\n";
  const auto scene = LoadText(text);
  ASSERT_EQ(scene->triggers.size(), 1u);
  const SceneTrigger& gate = scene->triggers[0];
  // The corners are the x and y of the first four vertices; zMin is the first vertex's z (0) and
  // zMax is the fifth vertex's z (4).
  EXPECT_EQ(gate.region.corners, (std::array<float, 8>{0, 100, 1, 101, 2, 102, 3, 103}));
  EXPECT_EQ(gate.region.zMin, 0.0f);
  EXPECT_EQ(gate.region.zMax, 4.0f);
  EXPECT_EQ(gate.value, 0);  // the ninth vertex line stood where "Properties" was expected
  ASSERT_EQ(scene->portals.size(), 1u);  // later sections still read
  EXPECT_EQ(scene->portals[0].region.corners[6], 4.0f);
}

TEST_F(SceneText, AreaRegionsAlwaysReadEightVertices) {
  // Four vertices are declared, but eight are read as one run of numbers, so the last two lines of
  // six numbers each supply vertices five to eight.
  const auto scene = LoadText(
      "BeginAnimateExtend grass 4\n1 2 3\n4 5 6\n7 8 9\n10 11 12\n"
      "13 14 15 16 17 18\n19 20 21 22 23 24\nProperties 2\nProp GRASS_SWING\nProp Density 9\n");
  ASSERT_EQ(scene->areas.size(), 1u);
  // zMin is the first vertex's z, 3; as with triggers, zMax is taken from the fifth vertex, whose
  // numbers 13 14 15 begin the fifth line.
  EXPECT_EQ(scene->areas[0].region.zMin, 3.0f);
  EXPECT_EQ(scene->areas[0].region.zMax, 15.0f);  // the fifth vertex came from the following lines
  // GRASS_SWING sets the kind, and Density 9 sets the count.
  EXPECT_EQ(scene->areas[0].kind, kSceneAreaSwayingGrass);
  EXPECT_EQ(scene->areas[0].count, 9);
}

TEST_F(SceneText, CloneIndicesPassOverRemovedAtSignObjects) {
  // At-sign objects at file positions 0 and 3 are recorded as 1 and 4.
  const std::string text = "BeginVersion 2.1\nBeginObject Name @Other\nEndObject\n" + TriangleObjectText("first") +
                           TriangleObjectText("second") + "BeginObject Name @Again\nEndObject\n" +
                           "BeginObject Name twoClone\nClone 2 1 0 0 0 1 0 0 0 1 0 0 0\nEndObject\n" +
                           "BeginObject Name oneClone\nClone 1 1 0 0 0 1 0 0 0 1 0 0 0\nEndObject\n";
  const auto scene = LoadText(text);
  // The two at-sign objects are not kept, which leaves first, second, twoClone and oneClone at
  // stored indices 0 to 3.
  ASSERT_EQ(scene->objects.size(), 4u);
  // Clone 2 passes over the one recorded position below it (1) and lands on stored index 1, the
  // object named second, whose payload the clone then shares.
  EXPECT_EQ(scene->objects[2].meshFlags, 1);
  EXPECT_EQ(NodeOf(scene->objects[2].node).payload, NodeOf(scene->objects[1].node).payload);  // an instance
  // Clone 1 names recorded position 1 itself, so the clone gets no source and no node.
  EXPECT_EQ(scene->objects[3].meshFlags, kSceneCloneNoSource);
  EXPECT_EQ(scene->objects[3].node, 0u);
}

TEST_F(SceneText, AClonePointingPastTheTableHasNoNode) {
  const auto scene = LoadText("BeginVersion 2.1\n" + TriangleObjectText("first") +
                              "BeginObject Name ahead\nClone 5 1 0 0 0 1 0 0 0 1 0 0 0\nEndObject\n");
  ASSERT_EQ(scene->objects.size(), 2u);
  // Clone 5 points past the one stored object, so the clone is kept but gets node 0.
  EXPECT_EQ(scene->objects[1].node, 0u);
}

TEST_F(SceneText, AnimationPropertiesKeepThreeItemsAndTheLastReplacesTheThird) {
  const auto scene = LoadText(
      "BeginDummy *walker\n0 0 0 0 1 0\nAnimate\nProperties 6\nProp Item 1 0 0\nProp Item 2 0 0\n"
      "Prop Item 3 0 0\nProp Item 4 5 6\nProp Random 30\nProp Hide\n");
  ASSERT_EQ(scene->dummies.size(), 1u);
  const SceneDummy& walker = scene->dummies[0];
  ASSERT_TRUE(walker.animation);
  // Only three item slots are kept, and the fourth Item line, 4 5 6, overwrites slot 2 with id 4
  // and second 6.
  EXPECT_EQ(walker.animation->links & kSceneLinkItemMask, 3);
  EXPECT_EQ(walker.animation->items[2].id, 4);
  EXPECT_EQ(walker.animation->items[2].second, 6);
  EXPECT_EQ(walker.animation->playMode, kScenePlayRandom);
  EXPECT_EQ(walker.animation->randomValue, 30);
  EXPECT_EQ(walker.animation->firstFrame, 9999);  // no key list
  EXPECT_EQ(walker.flags, kSceneDummyHide);
  // The dummy's name begins with an asterisk, and the test expects npcMarker to be 1.
  EXPECT_EQ(walker.npcMarker, 1);
}

TEST_F(SceneText, PointIdsStartAtTheSixthCharacter) {
  // The id is read from the characters after the first five: Point7 gives 7 and Spawn12 gives 12.
  const auto scene = LoadText("BeginPoint 3\nPoint7 1 2 3 0 1 0\nSpawn12 0 0 0 0 0 1\nPt7 5 5 5 0 0 1\n");
  ASSERT_EQ(scene->points.size(), 3u);
  EXPECT_EQ(scene->points[0].id, 7);
  EXPECT_EQ(scene->points[1].id, 12);
  EXPECT_EQ(scene->points[2].id, 0);  // a word under six characters has no number
}

TEST_F(SceneText, NamesAreCutToTheirFields) {
  const auto scene = LoadText("BeginVersion 2.1\n" + TriangleObjectText("averyveryverylongname") +
                              "BeginDummy *abcdefghijkl\n0 0 0 0 1 0\n"
                              "BeginTrigger triggernamethatistoolong 0\nProperties 2\n"
                              "Prop Sound wavenamethatistoolong\nProp Object objectnametoolong\n");
  // Object, trigger and wave names keep 15 characters; the dummy keeps 8 once its leading asterisk
  // is dropped.
  EXPECT_EQ(scene->objects[0].name, "averyveryverylo");
  EXPECT_EQ(scene->dummies[0].name, "abcdefgh");
  EXPECT_EQ(scene->triggers[0].name, "triggernamethat");
  EXPECT_EQ(scene->triggers[0].wave, "wavenamethatist");
  EXPECT_EQ(scene->triggers[0].objectNames[0], "objectnameto");  // trigger object names keep 12
}

TEST_F(SceneText, TriggerPropertiesSetKindAndValue) {
  // The triggers are: a is Block; b is Jump with a letter before its number, plus a Level; c is
  // Drop; d is Talk with an unknown property in the middle; e has a Portal line where Properties
  // belongs.
  const auto scene = LoadText(
      "BeginTrigger a 0\nProperties 1\nProp Block 3\n"
      "BeginTrigger b 0\nProperties 2\nProp Jump J17\nProp Level 4\n"
      "BeginTrigger c 0\nProperties 1\nProp Drop\n"
      "BeginTrigger d 0\nProperties 3\nProp Talk 8\nProp Unknown 1 2\nProp Object door\n"
      "BeginTrigger e 0\nPortal 3\n");
  ASSERT_EQ(scene->triggers.size(), 5u);
  EXPECT_EQ(scene->triggers[0].kind, kSceneTriggerBlock);
  EXPECT_EQ(scene->triggers[0].value, 3 | 3 << 8);  // the number again in the second byte
  EXPECT_EQ(scene->triggers[1].kind, kSceneTriggerJump);
  // The J before 17 is passed over, and only the number is kept.
  EXPECT_EQ(scene->triggers[1].value, 17);
  EXPECT_EQ(scene->triggers[1].level, 4);
  EXPECT_EQ(scene->triggers[2].kind, kSceneTriggerDrop);
  EXPECT_EQ(scene->triggers[3].kind, kSceneTriggerTalk);
  // Prop Unknown 1 2 is skipped whole, so Object door after it is still read.
  EXPECT_EQ(scene->triggers[3].objectNames, std::vector<std::string>{"door"});
  EXPECT_TRUE(scene->triggers[4].objectNames.empty());  // no "Properties": its line passed over
}

TEST_F(SceneText, ABlueKeyedTextureSwitchesFilteringOff) {
  const auto scene = LoadText("BeginVersion 2.1\n" + TriangleObjectText("window", "kglass"));
  const SceneObject& window = scene->objects[0];
  EXPECT_EQ(window.meshFlags, kSceneMeshKeyed | kSceneMeshKeyBlue);
  EXPECT_EQ(NodeOf(window.node).options.filter, 0);
}

// The node options expected after reading a given Opacity blend type with 3D hardware on.
struct BlendCase {
  int type;
  float opacity;
  int blendSource;
  int blendDest;
  int fog;
};

class SceneTextBlend : public scene_testing::SceneTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(SceneTextBlend, BlendTypesSetTheNodeOnHardware) {
  const BlendCase& c = GetParam();
  // This value is set for this test only; the fixture's destructor puts it back to 0.
  game::Hardware3DValue = 1;
  // The Opacity line always gives 1 as its value, so the opacities of 0.5 and 0.75 expected for
  // types 1 and 3 come from the type alone.
  const std::string options =
      "Power 0.25\nOption 0.05\nOpacity 1 " + std::to_string(c.type) + "\nOption 0\nOption 0\n";
  const auto scene = LoadText("BeginVersion 2.1\n" + TriangleObjectText("glass", "wood", options));
  const QxNode& node = NodeOf(scene->objects[0].node);
  EXPECT_EQ(node.options.opacity, c.opacity);
  EXPECT_EQ(node.options.blendSource, c.blendSource);
  EXPECT_EQ(node.options.blendDest, c.blendDest);
  EXPECT_EQ(node.options.fog, c.fog);
}

// Type 7, outside 0 to 3, is expected to give the same options as type 2: opacity 1, blends 5 and
// 6, fog on.
INSTANTIATE_TEST_SUITE_P(Types, SceneTextBlend,
                         ::testing::Values(BlendCase{0, 1.0f, 1, 4, 1}, BlendCase{1, 0.5f, 2, 2, 0},
                                           BlendCase{2, 1.0f, 5, 6, 1}, BlendCase{3, 0.75f, 2, 4, 0},
                                           BlendCase{7, 1.0f, 5, 6, 1}));

TEST_F(SceneText, AFaceNamingAMissingVertexOrMaterialBuildsNoNode) {
  // badVertex's face names vertex 3 of an object with vertices 0 to 2; badMaterial's face names
  // material 2 of an object with a single material.
  const auto scene = LoadText("BeginVersion 2.1\n" + TriangleObjectText("badVertex", "wood", "", "Face 0 0 1 3") +
                              TriangleObjectText("badMaterial", "wood", "", "Face 2 0 1 2") + TriangleObjectText("good"));
  ASSERT_EQ(scene->objects.size(), 3u);
  EXPECT_EQ(scene->objects[0].node, 0u);
  EXPECT_EQ(scene->objects[1].node, 0u);
  EXPECT_EQ(scene->objects[0].materials[0].handle, 0u);  // the material went with the object
  // The good object read after the two broken ones still gets its node.
  EXPECT_NE(scene->objects[2].node, 0u);
  EXPECT_TRUE(Traced("badVertex"));
}

TEST_F(SceneText, MaterialsNoFaceUsesAreReleased) {
  const auto scene = LoadText(
      "BeginVersion 2.1\nBeginObject Name pair\nMaterials 2 Extended 0\n"
      "Material Texture used 0 0 0 0 0\nAmbient 1 1 1\nDiffuse 1 1 1\nSpecular 0 0 0\n"
      "Material Texture spare 0 0 0 0 0\nAmbient 1 1 1\nDiffuse 1 1 1\nSpecular 0 0 0\n"
      "Vertices 3 Positions 0 0 0 0 0\n0 0 0\n1 0 0\n0 1 0\nFaces 1\nFace 0 0 1 2\nEndObject\n");
  const SceneObject& pair = scene->objects[0];
  // Material 1, spare, is used by no face, so its handle is released and reads 0, while the used
  // material keeps its handle.
  EXPECT_NE(pair.materials[0].handle, 0u);
  EXPECT_EQ(pair.materials[1].handle, 0u);
}

TEST_F(SceneText, TheLimitsOfObjectsCamerasAndLightsHold) {
  formats::SbScene description;
  // One object, one camera and one light go past each limit. Only the last light has its own name,
  // so a trace that names extra shows which light was reported.
  for (int i = 0; i < kSceneObjectLimit + 1; ++i) {
    formats::SbObject object;
    object.name = "o" + std::to_string(i);
    description.objects.push_back(object);
  }
  description.cameras.resize(kSceneCameraLimit + 1);
  for (formats::SbCamera& camera : description.cameras) camera.name = "view";
  description.lights.resize(kSceneLightLimit + 1);
  for (formats::SbLight& light : description.lights) light.name = "lamp";
  description.lights.back().name = "extra";
  const auto scene = LoadText(formats::sbTextScene(description));
  EXPECT_EQ(scene->objects.size(), static_cast<std::size_t>(kSceneObjectLimit));
  // Object names run from o0 upward, so o599 as the last kept object means the first 600 were read
  // and the one past the limit was dropped.
  EXPECT_EQ(scene->objects.back().name, "o599");
  EXPECT_EQ(scene->cameras.size(), static_cast<std::size_t>(kSceneCameraLimit));
  EXPECT_EQ(scene->lights.size(), static_cast<std::size_t>(kSceneLightLimit));
  EXPECT_TRUE(Traced("extra"));
}

TEST_F(SceneText, TheSceneOpensItsPackageAndPointsTexturesAtTheParentFolder) {
  formats::Picture picture;
  picture.width = picture.height = 2;
  picture.bitsPerPixel = 24;
  // A 2 by 2 picture at 24 bits needs 2 × 2 × 3 = 12 pixel bytes.
  picture.pixels.assign(12, 200);
  const auto package = formats::qxoPackage({{"bark.bmp", formats::bmpImage(picture)}});
  // The package sits in the working folder, one level above the scenes folder, and shares the
  // scene's base name, abc.
  folder.write("abc.qxo", package);
  const auto scene = LoadText("BeginVersion 2.1\n" + TriangleObjectText("tree", "bark"), "abc.sbs");
  ASSERT_EQ(scene->objects.size(), 1u);
  const QxMaterial* material = QxMaterialLookup(scene->objects[0].materials[0].handle);
  ASSERT_NE(material, nullptr);
  EXPECT_GT(material->frameCount, 0);  // the texture came from the package
  // After loading, the texture folder points at texture beside scenes rather than inside it.
  EXPECT_EQ(QxDirGetTexture(), ".\\texture\\");
}

// Counts beyond what the binary form holds, negative counts, words for numbers and files that
// stop anywhere: the reader skips or stops, keeps what it read and leaves no node open.
TEST_F(SceneText, BadCountsDropOnlyTheItemBeingRead) {
  const std::string good = TriangleObjectText("good");
  // Each bad item is followed by the good object, which must still be read and get a node whatever
  // the bad item did.
  const std::string cases[] = {
      "BeginObject Name m\nMaterials -1 Extended 0\n",
      "BeginObject Name v\nMaterials 0 Extended 0\nVertices 40000 Positions 0 0 0 0 0\n",
      "BeginObject Name f\nMaterials 0 Extended 0\nVertices 0 Positions 0 0 0 0 0\nFaces -3\n",
      "BeginCamera c\n0 0 0 0 0 0 45 10 12500\nKeyPos 0 1 99999\n",
      "BeginPoint -5\nPoint1 0 0 0 0 0 0\n",
      "BeginMorphdata 1 0 3 1 0\n",
      "BeginMorphdata 1 2 3 -1 0\nFrame1\n",
      "BeginMorphdata 1 2 70000 1 0\n",
      "BeginObject Name w\nMaterials many Extended 0\nVertices x Positions a b c d e\nFaces y\nEndObject\n",
  };
  for (const std::string& bad : cases) {
    SCOPED_TRACE(bad);
    const auto scene = LoadText("BeginVersion 2.1\n" + bad + good);
    // No node may be left half built after a bad count.
    EXPECT_EQ(g_nodeUnderConstruction, nullptr);
    ASSERT_FALSE(scene->objects.empty());
    // At most the bad item's own object and the good object may remain.
    EXPECT_LE(scene->objects.size(), 2u);
    EXPECT_EQ(scene->objects.back().name, "good");
    EXPECT_NE(scene->objects.back().node, 0u);
    // Neither a broken morph nor the camera with an oversized key count may be kept.
    EXPECT_TRUE(scene->morphs.empty());
    EXPECT_TRUE(scene->cameras.empty());
  }
}

TEST_F(SceneText, AFileCutAnywhereKeepsWhatWasReadAndLeavesNoNodeOpen) {
  // The description covers objects with animation, a camera, a dummy, a morph, scale vertices,
  // shadow outlines and a start position, so the cuts land inside each of these sections.
  formats::SbScene description;
  formats::SbObject object;
  object.name = "_box";
  object.materials.resize(1);
  object.texCoords = object.colours = true;
  object.matrix = formats::SbMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  object.vertices = {{{0, 0, 0}, {0, 0}, {1, 1, 1}}, {{1, 0, 0}, {1, 0}, {1, 1, 1}}, {{0, 1, 0}, {0, 1}, {1, 1, 1}}};
  object.faces = {{0, {0, 1, 2}}};
  object.animation = formats::SbAnimation{};
  object.animation->positions = {{0, {0, 0, 0}}, {10, {1, 1, 1}}};
  object.animation->playMode = 1;
  description.objects = {object, object};
  description.cameras.resize(1);
  description.cameras[0].name = "view";
  description.cameras[0].rolls = {{0, 1.0f}};
  description.dummies.resize(1);
  description.dummies[0].name = "walker";
  description.dummies[0].animation = object.animation;
  description.morphs = {{1, 3, 2, 0, false, std::vector<float>(12, 1.0f)}};
  description.scaleVertices = {{0, 0, 0}, {1, 1, 1}};
  description.shadowOutlines = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}};
  description.start = formats::SbVector{1, 2, 3};
  const std::string text = formats::sbTextScene(description);
  // This is the live node count before any load; each cut scene must give back all its nodes once
  // it is destroyed.
  const int liveBefore = g_nodes.live;
  // Cutting at every fifth character leaves the text ending mid-word, mid-line and mid-section.
  for (std::size_t cut = 0; cut < text.size(); cut += 5) {
    {
      // The inner block destroys the scene before the live count is compared.
      const auto scene = LoadText(text.substr(0, cut));
      EXPECT_EQ(g_nodeUnderConstruction, nullptr) << "cut at " << cut;
      EXPECT_LE(scene->objects.size(), 2u);
    }
    EXPECT_EQ(g_nodes.live, liveBefore) << "cut at " << cut;
  }
  // The uncut text must read in full, which shows that any losses came from the cuts and not from
  // the description.
  const auto whole = LoadText(text);
  EXPECT_EQ(whole->objects.size(), 2u);
  EXPECT_EQ(whole->morphs.size(), 1u);
  EXPECT_EQ(whole->startPosition, (std::array<float, 3>{1, 2, 3}));
}

TEST_F(SceneText, AnAtSignObjectWithoutEndObjectEndsTheFile) {
  // The at-sign object has Vertices 3 but no vertex lines and no EndObject; reading stops there,
  // and the earlier object is kept.
  const auto scene = LoadText("BeginVersion 2.1\n" + TriangleObjectText("kept") + "BeginObject Name @ScaleBack\nVertices 3\n");
  EXPECT_EQ(scene->objects.size(), 1u);
}

TEST_F(SceneText, AMissingFileLeavesAnEmptyScene) {
  // With no file behind the name, the scene has no objects; its 24-character name outlasts the 15
  // characters that object names keep, and the texture folder is still set.
  const game::SceneData scene(".\\scenes\\", "a_missing_scene_name.sbs");
  EXPECT_TRUE(scene.objects.empty());
  EXPECT_EQ(scene.name, "a_missing_scene_name.sbs");  // kept whole
  EXPECT_EQ(QxDirGetTexture(), ".\\texture\\");
}

}  // namespace
