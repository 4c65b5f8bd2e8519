// A scene loaded from its .SB file, text or binary, with the engine nodes and materials of its
// meshes. Loading opens the scene's texture package for the time of reading and afterwards
// points the texture directory at the scene directory's parent. A file that cannot be read
// leaves an empty scene (a damaged binary file is refused whole; a text file keeps what it
// read up to the damage).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/components/geometry.h"
#include "game/world/scene_records.h"

namespace game {

struct SceneObjectGeometry;

class SceneData {
 public:
  // Loads directory + name: a name ending in "s" or "S" is read as text, any other as binary.
  SceneData(std::string_view directory, std::string_view name);
  // Destroys the object nodes (with their materials) and the materials no node took.
  ~SceneData();
  SceneData(const SceneData&) = delete;
  SceneData& operator=(const SceneData&) = delete;

  // The first point with that id: copies its position and direction (either may be null) and
  // returns 1; 0 when there is none.
  int FindPoint(int id, float* position, float* direction) const;
  // The file could not be opened, or a binary file was damaged: the scene is empty.
  bool Refused() const { return refused_; }
  // Whether a load of the scene file at `path` would not be refused: the file opens and, in the
  // binary form, reads whole. It is read as a load reads it, making nothing of the engine's, so
  // that a scene can be checked before the one it replaces is let go.
  static bool ReadsWhole(const std::string& path);

  // Texture-loading options passed to every material: level count 1 only on hardware with
  // at most 8,000,000 bytes of texture memory, else 0; mode 2 on hardware, else 3.
  int textureLevelCount = 0;
  int textureMode = 3;
  std::string directory = ".\\";  // always ends in a backslash
  std::string name;               // the file name as given

  std::vector<ScenePoint> points;
  std::vector<ScenePortal> portals;
  std::vector<SceneTrigger> triggers;
  std::array<float, 3> startPosition{};  // "BeginPeople"
  // Minimum x, maximum y, z of the first vertex and x extent of the scale object; x extent 0
  // when the scene has none.
  std::array<float, 4> scaleBox{};
  std::vector<SceneDummy> dummies;
  std::vector<SceneObject> objects;
  std::vector<SceneMorph> morphs;
  std::vector<SceneCamera> cameras;
  std::vector<SceneLight> lights;
  std::vector<SceneArea> areas;
  OutlineList shadowChains;  // the outlines of the shadow-area meshes

 private:
  // A scene that only checks its file (ReadsWhole).
  SceneData() = default;
  // A name ending in "s" or "S" is read as text, any other as binary.
  static bool TextForm(std::string_view name);
  bool Hardware() const;
  // Destroys the nodes and empties every table.
  void Clear();

  // Records whose place is not finite or lies far outside the stage (the box of its objects, sky
  // and mountains aside) are refused, the rest of the scene kept, and the file is told once with
  // the game's error box naming it: dummies, points, the start place, the corners of exits,
  // triggers and effect areas, cameras with their keys; lights only when their place is no number.
  // A refused dummy, exit or trigger stays in its table, marked (the regions holding no place),
  // for the numbers of those after it; a refused start place is the default a file without one
  // has; the rest are dropped. Lights whose colour, intensity or range cannot light (not a
  // number, or negative) are dropped too; a colour beyond 1 lights as strongly. The file is told
  // once a run, whichever records it loses.
  void RefuseDamagedRecords(const std::string& path);

  void ReadText(const std::string& path);
  // A damaged file is refused whole: the scene is emptied again. Without `buildNodes` the
  // objects get no engine nodes.
  void ReadBinary(const std::string& path, bool buildNodes = true);

  // The engine side of objects, shared by both forms.
  void CreateMaterial(SceneMaterial& material) const;
  void CreateMaterials(SceneObject& object, bool textForm) const;
  // Builds the object's node from its geometry: a billboard for kind 7 (from the first four
  // vertices of a text file, else from the first material), otherwise a mesh. 0, with a debug
  // trace, when a face names a material or vertex the object does not have. Materials that no
  // face uses are released.
  QxHandle BuildObjectMesh(SceneObject& object, const SceneObjectGeometry& geometry);
  QxHandle CreateBillboardFromVertices(SceneObject& object, const SceneObjectGeometry& geometry) const;
  QxHandle CreateBillboardFromMaterial(const SceneObject& object) const;
  void FinishObjectNode(const SceneObject& object, QxHandle node, const SceneObjectGeometry& geometry) const;
  static void ApplyBlendType(QxHandle node, std::int32_t blendType);
  static void ReleaseUnusedMaterials(SceneObject& object, const std::vector<bool>& used);

  bool refused_ = false;

  friend class SceneTextReader;
  friend class SceneBinaryReader;
};

}  // namespace game
