// What the game's lower areas (components, data, world, interface, talk, cut-scenes, battle)
// may reach of the game flow. They include this header and nothing else of game/flow.
#pragma once

#include <memory>

namespace game {

class CMsoulResource;
class CSoulResReader;

// The 3D-hardware value: 0 on the software rasteriser; on the hardware path the engine's free
// texture memory in bytes once the engine has started (1 when that is 0). Creature, scene and
// fog code read it to choose between their hardware and software settings.
extern int Hardware3DValue;

// The one game object. The party, the souls and the item definitions are reached through the
// game database (game/data/game_database.h), which the game object fills.
class CGameMain {
 public:
  // Builds the scene-table resource "msoul.res", then reads the game database with start set 0.
  CGameMain();
  // Frees what it built; the database reader's end resets the heroes and empties the party.
  ~CGameMain();
  CGameMain(const CGameMain&) = delete;
  CGameMain& operator=(const CGameMain&) = delete;

  std::unique_ptr<CMsoulResource> msoulResource;  // the scene-table resource; never null once built

 private:
  std::unique_ptr<CSoulResReader> soulResReader_;
};

// The game object while it lives, else null.
extern CGameMain* g_gameMain;

}  // namespace game
