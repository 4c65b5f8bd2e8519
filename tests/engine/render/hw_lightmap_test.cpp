/*
 * Checks how the device path draws a mesh that carries a lightmap set. The fixture takes the
 * mesh's first four vertices and copies them twice into both vertex arrays of the set. It gives
 * the set two quads and one blank 8 x 8 page, and attaches the set to the mesh. The first test
 * reads one frame's draws and the device log to see which texture and blending each pass used. The
 * second shows that fill mode 1 leaves only the mesh's own draw.
 */
#include <memory>

#include "engine/assets/texture.h"
#include "hw_fixture.h"

namespace {

using hw_test::Calls;
using hw_test::nodeOf;
using scene_test::triangle;
using Indices = std::vector<std::uint16_t>;
namespace rs = platform::render_state;

class HwLightmap : public hw_test::HwScene {
 protected:
  // A mesh whose lightmap set has two quads: one on page 0, one two-sided naming page 7.
  void SetUp() override {
    HwScene::SetUp();
    const QxNodeHandle node = mesh({triangle(-1, 0, 1, 2), triangle(-1, 0, 2, 3)});
    int count = 0;
    const float* vertices = QxMeshGetVertices(node, &count, nullptr, nullptr);
    auto set = std::make_shared<QxLightMapSet>();
    for (int quad = 0; quad < 2; ++quad) {
      // Each pass appends four vertices of kQxVertexFloats floats, so the two quads give the 8
      // vertices that vertexCount declares below.
      set->baseVertices.insert(set->baseVertices.end(), vertices, vertices + 4 * kQxVertexFloats);
      set->lightMapVertices.insert(set->lightMapVertices.end(), vertices, vertices + 4 * kQxVertexFloats);
    }
    set->vertexCount = 8;
    set->quads.resize(2);
    // Quad 0 keeps its zeroed defaults, while quad 1 names page 7 although pages gets only one
    // entry.
    set->quads[1].twoSided = 1;
    set->quads[1].page = 7;
    page = QxTextureCreateBlank(8, 8, 0, 0, 0, 0);
    set->pages.push_back(page);
    QxNodeMesh(nodeOf(node))->lightMap = set;
  }
  QxTextureRecord* page = nullptr;
};

TEST_F(HwLightmap, EachQuadIsDrawnTwiceAndAMissingPageOnlyOnce) {
  ASSERT_NE(page, nullptr);
  const Calls draws = render();
  // The first two draws share quad 0's indices and differ only in texture, none and then the
  // page's device texture. The third holds quad 1's six indices followed by the same triangles in
  // the opposite winding, because it is two-sided.
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0]->indices, (Indices{0, 2, 1, 0, 3, 2}));
  EXPECT_EQ(draws[0]->texture, 0u);  // the default material has no texture
  EXPECT_EQ(draws[1]->indices, (Indices{0, 2, 1, 0, 3, 2}));
  // Rendering gave the blank page a device texture, and the second draw must bind the first one.
  ASSERT_FALSE(page->device.empty());
  EXPECT_EQ(draws[1]->texture, page->device.front()->handle());
  EXPECT_EQ(draws[2]->indices, (Indices{0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3}));
  // The lightmap multiplies: blending on with (zero, source colour) for the second pass only.
  bool blendingAtSecondPass = false;
  // The draw pointers point into this same log, so walking it up to the second draw leaves the
  // last AlphaBlendEnable value set before that draw.
  for (const platform::DeviceCall& call : device().log().calls()) {
    if (&call == draws[1]) break;
    if (call.kind == platform::DeviceCallKind::RenderState && call.state == rs::AlphaBlendEnable)
      blendingAtSecondPass = call.value == 1;
  }
  EXPECT_TRUE(blendingAtSecondPass);
  // After the frame, blending is off again and the blend factors are back to source alpha over
  // inverse source alpha.
  EXPECT_EQ(device().renderState(rs::AlphaBlendEnable), 0u);
  EXPECT_EQ(device().renderState(rs::SourceBlend), platform::blend::SourceAlpha);
  EXPECT_EQ(device().renderState(rs::DestinationBlend), platform::blend::InverseSourceAlpha);
}

TEST_F(HwLightmap, UntexturedOrWireframeDrawingSkipsTheLightmap) {
  // Fill mode 1 on the mesh, the first node of the draw list, leaves one draw of its two triangles
  // in reversed winding and no lightmap passes.
  QxNodeSetFillMode(QxNodeHandleOf(g_world->drawList->first), 1);
  const Calls draws = render();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0]->indices, (Indices{2, 1, 0, 3, 2, 0}));
}

}  // namespace
