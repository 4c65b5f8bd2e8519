// The device's record of calls, and the checks a draw call makes before it draws.
#include <gtest/gtest.h>

#include "device3d_fixture.h"

namespace device3d_test {
namespace {

namespace rs = platform::render_state;
using platform::DeviceCallKind;
using platform::PrimitiveType;

using DeviceRecord = DeviceFixture;

TEST_F(DeviceRecord, KeepsNothingUntilStartedThenEveryCallInOrder) {
  device->setRenderState(rs::ZEnable, 0);
  // The state was set before start(), so the log holds nothing even though the device is already
  // in a scene.
  EXPECT_TRUE(device->log().calls().empty());

  device->log().start();
  // Creating a texture is not a device call, so the seven records run from the cull mode to
  // EndScene.
  auto texture = this->texture(2, 2, platform::formats::Xrgb8888, {0, 0, 0, 0});
  device->setRenderState(rs::CullMode, platform::cull::None);
  device->setLightState(platform::light_state::Material, 77);
  device->setTextureStageState(0, platform::stage_state::Address, platform::texture_address::Clamp);
  device->setTexture(0, texture);
  device->setTransform(platform::TransformKind::World, platform::identityMatrix());
  // The recorded draw keeps the vertices as a flat run of floats: index 2 is z, index 4 holds the
  // diffuse colour's bits, and index 7 is the v coordinate.
  const platform::LitVertex vertices[3]{{0, 0, 0.5f, 0, 0xFF00FF00, 0, 0.25f, 0.75f}, {}, {}};
  const std::uint16_t indices[] = {2, 1, 0};
  ASSERT_EQ(device->drawIndexedPrimitive(PrimitiveType::TriangleList, platform::vertex_format::Lit, vertices, 3,
                                         indices, 3, platform::draw_flag::NoClip),
            Result::Ok);
  ASSERT_EQ(device->endScene(), Result::Ok);

  const auto& calls = device->log().calls();
  ASSERT_EQ(calls.size(), 7u);
  EXPECT_EQ(calls[0].kind, DeviceCallKind::RenderState);
  EXPECT_EQ(calls[0].state, rs::CullMode);
  EXPECT_EQ(calls[0].value, platform::cull::None);
  EXPECT_EQ(calls[1].kind, DeviceCallKind::LightState);
  EXPECT_EQ(calls[2].kind, DeviceCallKind::StageState);
  EXPECT_EQ(calls[2].value, platform::texture_address::Clamp);
  EXPECT_EQ(calls[3].kind, DeviceCallKind::Texture);
  EXPECT_EQ(calls[3].value, texture->handle());
  EXPECT_EQ(calls[4].kind, DeviceCallKind::Transform);
  EXPECT_EQ(calls[6].kind, DeviceCallKind::EndScene);

  // The draw also keeps the texture and material states that were current when it ran, here the
  // texture's handle and 77.
  const platform::DeviceCall& draw = calls[5];
  EXPECT_EQ(draw.primitive, PrimitiveType::TriangleList);
  EXPECT_EQ(draw.vertexFormat, platform::vertex_format::Lit);
  EXPECT_EQ(draw.vertexCount(), 3);
  EXPECT_TRUE(draw.indexed);
  EXPECT_EQ(draw.indices, (std::vector<std::uint16_t>{2, 1, 0}));
  EXPECT_EQ(draw.flags, platform::draw_flag::NoClip);
  EXPECT_EQ(draw.texture, texture->handle());
  EXPECT_EQ(draw.material, 77u);
  EXPECT_EQ(draw.vertices[2], 0.5f);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(draw.vertices[4]), 0xFF00FF00u);
  EXPECT_EQ(draw.vertices[7], 0.75f);
  EXPECT_EQ(device->log().draws().size(), 1u);

