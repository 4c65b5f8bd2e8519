// The binary scene form: a header, a table of eleven sections (counts and byte sizes, no
// positions) and the sections read strictly in sequence. Every count and size is checked
// against its section and the bytes that are left; a file that breaks one is refused whole.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/qx_scene.h"
#include "game/components/byte_cursor.h"
#include "game/components/data_file_bytes.h"
#include "game/world/scene_data.h"
#include "game/world/scene_geometry.h"
#include "game/world/scene_names.h"
#include "platform/debug_trace.h"

namespace game {

namespace {

// The section table must hold at least this many entries. Entries past the eleventh are read and
// dropped.
constexpr int kSbSectionCount = 11;
// The header is sixteen skipped bytes, then a 16-bit version and a 16-bit section count.
constexpr std::size_t kSbHeaderBytes = 20;
constexpr std::size_t kSbBlockLimit = 160'000;  // the largest object block
constexpr std::size_t kSbPointBytes = 28;
constexpr std::size_t kSbPortalBytes = 60;
constexpr std::size_t kSbTriggerBytes = 84;
constexpr std::size_t kSbTriggerNameBytes = 12;
constexpr std::size_t kSbStartBytes = 12;
constexpr std::size_t kSbStartAndScaleBytes = 28;
constexpr std::size_t kSbDummyBytes = 52;
constexpr std::size_t kSbObjectBytes = 48;
constexpr std::size_t kSbMaterialBytes = 88;
constexpr std::size_t kSbCameraBytes = 108;
constexpr std::size_t kSbLightBytes = 72;
constexpr std::size_t kSbAreaBytes = 84;
constexpr std::size_t kSbChainHeaderBytes = 8;
constexpr std::int16_t kSbOldestVersion = 256;      // and below: materials have no frames
constexpr std::int16_t kSbMorphFlagVersion = 513;   // and above: morph headers carry a flag

struct SbSection {
  std::int32_t count = 0;
  std::int32_t headerBytes = 0;
  std::int32_t dataBytes = 0;
};

// True when `count` records of `size` bytes can lie in what the cursor has left.
bool sbFits(const ByteCursor& in, std::int64_t count, std::size_t size) {
  // This fails on a failed cursor or a negative count. For example, 3 records of 28 bytes need 84
  // bytes left. The product is taken in 64 bits, so the 16- and 32-bit counts passed in cannot
  // wrap it.
  return !in.Failed() && count >= 0 && static_cast<std::uint64_t>(count) * size <= in.Left();
}

void sceneFloats(ByteCursor& in, float* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out[i] = in.F32();
}

void readVector(ByteCursor& in, std::array<float, 3>& out) { sceneFloats(in, out.data(), 3); }

void readRegion(ByteCursor& in, QuadRegion& region) {
  sceneFloats(in, region.corners.data(), region.corners.size());
  region.zMin = in.F32();
  region.zMax = in.F32();
}

template <typename Key>
void readKeyListHeader(ByteCursor& in, SceneKeyList<Key>& list, std::int32_t& count) {
  list.first = in.I32();
  list.last = in.I32();
  count = in.I32();
}

void readVectorKeys(ByteCursor& in, SceneKeyList<SceneVectorKey>& list, std::int32_t count) {
  // Each key is 16 bytes: a frame and three floats. A list that cannot fit fails the cursor, so
  // the caller's Failed check refuses the file.
  if (!sbFits(in, count, 16)) return in.Fail();
  list.keys.resize(static_cast<std::size_t>(count));
  for (SceneVectorKey& key : list.keys) {
    key.frame = in.I32();
    readVector(in, key.value);
  }
}

void readScalarKeys(ByteCursor& in, SceneKeyList<SceneScalarKey>& list, std::int32_t count) {
  if (!sbFits(in, count, 8)) return in.Fail();
  list.keys.resize(static_cast<std::size_t>(count));
  for (SceneScalarKey& key : list.keys) {
    key.frame = in.I32();
    key.value = in.F32();
  }
}

void readRotationKeys(ByteCursor& in, SceneKeyList<SceneRotationKey>& list, std::int32_t count) {
  // Each key is 20 bytes: a frame and a four-float quaternion.
  if (!sbFits(in, count, 20)) return in.Fail();
  list.keys.resize(static_cast<std::size_t>(count));
  for (SceneRotationKey& key : list.keys) {
    key.frame = in.I32();
    sceneFloats(in, key.quaternion.data(), 4);
  }
}

// An animation block: the 64-byte record, its items, then the keys (positions, scales,
// rotations, visibility: not the order of the record's lists).
std::unique_ptr<SceneAnimation> readAnimation(ByteCursor& in) {
  auto animation = std::make_unique<SceneAnimation>();
  // The fixed fields take 16 bytes and the four 12-byte list headers take 48, making the 64-byte
  // record.
  animation->playMode = in.U8();
  animation->repeatKind = in.U8();
  animation->randomValue = in.U16();
  animation->onceBounceValue = in.U16();
  animation->keyNumber = in.U8();
  animation->links = in.U8();
  in.Skip(4);
  animation->firstFrame = in.I16();
  animation->lastFrame = in.I16();
  std::int32_t positions, rotations, scales, visibility;
  readKeyListHeader(in, animation->positions, positions);
  readKeyListHeader(in, animation->rotations, rotations);
  readKeyListHeader(in, animation->scales, scales);
  readKeyListHeader(in, animation->visibility, visibility);
  // The item count is the bits of links under kSceneLinkItemMask, with four bytes per item.
  // SwitchAnimatedEntry tests the same mask.
  for (int i = 0; i < (animation->links & kSceneLinkItemMask); ++i) {
    SceneAnimationItem& item = animation->items[static_cast<std::size_t>(i)];
    item.id = in.U16();
    item.first = in.U8();
    item.second = in.U8();
  }
  readVectorKeys(in, animation->positions, positions);
  readVectorKeys(in, animation->scales, scales);
  readRotationKeys(in, animation->rotations, rotations);
  readScalarKeys(in, animation->visibility, visibility);
  return animation;
}

SceneMaterial readMaterial(ByteCursor& in, std::int16_t version) {
  SceneMaterial material;
  material.texture = BoundedName(in, 16, kSceneNameMax);
  for (std::uint8_t& component : material.key) component = in.U8();
  in.Skip(1);
  material.extendedFlag = in.U8();
  material.frameCount = in.U8();
  material.frameInterval = in.U8();
  in.Skip(1);  // the exporter's used mark
  material.specularPower = in.F32();
  material.floatOption = in.F32();
  material.opacity = in.F32();
  material.blendType = in.I32();
  material.secondFloatOption = in.F32();
  material.faceOption = in.U16();
  in.Skip(2);
  readVector(in, material.ambient);
  readVector(in, material.diffuse);
  readVector(in, material.specular);
  in.Skip(4);  // the exporter's material handle
  // Files of version 256 or below carry no material frames, so both frame fields are zeroed
  // whatever the bytes held.
  if (version <= kSbOldestVersion) material.frameCount = material.frameInterval = 0;
  // A keyed texture without frames has the two low bits of each key component cleared.
  if (material.frameCount == 0 && IsKeyedTexture(material.texture))
    for (std::uint8_t& component : material.key) component &= 0xFC;
  return material;
}

}  // namespace

class SceneBinaryReader {
 public:
  SceneBinaryReader(SceneData& scene, ByteCursor& in, bool buildNodes)
      : scene_(scene), in_(in), buildNodes_(buildNodes) {}

