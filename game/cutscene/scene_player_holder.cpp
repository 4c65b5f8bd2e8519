/*
 * Keeps at most one ScenePlayer, together with the directories and dialogue-box factory that each
 * new player is given, and drives it. AttachScene records the scene for the world step and passes
 * it to any current player; CreatePlayer does not pass it on. LoadScene sets playing_ from the
 * load. Tick runs the player to its last frame, keeps the result and deletes the player.
 */
#include "game/cutscene/scene_player_holder.h"

#include "engine/assets/qx_assets.h"
#include "engine/core/qx_unloadable.h"
#include "game/components/engine_helpers.h"
#include "game/cutscene/dialog_box_link.h"

namespace game {
namespace {

std::string UnderBaseDirectory(const std::string& base, const char* sub) {
  std::string name = sub ? sub : "";
  // One trailing separator is dropped: base "<cwd>\" with "scripts\" gives "<cwd>\scripts". A null
  // sub gives the base alone.
  if (!name.empty() && name.back() == '\\') name.pop_back();
  return base + name;
}

}  // namespace

ScenePlayerHolder::ScenePlayerHolder()
    : baseDirectory_(CopyCurrentDirectory() + "\\"), dialogBoxFactory_(GameDialogBoxFactory()) {}

ScenePlayerHolder::~ScenePlayerHolder() { DestroyPlayer(); }

void ScenePlayerHolder::CreatePlayer(int width, int height, const char* suffix, int unused) {
  DestroyPlayer();
  player_ = std::make_unique<ScenePlayer>(width, height, suffix, unused);
  player_->SetDialogBoxFactory(dialogBoxFactory_);
  CopyDirectoriesToPlayer();
}

void ScenePlayerHolder::AttachScene(CutsceneScene* scene) {
  scene_ = scene;
  if (player_) player_->AttachScene(scene);
}

void ScenePlayerHolder::SetDirectories(const char* creature, const char* resource, const char* waves,
                                       const char* texture, const char* scripts) {
  creatureDirectory_ = creature ? creature : "";
  resourceDirectory_ = resource ? resource : "";
  waveDirectory_ = waves ? waves : "";
  textureDirectory_ = UnderBaseDirectory(baseDirectory_, texture);
  scriptDirectory_ = UnderBaseDirectory(baseDirectory_, scripts);
  CopyDirectoriesToPlayer();
}

void ScenePlayerHolder::CopyDirectoriesToPlayer() {
  if (!player_) return;
  player_->SetCreatureDirectory(creatureDirectory_);
  player_->SetResourceDirectory(resourceDirectory_);
  player_->SetWaveDirectory(waveDirectory_);
  player_->SetTextureDirectory(textureDirectory_);
}

void ScenePlayerHolder::LoadScene(const char* name, int binary) {
  if (!player_) return;
  const QxEachFileToldOnce oneBoxAFile;  // its actors share textures and models
  // Load returns 0 on success and a negative code otherwise.
  playing_ = player_->Load(name, scriptDirectory_.c_str(), binary) >= 0 ? 1 : 0;
  // A cut-scene that does not load whole (missing, or refused for its damage) is told, each time
  // it is asked for, and the story goes on without it.
  if (!playing_ && name && *name) {
    // Built the same way Load builds it, so a missing file can be told apart from a damaged one.
    const std::string path = scriptDirectory_ + "\\" + name + (binary ? ".spb" : ".sp");
    if (QxFileExists(path))
      ReportUnloadableFile(path);
    else
      QxTellMissingFile(path);
  }
}

int ScenePlayerHolder::Tick(int n) {
  if (!player_ || !playing_) return 0;
  // The per-tick results are not used; the end is judged from the frame count below.
  for (int i = 0; i < n; ++i) player_->Tick();
  if (scene_) scene_->UpdateWorld(0);
  // Play ends once Frame reaches FinalFrame, one tick before the player itself returns -1: with
  // FinalFrame 100, this returns 0 right after frame 100.
  if (player_->Frame() < player_->FinalFrame()) return 1;
  playing_ = 0;
  // The result is taken before the player and its dialogue are deleted.
  result_ = player_->GetResult();
  DestroyPlayer();
  return 0;
}

void ScenePlayerHolder::DestroyPlayer() {
  if (!player_) return;
  player_->Rewind();
  player_.reset();
}

}  // namespace game
