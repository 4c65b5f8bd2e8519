/*
 * Tests for reading models from text. QxTextReadLine and QxTextTrim split raw text into lines and
 * clean them. QxModelLoadText, called directly or through the fixture's loadText, builds mesh
 * nodes under a parent. Each test writes or passes text, loads it, and checks the result through
 * meshOf and recordsOf or by walking the node tree. Tests that count engine objects call
 * remember() before loading, so the counts taken afterwards can be compared with those made
 * before.
 */
#include <cmath>

#include "engine/assets/model_readers.h"
#include "engine/render/qx_render.h"
#include "model_fixture.h"
#include "tools/formats/model_writer.h"

namespace {

using model_test::meshOf;
using model_test::recordsOf;
using Records = std::vector<std::vector<std::int32_t>>;

// Adds no members to model_test::Models, so each TEST_F below gets that fixture's write, loadText,
// remember and expectRefusedCleanly helpers.
class TextModels : public model_test::Models {};

TEST(TextLines, ContinuationsTabsAndLineEnds) {
  const std::string_view text = "v 1 2 3 \\\r\n\tvt 0.5 0.5\r\n\r\nlast\\\nline";
  std::size_t position = 0;
  std::string line;
  // The return value is the joined line's length: "v 1 2 3 " (8) plus the continued line with its
  // tab read as a space, " vt 0.5 0.5" (11), gives 19. The backslash and its CRLF vanish.
  EXPECT_EQ(QxTextReadLine(text, position, line), 19);
  EXPECT_EQ(line, "v 1 2 3  vt 0.5 0.5");
  // The empty line between two CRLFs yields 0, which is distinct from end of input.
  EXPECT_EQ(QxTextReadLine(text, position, line), 0);
  // A backslash before a bare LF also continues the line, and the last line needs no line end of
  // its own.
  EXPECT_EQ(QxTextReadLine(text, position, line), 8);
  EXPECT_EQ(line, "lastline");
  // -1 means position has passed the end of the text, so callers loop until they see it.
  EXPECT_EQ(QxTextReadLine(text, position, line), -1);

  // Spaces and tabs go from both ends only, so the inner tab of "3 0\t" up to the trailing run is
  // the only one cut.
  std::string padded = " \t f 3 0\t ";
  QxTextTrim(padded);
  EXPECT_EQ(padded, "f 3 0");
  std::string blank = " \t ";
  QxTextTrim(blank);
  EXPECT_EQ(blank, "");
}

TEST_F(TextModels, FacesBecomeFansWithTheirMaterialsAndSides) {
  write("fan.qx3", model_test::fixture("fan.qx3"));
  const QxNodeHandle node = QxModelLoadText(0, "fan.qx3");
  ASSERT_NE(node, 0u);
  QxMeshPayload* mesh = meshOf(node);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->name, "Fan");
  EXPECT_EQ(mesh->vertexCount, 5);
  // With eight floats per vertex, indices 6 and 7 are the first vertex's texture coordinates.
  EXPECT_FLOAT_EQ(mesh->vertices[6], 0.25f);
  EXPECT_FLOAT_EQ(mesh->vertices[7], 0.5f);
  const Records records = recordsOf(node);
  // Seven records: the six fan triangles plus one record of line pairs.
  ASSERT_EQ(records.size(), 7u);
  std::vector<std::vector<std::int32_t>> corners;
  std::vector<std::int32_t> sides;
  // Triangle records carry the primitive in field 0, the material slot in 1, the side in 2 and the
  // three corners from field 3.
  for (const auto& record : records)
    if (record[0] == kQxPrimitiveTriangle) {
      corners.push_back({record[3], record[4], record[5]});
      sides.push_back(record[2]);
    }
  // Sorting by material keeps the order inside each material's group.
  const std::int32_t slot = records.front()[1];
  EXPECT_GE(slot, 0);
  // Each face is fanned from its first corner: a five-index face gives {0,1,2},{0,2,3},{0,3,4}, a
  // four-index face gives two triangles and a triangle gives one.
  EXPECT_EQ(corners, (std::vector<std::vector<std::int32_t>>{
                         {0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 1, 2}, {0, 2, 3}, {0, 1, 2}}));
  // Only the two triangles fanned from the four-index face carry side 1.
  EXPECT_EQ(sides, (std::vector<std::int32_t>{0, 0, 0, 1, 1, 0}));
  const auto line = std::find_if(records.begin(), records.end(), [](const auto& r) { return r[0] == kQxPrimitivePairs; });
  ASSERT_NE(line, records.end());
  // The line record shares the real material slot and holds 2 in field 2, then the indices 0 1 2
  // 3.
  EXPECT_EQ(*line, (std::vector<std::int32_t>{kQxPrimitivePairs, slot, 2, 0, 1, 2, 3}));
  for (const auto& record : records) {
    // Triangles with side 1 come from a face with no material, so their slot is -1.
    if (record[0] == kQxPrimitiveTriangle && record[2] == 1) {
      EXPECT_EQ(record[1], -1);  // material -1
    }
  }
  EXPECT_EQ(records.back()[1], -1);  // material 7 was never defined
}