  bool Read() {
    in_.Skip(16);
    version_ = in_.I16();
    const std::int16_t sectionCount = in_.I16();
    // The file needs at least eleven sections and room for 16 bytes per table entry. A short table
    // is refused before any entry is read.
    if (sectionCount < kSbSectionCount || !sbFits(in_, sectionCount, 16)) return false;
    for (int i = 0; i < sectionCount; ++i) {
      SbSection section;
      in_.Skip(2);
      section.count = in_.I16();
      in_.Skip(4);
      section.headerBytes = in_.I32();
      section.dataBytes = in_.I32();
      // Negative counts or sizes are refused here, so the unsigned casts in later readers never
      // see them.
      if (section.count < 0 || section.headerBytes < 0 || section.dataBytes < 0) return false;
      if (i < kSbSectionCount) sections_[i] = section;
    }
    // Sections are read in table order, and the && chain stops at the first refusal. Only the
    // morph reader uses headerBytes.
    return !in_.Failed() && ReadPoints(sections_[0]) && ReadPortals(sections_[1]) && ReadTriggers(sections_[2]) &&
           ReadStart(sections_[3]) && ReadDummies(sections_[4]) && ReadObjects(sections_[5]) &&
           ReadCameras(sections_[6]) && ReadLights(sections_[7]) && ReadMorphs(sections_[8]) &&
           ReadAreas(sections_[9]) && ReadShadowChains(sections_[10]);
  }

