/*
 * Creates scene nodes in two steps. QxNodeBegin allocates a record of the type with default axes
 * and a default payload, and parks it in g_nodeUnderConstruction. QxNodeCreate then finishes it:
 * it trims a mesh, computes bounds, places the node in the draw list, links it under the parent
 * and stores it in a free pool slot, and that slot forms its handle. Only one node can be under
 * construction at a time. The parked record is freed when no slot is free, or by
 * QxNodeDiscardUnderConstruction. The typed payload accessors return null unless the node's type
 * matches.
 */
#include "engine/scene/node.h"

#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/scene/transform.h"

namespace {

struct AxisDefaults {
  int up;
  int forward;
};
// Default axes by node type (index 0 unused).
constexpr AxisDefaults kAxisDefaults[9] = {
    {},
    {QX_AXIS_POS_Z, QX_AXIS_NEG_Y},
    {QX_AXIS_POS_Y, QX_AXIS_NEG_Z},
    {QX_AXIS_POS_Y, QX_AXIS_NEG_Z},
    {QX_AXIS_POS_Y, QX_AXIS_NEG_Z},
    {QX_AXIS_POS_Z, QX_AXIS_NEG_Y},
    {QX_AXIS_POS_Z, QX_AXIS_NEG_Y},
    {QX_AXIS_POS_Z, QX_AXIS_NEG_Y},
    {QX_AXIS_POS_Z, QX_AXIS_NEG_Y},
};

// The static_cast is unchecked and relies on the type test, which pairs each type with the payload
// class defaultPayload creates for it.
template <typename Payload>
Payload* payloadOf(const QxNode* node, std::uint32_t type) {
  if (!node || node->type != type) return nullptr;
  return static_cast<Payload*>(node->payload.get());
}

// The payload a new node of the type starts with; sound nodes get their wave later and
// groups have none.
std::shared_ptr<QxPayload> defaultPayload(std::uint32_t type) {
  switch (type) {
    case QX_NODE_LIGHT: {
      auto light = std::make_shared<QxLightPayload>();
      // On the hardware path the cone angles are in degrees. The software path keeps 0.
      if (g_qx.hardwareRendering) {
        light->innerCone = 90.0f;
        light->outerCone = 120.0f;
      }
      return light;
    }
    case QX_NODE_CAMERA: {
      auto camera = std::make_shared<QxCameraPayload>();
      // The field of view is derived from the default lens and film before the projection is built
      // from it.
      camera->fieldOfView = QxCameraFieldOfViewFromLens(camera->lens, camera->film);
      QxCameraRebuild(*camera, false);
      return camera;
    }
    case QX_NODE_BOX:
      return std::make_shared<QxBoxPayload>();
    case QX_NODE_MESH:
      return std::make_shared<QxMeshPayload>();
    case QX_NODE_BILLBOARD:
      return std::make_shared<QxBillboardPayload>();
    case QX_NODE_PARTICLES:
      return std::make_shared<QxParticlesPayload>();
    default:
      return nullptr;
  }
}

// Brings the arrays of a mesh built by a loader or by appending down to what it uses.
void trimMesh(QxMeshPayload& mesh) {
  QxMeshCountMaterials(mesh);
  // An empty mesh keeps its capacity. The primitive list is cut or grown to listLength words (a
  // negative length counts as 0), and shrink_to_fit then releases the spare room.
  if (mesh.vertexCount != 0 && mesh.vertexCount != mesh.capacity) QxMeshSetCapacity(mesh, mesh.vertexCount);
  if (static_cast<std::size_t>(mesh.listLength) != mesh.primitives.size()) {
    mesh.primitives.resize(static_cast<std::size_t>(std::max(mesh.listLength, 0)));
    mesh.primitives.shrink_to_fit();
  }
}

}  // namespace

// A node of types 5-8 is unlinked from the draw list before deletion, so the list keeps no pointer
// to freed memory.
void QxNodeFreeRecord(QxNode* node) {
  if (QxNodeInDrawList(*node)) QxDrawListUnlink(node);
  delete node;
}

QxNode* QxNodeResolve(QxNodeHandle handle) { return g_qx.ready ? QxNodeLookup(handle) : nullptr; }

QxNode* QxNodeParentFromHandle(QxNodeHandle handle) {
  if (handle == 0) return nullptr;
  return g_nodes.at(handle & 0x00FFFFFFu);
}

