// What the mode machine, the stage operations and the event commands call of the party, the
// field's interactions and the mini-game.
#include "game/flow/event_runner_game.h"
#include "game/flow/field_game_hooks.h"
#include "game/flow/field_interactions.h"
#include "game/flow/field_stage_hooks.h"
#include "game/flow/game_services.h"
#include "game/flow/mini_game.h"
#include "game/flow/party.h"

namespace game {

void LinkFieldParts(CGameMain& game) {
  game.applyPendingSwitches = [&game] { game.interactions.ApplyPendingSwitches(); };
  game.interactions.hooks.firstObjectEvent = [&game] { return game.firstObjectEvent; };
  CGameMain::ModeLinks& links = game.links;
  links.interactionCheck = [&game](int x, int y) {
    if (game.interactions.ProximityScan()) return 1;
    return game.interactions.CursorPick(x, y) != FieldInteractions::kPickNone ? 1 : 0;
  };
  links.clearInteractions = [&game] {
    FieldInteractions& field = game.interactions;
    field.busy = 0;
    field.lookTarget = -1;
    field.cursorKind = FieldInteractions::kPickNone;
    field.pickedIndex = -1;
  };
  links.partyMoveState = [&game] { return game.party.MoveState(); };
  links.changeLeaderKind = [&game](int kind) { ChangeLeaderKind(game, kind); };
  links.sceneBannerStep = [&game] {
    if (game.sceneBanner.Active()) game.sceneBanner.Step();
  };
  links.partyIdle = [&game](int moving) {
    game.party.idleTimer = 0;
    game.party.moveFlag = moving;
  };
  links.miniGameStep = [&game](int frames) {
    game.miniGame.Step(frames);
    return game.miniGame.IsDone();
  };
  links.miniGameEnd = [&game] { FinishMiniGame(game); };
  links.encounter = [&game](CGameMain::BattleStart& start, int scripted) {
    const EncounterTable& table = game.interactions.encounter;
    const int stage = ChooseBattleStage(table, scripted != 0);
    if (stage > 0 && game.msoulResource) {
      const std::string file = SceneFileOfEntry(*game.msoulResource, stage - 1);
      start.stage = file.substr(0, file.size() >= 3 ? file.size() - 3 : 0);  // without ".SB"
    }
    if (scripted) return;
    start.enemies.assign(table.drawn.begin(), table.drawn.begin() + table.drawnCount);
  };
  // The event commands that act on the field and the party: a scene switch, a give or take, a
  // leader change, and the stop before an event that a trigger starts.
  if (game.eventActions) {
    GameEventActions::Hooks& events = game.eventActions->hooks;
    events.setSwitch = [&game](int switchNumber, bool on) { game.interactions.SetSceneSwitch(switchNumber, on); };
    events.giveOrTake = [&game](int kind, int id, int count) { game.interactions.GiveOrTake({{kind, id, count}}); };
    events.changeLeaderKind = [&game](int kind) { ChangeLeaderKind(game, kind); };
    events.stopParty = [&game] { game.party.SetMoveState(kPartyStand); };
  }
  LinkStageHooks(game);
  LinkFieldInteractionHooks(game);
  LinkFieldInputHooks(game);
  LinkGameCommandHooks(game);
}

}  // namespace game