 private:
  // Counts reach here already checked as non-negative by Read.
  static std::size_t Bytes(std::int32_t count, std::size_t size) { return static_cast<std::size_t>(count) * size; }

  bool ReadPoints(const SbSection& section) {
    // The data size must equal exactly 28 bytes per point: an id and two vectors.
    if (static_cast<std::size_t>(section.dataBytes) != Bytes(section.count, kSbPointBytes)) return false;
    if (!sbFits(in_, section.count, kSbPointBytes)) return false;
    scene_.points.resize(static_cast<std::size_t>(section.count));
    for (ScenePoint& point : scene_.points) {
      point.id = in_.I32();
      readVector(in_, point.position);
      readVector(in_, point.direction);
    }
    return !in_.Failed();
  }

  bool ReadPortals(const SbSection& section) {
    // Each portal is 60 bytes: a 16-byte name, a 16-bit target, two padding bytes and the region.
    if (static_cast<std::size_t>(section.dataBytes) != Bytes(section.count, kSbPortalBytes)) return false;
    if (!sbFits(in_, section.count, kSbPortalBytes)) return false;
    scene_.portals.resize(static_cast<std::size_t>(section.count));
    for (ScenePortal& portal : scene_.portals) {
      portal.name = BoundedName(in_, 16, kSceneNameMax);
      portal.target = in_.I16();
      in_.Skip(2);
      readRegion(in_, portal.region);
    }
    return !in_.Failed();
  }

  bool ReadTriggers(const SbSection& section) {
    const std::size_t records = Bytes(section.count, kSbTriggerBytes);
    // The data holds the 84-byte records followed by the object names, so it must be at least as
    // large as the records.
    if (static_cast<std::size_t>(section.dataBytes) < records || !sbFits(in_, section.count, kSbTriggerBytes))
      return false;
    std::vector<std::int16_t> nameCounts;
    for (int i = 0; i < section.count; ++i) {
      // Each record is read within its own 84-byte part. The 16-byte value inside it is read
      // within a further part and holds either a wave name or a value and a level.
      ByteCursor record = in_.Part(kSbTriggerBytes);
      SceneTrigger trigger;
      trigger.name = BoundedName(record, 16, kSceneNameMax);
      trigger.kind = record.I16();
      nameCounts.push_back(record.I16());
      record.Skip(8);  // a pointer of the exporter and the world's animated-object indices
      ByteCursor value = record.Part(16);
      if (trigger.kind == kSceneTriggerSound) {
        trigger.wave = BoundedName(value, 16, kSceneNameMax);
      } else {
        trigger.value = value.I32();
        trigger.level = value.I32();
      }
      readRegion(record, trigger.region);
      if (record.Failed() || nameCounts.back() < 0) return false;
      scene_.triggers.push_back(std::move(trigger));
    }
    // Names follow all records in trigger order, 12 bytes each. For example, two triggers with 3
    // and 1 names take 168 record bytes, then 48 name bytes.
    ByteCursor names = in_.Part(static_cast<std::size_t>(section.dataBytes) - records);
    for (std::size_t i = 0; i < scene_.triggers.size(); ++i) {
      if (!sbFits(names, nameCounts[i], kSbTriggerNameBytes)) return false;
      for (int n = 0; n < nameCounts[i]; ++n)
        scene_.triggers[i].objectNames.push_back(BoundedName(names, kSbTriggerNameBytes, kSceneTriggerObjectNameMax));
    }
    return !in_.Failed() && !names.Failed();
  }

