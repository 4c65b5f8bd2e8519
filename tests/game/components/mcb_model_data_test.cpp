#include "creature_fixture.h"
#include "game/components/mcb_model_data.h"
#include "mcb_sample.h"

namespace {

using creature_test::materialsOf;
using creature_test::nodeOf;
using creature_test::verticesOf;
using game::McbModelData;

class McbModels : public creature_test::CreatureTest {
 protected:
  std::string writeOgre(const formats::McbPacking& packing = {}, const std::string& name = "creature/ogre.MCB") {
    return write(name, formats::mcbBinary(mcb_sample::ogre(), packing));
  }
};

TEST_F(McbModels, BinaryModelBuildsOneNodePerPartUnderTheBase) {
  McbModelData model(writeOgre());
  const game::McbModelTables& tables = model.Tables();
  ASSERT_EQ(tables.rigid.size(), 2u);
  ASSERT_EQ(tables.morph.size(), 1u);
  EXPECT_TRUE(traces.empty());
  const QxNodeHandle base = model.BaseNode();
  ASSERT_NE(base, 0u);
  EXPECT_EQ(verticesOf(base).size(), 8u * 8u);  // the base box
  for (QxNodeHandle node : {tables.rigid[0].node, tables.rigid[1].node, tables.morph[0].node}) {
    ASSERT_NE(node, 0u);
    EXPECT_EQ(QxNodeGetParent(node), base);
  }
  EXPECT_EQ(tables.rigid[0].parent, 0u);
  // The body: its vertices and faces on its two materials.
  EXPECT_EQ(verticesOf(tables.rigid[0].node).size(), 4u * 8u);
  EXPECT_EQ(materialsOf(tables.rigid[0].node).size(), 2u);
  // The dummy hand: an axis marker of three lines.
  int lines = 0;
  QxMeshGetFaces(tables.rigid[1].node, &lines);
  EXPECT_EQ(lines, 3);
  EXPECT_TRUE(nodeOf(tables.rigid[1].node)->visible);
  // The face: the first key places its mesh (key 0 lies at height 0).
  const std::vector<float> face = verticesOf(tables.morph[0].node);
  ASSERT_EQ(face.size(), 4u * 8u);
  EXPECT_FLOAT_EQ(face[2 * 8 + 0], 1.0f);
  EXPECT_FLOAT_EQ(face[2 * 8 + 2], 0.0f);
  EXPECT_EQ(model.PartAlphas(), (std::vector<float>{0.5f, 1.0f, 1.0f}));
}

TEST_F(McbModels, PartSettingsFollowTheirFirstMaterial) {
  McbModelData model(writeOgre());
  const QxNode* body = nodeOf(model.Tables().rigid[0].node);
  const QxNode* face = nodeOf(model.Tables().morph[0].node);
  EXPECT_FLOAT_EQ(body->options.opacity, 0.5f);
  EXPECT_EQ(body->options.stageAddress[0], 2);  // no texture scroll: clamped
  EXPECT_EQ(face->options.stageAddress[0], 1);  // its texture scrolls
  EXPECT_EQ(body->options.filter, 1);
  // Software renderer: no blend settings.
  EXPECT_NE(body->options.blendSource, body->options.blendDest);
}

TEST_F(McbModels, BlueKeyedFirstMaterialTurnsFilteringOff) {
  formats::McbModel source = mcb_sample::ogre();
  std::swap(source.rigid[0].materials[0], source.rigid[0].materials[1]);  // "kEye" first
  McbModelData model(write("creature/keyed.mcb", formats::mcbBinary(source)));
  EXPECT_EQ(nodeOf(model.Tables().rigid[0].node)->options.filter, 0);
  QxHandle handles[2];
  int count = 2;
  QxMeshListMaterials(model.Tables().rigid[0].node, handles, &count);
  char name[24] = {};
  QxMaterialGetInfo(handles[0], nullptr, nullptr, nullptr, nullptr, name);
  EXPECT_STREQ(name, "KEye");
}

TEST_F(McbModels, EmissiveColourFollowsTheHardwareValue) {
  for (int hardware : {0, 64 << 20}) {
    game::Hardware3DValue = hardware;
    McbModelData model(writeOgre());
    float ambient[3], emissive[3];
    QxMaterialGetInfo(materialsOf(model.Tables().morph[0].node)[0], ambient, nullptr, nullptr, emissive);
    const float expected = hardware ? 0.0f : 1.0f;
    EXPECT_EQ(std::vector<float>(emissive, emissive + 3), std::vector<float>(3, expected)) << hardware;
    EXPECT_EQ(std::vector<float>(ambient, ambient + 3), std::vector<float>(3, 1.0f));
    // Blend kind 1 on the body: additive on hardware only.
    const QxNode* body = nodeOf(model.Tables().rigid[0].node);
    EXPECT_EQ(body->options.blendSource == body->options.blendDest, hardware != 0) << hardware;
  }
}

// A model that is missing, or there and refused, leaves an empty model; the refused one is told
// with the game's box naming it, once a run however often it is loaded (a missing one too where
// the game needs it: files are optional in these tests, so it is not told here).
TEST_F(McbModels, MissingAndRefusedFilesLeaveAnEmptyModel) {
  const auto boxTexts = [this] {
    std::vector<std::string> texts;
    for (const auto& box : engine.boxes.boxes) texts.push_back(box.text);
    engine.boxes.boxes.clear();
    return texts;
  };
  {
    McbModelData missing("creature/nobody.MCB");
    EXPECT_TRUE(missing.Empty());
    EXPECT_TRUE(boxTexts().empty());
  }
  std::vector<std::uint8_t> bytes = formats::mcbBinary(mcb_sample::ogre());
  bytes.resize(bytes.size() - 1);
  {
    McbModelData refused(write("creature/Broken.MCB", bytes));
    EXPECT_TRUE(refused.Empty());
    EXPECT_EQ(refused.Tables().frameCount, 0);
    const McbModelData again(refused.Path());
    EXPECT_TRUE(again.Empty());
    const std::vector<std::string> told = boxTexts();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("creature/Broken.MCB!"), std::string::npos) << told[0];
  }
  EXPECT_TRUE(traces.empty());
  expectNothingLeft();
}

