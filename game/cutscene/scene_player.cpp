/*
 * Builds cut-scene actors with their key tracks, owns them and advances them one frame per tick.
 * CreateActor has MakeActor build an actor by type and keeps it in actors_, then gives a new
 * ActorTrack in tracks_ a raw pointer to it. Viewports are also indexed by order, and engine
 * cameras are listed for destruction. A waiting dialogue pauses the next tick's stepping.
 * AttachScene stands creatures on a scene's ground and builds its lights.
 */
#include "game/cutscene/scene_player.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/assets/qx_assets.h"
#include "engine/render/qx_render.h"
#include "game/cutscene/camera_actors.h"
#include "game/cutscene/creature_actor.h"
#include "game/cutscene/cutscene_society.h"
#include "game/cutscene/screen_actors.h"
#include "game/cutscene/sound_actors.h"
#include "platform/debug_trace.h"

namespace game {
namespace {

// An empty directory is passed on as null rather than as an empty string.
const char* OrNoneIfEmpty(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// A screen size times a fraction from the file, truncated toward zero; a product an int cannot
// hold is held at the int's limit, and one that is not a number gives 0.
int ScaledScreenLength(int size, float fraction) {
  // Multiplying in double keeps the int size exact: 640 and 0.25 give 160.0, which truncates to
  // 160.
  const double product = static_cast<double>(size) * static_cast<double>(fraction);
  if (std::isnan(product)) return 0;
  // Clamping comes before the cast because converting a double outside the int range is undefined
  // behaviour.
  return static_cast<int>(std::clamp(product, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

ScenePlayer::ScenePlayer(int width, int height, const char* suffix, int)
    : width_(width), height_(height), suffix_(suffix && suffix[0] ? std::string(1, suffix[0]) : std::string()) {
  // Sets frame_ to -1, so the first Tick steps the timeline to frame 0.
  Rewind();
}

ScenePlayer::~ScenePlayer() {
  Clear();
  lights_.clear();
}

void ScenePlayer::DestroyCameras() {
  for (QxNodeHandle camera : cameras_) QxNodeDestroy(camera);
  cameras_.clear();
}

// Tracks and viewports are cleared before actors_ because both hold raw pointers into it.
// finalFrame_ and paused_ are left as they are.
void ScenePlayer::Clear() {
  DestroyCameras();
  viewports_.clear();
  tracks_.clear();
  actors_.clear();
  frame_ = 0;
}

SActor* ScenePlayer::FindActor(int type, const char* name) const {
  if (!name) return nullptr;
  // Only tracks of the type are searched, in insertion order, so with duplicate names the
  // earliest-created actor wins.
  const auto [begin, end] = tracks_.equal_range(type);
  for (auto it = begin; it != end; ++it) {
    SActor* actor = it->second->Actor();
    if (actor && std::strcmp(actor->Name(), name) == 0) return actor;
  }
  return nullptr;
}

std::unique_ptr<SActor> ScenePlayer::MakeActor(int type, const SceneActorParameters& p) {
  switch (type) {
    case kActorCreature: {
      // The texture directory is set engine-wide before the model loads. When a scene is already
      // attached, the creature is placed on its ground at once.
      QxDirSetTexture(textureDirectory_.c_str());
      auto creature = std::make_unique<SCreature>(p.file.c_str(), 1, creatureDirectory_.c_str());
      if (scene_) JoinScene(*creature);
      creature->SetGroundFollow(1);
      return creature;
    }
    case kActorWave:
      return std::make_unique<SWave>(p.file.c_str(), waveDirectory_.c_str());
    case kActorDialog:
      return std::make_unique<SDialog>(p.file.c_str(), resourceDirectory_.c_str(), dialogBoxFactory_);
    case kActorBoard:
      return std::make_unique<SBoard>(p.file.c_str(), OrNoneIfEmpty(textureDirectory_), p.counts[0],
                                      static_cast<float>(p.counts[1]), static_cast<float>(p.counts[2]));
    case kActorSprite:
      // The frames are the images "<name>00", "<name>01" ...: a count beyond what two digits
      // number is damage, and would have the engine try that many loads.
      if (p.counts[0] > SSprite::kMaxFrames) {
        platform::debugTrace("cut-scene sprite \"" + p.file + "\" asks for " + std::to_string(p.counts[0]) +
                             " frames: not made\n");
        return nullptr;
      }
      return std::make_unique<SSprite>((p.file + suffix_).c_str(), OrNoneIfEmpty(spriteDirectory_), p.counts[0],
                                       p.counts[1], p.counts[2], 1);
    case kActorMusic:
      return std::make_unique<SMusic>();
    case kActorFade:
      return std::make_unique<SFade>(0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_));
    case kActorTargetCamera: {
      const QxNodeHandle camera = QxCameraCreate(0, 1.33f, 16.9899f, 0.86f, 2.0f, 7000.0f);
      if (!camera) return nullptr;
      // The handle is kept in cameras_ so that Clear can destroy it.
      cameras_.push_back(camera);
      return std::make_unique<STCamera>(camera);
    }
    case kActorViewport: {
      // A viewport whose order is already registered gets no actor, and CreateActor then returns
      // null.
      if (viewports_.count(p.order)) return nullptr;
      return std::make_unique<SViewPort>(
          ScaledScreenLength(width_, p.fractions[0]), ScaledScreenLength(height_, p.fractions[1]),
          ScaledScreenLength(width_, p.fractions[2]), ScaledScreenLength(height_, p.fractions[3]));
    }
    default:
      return nullptr;
  }
}

ActorTrack* ScenePlayer::CreateActor(int type, const char* name, const SceneActorParameters& parameters) {
  std::unique_ptr<SActor> actor = MakeActor(type, parameters);
  if (!actor) return nullptr;
  actor->SetName(name);
  SActor* made = actor.get();
  actors_.emplace(type, std::move(actor));
  auto track = std::make_unique<ActorTrack>(this);
  track->SetActor(made);
  ActorTrack* created = track.get();
  tracks_.emplace(type, std::move(track));
  if (type == kActorViewport) {
    auto* viewport = static_cast<SViewPort*>(made);
    viewports_[parameters.order] = viewport;
    // The camera is sought among the target-camera tracks made so far, so a viewport read before
    // its camera gets null.
    viewport->SetCamera(dynamic_cast<SVisual*>(FindActor(kActorTargetCamera, parameters.camera.c_str())));
  }
  return created;
}

int ScenePlayer::Tick() {
  // Taken before paused_ is rewritten, so the result reports the state the tick started in.
  const int pausedOnEntry = paused_;
  if (!paused_) {
    for (auto& [type, track] : tracks_) track->Step();
    ++frame_;
  }
  bool busy = false;
  for (auto& [type, actor] : actors_) {
    if (type == kActorTargetCamera) {
      // busy reflects only the dialogues met earlier in the map's type order.
      if (!busy) actor->Update(1);
      continue;
    }
    actor->Update(1);
    if (type == kActorDialog && static_cast<SDialog&>(*actor).IsWaiting()) busy = true;
  }
  // With finalFrame_ 100, the 101st unpaused tick reaches frame 100 and returns 0. The next tick
  // reaches frame 101 and returns -1.
  const int result = pausedOnEntry ? 1 : frame_ > finalFrame_ ? -1 : 0;
  // A waiting dialogue freezes the next tick's tracks and frame count, not this tick's.
  paused_ = busy ? 1 : 0;
  return result;
}

void ScenePlayer::Rewind() {
  for (auto& [type, actor] : actors_) actor->Rewind();
  for (auto& [type, track] : tracks_) track->Reset();
  const auto [begin, end] = actors_.equal_range(kActorCreature);
  for (auto it = begin; it != end; ++it) static_cast<SCreature&>(*it->second).SetGroundFollow(1);
  paused_ = 0;
  frame_ = -1;
}

void ScenePlayer::JoinScene(SActor& actor) {
  auto& creature = static_cast<SCreature&>(actor);
  creature.PlaceOnGround(scene_->GroundMesh(), scene_->Terrain(), 0.0f, 0);
  creature.SetGroundFollow(1);
  // Attaching only when no society is set keeps repeated joins from attaching twice.
  if (!creature.Body().Society()) creature.Body().AttachToSociety(&SGSociety::Instance());
}

void ScenePlayer::AttachScene(CutsceneScene* scene) {
  const auto [begin, end] = actors_.equal_range(kActorCreature);
  // Detaching leaves lights_ in place; they are replaced only by a later attach that has
  // creatures.
  if (!scene) {
    for (auto it = begin; it != end; ++it) {
      auto& creature = static_cast<SCreature&>(*it->second);
      creature.SnapToGround(0, 0.0f, 0);
      creature.Body().DetachFromSociety();
    }
    scene_ = nullptr;
    return;
  }
  scene_ = scene;
  for (auto it = begin; it != end; ++it) JoinScene(*it->second);
  // Lights are rebuilt only when at least one creature exists, and earlier lights are dropped
  // first.
  if (begin != end) {
    lights_.clear();
    for (int i = 0; i < scene->LightCount(); ++i) {
      auto light = std::make_unique<CGCBLight>(scene->LightNode(i), scene->LightValue(i));
      light->AttachToSociety(&SGSociety::Instance());
      lights_.push_back(std::move(light));
    }
  }
}

void ScenePlayer::RenderViews() {
  for (const auto& [order, viewport] : viewports_) QxViewportRender(viewport->EngineViewport(), 0, 1);
}

int ScenePlayer::GetResult() {
  const auto found = actors_.find(kActorDialog);
  // std::multimap::find returns some dialogue with the key, not necessarily the earliest one
  // loaded.
  return found == actors_.end() ? -1 : static_cast<SDialog&>(*found->second).Result();
}

}  // namespace game
