/*
 * Tests ReadMcbBinary, which turns an MCB byte image into model tables, materials and per-part
 * geometry, and the key-vertex decoding helpers. Samples come from formats::mcbBinary applied to
 * mcb_sample models under several packings. The McbLayout it can fill gives byte offsets of
 * blocks, so a test can corrupt one field with the little-endian put helpers and expect the file
 * to be refused. The checks cover: identical tables under every packing, packed values divided
 * back by their divisors, spare bytes at block ends skipped through the header offsets, refusal of
 * every truncation and of bad counts, indices or divisors, and fixed-width names cut to length.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "game/components/mcb_binary_reader.h"
#include "game/components/mcb_key_vertices.h"
#include "mcb_sample.h"

namespace {

using formats::McbLayout;
using formats::McbPacking;
using game::McbDescription;
using game::ReadMcbBinary;

std::optional<McbDescription> readBytes(const std::vector<std::uint8_t>& bytes) { return ReadMcbBinary(bytes); }

// Little-endian: 0x1234 is stored as 0x34 then 0x12.
void putU16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
void putU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}
// Reads back the same byte order, so a header offset can be shifted and rewritten.
std::uint32_t getU32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
  return value;
}
// memcpy takes the float's bit pattern unchanged, so values such as NaN reach the file exactly.
void putF32(std::vector<std::uint8_t>& bytes, std::size_t at, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  putU32(bytes, at, bits);
}

// keyNormalDivisor goes to mcb_sample::ogre. With 0, the keys carry no normals, which the key
// check below relies on.
struct PackingCase {
  const char* name;
  McbPacking packing;
  std::int32_t keyNormalDivisor;
};

std::vector<PackingCase> packingCases() {
  McbPacking rigid;
  rigid.rigid = true;
  McbPacking morph;
  morph.morph = true;
  McbPacking both = rigid;
  both.morph = true;
  // Only this form adds uvAloneWithKeyNormals. It is paired with key normals over 255.
  both.uvAloneWithKeyNormals = true;
  return {{"unpacked", {}, 0},           {"unpacked with key normals", {}, 200}, {"packed rigid", rigid, 0},
          {"packed morph", morph, 0},    {"packed morph with key normals", both, 255}};
}

TEST(McbBinaryReader, EveryPackingGivesTheSameTables) {
  for (const PackingCase& form : packingCases()) {
    SCOPED_TRACE(form.name);
    const auto model = readBytes(formats::mcbBinary(mcb_sample::ogre(form.keyNormalDivisor), form.packing));
    ASSERT_TRUE(model);
    const game::McbModelTables& tables = model->tables;
    EXPECT_TRUE(tables.binary);
    EXPECT_EQ(tables.baseName, "ogre");
    EXPECT_EQ(tables.frameCount, 3);
    ASSERT_EQ(tables.actions.size(), 2u);
    EXPECT_EQ(tables.actions[0].frameCount, 3);
    EXPECT_EQ(tables.actions[0].third, 7);
    EXPECT_EQ(tables.actions[1].loopFirst, 1);
    // Nine floats: three for each of the three frames. A frame count of 4 is refused below because
    // this block holds only three.
    EXPECT_EQ(tables.rootMovement, (std::vector<float>{0, 0, 0, 0, -2, 0.5f, 1, -4, 1}));
    ASSERT_EQ(tables.scrolls.size(), 1u);
    EXPECT_EQ(tables.scrolls[0].kind, 1);
    EXPECT_FLOAT_EQ(tables.scrolls[0].v, -0.5f);

    ASSERT_EQ(tables.rigid.size(), 2u);
    EXPECT_EQ(tables.rigid[0].name, "body");
    EXPECT_FLOAT_EQ(tables.rigid[0].pivot[1], 3.0f);
    EXPECT_FALSE(tables.rigid[0].marked());
    EXPECT_TRUE(tables.rigid[1].marked());
    // Twelve floats per frame (a 3x3 matrix, then a translation), times three frames, gives 36.
    // Index 24 + 9 is frame 2's translation x.
    EXPECT_EQ(tables.rigid[1].frames.size(), 36u);  // a dummy still takes its frames
    EXPECT_FLOAT_EQ(tables.rigid[1].frames[12 + 10], 1.0f);
    EXPECT_FLOAT_EQ(tables.rigid[0].frames[24 + 9], 2.0f);
    EXPECT_FLOAT_EQ(tables.rigid[0].frames[24 + 0], 1.0f);

    // Materials in header order: body's two, then the face's; each part names its first.
    ASSERT_EQ(model->materials.size(), 3u);
    EXPECT_EQ(model->materials[0].texture, "skin");
    EXPECT_EQ(model->materials[1].texture, "KEye");
    EXPECT_TRUE(model->materials[1].blueKeyed());
    EXPECT_FALSE(model->materials[0].blueKeyed());
    EXPECT_EQ(model->materials[0].ambient[0], 1.0f);
    EXPECT_FLOAT_EQ(model->materials[0].diffuse[0], 0.5f);
    EXPECT_EQ(model->rigidGeometry[0].displayMaterial, 0);
    EXPECT_EQ(model->morphGeometry[0].displayMaterial, 2);
    EXPECT_TRUE(model->rigidGeometry[1].dummy);
    EXPECT_TRUE(model->rigidGeometry[1].vertices.empty());
    // Faces widened: material numbers made absolute, the option byte kept.
    EXPECT_EQ(model->rigidGeometry[0].faces, (std::vector<std::int32_t>{1, 0, 0, 0, 1, 2, 1, 1, 1, 0, 2, 3}));
    EXPECT_EQ(model->morphGeometry[0].faces, (std::vector<std::int32_t>{1, 2, 0, 0, 1, 2, 1, 2, 0, 0, 2, 3}));

    ASSERT_EQ(tables.morph.size(), 1u);
    const game::VAPart& face = tables.morph[0];
    EXPECT_EQ(face.name, "mface");
    EXPECT_EQ(face.keyCount, 3);
    EXPECT_EQ(face.vertexCount, 4);
    EXPECT_EQ(face.frameWeights, (std::vector<float>{0.0f, 1.5f, 2.0f}));
    // Key 2 written into mesh vertices: the corners raised by 2, texture coordinates untouched.
    std::vector<float> vertices(4 * 8, -7.0f);
    const float* key = game::CopyKeyVertices(vertices.data(), tables, face, 2);
    EXPECT_FLOAT_EQ(key[2 * 8 + 0], 1.0f);
    EXPECT_FLOAT_EQ(key[2 * 8 + 2], 2.0f);
    EXPECT_EQ(key[2 * 8 + 6], -7.0f);
    // Keys without normals write positions alone: the mesh keeps its colours.
    EXPECT_FLOAT_EQ(key[2 * 8 + 5], form.keyNormalDivisor ? 1.0f : -7.0f);
    // The first key places the mesh; the attributes give colours and texture coordinates.
    const std::vector<float>& mesh = model->morphGeometry[0].vertices;
    EXPECT_FLOAT_EQ(mesh[2 * 8 + 0], 1.0f);
    EXPECT_FLOAT_EQ(mesh[2 * 8 + 7], 1.0f);
    // With key normals, the first key's normal z (1) takes the place of the attribute's 0.5 in the
    // mesh.
    EXPECT_NEAR(mesh[2 * 8 + 5], form.keyNormalDivisor ? 1.0f : 0.5f, 0.003f);
  }
}

TEST(McbBinaryReader, PackedValuesAreDividedByTheirDivisors) {
  formats::McbModel model = mcb_sample::ogre();
  model.rigid[0].vertices[1] = mcb_sample::vertex(1.0f, -0.5f, 0.25f, 0.5f, 0.125f);
  model.rigid[0].frames[1] = {0.5f, 0, 0, 0, -1, 0, 0, 0, 1, 2.5f, -1, 0.25f};
  McbPacking packing;
  packing.rigid = true;
  packing.positionDivisor = 100;  // the vertex (100, -50, 25)
  packing.frameDivisor = 4;
  packing.textureDivisor = 8;
  const auto read = readBytes(formats::mcbBinary(model, packing));
  ASSERT_TRUE(read);
  const float* vertex = &read->rigidGeometry[0].vertices[8];
  EXPECT_EQ(std::vector<float>(vertex, vertex + 8), (std::vector<float>{1.0f, -0.5f, 0.25f, 0, 0, 1, 0.5f, 0.125f}));
  const float* frame = &read->tables.rigid[0].frames[12];
  EXPECT_EQ(std::vector<float>(frame, frame + 12), (std::vector<float>{0.5f, 0, 0, 0, -1, 0, 0, 0, 1, 2.5f, -1, 0.25f}));
}

TEST(McbKeyVertices, PackedNormalsTakeTheirSignBits) {
  // Position (300, -100, 50) over 100; magnitudes 0, 200, 100 with sign bit 1 over 200.
  const std::uint8_t packed[10] = {0x2C, 0x01, 0x9C, 0xFF, 0x32, 0x00, 0, 200, 100, 0x02};
  float vertex[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  // Position divisor 100, one vertex, normal divisor 200. 0x012C = 300, 0xFF9C = -100 and 0x0032 =
  // 50 give 3, -1 and 0.5. Sign bit 1 makes the 200 negative: -1. Floats 6 and 7 are left alone.
  game::DecodeKeyVertices(vertex, 100, packed, 1, 200);
  EXPECT_EQ(std::vector<float>(vertex, vertex + 8), (std::vector<float>{3.0f, -1.0f, 0.5f, 0.0f, -1.0f, 0.5f, 9, 9}));
  float position[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  // With normal divisor 0, only the position is written and the normal keeps its 9s.
  game::DecodeKeyVertices(position, 100, packed, 1, 0);
  EXPECT_EQ(std::vector<float>(position, position + 8), (std::vector<float>{3.0f, -1.0f, 0.5f, 9, 9, 9, 9, 9}));
}

TEST(McbBinaryReader, ExtraBytesAtTheEndOfABlockAreSkipped) {
  McbLayout layout;
  std::vector<std::uint8_t> bytes = formats::mcbBinary(mcb_sample::ogre(), {}, &layout);
  // Four spare bytes after the actions, four after the material records.
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(layout.rigidParts), 4, 0xEE);
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(layout.rootMovement), 4, 0xEE);
  using namespace formats::mcb_header;
  // Each header offset moves by the bytes inserted before its block: 4 for B, C and D, and 8 for
  // E, which lies past both insertions.
  for (std::size_t field : {kOffsetB, kOffsetC, kOffsetD}) putU32(bytes, field, getU32(bytes, field) + 4);
  putU32(bytes, kOffsetE, getU32(bytes, kOffsetE) + 8);
  const auto read = readBytes(bytes);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->tables.rootMovement.size(), 9u);
  EXPECT_EQ(read->materials.size(), 3u);
  EXPECT_EQ(read->tables.rigid[0].name, "body");
}

TEST(McbBinaryReader, FilesCutShortAnywhereAreRefused) {
  for (const PackingCase& form : packingCases()) {
    const std::vector<std::uint8_t> whole = formats::mcbBinary(mcb_sample::ogre(form.keyNormalDivisor), form.packing);
    // Every prefix from empty up to one byte short must be refused, under each packing.
    for (std::size_t size = 0; size < whole.size(); ++size)
      EXPECT_FALSE(ReadMcbBinary(std::span(whole.data(), size))) << form.name << " cut at " << size;
  }
}

TEST(McbBinaryReader, CountsIndicesAndDivisorsAreChecked) {
  using namespace formats::mcb_header;
  struct Case {
    const char* why;
    McbPacking packing;
    void (*spoil)(std::vector<std::uint8_t>&, const McbLayout&);
  };
  McbPacking packedRigid;
  packedRigid.rigid = true;
  McbPacking packedMorph;
  packedMorph.morph = true;
  // 0xFFFF and 0x8000 in a 16-bit count are -1 and -32768 when read as signed. Large values such
  // as 0x7FFFFFFF must be refused against the file's size.
  const Case cases[] = {
      {"negative action count", {}, [](auto& b, auto&) { putU16(b, kActionCount, 0xFFFF); }},
      {"more actions than their block holds", {}, [](auto& b, auto&) { putU16(b, kActionCount, 3); }},
      {"more frames than the root movement holds", {}, [](auto& b, auto&) { putU16(b, kFrameCount, 4); }},
      {"negative frame count", {}, [](auto& b, auto&) { putU16(b, kFrameCount, 0x8000); }},
      {"more scrolls than their block holds", {}, [](auto& b, auto&) { putU16(b, kScrollCount, 2); }},
      {"offsets running backwards", {}, [](auto& b, auto&) { putU32(b, kOffsetC, 0); }},
      {"a huge material block", {}, [](auto& b, auto&) { putU32(b, kOffsetE, 0x7FFFFFF0); }},
      {"a scroll of an unknown kind", {}, [](auto& b, auto& l) { putU16(b, l.scrolls, 2); }},
      {"a scroll past the morph parts", {}, [](auto& b, auto& l) { putU16(b, l.scrolls + 2, 1); }},
      {"a part of an unknown kind", {}, [](auto& b, auto& l) { putU32(b, l.partHeaders + 16, 2); }},
      {"a part index past its kind", {}, [](auto& b, auto& l) { putU32(b, l.partHeaders + 40 + 20, 2); }},
      {"a part named twice", {}, [](auto& b, auto& l) { putU32(b, l.partHeaders + 40 + 20, 0); }},
      {"more materials than records", {}, [](auto& b, auto& l) { putU32(b, l.partHeaders + 24, 3); }},
      {"a negative material count", {}, [](auto& b, auto& l) { putU32(b, l.partHeaders + 24, 0xFFFFFFFF); }},
      {"a negative vertex count", {}, [](auto& b, auto& l) { putU32(b, l.rigidParts + 16, 0xFFFFFFFF); }},
      {"a huge vertex count", {}, [](auto& b, auto& l) { putU32(b, l.rigidParts + 16, 0x7FFFFFFF); }},
      {"a huge face count", {}, [](auto& b, auto& l) { putU32(b, l.rigidParts + 32, 0x7FFFFFFF); }},
      {"a face material past the part's", {}, [](auto& b, auto& l) { b[l.rigidGeometry[0] + 4 * 32 + 2] = 2; }},
      {"a face corner past the vertices", {}, [](auto& b, auto& l) { putU16(b, l.rigidGeometry[0] + 4 * 32 + 8, 4); }},
      {"a negative key count", {}, [](auto& b, auto& l) { putU32(b, l.morphParts + 20, 0xFFFFFFFF); }},
      {"a huge key count", {}, [](auto& b, auto& l) { putU32(b, l.morphParts + 20, 0x7FFFFFFF); }},
      {"a weight naming a missing key", {}, [](auto& b, auto& l) { putF32(b, l.frameWeights + 8, 3.0f); }},
      {"a negative weight", {}, [](auto& b, auto& l) { putF32(b, l.frameWeights, -1.0f); }},
      {"a weight that is no number", {}, [](auto& b, auto& l) { putF32(b, l.frameWeights, std::numeric_limits<float>::quiet_NaN()); }},
      {"a morph face past the vertices", {}, [](auto& b, auto& l) { putU16(b, l.morphGeometry[0] + 4 * 20 + 6, 9); }},
      {"packed rigid data over a zero position divisor", packedRigid, [](auto& b, auto&) { putU16(b, kPositionDivisor, 0); }},
      {"packed rigid data over a zero frame divisor", packedRigid, [](auto& b, auto&) { putU16(b, kFrameDivisor, 0); }},
      {"packed rigid data over a zero texture divisor", packedRigid, [](auto& b, auto&) { putU16(b, kTextureDivisor, 0); }},
      {"packed keys over a zero key divisor", packedMorph, [](auto& b, auto&) { putU16(b, kKeyDivisor, 0); }},
  };
  for (const Case& test : cases) {
    McbLayout layout;
    std::vector<std::uint8_t> bytes = formats::mcbBinary(mcb_sample::ogre(), test.packing, &layout);
    // The unspoiled bytes must read first, so each refusal comes from its one spoiled field.
    ASSERT_TRUE(readBytes(bytes)) << test.why;
    test.spoil(bytes, layout);
    EXPECT_FALSE(readBytes(bytes)) << test.why;
  }
}

// A 14-character model name comes back whole. 16-character part and texture names come back cut to
// 15 characters.
TEST(McbBinaryReader, NamesInFixedFieldsAreBounded) {
  formats::McbModel model = mcb_sample::ogre();
  model.name = std::string(14, 'n');
  model.rigid[0].name = std::string(16, 'b');
  model.rigid[0].materials[0].texture = std::string(16, 't');
  const auto read = readBytes(formats::mcbBinary(model));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->tables.baseName, std::string(14, 'n'));
  EXPECT_EQ(read->tables.rigid[0].name, std::string(15, 'b'));
  EXPECT_EQ(read->materials[0].texture, std::string(15, 't'));
}

}  // namespace
