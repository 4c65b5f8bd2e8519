// The second hero's control state: random strikes and the special stance.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "game/battle/after_image.h"
#include "game/battle/battle_agency.h"
#include "game/battle/battle_camera.h"
#include "game/battle/battle_system.h"
#include "game/battle/enemy_fighter.h"
#include "game/battle/hero_fighter.h"
#include "game/battle/hero_move_control.h"
#include "game/data/man_soul.h"
#include "game/effects/player_hero.h"
#include "platform/random.h"

namespace game {
namespace {

// Status bits that take an enemy out of the facing rule: with any of them set it gets no hit-point
// bar and no highlight.
constexpr int kSecondOutOrMarked = 0x12;
// Status bits that make HitFacedEnemy pass an enemy over, so neither a strike nor a special hit
// lands on it.
constexpr int kSecondHitShielded = 0x1A;
// The largest absolute AngleTo at which an enemy counts as faced and shows its bar.
constexpr float kSecondFacingCone = 22.5f;
// Twice the facing cone, so a strike can land on an enemy whose bar is hidden.
constexpr float kSecondStrikeCone = 45.0f;
// RandomStrike picks among the ones the hero owns; RandomSpecial does the same with the list
// below.
constexpr std::array<int, 3> kSecondStrikes = {221, 222, 223};
constexpr std::array<int, 3> kSecondSpecials = {451, 452, 453};

// The moves of the list the hero owns, in list order.
std::vector<int> secondOwnedMoves(const CFMaster& hero, const std::array<int, 3>& moves) {
  std::vector<int> owned;
  for (const int move : moves)
    if (hero.HasAction(move)) owned.push_back(move);
  return owned;
}

}  // namespace

CMRykState* CMRykState::Instance() {
  // One function-local state serves every caller, so songFlag_ lives in this single object across
  // all Step calls.
  static CMRykState state;
  return &state;
}

int CMRykState::ResetControl(CBattleSys* battle) {
  battle->hero->mode = CFMaster::kModeSecondNormal;
  return 1;
}

int CMRykState::Step(CBattleSys* battle, int ticks) {
  // CommonStep can remove the hero or switch the battle to another state, so the check after it
  // stops this state from acting once it is no longer current.
  CommonStep(battle, ticks, false);
  if (!battle->hero || battle->state != this) return 1;
  CFMaster* hero = battle->hero.get();
  const int phase = battle->stateCode;
  if (phase == kNormal || phase == kLungeStance || phase == kGrabStance || phase == kSecondNormal)
    ApplyFacingRule(battle);
  // While special mode lasts the gauge is drained on every step; the song start drains it with
  // 0.666 once.
  if (hero->mode == CFMaster::kModeSpecial) DrainGauge(hero, 0.0f);
  CBattleCamera* camera = CBattleCamera::Instance();
  switch (battle->stateCode) {
    case kEnter:
      Enter(battle);
      // Enter runs for a single step, then the hero is in the normal phase.
      battle->stateCode = kSecondNormal;
      break;
    case kSecondNormal:
      break;
    case kSpecialStance: {
      // A null slot counts as out, so with no enemies at all the stance ends on its first step, as
      // it does when attribute 17 reaches 0.
      bool everyoneOut = true;
      for (int i = 0; i < battle->enemyCount; ++i)
        if (CFEnemy* enemy = battle->Enemy(i); enemy && !(enemy->statusFlags & CFightingMan::kOutOfFight))
          everyoneOut = false;
      if (everyoneOut || hero->soul->GetAttribute(17) == 0) battle->stateCode = kSpecialEnd;
      break;
    }
    case kStrikeStart:
      battle->stateCode = kStrikePlaying;
      break;
    case kStrikePlaying:
      // The after-image is updated only while the hero is slowed; the strike end restores normal
      // speed only in that case.
      if (hero->creature->FrameDivisor() > 1) CAfterImage::Instance()->Update(ticks);
      // Each crossed key frame sends one strike to the nearest faced enemy within radius + 35, the
      // reach the highlight uses.
      if (hero->creature->CrossedKeyFrame()) HitFacedEnemy(battle, hero->radius + 35.0f, CFMaster::kRequestStrike);
      if (!hero->IsActing()) battle->stateCode = kStrikeEnd;
      break;
    case kStrikeEnd:
      if (hero->creature->FrameDivisor() > 1) {
        SetSpeeds(battle, 1, 1, 1);
        ClearTrail();
      }
      battle->stateCode = kSecondNormal;
      break;
    case kSongPlaying:
      CAfterImage::Instance()->Update(ticks);
      // StepSpecialHits returns 1 while the special action plays; once it ends, the speeds are
      // restored and the stance takes new clicks.
      if (StepSpecialHits(battle)) break;
      EndSpecial(battle);
      battle->stateCode = kSpecialStance;
      break;
    case kSongStart:
      camera->mode = CBattleCamera::kOrbit;
      // The steps before the mode change spend 150 MP and show the icon; setting the mode then
      // makes every later Step drain the gauge.
      DrainGauge(hero, 0.666f);
      battle->display.ShowIcon(CFMaster::kModeSpecial, 1);
      hero->AddMP(-150);
      hero->mode = CFMaster::kModeSpecial;
      battle->stateCode = kSpecialStance;
      break;
    case kSpecialEnd:
      EndSpecial(battle);
      hero->mode = CFMaster::kModeSecondNormal;
      camera->mode = CBattleCamera::kOrbit;
      battle->display.ShowIconWindow(0);
      battle->stateCode = kSecondNormal;
      break;
    default:
      // Any other phase code belongs to the ground strike.
      StepGroundStrike(battle);
      break;
  }
  return 1;
}

void CMRykState::ApplyFacingRule(CBattleSys* battle) {
  CFMaster* hero = battle->hero.get();
  const QxNodeHandle camera = CBattleCamera::Instance()->engineCamera;
  for (int i = 0; i < battle->enemyCount; ++i) {
    CFEnemy* enemy = battle->Enemy(i);
    if (!enemy) continue;
    enemy->hpBar.SetShown(0);
    const bool eligible = !(enemy->statusFlags & kSecondOutOrMarked);
    const bool faced = eligible && std::fabs(hero->AngleTo(*enemy)) <= kSecondFacingCone;
    if (faced) {
      enemy->hpBar.SetShown(1);
      enemy->PlaceHpBar(camera);
    }
    // Highlighted only when faced and closer than radius + 35, which is exactly when a strike
    // would reach it.
    Highlight(*enemy, faced && hero->DistanceTo(*enemy) < hero->radius + 35.0f);
  }
}

int CMRykState::OnHurt(CBattleSys* battle, int kind) {
  CFMaster* hero = battle->hero.get();
  if (kind == 1) hero->PlayVoice("MajorHurt");
  if (kind == 2) hero->PlayVoice("MajorDef");
  // Outside special mode a hurt only plays a voice. Kind -1 ends the special altogether; any other
  // kind cuts the current special hit short and returns to the stance.
  if (hero->mode != CFMaster::kModeSpecial) return 1;
  if (kind == -1) {
    battle->stateCode = kSpecialEnd;
  } else {
    EndSpecial(battle);
    battle->stateCode = kSpecialStance;
  }
  return 1;
}

int CMRykState::OnKey(CBattleSys* battle, int a, int b) {
  // The base state gets the key first; only keys it leaves alone and with b set start a strike,
  // whatever the phase.
  if (CMasterState::OnKey(battle, a, b)) return 1;
  if (b && (a == 32 || a == 49)) RandomStrike(battle);
  return 1;
}

int CMRykState::OnLeftButton(CBattleSys* battle, int a, int b) {
  // Returns 0 while the hero has timers pending, so no click acts mid-timer.
  if (!battle || !battle->hero || !battle->hero->timers.empty()) return 0;
  switch (battle->stateCode) {
    case kMenu:
      return OnCommand(battle, a, b);
    case kSecondNormal:
      RandomStrike(battle);
      break;
    case kSpecialStance:
      RandomSpecial(battle);
      break;
    default:
      break;
  }
  return 1;
}

int CMRykState::OnRightButton(CBattleSys* battle, int, int) {
  if (!battle || !battle->hero || !battle->hero->timers.empty()) return 0;
  if (battle->stateCode == kSpecialStance) {
    battle->stateCode = kSpecialEnd;
  } else {
    ToggleMenu(battle);
  }
  return 1;
}

int CMRykState::OnCommand(CBattleSys* battle, int id, int b) {
  // The menu closes only when b is kButtonWord; the command runs either way.
  if (b == kButtonWord) CloseMenuForCommand(battle, false);
  switch (id) {
    case kCommandSong:
      battle->stateCode = kSongStart;
      break;
    case kCommandItem:
      BattleAgency::Instance()->OpenItemWindow();
      break;
    case kCommandGroundStrike:
      BeginGroundStrike(battle);
      break;
    default:
      break;
  }
  return 1;
}

void CMRykState::RandomStrike(CBattleSys* battle) {
  CFMaster* hero = battle->hero.get();
  // Attribute 8 must exceed 20; at 20 or below nothing happens and the phase stays.
  if (!hero || hero->soul->GetAttribute(8) <= 20) return;
  const std::vector<int> owned = secondOwnedMoves(*hero, kSecondStrikes);
  if (owned.empty()) return;
  // A uniform pick by remainder: owning 221 and 223 with rand() giving 7 yields 7 % 2 = 1, so
  // action 223.
  hero->PerformAction(owned[static_cast<std::size_t>(platform::rand() % static_cast<int>(owned.size()))]);
  battle->stateCode = kStrikeStart;
}

void CMRykState::HitFacedEnemy(CBattleSys* battle, float reach, int request) {
  CFMaster* hero = battle->hero.get();
  CFEnemy* nearest = nullptr;
  // Starting at reach means only enemies strictly closer than reach qualify; on equal distances
  // the earlier enemy stays chosen.
  float nearestDistance = reach;
  for (int i = 0; i < battle->enemyCount; ++i) {
    CFEnemy* enemy = battle->Enemy(i);
    if (!enemy || (enemy->statusFlags & kSecondHitShielded) || std::fabs(hero->AngleTo(*enemy)) > kSecondStrikeCone)
      continue;
    const float distance = hero->DistanceTo(*enemy);
    if (distance < nearestDistance) {
      nearest = enemy;
      nearestDistance = distance;
    }
  }
  if (!nearest) return;
  FighterMessage message;
  hero->MakeMessage(request, message);
  nearest->ReceiveMessage(message);
}

void CMRykState::RandomSpecial(CBattleSys* battle) {
  CFMaster* hero = battle->hero.get();
  const std::vector<int> owned = secondOwnedMoves(*hero, kSecondSpecials);
  if (owned.empty()) return;
  // The index counts owned moves only: owning 452 and 453 and picking 453 gives index 1, so voice
  // "RykS02".
  const int index = platform::rand() % static_cast<int>(owned.size());
  hero->PerformAction(owned[static_cast<std::size_t>(index)]);
  char voice[16];
  std::snprintf(voice, sizeof voice, "RykS%02d", index + 1);
  hero->PlayVoice(voice);
  // Marks the slowed speeds and trail that EndSpecial undoes.
  songFlag_ = true;
  SetSpeeds(battle, 2, 1, 2);
  TrailHero(battle, 4, 16);
  battle->stateCode = kSongPlaying;
}

int CMRykState::StepSpecialHits(CBattleSys* battle) {
  CFMaster* hero = battle->hero.get();
  CGrenholt* model = hero->creature.get();
  int gap = 0;
  if (songFlag_ && model->NearKeyFrame(&gap)) {
    int divisor = 0;
    // A gap of 0 slows hero and enemies to divisor 32, a gap of ±1 to 2, and a gap of 2 restores
    // 1; any other gap leaves the divisors as they are.
    if (gap == 0) divisor = 32;
    if (gap == 1 || gap == -1) divisor = 2;
    if (gap == 2) divisor = 1;
    if (divisor) {
      ChangeHeroDivisor(battle, divisor);
      ChangeEnemyDivisors(battle, divisor);
    }
  }
  // A finished action returns 0, which makes Step end the special.
  if (!model->IsActionPlaying()) return 0;
  // A special hit reaches 10 farther than a strike.
  if (model->CrossedKeyFrame()) HitFacedEnemy(battle, hero->radius + 45.0f, CFMaster::kRequestSpecialHit);
  return 1;
}

void CMRykState::EndSpecial(CBattleSys* battle) {
  // Repeated calls do nothing, so the hurt, end and song paths can all call it.
  if (!songFlag_) return;
  songFlag_ = false;
  SetSpeeds(battle, 1, 1, 1);
  ClearTrail();
}

}  // namespace game
