// The cursor pick of the field: the things within the party's ranges that the proximity scan
// collects, and the ray from the camera eye through the screen point that chooses among them.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/scene/qx_scene.h"
#include "game/flow/field_interactions.h"
#include "game/flow/follow_camera.h"
#include "game/flow/force_feedback_mouse.h"
#include "game/flow/game_object.h"
#include "game/world/npc_actor.h"
#include "game/world/obj_bound_volume.h"
#include "game/world/oriented_box.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_world.h"
#include "game/world/terrain_boundary.h"

namespace game {
namespace {

// Mode 15 limits the ray to the looked-at NPC's body-group click areas; in mode 0 ShowPickedKind
// shows the centred aim instead of moving the cursor.
constexpr int kPickLookMode = 15;
constexpr int kPickFieldMode = 0;
// The force-feedback pulse played when the picked kind changes.
constexpr int kPickPulseMagnitude = 50000;
constexpr int kPickPulseDuration = 50;
constexpr int kPickPulsePeriod = 100;

bool PickWithinRange(const float* leader, const float* at, float range) {
  // Only the horizontal distance counts, so height never puts a thing out of range.
  return std::hypot(at[0] - leader[0], at[1] - leader[1]) < range;
}

void PickRegionQuad(const QuadRegion& region, float* quad) {
  // Builds the ten-float prism: the four x,y corners in the region's order, then the bottom and
  // top heights.
  std::copy(region.corners.begin(), region.corners.end(), quad);
  quad[8] = region.zMin;
  quad[9] = region.zMax;
}

// The axis-aligned prism around eight corner points.
void PickPrismAround(const Point3* corners, float* quad) {
  Point3 low = corners[0], high = corners[0];
  for (int corner = 1; corner < 8; ++corner)
    for (std::size_t axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], corners[corner][axis]);
      high[axis] = std::max(high[axis], corners[corner][axis]);
    }
  // The outline walks the rectangle clockwise (negative signed area); RayEntersQuadPrism handles
  // either winding.
  const float outline[10] = {low[0], high[1], high[0], high[1], high[0], low[1], low[0], low[1], low[2], high[2]};
  std::copy(outline, outline + 10, quad);
}

// The axis-aligned prism around a node's world box.
void PickNodeBoxQuad(QxHandle node, float* quad) {
  float centre[3];
  std::array<Point3, 8> corners{};
  // The centre is discarded; only the eight corners feed the prism.
  QxNodeGetWorldBox(node, centre, corners[0].data(), nullptr);
  PickPrismAround(corners.data(), quad);
}

// The nearest distance along the ray, up to `limit`, at which it enters the prism around one of
// the volume's boxes.
bool PickVolumeEntry(const ObjBoundVolume& volume, const float* eye, const float* direction, float limit,
                     float* entry) {
  bool hit = false;
  std::vector<Point3> corners;
  for (const OrientedBox& box : volume.Boxes()) {
    corners.clear();
    box.Corners(corners);
    float quad[kQuadRegionFloats], t = 0.0f;
    PickPrismAround(corners.data(), quad);
    // A later box replaces the entry only when it is entered nearer; `*entry` is compared only
    // after the first hit has set it.
    if (RayEntersQuadPrism(eye, direction, quad, limit, &t) && (!hit || t < *entry)) {
      *entry = t;
      hit = true;
    }
  }
  return hit;
}

float PickNodeCentreDistance(QxHandle node, const float* leader) {
  float centre[3];
  QxNodeGetWorldBox(node, centre, nullptr, nullptr);
  // Only the centre's horizontal distance from the leader counts, as in PickWithinRange.
  return std::hypot(centre[0] - leader[0], centre[1] - leader[1]);
}

}  // namespace

