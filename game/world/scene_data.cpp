#include "game/world/scene_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/assets/qx_assets.h"
#include "engine/scene/qx_scene.h"
#include "game/components/engine_helpers.h"
#include "game/flow/game_services.h"

namespace game {

namespace {

constexpr int kSceneLargeTextureMemory = 8'000'000;
// How far outside the box of its objects a place may lie: the box's own largest size, and at
// least this much.
constexpr float kSceneReachFloor = 10'000.0f;

// The box of the scene's objects (sky and mountains aside, whose boxes hold the horizon), widened
// by the reach; unbounded without any, or when their box is not finite.
class SceneReach {
 public:
  explicit SceneReach(const std::vector<SceneObject>& objects) {
    std::vector<QxNodeHandle> nodes;
    for (const SceneObject& object : objects)
      if (object.node && !(object.objectFlags & (kSceneObjectSky | kSceneObjectMountain))) nodes.push_back(object.node);
    if (!NodesWorldBox(nodes, low_.data(), high_.data())) return;
    float size = 0.0f;
    for (std::size_t axis = 0; axis < 3; ++axis) {
      if (!std::isfinite(low_[axis]) || !std::isfinite(high_[axis])) return;
      size = std::max(size, high_[axis] - low_[axis]);
    }
    const float margin = std::max(size, kSceneReachFloor);
    for (std::size_t axis = 0; axis < 3; ++axis) {
      low_[axis] -= margin;
      high_[axis] += margin;
    }
    bounded_ = true;
  }

  // Finite, and within reach of the objects when the scene has any.
  bool Holds(const std::array<float, 3>& position, const std::array<float, 3>& direction = {}) const {
    for (std::size_t axis = 0; axis < 3; ++axis) {
      if (!std::isfinite(position[axis]) || !std::isfinite(direction[axis])) return false;
      if (bounded_ && (position[axis] < low_[axis] || position[axis] > high_[axis])) return false;
    }
    return true;
  }

 private:
  std::array<float, 3> low_{}, high_{};
  bool bounded_ = false;
};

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
  RefuseMisplacedRecords(path);

  QxDirSetTexture(textureDirectory.c_str());
  QxPackageOpenTexture(nullptr);
}

SceneData::~SceneData() { Clear(); }

void SceneData::RefuseMisplacedRecords(const std::string& path) {
  const SceneReach reach(objects);
  bool refused = false;
  for (SceneDummy& dummy : dummies) {
    if (reach.Holds(dummy.position, dummy.direction)) continue;
    dummy.refused = true;
    refused = true;
  }
  const auto misplaced = std::remove_if(points.begin(), points.end(), [&reach](const ScenePoint& point) {
    return !reach.Holds(point.position, point.direction);
  });
  if (misplaced != points.end()) refused = true;
  points.erase(misplaced, points.end());
  // A start place refused leaves the scene's default, as a file without one has.
  if (!reach.Holds(startPosition)) {
    startPosition = {};
    refused = true;
  }
  if (refused) ReportUnloadableFile(path);
}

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
