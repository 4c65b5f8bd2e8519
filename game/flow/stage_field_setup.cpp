// The field's part of a stage's set-up: the party placed on the loaded scene, the scene's
// encounter table, and what follows every load (the terrain boundary, the bounding volumes,
// the input and the first proximity scan).
#include <vector>

#include "engine/scene/qx_scene.h"
#include "game/components/geometry.h"
#include "game/data/msoul_resource.h"
#include "game/flow/field_input.h"
#include "game/flow/follow_camera.h"
#include "game/flow/game_object.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_manager_table.h"
#include "game/world/scene_world.h"
#include "game/world/terrain_boundary.h"

namespace game {
namespace {
constexpr int kStageSetupCounterWrap = 64;
}  // namespace

void CGameMain::BuildStageTerrainBoundary() {
  TerrainBoundary* boundary = terrainBoundary.get();
  if (!boundary) return;
  boundary->Clear();
  MScene* loaded = currentScene;
  if (!loaded || !loaded->world) return;
  OutlineList outlines;
  if (const QxHandle ground = loaded->world->TerrainNode()) CollectMeshOutlineChains(ground, outlines);
  std::vector<std::vector<Point3>> polygons;
  for (const OutlineChain& chain : outlines.chains) {
    const float* points = outlines.ChainVertices(chain);
    std::vector<Point3>& polygon = polygons.emplace_back();
    for (int i = 0; i < chain.vertexCount; ++i) polygon.push_back({points[i * 3], points[i * 3 + 1], points[i * 3 + 2]});
  }
  boundary->Build(polygons);
  if (loaded->followCamera) loaded->followCamera->boundary = boundary;
}

void CGameMain::PlaceStageParty(const float* position, const float* direction, QxHandle terrain) {
  if (position && direction)
    party.Place(kPartyStand, position, direction, terrain);
  else
    party.SetDown(terrain);
  // Placed on a stage, the party walks under the keys.
  party.busy = 0;
}

void CGameMain::ReadStageEncounters(int number) {
  ReadSceneEncounters(interactions.encounter, SceneTableRecord(*msoulResource, number));
  interactions.encounter.maskOn = encounterMask != 0;
  // A new stage meets its encounters again until its own "$FB" areas say otherwise.
  interactions.encountersOn = true;
  interactions.stepCount = 0;
}

void CGameMain::SetUpFieldAfterLoad() {
  BuildStageTerrainBoundary();
  RebuildBoundingVolumes(*this);
  talkingNpc = nullptr;
  savedMode = 0;
  ClearMovementBits();
  modeCounter %= kStageSetupCounterWrap;
  interactions.encounter.maskOn = encounterMask != 0;
  leaderOpacity = 1.0f;
  if (leaderBody) QxNodeSetAlpha(leaderBody, 1.0f);
  interactions.ProximityScan();
  ApplyDisplaySettings();
}

}  // namespace game