// Clips the ray's range [0, limit] against the four sides and the floor and ceiling; it fails once
// the range is empty. Example: unit square (0,0),(1,0),(1,1),(0,1), heights 0 to 1, origin
// (0.5,-1,0.5), direction (0,1,0): the bottom side gives offset -1, slope 1, t = 1 as the new
// nearest; the top gives t = 2 as farthest; the entry is 1.
bool RayEntersQuadPrism(const float* origin, const float* direction, const float* quad, float limit, float* entry) {
  float nearest = 0.0f, farthest = limit;
  // Each side keeps the ray where offset + slope x t >= 0.
  const auto keep = [&](float offset, float slope) {
    // A side parallel to the ray keeps all of it or none of it, depending on which side the origin
    // is.
    if (slope == 0.0f) return offset >= 0.0f;
    const float t = -offset / slope;
    if (slope > 0.0f) nearest = std::max(nearest, t);
    else farthest = std::min(farthest, t);
    return nearest <= farthest;
  };
  // Twice the signed area by the shoelace sum; only its sign is used. The unit square above sums
  // to 2, so turn is 1.
  float area = 0.0f;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    area += quad[i * 2] * quad[j * 2 + 1] - quad[j * 2] * quad[i * 2 + 1];
  }
  const float turn = area >= 0.0f ? 1.0f : -1.0f;  // inward normals for either order
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    const float normal[2] = {-(quad[j * 2 + 1] - quad[i * 2 + 1]) * turn, (quad[j * 2] - quad[i * 2]) * turn};
    const float offset = normal[0] * (origin[0] - quad[i * 2]) + normal[1] * (origin[1] - quad[i * 2 + 1]);
    if (!keep(offset, normal[0] * direction[0] + normal[1] * direction[1])) return false;
  }
  // The floor keeps z above zMin and the ceiling keeps z below zMax.
  if (!keep(origin[2] - quad[8], direction[2]) || !keep(quad[9] - origin[2], -direction[2])) return false;
  *entry = nearest;
  return true;
}

void FieldInteractions::CollectPickCandidates(const float* leader) {
  SceneWorld& world = *World();
  // Objects and parts are measured against the first distance limit, click areas against the
  // second.
  const float objectRange = game_->distanceLimits[0];
  const float areaRange = game_->distanceLimits[1];
  // The objects by their volumes, which the refresh has measured against the object range.
  for (const FieldVolumes::Entry& entry : volumes.Entries()) {
    // Nearness comes from the volume refresh; each near volume goes to the persons or NPCs list by
    // its group.
    if (!entry.near) continue;
    std::vector<PickCandidate>& out = entry.group == FieldVolumes::Group::kPerson ? candidates.persons : candidates.npcs;
    out.push_back({entry.actor, 0, &entry.bounds});
  }
  const auto addParts = [&](const std::vector<int>& indices, std::vector<PickCandidate>& out) {
    for (int part : indices) {
      const QxHandle node = world.Object(world.Animated()[static_cast<std::size_t>(part)].objectIndex).node;
      // Parts whose object has no node are skipped.
      if (node && PickNodeCentreDistance(node, leader) < objectRange) out.push_back({part, node});
    }
  };
  addParts(lists.boxes, candidates.boxes);
  const auto ran = [this](int event) { return EventRuns(event); };
  // Doors are pickable only after the opening-doors event has run and while the closing-doors
  // event never has.
  if (ran(kEventOpeningDoors) > 0 && ran(kEventClosingDoors) == 0) addParts(lists.doors, candidates.otherBoxes);
  addParts(lists.switches, candidates.otherBoxes);
  addParts(lists.parts, candidates.otherBoxes);
  addParts(lists.hiddenThings, candidates.flips);
  const std::vector<SceneTrigger>& triggers = world.Scene().triggers;
  for (int index : lists.clickAreas) {
    const auto& corners = triggers[static_cast<std::size_t>(index)].region.corners;
    // The area's centre is the mean of its four corner points.
    const float centre[2] = {(corners[0] + corners[2] + corners[4] + corners[6]) / 4,
                             (corners[1] + corners[3] + corners[5] + corners[7]) / 4};
    if (PickWithinRange(leader, centre, areaRange)) candidates.clickAreas.push_back({index, 0});
  }
}

