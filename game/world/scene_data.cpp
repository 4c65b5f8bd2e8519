#include "game/world/scene_data.h"

#include <algorithm>
#include <cstring>

#include "engine/assets/qx_assets.h"
#include "engine/scene/qx_scene.h"
#include "game/flow/game_services.h"

namespace game {

namespace {

constexpr int kSceneLargeTextureMemory = 8'000'000;

// The package of a scene: its name's first three characters, cut at a ".".
std::string scenePackageName(std::string_view name) {
  std::string_view stem = name.substr(0, std::min<std::size_t>(3, name.size()));
  stem = stem.substr(0, std::min(stem.find('.'), stem.size()));
  return std::string(stem) + ".Qxo";
}

// The parent of a directory ending in a backslash, plus "texture".
std::string sceneTextureDirectory(const std::string& directory) {
  std::string parent;
  if (directory.size() >= 2) {
    const std::size_t slash = directory.rfind('\\', directory.size() - 2);
    if (slash != std::string::npos) parent = directory.substr(0, slash + 1);
  }
  return parent + "texture";
}

}  // namespace

SceneData::SceneData(std::string_view sceneDirectory, std::string_view sceneName) {
  if (Hardware()) {
    textureLevelCount = Hardware3DValue <= kSceneLargeTextureMemory ? 1 : 0;
    textureMode = 2;
  }
  const std::string package = scenePackageName(sceneName);
  QxPackageOpenTexture(package.c_str());

  if (!sceneDirectory.empty()) {
    directory = sceneDirectory;
    if (directory.back() != '\\') directory += '\\';
  }
  const std::string textureDirectory = sceneTextureDirectory(directory);

  name = sceneName;
  const std::string path = directory + name;
  if (!name.empty() && (name.back() == 's' || name.back() == 'S'))
    ReadText(path);
  else
    ReadBinary(path);

  QxDirSetTexture(textureDirectory.c_str());
  QxPackageOpenTexture(nullptr);
}

SceneData::~SceneData() { Clear(); }

bool SceneData::Hardware() const { return Hardware3DValue != 0; }

void SceneData::Clear() {
  for (SceneObject& object : objects)
    if (object.node) QxNodeDestroy(object.node);
  points.clear();
  portals.clear();
  triggers.clear();
  startPosition = {};
  scaleBox = {};
  dummies.clear();
  objects.clear();
  morphs.clear();
  cameras.clear();
  lights.clear();
  areas.clear();
  shadowChains = {};
}

int SceneData::FindPoint(int id, float* position, float* direction) const {
  const auto found = std::find_if(points.begin(), points.end(), [id](const ScenePoint& p) { return p.id == id; });
  if (found == points.end()) return 0;
  if (position) std::copy(found->position.begin(), found->position.end(), position);
  if (direction) std::copy(found->direction.begin(), found->direction.end(), direction);
  return 1;
}

}  // namespace game