TEST_F(TextModels, ObjectsDummiesAndLinksMakeATree) {
  write("tree.qx3", model_test::fixture("hierarchy.qx3"));
  const QxNodeHandle parent = QxBoxCreate(0, nullptr);
  const QxNodeHandle body = QxModelLoadText(parent, "tree.qx3");
  ASSERT_NE(body, 0u);
  ASSERT_NE(meshOf(body), nullptr);
  EXPECT_EQ(meshOf(body)->name, "Body");
  // The returned node is the mesh named Body, hung under the box passed as parent.
  EXPECT_EQ(QxNodeGetParent(body), parent);
  const QxNode* bodyNode = QxNodeResolve(body);
  ASSERT_NE(bodyNode->firstChild, nullptr);
  const QxNode* arm = bodyNode->firstChild;
  EXPECT_EQ(QxNodeMesh(arm)->name, "Arm");
  ASSERT_NE(arm->firstChild, nullptr);
  // The hierarchy under Arm ends in a dummy, which loads as a plain box node.
  EXPECT_EQ(arm->firstChild->type, QX_NODE_BOX);
}

TEST_F(TextModels, ResultIsTheLowestObjectElseTheLastNodeNamed) {
  struct Case {
    const char* text;
    const char* name;  // of the mesh the load returns, "" for none
  } cases[] = {
      {"BeginObject 5 five\nv 0 0 0\nEndObject\nBeginObject 4 four\nv 0 0 0\nEndObject\n", "four"},
      {"BeginObject 0 zero\nv 0 0 0\nEndObject\nBeginObject 0 again\nv 0 0 0\nEndObject\no 0 0\n", "again"},
      {"v 0 0 0\nf 3 -1 0 0 0\nEndObject\n", "model"},  // an implicit object is object 1
      {"v 0 0 0\n", "model"},                          // an object open at the end is finished
      {"# nothing but a comment\n", ""},
  };
  for (const Case& c : cases) {
    const QxNodeHandle node = loadText(c.text);
    // An empty expected name means no mesh at all: the load returns 0 and creates no box.
    if (*c.name == '\0') {
      EXPECT_EQ(node, 0u) << c.text;
      EXPECT_TRUE(engine.boxes.boxes.empty()) << c.text;  // an empty model is no error
      continue;
    }
    ASSERT_NE(meshOf(node), nullptr) << c.text;
    EXPECT_EQ(meshOf(node)->name, c.name) << c.text;
  }
}

TEST_F(TextModels, VertexFormsAndComputedNormals) {
  write("forms.qx3", model_test::fixture("vertex_forms.qx3"));
  // The fixture holds three objects, reached as sibling nodes in the order checked below.
  const QxNodeHandle coloured = QxModelLoadText(QxBoxCreate(0, nullptr), "forms.qx3");
  ASSERT_NE(coloured, 0u);
  const QxNode* node = QxNodeResolve(coloured);
  QxMeshPayload* lit = QxNodeMesh(node);
  EXPECT_EQ(lit->flags & kQxMeshLit, kQxMeshLit);
  // "vc" colours are packed as 0xAARRGGBB with full alpha, and the second vertex starts 8 floats
  // after the first.
  EXPECT_EQ(QxVertexColour(lit->vertices.data()), 0xFFFF0000u);
  EXPECT_EQ(QxVertexColour(lit->vertices.data() + 8), 0xFF00FF00u);
  EXPECT_FLOAT_EQ(lit->vertices[6], 0.5f);

  const QxNode* screenNode = node->nextSibling;
  ASSERT_NE(screenNode, nullptr);
  QxMeshPayload* screen = QxNodeMesh(screenNode);
  ASSERT_NE(screen, nullptr);
  // A screen-space mesh stays marked lit as well.
  EXPECT_EQ(screen->flags, kQxMeshScreenSpace | kQxMeshLit);
  const float* first = screen->vertices.data();
  EXPECT_EQ((std::vector<float>{first[0], first[1], first[2], first[3], first[6], first[7]}),
            (std::vector<float>{10, 20, 0.5f, 0.75f, 0.125f, 0.875f}));
  // A vertex given no colour gets opaque white.
  EXPECT_EQ(QxVertexColour(first), 0xFFFFFFFFu);

  QxMeshPayload* smooth = QxNodeMesh(screenNode->nextSibling);
  ASSERT_NE(smooth, nullptr);
  // Vertices 2 and 3 keep the normal of their own face. Vertices 0 and 1 expect (0, 0.5, 0.5), the
  // mean of those two normals, which is not of unit length.
  const std::vector<std::vector<float>> expected = {{0, 0.5f, 0.5f}, {0, 0.5f, 0.5f}, {0, 0, 1}, {0, 1, 0}};
  for (int v = 0; v < 4; ++v)
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(smooth->vertices[static_cast<std::size_t>(v * 8 + 3 + axis)], expected[v][axis], 1e-6) << v;
}

