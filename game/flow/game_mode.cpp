// The mode step (timer slot 0): one step of whatever the game's mode is doing, then the
// common tail (the menu agency and the scene).
#include "game/flow/game_mode.h"

#include <algorithm>
#include <string>

#include "engine/core/qx_core.h"
#include "engine/core/qx_display.h"
#include "engine/twod/qx_sprites.h"
#include "game/components/society_ext.h"
#include "game/cutscene/scene_player_holder.h"
#include "game/data/system_config.h"
#include "game/flow/field_input.h"
#include "game/flow/follow_camera.h"
#include "game/flow/cd_music.h"
#include "game/flow/game_object.h"
#include "game/flow/mini_game.h"
#include "game/flow/party.h"
#include "game/flow/scene_behaviours.h"
#include "game/flow/world_map.h"
#include "game/interface/menu_agency.h"
#include "game/talk/talk_runner.h"
#include "game/world/scene_manager.h"
#include "platform/debug_trace.h"

namespace game {

namespace {
constexpr int kGameOverWaitSteps = 45;
constexpr int kCutSceneCounterWrap = 64;
constexpr int kCutSceneScreenWidth = 640, kCutSceneScreenHeight = 480;
constexpr int kWaitOpcode = 9;
constexpr int kPartyStopped = 2;
constexpr int kFieldInputOn = 1;
constexpr int kFieldInputOff = 2;
}  // namespace

void GameModeStepCallback(int frames) {
  if (!g_gameMain) return;
  // The party walks by the held keys before the mode decides what the frame does.
  StepPartyByInput(frames);
  g_gameMain->Step(frames);
}

void CGameMain::UpdateSociety(int frames) {
  if (!society) return;
  // The world's update (the mode step's tail) advances by as many ticks as the creatures did.
  societyResult = std::min(frames, CSociety::kMaxTicksPerUpdate);
  society->UpdateMembers(societyResult);
}

void CGameMain::Step(int frames) {
  // A quit is carried out by the next frame, which the flag tells: nothing steps meanwhile.
  if (Ending()) return;
  if (pendingLeaderKind >= 0) {
    const int kind = pendingLeaderKind;
    pendingLeaderKind = -1;
    // The console asks for it in the field; a mode that took over meanwhile (the main window
    // turning the leader's body, a fight) keeps the leader it has.
    if (mode == kModeField) {
      ChangeLeaderKind(*this, kind);
      return;
    }
    platform::debugTrace("Leader kind " + std::to_string(kind) + " dropped: the field has gone\n");
  }
  if (sceneBanner.Active()) sceneBanner.Step();
  if (messageBoard.Board()) messageBoard.Step();
  frameSkip = 0;
  switch (mode) {
    case kModeField:
      FadeLeaderByCamera(*this);
      if (currentScene) currentScene->MoveSkyEffectsWithCamera();
      interactions.FrameCheck(320, 240);
      UpdateSociety(frames);
      specials->OnFieldStep(frames);
      break;
    case kModeBattle:
      StepBattle(frames);
      return;
    case kModeMiniGame:
      miniGame.Step(frames);
      if (miniGame.IsDone()) FinishMiniGame(*this);
      UpdateSociety(frames);
      break;
    case kModeCutScene:
      if (StepCutScene(frames)) return;
      break;
    case kModeTalk:
      if (talkRunner && talkRunner->Poll() != 1 && mode == kModeTalk) EndTalk();
      UpdateSociety(frames);
      break;
    case kModeScreen:
      if (talkRunner && talkRunner->Running()) talkRunner->Poll();
      return;
    case kModeEnding:
      WriteSuperSave();
      SetFieldVisible(0, 0);
      if (music) music->Stop();
      PlayMovie("credit");
      QxTimerSet(kModeStepSlot, kModeStepRate, nullptr, 0);
      SetFieldInput(kFieldInputOff);
      OpenTitle(nullptr);
      return;
    case kModeGameOver:
      if (currentScene && currentScene->fade) break;  // the count starts once the fade is over
      if (++modeCounter > kGameOverWaitSteps) {
        if (gameOverSprite) QxSpriteDestroy(gameOverSprite);
        gameOverSprite = 0;
        QxTimerSet(kModeStepSlot, kModeStepRate, nullptr, 0);
        OpenTitle(nullptr);
      }
      break;
    case kModeAreaTransition:
      StepAreaTransition(frames);
      break;
    case kModeWorldMap:
      if (StepWorldMap()) {
        TravelToWorldMapChoice();
        return;
      }
      break;
    case kModeEvents:
      StepEvents(frames);
      break;
    case kModeLookEntering:
      StepLookMode(frames, true);
      break;
    case kModeLook:
      interactions.FrameCheck(input.cursorX, input.cursorY);
      if (eventRunner->StackCount() != 0) eventRunner->RunStack();
      // A command of those events may have ended the game, whose mode then stays as it is.
      if (Ending()) return;
      if (mousePressed) {
        UnbindAll();
        if (FollowCamera* camera = SceneCamera()) camera->ReverseSwing();
        mode = kModeLookLeaving;
      }
      break;
    case kModeLookLeaving:
      StepLookMode(frames, false);
      break;
    case kModeApproachNpc:
      if (party.MoveState() == kPartyStopped)
        StartNpcEvents(talkingNpcObject);
      else
        UpdateSociety(frames);
      break;
    default:
      break;
  }
  MenuAgency().Update();
  if (currentScene) currentScene->Update(societyResult);
}

void CGameMain::BindFieldKeySet(int withMovement) {
  BindFieldKeys(withMovement, settings ? settings->keys : fieldInput.movementKeys);
}

void CGameMain::TravelToWorldMapChoice() {
  const std::string chosen = pendingStage;
  // A destination refused (the player has been told why) closes the map over the field as it
  // was, as choosing the loaded scene does, the party set down where it stood.
  if (!ChangeStage(chosen, pendingEntry) && currentScene) LoadStage(currentScene->sceneName, 0);
  // Through another area the screen comes back once the area transition has loaded the stage.
  if (!Ending() && mode != kModeAreaTransition) BringOpenScreenBack(true);
}

int CGameMain::StepWorldMap() {
  if (!worldMap) {
    platform::debugTrace("World map step: no world map is open\n");
    return 0;
  }
  worldMapChosen = 0;
  worldMap->Step();
  return worldMapChosen;
}

void CGameMain::SetPartyIdle(int moving) {
  party.idleTimer = 0;
  party.moveFlag = moving;
}

FollowCamera* CGameMain::SceneCamera() const {
  return currentScene ? currentScene->followCamera.get() : nullptr;
}

void CGameMain::StepLookMode(int frames, bool entering) {
  // The leader fades out while the camera swings in on the object and back in on the way out.
  const float step = static_cast<float>(frames) / FollowCamera::kDefaultSwingTicks;
  leaderOpacity = std::clamp(leaderOpacity + (entering ? -step : step), 0.0f, 1.0f);
  party.SetLeaderAlpha(leaderOpacity);
  FollowCamera* camera = SceneCamera();
  if (camera && !camera->StepSwing(frames)) return;
  if (entering) {
    SetFieldInput(kFieldInputOff);
    mode = kModeLook;
    mousePressed = 0;
    party.SetLeaderAlpha(0.0f);
    leaderOpacity = 1.0f;
    BindFieldKeySet(0);
    return;
  }
  SetFieldInput(kFieldInputOn);
  if (camera) {
    camera->ResetMouse();
    camera->Update();
  }
  interactions.ClearPick();
  savedMode = kModeField;
  mode = kModeField;
  leaderOpacity = 1.0f;
  party.SetLeaderAlpha(1.0f);
  BindFieldKeySet(1);
}

bool CGameMain::StepCutScene(int frames) {
  if (talkRunner && talkRunner->Running()) talkRunner->Poll();
  // The cut-scene's viewports draw without clearing: the screen is cleared for them here.
  QxWorldClearRect(0, 0, kCutSceneScreenWidth, kCutSceneScreenHeight);
  const int playing = cutscenes ? cutscenes->Tick(frames) : 0;
  if (playing && !cutSceneSkip) {
    modeCounter = (modeCounter + 1) % kCutSceneCounterWrap;
    return true;
  }
  // A skipped cut-scene plays on while the event after it is a wait.
  if (playing && eventRunner->NextOpcode() == kWaitOpcode) return false;
  EndCutScene();
  modeCounter = 0;
  if (lastCutSceneEvent >= 0 && SceneEventNumber(lastCutSceneEvent - 1) == finalEvent) {
    mode = kModeEnding;
  } else if (pendingBattleEvent) {
    EnterGameOver();
    pendingBattleEvent = 0;
  } else {
    BringOpenScreenBack(false);
  }
  return false;
}

void CGameMain::StepAreaTransition(int frames) {
  QxWorldClearRect(0, 0, kCutSceneScreenWidth, kCutSceneScreenHeight);
  const int playing = cutscenes ? cutscenes->Tick(frames) : 0;
  if (!playing || cutSceneSkip) {
    EndCutScene();
    modeCounter = 0;
    LoadAreaTransitionDestination();
    if (Ending()) return;
    mode = kModeEvents;
    BringOpenScreenBack(true);
    return;
  }
  if (++modeCounter % kCutSceneCounterWrap == 0 && currentScene) {
    currentScene->CullByDistance(1);
    if (currentScene->world) currentScene->world->ShowNpcActors(false);
  }
}

void CGameMain::StepEvents(int frames) {
  // A talk that a screen paused (a shop) goes on where it stopped once the screen has closed.
  CTalkPlayer* player = talkRunner ? talkRunner->Player() : nullptr;
  const bool paused = player && talkRunner->Running() && player->paused;
  if (paused) player->Resume();
  const bool talking = paused || (talkRunner && talkRunner->Poll() == 1);
  if (talking) {
    mode = kModeTalk;
    talkRunner->SetVisible(1, 1);
    BindTalkKeys();
  } else if (eventRunner->StackCount() != 0) {
    eventRunner->RunStack();
  } else {
    mode = savedMode;
    if (screenOpenedInBattle) {
      specials->OnPause(0);
      screenOpenedInBattle = 0;
    }
    if (mode == kModeField) {
      SetFieldInput(kFieldInputOn);
      ShowLeaderBody(1);
      // The mouse moved freely while the field was away (answers, menus): the camera takes
      // it where it is, so that the first move does not turn it by the whole way.
      if (FollowCamera* camera = SceneCamera()) {
        camera->ResetMouse();
        camera->Update();
      }
      interactions.ClearPick();
      interactions.ReapplyAutomap();
    } else if (mode == kModeLook) {
      SetFieldInput(kFieldInputOff);
    }
    SetPartyIdle(1);
    BindFieldKeySet(1);
  }
  UpdateSociety(frames);
}

}  // namespace game
