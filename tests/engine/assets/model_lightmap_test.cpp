/*
 * Tests lightmaps in text models. SetUp writes two lightmap files into the texture directory:
 * "first" with two 2×2 pages and "second" with one 4×4 page. Objects naming them with LightMap get
 * their own set of pages, quads and two vertex arrays. A page number past the file refuses the
 * model, while a missing lightmap file only leaves the mesh without a set. Destroying the meshes
 * releases the pages as textures.
 */
#include "engine/assets/texture.h"
#include "model_fixture.h"
#include "tools/formats/image_writer.h"

namespace {

using model_test::bytesOf;
using model_test::meshOf;

class ModelLightMaps : public model_test::Models {
 protected:
  void SetUp() override {
    Models::SetUp();
    QxDirSetTexture(".\\texture");
    write("texture/first.lmp", formats::lmpFile({page(2), page(2)}));
    write("texture/second.lmp", formats::lmpFile({page(4)}));
  }
  static formats::LightMapPage page(int size) {
    // Three bytes per texel, so a size-2 page holds 12 bytes, all 0x80.
    return {size, std::vector<std::uint8_t>(static_cast<std::size_t>(3 * size * size), 0x80)};
  }
  static std::string squareVertices(int count) {
    std::string text;
    // The vertex index goes into x, so the first float of a copied vertex shows which source
    // vertex a quad started from.
    for (int i = 0; i < count; ++i) text += "v " + std::to_string(i) + " 0 0 vt 0.5 0.5\n";
    return text;
  }
};

TEST_F(ModelLightMaps, EachObjectKeepsItsOwnQuadsAndPages) {
  const int texturesBefore = QxTextureCount();
  write("lit.qx3", bytesOf("BeginObject 1 one\nLightMap first\n" + squareVertices(4) +
                           "f 4 -1 0 1 2 3 BOTH L 1\nf 3 -1 0 1 2 L 0\nEndObject\n"
                           "BeginObject 2 two\nLightMap second\n" + squareVertices(5) +
                           "f 4 -1 1 2 3 4 L 0\nf 4 -1 0 1 2 3\nEndObject\n"));
  const QxNodeHandle parent = QxBoxCreate(0, nullptr);
  const QxNodeHandle one = QxModelLoadText(parent, "lit.qx3");
  ASSERT_NE(one, 0u);
  const QxLightMapSet* first = meshOf(one)->lightMap.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->pages.size(), 2u);
  EXPECT_STREQ(first->pages[0]->name, "first");
  // "L 1" names page 1 of the two pages in "first", and BOTH makes that quad two-sided.
  ASSERT_EQ(first->quads.size(), 1u);  // "L" on a triangle records no quad
  EXPECT_EQ(first->quads[0].page, 1);
  EXPECT_EQ(first->quads[0].twoSided, 1);
  EXPECT_EQ(first->vertexCount, 4);
  const float lightMapUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int corner = 0; corner < 4; ++corner) {
    // Vertices are eight floats apart: x sits at 0 and the texture pair at 6 and 7. The lightmap
    // copy replaces the pair with the quad's corner coordinates.
    const auto at = static_cast<std::size_t>(corner * 8);
    EXPECT_FLOAT_EQ(first->baseVertices[at], float(corner));
    EXPECT_FLOAT_EQ(first->baseVertices[at + 6], 0.5f);
    EXPECT_FLOAT_EQ(first->lightMapVertices[at], float(corner));
    EXPECT_FLOAT_EQ(first->lightMapVertices[at + 6], lightMapUv[corner][0]);
    EXPECT_FLOAT_EQ(first->lightMapVertices[at + 7], lightMapUv[corner][1]);
  }

  const QxNode* two = QxNodeResolve(one)->nextSibling;
  ASSERT_NE(two, nullptr);
  const QxLightMapSet* second = QxNodeMesh(two)->lightMap.get();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->pages.size(), 1u);
  ASSERT_EQ(second->quads.size(), 1u);
  // Object two's quad is "f 4 -1 1 2 3 4 L 0", so its first base vertex has x = 1.
  EXPECT_FLOAT_EQ(second->baseVertices[0], 1.0f);  // its quad starts at vertex 1

  QxNodeDestroy(QxNodeHandleOf(two));
  QxNodeDestroy(one);
  EXPECT_EQ(QxTextureCount(), texturesBefore);  // the pages go with their meshes
}

TEST_F(ModelLightMaps, PagesMustExistWhileAMissingLightMapOnlyLosesTheSet) {
  const std::string quad = squareVertices(4) + "f 4 -1 0 1 2 3 L 2\n";
  remember();
  // Pages count from 0, so page 2 of a two-page file is refused; the same quad with an absent file
  // still loads.
  expectRefusedCleanly(loadText("BeginObject 1\nLightMap first\n" + quad, "bad.qx3"), "bad.qx3", "page 2 of a two-page lightmap");
  const QxNodeHandle node = loadText("BeginObject 1\nLightMap absent\n" + quad);
  ASSERT_NE(node, 0u);
  EXPECT_EQ(meshOf(node)->lightMap, nullptr);
}

}  // namespace