// An action whose frames are not the model's is damage, in either form: the description is
// refused (as a battle asks before it fights) and the load leaves an empty model, told. Frames
// run from 0 to the frame count - 1, and a last frame equal to the frame count, which a frame
// range may name, is the model's last frame. A loop section outside the action's own frames,
// wherever it lies, is one the action has not: the model loads, untold.
TEST_F(McbModels, ActionsWhoseFramesAreNotTheModelsAreRefused) {
  struct Case {
    const char* what;
    formats::McbAction action;  // first, last, third, loop start, loop end; the model has 30 frames
    bool reads;
    int last = 0;               // the last frame the model plays, when it reads
    bool loopSection = false;   // whether the action has a loop section, when it reads
  } cases[] = {
      {"the whole model", {0, 29, 0, 0, 29}, true, 29, true},
      {"one frame", {29, 29, 0, 29, 29}, true, 29, true},
      {"last at the frame count", {20, 30, 0, 22, 28}, true, 29, true},
      {"last and loop end at the frame count", {20, 30, 0, 20, 30}, true, 29, false},
      {"loop start -1", {10, 20, 0, -1, 20}, true, 20, false},
      {"loop start -2", {10, 20, 0, -2, 20}, true, 20, false},
      {"a loop section around the action", {10, 20, 0, 5, 29}, true, 20, false},
      {"loop end at -1", {0, 9, 0, 2, -1}, true, 9, false},
      {"loop end past the frames", {0, 9, 0, 2, 30}, true, 9, false},
      {"loop start past the frames", {0, 9, 0, 1000000, 5}, true, 9, false},
      {"a loop section ending before it starts", {0, 9, 0, 6, 5}, true, 9, false},
      {"first before the frames", {-1, 9, 0, 2, 5}, false},
      {"first past the frames", {30, 30, 0, 30, 30}, false},
      {"last past the frame count", {0, 31, 0, 2, 5}, false},
      {"last before first", {10, 9, 0, 9, 9}, false},
  };
  for (const Case& c : cases) {
    formats::McbModel source = mcb_sample::walker();
    source.actions[1] = c.action;
    const std::string binary = write("creature/walker.MCB", formats::mcbBinary(source));
    const std::string text = writeText("creature/walker.txt", formats::mcbText(source));
    for (const std::string& path : {binary, text}) {
      SCOPED_TRACE(std::string(c.what) + ", " + path);
      const auto description = McbModelData::ReadDescription(path);
      ASSERT_EQ(description.has_value(), c.reads);
      if (!c.reads) continue;
      const game::McbAction& action = description->tables.actions[1];
      EXPECT_EQ(action.last, c.last);
      EXPECT_EQ(action.frameCount, c.last - c.action.first + 1);
      EXPECT_EQ(action.HasLoopSection(), c.loopSection);
      EXPECT_EQ(action.LoopStart(), c.loopSection ? c.action.loopFirst : c.action.first);
      EXPECT_EQ(action.LoopEnd(), c.loopSection ? c.action.loopLast : c.last);
    }
  }
  EXPECT_TRUE(engine.boxes.boxes.empty());

  formats::McbModel source = mcb_sample::walker();
  source.actions[1].first = -1;
  {
    McbModelData model(write("creature/walker.MCB", formats::mcbBinary(source)));
    EXPECT_TRUE(model.Empty());
    ASSERT_EQ(engine.boxes.boxes.size(), 1u);
    EXPECT_NE(engine.boxes.boxes[0].text.find("creature/walker.MCB!"), std::string::npos);
  }
  expectNothingLeft();
}

