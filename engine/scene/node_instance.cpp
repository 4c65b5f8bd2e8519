#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/audio/wave.h"
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/scene/lod.h"
#include "engine/scene/node.h"

namespace {

// The slot word of a clone of a material slot: -1 when there is none to clone.
std::int32_t cloneMaterialSlot(std::int32_t slot) {
  if (slot < 0) return -1;
  const QxHandle clone = QxMaterialClone(static_cast<QxHandle>(slot) | kQxKindMaterial);
  if (clone == 0 || clone == static_cast<QxHandle>(-1)) return -1;
  return static_cast<std::int32_t>(clone & 0x00FFFFFFu);
}

std::shared_ptr<QxPayload> billboardCopy(const QxBillboardPayload& source) {
  auto copy = std::make_shared<QxBillboardPayload>(source);
  copy->material = cloneMaterialSlot(source.material);
  return copy;
}

// A mesh payload of its own: the arrays copied, the software marks zeroed, and each distinct
// material cloned once with every primitive pointing to its clone.
std::shared_ptr<QxPayload> meshCopy(const QxMeshPayload& source) {
  auto copy = std::make_shared<QxMeshPayload>(source);
  if (g_qx.hardwareRendering)
    copy->softwareVertices.clear();
  else
    copy->softwareVertices.assign(static_cast<std::size_t>(std::max(copy->capacity, 0)), 0);
  std::vector<std::pair<std::int32_t, std::int32_t>> clones;  // source slot, clone slot
  QxMeshForEachPrimitive(*copy, [&](const QxPrimitiveRecord& record) {
    std::int32_t& material = record.words[1];
    if (material < 0) return;
    auto found = std::find_if(clones.begin(), clones.end(), [&](const auto& entry) { return entry.first == material; });
    if (found == clones.end()) found = clones.insert(clones.end(), {material, cloneMaterialSlot(material)});
    material = found->second;
  });
  return copy;
}

// A particle set with the source's settings and as many fresh particles.
std::shared_ptr<QxPayload> particlesCopy(const QxParticlesPayload& source) {
  auto copy = std::make_shared<QxParticlesPayload>();
  copy->particles.resize(source.particles.size());
  copy->afterCount = source.afterCount;
  copy->afterRecords = source.afterRecords;
  std::copy(source.colour, source.colour + 3, copy->colour);
  copy->packedColour = source.packedColour;
  copy->afterColour = source.afterColour;
  return copy;
}

// A sound node plays a duplicate of the source's wave (none when it cannot be duplicated).
std::shared_ptr<QxPayload> waveCopy(const QxPayload& source) {
  QxWave* clone = QxWaveCloneRecord(static_cast<const QxWave&>(source));
  return clone ? std::shared_ptr<QxPayload>(clone) : nullptr;
}

template <typename Payload>
std::shared_ptr<QxPayload> plainCopy(const QxPayload* source) {
  return std::make_shared<Payload>(*static_cast<const Payload*>(source));
}

// The payload an instance draws with: sound nodes get their own wave and billboards their own
// material; every other type shares the source's payload.
std::shared_ptr<QxPayload> sharedPayload(const QxNode& source) {
  if (source.type == QX_NODE_SOUND && source.payload) return waveCopy(*source.payload);
  if (const QxBillboardPayload* billboard = QxNodeBillboard(&source)) return billboardCopy(*billboard);
  return source.payload;
}

std::shared_ptr<QxPayload> ownPayload(const QxNode& source) {
  if (!source.payload) return nullptr;
  switch (source.type) {
    case QX_NODE_SOUND: return waveCopy(*source.payload);
    case QX_NODE_LIGHT: return plainCopy<QxLightPayload>(source.payload.get());
    case QX_NODE_CAMERA: return plainCopy<QxCameraPayload>(source.payload.get());
    case QX_NODE_BOX: return plainCopy<QxBoxPayload>(source.payload.get());
    case QX_NODE_MESH: return meshCopy(*QxNodeMesh(&source));
    case QX_NODE_BILLBOARD: return billboardCopy(*QxNodeBillboard(&source));
    case QX_NODE_PARTICLES: return particlesCopy(*QxNodeParticles(&source));
    default: return nullptr;
  }
}

// What a new node takes over from the node it is made from; the rest keeps its defaults.
void takeOver(QxNode& node, const QxNode& source) {
  node.visible = source.visible;
  node.chain = source.chain;
  node.up = source.up;
  node.forward = source.forward;
  QxRenderOptions& options = node.options;
  const QxRenderOptions& from = source.options;
  options.zTest = from.zTest;
  options.perspective = from.perspective;
  options.filter = from.filter;
  options.shading = from.shading;
  options.dither = from.dither;
  options.antialias = from.antialias;
  options.specular = from.specular;
  options.zWrite = from.zWrite;
  options.blendSource = from.blendSource;
  options.blendDest = from.blendDest;
  options.opacity = from.opacity;
  options.opacityByte = from.opacityByte;
  options.winding = from.winding;
}

// Parks a new node made from the source with the payload and creates it as a root node.
// Building the payload may end the engine (a full material pool is fatal): nothing is parked then.
QxNodeHandle createFrom(const QxNode& source, std::shared_ptr<QxPayload> payload, bool withMatrix) {
  if (!QxEngineHasWorld()) return 0;
  QxNode* node = QxNodeAllocRecord(source.type);
  if (!node) return 0;
  takeOver(*node, source);
  if (withMatrix) std::memcpy(node->local, source.local, sizeof node->local);
  node->payload = std::move(payload);
  g_nodeUnderConstruction = node;
  return QxNodeCreate(0);
}

// A node under construction would be lost to the parked clone, so cloning waits until it is created.
const QxNode* cloneSource(QxNodeHandle handle) {
  if (g_nodeUnderConstruction) return nullptr;
  return QxNodeResolve(handle);
}

std::shared_ptr<QxPayload> payloadFor(const QxNode& source, bool deep) {
  return deep ? ownPayload(source) : sharedPayload(source);
}

// A clone of a group's owner owns a group of clones of the levels, with the same switch
// distances (a level whose entry is empty stays out).
QxNodeHandle cloneWithLevels(const QxNode& source, bool deep) {
  const QxNodeHandle clone = createFrom(source, payloadFor(source, deep), deep);
  if (!clone || !QxLodIsOwner(&source)) return clone;
  const QxLodGroup& group = *source.lodGroup;
  std::vector<QxNodeHandle> levels;
  std::vector<float> distances;
  for (std::size_t i = 0; i < group.levels.size(); ++i) {
    const QxNode* level = group.levels[i];
    levels.push_back(level ? createFrom(*level, payloadFor(*level, deep), deep) : 0);
    distances.push_back(std::sqrt(group.distancesSq[i]));
  }
  QxNodeLodCreate(clone, levels.data(), distances.data(), static_cast<int>(levels.size()));
  return clone;
}

}  // namespace

QxNodeHandle QxNodeInstance(QxNodeHandle handle) {
  const QxNode* source = cloneSource(handle);
  return source ? cloneWithLevels(*source, false) : 0;
}

QxNodeHandle QxNodeCopy(QxNodeHandle handle) {
  const QxNode* source = cloneSource(handle);
  return source ? cloneWithLevels(*source, true) : 0;
}
