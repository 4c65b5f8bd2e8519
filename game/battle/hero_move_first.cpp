// The first hero's control state: stances, the aimed shot, lunge and grab, the run and the
// song special.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/audio/qx_sound.h"
#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"
#include "game/battle/after_image.h"
#include "game/battle/battle_agency.h"
#include "game/battle/battle_camera.h"
#include "game/battle/battle_system.h"
#include "game/battle/battle_waves.h"
#include "game/battle/enemy_fighter.h"
#include "game/battle/hero_fighter.h"
#include "game/battle/hero_move_control.h"
#include "game/data/game_database.h"
#include "game/effects/player_hero.h"
#include "library/kroapi.h"
#include "library/matrix.h"
#include "platform/random.h"

namespace game {
namespace {

// Status bits of an enemy that keep MarkTargets from highlighting it; an enemy with any of these
// bits set is never offered as a target.
constexpr int kFirstOutOrMarked = 0x12;
// The target's hit points the aimed shot's large circle may mark, in turn: the body's centre,
// the head's, the arms and the shins.
constexpr std::array<int, 6> kLargeCirclePlaces = {1, 0, 2, 3, 4, 5};
// Move ids given to PerformAction. The song's moves run on from kFirstMoveSong: FireSong adds one
// per marked target beyond two.
constexpr int kFirstMoveShotA = 201;
constexpr int kFirstMoveShotB = 204;
constexpr int kFirstMoveShotLeft = 202;
constexpr int kFirstMoveShotRight = 203;
constexpr int kFirstMoveLeaveStance = 210;
constexpr int kFirstMoveLunge = 410;
constexpr int kFirstMoveGrab = 421;
constexpr int kFirstMoveMiss = 422;
constexpr int kFirstMoveSong = 451;
// Fan widths that Close passes to CheckFanRegion; the lunge passes the larger one.
constexpr float kFirstFanLunge = 2.9415925f;
constexpr float kFirstFanGrab = 1.7707963f;
// The screen centre in pixels, used by StepSongEnd for the mouse message it sends to the orbit
// camera.
constexpr int kFirstScreenCentreX = 320;
constexpr int kFirstScreenCentreY = 240;

// Only the world position is read; the frame's other two outputs are skipped with null.
std::array<float, 3> firstNodePosition(QxNodeHandle node) {
  std::array<float, 3> position{};
  QxNodeGetWorldFrame(node, position.data(), nullptr, nullptr);
  return position;
}

// Euclidean length of a - b; called with {} as b, it gives a vector's own length.
float firstDistance(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Close skips bystanders marked out of the fight when it looks for enemies in the way.
bool firstIsOut(const CFightingMan& fighter) { return (fighter.statusFlags & CFightingMan::kOutOfFight) != 0; }

// The hero model's world matrix widened to 4x4.
std::array<float, 16> firstHeroMatrix(CBattleSys* battle) {
  // The 3x4 matrix from the node is widened because the orbit camera's GetLCTCenter takes a 4x4
  // one.
  std::array<float, 12> m12{};
  QxNodeGetMatrix(battle->hero->ModelNode(), m12.data(), 0);
  std::array<float, 16> m16{};
  ::vkt::M12ToM16(m12.data(), m16.data());
  return m16;
}

// Phases that wait on a camera move poll this every step and do nothing until it is true.
bool firstTrackStopped() { return !CBattleCamera::Instance()->track->IsPlaying(); }

// Switching the camera to track mode with the track selected means firstTrackStopped then reports
// on this track.
void firstSelectTrack(int track) {
  CBattleCamera* camera = CBattleCamera::Instance();
  camera->track->SelectTrack(track);
  camera->mode = CBattleCamera::kTrack;
}

}  // namespace

// A function-local static, built on the first call: every caller shares this one state, and with
// it `marked` and `sideStep`.
CMVunState* CMVunState::Instance() {
  static CMVunState state;
  return &state;
}

// Leaves the phase as it is and always reports success.
int CMVunState::ResetControl(CBattleSys* battle) {
  battle->display.ShowIconWindow(0);
  battle->hero->mode = CFMaster::kModeNormal;
  return 1;
}

// A cursor move packs x into the low 16 bits of a and y into the high 16 bits. For example,
// 0x00F00140 gives x 320 and y 240. The shift works on an unsigned value so y is not
// sign-extended. Every other message goes to the master state.
int CMVunState::OnMessage(CBattleSys* battle, int type, int a, int b) {
  if (type == kEventCursorMove) {
    battle->cursor.SetPosition(a & 0xFFFF, static_cast<int>(static_cast<unsigned>(a) >> 16));
    return 1;
  }
  return CMasterState::OnMessage(battle, type, a, b);
}

int CMVunState::Step(CBattleSys* battle, int ticks) {
  CommonStep(battle, ticks, true);
  // The common step can remove the hero or hand the battle to another state; when it does, this
  // state's phases must not run.
  if (!battle->hero || battle->state != this) return 1;
  CFMaster* hero = battle->hero.get();
  CBattleCamera* camera = CBattleCamera::Instance();
  switch (battle->stateCode) {
    case kEnter:
      sideStep = 0;
      Enter(battle);
      battle->stateCode = kNormal;
      break;
    // Stances only react to input, so they have nothing to do each step.
    case kNormal:
    case kLungeStance:
    case kGrabStance:
      break;
    case kRunning:
      StepRun(battle, ticks);
      break;
    case kHeld:
      if (!hero->IsActing()) battle->stateCode = battle->savedStateCode;
      break;
    // DrainGauge with rate 0 takes one drain step and returns 1 while gauge is left, so marking
    // goes on until it is empty. With targets marked, the right-button handler then speeds the
    // drain and moves to kSongFire. With none marked, play resumes and the song's playing phase
    // ends the special once the hero's move is over.
    case kSongMarking:
      if (DrainGauge(hero, 0.0f)) break;
      if (!marked.empty()) {
        OnRightButton(battle, 0, 0);
      } else {
        battle->SetPaused(0, 5);
        battle->stateCode = kSongPlaying;
      }
      break;
    case kShotPlaying:
      StepShot(battle, ticks);
      break;
    // Waits for the leave-stance move. The hero's mode picks the phase; with any other mode the
    // phase stays and is checked again next step.
    case kStanceReturn:
      if (hero->IsActing()) break;
      if (hero->mode == CFMaster::kModeNormal) battle->stateCode = kNormal;
      if (hero->mode == CFMaster::kModeLunge) battle->stateCode = kLungeStance;
      if (hero->mode == CFMaster::kModeGrab) battle->stateCode = kGrabStance;
      break;
    case kSongPlaying:
      StepSong(battle, ticks);
      break;
    case kAimStep:
    case kAimChoose:
    case kAimFire:
    case kAimCancel:
      StepAim(battle, ticks);
      break;
    case kLungeEnd:
      StepCloseEnd(battle, kLungeStance);
      break;
    case kGrabEnd:
      StepCloseEnd(battle, kGrabStance);
      break;
    // Waits for WidenCamera's track 9. Enemies and the logic then run at divisor 8 and the hero at
    // 2, so the hero moves four times as fast as they do. The run costs 60 MP and keeps a short
    // after-image (interval 4, lifetime 4).
    case kRunStart:
      if (!firstTrackStopped()) break;
      hero->mode = CFMaster::kModeRun;
      hero->AddMP(-60);
      SetSpeeds(battle, 8, 2, 8);
      if (camera->orbit) camera->orbit->SetLCTRadius(180.0f);
      hero->PlayVoice("Run01");
      camera->mode = CBattleCamera::kOrbit;
      CAfterImage::Instance()->SetInterval(4);
      CAfterImage::Instance()->SetLifetime(4);
      battle->SetPaused(0, 0xFFFF);
      battle->display.ShowIcon(CFMaster::kModeRun, 1);
      battle->display.IconWindow().StartTimer(CUIManager::kIconTimerId);
      battle->stateCode = kRunning;
      break;
    // Once the hero's current move ends, track 10 takes the view back; kRunBack waits for it.
    case kRunEnd:
      if (hero->IsActing()) break;
      hero->mode = CFMaster::kModeNormal;
      battle->display.ShowIconWindow(0);
      ClearTrail();
      firstSelectTrack(10);
      battle->stateCode = kRunBack;
      break;
    // Restores normal speed and the usual orbit radius, and resumes the disc that BeginRun paused.
    case kRunBack:
      if (!firstTrackStopped()) break;
      SetSpeeds(battle, 1, 1, 1);
      if (camera->orbit) camera->orbit->SetLCTRadius(120.0f);
      camera->mode = CBattleCamera::kOrbit;
      QxCdResume();
      battle->stateCode = kNormal;
      break;
    // A positive rate starts the drain: with a gauge of 100 and rate 0.4, marking lasts 100 / 0.4
    // = 250 steps.
    case kSongStart:
      if (!firstTrackStopped()) break;
      hero->mode = CFMaster::kModeSpecial;
      if (camera->orbit) camera->orbit->SetLCTRadius(180.0f);
      camera->mode = CBattleCamera::kOrbit;
      battle->display.ShowIcon(CFMaster::kModeSpecial, 1);
      DrainGauge(hero, 0.4f);
      battle->stateCode = kSongMarking;
      break;
    // The song's sound is dropped here and the battle music resumes; the song guard lasts only
    // from FireSong until this phase.
    case kSongEnd:
      hero->mode = CFMaster::kModeNormal;
      hero->statusFlags &= ~CFMaster::kSongGuard;
      battle->display.ShowIconWindow(0);
      battle->secondWave.reset();
      if (battle->music) battle->music->Play(1);
      battle->stateCode = kSpecialEnd;
      break;
    case kSpecialEnd:
      StepSongEnd(battle);
      break;
    // Waits out the faster drain started by the right button. The wave is held by the battle so it
    // outlives this step until kSongEnd resets it; it plays only if it loaded.
    case kSongFire:
      if (DrainGauge(hero, 0.0f)) break;
      if (battle->music) battle->music->Pause();
      battle->secondWave = std::make_unique<CXWave>();
      if (battle->secondWave->Load("HolySong")) battle->secondWave->Play(0);
      FireSong(battle);
      battle->stateCode = kSongPlaying;
      break;
    // Every phase not listed, the ground strike's among them, goes to StepGroundStrike.
    default:
      StepGroundStrike(battle);
      break;
  }
  return 1;
}

// Rewrites every enemy's highlight on each call, so at most the one enemy picked at the screen
// centre stays lit. triple selects the range table for RangeClass: 0 for the shot, 1 for the
// lunge, 2 for the grab. In any other mode it returns 0 and leaves highlights as they are.
int CMVunState::MarkTargets(CBattleSys* battle) {
  CFMaster* hero = battle->hero.get();
  const int phase = battle->stateCode;
  int triple = -1;
  bool wanted = false;
  switch (hero->mode) {
    case CFMaster::kModeNormal:
    case CFMaster::kModeSpecial:
      triple = 0;
      // The shot is offered only in phases 201 and 261, and only with items left and the shot
      // usable.
      wanted = (phase == kNormal || phase == kSongMarking) && BattleAgency::Instance()->GetItemCount() != 0 &&
               hero->CanUse(CFMaster::kUseShot);
      break;
    case CFMaster::kModeLunge:
      triple = 1;
      wanted = phase == kLungeStance;
      break;
    case CFMaster::kModeGrab:
      triple = 2;
      wanted = phase == kGrabStance;
      break;
    default:
      return 0;
  }
  // When nothing is wanted, picked stays null and every highlight is switched off.
  CFEnemy* picked = wanted ? PickedAtCentre(battle) : nullptr;
  for (int i = 0; i < battle->enemyCount; ++i) {
    CFEnemy* enemy = battle->Enemy(i);
    if (!enemy) continue;
    bool on = enemy == picked && !(enemy->statusFlags & kFirstOutOrMarked);
    if (on) {
      const int range = hero->RangeClass(triple, enemy->position.data());
      // The shot allows any range class but 1; the lunge and the grab need class 2.
      on = triple == 0 ? range != 1 : range == 2;
    }
    if (on) {
      float toward = 0.0f;
      for (int axis = 0; axis < 3; ++axis)
        toward += (hero->position[static_cast<std::size_t>(axis)] - enemy->position[static_cast<std::size_t>(axis)]) *
                  hero->facing[static_cast<std::size_t>(axis)];
      // The dot product of (hero - enemy) with the hero's facing must be at most 0. With facing
      // (0,0,1), hero at z 0 and enemy at z 5, it is -5, so the enemy stays lit; one behind the
      // hero does not.
      on = toward <= 0.0f;
    }
    Highlight(*enemy, on);
  }
  return 1;
}

// Kind 1 breaks a lunge or grab stance and ends a run. Kind 2 only plays a voice. Every kind
// returns 1.
int CMVunState::OnHurt(CBattleSys* battle, int kind) {
  CFMaster* hero = battle->hero.get();
  if (kind == 1) {
    hero->PlayVoice("MajorHurt");
    if (hero->mode == CFMaster::kModeLunge || hero->mode == CFMaster::kModeGrab) {
      hero->mode = CFMaster::kModeNormal;
      battle->display.ShowIconWindow(0);
      battle->RequestState240(kNormal);
    } else if (hero->mode == CFMaster::kModeRun) {
      // The run ends here: its timer must not go on ending it once more.
      battle->display.IconWindow().StopTimer();
      battle->stateCode = kRunEnd;
    }
  } else if (kind == 2) {
    hero->PlayVoice("MajorDef");
  }
  return 1;
}

int CMVunState::OnLeftButton(CBattleSys* battle, int a, int b) {
  // A left click is dropped, not kept, while the hero's timers run.
  if (!battle || !battle->hero || !battle->hero->timers.empty()) return 0;
  CFMaster* hero = battle->hero.get();
  switch (battle->stateCode) {
    case kMenu:
      // In the menu phase a is the clicked command's id.
      return OnCommand(battle, a, b);
    case kNormal:
      if (hero->CanUse(CFMaster::kUseShot)) BeginShot(battle);
      break;
    case kLungeStance:
      if (hero->CanUse(CFMaster::kUseLunge)) Close(battle, false);
      break;
    case kGrabStance:
      if (hero->CanUse(CFMaster::kUseGrab)) Close(battle, true);
      break;
    case kSongMarking:
      MarkForSong(battle);
      break;
    case kAimChoose:
      // Only a button's click (b equal to kButtonWord) chooses a circle, and a is the circle's
      // index.
      if (b == kButtonWord) ChooseCircle(battle, a);
      break;
    default:
      break;
  }
  return 1;
}

int CMVunState::OnRightButton(CBattleSys* battle, int, int) {
  if (!battle || !battle->hero || !battle->hero->timers.empty()) return 0;
  CFMaster* hero = battle->hero.get();
  switch (battle->stateCode) {
    case kLungeStance:
    case kGrabStance:
      hero->mode = CFMaster::kModeNormal;
      // kStanceReturn waits for this move before it restores a phase from the mode, which is
      // normal by then.
      hero->PerformAction(kFirstMoveLeaveStance);
      battle->display.ShowIconWindow(0);
      battle->stateCode = kStanceReturn;
      break;
    case kRunning:
      // The timer is stopped as well, so it does not end the run a second time.
      hero->creature->SkipToActionEnd();
      battle->display.IconWindow().StopTimer();
      battle->stateCode = kRunEnd;
      break;
    case kSongMarking:
      // With nothing marked the right button opens the menu. Otherwise the drain restarts at rate
      // 4, ten times faster than 0.4: with 40 gauge left, 10 steps pass before the song fires.
      if (marked.empty()) {
        ToggleMenu(battle);
        break;
      }
      DrainGauge(hero, 4.0f);
      battle->stateCode = kSongFire;
      break;
    // Cancels the aim the same way ChooseCircle leaves it, but through kAimCancel, which drops the
    // target.
    case kAimChoose:
      firstSelectTrack(CBattleCamera::kAimBackTrack);
      sideStep = 0;
      battle->display.ShowCircles(0, 0x3F);
      battle->display.ShowCircles(0, 0);
      battle->SetCursorMode(CBattleSys::kCursorLockedCentre);
      battle->stateCode = kAimCancel;
      break;
    default:
      ToggleMenu(battle);
      break;
  }
  return 1;
}

int CMVunState::OnCommand(CBattleSys* battle, int id, int b) {
  // Only a button's click closes the menu first; ids that arrive any other way act with the menu
  // left as it is. Unknown ids are ignored.
  if (b == kButtonWord) CloseMenuForCommand(battle, true);
  CFMaster* hero = battle->hero.get();
  switch (id) {
    case kCommandGrab:
      hero->mode = CFMaster::kModeGrab;
      battle->stateCode = kGrabStance;
      battle->display.ShowIcon(CFMaster::kModeGrab, 1);
      break;
    case kCommandLunge:
      hero->mode = CFMaster::kModeLunge;
      battle->stateCode = kLungeStance;
      battle->display.ShowIcon(CFMaster::kModeLunge, 1);
      break;
    case kCommandRun:
      BeginRun(battle);
      break;
    case kCommandSong:
      BeginSong(battle);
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

// ---- The aimed shot ----

void CMVunState::BeginShot(CBattleSys* battle) {
  // The shot needs at least one item in the first entry of party category 1.
  const auto& weapons = g_gameDataBase.party.categories[static_cast<std::size_t>(PartyItemCategory(1))];
  if (weapons.empty() || weapons.front().count <= 0) return;
  CFMaster* hero = battle->hero.get();
  CFEnemy* nearest = nullptr;
  float nearestDistance = 0.0f;
  for (int i = 0; i < battle->enemyCount; ++i) {
    CFEnemy* enemy = battle->Enemy(i);
    if (!enemy || !IsHighlighted(*enemy)) continue;
    const float distance = hero->DistanceTo(*enemy);
    if (!nearest || distance < nearestDistance) {
      nearest = enemy;
      nearestDistance = distance;
    }
    // Every highlighted enemy loses its highlight, and only the nearest one becomes the single
    // target.
    Highlight(*enemy, false);
  }
  if (!nearest) return;
  marked.assign(1, nearest);
  sideStep = 0;
  firstSelectTrack(CBattleCamera::kAimTrack);
  hero->creature->ClearQueuedAction();
  battle->SetPaused(1, 0xFFFF);
  battle->stateCode = kAimStep;
}

// sideStep counts ticks from 0 and stops at -1 once it reaches 5. At 1 tick per step this gives
// five steps of 2 units each. The aim steps out with -1 and steps back with +1; the count is reset
// to 0 in between, so the way back matches the way out.
void CMVunState::SideStep(CBattleSys* battle, int ticks, float direction) {
  if (sideStep < 0 || sideStep > 4) return;
  QxNodeWalkSideways(battle->hero->ModelNode(), direction * 2.0f * static_cast<float>(ticks), 0, 0.0f, 0, 1);
  sideStep += ticks;
  if (sideStep >= 5) sideStep = -1;
}

void CMVunState::StepAim(CBattleSys* battle, int ticks) {
  CFMaster* hero = battle->hero.get();
  switch (battle->stateCode) {
    case kAimStep:
      SideStep(battle, ticks, -1.0f);
      if (!firstTrackStopped()) return;
      if (marked.empty()) {
        battle->stateCode = kAimCancel;
        return;
      }
      // fightClass 1 (range class 2) shows the six small circles; otherwise fightClass is 2 and
      // ShowShotCircles shows the single large circle.
      hero->fightClass = hero->RangeClass(0, marked.front()->position.data()) == 2 ? 1 : 2;
      ShowShotCircles(battle);
      // The cursor is freed so a circle can be clicked.
      battle->SetCursorMode(0);
      battle->stateCode = kAimChoose;
      break;
    case kAimFire:
      SideStep(battle, ticks, 1.0f);
      if (firstTrackStopped()) FireShot(battle);
      break;
    case kAimCancel:
      SideStep(battle, ticks, 1.0f);
      if (!firstTrackStopped()) return;
      CBattleCamera::Instance()->mode = CBattleCamera::kOrbit;
      battle->SetPaused(0, 0xFFFF);
      // The cancelled shot's target is dropped.
      if (!marked.empty()) marked.erase(marked.begin());
      battle->stateCode = kNormal;
      break;
    default:
      break;
  }
}

void CMVunState::ShowShotCircles(CBattleSys* battle) {
  CFMaster* hero = battle->hero.get();
  CFEnemy* target = marked.front();
  std::array<float, CGrenholt::kHitPointFloats> points{};
  // The creature gives six hit points of three floats each, read pairwise with the screen slots
  // below.
  target->creature->GetHitPoints(points.data(), 0xFFFF);
  const std::array<float, 3> heroAt = firstNodePosition(hero->ModelNode());
  const float targetDistance = hero->DistanceTo(*target);
  std::array<CUIManager::CirclePoint, 6> screen{};
  int mask = 0, onScreen = 0;
  for (int i = 0; i < 6; ++i) {
    const float* point = &points[static_cast<std::size_t>(3 * i)];
    float projected[3] = {};
    const int inside = QxViewportProject(0, point, projected, 2, 0);
    if (!inside) continue;
    onScreen |= 1 << i;
    screen[static_cast<std::size_t>(i)] = {static_cast<int>(projected[0]), static_cast<int>(projected[1])};
    std::array<float, 3> toPoint = {point[0] - heroAt[0], point[1] - heroAt[1], point[2] - heroAt[2]};
    const float pointLength = firstDistance(toPoint, {});
    bool hidden = false;
    for (int e = 0; e < battle->enemyCount && !hidden; ++e) {
      CFEnemy* other = battle->Enemy(e);
      // Only enemies nearer to the hero than the target can hide one of its points.
      if (!other || other == target || hero->DistanceTo(*other) >= targetDistance) continue;
      const std::array<float, 3> otherAt = firstNodePosition(other->ModelNode());
      const std::array<float, 3> toOther = {otherAt[0] - heroAt[0], otherAt[1] - heroAt[1], otherAt[2] - heroAt[2]};
      const float otherLength = firstDistance(toOther, {});
      if (pointLength <= 0.0f || otherLength <= 0.0f) continue;
      const float cosine =
          (toPoint[0] * toOther[0] + toPoint[1] * toOther[1] + toPoint[2] * toOther[2]) / (pointLength * otherLength);
      // An enemy counts as in the way only when the direction to it lies within about 37 degrees
      // of the direction to the point (cosine above 0.8). Its meshes must also be picked at the
      // point's screen position.
      if (cosine <= 0.8f) continue;
      const std::vector<QxNodeHandle> nodes = other->PartMeshes();
      hidden = !nodes.empty() && QxViewportPickNode(0, nodes.data(), static_cast<int>(nodes.size()), 0,
                                                    screen[static_cast<std::size_t>(i)].x,
                                                    screen[static_cast<std::size_t>(i)].y, nullptr, nullptr, nullptr,
                                                    nullptr);
    }
    if (!hidden) mask |= 1 << i;
  }
  // The body-centre circle is moved 8 pixels in y only after the hidden test, so the pick used the
  // unshifted position.
  screen[1].y += 8;
  if (hero->fightClass == 1) {
    // With every point hidden or off the screen, no circle shows and the phase stays at the
    // choice.
    if (!mask) return;
    battle->display.PlaceCircles(screen, mask);
    battle->display.ShowCircles(1, mask);
  } else {
    // The large circle, the shot's only button, marks the body's centre; with that point off
    // the screen (under the aim's view when the target stands close) it marks the first other
    // body point on the screen, and shows not at all when none is there.
    const auto place = std::ranges::find_if(kLargeCirclePlaces, [onScreen](int i) { return (onScreen >> i & 1) != 0; });
    if (place == kLargeCirclePlaces.end()) return;
    std::array<CUIManager::CirclePoint, 6> large{};
    large[0] = screen[static_cast<std::size_t>(*place)];
    battle->display.PlaceCircles(large, 0);
    battle->display.ShowCircles(1, 0);
  }
}

void CMVunState::ChooseCircle(CBattleSys* battle, int index) {
  if (index < 0 || index > 6) return;
  // Index 6 picks one of the six points at random, for example rand() % 6 = 4.
  if (index == 6) index = platform::rand() % 6;
  battle->hero->hitSide = index;
  battle->display.ShowCircles(0, 0x3F);
  battle->display.ShowCircles(0, 0);
  firstSelectTrack(CBattleCamera::kAimBackTrack);
  sideStep = 0;
  battle->SetCursorMode(CBattleSys::kCursorLockedCentre);
  battle->stateCode = kAimFire;
}

void CMVunState::FireShot(CBattleSys* battle) {
  CFMaster* hero = battle->hero.get();
  CBattleCamera::Instance()->mode = CBattleCamera::kOrbit;
  battle->SetPaused(0, 0xFFFF);
  const int current = hero->creature->CurrentAction().id;
  int move = 0;
  // Actions 117 and 118 are also run moves. From them the shot is a side shot, and one time in six
  // it plays in slow motion with an after-image trail.
  if (current == 117 || current == 118) {
    if (platform::rand() % 6 == 0) {
      SetSpeeds(battle, 8, 2, 2);
      TrailHero(battle, 6, 12);
    }
    move = current == 117 ? kFirstMoveShotLeft : kFirstMoveShotRight;
  } else {
    move = platform::rand() % 2 ? kFirstMoveShotA : kFirstMoveShotB;
  }
  hero->PerformAction(move);
  hero->StartMoveEffect();
  battle->stateCode = kShotPlaying;
}

void CMVunState::StepShot(CBattleSys* battle, int ticks) {
  CFMaster* hero = battle->hero.get();
  CGrenholt* model = hero->creature.get();
  CAfterImage::Instance()->Update(ticks);
  const int keyFrame = hero->KeyFrameOf(model->CurrentAction().id, 0);
  // Key-frame slow motion only applies while the hero is slowed. With key frame 20: frame 17 sets
  // divisor 2, frame 20 sets 4, frame 21 sets 32, frame 22 sets 4 and frame 23 sets 2.
  if (model->FrameDivisor() > 1) {
    switch (keyFrame - model->GetFrame()) {
      case 0:
      case -2: ChangeHeroDivisor(battle, 4); break;
      case 3:
      case -3: ChangeHeroDivisor(battle, 2); break;
      case -1: ChangeHeroDivisor(battle, 32); break;
      default: break;
    }
  }
  if (hero->IsActing()) {
    // The target is removed before the message is sent, so the shot hits only once even if the key
    // frame is seen again.
    if (!marked.empty() && model->GetFrame() == keyFrame) {
      FighterMessage shot;
      hero->MakeMessage(CFMaster::kRequestShot, shot);
      CFEnemy* target = marked.front();
      marked.erase(marked.begin());
      target->ReceiveMessage(shot);
      battle->display.ShowItemCount(1);
    }
    return;
  }
  marked.clear();
  ClearTrail();
  // Speeds are restored only if the shot's slow motion had slowed the hero.
  if (model->FrameDivisor() >= 2) SetSpeeds(battle, 1, 1, 1);
  battle->stateCode = kNormal;
}

// ---- Lunge and grab ----

void CMVunState::Close(CBattleSys* battle, bool grab) {
  CFMaster* hero = battle->hero.get();
  CFEnemy* target = PickedAtCentre(battle);
  // The mode is set, the target unhighlighted and, for a grab, marked even when the closing move
  // is then given up below.
  if (!target || !IsHighlighted(*target)) return;
  Highlight(*target, false);
  if (grab) marked.assign(1, target);
  hero->mode = grab ? CFMaster::kModeGrab : CFMaster::kModeLunge;
  const float distance = hero->DistanceTo(*target);
  // A target nearer than the stance's minimum range gives no move at all.
  if (distance < hero->RangeValue(grab ? 2 : 1, 0)) return;
  const std::array<float, 3> axis = {target->position[0] - hero->position[0], target->position[1] - hero->position[1],
                                     target->position[2] - hero->position[2]};
  for (int i = 0; i < battle->enemyCount; ++i) {
    CFEnemy* other = battle->Enemy(i);
    if (!other || other == target || firstIsOut(*other)) continue;
    // Any fighter still in the fight that lies inside the fan, along the hero-to-target axis and
    // within the target's distance, blocks the move.
    if (::vkt::CheckFanRegion(target->position.data(), axis.data(), other->position.data(),
                              grab ? kFirstFanGrab : kFirstFanLunge, distance))
      return;
  }
  int move = kFirstMoveMiss;
  // Both moves use row 2's entry 1 as their reach. Out of reach, or with the target not replying
  // 1, the miss move plays.
  if (distance <= hero->RangeValue(2, 1)) {
    FighterMessage message;
    hero->MakeMessage(grab ? CFMaster::kRequestDisarm : CFMaster::kRequestParalyse, message);
    if (target->ReceiveMessage(message) == 1) {
      move = grab ? kFirstMoveGrab : kFirstMoveLunge;
      if (grab) {
        CBattleCamera::Instance()->AttachTo(hero->ModelNode());
        // A successful grab slows the hero, the logic and the grabbed enemy to divisor 2. It also
        // places the enemy just ahead of the hero, facing him and set on the ground.
        battle->SetHeroFrameDivisor(2);
        battle->logicDivisor = 2;
        for (int i = 0; i < battle->enemyCount; ++i)
          if (battle->Enemy(i) == target) battle->SetEnemyFrameDivisor(i, 2);
        std::array<float, 3> ahead{}, facingHero{};
        hero->PointAhead(ahead.data(), facingHero.data(), hero->RangeValue(2, 2));
        QxNodeMatrixFromPlacement(target->ModelNode(), ahead.data(), facingHero.data(), nullptr);
        QxNodeSnapToTerrain(target->ModelNode(), battle->GroundNode(), 0.0f, 0);
      }
    }
  }
  hero->PerformAction(move);
  hero->StartMoveEffect();
  CBattleCamera::Instance()->mode = CBattleCamera::kNone;
  battle->stateCode = grab ? kGrabEnd : kLungeEnd;
}

void CMVunState::StepCloseEnd(CBattleSys* battle, int stance) {
  CFMaster* hero = battle->hero.get();
  if (hero->IsActing()) return;
  CBattleCamera* camera = CBattleCamera::Instance();
  // Only a successful grab leaves the hero slowed; this undoes that and restores each slowed
  // enemy.
  if (hero->creature->FrameDivisor() > 1) {
    camera->Detach();
    battle->SetHeroFrameDivisor(1);
    battle->logicDivisor = 1;
    for (int i = 0; i < battle->enemyCount; ++i)
      if (CFEnemy* enemy = battle->Enemy(i); enemy && enemy->creature && enemy->creature->FrameDivisor() > 1)
        battle->SetEnemyFrameDivisor(i, 1);
  }
  // The phase returns to the stance the move was made from.
  camera->mode = CBattleCamera::kOrbit;
  battle->stateCode = stance;
}

// ---- The run ----

void CMVunState::WidenCamera(CBattleSys* battle) {
  CBattleCamera* camera = CBattleCamera::Instance();
  const std::array<float, 16> heroMatrix = firstHeroMatrix(battle);
  std::array<float, 3> centre{};
  // The track starts from the orbit camera's centre, angles and radius, so track 9 begins where
  // the view already is.
  camera->orbit->GetLCTCenter(centre.data(), heroMatrix.data());
  camera->track->SetCenterPos(centre.data());
  camera->track->SetAnglePhi(camera->orbit->GetLCTAnglePhi());
  camera->track->SetAngleTheta(camera->orbit->GetLCTAngleTheta());
  camera->track->SetRadius(camera->orbit->GetLCTRadius());
  firstSelectTrack(9);
}

void CMVunState::BeginRun(CBattleSys* battle) {
  WidenCamera(battle);
  battle->SetPaused(1, 0xFFFF);
  // Play and the disc stay paused until kRunStart resumes play and kRunBack resumes the disc.
  QxCdPause();
  battle->stateCode = kRunStart;
}

void CMVunState::StepRun(CBattleSys* battle, int ticks) {
  CGrenholt* model = battle->hero->creature.get();
  static constexpr std::array<int, 7> kFirstRunMoves = {101, 102, 103, 113, 114, 117, 118};
  const int current = model->CurrentAction().id;
  const bool fast = std::find(kFirstRunMoves.begin(), kFirstRunMoves.end(), current) != kFirstRunMoves.end();
  // The trail follows the model only during the listed run moves; for any other action its source
  // is cleared.
  CAfterImage::Instance()->SetSource(fast ? model : nullptr);
  CAfterImage::Instance()->Update(ticks);
}

// ---- The song special ----

void CMVunState::BeginSong(CBattleSys* battle) {
  WidenCamera(battle);
  // Targets left from an earlier special are dropped before marking starts.
  marked.clear();
  battle->SetPaused(1, 5);
  battle->hero->creature->SkipToActionEnd();
  battle->stateCode = kSongStart;
}

void CMVunState::MarkForSong(CBattleSys* battle) {
  CFEnemy* enemy = PickedAtCentre(battle);
  if (!enemy || !IsHighlighted(*enemy)) return;
  Highlight(*enemy, false);
  const auto held = std::find(marked.begin(), marked.end(), enemy);
  // A running effect on the enemy is its mark, so a second click on a marked enemy unmarks it.
  if (enemy->creature->IsEffectRunning()) {
    enemy->creature->StopEffect();
    if (held != marked.end()) marked.erase(held);
  } else {
    enemy->creature->StartEffect("BatCh00", 0, 0, 0, 0);
    if (held == marked.end()) marked.push_back(enemy);
    battle->hero->PlayVoice("SpecialS");
  }
  const int count = static_cast<int>(marked.size());
  // Marking fires on its own at the first limit reached: all enemies counted by CountEnemies(1),
  // the soul's attribute 34, or the item count. With 3 enemies, the attribute at 2 and 5 items,
  // the second mark fires.
  if (count && (count == battle->CountEnemies(1) || count == battle->hero->soul->GetAttribute(34) ||
                count == BattleAgency::Instance()->GetItemCount()))
    OnRightButton(battle, 0, 0);
}

void CMVunState::FireSong(CBattleSys* battle) {
  CFMaster* hero = battle->hero.get();
  // One or two targets play move 451 and voice "VunS01"; four targets play move 453 and voice
  // "VunS03".
  const int extra = std::max(static_cast<int>(marked.size()) - 2, 0);
  hero->PerformAction(kFirstMoveSong + extra);
  hero->statusFlags |= CFMaster::kSongGuard;
  hero->AddMP(-150);
  hero->StartMoveEffect();
  char voice[16];
  std::snprintf(voice, sizeof voice, "VunS%02d", extra + 1);
  hero->PlayVoice(voice);
  // The marks' effects are stopped on every enemy; `marked` itself keeps the targets for StepSong.
  for (int i = 0; i < battle->enemyCount; ++i)
    if (CFEnemy* enemy = battle->Enemy(i); enemy && enemy->creature && enemy->creature->IsEffectRunning())
      enemy->creature->StopEffect();
  battle->SetCursorMode(CBattleSys::kCursorHidden);
  battle->SetPaused(0, 5);
  StartSong(battle);
  TrailHero(battle, 8, 16);
  CBattleCamera* camera = CBattleCamera::Instance();
  // The shot controller takes the hero's current matrix as its base.
  QxNodeGetMatrix(hero->ModelNode(), camera->baseMatrix.data(), 0);
  camera->controller->SelectController(CBattleCamera::kControllerShot);
  camera->mode = CBattleCamera::kController;
}

void CMVunState::StepSong(CBattleSys* battle, int ticks) {
  CFMaster* hero = battle->hero.get();
  CGrenholt* model = hero->creature.get();
  CAfterImage::Instance()->Update(ticks);
  int gap = 0;
  // Around each key frame: 2 frames ahead the divisor becomes 2, 1 ahead it becomes 4, at the key
  // frame 32, and one frame past it returns to 1.
  if (songFlag_ && model->NearKeyFrame(&gap)) {
    switch (gap) {
      case 2: ChangeHeroDivisor(battle, 2); break;
      case 1: ChangeHeroDivisor(battle, 4); break;
      case 0: ChangeHeroDivisor(battle, 32); break;
      case -1: ChangeHeroDivisor(battle, 1); break;
      default: break;
    }
  }
  // Each crossed key frame hits the marked enemy at the smallest absolute angle from the hero, and
  // removes it so it is hit once. An enemy at 180 degrees or more is never chosen.
  if (model->CrossedKeyFrame() && !marked.empty()) {
    auto chosen = marked.end();
    float smallest = 180.0f;
    for (auto it = marked.begin(); it != marked.end(); ++it) {
      const float angle = std::fabs(hero->AngleTo(**it));
      if (angle < smallest) {
        smallest = angle;
        chosen = it;
      }
    }
    if (chosen != marked.end()) {
      CFEnemy* target = *chosen;
      marked.erase(chosen);
      FighterMessage hit;
      hero->MakeMessage(CFMaster::kRequestSongHit, hit);
      target->ReceiveMessage(hit);
    }
  }
  if (hero->IsActing()) return;
  // Once the song's move is over, the slow motion, the cursor and the trail are all put back
  // before kSongEnd.
  songFlag_ = false;
  SetSpeeds(battle, 1, 1, 1);
  battle->SetCursorMode(CBattleSys::kCursorLockedCentre);
  ClearTrail();
  battle->stateCode = kSongEnd;
}

void CMVunState::StepSongEnd(CBattleSys* battle) {
  // Waits for the camera track to stop before the orbit view returns around the hero's facing.
  if (!firstTrackStopped()) return;
  CBattleCamera* camera = CBattleCamera::Instance();
  SetSpeeds(battle, 1, 1, 1);
  camera->mode = CBattleCamera::kOrbit;
  if (camera->orbit) camera->orbit->SetLCTRadius(120.0f);
  camera->InitOrbit(battle->hero->facing.data());
  // A mouse message one pixel below the screen centre goes to the orbit camera, and one camera
  // update follows before play continues in kNormal.
  camera->orbit->GetMouseMessage(kFirstScreenCentreX, kFirstScreenCentreY + 1, 1);
  camera->Update(battle, -1);
  battle->stateCode = kNormal;
}

}  // namespace game
