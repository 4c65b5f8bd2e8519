#include "game/components/society_ext.h"
#include "game/data/item_pool.h"
#include "game/data/msoul_resource.h"
#include "game/data/soul_res_reader.h"
#include "game/flow/game_services.h"
#include "game/flow/game_sounds.h"
// The event runner and the stage's parts.
#include "game/flow/event_runner_game.h"
#include "game/flow/stages_specials.h"
#include "game/flow/world_map.h"
#include "game/world/scene_manager.h"

namespace game {

CGameMain* g_gameMain = nullptr;

CGameMain::CGameMain()
    : msoulResource(std::make_unique<CMsoulResource>("msoul.res")),
      soulResReader_(std::make_unique<CSoulResReader>(0)) {
  itemPool = std::make_unique<CGDItemPool>(g_gameDataBase);
  sounds = std::make_unique<GameSounds>();
  BuildEventRunner();
  g_gameMain = this;
}

CGameMain::~CGameMain() {
  if (g_gameMain == this) g_gameMain = nullptr;
}

}  // namespace game