TEST_F(McbModels, FreeAndCloneLeaveNothingBehind) {
  {
    McbModelData model(writeOgre());
    const std::unique_ptr<McbModelData> copy = model.Clone();
    const game::McbModelTables& tables = copy->Tables();
    ASSERT_EQ(tables.rigid.size(), 2u);
    EXPECT_NE(copy->BaseNode(), model.BaseNode());
    for (QxNodeHandle node : {tables.rigid[0].node, tables.rigid[1].node, tables.morph[0].node}) {
      EXPECT_EQ(QxNodeGetParent(node), copy->BaseNode());
    }
    EXPECT_NE(tables.morph[0].node, model.Tables().morph[0].node);
    EXPECT_EQ(nodeOf(tables.rigid[0].node)->options.stageAddress[0], 2);
    // Each copy has materials of its own.
    EXPECT_NE(materialsOf(tables.rigid[0].node)[0], materialsOf(model.Tables().rigid[0].node)[0]);
    EXPECT_EQ(tables.morph[0].keyFloats, model.Tables().morph[0].keyFloats);
    model.Free();
    EXPECT_TRUE(model.Empty());
    EXPECT_EQ(verticesOf(copy->Tables().morph[0].node).size(), 32u);
  }
  expectNothingLeft();
}

TEST_F(McbModels, ScrollUVMovesTheScrollingPartsTextures) {
  McbModelData model(writeOgre());
  const game::McbModelTables& tables = model.Tables();
  float u = 0, v = 0;
  EXPECT_EQ(model.FindMoveUV(1, 0, &u, &v), 1);
  EXPECT_EQ(std::vector<float>({u, v}), std::vector<float>({0.25f, -0.5f}));
  EXPECT_EQ(model.FindMoveUV(0, 0, &u, &v), 0);
  const std::vector<QxNodeHandle> rigid = {tables.rigid[0].node, tables.rigid[1].node};
  const std::vector<QxNodeHandle> morph = {tables.morph[0].node};
  const std::vector<float> before = verticesOf(morph[0]);
  model.ScrollUV(2, rigid, morph);
  const std::vector<float> after = verticesOf(morph[0]);
  EXPECT_FLOAT_EQ(after[2 * 8 + 6], before[2 * 8 + 6] + 0.5f);
  EXPECT_FLOAT_EQ(after[2 * 8 + 7], before[2 * 8 + 7] - 1.0f);
}

TEST_F(McbModels, SetPartBlendKinds) {
  McbModelData model(writeOgre());
  const QxNodeHandle node = model.Tables().morph[0].node;
  game::SetPartBlend(node, 0);
  EXPECT_EQ(nodeOf(node)->options.blendDest, 4);
  EXPECT_EQ(nodeOf(node)->options.blendSource, 1);
  game::SetPartBlend(node, 3);
  EXPECT_FLOAT_EQ(nodeOf(node)->options.opacity, 0.75f);
  EXPECT_EQ(nodeOf(node)->options.blendSource, 2);
  game::SetPartBlend(node, 2);
  EXPECT_FLOAT_EQ(nodeOf(node)->options.opacity, 0.75f);
}

}  // namespace

