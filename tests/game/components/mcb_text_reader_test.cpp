/*
 * Checks the text .MCB reader against the project's writer. A model written in both text and
 * binary form must load to matching tables. Hand-written text with mixed-case keywords, remarks
 * and left-out sections must load with set defaults. Damaged, looped or truncated text must be
 * refused. Each test writes text into the fixture's temporary folder under a file name and reads
 * that name back, so every read goes through a file. Most tests start from the ogre sample and
 * change either the model before writing it or the text after.
 */
#include <gtest/gtest.h>

#include "game/components/mcb_binary_reader.h"
#include "game/components/mcb_text_reader.h"
#include "mcb_sample.h"
#include "temp_folder.h"

namespace {

using game::McbDescription;
using game::ReadMcbText;

class McbTextReader : public ::testing::Test {
 protected:
  // Stores the text's bytes under the given name and then reads that same name, so each call
  // returns the reader's result for exactly this text.
  std::optional<McbDescription> readText(const std::string& text, const std::string& name = "ogre.txt") {
    folder.write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    return ReadMcbText(name);
  }
  testing_support::TempFolder folder{true};
};

// Positions and texture coordinates of each vertex (the normals differ between the forms:
// the text form recomputes them).
std::vector<float> placesOf(const std::vector<float>& vertices) {
  // Vertices come in strides of 8 floats: position 0–2, normals 3–5, texture coordinates 6–7. Each
  // vertex therefore adds five floats here, and the v + 8 bound drops any trailing partial stride.
  std::vector<float> places;
  for (std::size_t v = 0; v + 8 <= vertices.size(); v += 8)
    places.insert(places.end(), {vertices[v], vertices[v + 1], vertices[v + 2], vertices[v + 6], vertices[v + 7]});
  return places;
}

// Both readers load the same ogre model. Only fields the two forms share are compared, and vertex
// normals are left out through placesOf.
TEST_F(McbTextReader, TextTwinReadsAsTheBinaryForm) {
  formats::McbModel source = mcb_sample::ogre();
  const auto binary = game::ReadMcbBinary(formats::mcbBinary(source));
  const auto text = readText(formats::mcbText(source));
  ASSERT_TRUE(binary);
  ASSERT_TRUE(text);
  const game::McbModelTables& a = binary->tables;
  const game::McbModelTables& b = text->tables;
  EXPECT_FALSE(b.binary);
  EXPECT_EQ(b.keyForm, game::McbKeyForm::MeshVertices);
  EXPECT_EQ(a.baseName, b.baseName);
  EXPECT_EQ(a.frameCount, b.frameCount);
  EXPECT_EQ(a.rootMovement, b.rootMovement);
  ASSERT_EQ(a.actions.size(), b.actions.size());
  for (std::size_t i = 0; i < a.actions.size(); ++i) {
    EXPECT_EQ(a.actions[i].frameCount, b.actions[i].frameCount);
    EXPECT_EQ(a.actions[i].loopLast, b.actions[i].loopLast);
  }
  ASSERT_EQ(a.scrolls.size(), b.scrolls.size());
  EXPECT_EQ(a.scrolls[0].kind, b.scrolls[0].kind);
  EXPECT_EQ(a.scrolls[0].u, b.scrolls[0].u);
  ASSERT_EQ(a.rigid.size(), b.rigid.size());
  for (std::size_t i = 0; i < a.rigid.size(); ++i) {
    EXPECT_EQ(a.rigid[i].name, b.rigid[i].name);
    EXPECT_EQ(a.rigid[i].flags, b.rigid[i].flags);
    EXPECT_EQ(a.rigid[i].frames, b.rigid[i].frames);
    EXPECT_EQ(a.rigid[i].pivot[1], b.rigid[i].pivot[1]);
    EXPECT_EQ(binary->rigidGeometry[i].faces, text->rigidGeometry[i].faces);
    EXPECT_EQ(placesOf(binary->rigidGeometry[i].vertices), placesOf(text->rigidGeometry[i].vertices));
    EXPECT_EQ(binary->rigidGeometry[i].dummy, text->rigidGeometry[i].dummy);
  }
  ASSERT_EQ(a.morph.size(), b.morph.size());
  EXPECT_EQ(a.morph[0].name, b.morph[0].name);
  EXPECT_EQ(a.morph[0].keyCount, b.morph[0].keyCount);
  EXPECT_EQ(a.morph[0].frameWeights, b.morph[0].frameWeights);
  EXPECT_EQ(binary->morphGeometry[0].faces, text->morphGeometry[0].faces);
  EXPECT_EQ(placesOf(binary->morphGeometry[0].vertices), placesOf(text->morphGeometry[0].vertices));
  // Key 2 of the text form: whole mesh vertices at height 2.
  const float* key = &b.morph[0].keyFloats[2 * 4 * 8];
  // Keys are whole 8-float mesh vertices, 4 per key, so key 2 starts at 2 × 4 × 8 = 64. Its vertex
  // 2, at +16, is the square's corner (1, 1) raised to height 2.
  EXPECT_EQ(std::vector<float>(key + 2 * 8, key + 2 * 8 + 3), (std::vector<float>{1, 1, 2}));
  ASSERT_EQ(binary->materials.size(), text->materials.size());
  for (std::size_t m = 0; m < binary->materials.size(); ++m) {
    const game::McbMaterial& x = binary->materials[m];
    const game::McbMaterial& y = text->materials[m];
    EXPECT_EQ(x.texture, y.texture);
    EXPECT_EQ(x.keyWord, y.keyWord);
    EXPECT_EQ(x.alpha, y.alpha);
    EXPECT_EQ(x.blendKind, y.blendKind);
    EXPECT_EQ(x.faceValue, y.faceValue);
    EXPECT_EQ(std::vector<float>(x.diffuse, x.diffuse + 3), std::vector<float>(y.diffuse, y.diffuse + 3));
    // Ambient is not compared with the binary form: every material read from text is expected to
    // have ambient (1, 1, 1).
    EXPECT_EQ(std::vector<float>(y.ambient, y.ambient + 3), std::vector<float>(3, 1.0f));
  }
  // The text form's display material is that of a part's last face.
  EXPECT_EQ(text->rigidGeometry[0].displayMaterial, 1);
  // The ogre body's second face uses material 1, so the text form reports 1 while the binary form
  // reports 0.
  EXPECT_EQ(binary->rigidGeometry[0].displayMaterial, 0);
}

// The text mixes keyword case (beginbase, BEGINOBJECT), has a ';' line, a line of unknown words
// and a '#' remark after values, and leaves out BeginMove. The checks cover both that tolerance
// and the defaults filled in.
TEST_F(McbTextReader, KeywordsCommentsAndDefaults) {
  const auto model = readText(
      "; a hand-written model\n"
      "Some words the reader skips\n"
      "beginbase 2 small 0 x 0.5   # the frame count and the name\n"
      "BEGINOBJECT 1 tail Rigid\n"
      "Materials 1 Values 0\n"
      "Material 0 kTail 0 0 255 0 0\n"
      "Ambient 0 0 0 Diffuse 1 0 0 Specular 0 0 0\n"
      "Vertices 3 Plain 0 0\n"
      "0 0 0\n1 0 0\n0 1 0\n"
      "Faces 1\n"
      "-1 0 1 2\n"
      "BeginFrames 1 0 0 0 4 0\n"
      "1 0 0 0 1 0 0 0 1 0 0 0\n"
      "1 0 0 0 1 0 0 0 1 0 0 1\n");
  ASSERT_TRUE(model);
  EXPECT_EQ(model->tables.baseName, "small");
  EXPECT_EQ(model->tables.frameCount, 2);
  // With no BeginMove, each of the 2 frames gets a zero root move of 3 floats: 2 × 3 = 6.
  EXPECT_EQ(model->tables.rootMovement, std::vector<float>(6, 0.0f));  // no "BeginMove"
  EXPECT_EQ(model->tables.rigid[0].flags, 4u);
  EXPECT_EQ(model->rigidGeometry[0].faces, (std::vector<std::int32_t>{1, 0, 0, 0, 1, 2}));  // -1 means 0
  const game::McbMaterial& material = model->materials[0];
  // The texture name comes back with its first letter raised, 'kTail' becoming 'KTail'. The key 0
  // 0 255 makes the material blue-keyed. Power, keptFloat, alpha and blendKind take values the
  // text never wrote.
  EXPECT_EQ(material.texture, "KTail");
  EXPECT_TRUE(material.blueKeyed());
  EXPECT_FLOAT_EQ(material.power, 0.25f);
  EXPECT_FLOAT_EQ(material.keptFloat, 0.05f);
  EXPECT_FLOAT_EQ(material.alpha, 1.0f);
  EXPECT_EQ(material.blendKind, 2);
  // Vertices written as Plain carry only positions, so the part is flagged to compute its normals.
  EXPECT_TRUE(model->rigidGeometry[0].computeNormals);
}

// Parts are numbered from 1, rigid parts before morph ones (body 1, hand 2, face 3), with 0 the
// base; the parent cases rely on that numbering. Text edits pass a no-op spoil and model changes
// pass a null edit.
TEST_F(McbTextReader, DamagedModelsAreRefused) {
  struct Case {
    const char* why;
    void (*spoil)(formats::McbModel&);
    std::string (*edit)(std::string);
  };
  // The ogre has keys 0–2, so a weight of 3 names no key. Its body has two materials and its face
  // four vertices, so material 2 and corner 4 are one past them. 'BeginFrame 3' gives frames to
  // the morph part and 'BeginMorphdata 1' gives keys to the body.
  const Case cases[] = {
      {"no base", [](formats::McbModel&) {}, [](std::string t) { return t.replace(t.find("BeginBase"), 9, "Base"); }},
      {"a rigid part without frames", [](formats::McbModel&) {}, [](std::string t) { return t.replace(t.find("BeginFrame 2"), 10, "Frame"); }},
      {"a morph part without its keys", [](formats::McbModel&) {}, [](std::string t) { return t.replace(t.find("BeginMorphdata"), 14, "Morphdata"); }},
      {"a part numbered past the count", [](formats::McbModel&) {}, [](std::string t) { return t.replace(t.find("BeginObject 2"), 13, "BeginObject 7"); }},
      {"a part numbered twice", [](formats::McbModel&) {}, [](std::string t) { return t.replace(t.find("BeginObject 2"), 13, "BeginObject 1"); }},
      {"a part parented to itself", [](formats::McbModel& m) { m.rigid[1].parent = 2; }, nullptr},
      {"a parent past the count", [](formats::McbModel& m) { m.rigid[1].parent = 4; }, nullptr},
      {"parents in a loop", [](formats::McbModel& m) { m.rigid[0].parent = 3; m.morph[0].parent = 1; }, nullptr},
      {"a chain that runs into a loop", [](formats::McbModel& m) { m.rigid[0].parent = 2; m.rigid[1].parent = 3; m.morph[0].parent = 2; }, nullptr},
      {"a face material past the part's", [](formats::McbModel& m) { m.rigid[0].faces[1].material = 2; }, nullptr},
      {"a face corner past the vertices", [](formats::McbModel& m) { m.morph[0].faces[0].corners[2] = 4; }, nullptr},
      {"a weight naming a missing key", [](formats::McbModel& m) { m.morph[0].frameWeights[2] = 3.0f; }, nullptr},
      {"a negative frame count", [](formats::McbModel&) {}, [](std::string t) { return t.replace(t.find("BeginBase 3"), 11, "BeginBase -3"); }},
      {"a huge frame count", [](formats::McbModel&) {}, [](std::string t) { return t.replace(t.find("BeginBase 3"), 11, "BeginBase 2000000000"); }},
      {"a huge action count", [](formats::McbModel&) {}, [](std::string t) { return t.replace(t.find("BeginPose 2"), 11, "BeginPose 2000000000"); }},
      {"frames for a morph part", [](formats::McbModel&) {}, [](std::string t) { return t.replace(t.find("BeginFrame 2"), 12, "BeginFrame 3"); }},
      {"keys for a rigid part", [](formats::McbModel&) {}, [](std::string t) { return t.replace(t.find("BeginMorphdata 3"), 16, "BeginMorphdata 1"); }},
      {"keys of another vertex count", [](formats::McbModel&) {}, [](std::string t) { return t.replace(t.find(" 4 Plain"), 8, " 5 Plain"); }},
  };
  for (const Case& test : cases) {
    formats::McbModel source = mcb_sample::ogre();
    // The undamaged text is confirmed to load first, so a later refusal can come only from the
    // damage.
    ASSERT_TRUE(readText(formats::mcbText(source))) << test.why;
    // spoil is called for every case, so cases that only edit text must still pass a lambda rather
    // than null.
    test.spoil(source);
    std::string text = formats::mcbText(source);
    if (test.edit) text = test.edit(text);
    EXPECT_FALSE(readText(text)) << test.why;
  }
}

// A long chain of parts, each hung under the one before, loads: the loop check walks each
// part once, not each part's whole chain. Closing the chain is refused.
TEST_F(McbTextReader, AChainOf5000PartsLoadsAndClosingItIsRefused) {
  constexpr int kParts = 5000;
  formats::McbModel model;
  model.name = "chain";
  model.rootMovement = {{0, 0, 0}};
  for (int i = 0; i < kParts; ++i) {
    formats::McbRigidPart link;
    link.name = "link";
    link.dummy = true;
    link.parent = i;  // part i + 1 hangs under part i; the first under the base
    link.frames = {mcb_sample::moved(0, 0, 1)};
    model.rigid.push_back(link);
  }
  const auto chain = readText(formats::mcbText(model));
  ASSERT_TRUE(chain);
  ASSERT_EQ(chain->rigidGeometry.size(), static_cast<std::size_t>(kParts));
  // The last link, part 5000, hangs under part 4999.
  EXPECT_EQ(chain->rigidGeometry.back().parentNumber, kParts - 1);
  // Parenting part 1 under part 5000 closes the whole chain into one loop.
  model.rigid.front().parent = kParts;
  EXPECT_FALSE(readText(formats::mcbText(model)));
}

// Cut after each token: a cut between the base and the first object still leaves a whole
// model without parts; every other cut before the last value is refused.
TEST_F(McbTextReader, FilesCutShortBeforeTheirLastValueAreRefused) {
  const std::string whole = formats::mcbText(mcb_sample::ogre());
  const std::size_t complete = whole.rfind("EndModel") - 1;  // the last value ends there
  const std::size_t firstObject = whole.find("BeginObject") + std::string("BeginObject").size();
  for (std::size_t size = 0; size < whole.size(); ++size) {
    // Cuts are taken only where a space or newline starts, so each prefix ends on a whole token.
    if (whole[size] != ' ' && whole[size] != '\n') continue;
    const auto model = readText(whole.substr(0, size));
    if (size >= complete) {
      EXPECT_TRUE(model) << "cut at " << size;
    } else if (size > whole.find("BeginBase") + 24 && size < firstObject) {
      ASSERT_TRUE(model) << "cut at " << size;
      EXPECT_TRUE(model->tables.rigid.empty() && model->tables.morph.empty()) << "cut at " << size;
    } else {
      EXPECT_FALSE(model) << "cut at " << size;
    }
  }
  // A name never written to the folder is refused as well.
  EXPECT_FALSE(ReadMcbText("missing.txt"));
}

}  // namespace
