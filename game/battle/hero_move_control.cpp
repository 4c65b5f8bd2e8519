/*
 * Drives the player's control of the hero during a battle as CMasterState. CommonStep is the
 * per-frame driver: it checks the battle script for victory or defeat, reads keys into hero
 * actions, and ticks the hero, traps, enemies and shots. It then updates targets, aim markers and
 * the camera. Mouse and key events arrive through OnMessage, and a right click made while the hero
 * is held up is queued in rightButtonWaits_ and replayed by CommonStep once the hero is free. The
 * gauge drain's step count and rate are file-level state shared by every state instance, and the
 * phase number in battle->stateCode gates most steps.
 */
#include "game/battle/hero_move_control.h"

#include <algorithm>
#include <array>

#include "engine/core/qx_core.h"
#include "engine/scene/qx_scene.h"
#include "game/battle/after_image.h"
#include "game/battle/battle_agency.h"
#include "game/battle/battle_camera.h"
#include "game/battle/battle_script.h"
#include "game/battle/battle_system.h"
#include "game/battle/battle_waves.h"
#include "game/battle/enemy_fighter.h"
#include "game/battle/hero_fighter.h"
#include "game/data/game_database.h"
#include "game/effects/player_hero.h"
#include "library/keyinput.h"

namespace game {
namespace {

constexpr int kMoveStand = 11;
constexpr int kMoveCommandWide = 101;
constexpr int kMoveDoubleLeft = 113;
constexpr int kMoveDoubleRight = 114;
constexpr int kMoveGroundStrike = 400;
constexpr int kMoveKeyDelay = 35;
constexpr int kMoveScreenCentreX = 320;
constexpr int kMoveScreenCentreY = 240;
constexpr int kMoveHighlightFade = 3;
constexpr float kMoveHighlightSpeed = 0.05f;
constexpr int kMoveOutAndMarked = 0x12;
constexpr int kMoveAimHidden = 0x10;

// Gauge drain: steps left and the gauge each step stands for.
int g_moveDrainSteps = 0;
float g_moveDrainRate = 0.0f;

int moveKeyIsDown(int key) { return QxKeyIsDown(key); }

bool moveIsOutOfFight(const CFightingMan& fighter) { return (fighter.statusFlags & CFightingMan::kOutOfFight) != 0; }

}  // namespace

// Shared by all control states: set when the song starts so StartSong acts once, and cleared by
// ForgetTargets.
bool CMasterState::songFlag_ = false;

void CMasterState::ForgetTargets() {
  // Both hero control states are reset, not only the current one, so neither keeps marks or a
  // queued right click.
  for (CMasterState* state : {static_cast<CMasterState*>(CMVunState::Instance()),
                              static_cast<CMasterState*>(CMRykState::Instance())}) {
    state->marked.clear();
    state->rightButtonWaits_ = false;
  }
  CMVunState::Instance()->sideStep = 0;
  songFlag_ = false;
}

int CMasterState::DrainGauge(CFMaster* hero, float rate) {
  if (!hero || !hero->soul) return 0;
  if (rate > 0.0f) {
    g_moveDrainRate = rate;
    // Starting a drain splits the current gauge into steps of rate: gauge 100 at rate 2.5 gives 40
    // steps.
    g_moveDrainSteps = static_cast<int>(static_cast<float>(hero->soul->GetAttribute(17)) / rate);
  } else {
    --g_moveDrainSteps;
    // Each later call drops one step and sets the gauge from the steps left. For example, 39 * 2.5
    // = 97.5 is stored as 97 and then redrawn through AddGauge(0).
    hero->soul->SetAttributeTotal(17, static_cast<int>(static_cast<float>(g_moveDrainSteps) * g_moveDrainRate));
    hero->AddGauge(0);
  }
  return hero->soul->GetAttribute(17) > 0 ? 1 : 0;
}

CFEnemy* CMasterState::PickedAtCentre(CBattleSys* battle) {
  // The death camera's view is no aim of the player's.
  if (CBattleCamera::Instance()->Followed()) return nullptr;
  // Parallel lists: owners[i] is the enemy whose part mesh is nodes[i], so the picked node maps
  // back to its enemy by index.
  std::vector<QxNodeHandle> nodes;
  std::vector<CFEnemy*> owners;
  for (int i = 0; i < battle->enemyCount; ++i) {
    CFEnemy* enemy = battle->Enemy(i);
    if (!enemy) continue;
    for (const QxNodeHandle node : enemy->PartMeshes()) {
      nodes.push_back(node);
      owners.push_back(enemy);
    }
  }
  if (nodes.empty()) return nullptr;
  QxNodeHandle picked = 0;
  // Picks at the screen centre (320, 240), where the locked-centre cursor mode keeps the aim.
  if (!QxViewportPickNode(0, nodes.data(), static_cast<int>(nodes.size()), 0, kMoveScreenCentreX, kMoveScreenCentreY,
                          &picked, nullptr, nullptr, nullptr))
    return nullptr;
  const auto found = std::find(nodes.begin(), nodes.end(), picked);
  return found == nodes.end() ? nullptr : owners[static_cast<std::size_t>(found - nodes.begin())];
}

bool CMasterState::IsHighlighted(const CFEnemy& enemy) {
  return enemy.creature && enemy.creature->FadeMode() == kMoveHighlightFade;
}

void CMasterState::Highlight(CFEnemy& enemy, bool on) {
  // Changing only on a real switch keeps a running fade from being restarted every frame.
  if (!enemy.creature || IsHighlighted(enemy) == on) return;
  if (on) {
    enemy.creature->SetFadeMode(kMoveHighlightFade, kMoveHighlightSpeed);
  } else {
    enemy.creature->SetFadeMode(0, 0.0f);
  }
}

void CMasterState::SetSpeeds(CBattleSys* battle, int enemies, int hero, int logic) {
  battle->SetEnemyFrameDivisor(-1, enemies);
  battle->SetHeroFrameDivisor(hero);
  battle->logicDivisor = logic;
}

void CMasterState::ChangeHeroDivisor(CBattleSys* battle, int divisor) {
  // The divisors are compared first, so the battle is asked for a change only when it differs.
  if (battle->hero->creature->FrameDivisor() != divisor) battle->SetHeroFrameDivisor(divisor);
}

void CMasterState::ChangeEnemyDivisors(CBattleSys* battle, int divisor) {
  for (int i = 0; i < battle->enemyCount; ++i)
    if (CFEnemy* enemy = battle->Enemy(i); enemy && enemy->creature && enemy->creature->FrameDivisor() != divisor)
      battle->SetEnemyFrameDivisor(i, divisor);
}

void CMasterState::TrailHero(CBattleSys* battle, int interval, int lifetime) {
  CAfterImage* trail = CAfterImage::Instance();
  trail->SetSource(battle->hero->creature.get());
  trail->SetInterval(interval);
  trail->SetLifetime(lifetime);
}

void CMasterState::ClearTrail() {
  CAfterImage* trail = CAfterImage::Instance();
  trail->Clear();
  trail->SetSource(nullptr);
}

int CMasterState::CommandOf(CBattleSys* battle, int actionCode) {
  CFMaster* hero = battle->hero.get();
  const std::uint32_t word = hero->CommandFor(actionCode);
  // Codes with an empty low half use the whole word: 0x10000 gives 113 and 0x20000 gives 114, the
  // double steps. Code 0 has no entry and gives 0.
  if (!(actionCode & 0xFFFF)) return static_cast<int>(word);
  bool near = false;
  // Near means some in-fight enemy lies within row 0's first bound, and the run mode always takes
  // the far command. For example, code 1 gives 115 when near and 117 when far.
  for (int i = 0; i < battle->enemyCount && !near; ++i)
    if (const CFEnemy* enemy = battle->Enemy(i); enemy && !moveIsOutOfFight(*enemy))
      near = hero->RangeClass(0, enemy->position.data()) == 1;
  return static_cast<int>(hero->mode == CFMaster::kModeRun || !near ? word >> 16 : word & 0xFFFF);
}

void CMasterState::ReadKeys(CBattleSys* battle, int ticks) {
  CFMaster* hero = battle->hero.get();
  const int phase = battle->stateCode;
  // Keys are read only in phases 200 to 250, and not while the hero is locked after a hit.
  if (phase < 200 || phase > 250 || (hero->statusFlags & CFightingMan::kLockedAfterHit)) return;
  ::vkt::CGBSControl* keys = ::vkt::CGBSControl::Instance();
  keys->BindKeyProc(moveKeyIsDown);
  if (!keys->Flip(ticks)) return;
  const int actionCode = keys->GetActionType();
  CBattleCamera* camera = CBattleCamera::Instance();
  // No pressed action puts the hero back to standing; CommandOf(0) then gives 0 and the method
  // returns.
  if (actionCode == 0) {
    if (camera->orbit) camera->orbit->SetSmoothLevel(1);
    hero->PerformAction(kMoveStand);
  }
  const int command = CommandOf(battle, actionCode);
  if (command == 0) return;
  // The wide command 101 uses smooth level 2 on the orbit camera, and every other command uses
  // level 1.
  if (camera->orbit) camera->orbit->SetSmoothLevel(command == kMoveCommandWide ? 2 : 1);
  hero->PerformAction(command);
  if (command == kMoveDoubleLeft || command == kMoveDoubleRight)
    keys->SetDelayTime(kMoveKeyDelay * hero->creature->FrameDivisor());
}

void CMasterState::PushApart(CBattleSys* battle) {
  CFMaster* hero = battle->hero.get();
  for (int i = 0; i < battle->enemyCount; ++i) {
    CFEnemy* enemy = battle->Enemy(i);
    if (!enemy || moveIsOutOfFight(*enemy) || !hero->InAttackRange(*enemy)) continue;
    std::array<float, 3> push{};
    hero->DirectionOfAction(push.data());
    const QxNodeHandle node = enemy->ModelNode();
    std::array<float, 3> forward{}, up{};
    QxNodeGetWorldFrame(node, nullptr, forward.data(), up.data());
    // side is forward × up, and the push is split into its along and across parts. For example,
    // push (1,0,0), forward (0,0,1) and up (0,1,0) give side (-1,0,0), so along is 0 and across is
    // -1, a sideways walk of -5.
    const std::array<float, 3> side = {forward[1] * up[2] - forward[2] * up[1], forward[2] * up[0] - forward[0] * up[2],
                                       forward[0] * up[1] - forward[1] * up[0]};
    const float along = push[0] * forward[0] + push[1] * forward[1] + push[2] * forward[2];
    const float across = push[0] * side[0] + push[1] * side[1] + push[2] * side[2];
    const int walkedForward = QxNodeWalkForward(node, 5.0f * along, 0, 0.0f, 0, 1);
    const int walkedSideways = QxNodeWalkSideways(node, 5.0f * across, 0, 0.0f, 0, 1);
    if (!(walkedForward == -3 && walkedSideways == -3)) hero->creature->ClearActionFlags(1);
  }
}

void CMasterState::TickFighters(CBattleSys* battle, int ticks) {
  const int phase = battle->stateCode;
  // Only phases 201 to 699 move fighters.
  if (phase <= 200 || phase >= 700) return;
  battle->hero->Tick(ticks);
  battle->UpdateTraps(ticks);
  PushApart(battle);
  // In the shot-playing phase, enemies and shots advance twice per call, while the hero and traps
  // advance once.
  const int rounds = phase == kShotPlaying ? 2 : 1;
  for (int round = 0; round < rounds; ++round) {
    for (int i = 0; i < battle->enemyCount; ++i)
      if (CFEnemy* enemy = battle->Enemy(i)) enemy->Tick(ticks);
    battle->UpdateShots();
  }
}

void CMasterState::ShowAimMarkers(CBattleSys* battle) {
  const int phase = battle->stateCode;
  const bool aiming = phase == kNormal || phase == kLungeStance || phase == kGrabStance || phase == kSecondNormal;
  CFEnemy* picked = PickedAtCentre(battle);
  const QxNodeHandle camera = CBattleCamera::Instance()->engineCamera;
  for (int i = 0; i < battle->enemyCount; ++i) {
    CFEnemy* enemy = battle->Enemy(i);
    if (!enemy) continue;
    // The HP bar shows only on the enemy under the screen centre, only during aiming phases, and
    // never for an enemy out of the fight or carrying kMoveAimHidden.
    const bool shown = aiming && enemy == picked && !(enemy->statusFlags & (CFightingMan::kOutOfFight | kMoveAimHidden));
    enemy->hpBar.SetShown(shown ? 1 : 0);
    if (shown) enemy->PlaceHpBar(camera);
  }
}

void CMasterState::CommonStep(CBattleSys* battle, int ticks, bool aimMarkersByPick) {
  const int phase = battle->stateCode;
  // Victory or defeat is checked only in these phases; after a switch to the system state, the
  // rest of this step still runs.
  if (phase == kNormal || phase == kLungeStance || phase == kGrabStance || phase == kSecondNormal ||
      phase == kSongMarking) {
    const int outcome = CBattleScript::Instance()->Check(battle, ticks);
    if (outcome == 1) battle->SetState(CSysState::Instance(), CSysState::kVictory);
    if (outcome == -1) battle->SetState(CSysState::Instance(), CSysState::kDefeat);
    // The fight is decided: a right click still waiting for the hero has nothing left to open.
    if (outcome == 1 || outcome == -1) rightButtonWaits_ = false;
  }
  ReadKeys(battle, ticks);
  TickFighters(battle, ticks);
  // A right click queued while the hero was held up is handled here, with zero coordinates, once
  // the hero is free.
  if (rightButtonWaits_ && !HeroHeldUp(battle)) {
    rightButtonWaits_ = false;
    OnRightButton(battle, 0, 0);
  }
  // Party member status advances once per tick, so 3 ticks run it three times.
  for (int tick = 0; tick < ticks; ++tick) g_gameDataBase.party.TickMembersStatus();
  MarkTargets(battle);
  if (aimMarkersByPick) ShowAimMarkers(battle);
  CBattleCamera::Instance()->Update(battle, ticks);
}

int CMasterState::OnMessage(CBattleSys* battle, int type, int a, int b) {
  switch (type) {
    case kEventLeftButton:
      OnLeftButton(battle, a, b);
      break;
    case kEventRightButton:
      if (HeroHeldUp(battle)) rightButtonWaits_ = true;
      else OnRightButton(battle, a, b);
      break;
    case kEventMouseMove:
      // a packs x in its low 16 bits and y in its high 16: 0x00F00140 gives x 320 and y 240.
      OnMouseMove(battle, a & 0xFFFF, static_cast<int>(static_cast<unsigned>(a) >> 16));
      break;
    case kEventKey:
      OnKey(battle, a, b);
      break;
    default:
      break;
  }
  return 1;
}

bool CMasterState::HeroHeldUp(const CBattleSys* battle) {
  // Any running timer on the hero, or the held or entering phase, counts as held up.
  return battle->hero && (!battle->hero->timers.empty() || battle->stateCode == kHeld || battle->stateCode == kEnter);
}

int CMasterState::OnKey(CBattleSys* battle, int a, int b) {
  // Only escape with a nonzero b ends the battle; every other key returns 0.
  if (!b || a != kEscapeKey) return 0;
  battle->EndByEscape();
  return 1;
}

int CMasterState::OnMouseMove(CBattleSys* battle, int x, int y) {
  battle->cursor.SetPosition(x, y);
  CBattleCamera* camera = CBattleCamera::Instance();
  if (!camera->orbit) return 1;
  // The orbit camera gets the message with 1 only in phases 201 to 269 and while no right click
  // waits; it always gets it with 0.
  if (battle->stateCode > 200 && battle->stateCode < 270 && !rightButtonWaits_) camera->orbit->GetMouseMessage(x, y, 1);
  camera->orbit->GetMouseMessage(x, y, 0);
  return 1;
}

void CMasterState::ToggleMenu(CBattleSys* battle) {
  CFMaster* hero = battle->hero.get();
  CBattleCamera* camera = CBattleCamera::Instance();
  const int phase = battle->stateCode;
  // Closing restores the phase saved on opening. Opening is allowed only from the two normal
  // phases, and any other phase leaves the menu untouched.
  if (phase == kMenu) {
    battle->SetPaused(0, 0xFFFF);
    battle->SetCursorMode(CBattleSys::kCursorLockedCentre);
    battle->display.ShowCommands(hero->HeroKind(), 0);
    camera->mode = CBattleCamera::kOrbit;
    battle->stateCode = battle->savedStateCode;
  } else if (phase == kNormal || phase == kSecondNormal) {
    battle->SetPaused(1, 0xFFFF);
    battle->SetCursorMode(0);
    battle->display.ShowCommands(hero->HeroKind(), 1);
    battle->savedStateCode = phase;
    camera->mode = CBattleCamera::kNone;
    battle->stateCode = kMenu;
  }
}

void CMasterState::CloseMenuForCommand(CBattleSys* battle, bool orbitCamera) {
  battle->SetPaused(0, 0xFFFF);
  battle->SetCursorMode(CBattleSys::kCursorLockedCentre);
  battle->display.ShowCommands(battle->hero->HeroKind(), 0);
  if (orbitCamera) CBattleCamera::Instance()->mode = CBattleCamera::kOrbit;
}

void CMasterState::BeginGroundStrike(CBattleSys* battle) {
  CFMaster* hero = battle->hero.get();
  hero->PerformAction(kMoveGroundStrike);
  hero->mode = CFMaster::kModeGroundStrike;
  hero->creature->StartEffect("m001s110", 0, 0, 0, 0);
  CBattleCamera::Instance()->mode = CBattleCamera::kNone;
  battle->display.ShowIcon(CFMaster::kModeGroundStrike, 1);
  battle->stateCode = kGroundStrike;
}

void CMasterState::StepGroundStrike(CBattleSys* battle) {
  CFMaster* hero = battle->hero.get();
  // Waits in the ground strike phase until the strike action ends. The threat message then charges
  // its MP and gauge through MakeMessage and is sent to every enemy still fighting.
  if (battle->stateCode != kGroundStrike || hero->IsActing()) return;
  FighterMessage threat;
  hero->MakeMessage(CFMaster::kRequestThreat, threat);
  for (int i = 0; i < battle->enemyCount; ++i)
    if (CFEnemy* enemy = battle->Enemy(i); enemy && !moveIsOutOfFight(*enemy)) enemy->ReceiveMessage(threat);
  // The hero returns to the normal mode and phase of its own kind.
  if (hero->IsFirstHero()) {
    hero->mode = CFMaster::kModeNormal;
    battle->stateCode = kNormal;
  } else {
    hero->mode = CFMaster::kModeSecondNormal;
    battle->stateCode = kSecondNormal;
  }
  battle->display.ShowIconWindow(0);
  CBattleCamera::Instance()->mode = CBattleCamera::kOrbit;
}

void CMasterState::Enter(CBattleSys* battle) {
  CFMaster* hero = battle->hero.get();
  marked.clear();
  battle->display.ShowGauges(1);
  battle->SetCursorMode(CBattleSys::kCursorLockedCentre);
  CBattleCamera* camera = CBattleCamera::Instance();
  camera->mode = CBattleCamera::kOrbit;
  camera->InitOrbit(hero->facing.data());
  camera->Update(battle, -1);
  ResetControl(battle);
}

void CMasterState::StartSong(CBattleSys* battle) {
  // Acts once until ForgetTargets clears songFlag_. The music stops and the song wave plays, then
  // enemies slow to divisor 8 while the hero and logic use 2.
  if (songFlag_) return;
  if (battle->music) battle->music->Stop();
  battle->secondWave = std::make_unique<CXWave>();
  if (battle->secondWave->Load("HolySong")) battle->secondWave->Play(0);
  songFlag_ = true;
  SetSpeeds(battle, 8, 2, 2);
}

}  // namespace game
