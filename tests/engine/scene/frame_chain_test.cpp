/*
 * Destroying a frame chain empties every viewport overlay slot that points at it and leaves slots
 * showing other chains untouched. Destroying an already-freed handle or 0 does nothing.
 */
#include <gtest/gtest.h>

#include "engine/render/viewport.h"
#include "engine/scene/frame_chain.h"
#include "scene_fixture.h"

namespace {

using scene_test::Scene;

TEST_F(Scene, DestroyingAFrameChainEmptiesTheOverlaysShowingIt) {
  const QxHandle shown = QxFrameChainAdd({QxFrame{2, 1, {1, 2, 3, 4}, {7, 8}}, QxFrame{}});
  const QxHandle kept = QxFrameChainAdd({QxFrame{}});
  ASSERT_NE(shown, 0u);
  // The handle's top byte carries the frame-chain kind.
  EXPECT_EQ(shown & 0xFF000000u, kQxKindFrameChain);
  QxFrameChain* shownChain = QxFrameChainLookup(shown);
  QxFrameChain* keptChain = QxFrameChainLookup(kept);
  QxViewport* viewport = QxViewportLookup(QxViewportCreate(0, 0, 320, 240));
  ASSERT_NE(viewport, nullptr);
  viewport->overlays[0].frame = shownChain;
  viewport->overlays[5].frame = keptChain;
  // Slots 0 and 11 both show the chain to be destroyed, so one destroy must clear more than a
  // single slot.
  viewport->overlays[11].frame = shownChain;

  QxFrameChainDestroy(shown);
  EXPECT_EQ(QxFrameChainLookup(shown), nullptr);
  EXPECT_EQ(viewport->overlays[0].frame, nullptr);
  EXPECT_EQ(viewport->overlays[11].frame, nullptr);
  EXPECT_EQ(viewport->overlays[5].frame, keptChain);
  QxFrameChainDestroy(shown);  // gone: nothing happens
  QxFrameChainDestroy(0);
}

}  // namespace
