/*
 * Collects, in a fixed order, the name of each missing link of the game object: the published
 * global, the owned parts, the runner's actions object, the hooks lent to the battle agency, menu
 * agency and world map, and the installed scene-cameras maker. Each check goes through need, which
 * appends its name only when the condition is false, so a fully linked game yields an empty
 * vector.
 */
#include "game/flow/game_links.h"

#include "game/battle/battle_agency.h"
#include "game/components/society_ext.h"
#include "game/flow/dev_console.h"
#include "game/flow/event_runner_game.h"
#include "game/flow/game_object.h"
#include "game/flow/scene_behaviours.h"
#include "game/flow/world_map.h"
#include "game/interface/game_ui_controller.h"
#include "game/interface/menu_agency.h"

namespace game {

std::vector<std::string> UnlinkedOperations(const CGameMain& game) {
  std::vector<std::string> unlinked;
  const auto need = [&unlinked](bool linked, const char* name) {
    if (!linked) unlinked.emplace_back(name);
  };
  need(g_gameMain == &game, "published game object");
  need(game.eventRunner != nullptr, "event runner");
  // The runner must hold the game's own actions object, not merely some actions; the eventRunner
  // test keeps the call off a null runner.
  need(game.eventActions != nullptr && game.eventRunner && game.eventRunner->Actions() == game.eventActions.get(),
       "event runner's actions");
  need(game.specials != nullptr, "scene specials");
  need(game.Battle() != nullptr, "battle control");
  need(game.battleSystem != nullptr, "battle system");
  need(BattleAgency::Instance()->ItemCallbacksLent(), "battle agency's item callbacks");
  need(game.menuAgency != nullptr, "menu agency");
  need(game.menuAgency && game.menuAgency->HasHook(), "menu agency's hook");
  need(game.consoleGame != nullptr && game.console != nullptr, "console's game");
  need(g_gameUIController != nullptr, "interface controller");
  need(game.cutscenes != nullptr, "cut-scene holder");
  need(game.talkRunner != nullptr, "talk runner");
  need(game.music != nullptr, "music player");
  need(game.settings != nullptr, "settings");
  need(game.transition != nullptr, "screen transition");
  need(game.overlay != nullptr, "debug overlay");
  need(game.terrainBoundary != nullptr, "terrain boundary");
  need(game.bossTable != nullptr, "boss table");
  need(game.input.cursor != nullptr, "cursor widget");
  need(InstalledSceneCamerasMaker() != nullptr, "scene cameras maker");
  // Society and world map are optional, so their links are checked only when they exist and an
  // absent one adds no name.
  if (game.society) need(game.society->Cameras() != nullptr, "stage society's scene cameras");
  if (game.worldMap) need(game.worldMap->HasChosenCallback(), "world map's destination callback");
  return unlinked;
}

}  // namespace game
