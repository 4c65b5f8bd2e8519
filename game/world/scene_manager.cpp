/*
 * Runs one field scene at a time. LoadScene builds the data, the world with its environment, the
 * per-object infos and the portal markers. PrepareScene then resolves the scene-table index and
 * record, scales the sky and restores stored animated states before applying switch states, and
 * the lights and automap come after that. UnloadScene tears this down in reverse, saving states
 * first when asked. Each frame, Update or UpdateForViewportCamera steps the fade and the world,
 * and CullByDistance shows or hides objects and NPC bodies by their distance from the eye.
 */
#include "game/world/scene_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/qx_unloadable.h"
#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"
#include "game/components/engine_helpers.h"
#include "game/components/geometry.h"
#include "game/components/mix_creature.h"
#include "game/components/society_ext.h"
#include "game/data/msoul_resource.h"
#include "game/world/scene_light.h"
#include "game/world/scene_manager_table.h"
#include "platform/debug_trace.h"

namespace game {
namespace {

// Projection of the follow camera: a 65-degree view at 4:3, clipping at 10 and 7500 units.
constexpr float kSceneFieldOfView = 65.0f;
constexpr float kSceneAspect = 1.3333334f;
constexpr float kSceneNearPlane = 10.0f;
constexpr float kSceneFarPlane = 7500.0f;
constexpr float kSceneAutomapOpacity = 0.5f;
constexpr int kSceneNpcShadowFar = 0x02;   // blob shadows that follow the lights
constexpr int kSceneNpcShadowNear = 0x10;  // a rendered shadow texture

// The engine light kind of a scene light's type, as the world created it.
int SceneManagerLightKind(std::int32_t type) { return type == 0 ? 2 : type == 1 ? 3 : 1; }

// Only the part of each axis beyond the half extent counts, so an eye inside the box gives 0.
// Example: centre 0, half extent 10, eye x 13 adds 9.
float SquaredDistanceOutsideBox(const float* eye, const ObjectBox& box) {
  float sum = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float outside = std::fabs(eye[axis] - box.centre[static_cast<std::size_t>(axis)]) -
                          box.halfExtents[static_cast<std::size_t>(axis)];
    if (outside > 0.0f) sum += outside * outside;
  }
  return sum;
}

}  // namespace

float SkyScaleForWidth(float w) {
  // Zero, negative and NaN widths all give 0, which ScaleSkyNodes treats as "leave unscaled".
  if (!(w > 0.0f)) return 0.0f;
  // The target size is piecewise linear, with segments meeting at 6000 (3000) and 10000 (4200).
  // Example: w 8000 gives 3000 + 600 = 3600, so the scale is 0.45.
  const float f = w < 6000.0f ? 1000.0f + 0.4f * (w - 1000.0f)
                  : w < 10000.0f ? 3000.0f + 0.3f * (w - 6000.0f)
                                 : 4200.0f + 0.18f * (w - 10000.0f);
  return f / w;
}

MScene::MScene(const std::string& name, CMsoulResource* sceneResource) : resource(sceneResource) {
  automap = std::make_unique<CAutomap>();
  automap->SetAlpha(kSceneAutomapOpacity);
  automap->Show(0);
  LoadScene(name);
  // Only the first scene's start point is raised here, and only after its data exists.
  if (sceneData) sceneData->startPosition[2] += kStartLift;
  followCamera = MakeFollowCamera(kSceneFieldOfView, kSceneAspect, kSceneNearPlane, kSceneFarPlane);
  AttachSoundListener();
  locateMarker = std::make_unique<LocateMarker>();
  SetVisible(1, 0);
}

MScene::~MScene() {
  // Saves the scene's states before the store holding them is freed below.
  UnloadScene(1);
  followCamera.reset();
  locateMarker.reset();
  stateStore.reset();
  automap.reset();
  fade.reset();
  lights.clear();
  WithdrawCurrentScene(*this);
}

