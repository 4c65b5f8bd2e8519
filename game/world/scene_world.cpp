// Building the running world from a loaded scene: the object lists, boxes, terrain, morph
// players, trigger links and lights.
#include "game/world/scene_world.h"

#include <algorithm>

#include "engine/scene/qx_scene.h"
#include "game/world/scene_names.h"
#include "platform/random.h"

namespace game {

namespace {

// Terrain building values: neighbour reach and height tolerance.
constexpr float kWorldTerrainReach = 20.0f;
constexpr float kWorldTerrainTolerance = 30.0f;
// Object kinds the world sorts besides those the scene readers make.
constexpr std::uint8_t kWorldKindMountain = 2;
constexpr std::uint8_t kWorldKindScrolling = 3;
constexpr std::uint8_t kWorldKindMountainToo = 9;
// Trigger object names are matched on this many characters.
constexpr std::size_t kWorldTriggerNameLength = 11;
// At most this many of a trigger's object names are looked up; any names after the fourth are
// ignored.
constexpr std::size_t kWorldTriggerLinks = 4;
// Effect areas name their object on this many characters, case-blind.
constexpr std::size_t kWorldAreaNameLength = 15;

// Clears render options 18, 4 and 19 on the node. It is applied to every sky and mountain node,
// whether it is picked by flag or by kind.
void SwitchOffSkyRenderOptions(QxHandle node) {
  for (int option : {18, 4, 19}) QxNodeSetRenderOption(node, option, 0);
}

// Maps the scene's light type to the engine light kind: 0 gives 2, 1 gives 3, and any other value,
// negative ones included, gives 1. CreateLights points kind 2 along +z and gives kind 3 a spot
// cone.
int WorldLightKind(std::int32_t type) {
  switch (type) {
    case 0: return 2;
    case 1: return 3;
    default: return 1;
  }
}

}  // namespace

// The draw is below kRandMax + 1, so the result stays in 0..frameCount-1. For example, with a
// kRandMax of 32767, draw 32767 and 8 frames give 262136 / 32768 = 7, and draw 0 gives frame 0.
int SceneBillboardStartFrame(int draw, int frameCount) { return draw * frameCount / (platform::kRandMax + 1); }

// The order of steps matters. AddObject sets terrain_, which CreateActors hands to each actor. It
// also fills animated_ and morphs_, which CreateAreaEffects and LinkTriggers search by object
// name.
SceneWorld::SceneWorld(SceneData& scene, const MsoulTable* npcTable) : scene_(scene) {
  objects_.reserve(scene.objects.size());
  boxes_.reserve(scene.objects.size());
  morphs_.reserve(scene.morphs.size());
  // Terrain and mountain objects return early and get no entry, so indexes into objects_ and
  // boxes_ can differ from positions in scene.objects.
  for (SceneObject& object : scene.objects) AddObject(object);
  if (npcTable) CreateActors(*npcTable);
  CreateAreaEffects();
  LinkTriggers();
  CreateLights();
}

// The effects and actors are released before the terrain is destroyed, because each actor was
// given terrain_ in Setup. The lights are destroyed here because the world created them.
SceneWorld::~SceneWorld() {
  grass_.clear();
  leaves_.clear();
  soundPool_.reset();
  actors_.clear();
  for (QxHandle light : lights_) QxNodeDestroy(light);
  if (terrain_) QxTerrainDestroy(terrain_, 0);
}

void SceneWorld::AddObject(SceneObject& object) {
  // When both flags are set, the node is stored as the sky node only.
  const bool skyOrMountain = (object.objectFlags & (kSceneObjectSky | kSceneObjectMountain)) != 0;
  if (skyOrMountain) {
    (object.objectFlags & kSceneObjectSky ? skyNode_ : mountainNode_) = object.node;
    SwitchOffSkyRenderOptions(object.node);
  }
  if (object.kind == kSceneKindTerrain) {
    // One ground per scene: a second terrain object stays a hidden mesh.
    if (!terrain_ && object.node) {
      terrain_ = QxTerrainCreate(object.node, kWorldTerrainReach, kWorldTerrainTolerance);
      terrainNode_ = object.node;
    }
    QxNodeSetFillMode(object.node, 2);
    QxNodeSetVisible(object.node, 0);
    return;
  }
  if (object.kind == kWorldKindMountain || object.kind == kWorldKindMountainToo) {
    mountainNode_ = object.node;
    SwitchOffSkyRenderOptions(object.node);
    return;
  }

  // This is the object's position in objects_ and boxes_. Every per-update list stores this index,
  // not the scene position.
  const auto index = static_cast<std::uint16_t>(objects_.size());
  if (object.objectFlags & kSceneObjectScrolling) scrolls_.push_back({index, object.scrollU, object.scrollV});
  switch (object.kind) {
    case kWorldKindScrolling:
      scrolls_.push_back({index, object.scrollU, object.scrollV});
      break;
    case kSceneKindSpinning:
      spins_.push_back({index, object.parameter});
      break;
    case kSceneKindAnimated:
      // Animated objects without an animation get no entry. Triggers and falling leaves therefore
      // cannot link to them.
      if (object.animation) animated_.push_back({index, 0, kAnimatedWaiting, 0, 0, object.animation.get()});
      break;
    case kSceneKindBillboard:
      if (!object.materials.empty()) {
        const SceneMaterial& first = object.materials[0];
        billboards_.push_back({index, first.frameInterval, 0});
        // The start frame is random, so billboards that share a texture do not change frames in
        // step.
        if (first.frameCount > 0 && object.node)
          QxBillboardSetFrame(object.node, SceneBillboardStartFrame(platform::rand(), first.frameCount));
      }
      break;
    case kSceneKindMorphing:
      AddMorphPlayer(object, index);
      break;
    default:
      // Name prefixes only count for kinds the switch has no case for: '!' marks an object that
      // turns to face a point, '?' marks an occluder.
      if (!object.name.empty() && object.name[0] == '!') facing_.push_back(index);
      if (!object.name.empty() && object.name[0] == '?') occluders_.push_back({index, 0});
      break;
  }

  ObjectBox box;
  // A billboard's box comes from its first material: diffuse is the centre, and ambient holds the
  // size. For example, ambient {4, 6} gives half extents {2, 2, 3}. A non-billboard without a node
  // keeps a zero box.
  if (object.kind == kSceneKindBillboard && !object.materials.empty()) {
    const SceneMaterial& first = object.materials[0];
    box.centre = first.diffuse;
    box.halfExtents = {first.ambient[0] / 2.0f, first.ambient[0] / 2.0f, first.ambient[1] / 2.0f};
  } else if (object.node) {
    float corners[24];
    // The 24 floats are eight corners of x, y, z. Each axis takes the min and max over the
    // corners. For example, x values from -1 to 3 give a half extent of 2.
    QxNodeGetWorldBox(object.node, box.centre.data(), corners, nullptr);
    for (int axis = 0; axis < 3; ++axis) {
      float low = corners[axis], high = corners[axis];
      for (int corner = 1; corner < 8; ++corner) {
        low = std::min(low, corners[corner * 3 + axis]);
        high = std::max(high, corners[corner * 3 + axis]);
      }
      box.halfExtents[static_cast<std::size_t>(axis)] = (high - low) / 2.0f;
    }
  }
  box.flags = kWorldEntryPresent | (skyOrMountain ? kWorldEntrySkyOrMountain : 0);
  objects_.push_back(&object);
  boxes_.push_back(box);
}

void SceneWorld::AddMorphPlayer(SceneObject& object, std::uint16_t objectIndex) {
  // The i-th "M_" object takes the i-th morph; those beyond the morph count get no player.
  if (morphs_.size() >= scene_.morphs.size() || !object.node) return;
  MorphPlayer& player = morphs_.emplace_back();
  player.Init(scene_.morphs[morphs_.size() - 1], object.node, objectIndex);
}

void SceneWorld::CreateActors(const MsoulTable& npcTable) {
  // Each actor gets its position in actors_ and the list of actors built so far.
  actors_.reserve(scene_.dummies.size());
  for (SceneDummy& dummy : scene_.dummies) {
    auto actor = std::make_unique<NpcActor>();
    actor->Setup(dummy, npcTable, terrain_, static_cast<int>(actors_.size()), actors_);
    actors_.push_back(std::move(actor));
  }
}

void SceneWorld::CreateAreaEffects() {
  for (SceneArea& area : scene_.areas) {
    const auto named = [&](std::uint16_t objectIndex) {
      return NamesMatchWithinIgnoringCase(objects_[objectIndex]->name, area.objectName, kWorldAreaNameLength);
    };
    if (area.kind == kSceneAreaFallingLeaves) {
      const auto match = std::find_if(animated_.begin(), animated_.end(),
                                      [&](const AnimatedEntry& entry) { return named(entry.objectIndex); });
      if (match == animated_.end()) continue;
      // For leaves this stores a position in animated_, not an object index. For grass it stores a
      // position in morphs_.
      area.objectIndex = static_cast<std::int32_t>(match - animated_.begin());
      // The first animated object whose name matches is used. An area with no match gets no
      // effect, and its objectIndex is left as it was.
      auto& leaves = leaves_.emplace_back(
          std::make_unique<CHFallLeaves>(*match->animation, objects_[match->objectIndex]->node));
      leaves->Init(area.region, area.count);
    } else if (area.kind == kSceneAreaSwayingGrass) {
      const auto match = std::find_if(morphs_.begin(), morphs_.end(),
                                      [&](const MorphPlayer& player) { return named(player.ObjectIndex()); });
      if (match == morphs_.end()) continue;
      area.objectIndex = static_cast<std::int32_t>(match - morphs_.begin());
      auto& grass = grass_.emplace_back(std::make_unique<CQChao>(area.count, area.region, *match->Morph(), match->Node()));
      grass->SetActive(true);
    }
  }
}

void SceneWorld::LinkTriggers() {
  for (SceneTrigger& trigger : scene_.triggers) {
    const std::size_t names = std::min(trigger.objectNames.size(), kWorldTriggerLinks);
    for (std::size_t n = 0; n < names; ++n) {
      const auto match = std::find_if(animated_.begin(), animated_.end(), [&](const AnimatedEntry& entry) {
        return NamesMatchWithin(objects_[entry.objectIndex]->name, trigger.objectNames[n], kWorldTriggerNameLength);
      });
      // A name with no match leaves animatedIndex[n] as it was.
      const auto found = match - animated_.begin();
      // An index the byte cannot hold would switch another object: such a name stays unlinked.
      if (match != animated_.end() && found <= 0xFF) trigger.animatedIndex[n] = static_cast<int>(found);
    }
  }
  // A sound trigger refused for its place has no place to sound from.
  const auto sounding = [](const SceneTrigger& trigger) { return trigger.kind == kSceneTriggerSound && !trigger.refused; };
  // The pool is sized to exactly the number of sounds added in the loop below.
  const auto sounds = std::count_if(scene_.triggers.begin(), scene_.triggers.end(), sounding);
  if (sounds == 0) return;
  soundPool_ = std::make_unique<SceneSoundPool>(static_cast<int>(sounds));
  for (const SceneTrigger& trigger : scene_.triggers) {
    if (!sounding(trigger)) continue;
    const QuadRegion& region = trigger.region;
    // The sound sits at the mean of the four corner x and y values and halfway up the z range. For
    // example, corners (0,0), (4,0), (4,2), (0,2) with z from 1 to 3 give (2, 1, 2).
    const float centre[3] = {(region.corners[0] + region.corners[2] + region.corners[4] + region.corners[6]) / 4.0f,
                             (region.corners[1] + region.corners[3] + region.corners[5] + region.corners[7]) / 4.0f,
                             (region.zMin + region.zMax) / 2.0f};
    soundPool_->AddSound(trigger.wave, centre);
  }
}

void SceneWorld::CreateLights() {
  for (const SceneLight& light : scene_.lights) {
    const int kind = WorldLightKind(light.type);
    const QxHandle node = QxLightCreate(0, kind, light.intensity, light.colour.data());
    // A light the engine fails to create is skipped, so lights_ can be shorter than scene_.lights.
    if (!node) continue;
    QxLightSetRange(node, light.range);
    // Lights of kind 2 all point along +z, whatever the scene gives.
    const std::array<float, 3> alongZ{0.0f, 0.0f, 1.0f};
    const std::array<float, 3>& direction = kind == 2 ? alongZ : light.direction;
    QxNodeMatrixFromPlacement(node, light.position.data(), direction.data(), nullptr);
    if (kind == 3) QxLightSetSpotCone(node, light.innerCone, light.outerCone, 1.0f);
    lights_.push_back(node);
  }
}

void SceneWorld::AttachEnvironment(std::unique_ptr<SceneEnvironment> environment) {
  environment_ = std::move(environment);
}

QxHandle SceneWorld::ActiveNode(std::uint16_t index) const {
  // An index past the end, or an entry whose flags are not active, gives 0 rather than a node.
  if (index >= boxes_.size() || !IsWorldEntryActive(boxes_[index].flags)) return 0;
  return objects_[index]->node;
}

}  // namespace game
