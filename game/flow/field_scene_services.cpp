// The game flow's services to the field scene: the near-object list and the scene-specials
// hook.
#include "engine/scene/qx_scene.h"
#include "game/flow/game_services.h"

namespace game {

void NearObjectList::Add(int index, QxHandle object) {
  if (entries_.size() < static_cast<std::size_t>(kMaxObjects)) entries_.push_back({index, object});
}

void SetupSceneSpecials(int sceneIndex, int flag) {
  if (g_gameMain && g_gameMain->sceneSpecials) g_gameMain->sceneSpecials(sceneIndex, flag);
}

}  // namespace game