void MScene::LoadScene(const std::string& name) {
  sceneName = name;
  // The data comes first because the world, environment, infos and markers below are all built
  // from sceneData.
  sceneData = std::make_unique<SceneData>(kSceneDirectory, name);
  if (resource) {
    const MsoulTable npcTable = resource->Table(kMsoulNpcTable);
    // With a resource, the world gets the NPC table to place actors. Without one, it is built with
    // null, as SceneFile does.
    world = std::make_unique<SceneWorld>(*sceneData, &npcTable);
    // Every actor of the scene has its entry in the NPC table; one it lacks (a damaged table)
    // leaves him out, and the table's file is told once a run: the scene goes on without him.
    if (std::any_of(sceneData->dummies.begin(), sceneData->dummies.end(),
                    [](const SceneDummy& dummy) { return !dummy.refused && dummy.npcNumber == 0; }))
      QxTellUnloadableFileOnce(resource->Path());
  } else {
    world = std::make_unique<SceneWorld>(*sceneData, nullptr);
  }
  world->AttachEnvironment(std::make_unique<SceneEnvironment>(name));

  // One info per world object, in the world's object order; assign also drops the infos of a
  // previous scene.
  objectInfos.assign(static_cast<std::size_t>(world->ObjectCount()), SceneObjectInfo{});
  for (int i = 0; i < world->ObjectCount(); ++i) {
    SceneObjectInfo& info = objectInfos[static_cast<std::size_t>(i)];
    info.Init(world->Object(i).node, world->Object(i).name.c_str());
    info.BuildVertexRecords();
  }
  portalMarkers = std::make_unique<PortalMarkerSet>(kPortalMarkerSize, sceneData->portals, world->Terrain());
  extraNodes.clear();

  // Must run before CreateLights and the automap build, since it sets sceneRecord, which both
  // read.
  PrepareScene();
  // Every scene's sound pool hears through the play camera, not only the first one's (whose
  // camera is made after its load, by the constructor).
  if (followCamera) AttachSoundListener();
  if (StageSociety()) CreateLights();
  // A scene outside the table gets no map; the previous scene's map is not fed its positions.
  automapBuilt = !sceneRecord.empty() && automap->Build(name, world->TerrainNode(), 1) == 0 ? 1 : 0;
  // -1 replaces the automap's whole marker list with one record per portal.
  AddPortalMarkers(-1);
  automap->Show(0);
  PublishCurrentScene(*this, sceneIndex);
}

void MScene::AttachSoundListener() {
  if (world && world->SoundPool()) world->SoundPool()->AttachListener(FollowCameraNode(*followCamera));
}

void MScene::PrepareScene() {
  viewRange = kViewRange;
  // Gives 0 without a resource or when the table lacks the name; only a positive index fetches a
  // record.
  sceneIndex = resource ? FindSceneTableIndex(*resource, sceneData->name) : 0;
  sceneRecord = sceneIndex > 0 ? SceneTableRecord(*resource, sceneIndex) : std::span<const std::uint8_t>{};
  if (world->SkyNode() || world->MountainNode()) ScaleSkyNodes();
  // Created once and kept across loads, so the states of earlier scenes survive.
  if (!stateStore) stateStore = std::make_unique<SceneStateStore>();
  RestoreSceneStates();
  // Runs after the restore because it reads the restored frames to set triggers and portals.
  ApplySwitchStates();
}

int MScene::FindSceneIndex(const char* name) {
  if (!name) {
    // Once an index is set, asking for the scene's own name yields -1 instead of a lookup.
    if (sceneIndex != 0) return -1;
    return sceneData && resource ? FindSceneTableIndex(*resource, sceneData->name) : 0;
  }
  return resource ? FindSceneTableIndex(*resource, name) : 0;
}

void MScene::UnloadScene(int keepStates) {
  if (!world) return;
  // The scene is hidden, and its specials and field released, while the world they refer to still
  // exists.
  SetVisible(0, 0);
  SetupSceneSpecials(sceneIndex, 1);
  ReleaseSceneField(*this);
  if (keepStates) {
    // Saves only this scene's states, whereas clearing the store forgets every scene.
    SaveSceneStates();
  } else if (stateStore) {
    stateStore->Clear();
  }
  ReleaseLights();
  portalMarkers.reset();
  // Zero handles are skipped.
  for (const QxHandle node : extraNodes)
    if (node) QxNodeDestroy(node);
  extraNodes.clear();
  objectInfos.clear();
  // The world goes before sceneData because it was built from it.
  world.reset();
  sceneData.reset();
}

bool MScene::SaveSceneStates() {
  if (!world || !stateStore) return false;
  std::vector<SceneStateEntry> entries;
  for (const AnimatedEntry& entry : world->Animated())
    entries.push_back({static_cast<std::int16_t>(entry.frame),
                       static_cast<std::int16_t>(entry.animation ? entry.animation->onceBounceValue : 0),
                       entry.direction, entry.state});
  return stateStore->Save(sceneIndex, entries);
}

