/*
 * Loads one scene's data from a directory and name and, when first asked, builds a world for it
 * with no NPC table, attaches that scene's environment and shows the world.
 */
#include "game/world/scene_file.h"

#include <string>

namespace game {

SceneFile::SceneFile(std::string_view name, std::string_view directory)
    : data_(std::make_unique<SceneData>(directory, name)) {}

std::unique_ptr<SceneFile> SceneFile::OpenBattleScene(std::string_view name) {
  return std::make_unique<SceneFile>(std::string(name) + ".sb", kBattleDirectory);
}

SceneFile::~SceneFile() {
  // The world goes first because it was built from the data freed next.
  world_.reset();
  data_.reset();
}

SceneWorld& SceneFile::BuildWorld() {
  if (!world_) {
    world_ = std::make_unique<SceneWorld>(*data_, nullptr);
    world_->AttachEnvironment(std::make_unique<SceneEnvironment>(data_->name));
    world_->SetVisible(true);
  }
  return *world_;
}

}  // namespace game