TEST_F(TextModels, ComputedNormalsNeverOverwriteVertexColours) {
  const QxNodeHandle node = loadText("Lite_Vertex\nNormal_Smooth TRUE\nv 0 0 0 vc 1 0 0\nv 1 0 0\nv 0 1 0\nf 3 -1 0 1 2\n");
  ASSERT_NE(node, 0u);
  // vc 1 0 0 must survive Normal_Smooth as opaque red.
  EXPECT_EQ(QxVertexColour(meshOf(node)->vertices.data()), 0xFFFF0000u);
}

TEST_F(TextModels, ADummyOpenAtTheEndIsMadeAsIfEnded) {
  remember();
  const QxNodeHandle node = loadText("BeginDummy 2\n");
  // The dummy left open at the end is ended: no node stays under construction, and exactly one box
  // is added.
  EXPECT_EQ(g_nodeUnderConstruction, nullptr);
  ASSERT_NE(QxNodeResolve(node), nullptr);
  EXPECT_EQ(QxNodeResolve(node)->type, QX_NODE_BOX);
  EXPECT_EQ(g_nodes.live, nodesBefore + 1);
}

TEST_F(TextModels, MorphFramesSplitTheVertexList) {
  formats::Qx3Object object;
  object.morph = 4;
  for (int i = 0; i < 400; ++i) {
    formats::Qx3Vertex vertex;
    vertex.position[0] = float(i);
    object.vertices.push_back(vertex);
  }
  object.faces.push_back({{0, 1, 99}});
  const QxNodeHandle node = loadText(formats::qx3Model({object}));
  ASSERT_NE(node, 0u);
  QxMeshPayload* mesh = meshOf(node);
  EXPECT_EQ(mesh->frameCount, 4);
  // 400 vertices over Morph 4 give 100 per frame. The face's index 99 is the last vertex of one
  // frame.
  EXPECT_EQ(mesh->vertexCount, 100);
  ASSERT_NE(mesh->frameVertices(3), nullptr);
  // Frame 3 starts at written vertex 300, whose x was set to 300.
  EXPECT_FLOAT_EQ(mesh->frameVertices(3)[0], 300.0f);
}

TEST_F(TextModels, CarriageReturnsAndContinuationsReadAsPlainLines) {
  const QxNodeHandle node =
      loadText("BeginObject 1 crlf\r\nv 0 0 0 \\\r\n vt 0.5 0.75\r\nv 1 0 0\r\nv 0 1 0\r\nF 3 -1 0 1 2\r\nEndObject\r\n");
  ASSERT_NE(node, 0u);
  EXPECT_EQ(meshOf(node)->name, "crlf");
  // The continuation folds "vt 0.5 0.75" into the first "v" line, leaving three vertices. The
  // capital "F" still makes one face record.
  EXPECT_EQ(meshOf(node)->vertexCount, 3);
  EXPECT_FLOAT_EQ(meshOf(node)->vertices[7], 0.75f);
  EXPECT_EQ(recordsOf(node).size(), 1u);
}