  bool ReadStart(const SbSection& section) {
    const auto bytes = static_cast<std::size_t>(section.dataBytes);
    // The section is 12 bytes of start position, then up to 16 bytes of scale box read as whole
    // floats. For example, 28 bytes give 4 floats.
    if (bytes > kSbStartAndScaleBytes) return false;
    readVector(in_, scene_.startPosition);
    if (bytes > kSbStartBytes) {
      ByteCursor scale = in_.Part(bytes - kSbStartBytes);
      sceneFloats(scale, scene_.scaleBox.data(), (bytes - kSbStartBytes) / 4);
    }
    return !in_.Failed();
  }

  bool ReadDummies(const SbSection& section) {
    // Each dummy is 52 bytes: an 8-byte name, 8 skipped bytes, a marker, 2 skipped bytes, flags,
    // two vectors and an animated flag.
    const std::size_t records = Bytes(section.count, kSbDummyBytes);
    if (static_cast<std::size_t>(section.dataBytes) < records || !sbFits(in_, section.count, kSbDummyBytes))
      return false;
    std::vector<bool> animated;
    scene_.dummies.resize(static_cast<std::size_t>(section.count));
    for (SceneDummy& dummy : scene_.dummies) {
      dummy.name = BoundedName(in_, 8, kSceneDummyNameMax);
      in_.Skip(8);
      dummy.npcMarker = in_.U16();
      in_.Skip(2);  // the NPC number, filled when the world is built
      dummy.flags = in_.I32();
      readVector(in_, dummy.position);
      readVector(in_, dummy.direction);
      animated.push_back(in_.I32() != 0);
    }
    // Animation blocks follow the records for animated dummies only, in dummy order. They are read
    // from the bytes the records leave.
    ByteCursor blocks = in_.Part(static_cast<std::size_t>(section.dataBytes) - records);
    for (std::size_t i = 0; i < scene_.dummies.size(); ++i)
      if (animated[i]) scene_.dummies[i].animation = readAnimation(blocks);
    return !in_.Failed() && !blocks.Failed();
  }

  bool ReadObjects(const SbSection& section) {
    // A table of 4-byte block sizes comes before the blocks. Each size must lie between the
    // 48-byte object header and 160,000.
    if (section.count > kSceneObjectLimit || !sbFits(in_, section.count, 4)) return false;
    std::vector<std::size_t> sizes;
    for (int i = 0; i < section.count; ++i) {
      const std::int32_t size = in_.I32();
      if (size < static_cast<std::int32_t>(kSbObjectBytes) || size > static_cast<std::int32_t>(kSbBlockLimit))
        return false;
      sizes.push_back(static_cast<std::size_t>(size));
    }
    for (std::size_t size : sizes) {
      // Each object is read within a part of its listed size.
      ByteCursor block = in_.Part(size);
      if (block.Failed() || !ReadObject(block)) return false;
    }
    return !in_.Failed();
  }

