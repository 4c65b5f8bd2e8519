// The loading animation's second thread steps a sprite's frames, draws every sprite and
// presents, while the main thread builds, changes and destroys sprites.
#include <atomic>
#include <chrono>
#include <thread>

#include "sprite_test_support.h"

namespace {

using sprite_test::kBlue;
using sprite_test::kGreen;
using sprite_test::kRed;

class SpriteThreads : public sprite_test::SpriteTest {};

TEST_F(SpriteThreads, ASecondThreadDrawsAndPresentsWhileTheMainThreadChangesSprites) {
  const QxSpriteHandle loading = blankSprite(16, 16, kRed, 4, 1);
  QxSpriteSetAnchor(loading, 0, 0, 10);
  QxWorldCreateInterfaceBuffer();
  g_world->compositionSwitch = 0;  // presentation composes the interface buffer too

  std::atomic<bool> stop{false};
  std::atomic<int> frames{0}, failures{0};
  std::thread animation([&] {
    for (int frame = 0; !stop.load() || frame < 20; ++frame) {
      const int column = frame % 4;
      QxSpriteSetFrame(loading, nullptr, &column, nullptr);
      QxSpriteDrawAll(0, 1);
      if (QxWorldPresent() != 0) failures.fetch_add(1);
      frames.fetch_add(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));  // as the real one waits between frames
    }
  });

  std::vector<QxSpriteHandle> live;
  for (int round = 0; round < 300; ++round) {
    const QxSpriteHandle sprite = blankSprite(8, 8, round % 2 ? kGreen : kBlue);
    ASSERT_NE(sprite, 0u);
    QxSpriteSetPosition(sprite, round % 600, round % 400);
    QxSpriteSetAlpha(sprite, round % 3 ? 1.0f : 0.5f);
    if (!live.empty()) QxSpriteSetParent(sprite, live[static_cast<std::size_t>(round) % live.size()]);
    QxSpriteSetAnchor(sprite, round % 5, 0, round % 7);
    QxSpriteSetColorKey(sprite, 0, 0, 0, round % 2);
    QxSpriteFrameFill(sprite, 0, 248, 248, 0);
    live.push_back(round % 4 == 0 ? QxSpriteClone(sprite) : sprite);
    if (live.size() > 40) {
      QxSpriteDestroy(live.front());
      live.erase(live.begin());
    }
  }
  stop = true;
  animation.join();

  EXPECT_GE(frames.load(), 20);
  EXPECT_EQ(failures.load(), 0);
  // The draw list still holds every live sprite exactly once.
  QxSpriteDrawAll(0, 1);
  std::size_t listed = 0;
  for (const QxSpriteDesc* sprite = g_sprites.first; sprite; sprite = sprite->next) ++listed;
  std::size_t tabled = 0;
  for (const auto& entry : g_sprites.table) tabled += entry != nullptr;
  EXPECT_EQ(listed, tabled);
}

}  // namespace