namespace {

class McbTextModels : public creature_test::CreatureTest {};

TEST_F(McbTextModels, TextTwinBuildsTheNodesOfItsBinaryForm) {
  formats::McbModel source = mcb_sample::ogre();
  source.rigid[1].parent = 1;  // the hand hangs under the body
  McbModelData binary(write("creature/ogre.MCB", formats::mcbBinary(source)));
  McbModelData text(writeText("creature/ogre.txt", formats::mcbText(source)));
  ASSERT_FALSE(text.Empty());
  const game::McbModelTables& a = binary.Tables();
  const game::McbModelTables& b = text.Tables();
  ASSERT_EQ(b.rigid.size(), 2u);
  ASSERT_EQ(b.morph.size(), 1u);
  EXPECT_EQ(QxNodeGetParent(b.rigid[0].node), text.BaseNode());
  EXPECT_EQ(QxNodeGetParent(b.morph[0].node), text.BaseNode());
  EXPECT_EQ(QxNodeGetParent(b.rigid[1].node), b.rigid[0].node);
  EXPECT_EQ(b.rigid[1].parent, b.rigid[0].node);
  EXPECT_EQ(QxNodeGetParent(a.rigid[1].node), binary.BaseNode());  // the binary form has no links
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(materialsOf(a.rigid[i].node).size(), materialsOf(b.rigid[i].node).size());
    EXPECT_EQ(verticesOf(a.rigid[i].node).size(), verticesOf(b.rigid[i].node).size());
  }
  EXPECT_EQ(verticesOf(b.morph[0].node).size(), 32u);
  // The text form takes its part settings from the material of the last face.
  EXPECT_EQ(text.PartAlphas()[0], 1.0f);
  EXPECT_EQ(binary.PartAlphas()[0], 0.5f);
}

TEST_F(McbTextModels, KeyNormalsAreComputedFromTheFaces) {
  formats::McbModel source = mcb_sample::ogre();
  source.morph[0].keys[1][2].position[2] = 2.0f;  // key 1 lifts one corner
  McbModelData model(writeText("creature/ogre.txt", formats::mcbText(source)));
  const game::VAPart& face = model.Tables().morph[0];
  ASSERT_EQ(face.keyCount, 3);
  // Key 0 is the built mesh, its normals along +z.
  EXPECT_EQ(std::vector<float>(face.keyFloats.begin(), face.keyFloats.begin() + 32), verticesOf(face.node));
  EXPECT_FLOAT_EQ(face.keyFloats[5], 1.0f);
  // Key 1's corner 0 lies on two tilted faces.
  const float* corner = &face.keyFloats[32 + 0];
  EXPECT_LT(corner[5], 0.99f);
  EXPECT_GT(corner[5], 0.0f);
  // Key 2 is flat again.
  EXPECT_FLOAT_EQ(face.keyFloats[64 + 5], 1.0f);
  // The mesh keeps key 0.
  EXPECT_FLOAT_EQ(verticesOf(face.node)[2 * 8 + 2], 0.0f);
}

TEST_F(McbTextModels, EmissiveLevelOnHardware) {
  formats::McbModel source = mcb_sample::ogre();
  source.morph[0].materials[0].emissiveGrey = 0.25f;
  game::Hardware3DValue = 1;
  McbModelData model(writeText("creature/ogre.txt", formats::mcbText(source)));
  float emissive[3];
  QxMaterialGetInfo(materialsOf(model.Tables().morph[0].node)[0], nullptr, nullptr, nullptr, emissive);
  EXPECT_EQ(std::vector<float>(emissive, emissive + 3), std::vector<float>(3, 0.25f));
}

TEST_F(McbTextModels, RefusedTextLeavesNothingBehind) {
  std::string text = formats::mcbText(mcb_sample::ogre());
  text.replace(text.find("BeginFrame 2"), 12, "BeginFrame 9");
  {
    McbModelData model(writeText("creature/ogre.txt", text));
    EXPECT_TRUE(model.Empty());
    ASSERT_EQ(engine.boxes.boxes.size(), 1u);
    EXPECT_NE(engine.boxes.boxes[0].text.find("ogre.txt!"), std::string::npos);
  }
  expectNothingLeft();
}

}  // namespace