  bool ReadObject(ByteCursor& block) {
    SceneObject object;
    // The 48-byte header holds a name, kind, object flags, mesh flags, two scroll values, a
    // parameter, the material count and an animated flag, among skipped words.
    object.name = BoundedName(block, 16, kSceneNameMax);
    object.kind = block.U8();
    object.objectFlags = block.U8();
    object.meshFlags = block.U16();
    object.scrollU = block.F32();
    object.scrollV = block.F32();
    object.parameter = block.F32();
    block.Skip(4);
    const std::int32_t materialCount = block.I32();
    block.Skip(4);
    const bool animated = block.I32() != 0;
    if (!sbFits(block, materialCount, kSbMaterialBytes)) return false;
    // The material count is bounded against the block at 88 bytes each before any material is
    // read.
    for (int i = 0; i < materialCount; ++i) object.materials.push_back(readMaterial(block, version_));

    SceneObjectGeometry geometry;
    // For a clone, meshFlags holds the source object's index. A clone therefore always carries a
    // matrix and no geometry, rather than testing the flag bits.
    const bool clone = object.objectFlags & kSceneObjectClone;
    if (clone || (object.meshFlags & kSceneMeshMatrix)) {
      geometry.hasMatrix = true;
      sceneFloats(block, geometry.matrix.data(), geometry.matrix.size());
    }
    if (!clone && !ReadGeometry(block, object, geometry)) return false;
    if (animated) object.animation = readAnimation(block);
    if (block.Failed()) return false;

    // The object is pushed only after its node is built, so it cannot be its own clone source.
    if (buildNodes_) object.node = clone ? BuildClone(object, geometry) : scene_.BuildObjectMesh(object, geometry);
    scene_.objects.push_back(std::move(object));
    return true;
  }

  static bool ReadGeometry(ByteCursor& block, const SceneObject& object, SceneObjectGeometry& geometry) {
    if (object.kind == kSceneKindBillboard) {
      // A billboard has 20 bytes in place of geometry, which are skipped.
      block.Skip(20);
      return !block.Failed();
    }
    const std::int16_t vertexCount = block.I16();
    const std::int16_t faceCount = block.I16();
    // Each face is 8 bytes: a material and three 16-bit corners.
    if (!sbFits(block, faceCount, 8) || vertexCount < 0) return false;
    geometry.faces.resize(static_cast<std::size_t>(faceCount));
    for (SceneObjectGeometry::Face& face : geometry.faces) {
      face.material = block.I16();
      for (std::int32_t& corner : face.corners) corner = block.I16();
    }
    const bool colours = object.meshFlags & kSceneMeshColours;
    const bool texCoords = object.meshFlags & kSceneMeshTexCoords;
    // Each vertex is 12 bytes of position, plus 4 for a colour and 4 for texture coordinates when
    // their flags are set. Missing parts stay zero in the vertex.
    const std::size_t vertexBytes = 12 + (colours ? 4 : 0) + (texCoords ? 4 : 0);
    if (!sbFits(block, vertexCount, vertexBytes)) return false;
    geometry.vertices.assign(static_cast<std::size_t>(vertexCount) * kSceneVertexFloats, 0.0f);
    for (int i = 0; i < vertexCount; ++i) {
      float* vertex = geometry.vertices.data() + static_cast<std::size_t>(i) * kSceneVertexFloats;
      sceneFloats(block, vertex, 3);
      if (colours) {
        // Colour bytes are stored in reverse channel order with a fourth byte skipped; 255 maps to
        // 1.
        const std::uint8_t third = block.U8(), second = block.U8(), first = block.U8();
        block.Skip(1);
        vertex[3] = first / 255.0f;
        vertex[4] = second / 255.0f;
        vertex[5] = third / 255.0f;
      }
      if (texCoords) {
        // Coordinates are 8.8 fixed point, so 384 reads as 1.5.
        vertex[6] = block.I16() / 256.0f;
        vertex[7] = block.I16() / 256.0f;
      }
    }
    return !block.Failed();
  }

  // A clone takes the node of an earlier object that has one: a copy for an animated source,
  // else an instance, with the stored matrix as its local matrix.
  QxHandle BuildClone(const SceneObject& object, const SceneObjectGeometry& geometry) const {
    // A source index that is out of range or has no node gives no node.
    const std::size_t source = object.meshFlags;
    if (source >= scene_.objects.size() || !scene_.objects[source].node) return 0;
    const SceneObject& original = scene_.objects[source];
    const QxHandle node =
        original.kind == kSceneKindAnimated ? QxNodeCopy(original.node) : QxNodeInstance(original.node);
    if (node) QxNodeSetMatrix(node, geometry.matrix.data(), 0);
    return node;
  }

