// The live form of a loaded scene: the lists of objects that need work on each update
// (scrolling textures, spinning meshes, animated billboards, key-framed animated objects,
// morphing meshes, objects that face the viewer, see-through occluders), a world-space box
// per object, the scene's lights and ground terrain, and the queries and switches the game
// flow, the scene manager and the battle use.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/qx_core.h"
#include "game/world/falling_leaves.h"
#include "game/world/morph_player.h"
#include "game/world/npc_actor.h"
#include "game/world/scene_animation_player.h"
#include "game/world/scene_data.h"
#include "game/world/scene_environment.h"
#include "game/world/scene_sound_pool.h"
#include "game/world/swaying_grass.h"
#include "game/world/world_entry_flags.h"

namespace game {

struct MsoulTable;

// A world object's box: centre and half extents in world space, and its entry flags.
struct ObjectBox {
  std::array<float, 3> centre{};
  std::array<float, 3> halfExtents{};
  std::uint32_t flags = 0;
};

struct SceneSpinEntry {
  std::uint16_t objectIndex = 0;
  float degrees = 0.0f;  // per update
};
struct SceneScrollEntry {
  std::uint16_t objectIndex = 0;
  float u = 0.0f;
  float v = 0.0f;
};
struct SceneBillboardEntry {
  std::uint16_t objectIndex = 0;
  std::uint8_t interval = 0;
  std::uint8_t counter = 0;
};
struct SceneOccluderEntry {
  std::uint16_t objectIndex = 0;
  std::uint8_t faded = 0;
};

// A billboard's starting texture frame for a random draw (0..32767): spread over the frames
// and always below the frame count.
int SceneBillboardStartFrame(int draw, int frameCount);

class SceneWorld {
 public:
  // Builds the world from the scene's tables. The NPC table (40-byte entries of the msoul
  // resource) makes one actor per dummy; without it the world has no actors. The world uses
  // the scene's nodes and records (once and bounce counts are spent in them) for its life.
  SceneWorld(SceneData& scene, const MsoulTable* npcTable);
  // Destroys the lights and the terrain and frees the lists, the environment, the actors, the
  // sound pool, the morph players and the effects. The scene's own nodes stay the scene's.
  ~SceneWorld();
  SceneWorld(const SceneWorld&) = delete;
  SceneWorld& operator=(const SceneWorld&) = delete;

  // One update: scroll, spin, billboards, animated objects, morph players (ticks), actors
  // (ticks), effects (ticks). Each step skips inactive objects.
  void Update(int ticks);
  // Shows or hides the active objects, the sky and mountain nodes, the actors' bodies and the
  // lights, and plays or stops the positional sounds.
  void SetVisible(bool on);
  // Turns every active facing object about the vertical so that it faces the point.
  void FaceObjects(const float* point);
  // Fades each active occluder that the segment from the eye to the player crosses to 0.3,
  // once, and brings it back to full opacity once it no longer does.
  void FadeOccluders(const float* eye, const float* player);
  // With rain or lens flare on: the rain follows the eye and view direction, and so does the
  // lens flare while it is enabled.
  void UpdateSkyEffects(const float* eye, const float* direction);
  // Ticks the running rain with the point's height as its floor, and renders the drifting
  // particles with the point's height as the bottom of their band.
  void TickSkyEffects(int unused, const float* point);
  // Starts animated object n (see SwitchAnimatedEntry); its animation when it started from
  // frame 0 and carries items, else null (also for an index the world lacks).
  const SceneAnimation* TriggerSwitch(int animatedIndex);
  // Whether an odd number of the scene's shadow chains contain the point; 0 without chains.
  int TestPointInRegion(const float* point) const;
  // Applies each animated object's current frame without advancing it; objects at frame 0
  // face forward again.
  void ApplyAnimationFrames();

  // Shows or hides the body of every active actor.
  void ShowNpcActors(bool on);
  // The actor whose dummy carries the NPC number: on clears its disabled and second present
  // bits, off disables it; its body is then shown exactly when it is active.
  void EnableNpcActor(int npcNumber, bool on);

  void AttachEnvironment(std::unique_ptr<SceneEnvironment> environment);
  SceneEnvironment* Environment() const { return environment_.get(); }

  // ---- State read by the scene manager, the game flow and the tests ----
  SceneData& Scene() const { return scene_; }
  int ObjectCount() const { return static_cast<int>(objects_.size()); }
  SceneObject& Object(int index) const { return *objects_[static_cast<std::size_t>(index)]; }
  ObjectBox& Box(int index) { return boxes_[static_cast<std::size_t>(index)]; }
  const std::vector<AnimatedEntry>& Animated() const { return animated_; }
  std::vector<AnimatedEntry>& Animated() { return animated_; }
  const std::vector<SceneSpinEntry>& Spins() const { return spins_; }
  const std::vector<SceneScrollEntry>& Scrolls() const { return scrolls_; }
  const std::vector<SceneBillboardEntry>& Billboards() const { return billboards_; }
  const std::vector<std::uint16_t>& Facing() const { return facing_; }
  const std::vector<SceneOccluderEntry>& Occluders() const { return occluders_; }
  const std::vector<MorphPlayer>& Morphs() const { return morphs_; }
  const std::vector<QxHandle>& Lights() const { return lights_; }
  int ActorCount() const { return static_cast<int>(actors_.size()); }
  NpcActor& Actor(int index) const { return *actors_[static_cast<std::size_t>(index)]; }
  const std::vector<std::unique_ptr<CHFallLeaves>>& FallingLeaves() const { return leaves_; }
  const std::vector<std::unique_ptr<CQChao>>& Grass() const { return grass_; }
  // Null when the scene has no Sound triggers.
  SceneSoundPool* SoundPool() const { return soundPool_.get(); }
  QxHandle SkyNode() const { return skyNode_; }
  QxHandle MountainNode() const { return mountainNode_; }
  QxHandle Terrain() const { return terrain_; }
  QxHandle TerrainNode() const { return terrainNode_; }

 private:
  void AddObject(SceneObject& object);
  void AddMorphPlayer(SceneObject& object, std::uint16_t objectIndex);
  void CreateActors(const MsoulTable& npcTable);
  void CreateAreaEffects();
  void LinkTriggers();
  void CreateLights();
  // The node of world object `index` when it is active and has one, else 0.
  QxHandle ActiveNode(std::uint16_t index) const;

  void StepScrolls();
  void StepSpins();
  void StepBillboards();
  void StepAnimatedObjects();
  void StepNpcActors(int ticks);

  SceneData& scene_;
  QxHandle skyNode_ = 0;
  QxHandle mountainNode_ = 0;
  std::vector<SceneSpinEntry> spins_;
  std::vector<SceneScrollEntry> scrolls_;
  std::vector<SceneBillboardEntry> billboards_;
  std::vector<std::uint16_t> facing_;
  std::vector<AnimatedEntry> animated_;
  std::vector<SceneObject*> objects_;
  std::vector<ObjectBox> boxes_;
  std::vector<std::unique_ptr<NpcActor>> actors_;
  std::vector<MorphPlayer> morphs_;
  std::vector<SceneOccluderEntry> occluders_;
  std::unique_ptr<SceneSoundPool> soundPool_;
  std::vector<QxHandle> lights_;
  QxHandle terrain_ = 0;
  QxHandle terrainNode_ = 0;
  std::unique_ptr<SceneEnvironment> environment_;
  std::vector<std::unique_ptr<CHFallLeaves>> leaves_;
  std::vector<std::unique_ptr<CQChao>> grass_;
};

}  // namespace game
