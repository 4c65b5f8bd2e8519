// A scene loaded on its own, with its running world and environment but without NPC actors:
// the battle's scenes and the game flow's scene transitions.
#pragma once

#include <memory>
#include <string_view>

#include "game/world/scene_data.h"
#include "game/world/scene_world.h"

namespace game {

class SceneFile {
 public:
  // The directory the battle's scenes live in; their file is the scene name plus ".sb".
  static constexpr std::string_view kBattleDirectory = "BattleScene";

  // Loads the scene data (directory + name).
  SceneFile(std::string_view name, std::string_view directory);
  // The battle's scene `name`: "BattleScene" with the file "<name>.sb".
  static std::unique_ptr<SceneFile> OpenBattleScene(std::string_view name);
  // Frees the world, then the data.
  ~SceneFile();
  SceneFile(const SceneFile&) = delete;
  SceneFile& operator=(const SceneFile&) = delete;

  // Builds the world (no actors), gives it the environment of the scene's stored name and
  // shows it. Once; later calls keep the world there is.
  SceneWorld& BuildWorld();

  SceneData& Data() const { return *data_; }
  SceneWorld* World() const { return world_.get(); }

 private:
  std::unique_ptr<SceneData> data_;
  std::unique_ptr<SceneWorld> world_;
};

}  // namespace game
