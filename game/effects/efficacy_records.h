// The records of an effect set file (.efc) as the set keeps them: the common object header,
// the keys of each object kind and the kinds' parameter blocks. Points are effect coordinates.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/qx_scene.h"
#include "game/effects/a_particle.h"
#include "game/effects/a_sectional_model.h"

namespace game {

// Attach kinds of the common header.
constexpr int kEfcAttachToPart = 1;
constexpr int kEfcAlignToPart = 2;
constexpr int kEfcAttachUnused = 3;

struct EfcObjectHeader {
  std::string name;
  int attachKind = 0;
  float rotation[3] = {};  // about X, Y, Z (radians)
  float position[3] = {};
  bool hasPayload = false;
  std::string partName;        // payload byte 0
  std::string secondPartName;  // payload byte 20 (kinds 2 and 3)
  int dropFlags[3] = {};       // kind 2
  int useComponent[3] = {};    // kind 2
  float scale[3] = {1.0f, 1.0f, 1.0f};
  std::string reference;
};

// What every key begins with.
struct EfcKeyBase {
  int frame = 0;
  int attached = 0;
  int hidden = 0;
};

struct EfcModelKey : EfcKeyBase {
  int blendMode = 0;
  float speed = 0.0f;
  float rotationStep[3] = {};
  float scaleStep[3] = {};
  float scroll[2] = {};
  int setColours = 0;
  int stepColours = 0;
  float colours[4][3] = {};  // diffuse, specular, ambient, emissive
  float colourSteps[4][3] = {};
};

struct EfcParticleKey : EfcKeyBase {
  int blendMode = 0;
  int setColour = 0;
  float colour[3] = {};
  int stepColour = 0;
  float colourStep[3] = {};
  float motion[3] = {};
  int spread = 0;
  float spin[3] = {};
  int emitCount = 0;
};

struct EfcLightKey : EfcKeyBase {
  int setColour = 0;
  int stepColour = 0;
  float colour[3] = {};
  float colourStep[3] = {};
  int randomIntensity = 0;
  int stepIntensity = 0;
  float lowest = 0.0f;
  float highest = 0.0f;
  float intensityStep = 0.0f;
};

struct EfcCameraKey : EfcKeyBase {
  int follow = 0;
  float lastPartPosition[3] = {};
  int endFrame = 0;
  int place = 0;
  float target[3] = {};
  float eye[3] = {};
  std::string partName;
  QxNodeHandle partNode = 0;
  float orbitAxis[3] = {};
  float workingOrbitAxis[3] = {};
  float orbitAngle = 0.0f;
  float turnAngle = 0.0f;
  float translation[3] = {};
  // As authored, so that every rebuild starts again from them.
  float authoredTarget[3] = {};
  float authoredEye[3] = {};
  float authoredTranslation[3] = {};
  float authoredOrbitAxis[3] = {};
};

struct EfcCreatureKey : EfcKeyBase {
  int setBrightness = 0;
  float brightness = 0.0f;
  int stepBrightness = 0;
  float brightnessStep = 0.0f;
  float speed = 0.0f;
  float rotationStep[3] = {};
  float scaleStep[3] = {};
};

struct EfcSoundKey {
  int frame = 0;
  int flags = 0;
};

struct EfcSectionParameters {
  int shape = 0;
  float width = 0.0f;
  float length = 0.0f;
  std::string textureName;
  int frameCount = 0;
  int sections = 0;
  int repeatTexture = 0;
  float first[3] = {};
  float second[3] = {};
  float turnAngle = 0.0f;
  int turnAxis = 0;
  float stepDirection[3] = {};
  float stepLength = 0.0f;
  int facing = 0;
  float uStart = 0.0f;
  float uEnd = 0.0f;
  float vFirst = 0.0f;
  float vSecond = 0.0f;
};

struct EfcParticleParameters {
  float width = 0.0f;
  float height = 0.0f;
  std::string textureName;
  int frameCount = 0;
  float particleWidth = 0.0f;
  float particleHeight = 0.0f;
  std::string particleTextureName;
  int particleFrameCount = 0;
  ParticleEmitterRecord emitter;
};

// One object of a kind, as read.
template <typename Key>
struct EfcObjectRecord {
  EfcObjectHeader header;
  std::vector<Key> keys;
};

struct EfcSectionRecord : EfcObjectRecord<EfcModelKey> {
  EfcSectionParameters parameters;
};
struct EfcTrailRecord : EfcObjectRecord<EfcModelKey> {
  EfcSectionParameters parameters;
  TrailRecord trail;
};
struct EfcParticleRecord : EfcObjectRecord<EfcParticleKey> {
  EfcParticleParameters parameters;
};
using EfcLightRecord = EfcObjectRecord<EfcLightKey>;
using EfcCameraRecord = EfcObjectRecord<EfcCameraKey>;
struct EfcCreatureRecord : EfcObjectRecord<EfcCreatureKey> {
  std::string modelName;
};
struct EfcSoundRecord {
  std::vector<EfcSoundKey> keys;
  std::string waveName;
};

// A whole file, read and checked before anything is built from it.
struct EfcFile {
  std::int32_t headerWord = 0;
  int frameCount = 0;
  std::vector<EfcSectionRecord> sections;
  std::vector<EfcTrailRecord> trails;
  std::vector<EfcParticleRecord> particles;
  std::vector<EfcLightRecord> lights;
  std::vector<EfcCameraRecord> cameras;
  std::vector<EfcCreatureRecord> creatures;
  std::vector<EfcSoundRecord> sounds;
};

// Reads the bytes of an .efc file; false (out partial) when they are damaged: cut short, a
// negative or oversized count, or a name without its terminator.
bool ReadEfcFile(std::span<const std::uint8_t> bytes, EfcFile& out);

}  // namespace game