void MScene::RestoreSceneStates() {
  if (!world || !stateStore) return;
  const auto slice = stateStore->Find(sceneIndex);
  if (!slice) return;
  std::vector<AnimatedEntry>& animated = world->Animated();
  // Example: 5 stored entries and 3 animated objects restore 3; the other 2 are ignored.
  const std::size_t count = std::min(slice->size(), animated.size());
  for (std::size_t i = 0; i < count; ++i) {
    const SceneStateEntry& state = (*slice)[i];
    animated[i].frame = static_cast<std::uint16_t>(state.frame);
    if (animated[i].animation) animated[i].animation->onceBounceValue = static_cast<std::uint16_t>(state.onceBounce);
    animated[i].direction = state.direction;
    animated[i].state = state.state;
  }
  // The restored frames reach the engine in one pass after every entry is set.
  world->ApplyAnimationFrames();
}

void MScene::ScaleSkyNodes() {
  // The sky box is measured if there is one, otherwise the mountain; both then get the same
  // factor.
  const QxHandle measured = world->SkyNode() ? world->SkyNode() : world->MountainNode();
  float corners[24];
  QxNodeGetWorldBox(measured, nullptr, corners, nullptr);
  // Reading the corners as eight points of three floats, this is the x distance between the first
  // and third points.
  const float scale = SkyScaleForWidth(std::fabs(corners[0] - corners[6]));
  if (scale == 0.0f) return;  // a sky without width keeps its size
  skyScale = scale;
  for (const QxHandle node : {world->SkyNode(), world->MountainNode()})
    if (node) QxNodeScale(node, scale, scale, scale, 0);
}

void MScene::CreateLights() {
  CSocietyExt* society = StageSociety();
  if (!society) return;
  // Data light records pair with world light nodes by index, and any surplus on either side is
  // skipped.
  const std::size_t count = std::min(sceneData->lights.size(), world->Lights().size());
  for (std::size_t i = 0; i < count; ++i) {
    // Type 0 becomes kind 2, type 1 kind 3 and any other type kind 1; CGCBLight::StrengthAt picks
    // its falloff by this kind.
    auto light = std::make_unique<CGCBLight>(world->Lights()[i], SceneManagerLightKind(sceneData->lights[i].type));
    // The light is kept in lights even when the attach returns 0.
    light->AttachToSociety(society);
    lights.push_back(std::move(light));
  }
  // The flag byte is read only when the record is long enough. A set few-lights bit gives the
  // society 1, and anything else gives 3.
  const bool fewLights = sceneRecord.size() > kSceneRecordFlagOffset &&
                         (sceneRecord[kSceneRecordFlagOffset] & kSceneRecordFewLights) != 0;
  society->SetIntValue(fewLights ? 1 : 3);
}

void MScene::ReleaseLights() {
  // Each light leaves its society before the vector destroys it.
  for (auto& light : lights) light->DetachFromSociety();
  lights.clear();
}

QxHandle MScene::GetLightHandle(int i) {
  // An index out of range yields handle 0.
  return i >= 0 && i < GetLightCount() ? lights[static_cast<std::size_t>(i)]->LightNode() : 0;
}

int MScene::GetLightValue(int i) {
  int kind = 0;
  // An index out of range yields kind 0.
  if (i >= 0 && i < GetLightCount()) lights[static_cast<std::size_t>(i)]->GetProperties(&kind, nullptr, nullptr, nullptr);
  return kind;
}

void MScene::SetVisible(int show, int fadeDirection) {
  if (world) world->SetVisible(show != 0);
  if (portalMarkers) portalMarkers->SetVisible(show);
  // A nonzero direction starts a fade, while zero drops any fade in progress.
  if (fadeDirection != 0) {
    BeginFade(fadeDirection, 0);
  } else {
    fade.reset();
  }
}

void MScene::BeginFade(int direction, int hold) {
  fade = std::make_unique<SceneFade>(direction, SceneFade::kTicks, hold);
}

void MScene::StepFade() {
  // The fade is freed once Step reports it has finished.
  if (fade && fade->Step()) fade.reset();
}

void MScene::Update(int ticks) {
  StepFade();
  // The fade keeps stepping even when no scene is loaded.
  if (!world) return;
  float eye[3] = {0, 0, 0}, leader[3] = {0, 0, 0}, direction[3] = {0, 0, 0};
  FollowCameraEye(*followCamera, eye, nullptr);
  LeaderPlacement(leader, direction);
  if (seeThrough) world->FadeOccluders(eye, leader);
  world->TickSkyEffects(0, leader);
  world->Update(ticks);
  world->FaceObjects(eye);
  // The automap is fed only when it was built for this scene.
  if (automapBuilt) {
    automap->SetPlayerPosition(leader[0], leader[1], direction[0], direction[1]);
    automap->Redraw(ticks);
  }
  if (world->SoundPool()) world->SoundPool()->Tick(true, eye);
  // Reached only with a world, which LoadScene creates together with portalMarkers.
  portalMarkers->Animate();
  locateMarker->Update();
}

