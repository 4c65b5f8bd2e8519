/*
 * Tests how the device path turns scene nodes into device draw calls, read back from the fixture's
 * device log. The cases cover index order and two-sided triangles, batching by material, the
 * default material, and vertex numbers beyond 16-bit indices. They also cover line primitives and
 * wireframe fill, repeated state settings, frustum culling and clipping, and particles behind the
 * g_hwDrawParticles switch. Each test builds nodes with the fixture's mesh helper and calls
 * render() for one frame's draws. It then checks their indices, vertices, formats and flags.
 */
#include <cstring>
#include <map>
#include <tuple>

#include "engine/render/hw_pass.h"
#include "engine/render/hw_states.h"
#include "hw_fixture.h"

namespace {

using hw_test::Calls;
using hw_test::nodeOf;
using hw_test::twoSided;
using scene_test::makeMaterial;
using scene_test::triangle;
using Indices = std::vector<std::uint16_t>;

// Keeps the low 16 bits of a material handle, which these tests pass to triangle() as a
// primitive's material.
std::int32_t slotOf(QxHandle material) { return static_cast<std::int32_t>(material & 0xFFFF); }

class HwSubmit : public hw_test::HwScene {};

TEST_F(HwSubmit, TrianglesGoThirdSecondFirstAndBothWaysWhenTwoSided) {
  // Each triangle is sent in reverse order. (0,1,2) goes out as 2,1,0, and the two-sided (0,2,3)
  // adds 3,2,0 for its front and 0,2,3 for its back.
  mesh({triangle(-1, 0, 1, 2), twoSided(-1, 0, 2, 3)});
  const Calls draws = render();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_TRUE(draws[0]->indexed);
  EXPECT_EQ(draws[0]->vertexFormat, platform::vertex_format::Model);
  EXPECT_EQ(draws[0]->vertexCount(), 4);
  EXPECT_EQ(draws[0]->indices, (Indices{2, 1, 0, 3, 2, 0, 0, 2, 3}));
  int polygons = 0, doubleSided = 0, vertices = 0;
  // The frame's statistics count both primitives, one of them double-sided. The vertex total is
  // read but not checked.
  QxGetRenderStats(&polygons, &doubleSided, &vertices);
  EXPECT_EQ(polygons, 2);
  EXPECT_EQ(doubleSided, 1);
}

TEST_F(HwSubmit, EachMaterialChangeFlushesAndRestagesSharedVertices) {
  const std::int32_t a = slotOf(makeMaterial()), b = slotOf(makeMaterial());
  const QxNodeHandle node = mesh({triangle(a, 0, 1, 2), triangle(b, 0, 2, 3), triangle(b, 1, 2, 3)});
  // Creation sorts the primitives by material; alternate them again in the live list.
  int count = 0;
  // Each primitive is six words: kind, material, a word, then three vertex indices. Word 6 * 2 + 1
  // is therefore the third primitive's material, and setting it to a makes the live order a, b, a,
  // so each triangle is flushed alone.
  QxMeshGetFaces(node, &count)[6 * 2 + 1] = a;
  const Calls draws = render();
  ASSERT_EQ(draws.size(), 3u);
  for (const platform::DeviceCall* draw : draws) {
    EXPECT_EQ(draw->vertexCount(), 3);
    EXPECT_EQ(draw->indices, (Indices{0, 1, 2}));
  }
  // The second batch staged vertex 3 first (the third index of its triangle) once more.
  EXPECT_FLOAT_EQ(draws[1]->vertices[0], -0.1f);
  // The third batch stages the shared vertex 3 again instead of reusing the copy from the second
  // batch.
  EXPECT_FLOAT_EQ(draws[2]->vertices[0], -0.1f);
}

TEST_F(HwSubmit, PrimitivesOfOneMaterialShareABatch) {
  const std::int32_t a = slotOf(makeMaterial()), b = slotOf(makeMaterial());
  mesh({triangle(a, 0, 1, 2), triangle(a, 0, 2, 3), triangle(b, 1, 2, 3)});
  const Calls draws = render();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0]->vertexCount(), 4);
  // Staging numbers vertices by first use. The reversed (2,1,0) stages mesh vertices 2, 1, 0 as 0,
  // 1, 2, then (3,2,0) adds vertex 3 as 3 and reuses the others, giving 3, 0, 2.
  EXPECT_EQ(draws[0]->indices, (Indices{0, 1, 2, 3, 0, 2}));
  // Material b's triangle starts a new batch, so its three vertices are numbered from 0 again.
  EXPECT_EQ(draws[1]->indices, (Indices{0, 1, 2}));
}

