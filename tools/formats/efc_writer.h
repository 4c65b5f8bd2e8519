// Builds effect set files (.efc): a 58-byte header, then the section models, trails, particle
// emitters, lights and cameras, each an int count and its records, then optionally the creature
// objects and the sounds. One record builder per kind; names are written into their fixed
// fields as given (cut to the field, so a name as long as its field has no terminator).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/binary_writer.h"

namespace formats {

struct EfcHeader {
  std::string name;
  std::int32_t attachKind = 0;  // 1, 2 or 3 carry a payload of 20, 64 or 40 bytes
  float rotation[3] = {};
  float position[3] = {};
  std::string partName;        // payload byte 0
  std::string secondPartName;  // payload byte 20 (kinds 2 and 3)
  std::int32_t dropFlags[3] = {};
  std::int32_t useComponent[3] = {};
  float scale[3] = {1.0f, 1.0f, 1.0f};
  std::string reference;
};

struct EfcKeyStart {
  std::int32_t frame = 0;
  std::int32_t attached = 0;
  std::int32_t hidden = 0;
};

struct EfcModelKey : EfcKeyStart {
  std::int32_t blendMode = 0;
  float speed = 0.0f;
  float rotationStep[3] = {};
  float scaleStep[3] = {};
  float scroll[2] = {};
  std::int32_t setColours = 0;
  std::int32_t stepColours = 0;
  float colours[4][3] = {};  // diffuse, specular, ambient, emissive
  float colourSteps[4][3] = {};
};

struct EfcParticleKey : EfcKeyStart {
  std::int32_t blendMode = 0;
  std::int32_t setColour = 0;
  float colour[3] = {};
  std::int32_t stepColour = 0;
  float colourStep[3] = {};
  float motion[3] = {};
  std::int32_t spread = 0;
  float spin[3] = {};
  std::int32_t emitCount = 0;
};

struct EfcLightKey : EfcKeyStart {
  std::int32_t setColour = 0;
  std::int32_t stepColour = 0;
  float colour[3] = {};
  float colourStep[3] = {};
  std::int32_t randomIntensity = 0;
  std::int32_t stepIntensity = 0;
  float lowest = 0.0f;
  float highest = 0.0f;
  float intensityStep = 0.0f;
};

struct EfcCameraKey : EfcKeyStart {
  std::int32_t follow = 0;
  std::int32_t endFrame = 0;
  std::int32_t place = 0;
  float target[3] = {};
  float eye[3] = {};
  std::string partName;
  float orbitAxis[3] = {};
  float orbitAngle = 0.0f;
  float turnAngle = 0.0f;
  float translation[3] = {};
};

struct EfcCreatureKey : EfcKeyStart {
  std::int32_t setBrightness = 0;
  float brightness = 0.0f;
  std::int32_t stepBrightness = 0;
  float brightnessStep = 0.0f;
  float speed = 0.0f;
  float rotationStep[3] = {};
  float scaleStep[3] = {};
};

struct EfcSoundKey {
  std::int32_t frame = 0;
  std::int32_t flags = 0;
};

struct EfcSectionBlock {
  std::int32_t shape = 0;  // 1 turned, 2 straight
  float width = 1.0f;
  float length = 1.0f;
  std::string textureName;
  std::int32_t frameCount = 0;
  std::int32_t sections = 2;
  std::int32_t repeatTexture = 0;
  float first[3] = {};
  float second[3] = {};
  float turnAngle = 0.0f;
  std::int32_t turnAxis = 0;
  float stepDirection[3] = {};
  float stepLength = 0.0f;
  std::int32_t facing = 0;
  float uStart = 0.0f, uEnd = 1.0f, vFirst = 1.0f, vSecond = 0.0f;
};

struct EfcTrailBlock {
  float length = 1.0f;
  float width = 1.0f;
  std::int32_t sections = 2;
  std::int32_t textureMode = 1;
  std::int32_t frameCount = 0;
  std::string textureName;
};

struct EfcParticleBlock {
  float width = 1.0f, height = 1.0f;
  std::string textureName;
  std::int32_t frameCount = 0;
  float particleWidth = 1.0f, particleHeight = 1.0f;
  std::string particleTextureName;
  std::int32_t particleFrameCount = 0;
  float spin[3] = {};
  float motion = 0.0f;
  std::int32_t slotCount = 4;
  std::int32_t lifetime = 10;
  float spread = 0.0f;
};

struct EfcSection {
  EfcHeader header;
  std::vector<EfcModelKey> keys;
  EfcSectionBlock block;
};
struct EfcTrail {
  EfcHeader header;
  std::vector<EfcModelKey> keys;
  EfcSectionBlock block;
  EfcTrailBlock trail;
};
struct EfcParticle {
  EfcHeader header;
  std::vector<EfcParticleKey> keys;
  EfcParticleBlock block;
};
struct EfcLight {
  EfcHeader header;
  std::vector<EfcLightKey> keys;
};
struct EfcCamera {
  EfcHeader header;
  std::vector<EfcCameraKey> keys;
};
struct EfcCreature {
  EfcHeader header;
  std::vector<EfcCreatureKey> keys;
  std::string modelName;
};
struct EfcSound {
  std::vector<EfcSoundKey> keys;
  std::string waveName;
};

struct EfcFile {
  std::int32_t headerWord = 0;
  std::int32_t frameCount = 1;
  std::vector<EfcSection> sections;
  std::vector<EfcTrail> trails;
  std::vector<EfcParticle> particles;
  std::vector<EfcLight> lights;
  std::vector<EfcCamera> cameras;
  // Without creature section the file ends after the cameras (and then has no sounds).
  bool writeCreatures = true;
  std::vector<EfcCreature> creatures;
  bool writeSounds = true;
  std::vector<EfcSound> sounds;
};

// The record builders, each appending one record of its kind.
void writeEfcSection(BinaryWriter& out, const EfcSection& record);
void writeEfcTrail(BinaryWriter& out, const EfcTrail& record);
void writeEfcParticle(BinaryWriter& out, const EfcParticle& record);
void writeEfcLight(BinaryWriter& out, const EfcLight& record);
void writeEfcCamera(BinaryWriter& out, const EfcCamera& record);
void writeEfcCreature(BinaryWriter& out, const EfcCreature& record);
void writeEfcSound(BinaryWriter& out, const EfcSound& record);

std::vector<std::uint8_t> efcFile(const EfcFile& file);

}  // namespace formats
