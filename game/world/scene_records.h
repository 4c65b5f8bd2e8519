// The records of a loaded scene, as both forms of scene file (.SB text and binary) fill them.
// Scene data use z as the vertical axis. Names are kept within the bounds the binary form
// gives them; longer names in a text file are cut.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/qx_core.h"

namespace game {

// Longest names kept: objects, materials, triggers, portals, areas, cameras, lights and waves;
// dummies; the object names a trigger lists.
constexpr std::size_t kSceneNameMax = 15;
constexpr std::size_t kSceneDummyNameMax = 8;
constexpr std::size_t kSceneTriggerObjectNameMax = 12;

// What a scene may hold at most; a binary file beyond them is refused, a text file's extras
// are skipped.
constexpr int kSceneObjectLimit = 600;
constexpr int kSceneCameraLimit = 24;
constexpr int kSceneLightLimit = 10;

// A region: x and y of four corners, then the lowest and the highest z.
struct QuadRegion {
  std::array<float, 8> corners{};
  float zMin = 0.0f;
  float zMax = 0.0f;
};

// Object kinds.
constexpr std::uint8_t kSceneKindTerrain = 1;
constexpr std::uint8_t kSceneKindMesh = 4;
constexpr std::uint8_t kSceneKindSpinning = 5;  // a mesh with a parameter
constexpr std::uint8_t kSceneKindAnimated = 6;
constexpr std::uint8_t kSceneKindBillboard = 7;
constexpr std::uint8_t kSceneKindMorphing = 8;  // a mesh whose name begins "M_"
constexpr std::uint8_t kSceneKindShadowArea = 10;

// Object flags.
constexpr std::uint8_t kSceneObjectSky = 0x01;
constexpr std::uint8_t kSceneObjectMountain = 0x02;
constexpr std::uint8_t kSceneObjectScrolling = 0x04;
constexpr std::uint8_t kSceneObjectClone = 0x80;

// Mesh flags (a clone holds its source object's index in the same 16 bits instead).
constexpr std::uint16_t kSceneMeshKeyed = 0x01;     // a material with a "k" texture
constexpr std::uint16_t kSceneMeshKeyBlue = 0x02;   // a material keyed on pure blue (0, 0, 255)
constexpr std::uint16_t kSceneMeshMatrix = 0x04;
constexpr std::uint16_t kSceneMeshTexCoords = 0x08;
constexpr std::uint16_t kSceneMeshColours = 0x10;
constexpr std::uint16_t kSceneCloneNoSource = 0x8000;

// The material handle stored when the engine could not create the material.
constexpr QxHandle kSceneMaterialFailed = 0xFFFFFFFFu;

struct SceneMaterial {
  std::string texture;
  std::array<std::uint8_t, 3> key{};
  std::uint8_t extendedFlag = 0;   // kept in the first material only
  std::uint8_t frameCount = 0;     // non-zero in the first material: the object is a billboard
  std::uint8_t frameInterval = 0;  // world updates per billboard frame
  float specularPower = 0.25f;
  float floatOption = 0.05f;
  float opacity = 1.0f;
  std::int32_t blendType = 2;
  float secondFloatOption = 0.0f;
  std::uint16_t faceOption = 0;  // copied into every face that uses the material
  // For a billboard, ambient holds width and height and diffuse the centre.
  std::array<float, 3> ambient{};
  std::array<float, 3> diffuse{};
  std::array<float, 3> specular{};
  // The engine material: 0 when none was made (or, unused by every face, it was released),
  // kSceneMaterialFailed when creation failed.
  QxHandle handle = 0;
};

// Key lists: each holds the frame range the file gives and the keys.
struct SceneVectorKey {
  std::int32_t frame = 0;
  std::array<float, 3> value{};
};
struct SceneRotationKey {
  std::int32_t frame = 0;
  std::array<float, 4> quaternion{};  // x, y, z, w
};
struct SceneScalarKey {
  std::int32_t frame = 0;
  float value = 0.0f;
};
template <typename Key>
struct SceneKeyList {
  std::int32_t first = 0;
  std::int32_t last = 0;
  std::vector<Key> keys;
};

// Play modes (bits 0-3 of the play-mode byte; bits 5-7 hold a sound number).
constexpr std::uint8_t kScenePlayPast = 0;
constexpr std::uint8_t kScenePlayNow = 1;
constexpr std::uint8_t kScenePlayRandom = 2;
constexpr std::uint8_t kScenePlayNone = 3;
// Links byte: bits 0-1 the item count, bit 2 a trigger link, bits 3-7 the linked number.
constexpr std::uint8_t kSceneLinkItemMask = 0x03;
constexpr std::uint8_t kSceneLinkTrigger = 0x04;

struct SceneAnimationItem {
  std::uint16_t id = 0;
  std::uint8_t first = 0;
  std::uint8_t second = 0;
};

struct SceneAnimation {
  std::uint8_t playMode = kScenePlayNone;
  std::uint8_t repeatKind = 0;  // 0 "Once", 1 "Bounce"
  std::uint16_t randomValue = 0;
  std::uint16_t onceBounceValue = 0;
  std::uint8_t keyNumber = 0;
  std::uint8_t links = 0;
  std::array<SceneAnimationItem, 3> items{};  // the first (links & 3) are used
  std::int16_t firstFrame = 9999;  // the smallest first frame of the key lists
  std::int16_t lastFrame = 0;      // the largest last frame
  SceneKeyList<SceneVectorKey> positions;
  SceneKeyList<SceneRotationKey> rotations;
  SceneKeyList<SceneVectorKey> scales;
  SceneKeyList<SceneScalarKey> visibility;
};

struct SceneObject {
  std::string name;
  std::uint8_t kind = kSceneKindMesh;
  std::uint8_t objectFlags = 0;
  std::uint16_t meshFlags = 0;  // for a clone: the source object's index
  float scrollU = 0.0f;
  float scrollV = 0.0f;
  float parameter = 0.0f;
  QxHandle node = 0;
  std::vector<SceneMaterial> materials;
  std::unique_ptr<SceneAnimation> animation;
};

// Trigger kinds.
enum SceneTriggerKind : std::int16_t {
  kSceneTriggerSwitch = 0,
  kSceneTriggerJump = 1,
  kSceneTriggerDrop = 2,
  kSceneTriggerSound = 3,
  kSceneTriggerGame = 4,
  kSceneTriggerAuto = 5,
  kSceneTriggerTalk = 6,
  kSceneTriggerBlock = 7,
};

// An index of SceneTrigger::animatedIndex that no animated object filled.
constexpr int kTriggerNotLinked = -1;

struct SceneTrigger {
  std::string name;
  std::int16_t kind = kSceneTriggerSwitch;
  std::vector<std::string> objectNames;  // the world uses the first four
  // The animated objects the first four names link (their indices among the world's animated
  // objects, each within a byte), filled when the world is built; kTriggerNotLinked where a
  // name matched none.
  std::array<int, 4> animatedIndex{kTriggerNotLinked, kTriggerNotLinked, kTriggerNotLinked, kTriggerNotLinked};
  std::int32_t value = 0;  // for Block the number is also in its second byte
  std::string wave;        // Sound triggers: the wave's name
  std::int32_t level = 0;
  QuadRegion region;
  // Its place is not finite or lies far outside the stage: kept, for the numbers of those after
  // it, with a region that holds no place.
  bool refused = false;
};

struct ScenePortal {
  std::string name;
  std::int16_t target = 0;
  QuadRegion region;
  bool refused = false;  // as a trigger's; a refused exit stays shut
};

// Effect-area kinds.
constexpr std::int32_t kSceneAreaFallingLeaves = 1;
constexpr std::int32_t kSceneAreaSwayingGrass = 2;

struct SceneArea {
  std::string name;
  std::int32_t kind = 0;
  std::int32_t count = 0;
  std::int32_t objectIndex = 0;  // filled when the world is built
  std::string objectName;
  QuadRegion region;
};

// Dummy flags.
constexpr std::int32_t kSceneDummyFollowKey = 0x0001;
constexpr std::int32_t kSceneDummyHide = 0x8000;

struct SceneDummy {
  std::string name;
  // Its place is not finite or lies far outside the stage: the record is kept (the actors stay
  // one per dummy) but makes no actor.
  bool refused = false;
  std::uint16_t npcMarker = 1;  // 0 for an NPC
  std::uint16_t npcNumber = 0;  // filled when the world is built
  std::int32_t flags = 0;
  std::array<float, 3> position{};
  std::array<float, 3> direction{};
  std::unique_ptr<SceneAnimation> animation;
};

struct ScenePoint {
  std::int32_t id = 0;
  std::array<float, 3> position{};
  std::array<float, 3> direction{};
};

struct SceneCamera {
  std::string name;
  std::array<float, 3> position{};
  std::array<float, 3> target{};
  float fieldOfView = 0.0f;
  float initialRoll = 0.0f;
  float nearPlane = 10.0f;
  float farPlane = 12500.0f;
  SceneKeyList<SceneVectorKey> positions;
  SceneKeyList<SceneScalarKey> fieldOfViewKeys;
  SceneKeyList<SceneScalarKey> rollKeys;
  SceneKeyList<SceneVectorKey> targets;
};

struct SceneLight {
  std::string name;
  std::int32_t type = 0;
  std::array<float, 3> position{};
  std::array<float, 3> direction{};
  std::array<float, 3> colour{};
  float intensity = 0.0f;
  float range = 0.0f;
  float innerCone = 0.0f;
  float outerCone = 0.0f;
};

// Vertex frames of a morphing mesh: frameCount x vertexCount x (5 floats with texture
// coordinates: position, u, v; else 3). Frame 0 is the mesh itself, filled by the world.
struct SceneMorph {
  std::int32_t id = 0;
  std::int32_t frameCount = 0;
  std::int32_t vertexCount = 0;
  std::int32_t frameInterval = 0;  // a frame lasts interval + 1 ticks
  std::int32_t texCoordFlag = 0;
  std::vector<float> frames;
};

}  // namespace game