void MScene::UpdateForViewportCamera(int ticks) {
  const QxHandle camera = QxViewportGetCurrentCamera();
  if (!camera || !world) return;
  StepFade();
  float eye[3], forward[3];
  QxNodeGetWorldFrame(camera, eye, forward, nullptr);
  // Eye height is set to 0 before the eye is used for the sky effects.
  eye[2] = 0.0f;
  float matrix[12];
  QxNodeGetMatrix(camera, matrix, 0);
  // The direction is the negation of elements 6 to 8 of the camera matrix.
  const float direction[3] = {-matrix[6], -matrix[7], -matrix[8]};
  world->UpdateSkyEffects(eye, direction);
  world->TickSkyEffects(0, eye);
  world->Update(ticks);
  world->FaceObjects(eye);
}

void MScene::RefreshView(int full) {
  // The camera always updates; culling and the sky move happen only for a full refresh with a
  // world.
  UpdateFollowCamera(*followCamera);
  if (!full || !world) return;
  CullByDistance(0);
  MoveSkyEffectsWithCamera();
}

void MScene::MoveSkyEffectsWithCamera() {
  if (!world) return;
  float eye[3], back[3];
  FollowCameraEye(*followCamera, eye, back);
  // The camera gives the direction it looks against; the rain falls and the flare shows ahead.
  const float view[3] = {-back[0], -back[1], -back[2]};
  world->UpdateSkyEffects(eye, view);
}

void MScene::CullByDistance(int useViewportCamera) {
  if (!world) return;
  // Distances are compared squared: a viewRange of 1000 gives 1000000.
  float range = viewRange * viewRange;
  float eye[3] = {0, 0, 0};
  if (useViewportCamera) {
    const QxHandle camera = QxViewportGetCurrentCamera();
    if (camera) QxNodeGetWorldFrame(camera, eye, nullptr, nullptr);
  } else {
    FollowCameraEye(*followCamera, eye, nullptr);
  }
  for (int i = 0; i < world->ObjectCount(); ++i) {
    ObjectBox& box = world->Box(i);
    // Disabled entries keep their flags and visibility untouched.
    if (box.flags & kWorldEntryDisabled) continue;
    if (SquaredDistanceOutsideBox(eye, box) < range) {
      box.flags |= kWorldEntryPresent;
    } else {
      box.flags &= ~kWorldEntryPresent;
    }
    if (world->Object(i).node) QxNodeSetVisible(world->Object(i).node, (box.flags & kWorldEntryPresent) ? 1 : 0);
  }

  // NPCs use the smaller of the view range and 560000, which is about 748 units.
  range = std::min(range, kNpcRangeSquared);
  for (int i = 0; i < world->ActorCount(); ++i) {
    NpcActor& actor = world->Actor(i);
    std::uint32_t& flags = actor.Flags();
    if (flags & kWorldEntryDisabled) continue;
    const auto& place = actor.Position();
    const float dx = place[0] - eye[0], dy = place[1] - eye[1], dz = place[2] - eye[2];
    const float distanceSquared = dx * dx + dy * dy + dz * dz;
    const bool in = distanceSquared < range;
    CGCBMixCreature* body = actor.Body();
    // An actor counts as already in when either the present flag or the sky/mountain flag is set.
    const bool wasIn = (flags & (kWorldEntryPresent | kWorldEntrySkyOrMountain)) != 0;
    // Society membership changes only when the actor crosses the range; joining also marks the
    // body held.
    if (in != wasIn && body) {
      if (in) {
        if (CSocietyExt* society = StageSociety()) body->AttachToSociety(society);
        body->SetHeld(1);
      } else {
        body->DetachFromSociety();
      }
    }
    if (in) {
      flags |= kWorldEntryPresent;
      if (npcDetail && body) {
        // Example: an NPC 500 units away has 250000 > 160000, so it gets blob shadows; within 400
        // units it gets the shadow texture.
        body->SetShadowMode(distanceSquared > kNpcNearSquared ? kSceneNpcShadowFar : kSceneNpcShadowNear);
        body->EnableShadow(1);
      }
    } else {
      flags &= ~kWorldEntryPresent;
    }
    // Body visibility follows the range test on every pass, crossing or not.
    actor.ShowBody(in);
  }
}

