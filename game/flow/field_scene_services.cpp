// The game flow's services to the field scene: the near-object list, the leader's placement
// and the scene-specials hook.
#include "engine/scene/qx_scene.h"
#include "game/flow/game_services.h"

namespace game {

void NearObjectList::Add(int index, QxHandle object) {
  if (entries_.size() < static_cast<std::size_t>(kMaxObjects)) entries_.push_back({index, object});
}

void Party::GetLeaderPlacement(float* position, float* direction) const {
  float place[3] = {0, 0, 0}, forward[3] = {0, 0, 0};
  if (leaderNode) QxNodeGetWorldFrame(leaderNode, place, forward, nullptr);
  for (int i = 0; i < 3; ++i) {
    if (position) position[i] = place[i];
    if (direction) direction[i] = forward[i];
  }
}

void SetupSceneSpecials(int sceneIndex, int flag) {
  if (g_gameMain && g_gameMain->sceneSpecials) g_gameMain->sceneSpecials(sceneIndex, flag);
}

}  // namespace game
