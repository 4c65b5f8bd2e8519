/*
 * Builds binary models with the format writer, writes them into the sandbox working folder and
 * loads them through the Models fixture. The tests then read the resulting mesh and primitive
 * records back. Fields must come through unchanged, and second coordinates may appear only after a
 * non-zero flag. Every cut-short or spoiled file must be refused with one message and no leftover
 * nodes or materials. Unused materials are dropped, a caller's node under construction is left
 * alone, and vertex marks depend on the renderer. remember() must snapshot the live counts before
 * each load whose refusal is checked.
 */
#include "model_fixture.h"
#include "tools/formats/model_writer.h"

namespace {

using formats::Lb3Model;
using model_test::meshOf;
using model_test::recordsOf;

// Two frames of three vertices, a triangle with no material, a line list and a two-sided
// triangle on the file's one material.
Lb3Model twoFrames() {
  Lb3Model model;
  model.reserved = 0x12345678u;
  model.materials.resize(1);
  model.frames = 2;
  model.perFrame = 3;
  // Two frames of three vertices give six vertex records of eight floats, 48 floats in all. Each
  // value is v*10+f, so every float is distinct: vertex 4, float 2 holds 42.
  for (int v = 0; v < 6; ++v)
    for (int f = 0; f < 8; ++f) model.vertices.push_back(float(v * 10 + f));
  // Each record starts with its kind and a material number (-1 for none). The line list
  // {2,0,1,2,1} carries a pair count of 1 and then two indices. The triangles carry a word that is
  // 0 on the first and 1 on the two-sided last, then three indices.
  model.primitives = {{1, -1, 0, 0, 1, 2}, {2, 0, 1, 2, 1}, {1, 0, 1, 2, 1, 0}};
  return model;
}

class BinaryModels : public model_test::Models {};

TEST_F(BinaryModels, FieldsArriveAsStored) {
  Lb3Model model = twoFrames();
  model.secondTexCoordFlag = 1;
  // Twelve floats is the count the loader takes for this model; the "second coordinates missing"
  // case below shows that eleven is refused.
  for (int i = 0; i < 12; ++i) model.secondTexCoords.push_back(float(i) / 4);
  const QxNodeHandle node = loadBinary(formats::lb3Model(model));
  ASSERT_NE(node, 0u);
  QxMeshPayload* mesh = meshOf(node);
  EXPECT_EQ(mesh->reserved, 0x12345678u);
  EXPECT_EQ(mesh->name, "model");
  EXPECT_EQ(mesh->frameCount, 2);
  EXPECT_EQ(mesh->vertexCount, 3);
  EXPECT_EQ(mesh->vertices, model.vertices);  // normals as stored, no recomputing
  EXPECT_EQ(mesh->secondTexCoords, model.secondTexCoords);
  const auto records = recordsOf(node);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0], (std::vector<std::int32_t>{1, -1, 0, 0, 1, 2}));  // -1 stays -1
  // The list length is the total word count of the three records: 6 + 5 + 6 = 17.
  EXPECT_EQ(mesh->listLength, 6 + 5 + 6);
}

TEST_F(BinaryModels, SecondTexCoordsOnlyAfterANonZeroFlag) {
  const std::vector<std::uint8_t> plain = formats::lb3Model(twoFrames());
  // Up to three stray 0xAB bytes after the written file must neither refuse the load nor produce
  // second coordinates.
  for (int extra = 0; extra < 4; ++extra) {
    std::vector<std::uint8_t> bytes = plain;
    bytes.resize(bytes.size() + static_cast<std::size_t>(extra), 0xAB);
    const QxNodeHandle node = loadBinary(bytes);
    ASSERT_NE(node, 0u) << extra;
    EXPECT_TRUE(meshOf(node)->secondTexCoords.empty());
  }
  Lb3Model zeroFlag = twoFrames();
  // A flag word that is present but zero also loads.
  zeroFlag.secondTexCoordFlag = 0;
  ASSERT_NE(loadBinary(formats::lb3Model(zeroFlag)), 0u);
}

TEST_F(BinaryModels, EveryCutShortFileIsRefused) {
  Lb3Model model = twoFrames();
  // A second, textured material gives the file a name string, so the loop below also cuts inside a
  // material record.
  formats::Lb3Material textured;
  textured.frames = 1;
  textured.name = "stone";
  model.materials.push_back(textured);
  model.secondTexCoordFlag = 1;
  model.secondTexCoords.assign(12, 0.5f);
  const std::vector<std::uint8_t> whole = formats::lb3Model(model);
  // Trims the four-byte flag word and 12 floats of 4 bytes from the end. A cut that leaves a
  // missing or partial flag word loads, but a cut at afterPrimitives + 4 keeps a flag of 1 with no
  // coordinates and must be refused.
  const std::size_t afterPrimitives = whole.size() - 4 - 12 * 4;
  for (std::size_t size = 0; size < whole.size(); ++size) {
    if (size >= afterPrimitives && size < afterPrimitives + 4) continue;  // no flag word: loads
    // Re-taken on every pass because expectRefusedCleanly compares the live counts against this
    // snapshot.
    remember();
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    expectRefusedCleanly(loadBinary(cut, "cut.lb3"), "cut.lb3", "cut at " + std::to_string(size));
  }
}

