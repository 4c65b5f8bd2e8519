// The game's one handle on cut-scenes: it makes the player when a cut-scene starts, loads the
// scene file from the script directory, ticks it from the game's mode machine and deletes it
// once the last frame has passed, keeping the chosen answer of its dialogue.
#pragma once

#include <memory>
#include <string>

#include "game/cutscene/cutscene_scene.h"
#include "game/cutscene/dialog_actor.h"
#include "game/cutscene/scene_player.h"

namespace game {

class ScenePlayerHolder {
 public:
  // Remembers the working folder + "\" as the base of the texture and script directories.
  ScenePlayerHolder();
  ~ScenePlayerHolder();
  ScenePlayerHolder(const ScenePlayerHolder&) = delete;
  ScenePlayerHolder& operator=(const ScenePlayerHolder&) = delete;

  // A new player; one still there is rewound and deleted first.
  void CreatePlayer(int width, int height, const char* suffix, int unused);
  void AttachScene(CutsceneScene* scene);
  // Texture and script directories are sub-directories of the base directory (a trailing
  // "\" dropped); the others are kept as given.
  void SetDirectories(const char* creature, const char* resource, const char* waves, const char* texture,
                      const char* scripts);
  // Loads the scene from the script directory; playing while the load succeeded.
  void LoadScene(const char* name, int binary);
  // Runs n player ticks and the scene's world step: 1 while the scene runs; 0 once it has
  // ended (the player is then deleted and its result kept) or when nothing plays.
  int Tick(int n);
  int GetResult() const { return result_; }
  void DestroyPlayer();
  // The dialogue box the players' dialogue actors open (the game's own unless replaced).
  void SetDialogBoxFactory(CutsceneDialogBoxFactory factory) { dialogBoxFactory_ = std::move(factory); }

  ScenePlayer* Player() const { return player_.get(); }
  int IsPlaying() const { return playing_; }
  const std::string& BaseDirectory() const { return baseDirectory_; }
  const std::string& TextureDirectory() const { return textureDirectory_; }
  const std::string& ScriptDirectory() const { return scriptDirectory_; }

 private:
  void CopyDirectoriesToPlayer();

  std::unique_ptr<ScenePlayer> player_;
  CutsceneScene* scene_ = nullptr;
  int playing_ = 0;
  int result_ = -1;
  std::string baseDirectory_;
  std::string creatureDirectory_;
  std::string resourceDirectory_;
  std::string waveDirectory_;
  std::string textureDirectory_;
  std::string scriptDirectory_;
  CutsceneDialogBoxFactory dialogBoxFactory_;
};

}  // namespace game
