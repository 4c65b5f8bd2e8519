/*
 * Fills the game's stage services with callbacks that reset and place the party, read a stage's
 * encounters and set the field up after a load. SetUpFieldAfterLoad builds the camera's terrain
 * walls and the bounding volumes before it runs the proximity scan, so the scan works on the new
 * scene. ReadStageEncounters gives each stage a fresh encounter state and step count. Every
 * callback captures the game by reference, so the game must outlive its services.
 */
#include "game/flow/field_stage_hooks.h"

#include <vector>

#include "engine/scene/qx_scene.h"
#include "game/components/geometry.h"
#include "game/data/msoul_resource.h"
#include "game/flow/field_input.h"
#include "game/flow/force_feedback_mouse.h"
#include "game/flow/game_services.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_manager_table.h"
#include "game/world/scene_world.h"
#include "game/world/terrain_boundary.h"

namespace game {
namespace {

// The mode counter is kept below this after a load; for example, 130 becomes 130 % 64 = 2.
constexpr int kStageHooksCounterWrap = 64;

// The walls of the stage's ground outline, which the follow camera keeps inside.
void BuildStageTerrainBoundary(CGameMain& game) {
  TerrainBoundary* boundary = game.terrainBoundary.get();
  // The boundary is cleared before the scene checks, so a load without a scene or world leaves it
  // empty rather than holding the last stage's walls.
  if (!boundary) return;
  boundary->Clear();
  MScene* scene = game.currentScene;
  if (!scene || !scene->world) return;
  OutlineList outlines;
  if (const QxHandle ground = scene->world->TerrainNode()) CollectMeshOutlineChains(ground, outlines);
  std::vector<std::vector<Point3>> polygons;
  for (const OutlineChain& chain : outlines.chains) {
    const float* points = outlines.ChainVertices(chain);
    std::vector<Point3>& polygon = polygons.emplace_back();
    // Chain vertices are packed as x, y, z triples: a chain of 4 vertices reads 12 floats.
    for (int i = 0; i < chain.vertexCount; ++i) polygon.push_back({points[i * 3], points[i * 3 + 1], points[i * 3 + 2]});
  }
  boundary->Build(polygons);
  if (scene->followCamera) scene->followCamera->boundary = boundary;
}

void PlaceStageParty(CGameMain& game, const float* position, const float* direction, QxHandle terrain) {
  Party& party = game.party;
  // A placement needs both a position and a direction; if either is null, the party is only set
  // down on the terrain.
  if (position && direction) party.Place(kPartyStand, position, direction, terrain);
  else party.SetDown(terrain);
  // Placed on a stage, the party walks under the keys.
  party.busy = 0;
}

void ReadStageEncounters(CGameMain& game, int sceneNumber) {
  FieldInteractions& field = game.interactions;
  // Without a resource the record is empty, and ReadSceneEncounters then leaves an empty, disabled
  // table.
  const auto record = game.msoulResource ? SceneTableRecord(*game.msoulResource, sceneNumber) : std::span<const std::uint8_t>();
  ReadSceneEncounters(field.encounter, record);
  // The game's mask is read again for each stage and overrides the default kept by the read.
  field.encounter.maskOn = game.encounterMask != 0;
  // A new stage meets its encounters again until its own "$FB" areas say otherwise.
  field.encountersOn = true;
  field.stepCount = 0;
}

}  // namespace

void SetUpFieldAfterLoad(CGameMain& game) {
  BuildStageTerrainBoundary(game);
  RebuildBoundingVolumes(game);
  game.talkingNpc = nullptr;
  game.savedMode = 0;
  ClearMovementBits();
  game.modeCounter %= kStageHooksCounterWrap;
  game.interactions.encounter.maskOn = game.encounterMask != 0;
  game.leaderOpacity = 1.0f;
  if (game.leaderBody) QxNodeSetAlpha(game.leaderBody, 1.0f);
  // The scan runs last, after the volumes and the talking NPC have been reset.
  game.interactions.ProximityScan();
  game.ApplyDisplaySettings();
}

void LinkStageHooks(CGameMain& game) {
  StageServices& services = game.stageServices;
  services.buildParty = [&game] { game.party.Reset(); };
  services.setupLeader = [&game] { SetupLeader(game); };
  services.placeParty = [&game](const float* position, const float* direction, QxHandle terrain) {
    PlaceStageParty(game, position, direction, terrain);
  };
  services.giveSceneToParty = [&game] { HandSceneToParty(game); };
  services.fieldSetup = [&game] { SetUpFieldAfterLoad(game); };
  services.readEncounters = [&game](int sceneNumber) { ReadStageEncounters(game, sceneNumber); };
  services.pulseMouse = [](int magnitude, int duration, int period) { TheForceMouse().Play(magnitude, duration, period); };
  services.bindWorldMapKeys = [] { BindWorldMapKeys(); };
  services.showBanner = [&game](const std::string& text, int frames) { game.sceneBanner.Show(text.c_str(), frames); };
}

}  // namespace game
