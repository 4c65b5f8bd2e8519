#include "game/world/scene_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/assets/qx_assets.h"
#include "engine/core/qx_unloadable.h"
#include "engine/scene/qx_scene.h"
#include "game/components/data_file_bytes.h"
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

  static bool Finite(const std::array<float, 3>& position, const std::array<float, 3>& direction) {
    const auto finite = [](const std::array<float, 3>& v) {
      return std::all_of(v.begin(), v.end(), [](float c) { return std::isfinite(c); });
    };
    return finite(position) && finite(direction);
  }
  // Finite, and within reach of the objects when the scene has any.
  bool Holds(const std::array<float, 3>& position, const std::array<float, 3>& direction = {}) const {
    if (!Finite(position, direction)) return false;
    for (std::size_t axis = 0; axis < 3; ++axis)
      if (bounded_ && (position[axis] < low_[axis] || position[axis] > high_[axis])) return false;
    return true;
  }
  // Every corner of the region, at its lowest and its highest z.
  bool Holds(const QuadRegion& region) const {
    for (std::size_t corner = 0; corner < 4; ++corner)
      for (const float z : {region.zMin, region.zMax})
        if (!Holds(std::array<float, 3>{region.corners[2 * corner], region.corners[2 * corner + 1], z})) return false;
    return true;
  }
  bool Holds(const SceneKeyList<SceneVectorKey>& keys) const {
    return std::all_of(keys.keys.begin(), keys.keys.end(), [this](const SceneVectorKey& key) { return Holds(key.value); });
  }

 private:
  std::array<float, 3> low_{}, high_{};
  bool bounded_ = false;
};

// Drops the entries of the table that `fault` picks; whether there were any.
template <typename Table, typename Fault>
bool sceneDropWhere(Table& table, Fault fault) {
  const auto from = std::remove_if(table.begin(), table.end(), fault);
  const bool dropped = from != table.end();
  table.erase(from, table.end());
  return dropped;
}

// A light gives its colour times its intensity as far as its range reaches: each a number, not
// negative (a colour beyond 1 is a strong or warm light). A value that is no number, or a colour
// times the intensity beyond every number, would light with no number.
bool sceneLightCanLight(const SceneLight& light) {
  const auto isAmount = [](float value) { return std::isfinite(value) && value >= 0.0f; };
  return isAmount(light.intensity) && isAmount(light.range) &&
         std::all_of(light.colour.begin(), light.colour.end(),
                     [&](float c) { return isAmount(c) && std::isfinite(c * light.intensity); });
}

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
  // The scene's textures may lie loose instead: a package that is not there is not told.
  {
    const QxOptionalFiles triedPackage;
    QxPackageOpenTexture(scenePackageName(sceneName).c_str());
  }

  if (!sceneDirectory.empty()) {
    directory = sceneDirectory;
    if (directory.back() != '\\') directory += '\\';
  }
  const std::string textureDirectory = sceneTextureDirectory(directory);

  name = sceneName;
  const std::string path = directory + name;
  if (TextForm(name))
    ReadText(path);
  else
    ReadBinary(path);
  RefuseDamagedRecords(path);

  QxDirSetTexture(textureDirectory.c_str());
  QxPackageOpenTexture(nullptr);
}

SceneData::~SceneData() { Clear(); }

bool SceneData::TextForm(std::string_view name) { return !name.empty() && (name.back() == 's' || name.back() == 'S'); }

bool SceneData::ReadsWhole(const std::string& path) {
  // A text file keeps what it reads up to any damage: only one that does not open is refused.
  if (TextForm(path)) return ReadDataFileBytes(path).has_value();
  SceneData scratch;
  scratch.ReadBinary(path, false);
  return !scratch.refused_;
}

void SceneData::RefuseDamagedRecords(const std::string& path) {
  const SceneReach reach(objects);
  bool refused = false;
  for (SceneDummy& dummy : dummies) {
    if (reach.Holds(dummy.position, dummy.direction)) continue;
    dummy.refused = true;
    refused = true;
  }
  // A start place refused leaves the scene's default, as a file without one has.
  if (!reach.Holds(startPosition)) {
    startPosition = {};
    refused = true;
  }
  // Exits and triggers are numbered by their place in the table (events and objects switch them
  // by number): one refused stays, holding no place.
  const auto refuseRegion = [&](QuadRegion& region, bool& marked) {
    if (reach.Holds(region)) return;
    region = {};
    marked = true;
    refused = true;
  };
  for (ScenePortal& portal : portals) refuseRegion(portal.region, portal.refused);
  for (SceneTrigger& trigger : triggers) refuseRegion(trigger.region, trigger.refused);
  const auto dropMisplaced = [&refused](auto& table, auto misplaced) {
    if (sceneDropWhere(table, misplaced)) refused = true;
  };
  dropMisplaced(points, [&reach](const ScenePoint& point) { return !reach.Holds(point.position, point.direction); });
  dropMisplaced(areas, [&reach](const SceneArea& area) { return !reach.Holds(area.region); });
  dropMisplaced(cameras, [&reach](const SceneCamera& camera) {
    return !reach.Holds(camera.position) || !reach.Holds(camera.target) || !reach.Holds(camera.positions) ||
           !reach.Holds(camera.targets);
  });
  // A light far away lights nothing (a point or spot light) or lights from its direction alone: only
  // a place that is no number is refused.
  dropMisplaced(lights, [](const SceneLight& light) { return !SceneReach::Finite(light.position, light.direction); });
  // A light that cannot light is left out, the stage lit by the others. The stage loads with what
  // is whole, refusing nothing the player asked: the scene is told once a run.
  const bool unlit = sceneDropWhere(lights, [](const SceneLight& light) { return !sceneLightCanLight(light); });
  if (refused || unlit) QxTellUnloadableFileOnce(path);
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
