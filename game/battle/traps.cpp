#include "game/battle/traps.h"

#include <algorithm>

#include "engine/assets/qx_models.h"
#include "game/battle/battle_system.h"
#include "game/battle/hero_fighter.h"
#include "game/battle/thrown_weapons.h"
#include "game/effects/player_hero.h"
#include "library/kroapi.h"
#include "platform/random.h"

namespace game {

namespace {

constexpr char kTrapWeaponModel[] = "_E311W.MCB";
constexpr int kTrapRestTicks = 30;

}  // namespace

CXPDummyBox::CXPDummyBox() {
  node_ = QxModelLoad(0, ".\\model\\HOUN");
  SetVisible(1);
}

CXPDummyBox::~CXPDummyBox() {
  if (node_) QxNodeDestroy(node_);
}

void CXPDummyBox::Place(const float* position, const float* direction) {
  QxNodeMatrixFromPlacement(node_, position, direction, nullptr);
}

void CXPDummyBox::SetVisible(int visible) {
  visible_ = visible;
  QxNodeSetVisible(node_, visible);
}

bool CXPCellManager::Contains(const CXPCell* cell, int* index) const {
  const auto found =
      std::find_if(cells_.begin(), cells_.end(), [cell](const std::unique_ptr<CXPCell>& held) { return held.get() == cell; });
  if (found == cells_.end()) return false;
  if (index) *index = static_cast<int>(found - cells_.begin());
  return true;
}

void CXPCellManager::Add(std::unique_ptr<CXPCell> cell) {
  if (!cell || Contains(cell.get())) {
    cell.release();  // already held: the manager keeps the one it owns
    return;
  }
  cells_.push_back(std::move(cell));
}

CXPCell* CXPCellManager::At(int n) const { return n >= 1 && n <= Count() ? cells_[n - 1].get() : nullptr; }

void CXPCellManager::TickAll(int ticks) {
  for (const auto& cell : cells_) cell->Tick(ticks);
}

CXPTrap::CXPTrap() : damage_(60 + 20 * (platform::rand() % 3)) {}

CXPTrap::~CXPTrap() = default;

void CXPTrap::SetPosition(const float* position, const float* direction) {
  std::copy(position, position + 3, position_.begin());
  if (!marker_) marker_ = std::make_unique<CXPDummyBox>();
  marker_->Place(position, direction);
}

void CXPTrap::SetOwner(CBattleSys* battle) {
  if (battle) owner_ = battle;
}

void CXPTrap::SetVisible(int visible) {
  if (marker_) marker_->SetVisible(visible);
}

void CXPTrap::Fire() {
  if (!owner_) return;
  auto shot = std::make_unique<CXShot>(kTrapWeaponModel);
  shot->Load(owner_);
  shot->damage = damage_;
  const CFMaster* hero = owner_->Hero();
  if (!hero || !hero->Creature()) return;
  // Aimed at a limb: left arm, right arm, left shin or right shin.
  float hitPoints[CGrenholt::kHitPointFloats] = {};
  hero->Creature()->GetHitPoints(hitPoints, 0xFFFF);
  const float* aim = hitPoints + 3 * (2 + platform::rand() % 4);
  float direction[3] = {};
  ::vkt::NormalizeVector(position_.data(), aim, direction);
  static constexpr float kTrapShotUp[3] = {0.0f, 0.0f, 1.0f};
  shot->SetPlacement(position_.data(), direction, kTrapShotUp);
  const float speed = 2.0f * static_cast<float>(5 - platform::rand() % 3);
  const float acceleration = 0.1f * static_cast<float>(5 - platform::rand() % 3);
  shot->SetSpeed(speed, acceleration);
  shot->SetFrameDivisor(1);
  owner_->AddShot(std::move(shot));
  timer_.Set(kTrapRestTicks, 1);
  timer_.Start();
}

TrapLevelSettings TrapLevel(int level) {
  const int clamped = std::clamp(level, 0, 10);
  if (clamped == 0) return {0, 0};
  if (clamped == 1) return {60, 3};
  return {90 + 30 * (clamped - 2), 3};
}

void CXPTrapManager::Configure(int period, int interval, int step) {
  escalationPeriod_ = period;
  escalationTimer_.Set(period, 1);
  escalationTimer_.Start();
  fireInterval_ = std::max(interval, kMinFireInterval);
  fireTimer_.Set(fireInterval_, 1);
  fireTimer_.Start();
  step_ = step;
}

void CXPTrapManager::Update(int ticks) {
  TickAll(ticks);
  escalationTimer_.Tick(ticks);
  if (escalationTimer_.IsDone()) {
    escalationTimer_.Set(escalationPeriod_, 1);
    escalationTimer_.Start();
    ++escalationCount_;
    fireInterval_ = std::max(fireInterval_ - step_, kMinFireInterval);
  }
  fireTimer_.Tick(ticks);
  if (fireTimer_.IsDone()) {
    if (const int count = Count(); count > 0) {
      At(platform::rand() % count + 1)->Fire();
      ++throwCount_;
    }
    fireTimer_.Set(fireInterval_, 1);
    fireTimer_.Start();
  }
}

CXPTrapManager::CXPTrapManager(CBattleSys* battle, int level, int period, const float* points, int count) {
  static constexpr float kTrapAimPoint[3] = {0.0f, 0.0f, 0.0f};
  for (int i = 0; points && i < count; ++i) {
    const float* point = points + 3 * i;
    auto trap = std::make_unique<CXPTrap>();
    float direction[3] = {};
    ::vkt::NormalizeVector(point, kTrapAimPoint, direction);
    trap->SetPosition(point, direction);
    trap->SetOwner(battle);
    trap->SetVisible(0);
    Add(std::move(trap));
  }
  const TrapLevelSettings settings = TrapLevel(level);
  Configure(period / 10, settings.interval, settings.step);
}

}  // namespace game
