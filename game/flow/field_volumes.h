// The bounding volumes of a field scene's objects: one around the body of each object of the
// plain-object, look-at and person lists (the NPCs and the second persons), the things the cursor
// picks by their volumes and the leader walks against. The plain objects, the things that merely stand in the field, are also
// obstacles: they stop the cursor pick's sight lines and the follow camera. The volumes are built
// when the field is set up, follow their objects every field step and go with the scene.
#pragma once

#include <vector>

#include "game/world/obj_bound_volume.h"
#include "game/world/point3.h"

namespace game {

class SceneWorld;
struct FieldTriggerLists;

class FieldVolumes {
 public:
  enum class Group { kPlainObject, kLookAt, kNpc, kPerson };

  struct Entry {
    int actor = -1;  // in the world's actor list
    Group group = Group::kPlainObject;
    bool active = false;  // the object is enabled
    bool near = false;    // active and within the object range of the leader
    ObjBoundVolume bounds;

    bool Obstacle() const { return active && group == Group::kPlainObject; }
  };

  // A volume around the parts of each listed actor's body (plain objects, look-at objects, NPCs,
  // then the second persons, each in list order); an actor without a body or parts, or one the world lacks,
  // gets none. What was built before goes.
  void Build(const SceneWorld& world, const FieldTriggerLists& lists);
  void Clear() { entries_.clear(); }
  // Every field step, on the world the volumes were built on: each volume follows its object and
  // takes its object's enabled state; one is near when its gap to the leader's volume (GapTo) is
  // within `range`. While the leader has no volume (no body leads), the gap is measured alike
  // from a leader of no size standing at `leaderFoot`. The boxes are made again where the object
  // moved, and near the leader, where a change of its pose (an action playing) matters.
  void Follow(const SceneWorld& world, const ObjBoundVolume* leader, const Point3& leaderFoot, float range);

  // Appends the near volumes, and the obstacles (at any distance).
  void CollectNear(std::vector<const ObjBoundVolume*>& out) const;
  void CollectObstacles(std::vector<const ObjBoundVolume*>& out) const;
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace game
