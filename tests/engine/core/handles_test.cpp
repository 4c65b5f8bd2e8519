/*
 * Checks how handles map to pooled records. The top byte of a handle names the kind and the low
 * bits the slot, so 0x020013FF is node slot 5119. Each lookup gives null for a wrong kind, a slot
 * past the pool or an empty slot. Records go straight into the global pools through place, and
 * session shutdown is expected to empty those pools. Handle zero has its own meaning for nodes and
 * viewports. A final test calls operations with no engine to see each one's failure value.
 */
#include <gtest/gtest.h>

#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/viewport.h"
#include "engine/scene/frame_chain.h"
#include "engine/scene/terrain.h"
#include "engine/scene/node.h"
#include "engine_session.h"

using testing_support::EngineSession;

namespace {

// Puts a record into a pool slot the way a creating operation does.
template <typename Pool, typename Record>
Record* place(Pool& pool, int slot, Record* record) {
  // The record carries its own slot index, as a created one would, before the pool stores the
  // pointer.
  record->slot = slot;
  pool.put(slot, record);
  return record;
}

TEST(Handles, KindKeepsOnlyTheTopByte) {
  // Everything below the top byte is masked off, so 0x02001234 keeps only 0x02000000.
  EXPECT_EQ(QxHandleKind(0x02001234u), 0x02000000u);
  EXPECT_EQ(QxHandleKind(0x10000005u), 0x10000000u);
  EXPECT_EQ(QxHandleKind(0u), 0u);
}

TEST(Handles, LookupsCheckKindAndPoolSize) {
  EngineSession engine;
  ASSERT_TRUE(engine.started);
  // Each record sits in the last slot of its pool, so one slot more tests the bound: 0x13FF is
  // 5119, and 0x1400 is past the node pool.
  place(g_nodes, 5119, new QxNode);
  place(g_materials, 3, new QxMaterial);
  place(g_terrains, 23, new QxTerrain);
  place(g_models, 255, new QxModelObject);
  place(g_attachModels, 255, new QxAttachModel);
  place(g_frameChains, 2047, new QxFrameChain);

  struct Case {
    const char* what;
    bool found;
    bool expected;
  };
  // Each lookup runs while the array is built. The loop below only compares the results and names
  // the failing case by its text.
  const Case cases[] = {
      {"last node slot", QxNodeLookup(0x020013FF) != nullptr, true},
      {"node slot past the pool", QxNodeLookup(0x02001400) != nullptr, false},
      {"empty node slot", QxNodeLookup(0x02000001) != nullptr, false},
      {"material handle as node", QxNodeLookup(0x03000003) != nullptr, false},
      {"material", QxMaterialLookup(0x03000003) != nullptr, true},
      {"node handle as material", QxMaterialLookup(0x020013FF) != nullptr, false},
      {"last terrain", QxTerrainLookup(0x06000017) != nullptr, true},
      {"terrain past the pool", QxTerrainLookup(0x06000018) != nullptr, false},
      {"last model", QxModelLookup(0x050000FF) != nullptr, true},
      {"model past the pool", QxModelLookup(0x05000100) != nullptr, false},
      {"attach model", QxAttachModelLookup(0x110000FF) != nullptr, true},
      {"model handle as attach model", QxAttachModelLookup(0x050000FF) != nullptr, false},
      {"last frame chain", QxFrameChainLookup(0x010007FF) != nullptr, true},
      {"frame chain past the pool", QxFrameChainLookup(0x01000800) != nullptr, false},
      {"frame chain 0", QxFrameChainLookup(0) != nullptr, false},
      {"material 0", QxMaterialLookup(0) != nullptr, false},
      {"viewport past the pool", QxViewportLookup(0x04000010) != nullptr, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.found, c.expected) << c.what;
}

// Node handle 0 resolves to g_nodeUnderConstruction, and to null when none is set. The pointer is
// cleared before the stack node goes out of scope.
TEST(Handles, NodeZeroIsTheNodeUnderConstruction) {
  EngineSession engine;
  EXPECT_EQ(QxNodeLookup(0), nullptr);
  QxNode building;
  g_nodeUnderConstruction = &building;
  EXPECT_EQ(QxNodeLookup(0), &building);
  g_nodeUnderConstruction = nullptr;
}

// Viewport handle 0 resolves to the world's current viewport. After the session ends and g_world
// is null, it resolves to null.
TEST(Handles, ViewportZeroIsTheCurrentViewport) {
  {
    EngineSession engine;
    auto* viewport = place(g_viewports, 2, new QxViewport);
    g_world->currentViewport = viewport;
    EXPECT_EQ(QxViewportLookup(0), viewport);
    EXPECT_EQ(QxViewportLookup(0x04000002), viewport);
  }
  EXPECT_EQ(g_world, nullptr);
  EXPECT_EQ(QxViewportLookup(0), nullptr);
}

// Field of view needs a camera-typed node with a camera payload. The node typed 3, the camera
// without payload and empty slot 10 all give -1.
TEST(Handles, CameraQueriesNeedACameraNodeWithPayload) {
  EngineSession engine;
  auto* camera = place(g_nodes, 7, new QxNode);
  camera->type = QX_NODE_CAMERA;
  auto lens = std::make_shared<QxCameraPayload>();
  lens->fieldOfView = 0.8f;
  camera->payload = lens;
  auto* light = place(g_nodes, 8, new QxNode);
  light->type = 3;
  auto* bare = place(g_nodes, 9, new QxNode);
  bare->type = QX_NODE_CAMERA;

  EXPECT_FLOAT_EQ(QxCameraGetFieldOfView(0x02000007), 0.8f);
  EXPECT_FLOAT_EQ(QxCameraGetFieldOfView(0x02000008), -1.0f);
  EXPECT_FLOAT_EQ(QxCameraGetFieldOfView(0x02000009), -1.0f);
  EXPECT_FLOAT_EQ(QxCameraGetFieldOfView(0x0200000A), -1.0f);

  auto* viewport = place(g_viewports, 5, new QxViewport);
  EXPECT_EQ(QxViewportGetCamera(0x04000005), 0u);
  viewport->camera = camera;
  EXPECT_EQ(QxViewportGetCamera(0x04000005), 0x02000007u);
  // The session's own current viewport has no camera here, so the current-camera query gives 0
  // until the world points at the viewport holding one.
  EXPECT_EQ(QxViewportGetCurrentCamera(), 0u);
  QxViewport* const defaultViewport = g_world->currentViewport;
  g_world->currentViewport = viewport;
  EXPECT_EQ(QxViewportGetCurrentCamera(), 0x02000007u);
  // Put back so the world's current viewport is again the one the session set up.
  g_world->currentViewport = defaultViewport;
}

TEST(Handles, NodeMaterialIsTaggedOrZero) {
  EngineSession engine;
  auto* node = place(g_nodes, 1, new QxNode);
  node->type = QX_NODE_BILLBOARD;
  auto billboard = std::make_shared<QxBillboardPayload>();
  node->payload = billboard;
  // Material index 0 reads as no material and returns 0. Index 12 comes back tagged with the
  // material kind as 0x0300000C.
  EXPECT_EQ(QxNodeGetMaterial(0x02000001), 0u);
  billboard->material = 12;
  EXPECT_EQ(QxNodeGetMaterial(0x02000001), 0x0300000Cu);
}

// The session ends at the closing brace. After that, every pool must report no live records and
// slot 4 must be empty.
TEST(Handles, ShutdownDestroysEveryPooledRecord) {
  {
    EngineSession engine;
    place(g_nodes, 4, new QxNode);
    place(g_materials, 5, new QxMaterial);
    place(g_terrains, 6, new QxTerrain);
    place(g_viewports, 3, new QxViewport);
  }
  EXPECT_EQ(g_nodes.live, 0);
  EXPECT_EQ(g_materials.live, 0);
  EXPECT_EQ(g_terrains.live, 0);
  EXPECT_EQ(g_viewports.live, 0);
  EXPECT_EQ(g_nodes.at(4), nullptr);
}

// Runs with no session. Each call must return its failure value, and quitting must read 1. Setters
// and shutdown must leave g_world null.
TEST(NotReady, EveryOperationReturnsItsFailureValue) {
  ASSERT_EQ(QxEngineIsReady(), 0);
  EXPECT_EQ(QxKeyBind('A', nullptr, 0), 0);
  EXPECT_EQ(QxKeyIsDown('A'), 0);
  EXPECT_EQ(QxEngineIsQuitting(), 1);
  EXPECT_FLOAT_EQ(QxCameraGetFieldOfView(0x02000000), -1.0f);
  EXPECT_EQ(QxNodeGetMaterial(0x02000000), 0u);
  EXPECT_EQ(QxViewportGetCamera(0), 0u);
  EXPECT_EQ(QxWorldCreate("x", 0, 0, 640, 480), nullptr);
  QxEngineSetActive(1);
  QxTimerSet(0, 30.0f, [](int) {}, 0);
  QxEngineShutdown(1);  // touches nothing
  EXPECT_EQ(QxEngineIsReady(), 0);
  EXPECT_EQ(g_world, nullptr);
}

}  // namespace