int MScene::FindPortalAt(std::string* nameOut, int* targetOut, const float* point) const {
  if (!sceneData || !portalMarkers) return 0;
  for (std::size_t i = 0; i < sceneData->portals.size(); ++i) {
    if (!portalMarkers->IsPortalEnabled(static_cast<int>(i))) continue;
    const ScenePortal& portal = sceneData->portals[i];
    float quad[kQuadRegionFloats];
    // The eight corner floats are followed by zMin and zMax in slots 8 and 9, the prism layout
    // PointInQuadPrism takes.
    std::copy(portal.region.corners.begin(), portal.region.corners.end(), quad);
    quad[8] = portal.region.zMin;
    quad[9] = portal.region.zMax;
    if (!PointInQuadPrism(point, quad)) continue;
    if (nameOut) *nameOut = portal.name;
    if (targetOut) *targetOut = portal.target;
    // The first match in portal order wins.
    return 1;
  }
  return 0;
}

void MScene::AddPortalMarkers(int index) {
  if (!sceneData || !portalMarkers) return;
  std::vector<MarkerRecord> records;
  for (std::size_t i = 0; i < sceneData->portals.size(); ++i) {
    const auto& corners = sceneData->portals[i].region.corners;
    MarkerRecord record;
    // The marker sits at the midpoint of the first and third corners. Example: (0, 0) and (10, 20)
    // give (5, 10).
    record.x = (corners[0] + corners[4]) / 2;
    record.y = (corners[1] + corners[5]) / 2;
    record.kind = 1;
    // Disabled portals still get a record, flagged hidden, so indexes stay aligned with the
    // portals.
    record.flags = portalMarkers->IsPortalEnabled(static_cast<int>(i)) ? 1 : 1 | kAutomapMarkerHidden;
    record.index = static_cast<int>(i);
    records.push_back(record);
  }
  if (index == -1) {
    automap->SetMarkers(records);
  } else if (index >= 0 && static_cast<std::size_t>(index) < records.size()) {
    automap->UpdateMarker(records[static_cast<std::size_t>(index)]);
  }
}

void MScene::SetPortalEnabled(int index, int enabled) {
  if (!portalMarkers || index < 0 || index >= portalMarkers->Count()) return;
  // No change when the state already matches, so the markers and automap stay untouched.
  if (portalMarkers->IsPortalEnabled(index) == (enabled != 0)) return;
  portalMarkers->SetPortalEnabled(index, enabled);
  // An exit refused for its place stays shut.
  const bool open = portalMarkers->IsPortalEnabled(index);
  portalMarkers->SetNear(index, open);
  // The marker node and its automap record follow the state as read back, not the requested one.
  QxNodeSetVisible(portalMarkers->Marker(index), open ? 1 : 0);
  AddPortalMarkers(index);
}

void MScene::ApplySwitchStates() {
  if (!world || !sceneData) return;
  for (const AnimatedEntry& entry : world->Animated()) {
    if (!entry.animation) continue;
    const std::uint8_t links = entry.animation->links;
    // The top five bits hold a 1-based target number, and 0 means none. Example: links 0x1A gives
    // n 3.
    const int n = links >> 3;
    if (n < 1) continue;
    const bool toTrigger = (links & kSceneLinkTrigger) != 0;
    // A number past the scene's triggers or portals is traced and skipped.
    if (static_cast<std::size_t>(n - 1) >= (toTrigger ? sceneData->triggers.size() : sceneData->portals.size())) {
      platform::debugTrace("Scene " + sceneData->name + ": an object switches " + (toTrigger ? "trigger " : "exit ") +
                           std::to_string(n) + ", which the scene lacks\n");
      continue;
    }
    if (toTrigger) {
      std::int32_t& value = sceneData->triggers[static_cast<std::size_t>(n - 1)].value;
      const std::uint8_t first = static_cast<std::uint8_t>(value & 0xFF);
      // Bits 8 to 15 become the low byte when the frame is 1 or less, otherwise 1 minus it.
      // Example: low byte 1 at frame 2 sets them to 0.
      const std::uint8_t second = entry.frame <= 1 ? first : static_cast<std::uint8_t>(1 - first);
      // Only bits 8 to 15 change; the low byte and the upper bits are kept.
      value = static_cast<std::int32_t>((static_cast<std::uint32_t>(value) & ~0xFF00u) | static_cast<std::uint32_t>(second) << 8);
    } else {
      // Frames above 1 open the portal, and frames 0 and 1 close it.
      SetPortalEnabled(n - 1, entry.frame > 1 ? 1 : 0);
    }
  }
}

void MScene::SetupFollowCamera(QxHandle manNode, int target, int enableView) {
  AimFollowCamera(*followCamera, *this, manNode, target, enableView);
}

}  // namespace game