int FieldInteractions::PickAlongRay(const float* eye, const float* towards) {
  SceneWorld* world = World();
  const float length = std::sqrt(towards[0] * towards[0] + towards[1] * towards[1] + towards[2] * towards[2]);
  // Without a world or with a zero direction the last kind is returned unchanged and the pick is
  // not touched.
  if (!world || length == 0.0f) return cursorKind;
  const float direction[3] = {towards[0] / length, towards[1] / length, towards[2] / length};
  int kind = kPickNone;
  int picked = -1;
  // Each hit shrinks best, so a later candidate counts only when entered nearer than every earlier
  // one.
  float best = kPickReach;

  const std::vector<SceneTrigger>& triggers = world->Scene().triggers;
  const auto tryArea = [&](int index) {
    if (index < 0 || index >= static_cast<int>(triggers.size())) return;
    float quad[kQuadRegionFloats], t = 0.0f;
    PickRegionQuad(triggers[static_cast<std::size_t>(index)].region, quad);
    if (RayEntersQuadPrism(eye, direction, quad, best, &t) && t < best) {
      best = t;
      kind = kPickClickArea;
      picked = index;
    }
  };
  if (game_->mode == kPickLookMode) {
    // With no valid look target, or no body group for its NPC kind, nothing is picked and the
    // cursor kind becomes none.
    if (lookTarget >= 0 && lookTarget < world->ActorCount()) {
      const auto group = lists.bodyGroups.find(NpcKindOf(world->Actor(lookTarget), NpcTable()).id);
      if (group != lists.bodyGroups.end())
        for (int index : group->second) tryArea(index);
    }
  } else {
    // Click areas go first, so an NPC or person wins only when its volume is entered nearer than
    // the area.
    for (const PickCandidate& area : candidates.clickAreas) tryArea(area.index);
    const TerrainBoundary* boundary = game_->terrainBoundary.get();
    const auto tryVolumes = [&](const std::vector<PickCandidate>& objects, int volumeKind) {
      for (const PickCandidate& object : objects) {
        float t = 0.0f;
        // Hits closer than kPickNearest are ignored, which keeps objects at the eye from being
        // picked.
        if (!PickVolumeEntry(*object.volume, eye, direction, best, &t) || t <= kPickNearest || t >= best) continue;
        // An obstacle standing between the eye and the object hides it.
        const Point3 start{eye[0], eye[1], eye[2]};
        const Point3 hit{eye[0] + direction[0] * t, eye[1] + direction[1] * t, eye[2] + direction[2] * t};
        if (boundary && boundary->SegmentBlocked(start, hit)) continue;
        best = t;
        kind = volumeKind;
        picked = object.index;
      }
    };
    tryVolumes(candidates.npcs, kPickNpc);
    tryVolumes(candidates.persons, kPickPerson);
    // Nothing hit: the first list with something under the point, its nearest.
    const auto tryBoxes = [&](const std::vector<PickCandidate>& boxes, int boxKind) {
      // Boxes are tried only when nothing is picked yet, so the first list with a hit wins, by its
      // own nearest entry within kPickReach.
      if (kind != kPickNone) return;
      float nearest = std::numeric_limits<float>::max();
      for (const PickCandidate& box : boxes) {
        float quad[kQuadRegionFloats], t = 0.0f;
        PickNodeBoxQuad(box.node, quad);
        if (RayEntersQuadPrism(eye, direction, quad, kPickReach, &t) && t < nearest) {
          nearest = t;
          kind = boxKind;
          picked = box.index;
        }
      }
    };
    tryBoxes(candidates.boxes, kPickBox);
    tryBoxes(candidates.otherBoxes, kPickOtherBox);
    tryBoxes(candidates.flips, kPickFlip);
    std::vector<PickCandidate> near;
    // The near objects are copied into candidates so they go through the same box test.
    for (const NearObjectList::Entry& entry : game_->nearObjects.Entries()) near.push_back({entry.index, entry.object});
    tryBoxes(near, kPickNearObject);
  }
  // The pick is stored even when nothing was hit, leaving pickedIndex at -1.
  ShowPickedKind(kind);
  pickedIndex = picked;
  return kind;
}

int FieldInteractions::CursorPick(int x, int y) {
  FollowCamera* camera = game_->currentScene ? game_->currentScene->followCamera.get() : nullptr;
  if (!camera) return cursorKind;
  float eye[3], through[3];
  camera->GetEyeAndDirection(eye, nullptr);
  camera->ScreenToWorld(x, y, through);
  // The direction is not normalised here; PickAlongRay does that and rejects a zero one.
  const float towards[3] = {through[0] - eye[0], through[1] - eye[1], through[2] - eye[2]};
  return PickAlongRay(eye, towards);
}

void FieldInteractions::ShowPickedKind(int kind) {
  const bool changed = kind != cursorKind;
  cursorKind = kind;
  // The pulse and the cursor change happen only when the kind changes and the party is not busy.
  if (!changed || game_->party.busy) return;
  TheForceMouse().Play(kPickPulseMagnitude, kPickPulseDuration, kPickPulsePeriod);
  // In the field the cursor shows over the centred aim only where there is something to pick,
  // and the mouse goes on turning the view; look mode points with the cursor itself.
  if (game_->mode == kPickFieldMode) game_->ShowAimKind(kind);
  else game_->SetCursorMode(1, kind);
}

}  // namespace game
