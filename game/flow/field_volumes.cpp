/*
 * Keeps one bounding volume around each listed actor's body and brings them up to date against the
 * leader every field step. Build walks four actor lists of FieldTriggerLists in a fixed group
 * order and makes the entries. Follow, given the same world, refreshes each entry's enabled state,
 * moves its volume with its node and marks it near. CollectNear and CollectObstacles hand out
 * pointers into entries_, and these last only until the next Build or Clear empties it.
 */
#include "game/flow/field_volumes.h"

#include <utility>
#include <vector>

#include "game/components/mix_creature.h"
#include "game/flow/field_triggers.h"
#include "game/world/npc_actor.h"
#include "game/world/obj_bound_volume.h"
#include "game/world/point3.h"
#include "game/world/scene_world.h"
#include "game/world/world_entry_flags.h"

namespace game {
namespace {

// The foot point, centred in x and y at the bottom in z; Follow compares it before and after
// following to tell whether the object moved.
Point3 FieldVolumeFoot(const ObjBoundVolume& bounds) { return {bounds.CentreX(), bounds.CentreY(), bounds.BottomZ()}; }

}  // namespace

void FieldVolumes::Build(const SceneWorld& world, const FieldTriggerLists& lists) {
  entries_.clear();
  const std::pair<const std::vector<int>*, Group> groups[] = {
      {&lists.plainObjects, Group::kPlainObject},
      {&lists.lookAt, Group::kLookAt},
      {&lists.npcs, Group::kNpc},
      {&lists.persons, Group::kPerson}};
  for (const auto& [actors, group] : groups) {
    for (int actor : *actors) {
      // An index outside the world's actor list is skipped.
      if (actor < 0 || actor >= world.ActorCount()) continue;
      CGCBMixCreature* body = world.Actor(actor).Body();
      std::vector<QxNodeHandle> parts;
      if (body) body->CollectPartNodes(parts, 0);
      if (parts.empty()) continue;
      Entry& entry = entries_.emplace_back();
      // The nodes must be in place before Build, which works from them.
      entry.bounds.nodes = std::move(parts);
      entry.actor = actor;
      entry.group = group;
      entry.active = IsWorldEntryActive(world.Actor(actor).Flags());
      entry.bounds.Build();
    }
  }
}

void FieldVolumes::Follow(const SceneWorld& world, const ObjBoundVolume* leader, const Point3& leaderFoot,
                          float range) {
  const bool leaderHasVolume = leader && !leader->Boxes().empty();
  const auto gapToLeader = [&](const ObjBoundVolume& bounds) {
    return leaderHasVolume ? leader->GapTo(bounds) : bounds.GapToPoint(leaderFoot);
  };
  for (Entry& entry : entries_) {
    // entry.actor indexes the actor list of the world given to Build.
    entry.active = IsWorldEntryActive(world.Actor(entry.actor).Flags());
    const Point3 before = FieldVolumeFoot(entry.bounds);
    entry.bounds.FollowNode();
    const bool moved = FieldVolumeFoot(entry.bounds) != before;
    // An inactive entry is never near, however close it stands.
    entry.near = entry.active && gapToLeader(entry.bounds) <= range;
    // A still object far from the leader keeps its old boxes, which saves rebuilding every volume
    // each step.
    if (entry.active && (moved || entry.near)) entry.bounds.RebuildPartBoxes();
  }
}

void FieldVolumes::CollectNear(std::vector<const ObjBoundVolume*>& out) const {
  for (const Entry& entry : entries_)
    if (entry.near) out.push_back(&entry.bounds);
}

void FieldVolumes::CollectObstacles(std::vector<const ObjBoundVolume*>& out) const {
  for (const Entry& entry : entries_)
    if (entry.Obstacle()) out.push_back(&entry.bounds);
}

}  // namespace game
