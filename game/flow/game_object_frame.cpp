// The game object's frame (timer slot 1): render, the interface's frame command, sprites, play
// time, the debug overlay, present; and the loading screen.
#include "engine/core/qx_core.h"
#include "engine/core/qx_display.h"
#include "engine/render/qx_render.h"
#include "engine/twod/qx_sprites.h"
#include "game/cutscene/scene_player_holder.h"
#include "game/data/game_database.h"
#include "game/flow/debug_overlay.h"
#include "game/flow/game_mode.h"
#include "game/flow/follow_camera.h"
#include "game/flow/game_object.h"
#include "game/flow/party.h"
#include "game/flow/scene_behaviours.h"
#include "game/interface/game_ui_controller.h"
#include "game/interface/menu_agency.h"
#include "game/data/game_records.h"
#include "game/world/scene_manager.h"
#include "game/world/screen_capture.h"

namespace game {

namespace {
// The party value that counts the play time in frames.
constexpr int kPartyPlayTimeValue = 2;
}  // namespace

void GameFrameCallback(int frames) {
  if (g_gameMain) g_gameMain->OnFrame(frames);
}

void CGameMain::OnFrame(int frames) {
  if (frameSkip) {
    // The game is never destroyed inside a timer slot: main destroys it once the loop ends.
    if (mode == kModeQuit) QxEngineSetQuit(1);
    return;
  }
  ScenePlayer* player = cutscenes ? cutscenes->Player() : nullptr;
  if ((mode == kModeCutScene || mode == kModeAreaTransition) && player)
    player->RenderViews();
  else
    QxViewportRender(0, 1, 1);
  RunFrameCommand(frames);
  // A screen that opened or closed in this frame has shown or hidden its own pointer.
  ShowCursorWidget(input.cursorShown);
  QxSpriteDrawAll(0, 0);
  g_gameDataBase.party.values[kPartyPlayTimeValue] += frames;
  if (overlay) overlay->Draw();
  QxWorldPresent();
}

}  // namespace game

namespace game {

void CGameMain::RunFrameCommand(int frames) {
  // A screen opened over the battle has closed: the battle goes on where it stood.
  const auto resumeBattleUnderClosedScreen = [this] {
    if (screenOpenedInBattle) {
      specials->OnPause(0);
      screenOpenedInBattle = 0;
    }
    NameLeaderBody(*this);
    // The window may have used the last of the item handed over.
    EndHandOverOnceUsedUp();
    battle_->Resume();
    ShowLeaderBody(0);
  };
  switch (GameUIUpdate(frames)) {
    case kUIResumePlay:
      MenuAgency().ReleaseSoundClones();
      if (mode == kModeBattle) {
        resumeBattleUnderClosedScreen();
      } else {
        screenCapture.reset();
        givenItem = {};
        ResetAfterMenu();
        ApplyDisplaySettings();
      }
      SetMenuInputTarget(menuAgency);
      break;
    case kUIReopenMainWnd:
      if (currentScene && currentScene->followCamera) currentScene->followCamera->EnableView(0);
      QxTimerSet(kModeStepSlot, kModeStepRate, nullptr, 0);
      OpenTitle(nullptr);
      break;
    case kUINewGame:
      NewGame(GameUIGetChosenHero());
      break;
    case kUIQuit:
      frameSkip = 1;
      mode = kModeQuit;
      break;
    case kUILoadSlot:
      SetLoading(1, 0);
      LoadGame(GameUIGetChosenSlot());
      SetLoading(0, 0);
      break;
    case kUIItemChosen:
      // The item handed over is held until a talk takes it or a screen closes without one; the
      // battles count it meanwhile. In a battle the battle goes on, the field left alone.
      if (const GDItemDef* item = GameUIGetChosenItem()) givenItem = {true, item->Type(), item->Id(), false};
      if (mode == kModeBattle) {
        MenuAgency().ReleaseSoundClones();
        resumeBattleUnderClosedScreen();
        SetMenuInputTarget(menuAgency);
        break;
      }
      ResetAfterMenu();
      break;
    default:
      break;
  }
}

}  // namespace game
