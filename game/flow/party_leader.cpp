// Choosing, changing and placing the party's leader in the running game.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/qx_unloadable.h"
#include "game/components/pelthorn.h"
#include "game/components/society_ext.h"
#include "game/data/game_database.h"
#include "game/data/party_leader.h"
#include "game/flow/follow_camera.h"
#include "game/flow/game_object.h"
#include "game/flow/party.h"
#include "game/flow/scene_behaviours.h"
#include "game/interface/game_ui_controller.h"
#include "game/world/npc_actor.h"
#include "game/world/obj_bound_volume.h"
#include "game/world/point3.h"
#include "game/world/scene_data.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_world.h"
#include "game/world/terrain_boundary.h"
#include "game/world/world_entry_flags.h"
#include "platform/debug_trace.h"

namespace game {
namespace {

void GiveLeaderToSociety(CGameMain& game) {
  if (!game.society) return;
  if (CMPelthorn* body = game.party.Body()) body->AttachToSociety(game.society.get());
  if (CMPelthorn* separate = game.party.SeparateBody()) separate->AttachToSociety(game.society.get());
}

// What became of a change of the leader's kind.
enum class LeaderKindOutcome { kApplied, kKindRefused, kWalkingBodyRefused };

// The parts of the game that hold the leader's bodies take those the party has now, so that
// none keeps one that was deleted: the society, the leader's body node, his bounding volume, the
// scene's mover that watches him and the main window's figure.
void TakeLeaderBodies(CGameMain& game) {
  GiveLeaderToSociety(game);
  NameLeaderBody(game);
  RebuildBoundingVolumes(game);
  if (game.specials) game.specials->mover.SetPlayerNode(game.party.leaderNode);
  GameUISetContext(static_cast<CGCBMixCreature*>(game.party.CurrentLeader()));
}

// The kind's bodies and rules. The walking body is loaded before the old one goes, so that a
// refused one leaves the leader as he was.
LeaderKindOutcome ApplyLeaderKind(CGameMain& game, int kind) {
  if (!FindLeaderKindRules(kind)) return LeaderKindOutcome::kKindRefused;
  if (!game.party.SetLeaderModel(kind, 1)) return LeaderKindOutcome::kWalkingBodyRefused;
  game.party.SetLeaderKind(kind, &game);
  TakeLeaderBodies(game);
  return LeaderKindOutcome::kApplied;
}

// The loaded scene's world, or null.
SceneWorld* PartySceneWorld(const CGameMain& game) {
  return game.currentScene && game.currentScene->world ? game.currentScene->world.get() : nullptr;
}

}  // namespace

void NameLeaderBody(CGameMain& game) {
  const CMPelthorn* leader = game.party.CurrentLeader();
  game.leaderBody = leader ? leader->BaseNode() : 0;
}

void HandSceneToParty(CGameMain& game) {
  std::vector<PartyCollisionObject> objects;
  std::vector<PartyArea> areas;
  std::vector<const ObjBoundVolume*> volumes;
  if (SceneWorld* world = PartySceneWorld(game)) {
    for (int i = 0; i < world->ActorCount(); ++i) {
      const NpcActor& actor = world->Actor(i);
      if (IsWorldEntryActive(actor.Flags())) objects.push_back({actor.Position()});
    }
    for (const SceneTrigger& trigger : world->Scene().triggers) areas.push_back({trigger.kind, true, trigger.region});
    game.interactions.volumes.CollectNear(volumes);
  }
  game.party.SetScene(std::move(objects), std::move(areas), std::move(volumes));
}

void RebuildBoundingVolumes(CGameMain& game) {
  if (SceneWorld* world = PartySceneWorld(game))
    game.interactions.volumes.Build(*world, game.interactions.lists);
  else
    game.interactions.volumes.Clear();
  // A volume only ever gains boxes, so the leader's is made anew around the body it has now.
  auto bounds = std::make_unique<ObjBoundVolume>();
  if (CMPelthorn* leader = game.party.CurrentLeader()) leader->CollectPartNodes(bounds->nodes, 0);
  bounds->Build();
  game.leaderBounds = std::move(bounds);
  RefreshBoundingVolumes(game);
}

void RefreshBoundingVolumes(CGameMain& game) {
  const SceneWorld* world = PartySceneWorld(game);
  if (!world) {
    ClearBoundingVolumes(game);
    return;
  }
  if (game.leaderBounds) game.leaderBounds->FollowNode();
  Point3 leaderFoot{};
  game.party.GetLeaderPlacement(leaderFoot.data(), nullptr);
  game.interactions.volumes.Follow(*world, game.leaderBounds.get(), leaderFoot, game.distanceLimits[0]);
  if (TerrainBoundary* boundary = game.terrainBoundary.get()) {
    boundary->obstacles.clear();
    game.interactions.volumes.CollectObstacles(boundary->obstacles);
  }
  HandSceneToParty(game);
}

void ClearBoundingVolumes(CGameMain& game) {
  game.interactions.volumes.Clear();
  game.interactions.candidates.Clear();
  if (game.terrainBoundary) game.terrainBoundary->Clear();
  game.party.SetScene({}, {}, {});
}

void FadeLeaderByCamera(CGameMain& game) {
  const FollowCamera* camera = game.currentScene ? game.currentScene->followCamera.get() : nullptr;
  if (camera && camera->followedNode) game.party.SetLeaderAlpha(camera->GetLeaderAlpha());
}

int SetupLeader(CGameMain& game) {
  // The body's model told where it is read is not told again for the refusal below.
  const QxEachFileToldOnce oneBoxAFile;
  int kind = 0;
  if (const CGDMainManSoul* leader = FindPartyLeader(g_gameDataBase)) {
    kind = leader->headValue;
  } else {
    kind = game.heroChoice == 2 ? 3 : 1;
    g_gameDataBase.party.members.push_back(game.heroChoice == 2 ? 2 : 1);
  }
  const LeaderKindOutcome outcome = ApplyLeaderKind(game, kind);
  if (outcome == LeaderKindOutcome::kKindRefused) {
    platform::debugTrace("Leader kind " + std::to_string(kind) + " refused");
    return 0;
  }
  // A new or loaded game without its leader cannot go on.
  if (outcome == LeaderKindOutcome::kWalkingBodyRefused) {
    game.EndForUnloadableFile(LeaderModelPath(LeaderModelName(kind)));
    return 0;
  }
  // A new or loaded game starts with the leader's body shown: its node too, which a newly made
  // creature keeps hidden.
  game.ShowLeaderBody(1);
  return 1;
}

int ChangeLeaderKind(CGameMain& game, int kind) {
  if (!FindLeaderKindRules(kind)) return 0;
  const QxEachFileToldOnce oneBoxAFile;
  const CGDMainManSoul* leader = FindPartyLeader(g_gameDataBase);
  if (leader && leader->headValue == kind && game.party.LeaderKind() == kind) return 1;
  if (ApplyLeaderKind(game, kind) == LeaderKindOutcome::kWalkingBodyRefused) {
    game.TellUnloadableFile(LeaderModelPath(LeaderModelName(kind)));
    return 0;
  }
  // The camera follows the new walking body, at the new kind's distance.
  game.ResetFollowCameraOnLeader();
  return 1;
}

}  // namespace game