  bool ReadCameras(const SbSection& section) {
    if (section.count > kSceneCameraLimit) return false;
    // The whole section is taken as one part, so key lists running beyond it fail the part without
    // reaching past the section.
    ByteCursor part = in_.Part(static_cast<std::size_t>(section.dataBytes));
    if (!sbFits(part, section.count, kSbCameraBytes)) return false;
    // All cameras' 108 fixed bytes are checked at once. Each camera's key data is then read in
    // positions, targets, field of view, roll order, unlike the order of the headers.
    for (int i = 0; i < section.count; ++i) {
      SceneCamera camera;
      camera.name = BoundedName(part, 16, kSceneNameMax);
      readVector(part, camera.position);
      readVector(part, camera.target);
      camera.fieldOfView = part.F32();
      camera.initialRoll = part.F32();
      part.Skip(12);  // near and far planes (always 10 and 12,500) and the position count
      std::int32_t positions, fieldOfViews, rolls, targets;
      readKeyListHeader(part, camera.positions, positions);
      readKeyListHeader(part, camera.fieldOfViewKeys, fieldOfViews);
      readKeyListHeader(part, camera.rollKeys, rolls);
      readKeyListHeader(part, camera.targets, targets);
      readVectorKeys(part, camera.positions, positions);
      readVectorKeys(part, camera.targets, targets);
      readScalarKeys(part, camera.fieldOfViewKeys, fieldOfViews);
      readScalarKeys(part, camera.rollKeys, rolls);
      if (part.Failed()) return false;
      scene_.cameras.push_back(std::move(camera));
    }
    return !in_.Failed();
  }

  bool ReadLights(const SbSection& section) {
    // Each light is 72 bytes: a 16-byte name, a type, three vectors and four floats.
    if (section.count > kSceneLightLimit || !sbFits(in_, section.count, kSbLightBytes)) return false;
    scene_.lights.resize(static_cast<std::size_t>(section.count));
    for (SceneLight& light : scene_.lights) {
      light.name = BoundedName(in_, 16, kSceneNameMax);
      light.type = in_.I32();
      readVector(in_, light.position);
      readVector(in_, light.direction);
      readVector(in_, light.colour);
      light.intensity = in_.F32();
      light.range = in_.F32();
      light.innerCone = in_.F32();
      light.outerCone = in_.F32();
    }
    return !in_.Failed();
  }

  // Morph headers, then each morph's frames; a morph without frames or with a negative
  // interval is refused, as is frame data beyond the section.
  bool ReadMorphs(const SbSection& section) {
    // Version 513 and above add a 4-byte texture coordinate flag to each header. headerBytes must
    // equal the count times this size exactly.
    const std::size_t headerSize = version_ >= kSbMorphFlagVersion ? 24 : 20;
    if (static_cast<std::size_t>(section.headerBytes) != Bytes(section.count, headerSize) ||
        !sbFits(in_, section.count, headerSize))
      return false;
    scene_.morphs.resize(static_cast<std::size_t>(section.count));
    std::uint64_t dataFloats = 0;
    for (SceneMorph& morph : scene_.morphs) {
      morph.id = in_.I32();
      morph.frameCount = in_.I32();
      morph.vertexCount = in_.I32();
      morph.frameInterval = in_.I32();
      // Older headers read a zero flag, so their morphs get 3 floats per vertex.
      morph.texCoordFlag = headerSize == 24 ? in_.I32() : 0;
      in_.Skip(4);
      if (morph.frameCount < 1 || morph.vertexCount < 0 || morph.frameInterval < 0) return false;
      const std::uint64_t vertices =
          static_cast<std::uint64_t>(morph.frameCount) * static_cast<std::uint64_t>(morph.vertexCount);
      // Each vertex takes at least 12 bytes, so frames times vertices above the data size cannot
      // fit. This also bounds each product added to the float total.
      if (vertices > static_cast<std::uint64_t>(section.dataBytes)) return false;
      // Morphs with texture coordinates hold 5 floats per vertex, others 3. For example, 4 frames
      // of 100 vertices with the flag need 2,000 floats, or 8,000 bytes.
      dataFloats += vertices * (morph.texCoordFlag ? 5u : 3u);
    }
    if (in_.Failed() || dataFloats * 4 > static_cast<std::uint64_t>(section.dataBytes) ||
        dataFloats * 4 > in_.Left())
      return false;
    // Frame data follows all headers, morph by morph, in header order.
    for (SceneMorph& morph : scene_.morphs) {
      morph.frames.resize(static_cast<std::size_t>(morph.frameCount) * static_cast<std::size_t>(morph.vertexCount) *
                          (morph.texCoordFlag ? 5u : 3u));
      sceneFloats(in_, morph.frames.data(), morph.frames.size());
    }
    return !in_.Failed();
  }

