#include "game/flow/field_game_hooks.h"

#include "game/flow/follow_camera.h"
#include "game/flow/game_services.h"
#include "game/flow/scene_behaviours.h"
#include "game/flow/world_map.h"
#include "game/interface/game_ui_controller.h"
#include "game/interface/gm_board.h"
#include "game/talk/talk_player.h"
#include "game/talk/talk_runner.h"
#include "game/world/automap.h"
#include "game/world/npc_actor.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_world.h"

namespace game {
namespace {

constexpr int kFieldHooksObjectEventKind = 2;
constexpr int kFieldHooksScreenCentreX = 320;
constexpr int kFieldHooksScreenCentreY = 240;
constexpr int kFieldHooksAutomapHidden = 2;

CTalkPlayer* FieldTalkPlayer(const CGameMain& game) { return game.talkRunner ? game.talkRunner->Player() : nullptr; }

// The first passing event of the object's range started: 1, else 0.
int StartFieldObjectEvents(CGameMain& game, int object) {
  const int event = game.links.npcEvent ? game.links.npcEvent(object) : -1;
  return event >= 0 && game.TriggerEvent(kFieldHooksObjectEventKind, static_cast<std::uint16_t>(event)) ? 1 : 0;
}

void ShowFieldAutomap(CGameMain& game, int display) {
  CAutomap* automap = game.currentScene ? game.currentScene->automap.get() : nullptr;
  if (!automap) return;
  if (display == kFieldHooksAutomapHidden) {
    automap->Show(0);
    return;
  }
  automap->SetViewMode(display);
  automap->Show(1);
}

// The cursor follows the mouse unless it is held at the screen centre.
void MoveFieldCursor(CGameMain& game, int x, int y) {
  if (game.input.cursorLocked) return;
  game.input.cursorX = x;
  game.input.cursorY = y;
  if (game.input.cursor) game.input.cursor->MoveTo(x, y);
}

}  // namespace

void LinkFieldInteractionHooks(CGameMain& game) {
  FieldInteractionHooks& hooks = game.interactions.hooks;
  hooks.changeStage = [&game](const std::string& stage, int entry) { game.ChangeStage(stage, entry); };
  hooks.startBattle = [&game](int kind, int number) { game.StartBattle(kind, number); };
  hooks.closeScreen = [] { GameUICloseScreen(); };
  hooks.startObjectEvents = [&game](int object) { return StartFieldObjectEvents(game, object); };
  hooks.eventRuns = [&game](int event) { return game.eventRunner ? game.eventRunner->RunCountOf(event) : 0; };
  hooks.lookAt = [&game](int actor, bool fromBehind) {
    SceneWorld* world = game.currentScene ? game.currentScene->world.get() : nullptr;
    FollowCamera* camera = game.currentScene ? game.currentScene->followCamera.get() : nullptr;
    if (world && camera && actor >= 0 && actor < world->ActorCount()) camera->StartSwing(world->Actor(actor).Node(), fromBehind ? 1 : 0);
  };
  hooks.moverArrived = [&game] { return game.specials && game.specials->MoverArrived(); };
  hooks.haltMover = [&game] {
    if (game.specials) game.specials->HaltMover();
  };
  hooks.showAutomap = [&game](int display) { ShowFieldAutomap(game, display); };
  hooks.toggleSwitchBit = [&game](int number) {
    if (game.eventRunner) game.eventRunner->ToggleSwitch(number);
  };
}

void LinkFieldInputHooks(CGameMain& game) {
  FieldInputHooks& hooks = game.fieldInput.hooks;
  hooks.openMainMenu = [&game] { game.OpenMainMenu(); };
  hooks.talkRunning = [&game] { return game.talkRunner && game.talkRunner->Running() != 0; };
  hooks.talkClick = [&game](int, int) {
    if (CTalkPlayer* player = FieldTalkPlayer(game)) player->OnClick();
  };
  hooks.talkKey = [&game](int key) {
    if (CTalkPlayer* player = FieldTalkPlayer(game)) player->OnKey(key);
  };
  hooks.talkPointer = [&game](int x, int y) {
    MoveFieldCursor(game, x, y);
    if (CTalkPlayer* player = FieldTalkPlayer(game)) player->OnMouseMove(x, y);
  };
  hooks.fieldPointer = [&game](int x, int y) {
    const bool centred = game.mode == 0;
    MoveFieldCursor(game, centred ? kFieldHooksScreenCentreX : x, centred ? kFieldHooksScreenCentreY : y);
    MScene* scene = game.currentScene;
    if (!scene || !scene->followCamera) return;
    scene->followCamera->OnMouseMove(x, y);
    scene->RefreshView(0);
  };
  hooks.worldMapPointer = [&game](int x, int y) {
    MoveFieldCursor(game, x, y);
    if (game.worldMap) game.worldMap->OnMouseMove(x, y);
  };
  hooks.worldMapClick = [&game](int x, int y) {
    if (game.worldMap) game.worldMap->OnMousePress(x, y);
  };
  hooks.skipCutScene = [&game] { game.cutSceneSkip = 1; };
}

}  // namespace game
