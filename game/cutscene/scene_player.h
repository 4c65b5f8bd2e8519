// The cut-scene player: a fixed-length timeline of actors, each with a track of keys, loaded
// from a cut-scene file and stepped one frame per tick. A waiting dialogue holds the timeline
// (keys, frame counter and target cameras) while the other actors keep updating.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/qx_scene.h"
#include "game/cutscene/actor_track.h"
#include "game/cutscene/cutscene_scene.h"
#include "game/cutscene/dialog_actor.h"
#include "game/cutscene/scene_actor.h"
#include "game/cutscene/scene_stream.h"
#include "game/world/scene_light.h"

namespace game {

class SViewPort;

// The type parameters of an actor record.
struct SceneActorParameters {
  std::string file;                 // DIALOG, CREATURE, WAVE: file or model; BOARD, SPRITE: image
  std::int32_t counts[3] = {};      // BOARD: frames, width, height; SPRITE: frames, columns, rows
  float fractions[4] = {};          // VIEWPORT: x, y, width, height as fractions of the screen
  std::int32_t order = 0;           // VIEWPORT
  std::string camera;               // VIEWPORT: the name of its target camera
};

class ScenePlayer {
 public:
  // suffix: its first character (none without one) is added to every sprite's image name.
  ScenePlayer(int width, int height, const char* suffix, int unused);
  ~ScenePlayer();
  ScenePlayer(const ScenePlayer&) = delete;
  ScenePlayer& operator=(const ScenePlayer&) = delete;

  // Loads "<directory>\<name>.spb" (binary) or ".sp": 0 loaded and rewound; -2 the file did not
  // open (or the name was refused); -1 a damaged file, which leaves the player cleared.
  int Load(const char* name, const char* directory, int binary);
  // One frame: 1 when the player was paused on entry, else -1 past the final frame, else 0.
  int Tick();
  void Rewind();
  // With a scene: its creatures stand on its ground and join the cut-scene society, with the
  // scene's lights. None: they leave it.
  void AttachScene(CutsceneScene* scene);
  // Renders every viewport in ascending order.
  void RenderViews();
  // The first dialogue's chosen value; -1 without a dialogue.
  int GetResult();
  void Clear();
  // The actor of the first track of the type whose name is the name; null when absent.
  SActor* FindActor(int type, const char* name) const;
  // Makes an actor of the type and its track (the track, or null when no actor was made).
  ActorTrack* CreateActor(int type, const char* name, const SceneActorParameters& parameters);

  void SetCreatureDirectory(const std::string& directory) { creatureDirectory_ = directory; }
  void SetWaveDirectory(const std::string& directory) { waveDirectory_ = directory; }
  void SetTextureDirectory(const std::string& directory) { textureDirectory_ = directory; }
  void SetResourceDirectory(const std::string& directory) { resourceDirectory_ = directory; }
  void SetDialogBoxFactory(CutsceneDialogBoxFactory factory) { dialogBoxFactory_ = std::move(factory); }

  int FinalFrame() const { return finalFrame_; }
  int Frame() const { return frame_; }
  int IsPaused() const { return paused_; }
  CutsceneScene* Scene() const { return scene_; }
  const std::multimap<int, std::unique_ptr<SActor>>& Actors() const { return actors_; }
  const std::multimap<int, std::unique_ptr<ActorTrack>>& Tracks() const { return tracks_; }
  const std::map<int, SViewPort*>& Viewports() const { return viewports_; }
  const std::vector<QxNodeHandle>& EngineCameras() const { return cameras_; }
  const std::vector<std::unique_ptr<CGCBLight>>& Lights() const { return lights_; }

 private:
  int LoadBinary(SceneReadStream& in);
  int LoadText(SceneReadStream& in);
  // One actor record with its keys: 0, or -1 for a damaged record.
  int ReadActor(SceneReadStream& in, int binary);
  std::unique_ptr<SActor> MakeActor(int type, const SceneActorParameters& parameters);
  void JoinScene(SActor& creature);
  void DestroyCameras();

  int width_;
  int height_;
  std::string suffix_;
  std::string creatureDirectory_;
  std::string waveDirectory_;
  std::string textureDirectory_;
  std::string resourceDirectory_;
  std::string spriteDirectory_;
  CutsceneDialogBoxFactory dialogBoxFactory_;
  int finalFrame_ = 0;
  int paused_ = 0;
  int frame_ = 0;
  CutsceneScene* scene_ = nullptr;
  std::vector<QxNodeHandle> cameras_;
  std::map<int, SViewPort*> viewports_;
  std::multimap<int, std::unique_ptr<SActor>> actors_;
  std::multimap<int, std::unique_ptr<ActorTrack>> tracks_;
  std::vector<std::unique_ptr<CGCBLight>> lights_;
};

}  // namespace game
