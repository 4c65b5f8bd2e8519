// Thrown weapons on the real engine: acceleration up to 60 units per tick, movement in steps
// of at most 3 units with the ground and target tests, the flight limit and the fade after a
// drop.
#include "game/battle/thrown_weapons.h"

#include <memory>

#include "game/battle/after_image.h"
#include "game/effects/player_hero.h"
#include "hazard_fixture.h"

namespace {

using game::CXShot;

class Shots : public hazard_test::HazardTest {
 protected:
  // A shot at the origin flying along +x.
  std::unique_ptr<CXShot> makeShot(float speed, float acceleration, QxNodeHandle ground = 0) {
    auto shot = std::make_unique<CXShot>("_E311W.MCB");
    shot->Load(static_cast<game::CSociety*>(nullptr), ground);
    static constexpr float kStart[3] = {0, 0, 0};
    static constexpr float kAlongX[3] = {1, 0, 0};
    static constexpr float kUp[3] = {0, 0, 1};
    shot->SetPlacement(kStart, kAlongX, kUp);
    shot->SetSpeed(speed, acceleration);
    return shot;
  }
  // A box node of that size at that place.
  static QxNodeHandle box(float x, float y, float z, std::array<float, 3> size) {
    const QxNodeHandle node = QxBoxCreate(0, size.data());
    QxNodeTranslate(node, x, y, z, 0);
    return node;
  }
};

TEST_F(Shots, AcceleratesUntilSixtyUnitsPerTick) {
  auto shot = makeShot(6.0f, 0.3f);
  ASSERT_NE(shot->Weapon(), nullptr);
  shot->Update(1);
  EXPECT_NEAR(shot->Position()[0], 6.3f, 1e-4f);
  EXPECT_NEAR(shot->Speed(), 6.3f, 1e-5f);
  shot->Update(2);  // 6.6 and 6.9
  EXPECT_NEAR(shot->Position()[0], 6.3f + 6.6f + 6.9f, 1e-3f);

  auto fast = makeShot(60.0f, 0.5f);
  fast->Update(3);
  EXPECT_FLOAT_EQ(fast->Speed(), 60.0f);
  EXPECT_NEAR(fast->Position()[0], 180.0f, 1e-2f);
}

TEST_F(Shots, MovesInStepsOfThreeAndStopsAtTheFirstContact) {
  // The weapon's box reaches 4 units ahead of it: a single 6.3 move would carry it past the
  // slab's near side, steps of 3 stop it at the first touch.
  const QxNodeHandle slab = box(5.5f, 0, 0, {0.4f, 20, 20});
  auto shot = makeShot(6.0f, 0.3f);
  shot->targetNode = slab;
  shot->Update(1);
  EXPECT_TRUE(shot->HasHit());
  EXPECT_NEAR(shot->Position()[0], 3.0f, 1e-4f);

  auto grounded = makeShot(6.0f, 0.3f, slab);
  grounded->Update(1);
  EXPECT_FALSE(grounded->FlightTimer().Running());
  EXPECT_NEAR(grounded->Position()[0], 3.0f, 1e-4f);
}

TEST_F(Shots, TheSlowDownDivisorShortensTheFlight) {
  auto shot = makeShot(6.0f, 0.0f);
  shot->SetFrameDivisor(4);
  shot->Update(1);
  EXPECT_NEAR(shot->Position()[0], 1.5f, 1e-4f);
}

TEST_F(Shots, TouchingTheGroundDropsTheShotWhichFadesAndFinishesAfterThirtyTicks) {
  const QxNodeHandle ground = box(10.0f, 0, 0, {2, 20, 20});
  auto shot = makeShot(3.0f, 0.0f, ground);
  shot->Update(1);
  EXPECT_TRUE(shot->FlightTimer().Running());
  shot->Update(1);  // at x = 6 the box's front reaches the ground at 9
  EXPECT_FALSE(shot->FlightTimer().Running());
  EXPECT_EQ(shot->Weapon()->FadeMode(), 2);
  EXPECT_EQ(shot->FadeTimer().Remaining(), 30);
  EXPECT_NEAR(shot->Position()[0], 6.0f, 1e-4f);
  for (int t = 0; t < 29; ++t) shot->Update(1);
  EXPECT_FALSE(shot->IsFinished());
  shot->Update(1);
  EXPECT_TRUE(shot->IsFinished());
  EXPECT_NEAR(shot->Position()[0], 6.0f, 1e-4f);
  EXPECT_FALSE(shot->HasHit());
}

TEST_F(Shots, IsDroppedAfter1800TicksWithoutContact) {
  auto shot = makeShot(0.0f, 0.0f);
  shot->Update(1799);
  EXPECT_TRUE(shot->FlightTimer().Running());
  shot->Update(1);
  EXPECT_FALSE(shot->FlightTimer().Running());
  EXPECT_TRUE(shot->FadeTimer().Running());
  EXPECT_EQ(shot->FadeTimer().Remaining(), 30);
}

TEST_F(Shots, OnlyShotsFasterThanTenLeaveATrailWhichFadesAndGoesWithTheShot) {
  game::CAfterImage::Release();  // a fresh trail counts from 0
  EXPECT_EQ(makeShot(10.0f, 0.0f)->TrailOn(), 0);
  EXPECT_EQ(game::CAfterImage::Instance()->Source(), nullptr);
  {
    auto shot = makeShot(10.5f, 0.0f);
    EXPECT_EQ(shot->TrailOn(), 1);
    game::CAfterImage* trail = game::CAfterImage::Instance();
    EXPECT_EQ(trail->Source(), shot->Weapon());
    for (int t = 0; t < 3; ++t) shot->Update(1);
    EXPECT_TRUE(trail->Images().empty());
    shot->Update(1);  // an image every 4 ticks, 16 ticks long
    ASSERT_EQ(trail->Images().size(), 1u);
    EXPECT_EQ(trail->Images()[0].remaining, 15);
  }
  EXPECT_EQ(game::CAfterImage::Instance()->Source(), nullptr);
  EXPECT_TRUE(game::CAfterImage::Instance()->Images().empty());
  game::CAfterImage::Release();
}

TEST_F(Shots, TheHitBoxFollowsTheWeaponAndLeavesNothingBehind) {
  {
    auto shot = makeShot(6.0f, 0.0f);
    ASSERT_NE(shot->HitBox(), 0u);
    EXPECT_EQ(creature_test::nodeOf(shot->HitBox())->visible, 0);
    shot->SetBoxVisible(1);
    EXPECT_EQ(creature_test::nodeOf(shot->HitBox())->visible, 1);
    shot->Update(2);
    std::array<float, 24> weapon{}, hitBox{};
    QxNodeGetWorldBox(shot->Weapon()->BaseNode(), nullptr, weapon.data(), nullptr);
    QxNodeGetWorldBox(shot->HitBox(), nullptr, hitBox.data(), nullptr);
    for (int i = 0; i < 24; ++i) EXPECT_NEAR(hitBox[i], weapon[i], 1e-3f) << i;
    EXPECT_NEAR(shot->Position()[0], 12.0f, 1e-4f);
  }
  expectNothingLeft();
}

}  // namespace
