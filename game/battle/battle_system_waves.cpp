// The battle system's waves: spawning up to five enemies at a time, the first wave on a ring of
// start points around the scene's origin, later waves along the floor's outline away from the
// hero, and the end marks of the enemies of a finished wave.
#include <cmath>

#include "game/battle/arena_edges.h"
#include "game/battle/battle_script.h"
#include "game/battle/battle_system.h"
#include "game/battle/enemy_behaviours.h"
#include "game/battle/enemy_fighter.h"
#include "game/battle/hero_fighter.h"
#include "game/components/engine_helpers.h"
#include "game/effects/player_hero.h"
#include "game/world/scene_file.h"
#include "platform/random.h"

namespace game {
namespace {

using WavePoint = std::array<float, 3>;

// With steps of 5 degrees, 90 steps cover 450 degrees, so the last 18 steps revisit the angles of
// the first 18 with a fresh random distance.
constexpr int kStartRingSteps = 90;
constexpr double kStartRingStep = 0.0872664626;  // 5 degrees
constexpr float kStartRingBase = 150.0f;
constexpr float kStartRingSpread = 10.0f;
// The ring distance is kStartRingBase plus kStartRingSpread times rand() % kStartRingChoices, so
// 150 to 250 in steps of 10; for example, a draw of 4 gives 190.
constexpr int kStartRingChoices = 11;
// Candidates closer than this to each placed point are removed for good, so every randomly picked
// point keeps this gap from every point placed before it.
constexpr float kStartPointMinGap = 60.0f;
constexpr float kLaterWaveKeepAway = 100.0f;
constexpr float kLaterWaveSpacing = 50.0f;
constexpr float kLaterWaveInset = 100.0f;
constexpr float kWaveFadeInSpeed = 0.02f;

float WavePointDistance(const WavePoint& a, const WavePoint& b) {
  const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Faces the point toward the scene origin, level on the ground plane; a point at the origin gives
// a zero direction, which PlaceEnemies replaces with its default facing.
WavePoint FacingOrigin(const WavePoint& point) { return {-point[0], -point[1], 0.0f}; }

}  // namespace

// Loads into a temporary, so a failed load leaves the slot and enemyCount as they were; successes
// fill slots 0, 1, 2 and so on in order.
int CBattleSys::CreateEnemy(int slot, int id) {
  auto enemy = std::make_unique<CFEnemy>();
  if (!enemy->Load(this, id)) return 0;
  enemies[static_cast<std::size_t>(slot)] = std::move(enemy);
  ++enemyCount;
  return 1;
}

void CBattleSys::SpawnWave(int first) {
  enemyCount = 0;
  // For example, with seven entries and the cursor at 0, this wave takes five entries and leaves
  // the cursor at 5, and the next wave takes the other two; an erase moves the next entry under
  // the cursor without advancing it.
  while (enemyCursor < enemyList.size() && enemyCount < kMaxEnemies) {
    // A half-built enemy could never fall and would hold the battle for ever: one that cannot
    // be loaded leaves the list, so it is neither fought nor reckoned in the result.
    if (CreateEnemy(enemyCount, enemyList[enemyCursor].id)) {
      ++enemyCursor;
    } else {
      enemyList.erase(enemyList.begin() + static_cast<std::ptrdiff_t>(enemyCursor));
    }
  }
  if (enemyCount == 0) return;
  if (first) {
    // A limit of -1 means there is no scripted point, and the first enemy then draws from the ring
    // like the others.
    const int value = LookupLimit(enemies[0]->ModelNumber(), kLimitFirstPoint);
    PlaceFirstWave(value != -1 ? &value : nullptr);
    return;
  }
  std::array<WavePoint, kMaxEnemies> points{}, directions{};
  PlaceAlongOutline(0, points, directions);
  PlaceEnemies(points, directions);
  // Only later waves get the fade sequence (mode 0, then mode 1 at kWaveFadeInSpeed); the first
  // wave appears without it.
  for (int i = 0; i < enemyCount; ++i) {
    CGrenholt* model = enemies[static_cast<std::size_t>(i)]->Creature();
    if (!model) continue;
    model->SetFadeMode(0, 0.0f);
    model->SetFadeMode(1, kWaveFadeInSpeed);
  }
}

// Only entries from `first` up to enemyCount - 1 are written; without arena edges, or with nothing
// left to place, they keep their zero values, and the hero position defaults to the origin.
void CBattleSys::PlaceAlongOutline(int first, std::array<WavePoint, kMaxEnemies>& points,
                                   std::array<WavePoint, kMaxEnemies>& directions) {
  const int count = enemyCount - first;
  if (count <= 0 || !arenaEdges) return;
  float heroPosition[3] = {0.0f, 0.0f, 0.0f};
  if (hero && hero->ModelNode()) QxNodeGetWorldFrame(hero->ModelNode(), heroPosition, nullptr, nullptr);
  std::array<WavePoint, kMaxEnemies> found{}, foundDirections{};
  arenaEdges->FindSpawnPoints(heroPosition, kLaterWaveKeepAway, kLaterWaveSpacing, kLaterWaveInset, count, found,
                              foundDirections);
  for (int i = 0; i < count; ++i) {
    points[static_cast<std::size_t>(first + i)] = found[static_cast<std::size_t>(i)];
    directions[static_cast<std::size_t>(first + i)] = foundDirections[static_cast<std::size_t>(i)];
  }
}

// Probes each ring point by moving the hero's own model there and snapping it to the ground; a
// candidate is kept only when the snap returns -3. The hero is then put back from the saved frame,
// because the probing leaves it at the last ring point.
std::vector<WavePoint> CBattleSys::CollectStartPoints() {
  std::vector<WavePoint> candidates;
  const QxNodeHandle node = hero ? hero->ModelNode() : 0;
  if (!node || !scene || !scene->World()) return candidates;
  float kept[3], keptForward[3], keptUp[3];
  QxNodeGetWorldFrame(node, kept, keptForward, keptUp);
  for (int i = 0; i < kStartRingSteps; ++i) {
    const double angle = i * kStartRingStep;
    const float distance = kStartRingBase + kStartRingSpread * static_cast<float>(platform::rand() % kStartRingChoices);
    const WavePoint candidate = {distance * static_cast<float>(std::sin(angle)),
                                 distance * static_cast<float>(std::cos(angle)), 0.0f};
    // Each probe faces from the candidate toward the hero's saved position.
    const float toward[3] = {kept[0] - candidate[0], kept[1] - candidate[1], kept[2] - candidate[2]};
    QxNodeMatrixFromPlacement(node, candidate.data(), toward, nullptr);
    if (QxNodeSnapToTerrain(node, scene->World()->Terrain(), 0.0f, 0) == -3) candidates.push_back(candidate);
  }
  PlaceHero(kept, keptForward, keptUp);
  return candidates;
}

void CBattleSys::PlaceFirstWave(const int* scriptedValue) {
  std::vector<WavePoint> candidates = CollectStartPoints();
  // Too few candidates only warns the player; the shortfall is placed along the outline.
  if (static_cast<int>(candidates.size()) < enemyCount) ShowMessageBox(kSceneMessage);
  std::array<WavePoint, kMaxEnemies> points{}, directions{};
  int placed = 0;
  for (; placed < enemyCount; ++placed) {
    const auto slot = static_cast<std::size_t>(placed);
    if (placed == 0 && scriptedValue) {
      const auto value = static_cast<std::uint32_t>(*scriptedValue);
      // The scripted value packs x in its high 16 bits and y in its low 16 bits, so 0x00640032
      // gives (100, 50); both coordinates are therefore between 0 and 65535.
      points[0] = {static_cast<float>(value >> 16), static_cast<float>(value & 0xFFFF), 0.0f};
      directions[0] = FacingOrigin(points[0]);
      continue;
    }
    if (placed > 0) {
      const WavePoint previous = points[slot - 1];
      std::erase_if(candidates,
                    [&previous](const WavePoint& c) { return WavePointDistance(c, previous) < kStartPointMinGap; });
    }
    // With no candidate left, the rest of the wave goes along the floor's outline.
    if (candidates.empty()) break;
    // Erasing the pick keeps two enemies from sharing a point.
    const auto pick = static_cast<std::size_t>(platform::rand()) % candidates.size();
    points[slot] = candidates[pick];
    directions[slot] = FacingOrigin(points[slot]);
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  // When the loop finishes, placed equals enemyCount and this call returns at once.
  PlaceAlongOutline(placed, points, directions);
  PlaceEnemies(points, directions);
}

void CBattleSys::PlaceEnemies(const std::array<WavePoint, kMaxEnemies>& points,
                              const std::array<WavePoint, kMaxEnemies>& directions) {
  if (!scene || !scene->World()) return;
  for (int i = 0; i < enemyCount; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    const QxNodeHandle node = enemies[slot] ? enemies[slot]->ModelNode() : 0;
    if (!node) continue;
    const WavePoint& direction = directions[slot];
    const bool hasDirection = direction[0] != 0.0f || direction[1] != 0.0f || direction[2] != 0.0f;
    static constexpr float kWaveDefaultFacing[3] = {0.0f, -1.0f, 0.0f};
    QxNodeMatrixFromPlacement(node, points[slot].data(), hasDirection ? direction.data() : kWaveDefaultFacing,
                              nullptr);
    QxNodeSnapToTerrain(node, scene->World()->Terrain(), 0.0f, 0);
  }
}

void CBattleSys::MarkEndedEnemies() {
  for (int i = 0; i < enemyCount; ++i) {
    // The current wave's enemies are the last enemyCount entries before the cursor; for example,
    // with the cursor at 7 and two enemies, slot 0 maps to entry 5 and slot 1 to entry 6.
    const std::size_t entry = enemyCursor - static_cast<std::size_t>(enemyCount - i);
    const CFEnemy& enemy = *enemies[static_cast<std::size_t>(i)];
    const int flags = enemy.statusFlags;
    // Escaped outranks dead, and dead outranks paralysed; an enemy matching none keeps its earlier
    // mark.
    if (flags & kEndEscaped) enemyList[entry].endMark = kEndEscaped;
    else if ((flags & CFightingMan::kOutOfFight) || game::IsDead(enemy)) enemyList[entry].endMark = kEndDead;
    else if (flags & CFightingMan::kParalysed) enemyList[entry].endMark = kEndParalysed;
  }
}

int CBattleSys::NextWave() {
  // Marking must come first, because ClearEnemies empties the slots and zeroes enemyCount.
  MarkEndedEnemies();
  ClearEnemies(nullptr);
  // Returns 0 when the list is used up, with the old wave already cleared.
  if (enemyCursor >= enemyList.size()) return 0;
  // The wave is won, not the fight: the next wave is undecided until the script decides it.
  CBattleScript::Instance()->outcome = 0;
  SpawnWave(0);
  EnterControlState(0);
  return 1;
}

int CBattleSys::ClearEnemies(std::vector<std::unique_ptr<CFEnemy>>* out) {
  const int former = enemyCount;
  for (int i = 0; i < enemyCount; ++i) {
    auto& slot = enemies[static_cast<std::size_t>(i)];
    if (out) out->push_back(std::move(slot));
    slot.reset();
  }
  enemyCount = 0;
  return former;
}

int CBattleSys::CountEnemies(int kind) const {
  int dead = 0;
  for (int i = 0; i < enemyCount; ++i) {
    const auto& enemy = enemies[static_cast<std::size_t>(i)];
    // Only kOutOfFight counts as dead here, so an enemy whose death is still playing counts as
    // living; for example, three enemies with one out of the fight give 1 for kind 2 and 2 for
    // kind 1.
    if (enemy && (enemy->statusFlags & CFightingMan::kOutOfFight)) ++dead;
  }
  if (kind == 2) return dead;
  if (kind == 1) return enemyCount - dead;
  return 0;
}

}  // namespace game