TEST_F(HwSubmit, MaterialMinusOneDrawsWithTheDefaultMaterialAndNoTexture) {
  mesh({triangle(-1, 0, 1, 2)});
  const Calls draws = render();
  ASSERT_EQ(draws.size(), 1u);
  // Material -1 resolves to the world's default material, whose draw binds texture 0.
  EXPECT_EQ(draws[0]->material, g_world->defaultMaterial->material->handle());
  EXPECT_EQ(draws[0]->texture, 0u);
}

// A mesh beyond what 16-bit indices address is split into batches, never wrapped.
TEST_F(HwSubmit, AMeshBeyondSixteenBitIndicesIsDrawnInSeveralBatches) {
  const int count = 70000;
  // The second triangle uses the last three of 70000 vertices, and the third names vertex 70005,
  // which the mesh does not have.
  mesh({triangle(-1, 0, 1, 2), triangle(-1, count - 3, count - 2, count - 1), triangle(-1, 0, 1, count + 5)}, count);
  const Calls draws = render();
  ASSERT_EQ(draws.size(), 1u);  // the triangle naming a missing vertex is skipped
  EXPECT_EQ(draws[0]->vertexCount(), 6);
  // The high triangle's vertices are restaged as 3, 4, 5, so its indices fit in 16 bits whatever
  // their mesh numbers.
  EXPECT_EQ(draws[0]->indices, (Indices{0, 1, 2, 3, 4, 5}));
}

TEST_F(HwSubmit, StagingRunsOutIntoASecondBatch) {
  const int count = 70000;
  std::vector<std::vector<std::int32_t>> primitives;
  // 23333 triangles use vertices 0 to 69998. Vertex 69999 is in none of them.
  for (int i = 0; i + 2 < count; i += 3) primitives.push_back(triangle(-1, i, i + 1, i + 2));
  mesh(primitives, count);
  const Calls draws = render();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0]->vertexCount(), 65535);
  // A batch holds at most 65535 staged vertices, which is 21845 whole triangles. The other 69999 -
  // 65535 = 4464 vertices go to a second batch.
  EXPECT_EQ(draws[1]->vertexCount(), count - 1 - 65535);
}

TEST_F(HwSubmit, LinesAndWireframes) {
  // A line primitive between vertices 0 and 3, as the wireframe indices below end with 0, 3.
  const auto segment = std::vector<std::int32_t>{kQxPrimitivePairs, -1, 1, 0, 3};
  const QxNodeHandle mixed = mesh({triangle(-1, 0, 1, 2), segment});
  Calls draws = render();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[1]->primitive, platform::PrimitiveType::LineList);
  // The line is drawn after the triangle, as a separate line list in the Lit vertex format with
  // its two vertices.
  EXPECT_EQ(draws[1]->vertexFormat, platform::vertex_format::Lit);
  EXPECT_EQ(draws[1]->vertexCount(), 2);
  QxNodeSetFillMode(mixed, 2);
  draws = render();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0]->primitive, platform::PrimitiveType::LineList);
  // With fill mode 2 everything becomes one line list. The triangle's edges 0-1, 1-2 and 2-0 come
  // in their given order, followed by the segment 0-3.
  EXPECT_EQ(draws[0]->indices, (Indices{0, 1, 1, 2, 2, 0, 0, 3}));
}

