// The running world's per-update steps, its switches and its queries.
#include <algorithm>
#include <cmath>

#include "engine/scene/qx_scene.h"
#include "game/components/geometry.h"
#include "game/components/see_through.h"
#include "game/world/scene_world.h"

namespace game {

// Update runs one fixed pass over the world's lists each update: texture scrolls, spins,
// billboards, animated entries, morph players, NPC actors, falling leaves and grass. Each
// per-object step first asks ActiveNode for the object's node and skips the entry when it gets
// none, so an inactive object keeps its state until it is active again. The lists share one
// numbering with objects_ and boxes_: an entry's objectIndex picks both its node and its bounding
// box. SetVisible and ShowNpcActors switch the same objects on and off, and EnableNpcActor changes
// an actor's flags. TriggerSwitch and TestPointInRegion answer queries without stepping anything.
void SceneWorld::Update(int ticks) {
  StepScrolls();
  StepSpins();
  StepBillboards();
  StepAnimatedObjects();
  for (MorphPlayer& player : morphs_)
    if (ActiveNode(player.ObjectIndex())) player.Step(ticks);
  StepNpcActors(ticks);
  for (const auto& leaves : leaves_) leaves->Update(ticks);
  for (const auto& grass : grass_) grass->Update();
}

// Actors that IsWorldEntryActive rejects get no Step call, so their ticks are not made up later.
void SceneWorld::StepNpcActors(int ticks) {
  for (const auto& actor : actors_)
    if (IsWorldEntryActive(actor->Flags())) actor->Step(ticks);
}

void SceneWorld::ShowNpcActors(bool on) {
  for (const auto& actor : actors_)
    if (IsWorldEntryActive(actor->Flags())) actor->ShowBody(on);
}

// Only the first actor whose dummy carries npcNumber changes, and actors with no dummy are passed
// over. Turning on clears both the sky-or-mountain and disabled bits, while turning off sets only
// the disabled bit.
void SceneWorld::EnableNpcActor(int npcNumber, bool on) {
  for (const auto& actor : actors_) {
    if (!actor->Dummy() || actor->Dummy()->npcNumber != npcNumber) continue;
    if (on) actor->Flags() &= ~(kWorldEntrySkyOrMountain | kWorldEntryDisabled);
    else actor->Flags() |= kWorldEntryDisabled;
    // The body follows the flags that result, so any other bit that keeps the actor inactive
    // leaves it hidden even after it is enabled.
    actor->ShowBody(IsWorldEntryActive(actor->Flags()));
    return;
  }
}

// Each update adds the entry's u and v to the floats at offsets 6 and 7 of every vertex, so the
// shift builds up over time.
void SceneWorld::StepScrolls() {
  for (const SceneScrollEntry& entry : scrolls_) {
    const QxHandle node = ActiveNode(entry.objectIndex);
    int count = 0;
    int stride = 0;
    float* vertices = node ? QxMeshGetVertices(node, &count, nullptr, &stride) : nullptr;
    if (!vertices) continue;
    for (int i = 0; i < count; ++i) {
      // The stride counts floats, because vertices is a float pointer; widening i first keeps i
      // times stride from overflowing int.
      float* vertex = vertices + static_cast<std::ptrdiff_t>(i) * stride;
      vertex[6] += entry.u;
      vertex[7] += entry.v;
    }
  }
}

void SceneWorld::StepSpins() {
  for (const SceneSpinEntry& entry : spins_)
    if (const QxHandle node = ActiveNode(entry.objectIndex)) QxNodeRotate(node, 2, entry.degrees, 1);
}

void SceneWorld::StepBillboards() {
  for (SceneBillboardEntry& entry : billboards_) {
    const QxHandle node = ActiveNode(entry.objectIndex);
    if (!node) continue;
    // counter counts updates since the last frame change; with interval 3, the frame moves on
    // every third update and counter goes back to 0. An interval of 1 or less changes the frame on
    // every update.
    if (++entry.counter >= entry.interval) {
      entry.counter = 0;
      QxBillboardNextFrame(node, 1, 1);
    }
  }
}

void SceneWorld::StepAnimatedObjects() {
  for (AnimatedEntry& entry : animated_)
    if (const QxHandle node = ActiveNode(entry.objectIndex))
      StepAnimatedEntry(entry, node, boxes_[entry.objectIndex].centre.data());
}

void SceneWorld::SetVisible(bool on) {
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (const QxHandle node = ActiveNode(static_cast<std::uint16_t>(i))) QxNodeSetVisible(node, on);
  // The sky and mountain nodes may be null and are checked; lights_ entries are passed on
  // unchecked.
  for (QxHandle node : {skyNode_, mountainNode_})
    if (node) QxNodeSetVisible(node, on);
  for (QxHandle light : lights_) QxNodeSetVisible(light, on);
  ShowNpcActors(on);
  if (soundPool_) soundPool_->SetPlaying(on);
}

// Turns each facing object about the vertical axis toward point, in the horizontal plane only, and
// keeps its translation (matrix[9..11]). Example: point 1 unit along +x from the object gives
// dx=1, dy=0 and the rows {0,1,0}, {-1,0,0}, {0,0,1}.
void SceneWorld::FaceObjects(const float* point) {
  for (std::uint16_t index : facing_) {
    const QxHandle node = ActiveNode(index);
    if (!node) continue;
    float matrix[12];
    QxNodeGetMatrix(node, matrix, 1);
    const float dx = point[0] - matrix[9];
    const float dy = point[1] - matrix[10];
    const float length = std::hypot(dx, dy);
    // A point straight above or below the object has no horizontal direction, so the object's
    // current orientation is left as it is.
    if (length == 0.0f) continue;
    const float turned[9] = {-dy / length, dx / length, 0.0f, -dx / length, -dy / length, 0.0f, 0.0f, 0.0f, 1.0f};
    std::copy(turned, turned + 9, matrix);
    QxNodeSetMatrix(node, matrix, 0);
  }
}

void SceneWorld::FadeOccluders(const float* eye, const float* player) {
  for (SceneOccluderEntry& entry : occluders_) {
    const QxHandle node = ActiveNode(entry.objectIndex);
    if (!node) continue;
    const ObjectBox& box = boxes_[entry.objectIndex];
    // Alpha is set only when SeeThroughChange yields an opacity. entry.faded is passed in, so the
    // result can depend on the entry's current state.
    if (const auto opacity = SeeThroughChange(eye, player, box.centre.data(), box.halfExtents.data(), entry.faded))
      QxNodeSetAlpha(node, *opacity);
  }
}

void SceneWorld::UpdateSkyEffects(const float* eye, const float* direction) {
  // The method does nothing unless the environment reports rain or flare. The flare step is then
  // gated by Flare().IsEnabled() rather than by the effect bits.
  if (!environment_ || !environment_->HasEffect(kEnvironmentRain | kEnvironmentFlare)) return;
  if (environment_->HasEffect(kEnvironmentRain)) environment_->Rain().Follow(eye, direction);
  if (environment_->Flare().IsEnabled()) environment_->Flare().Update(eye, direction);
}

void SceneWorld::TickSkyEffects(int /*unused*/, const float* point) {
  if (!environment_) return;
  // point[2] is the height for both the rain and the drift field. Drift renders before the new
  // floor height is set.
  if (environment_->Rain().IsActive()) environment_->Rain().Tick(point[2]);
  DriftField& drift = environment_->Drift();
  if (drift.IsEnabled()) {
    drift.Render();
    drift.SetFloorHeight(point[2]);
  }
}

const SceneAnimation* SceneWorld::TriggerSwitch(int animatedIndex) {
  // A negative or past-the-end index gives nullptr instead of touching animated_.
  if (animatedIndex < 0 || static_cast<std::size_t>(animatedIndex) >= animated_.size()) return nullptr;
  return SwitchAnimatedEntry(animated_[static_cast<std::size_t>(animatedIndex)]);
}

int SceneWorld::TestPointInRegion(const float* point) const {
  // A scene with no shadow chains always answers 0, without calling the polygon test.
  if (scene_.shadowChains.chains.empty()) return 0;
  return PointInPolygonSet(scene_.shadowChains, point, 1) ? 1 : 0;
}

void SceneWorld::ApplyAnimationFrames() {
  for (AnimatedEntry& entry : animated_) {
    // An entry at frame 0 has its direction reset before the frame is applied.
    if (entry.frame == 0) entry.direction = 0;
    // This reads objects_[..]->node directly rather than ActiveNode, so frames are applied to
    // inactive objects too, as long as they have a node.
    const QxHandle node = objects_[entry.objectIndex]->node;
    if (node) ApplyAnimatedFrame(entry, node, boxes_[entry.objectIndex].centre.data());
  }
}

}  // namespace game
