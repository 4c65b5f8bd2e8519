// The engine side of scene objects: materials, mesh and billboard nodes and their settings.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"
#include "game/world/scene_data.h"
#include "game/world/scene_geometry.h"
#include "game/world/scene_names.h"
#include "platform/debug_trace.h"

namespace game {

namespace {

constexpr std::array<float, 3> kSceneWhite{1.0f, 1.0f, 1.0f};
constexpr std::array<float, 3> kSceneBlack{0.0f, 0.0f, 0.0f};

// The face material index as stored: -1 stands for the first material.
std::int32_t sceneFaceMaterial(std::int32_t index) { return index == -1 ? 0 : index; }

bool sceneGeometryConsistent(const SceneObject& object, const SceneObjectGeometry& geometry) {
  // The check maps a face's material through the same -1 rule the mesh build uses, so a -1 face
  // passes only when the object has at least one material.
  const auto vertexCount = static_cast<std::int64_t>(geometry.vertices.size() / kSceneVertexFloats);
  const auto materialCount = static_cast<std::int64_t>(object.materials.size());
  for (const SceneObjectGeometry::Face& face : geometry.faces) {
    const std::int32_t material = sceneFaceMaterial(face.material);
    if (material < 0 || material >= materialCount) return false;
    for (std::int32_t corner : face.corners)
      if (corner < 0 || corner >= vertexCount) return false;
  }
  return true;
}

}  // namespace

void SceneData::CreateMaterial(SceneMaterial& material) const {
  material.ambient = kSceneWhite;
  // The software path gets a white emissive colour and the hardware path a black one.
  const std::array<float, 3>& emissive = Hardware() ? kSceneBlack : kSceneWhite;
  const QxHandle handle = QxMaterialCreateEx(
      material.ambient.data(), material.diffuse.data(), material.specular.data(), emissive.data(),
      material.specularPower, material.texture.c_str(), 0, textureLevelCount, textureMode,
      IsKeyedTexture(material.texture) ? 1 : 0, material.key[0], material.key[1], material.key[2]);
  // A failed creation is stored as kSceneMaterialFailed, so it is told apart from a material not
  // yet made (0).
  material.handle = handle ? handle : kSceneMaterialFailed;
}

void SceneData::CreateMaterials(SceneObject& object, bool textForm) const {
  // When the geometry is not textForm, materials that have frames are left uncreated here.
  for (SceneMaterial& material : object.materials)
    if (textForm || material.frameCount == 0) CreateMaterial(material);
}

QxHandle SceneData::BuildObjectMesh(SceneObject& object, const SceneObjectGeometry& geometry) {
  // One flag per material, set for each material a face uses. The billboard path sets none, and
  // any created but unused material is destroyed at the end on every path.
  std::vector<bool> used(object.materials.size(), false);
  QxHandle node = 0;
  if (object.kind == kSceneKindBillboard) {
    node = geometry.textForm ? CreateBillboardFromVertices(object, geometry) : CreateBillboardFromMaterial(object);
  } else if (!sceneGeometryConsistent(object, geometry)) {
    platform::debugTrace("Scene object " + object.name + ": a face names a material or vertex it does not have");
  } else {
    CreateMaterials(object, geometry.textForm);
    std::vector<std::int32_t> words;
    // Six words per face: the primitive type, the material handle, the face option and the three
    // corners. The consistency check above keeps each used[] index in range.
    words.reserve(geometry.faces.size() * 6);
    for (const SceneObjectGeometry::Face& face : geometry.faces) {
      const auto material = static_cast<std::size_t>(sceneFaceMaterial(face.material));
      used[material] = true;
      words.insert(words.end(), {kQxPrimitiveTriangle, static_cast<std::int32_t>(object.materials[material].handle),
                                 object.materials[material].faceOption, face.corners[0], face.corners[1],
                                 face.corners[2]});
    }
    QxNodeBegin(QX_NODE_MESH);
    // Objects with vertex colours are marked lit, so their normal slots are read as colours.
    if (object.meshFlags & kSceneMeshColours) QxMeshSetFlags(0, kQxMeshLit);
    QxMeshAppendGeometry(0, geometry.vertices.data(), static_cast<int>(geometry.vertices.size() / kSceneVertexFloats),
                         words.data(), static_cast<int>(words.size()), static_cast<int>(geometry.faces.size()), 1);
    node = QxNodeCreate(0);
  }
  ReleaseUnusedMaterials(object, used);
  if (node) FinishObjectNode(object, node, geometry);
  return node;
}

QxHandle SceneData::CreateBillboardFromVertices(SceneObject& object, const SceneObjectGeometry& geometry) const {
  // The centre is the mean of the first four vertices. Twice its horizontal and twice its vertical
  // distance from vertex 0 go in ambient[0] and ambient[1], and the centre goes in diffuse;
  // CreateBillboardFromMaterial then reads all three. Example: vertex 0 at (-1, 0, -2) around the
  // origin gives 2 and 4.
  if (object.materials.empty() || geometry.vertices.size() < 4 * kSceneVertexFloats) {
    platform::debugTrace("Scene billboard " + object.name + " has no material or fewer than four vertices");
    return 0;
  }
  const float* v = geometry.vertices.data();
  std::array<float, 3> centre{};
  for (int corner = 0; corner < 4; ++corner)
    for (int axis = 0; axis < 3; ++axis) centre[axis] += v[corner * kSceneVertexFloats + axis] / 4.0f;
  SceneMaterial& first = object.materials[0];
  first.ambient[0] = 2.0f * std::hypot(v[0] - centre[0], v[1] - centre[1]);
  first.ambient[1] = 2.0f * std::fabs(v[2] - centre[2]);
  first.diffuse = centre;
  return CreateBillboardFromMaterial(object);
}

QxHandle SceneData::CreateBillboardFromMaterial(const SceneObject& object) const {
  if (object.materials.empty()) {
    platform::debugTrace("Scene billboard " + object.name + " has no material");
    return 0;
  }
  const SceneMaterial& first = object.materials[0];
  // The texture name loses its last two characters, and a name shorter than two becomes empty; the
  // keyed test still uses the full name.
  const std::string texture = first.texture.substr(0, first.texture.size() >= 2 ? first.texture.size() - 2 : 0);
  const QxHandle node =
      QxBillboardCreate(0, texture.c_str(), first.frameCount, first.ambient[0], first.ambient[1],
                        IsKeyedTexture(first.texture) ? 1 : 0, first.key[0], first.key[1], first.key[2]);
  // The node is moved to the centre kept in the diffuse slot.
  if (node) QxNodeTranslate(node, first.diffuse[0], first.diffuse[1], first.diffuse[2], 0);
  return node;
}

void SceneData::FinishObjectNode(const SceneObject& object, QxHandle node, const SceneObjectGeometry& geometry) const {
  if (geometry.hasMatrix) QxNodeSetMatrix(node, geometry.matrix.data(), 0);
  // An object without materials uses a default SceneMaterial's opacity and blend type.
  const SceneMaterial first = object.materials.empty() ? SceneMaterial{} : object.materials[0];
  QxNodeSetAlpha(node, first.opacity);
  if (Hardware()) ApplyBlendType(node, first.blendType);
  if (object.meshFlags & kSceneMeshKeyBlue) QxNodeSetRenderOption(node, 3, 0);
  if (!Hardware()) QxNodeSetRenderOption(node, 2, 1);
  // Normals are computed unless the hardware draws the object's own vertex colours, which matches
  // the lit flag set in BuildObjectMesh.
  if (!(Hardware() && (object.meshFlags & kSceneMeshColours))) QxMeshComputeNormals(node, 1);
}

void SceneData::ApplyBlendType(QxHandle node, std::int32_t blendType) {
  // Blend types other than 0, 1 and 3 leave the render options as they are. Type 3 also sets
  // opacity 0.75, which replaces the first material's opacity that FinishObjectNode set just
  // before.
  switch (blendType) {
    case 0:
      QxNodeSetRenderOption(node, 23, 4);
      QxNodeSetRenderOption(node, 22, 1);
      break;
    case 1:
      QxNodeSetRenderOption(node, 4, 0);
      QxNodeSetRenderOption(node, 5, 1);
      QxNodeSetRenderOption(node, 4, 0);
      break;
    case 3:
      QxNodeSetAlpha(node, 0.75f);
      QxNodeSetRenderOption(node, 23, 4);
      QxNodeSetRenderOption(node, 22, 2);
      QxNodeSetRenderOption(node, 4, 0);
      break;
    default:
      break;
  }
}

void SceneData::ReleaseUnusedMaterials(SceneObject& object, const std::vector<bool>& used) {
  for (std::size_t i = 0; i < object.materials.size(); ++i) {
    SceneMaterial& material = object.materials[i];
    // Handles of 0 or kSceneMaterialFailed are never destroyed, and a destroyed material's handle
    // is reset to 0.
    if (used[i] || material.handle == 0 || material.handle == kSceneMaterialFailed) continue;
    QxMaterialDestroy(material.handle);
    material.handle = 0;
  }
}

}  // namespace game