// Replays the record: a state call with the value the last call for that state gave is a
// state set to the value it already had.
TEST_F(HwSubmit, NoStateIsSetToTheValueItHas) {
  const QxNodeHandle plain = mesh({triangle(-1, 0, 1, 2)});
  const QxNodeHandle flat = mesh({triangle(-1, 0, 1, 2)});
  const QxNodeHandle faded = mesh({triangle(-1, 0, 1, 2)});
  QxNodeSetRenderOption(flat, 6, 0);
  QxNodeSetRenderOption(flat, 3, 0);
  QxNodeSetRenderOption(flat, 10, 2);
  QxNodeSetAlpha(faded, 0.5f);
  QxNodeSetRenderOption(plain, 4, 0);
  QxWorldSetFogColor(0.5f, 0.5f, 0.5f);
  QxWorldEnableFog(1);
  render();
  render();  // the second pass starts from the states the first left
  // Keyed by kind, stage and state, this holds the value of the latest call for each state.
  std::map<std::tuple<int, int, std::uint32_t>, std::uint32_t> last;
  int stateCalls = 0;
  for (const platform::DeviceCall& call : device().log().calls()) {
    if (call.kind != platform::DeviceCallKind::RenderState && call.kind != platform::DeviceCallKind::LightState &&
        call.kind != platform::DeviceCallKind::StageState)
      continue;
    ++stateCalls;
    const auto key = std::make_tuple(static_cast<int>(call.kind), call.stage, call.state);
    const auto found = last.find(key);
    EXPECT_FALSE(found != last.end() && found->second == call.value)
        << "state " << call.state << " kind " << static_cast<int>(call.kind) << " value " << call.value;
    last[key] = call.value;
  }
  // Guards against the check passing only because few state calls were made.
  EXPECT_GT(stateCalls, 10);
}

TEST_F(HwSubmit, BoxTestDecidesClippingAndSkipping) {
  const QxNodeHandle inside = mesh({triangle(-1, 0, 1, 2)});
  const QxNodeHandle behind = mesh({triangle(-1, 0, 1, 2)});
  QxNodeTranslate(behind, 0.0f, 0.0f, 30.0f, 0);
  const QxNodeHandle crossing = mesh({triangle(-1, 0, 1, 2)});
  QxNodeTranslate(crossing, 2.4f, 0.0f, 0.0f, 0);  // the view is 2.18 wide each side at z = -10
  const Calls draws = render();
  // Only two meshes are drawn. The one moved to z = 30 stays undrawn, while the centred one and
  // the one moved past the view's edge are drawn.
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(nodeOf(behind)->drawn, 0);
  EXPECT_EQ(nodeOf(inside)->drawn, 1);
  std::uint32_t clipped = 0, unclipped = 0;
  for (const platform::DeviceCall* draw : draws)
    ++((draw->flags & platform::draw_flag::NoClip) ? unclipped : clipped);
  EXPECT_EQ(clipped, 1u);
  EXPECT_EQ(unclipped, 1u);
}

}  // namespace

TEST_F(HwSubmit, LiveParticlesAreOnePointListOnlyWhileTheSwitchIsOn) {
  QxNodeBegin(QX_NODE_PARTICLES);
  const QxNodeHandle set = QxNodeCreate(0);
  QxNodeTranslate(set, 0.0f, 0.0f, -10.0f, 0);
  QxParticlesPayload& particles = *QxNodeParticles(nodeOf(set));
  // Of three particles only 0 and 2 get state 1, at x 0 and x 2. Particle 1 keeps its defaults and
  // must not be drawn.
  particles.particles.resize(3);
  for (int i : {0, 2}) {
    particles.particles[i].state = 1;
    particles.particles[i].position[0] = static_cast<float>(i);
  }
  particles.colour[0] = 0.0f;
  QxNodeSetAlpha(set, 1.0f);
  // With g_hwDrawParticles off, a particle node produces no draw at all.
  EXPECT_TRUE(render().empty());

  g_hwDrawParticles = true;
  const Calls draws = render();
  // The switch is global, so it is cleared right after the frame.
  g_hwDrawParticles = false;
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0]->primitive, platform::PrimitiveType::PointList);
  EXPECT_EQ(draws[0]->vertexFormat, platform::vertex_format::Lit);
  ASSERT_EQ(draws[0]->vertexCount(), 2);
  for (int v = 0; v < 2; ++v) {
    // Each Lit vertex is 8 floats. The two live particles come out in order with x 0 and 2.
    const float* vertex = &draws[0]->vertices[static_cast<std::size_t>(v) * 8];
    EXPECT_FLOAT_EQ(vertex[0], 2.0f * static_cast<float>(v));
    EXPECT_EQ(QxVertexColour(vertex), 0xFF00FFFFu);
    EXPECT_EQ(std::memcmp(&vertex[5], &vertex[4], 4), 0);  // specular as diffuse
    // The last two floats of each point vertex are zero.
    EXPECT_FLOAT_EQ(vertex[6], 0.0f);
    EXPECT_FLOAT_EQ(vertex[7], 0.0f);
  }
}
