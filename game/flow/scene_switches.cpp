// The scene flow's two small services: the runner's switch bits applied to the scene, and a
// scene-table entry compared with a scene file name.
#include <strings.h>

#include "game/components/mix_creature.h"
#include "game/components/society_ext.h"
#include "game/flow/game_object.h"
#include "game/flow/stages.h"
#include "game/world/scene_manager.h"
#include "game/world/world_entry_flags.h"

namespace game {

int CGameMain::CompareSceneName(int index, const std::string& fileName) const {
  // With no resource, or an entry without a file, the result is 1 (unequal), so a missing table
  // entry never matches a scene.
  if (!msoulResource) return 1;
  const std::string entryFile = SceneFileOfEntry(*msoulResource, index);
  if (entryFile.empty()) return 1;
  // The comparison ignores case: 0 on a match, else strcasecmp's ordering sign.
  return strcasecmp(entryFile.c_str(), fileName.c_str());
}

void CGameMain::ApplyObjectSwitches() {
  MScene* scene = currentScene;
  if (scene && scene->world && eventRunner) {
    SceneWorld& world = *scene->world;
    for (int i = 0; i < world.ActorCount(); ++i) {
      NpcActor& actor = world.Actor(i);
      // Every actor's body joins the society unless it is already attached, whether or not its
      // switch is set.
      if (CGCBMixCreature* body = actor.Body(); body && society && !body->IsAttached()) body->AttachToSociety(society.get());
      const SceneDummy* dummy = actor.Dummy();
      if (!dummy || !eventRunner->TestSwitch(dummy->npcNumber)) continue;
      std::uint32_t& flags = actor.Flags();
      // A set switch flips the entry: an active one is disabled, an inactive one loses its
      // disabled and sky-or-mountain bits. The body is then shown only if the resulting flags
      // count as active.
      if (IsWorldEntryActive(flags))
        flags |= kWorldEntryDisabled;
      else
        flags &= ~(kWorldEntrySkyOrMountain | kWorldEntryDisabled);
      actor.ShowBody(IsWorldEntryActive(flags));
    }
  }
  // The interactions' pending switches are applied even when there is no scene, world or runner.
  interactions.ApplyPendingSwitches();
}

}  // namespace game
