// Turns a checked model into nodes: each mesh through the node-building calls with its
// materials, dummies as box nodes, then the parent links. A failure undoes what the model made.
#include <algorithm>
#include <array>

#include "engine/assets/model_data.h"
#include "engine/core/pools.h"
#include "engine/render/qx_render.h"
#include "engine/scene/node.h"

namespace {

// The slot of each of the mesh's materials (-1 for one that could not be made).
std::vector<std::int32_t> makeMaterials(const std::vector<QxModelMaterial>& materials, bool fromPackage) {
  std::vector<std::int32_t> slots;
  for (const QxModelMaterial& material : materials) slots.push_back(QxModelMaterialCreate(material, fromPackage));
  return slots;
}

void destroyMaterials(const std::vector<std::int32_t>& slots) {
  for (std::int32_t slot : slots)
    if (slot >= 0) QxMaterialDestroy(static_cast<QxHandle>(slot) | kQxKindMaterial);
}

std::int32_t slotOf(std::int32_t index, const std::vector<std::int32_t>& slots) {
  return index < 0 ? -1 : slots[static_cast<std::size_t>(index)];
}

// Fills the payload of the mesh under construction from the model's arrays.
void fillMesh(QxMeshPayload& payload, const QxModelMesh& mesh, const std::vector<std::int32_t>& slots) {
  payload.reserved = mesh.reserved;
  payload.frameCount = mesh.frames;
  payload.vertexCount = mesh.vertexCount;
  QxMeshSetCapacity(payload, mesh.vertexCount);
  std::copy(mesh.vertices.begin(), mesh.vertices.end(), payload.vertices.begin());
  payload.currentFrame = 0;
  payload.primitives = mesh.primitives;
  payload.listLength = static_cast<std::int32_t>(payload.primitives.size());
  payload.primitiveCount = payload.drawLimit = mesh.primitiveCount;
  QxMeshForEachPrimitive(payload, [&](const QxPrimitiveRecord& record) {
    record.words[1] = slotOf(record.words[1], slots);
  });
  payload.secondTexCoords = mesh.secondTexCoords;
}

}  // namespace

QxNodeHandle QxModelBuildMesh(const QxModelMesh& mesh, QxNodeHandle parent, bool fromPackage) {
  // A node the caller has under construction would take the model's settings.
  if (g_nodeUnderConstruction) return 0;
  QxNodeBegin(QX_NODE_MESH);
  QxMeshPayload* payload = QxNodeMesh(g_nodeUnderConstruction);
  if (!payload) return 0;
  if (mesh.named) QxMeshSetName(0, mesh.name.c_str());
  QxMeshSetFlags(0, mesh.flags);
  const std::vector<std::int32_t> slots = makeMaterials(mesh.materials, fromPackage);
  fillMesh(*payload, mesh, slots);
  if (mesh.smoothNormals) QxMeshComputeNormals(0, 1);
  if (!QxModelAttachLightMap(*payload, mesh, slots)) {
    QxNodeDiscardUnderConstruction();
    destroyMaterials(slots);
    return 0;
  }
  const QxNodeHandle handle = QxNodeCreate(parent);
  if (handle == 0) {
    destroyMaterials(slots);
    return 0;
  }
  // The node frees the materials its primitives name; one they all leave out (a binary
  // model may define it) would outlive the node, so it goes now, as a text model's do.
  std::vector<std::int32_t> unused = slots;
  QxMeshForEachPrimitive(*payload, [&](const QxPrimitiveRecord& record) {
    std::replace(unused.begin(), unused.end(), record.words[1], std::int32_t{-1});
  });
  destroyMaterials(unused);
  return handle;
}

std::optional<QxNodeHandle> QxModelBuild(const QxModelDescription& model, QxNodeHandle parent) {
  std::array<QxNodeHandle, kQxModelObjects> objects{};
  objects[0] = parent;
  std::vector<QxNodeHandle> made;
  QxNodeHandle result = 0;
  for (const QxModelStep& step : model.steps) {
    QxNodeHandle handle = 0;
    if (step.kind == QxModelStep::Link) {
      const QxNodeHandle child = objects[static_cast<std::size_t>(step.child)];
      const QxNodeHandle newParent = objects[static_cast<std::size_t>(step.parent)];
      if (step.parent == 0)
        result = child;
      else if (child != 0 && newParent != 0)
        QxNodeSetParent(child, newParent);
      continue;
    }
    if (step.kind == QxModelStep::Mesh) {
      handle = QxModelBuildMesh(step.mesh, parent, model.fromPackage);
    } else if (!g_nodeUnderConstruction) {
      QxNodeBegin(QX_NODE_BOX);
      handle = QxNodeCreate(parent);
    }
    if (handle == 0) {
      for (auto node = made.rbegin(); node != made.rend(); ++node) QxNodeDestroy(*node);
      return std::nullopt;
    }
    made.push_back(handle);
    objects[static_cast<std::size_t>(step.object)] = result = handle;
  }
  const auto first = std::find_if(objects.begin() + 1, objects.end(), [](QxNodeHandle node) { return node != 0; });
  return first != objects.end() ? *first : result;
}