TEST_F(TextModels, MalformedModelsAreRefusedWhole) {
  // Material 0 is defined here, so this face's material is a real one.
  const std::string good = "BeginObject 1\nMaterial 0 NULL\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 3 0 0 1 2\nEndObject\n";
  struct Case {
    const char* why;
    std::string text;
  } cases[] = {
      {"object number past 1023", "BeginObject 1024\nv 0 0 0\nEndObject\n"},
      {"negative object number", "BeginDummy -1\nEndDummy\n"},
      {"link to an object past 1023", good + "o 1 5000\n"},
      {"material number past 255", "Material 256 NULL\n"},
      {"face material past 255", "v 0 0 0\nf 3 256 0 0 0\n"},
      {"face index past the vertices", "BeginObject 2\nv 0 0 0\nf 3 -1 0 0 1\nEndObject\n"},
      {"negative face index", "v 0 0 0\nf 3 -1 0 -1 0\n"},
      {"face with fewer indices than its count", "v 0 0 0\nf 4 -1 0 0 0\n"},
      {"negative face count", "v 0 0 0\nf -3 -1\n"},
      {"line index past the vertices", "v 0 0 0\nv 1 0 0\nl 1 -1 0 2\n"},
      {"line with fewer indices than its count", "v 0 0 0\nl 2 -1 0 0 0\n"},
      {"negative lightmap page", "v 0 0 0\nf 4 -1 0 0 0 0 L -1\n"},
      {"morph count of 0", "Morph 0\nv 0 0 0\n"},
      {"vertices not a whole number of frames", "Morph 2\nv 0 0 0\nv 0 0 0\nv 0 0 0\n"},
      {"frames without vertices", "BeginObject 1\nMorph 1000000\nEndObject\n"},
      {"object inside a dummy", "BeginDummy 1\nBeginObject 2\nEndObject\nEndDummy\n"},
      {"dummy inside an object", "BeginObject 1\nBeginDummy 2\nEndDummy\nEndObject\n"},
      {"geometry inside a dummy", "BeginDummy 2\nv 0 0 0\nEndDummy\n"},
  };
  for (const Case& c : cases) {
    // A good object first: what it made must go when a later line is refused.
    remember();
    // The good text plus object 7 come before each bad case, so a refusal must also undo what
    // those earlier lines built.
    const QxNodeHandle node = loadText(good + "BeginObject 7\nv 0 0 0\nEndObject\n" + c.text, "bad.qx3");
    expectRefusedCleanly(node, "bad.qx3", c.why);
  }
  remember();
  // A file that cannot be opened is refused through the same check.
  expectRefusedCleanly(QxModelLoadText(0, "missing.qx3"), "missing.qx3", "missing file");
}

// A material number defined again replaces its definition: however many times a file
// defines it, a mesh holds at most one material per number, 256 in all, as a binary model does.
TEST_F(TextModels, AMaterialDefinedAgainReplacesTheEarlierDefinition) {
  std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  for (int i = 0; i < 300; ++i)
    text += "Material 0 NULL DIFFUSE " + std::to_string(i % 2) + " 0.5 0\nf 3 0 0 1 2\n";
  remember();
  const QxNodeHandle node = loadText(text);
  ASSERT_NE(node, 0u);
  // 300 definitions of the same number leave exactly one more live material.
  EXPECT_EQ(g_materials.live, materialsBefore + 1);
  const Records records = recordsOf(node);
  ASSERT_EQ(records.size(), 300u);
  for (const auto& record : records) EXPECT_EQ(record[1], records[0][1]);
  float diffuse[3] = {};
  // A record's slot combined with kQxKindMaterial forms the material handle that QxMaterialGetInfo
  // reads.
  QxMaterialGetInfo(static_cast<QxHandle>(records[0][1]) | kQxKindMaterial, nullptr, diffuse, nullptr, nullptr, nullptr);
  // The last pass has i = 299, which is odd, so its diffuse red is 1.
  EXPECT_FLOAT_EQ(diffuse[0], 1.0f) << "the last definition";
  EXPECT_FLOAT_EQ(diffuse[1], 0.5f);
}

TEST_F(TextModels, LinesBeforeBeginObjectBelongToThatObject) {
  remember();
  const QxNodeHandle node = loadText("Material 3 NULL\nv 0 0 0\nBeginObject 4 late\nv 1 0 0\nv 0 1 0\nf 3 3 0 1 2\nEndObject\n");
  ASSERT_NE(node, 0u);
  EXPECT_EQ(meshOf(node)->name, "late");
  // The vertex read before BeginObject joins the two read after it, making 3, and the face's index
  // 0 refers to it.
  EXPECT_EQ(meshOf(node)->vertexCount, 3);
  EXPECT_EQ(g_materials.live, materialsBefore + 1);
}

TEST_F(TextModels, StrayEndsAndUnknownKeywordsAreIgnored) {
  const QxNodeHandle node =
      loadText("EndObject\nEndDummy\nBeginRelationship\nCamera 1 2 3\nv 0 0 0\nNormal_Smooth false\nEndObject\n");
  ASSERT_NE(node, 0u);
  // Only the single "v" line counts. The stray ends at the start and the unknown keywords add
  // nothing.
  EXPECT_EQ(meshOf(node)->vertexCount, 1);
}

}  // namespace
