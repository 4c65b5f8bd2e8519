// The after-image trail on the real engine: when copies appear, how they fade and when they
// go, with a hero model from the project's writers as the source.
#include "game/battle/after_image.h"

#include <memory>
#include <vector>

#include "game/components/creature_fixture.h"
#include "game/components/mcb_sample.h"
#include "game/effects/player_hero.h"
#include "tools/formats/mcb_writer.h"

namespace {

using game::CAfterImage;
using game::CGrenholt;

class AfterImageTrail : public creature_test::CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    write("creature/walker.MCB", formats::mcbBinary(mcb_sample::walker()));
    source = std::make_unique<CGrenholt>("walker.MCB", 1, "creature");
    trail = CAfterImage::Instance();
    trail->SetSource(source.get());
    trail->SetInterval(4);
    trail->SetLifetime(16);
  }
  void TearDown() override {
    CAfterImage::Release();
    source.reset();
    expectNothingLeft();
    CreatureTest::TearDown();
  }
  static float opacityOf(const CAfterImage::Image& image) {
    return creature_test::nodeOf(image.copy->RigidNodes().front())->options.opacity;
  }

  std::unique_ptr<CGrenholt> source;
  CAfterImage* trail = nullptr;
};

TEST_F(AfterImageTrail, AnImageEveryIntervalFadesByItsRemainingLifetimeAndGoesOnItsLastTick) {
  ASSERT_FALSE(source->RigidNodes().empty());
  std::vector<int> alive;
  for (int tick = 1; tick <= 8; ++tick) alive.push_back(trail->Update(1));
  EXPECT_EQ(alive, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2}));
  const CAfterImage::Image& first = trail->Images().front();
  EXPECT_EQ(first.copy->ShadowOn(), 0);
  // The first image was made on tick 4 and has lived five ticks.
  EXPECT_NEAR(opacityOf(first), 11.0f / 16.0f, 1e-5f);

  trail->SetSource(nullptr);
  trail->Clear();
  trail->SetSource(source.get());
  trail->SetInterval(100);
  trail->SpawnImage();
  ASSERT_EQ(trail->Update(1), 1);
  EXPECT_NEAR(opacityOf(trail->Images().front()), 15.0f / 16.0f, 1e-5f);
  for (int tick = 2; tick <= 15; ++tick) trail->Update(1);
  ASSERT_EQ(trail->Images().size(), 1u);
  EXPECT_NEAR(opacityOf(trail->Images().front()), 1.0f / 16.0f, 1e-5f);
  EXPECT_EQ(trail->Update(1), 0);
}

TEST_F(AfterImageTrail, WithoutASourceTheOldImagesFadeOutAndTheCountRestarts) {
  for (int tick = 1; tick <= 7; ++tick) trail->Update(1);
  ASSERT_EQ(trail->Images().size(), 1u);
  trail->SetSource(nullptr);
  int lastAlive = 1;
  int ticks = 0;
  while (lastAlive > 0 && ticks < 40) {
    lastAlive = trail->Update(1);
    ++ticks;
  }
  EXPECT_EQ(ticks, 12);  // its sixteenth tick of life
  // The count of ticks since the last image started again: a new source waits a whole interval.
  trail->SetSource(source.get());
  EXPECT_EQ(trail->Update(3), 0);
  EXPECT_EQ(trail->Update(1), 1);
}

TEST_F(AfterImageTrail, AnImageTooFaintToSeeGoesAtTheNextUpdate) {
  trail->SetInterval(1000);
  trail->SetLifetime(100);
  trail->SpawnImage();
  EXPECT_EQ(trail->Update(97), 1);  // 3/100 is still shown
  EXPECT_EQ(trail->Update(1), 1);   // 2/100 is shown once more, then marked spent
  EXPECT_EQ(trail->Images().front().remaining, 0);
  EXPECT_EQ(trail->Update(0), 0);
}

TEST_F(AfterImageTrail, ANegativeLifetimeMakesNoCopy) {
  trail->SetLifetime(-1);
  trail->SpawnImage();
  EXPECT_TRUE(trail->Images().empty());
  trail->SetLifetime(0);
  trail->SpawnImage();
  ASSERT_EQ(trail->Images().size(), 1u);
  EXPECT_EQ(trail->Update(0), 0);
}

}  // namespace