  bool ReadAreas(const SbSection& section) {
    // Each area is 84 bytes: a name, a kind, a count, a skipped index, an object name and the
    // region.
    if (!sbFits(in_, section.count, kSbAreaBytes)) return false;
    scene_.areas.resize(static_cast<std::size_t>(section.count));
    for (SceneArea& area : scene_.areas) {
      area.name = BoundedName(in_, 16, kSceneNameMax);
      area.kind = in_.I32();
      area.count = in_.I32();
      in_.Skip(4);  // the object index, filled when the world is built
      area.objectName = BoundedName(in_, 16, kSceneNameMax);
      readRegion(in_, area.region);
    }
    return !in_.Failed();
  }

  bool ReadShadowChains(const SbSection& section) {
    // Each chain header is 8 bytes: a vertex count and a skipped word.
    if (!sbFits(in_, section.count, kSbChainHeaderBytes)) return false;
    OutlineList& list = scene_.shadowChains;
    std::uint64_t vertices = 0;
    for (int i = 0; i < section.count; ++i) {
      const std::int32_t count = in_.I32();
      in_.Skip(4);
      if (count < 0) return false;
      // Each chain keeps its vertex count and its first vertex index in the shared list. For
      // example, counts 3 and 5 give starts 0 and 3.
      list.chains.push_back({count, static_cast<int>(vertices)});
      vertices += static_cast<std::uint64_t>(count);
    }
    // A vertex is three floats, or 12 bytes, so those example chains need 96 bytes of the section.
    if (vertices * 12 > static_cast<std::uint64_t>(section.dataBytes)) return false;
    ByteCursor data = in_.Part(static_cast<std::size_t>(section.dataBytes));
    if (data.Failed()) return false;  // the section claims more than the file holds
    list.vertices.resize(static_cast<std::size_t>(vertices) * 3);
    sceneFloats(data, list.vertices.data(), list.vertices.size());
    return !in_.Failed() && !data.Failed();
  }

  SceneData& scene_;
  ByteCursor& in_;
  const bool buildNodes_;
  // Read sets this before any section is read. Material frames and the morph header size depend on
  // it.
  std::int16_t version_ = 0;
  // Only the first eleven table entries are kept, one per section reader.
  SbSection sections_[kSbSectionCount];
};

void SceneData::ReadBinary(const std::string& path, bool buildNodes) {
  const auto read = ReadDataFileBytes(path);
  // An unreadable file marks the scene refused without touching its contents.
  if (!read) {
    platform::debugTrace("File " + path + " Opend Error.");
    refused_ = true;
    return;
  }
  const std::vector<std::uint8_t>& bytes = *read;
  ByteCursor in(bytes);
  SceneBinaryReader reader(*this, in, buildNodes);
  // Files shorter than the 20-byte header are refused before Read runs. A failed read clears
  // whatever sections were already filled.
  if (bytes.size() < kSbHeaderBytes || !reader.Read()) {
    platform::debugTrace("File " + path + " holds damaged scene data.");
    Clear();
    refused_ = true;
  }
}

}  // namespace game