QxNodeHandle QxNodeHandleOf(const QxNode* node) {
  if (!node || node->slot < 0) return 0;
  // A node still under construction (slot −1) has handle 0.
  return static_cast<QxNodeHandle>(node->slot) | kQxKindNode;
}

QxLightPayload* QxNodeLight(const QxNode* node) { return payloadOf<QxLightPayload>(node, QX_NODE_LIGHT); }
QxCameraPayload* QxNodeCamera(const QxNode* node) { return payloadOf<QxCameraPayload>(node, QX_NODE_CAMERA); }
QxBoxPayload* QxNodeBox(const QxNode* node) { return payloadOf<QxBoxPayload>(node, QX_NODE_BOX); }
QxMeshPayload* QxNodeMesh(const QxNode* node) { return payloadOf<QxMeshPayload>(node, QX_NODE_MESH); }
QxBillboardPayload* QxNodeBillboard(const QxNode* node) {
  return payloadOf<QxBillboardPayload>(node, QX_NODE_BILLBOARD);
}
QxParticlesPayload* QxNodeParticles(const QxNode* node) {
  return payloadOf<QxParticlesPayload>(node, QX_NODE_PARTICLES);
}

int QxNodePayloadMaterial(const QxNode& node) {
  const QxBillboardPayload* billboard = QxNodeBillboard(&node);
  return billboard ? billboard->material : -1;
}

// Relies on the types from box to particles being numbered one after another.
bool QxNodeInDrawList(const QxNode& node) { return node.type >= QX_NODE_BOX && node.type <= QX_NODE_PARTICLES; }

QxNode* QxNodeAllocRecord(std::uint32_t type) {
  // The range check also keeps the kAxisDefaults index within 1..8.
  if (type < QX_NODE_SOUND || type > QX_NODE_PARTICLES) return nullptr;
  auto* node = new QxNode;
  node->type = type;
  node->up = kAxisDefaults[type].up;
  node->forward = kAxisDefaults[type].forward;
  node->options.perspective = g_qx.hardwareRendering ? 1 : 0;
  if (QxNodeInDrawList(*node)) QxDrawListAppend(node);
  return node;
}

void QxNodeBegin(std::uint32_t type) {
  // Needs a world and no pending node; a second Begin before Create is ignored rather than
  // replacing the first.
  if (!QxEngineHasWorld() || g_nodeUnderConstruction) return;
  QxNode* node = QxNodeAllocRecord(type);
  if (!node) return;
  node->payload = defaultPayload(type);
  g_nodeUnderConstruction = node;
}

QxNodeHandle QxNodeCreate(QxNodeHandle parent) {
  if (!g_qx.ready) return 0;
  QxNode* node = g_nodeUnderConstruction;
  if (!node) return 0;
  // A negative slot means the pool is full.
  const int slot = g_nodes.freeSlot();
  if (slot < 0) {
    // The record is dropped before the fatal report shuts the engine down.
    g_nodeUnderConstruction = nullptr;
    QxNodeFreeRecord(node);
    QxFatalError("No more node available. (N01)");
    return 0;
  }
  QxMeshPayload* mesh = QxNodeMesh(node);
  if (mesh) trimMesh(*mesh);
  QxNodeComputeBounds(*node);
  // Translucent nodes (opacity byte below 255) move to the end of the draw list and opaque ones to
  // the front, which keeps opaque nodes drawn first.
  if (QxNodeInDrawList(*node)) {
    if (node->options.opacityByte < 255)
      QxDrawListMoveLater(node, 0);
    else
      QxDrawListMoveEarlier(node, 0);
  }
  QxNodeLink(node, QxNodeParentFromHandle(parent));
  // The slot is set after linking, and only from here on does QxNodeHandleOf give a non-zero
  // handle.
  node->slot = slot;
  g_nodes.put(slot, node);
  g_nodeUnderConstruction = nullptr;
  // The mesh payload is sorted only after the node is stored in the pool and construction is
  // cleared.
  if (mesh) QxMeshSortPayload(*mesh);
  return QxNodeHandleOf(node);
}

void QxNodeDiscardUnderConstruction() {
  QxNode* node = g_nodeUnderConstruction;
  if (!node) return;
  g_nodeUnderConstruction = nullptr;
  // Children and the parent link are released first, because QxNodeFreeRecord expects a record
  // without either.
  QxNodeReleaseChildren(node);
  QxNodeUnlinkFromParent(node);
  QxNodeFreeRecord(node);
}