TEST_F(BinaryModels, CountsAndIndicesAreCheckedAgainstTheFile) {
  // Each case spoils one field of twoFrames. The primitives hold 17 words, so a list length of 16
  // or 18 disagrees. A frame holds three vertices, so index 3 is out of range, and the file has
  // one material, so material number 1 is past it.
  struct Case {
    const char* why;
    void (*spoil)(Lb3Model&);
  } cases[] = {
      {"fourth magic byte not 0", [](Lb3Model& m) { m.magic[3] = '!'; }},
      {"magic in lower case", [](Lb3Model& m) { m.magic[0] = 'l'; }},
      {"negative material count", [](Lb3Model& m) { m.materialCount = -1; }},
      {"more than 256 materials", [](Lb3Model& m) { m.materials.resize(257); }},
      {"material count past the records", [](Lb3Model& m) { m.materialCount = 2; }},
      {"name longer than 63", [](Lb3Model& m) { m.materials[0].frames = 1, m.materials[0].name.assign(64, 'a'); }},
      {"negative name length", [](Lb3Model& m) { m.materials[0].frames = 1, m.materials[0].nameLength = -1; }},
      {"animation name without its frame number",
       [](Lb3Model& m) { m.materials[0].frames = 3, m.materials[0].name.assign(1, 'a'); }},
      {"no frames", [](Lb3Model& m) { m.frames = 0, m.vertices.clear(); }},
      {"frames without vertices", [](Lb3Model& m) { m.frames = 100000, m.perFrame = 0, m.vertices.clear(); }},
      {"negative vertex count", [](Lb3Model& m) { m.perFrame = -1; }},
      {"vertex count past the file", [](Lb3Model& m) { m.perFrame = 0x10000000; }},
      {"negative primitive count", [](Lb3Model& m) { m.primitiveCount = -1; }},
      {"primitive count past the file", [](Lb3Model& m) { m.primitiveCount = 0x7FFFFFFF; }},
      {"list length past the file", [](Lb3Model& m) { m.wordCount = 0x7FFFFFFF; }},
      {"list length short of the records", [](Lb3Model& m) { m.wordCount = 16; }},
      {"list length beyond the records", [](Lb3Model& m) { m.wordCount = 18, m.secondTexCoordFlag = 0; }},
      {"material number past the materials", [](Lb3Model& m) { m.primitives[1][1] = 1; }},
      {"vertex index past a frame", [](Lb3Model& m) { m.primitives[0][5] = 3; }},
      {"negative vertex index", [](Lb3Model& m) { m.primitives[1][4] = -1; }},
      {"unknown primitive kind", [](Lb3Model& m) { m.primitives[0] = {3, 0}; }},
      {"negative pair count", [](Lb3Model& m) { m.primitives[1] = {2, 0, -1}; }},
      {"pair count past the file", [](Lb3Model& m) { m.primitives[1] = {2, 0, 0x40000000}; }},
      {"second coordinates missing", [](Lb3Model& m) { m.secondTexCoordFlag = 1, m.secondTexCoords.assign(11, 0); }},
  };
  for (const Case& c : cases) {
    Lb3Model model = twoFrames();
    c.spoil(model);
    remember();
    expectRefusedCleanly(loadBinary(formats::lb3Model(model), "bad.lb3"), "bad.lb3", c.why);
  }
}

// Found by fuzzing: a material no primitive names was left behind by the node that made it.
// It goes when the model is built; the node frees the rest when it is destroyed.
TEST_F(BinaryModels, MaterialsNoPrimitiveNamesAreNotKept) {
  Lb3Model model = twoFrames();
  model.materials.resize(3);
  // Both primitives name material 2, so materials 0 and 1 are unused, and the node adds exactly
  // one live material.
  model.primitives = {{1, 2, 0, 0, 1, 2}, {2, 2, 1, 2, 1}};
  remember();
  const QxNodeHandle node = loadBinary(formats::lb3Model(model));
  ASSERT_NE(node, 0u);
  EXPECT_EQ(g_materials.live, materialsBefore + 1);
  QxNodeDestroy(node);
  EXPECT_EQ(g_materials.live, materialsBefore);
}

TEST_F(BinaryModels, CallersNodeUnderConstructionIsLeftAlone) {
  write("model.lb3", formats::lb3Model(twoFrames()));
  // While the group node begun here is open, a load with no parent returns 0 and leaves
  // g_nodeUnderConstruction pointing at it. Once QxNodeCreate finishes that node, the same load
  // succeeds.
  QxNodeBegin(QX_NODE_GROUP);
  QxNode* building = g_nodeUnderConstruction;
  EXPECT_EQ(QxModelLoad(0, "model"), 0u);
  EXPECT_EQ(g_nodeUnderConstruction, building);
  EXPECT_NE(QxNodeCreate(0), 0u);
  EXPECT_NE(QxModelLoad(0, "model"), 0u);
}

}  // namespace

namespace {

// The renderer is chosen before the engine starts and restored afterwards.
struct RendererChoice {
  // Selects the renderer for the session that follows; the destructor puts back 1, the hardware
  // choice, so later tests run as before.
  explicit RendererChoice(int hardware) { QxEngineSelectRenderer(hardware); }
  ~RendererChoice() { QxEngineSelectRenderer(1); }
};

TEST(BinaryModelRenderers, OnlyTheSoftwarePathGetsItsVertexMarks) {
  for (int hardware : {0, 1}) {
    const RendererChoice choice(hardware);
    const testing_support::EngineSession engine;
    ASSERT_TRUE(engine.started);
    const assets_test::MemoryFile file(formats::lb3Model(twoFrames()));
    const QxNodeHandle node = QxModelLoadBinaryFromPackage(0, file.span());
    ASSERT_NE(meshOf(node), nullptr) << hardware;
    // The model's three vertices per frame give three zero marks under the software renderer (0),
    // and none under hardware.
    EXPECT_EQ(meshOf(node)->softwareVertices, std::vector<std::uint16_t>(hardware ? 0 : 3, 0)) << hardware;
  }
}

}  // namespace
