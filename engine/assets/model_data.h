// A model as the two readers leave it: every count and index already checked, no node or
// material made yet. Building it into nodes is the one step both forms share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/qx_scene.h"

// A material as a model file describes it.
struct QxModelMaterial {
  float ambient[3] = {0.7f, 0.7f, 0.7f};
  float diffuse[3] = {1.0f, 1.0f, 1.0f};
  float specular[3] = {0.0f, 0.0f, 0.0f};
  float emissive[3] = {0.0f, 0.0f, 0.0f};
  float power = 20.0f;
  bool textured = false;
  std::string texture;  // a single texture, or the base name of an animation's frames
  int frames = 0;       // 0 or less: `texture` is one texture; more: frames named texture + "00", "01"...
  int colourKey = 0;
  int key[3] = {0, 0, 0};
  int mipLevels = -1;  // 0 or more: the mip-mapped form with this many levels (0 = all)
};

// A quad of an object that also carries a lightmap page: the material index, the page, the
// two-sided word and the four corner vertices.
struct QxModelLightMapQuad {
  std::int32_t material = -1;
  std::int32_t page = 0;
  std::int32_t twoSided = 0;
  std::int32_t corners[4] = {};
};

// One mesh node. Primitive records are those of a mesh payload, except that their material
// word is an index into `materials` (or -1) until the materials exist.
struct QxModelMesh {
  bool named = false;
  std::string name;
  std::uint32_t flags = 0;
  bool smoothNormals = false;  // compute the normals from the triangles when built
  std::uint32_t reserved = 0;
  int frames = 1;
  int vertexCount = 0;       // per frame
  std::vector<float> vertices;  // frames x vertexCount vertices of 8 floats, in the mesh's layout
  int primitiveCount = 0;
  std::vector<std::int32_t> primitives;
  std::vector<float> secondTexCoords;  // empty, or 4 floats per vertex of a frame
  std::vector<QxModelMaterial> materials;
  std::string lightMap;  // the lightmap name, empty for none
  std::vector<QxModelLightMapQuad> lightMapQuads;
};

// What a model file makes, step by step in file order.
struct QxModelStep {
  enum Kind { Mesh, Dummy, Link } kind = Mesh;
  int object = 1;  // Mesh, Dummy: the object number its node is stored under
  QxModelMesh mesh;
  int child = 0;  // Link: object numbers; parent 0 names the child as the model's result
  int parent = 0;
};

constexpr int kQxModelObjects = 1024;  // object numbers 0-1023; 0 stands for the caller's parent
constexpr int kQxModelMaterials = 256;

struct QxModelDescription {
  std::vector<QxModelStep> steps;
  bool fromPackage = false;  // mip-mapped textures start at level 0 (package) or 1 (loose file)
};

// The material rule both model readers keep: a mesh has at most kQxModelMaterials materials,
// and every primitive and lightmap quad names one of them, or none (-1).
bool QxModelMaterialsValid(const QxModelMesh& mesh);

// The slot of a new material for a model's mesh, or -1 when none could be made.
std::int32_t QxModelMaterialCreate(const QxModelMaterial& material, bool fromPackage);
struct QxMeshPayload;
// Gives the mesh under construction the lightmap set its model names, with each quad's
// corners and material slot; true also when no set is named or its pages do not load (the
// mesh then has none), false when a quad names a page the lightmap does not have.
bool QxModelAttachLightMap(QxMeshPayload& payload, const QxModelMesh& mesh, const std::vector<std::int32_t>& slots);

// Makes the nodes and materials of a checked model under `parent`; the model's result node
// (0 when it names none), or nullopt with nothing left behind when a node or a lightmap page
// cannot be had.
std::optional<QxNodeHandle> QxModelBuild(const QxModelDescription& model, QxNodeHandle parent);
// A mesh node alone (the binary form); 0 with nothing left behind on failure.
QxNodeHandle QxModelBuildMesh(const QxModelMesh& mesh, QxNodeHandle parent, bool fromPackage);