  device->log().clear();
  EXPECT_TRUE(device->log().calls().empty());
}

TEST_F(DeviceRecord, RefusedDrawsDrawAndRecordNothing) {
  device->log().start();
  const platform::ScreenVertex corners[3] = {screen(0, 0), screen(15, 0), screen(0, 15)};
  // Index 3 names a fourth vertex where there are only three.
  const std::uint16_t beyond[] = {0, 1, 3};
  const auto screenDraw = [&](const std::uint16_t* indices, int count) {
    return device->drawIndexedPrimitive(PrimitiveType::TriangleList, platform::vertex_format::Screen, corners, 3,
                                        indices, count, 0);
  };
  EXPECT_EQ(screenDraw(beyond, 3), Result::InvalidArgument);
  EXPECT_EQ(screenDraw(nullptr, 3), Result::InvalidArgument);
  // A vertex format and a primitive type that the device rejects, then missing vertices.
  EXPECT_EQ(device->drawPrimitive(PrimitiveType::TriangleList, 0x144, corners, 3, 0), Result::InvalidArgument);
  EXPECT_EQ(device->drawPrimitive(static_cast<PrimitiveType>(9), platform::vertex_format::Screen, corners, 3, 0),
            Result::InvalidArgument);
  EXPECT_EQ(device->drawPrimitive(PrimitiveType::TriangleList, platform::vertex_format::Screen, nullptr, 3, 0),
            Result::InvalidArgument);
  // Ending the scene succeeds once; after that, a second end and any draw both fail with Failed.
  ASSERT_EQ(device->endScene(), Result::Ok);
  EXPECT_EQ(device->endScene(), Result::Failed);
  EXPECT_EQ(device->drawPrimitive(PrimitiveType::TriangleList, platform::vertex_format::Screen, corners, 3, 0),
            Result::Failed);
  // No refused call reaches the log's draws or the target, which stays black as the fixture
  // cleared it.
  EXPECT_TRUE(device->log().draws().empty());
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(colourAt(x, y), 0u);
}

TEST_F(DeviceRecord, SceneBeginCanBeRefusedAndLostOrLockedSurfacesDrawNothing) {
  ASSERT_EQ(device->endScene(), Result::Ok);
  // The injected fault refuses only the next BeginScene: the device stays out of the scene, the
  // retry succeeds, and a nested begin then fails.
  platform::injectDisplayFault(platform::DisplayCall::BeginScene, Result::Failed);
  EXPECT_EQ(device->beginScene(), Result::Failed);
  EXPECT_FALSE(device->inScene());
  ASSERT_EQ(device->beginScene(), Result::Ok);
  EXPECT_EQ(device->beginScene(), Result::Failed);

  // Each state is undone before the next is set, so every draw meets only one reason to refuse: a
  // lost target, a locked target, or a lost texture.
  target->markLost();
  EXPECT_EQ(drawRectangle(0, 0, 4, 4), Result::SurfaceLost);
  ASSERT_EQ(target->restore(), Result::Ok);
  platform::Surface::Locked locked;
  ASSERT_EQ(target->lock(locked), Result::Ok);
  EXPECT_EQ(drawRectangle(0, 0, 4, 4), Result::Busy);
  target->unlock();
  auto lostTexture = texture(2, 2, platform::formats::Xrgb8888, {0, 0, 0, 0});
  lostTexture->surface().markLost();
  device->setTexture(0, lostTexture);
  EXPECT_EQ(drawRectangle(0, 0, 4, 4), Result::SurfaceLost);
  // None of the three refused draws touched the target.
  EXPECT_EQ(colourAt(1, 1), 0u);
}

// These are the defaults of a fresh device, read before the test calls any setter.
TEST_F(DeviceRecord, StatesStartAsADeviceOfTheTimeStartsThem) {
  EXPECT_EQ(device->renderState(rs::CullMode), platform::cull::CounterClockwise);
  EXPECT_EQ(device->renderState(rs::ZEnable), 1u);  // the target has a depth buffer
  EXPECT_EQ(device->renderState(rs::ZFunction), platform::compare::LessEqual);
  EXPECT_EQ(device->renderState(rs::SourceBlend), platform::blend::One);
  EXPECT_EQ(device->renderState(rs::DestinationBlend), platform::blend::Zero);
  EXPECT_EQ(device->textureStageState(0, platform::stage_state::ColourOperation), platform::stage_operation::Modulate);
  // Stage 1 starts disabled, so by default only stage 0 applies a texture.
  EXPECT_EQ(device->textureStageState(1, platform::stage_state::ColourOperation), platform::stage_operation::Disable);
}

}  // namespace
}  // namespace device3d_test
