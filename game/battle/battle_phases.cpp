/*
 * Runs the battle phases that belong to no hero, keyed on the battle's state code and sharing the
 * battle camera singleton across every step. Each Step first updates the camera and then advances
 * the phase. The opening chains camera tracks and hands the battle to a hero's control state once
 * the overview track finishes. A victory waits for the enemies, plays its track, then settles and
 * shows the result; a defeat slows the battle down and circles the fallen hero. Clicks skip
 * opening shots, cut the victory track short and page through the result windows, and both
 * outcomes pass through the closing phase to the end.
 */
#include "game/battle/battle_phases.h"

#include <array>
#include <numbers>

#include "engine/audio/qx_sound.h"
#include "engine/scene/qx_scene.h"
#include "game/battle/battle_camera.h"
#include "game/battle/battle_script.h"
#include "game/battle/battle_system.h"
#include "game/battle/enemy_fighter.h"
#include "game/battle/hero_fighter.h"
#include "game/battle/hero_move_control.h"
#include "game/effects/player_hero.h"
#include "library/kroapi.h"
#include "library/matrix.h"

namespace game {
namespace {

constexpr float kPhaseHalfPi = std::numbers::pi_v<float> / 2.0f;
constexpr int kPhaseVictoryMove = 900;
constexpr int kPhaseVictoryJingle = 2;
constexpr int kPhaseDefeatJingle = 3;
constexpr int kPhaseSlowMotion = 6;

// The node's world position, read from its world frame; the frame's other outputs are not
// requested.
std::array<float, 3> phaseNodePosition(QxNodeHandle node) {
  std::array<float, 3> position{};
  QxNodeGetWorldFrame(node, position.data(), nullptr, nullptr);
  return position;
}

// Selects a track around the centre (in track mode).
void phaseSelectTrack(int track, const std::array<float, 3>& centre) {
  CBattleCamera* camera = CBattleCamera::Instance();
  camera->mode = CBattleCamera::kTrack;
  camera->track->SetCenterPos(centre.data());
  camera->track->SelectTrack(track);
}

// Victory and defeat both wait on this before they move on.
bool phaseTrackStopped() { return !CBattleCamera::Instance()->track->IsPlaying(); }

}  // namespace

CSysState* CSysState::Instance() {
  static CSysState state;
  return &state;
}

int CSysState::Step(CBattleSys* battle, int ticks) {
  CBattleCamera::Instance()->Update(battle, ticks);
  switch (battle->stateCode) {
    case kOpening:
      CBattleCamera::Instance()->Activate();
      // Only a limit of 0 turns a shot off; when both limits allow, the hero shot comes first.
      if (battle->LookupLimit(CBattleScript::kHeroSubject, kLimitHeroShot)) {
        ShootHero(battle);
      } else if (battle->LookupLimit(CBattleScript::kHeroSubject, kLimitEnemyShot)) {
        ShootEnemy(battle);
      } else {
        ShootOverview(battle);
      }
      // The chosen track is left to play; StepOpeningShots picks the next shot once it ends.
      battle->stateCode = kOpeningShots;
      break;
    case kOpeningShots:
      StepOpeningShots(battle);
      break;
    case kClosing:
      // The closing phase lasts one frame; the end phase then calls EndBattle on every Step that
      // reaches it.
      battle->stateCode = kEnd;
      break;
    case kVictory:
      StepVictory(battle);
      break;
    case kVictoryTrack:
      // The result is settled only on the frame the victory track stops, and the phase moves on so
      // that a later frame cannot settle it a second time.
      if (phaseTrackStopped()) {
        const BattleResult result = SettleResult(battle);
        battle->display.ShowResult(result);
        battle->stateCode = kResultShown;
      }
      break;
    case kDefeat:
      StepDefeat(battle);
      break;
    case kDefeatTrack:
      // Recentred on every frame while the track plays, because the hero's body keeps moving.
      CircleTheFallenHero(battle);
      if (phaseTrackStopped()) {
        battle->SetCursorMode(CBattleSys::kCursorHidden);
        battle->stateCode = kClosing;
      }
      break;
    case kEnd:
      battle->EndBattle();
      break;
    default:
      break;
  }
  return 1;
}

void CSysState::StepOpeningShots(CBattleSys* battle) {
  CBattleCamera* camera = CBattleCamera::Instance();
  // Nothing changes while a shot still plays; each branch below starts the next shot or the hero's
  // control, so this runs once per finished shot.
  if (camera->IsPlaying()) return;
  if (camera->mode != CBattleCamera::kTrack) {
    ShootOverview(battle);
    return;
  }
  // Track 1 is the one ShootHero selects and track 3 the one ShootOverview selects: after the hero
  // shot comes the enemy shot if the script allows it, after track 2 the overview, and after the
  // overview the hero takes control.
  switch (camera->track->GetTrackType()) {
    case 1:
      if (battle->LookupLimit(CBattleScript::kHeroSubject, kLimitEnemyShot)) {
        ShootEnemy(battle);
      } else {
        ShootOverview(battle);
      }
      break;
    case 2:
      ShootOverview(battle);
      break;
    case 3:
      BeginHeroControl(battle);
      break;
    default:
      break;
  }
}

void CSysState::ShootHero(CBattleSys* battle) {
  std::array<float, 3> centre = phaseNodePosition(battle->hero->ModelNode());
  // The hero shot centres 50 units above the model's origin; the enemy shot uses 20.
  centre[2] += 50.0f;
  phaseSelectTrack(1, centre);
}

void CSysState::ShootEnemy(CBattleSys* battle) {
  CFEnemy* first = battle->enemyCount > 0 ? battle->Enemy(0) : nullptr;
  if (!first) {
    // No enemy to look at: the enemy's track ends at once, so the overview follows.
    phaseSelectTrack(CBattleCamera::kEnemyShotTrack, {});
    CBattleCamera::Instance()->track->ClearFlip();
    return;
  }
  std::array<float, 3> centre = phaseNodePosition(first->ModelNode());
  centre[2] += 20.0f;
  phaseSelectTrack(CBattleCamera::kEnemyShotTrack, centre);
}

void CSysState::ShootOverview(CBattleSys* battle) {
  CBattleCamera* camera = CBattleCamera::Instance();
  std::array<float, 12> saved{};
  // Orbit setup and its update with -1 move the engine camera, so the matrix saved here is written
  // back and the overview track starts from the current view while the orbit is left prepared.
  QxNodeGetMatrix(camera->engineCamera, saved.data(), 1);
  camera->InitOrbit(battle->hero->facing.data());
  camera->mode = CBattleCamera::kOrbit;
  camera->Update(battle, -1);
  QxNodeSetMatrix(camera->engineCamera, saved.data(), 0);
  // The overview circles a fixed point of the arena, not a fighter's position.
  phaseSelectTrack(3, {-10.0f, -190.0f, 50.0f});
}

void CSysState::BeginHeroControl(CBattleSys* battle) {
  // The first hero and the second hero each have their own control state.
  CGBSState* control = battle->hero->IsFirstHero() ? static_cast<CGBSState*>(CMVunState::Instance())
                                                   : static_cast<CGBSState*>(CMRykState::Instance());
  battle->SetState(control, 0);
}

void CSysState::StepVictory(CBattleSys* battle) {
  for (int i = 0; i < battle->enemyCount; ++i)
    if (CFEnemy* enemy = battle->Enemy(i); enemy && enemy->IsActing()) return;
  // The victory waits until no enemy is still acting; when NextWave returns 1, this step goes no
  // further.
  if (battle->NextWave() == 1) return;
  QxCdStop();
  battle->PlayJingle(kPhaseVictoryJingle);
  // The hero's current action is cut to its end so that the victory move starts at once.
  battle->hero->creature->SkipToActionEnd();
  battle->hero->PerformAction(kPhaseVictoryMove);
  // Track 7 at half pi less 0.2, about 1.37 radians; the defeat's track 8 uses about 1.27.
  ClosingTrack(battle, 7, kPhaseHalfPi - 0.2f);
  battle->SetCursorMode(0);
  battle->stateCode = kVictoryTrack;
}

void CSysState::StepDefeat(CBattleSys* battle) {
  if (battle->hero->IsActing()) return;
  QxCdPause();
  battle->PlayJingle(kPhaseDefeatJingle);
  battle->SetCursorMode(CBattleSys::kCursorHidden);
  ClosingTrack(battle, 8, kPhaseHalfPi - 0.3f);
  CircleTheFallenHero(battle);
  // The same divisor of 6 goes to the hero's frames, the battle logic and the enemies' frames
  // (called with -1), so all of them slow down together.
  battle->SetHeroFrameDivisor(kPhaseSlowMotion);
  battle->logicDivisor = kPhaseSlowMotion;
  battle->SetEnemyFrameDivisor(-1, kPhaseSlowMotion);
  battle->stateCode = kDefeatTrack;
}

void CSysState::CircleTheFallenHero(CBattleSys* battle) {
  // Without a body middle, the track keeps the centre it had.
  if (const auto middle = battle->hero->BodyMiddle())
    CBattleCamera::Instance()->track->SetCenterPos(middle->data());
}

void CSysState::ClosingTrack(CBattleSys* battle, int track, float phi) {
  CBattleCamera* camera = CBattleCamera::Instance();
  std::array<float, 12> hero12{};
  // The orbit turns the hero's matrix, in 16-float form, into the centre it circles; the track
  // reuses that centre and the orbit's radius.
  QxNodeGetMatrix(battle->hero->ModelNode(), hero12.data(), 0);
  std::array<float, 16> hero16{};
  ::vkt::M12ToM16(hero12.data(), hero16.data());
  std::array<float, 3> centre{};
  camera->orbit->GetLCTCenter(centre.data(), hero16.data());
  const std::array<float, 3> eye = phaseNodePosition(camera->engineCamera);
  camera->orbit->Lock(0);
  camera->orbit->ClearMouseBumper();
  // Theta runs from the centre to where the camera now stands, so the track begins at the camera's
  // present bearing and orbit distance rather than jumping.
  camera->track->SetAngleTheta(::vkt::GetVectorAngle(centre.data(), eye.data(), 2));
  camera->track->SetAnglePhi(phi);
  camera->track->SetRadius(camera->orbit->GetLCTRadius());
  phaseSelectTrack(track, centre);
}

int CSysState::OnMessage(CBattleSys* battle, int type, int a, int b) {
  switch (type) {
    case kEventLeftButton:
      OnClick(battle);
      break;
    case kEventMouseMove:
      // The mouse word packs x in its low 16 bits and y in its high 16: 0x00C80140 gives x 320 and
      // y 200.
      battle->cursor.SetPosition(a & 0xFFFF, static_cast<int>(static_cast<unsigned>(a) >> 16));
      break;
    case kEventKey:
      // Escape ends the battle only when b is nonzero.
      if (b && a == kEscapeKey) battle->EndByEscape();
      break;
    default:
      break;
  }
  return 1;
}

void CSysState::OnClick(CBattleSys* battle) {
  CBattleCamera* camera = CBattleCamera::Instance();
  switch (battle->stateCode) {
    case kOpeningShots:
      // A click during the opening skips to the overview, except during the overview itself, which
      // the click would otherwise restart.
      if (camera->track->GetTrackType() != 3) ShootOverview(battle);
      break;
    case kVictoryTrack:
      // The click clears the victory track's flip, as ShootEnemy does when there is no enemy; Step
      // then shows the result once the track reports it has stopped.
      camera->track->ClearFlip();
      break;
    case kResultShown:
      // AdvanceResult returns 0 after showing a pending level-up window, so the phase stays and
      // the next click closes; 1 means nothing is left to show.
      if (battle->display.AdvanceResult() == 1) {
        battle->SetCursorMode(CBattleSys::kCursorHidden);
        battle->stateCode = kClosing;
      }
      break;
    default:
      break;
  }
}

}  // namespace game
