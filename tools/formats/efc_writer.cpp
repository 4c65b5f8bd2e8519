/*
 * Serializes an effect set into a byte vector through one BinaryWriter passed down every helper,
 * so fields land in the order they are written and no offset is patched later. efcFile writes 50
 * zero bytes, the header word and the frame count, then each kind's section as a count followed by
 * its records. An object record is a shared header ending in the key count, then its keys through
 * the efcKey overload for their type, then any block of its own kind. Zero runs fill fields the
 * writer leaves unset.
 */
#include "tools/formats/efc_writer.h"

namespace formats {

namespace {

// Width of every fixed name field here except the sound's wave name, which takes 40 bytes.
constexpr std::size_t kEfcWriterName = 20;

void efcFloats(BinaryWriter& out, const float* values, int count) {
  for (int i = 0; i < count; ++i) out.f32(values[i]);
}

void efcZeros(BinaryWriter& out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out.u8(0);
}

// The attach payload depends on attachKind: 1 writes one 20-byte name, 2 writes two names and six
// int32 (64 bytes), 3 writes two names (40 bytes), and any other value writes nothing.
void efcHeader(BinaryWriter& out, const EfcHeader& header, std::size_t keyCount) {
  out.fixedText(header.name, kEfcWriterName).i32(header.attachKind);
  efcFloats(out, header.rotation, 3);
  efcFloats(out, header.position, 3);
  switch (header.attachKind) {
    case 1: out.fixedText(header.partName, kEfcWriterName); break;
    case 2:
      out.fixedText(header.partName, kEfcWriterName).fixedText(header.secondPartName, kEfcWriterName);
      for (std::int32_t flag : header.dropFlags) out.i32(flag);
      for (std::int32_t use : header.useComponent) out.i32(use);
      break;
    case 3: out.fixedText(header.partName, kEfcWriterName).fixedText(header.secondPartName, kEfcWriterName); break;
    default: break;
  }
  out.i32(0);
  efcFloats(out, header.scale, 3);
  // keyCount comes from the record's key vector, so the stored count matches the keys efcObject
  // writes right after.
  out.fixedText(header.reference, kEfcWriterName).i32(static_cast<std::int32_t>(keyCount));
}

// The 12 bytes every key kind begins with; the key structs derive from EfcKeyStart, so each
// overload hands its key here.
void efcKeyStart(BinaryWriter& out, const EfcKeyStart& key) { out.i32(key.frame).i32(key.attached).i32(key.hidden); }

// A model key is 188 bytes: 60 of scalar fields, 48 of colours, 48 of colour steps and 32 trailing
// zero bytes.
void efcKey(BinaryWriter& out, const EfcModelKey& key) {
  efcKeyStart(out, key);
  out.i32(key.blendMode).f32(key.speed);
  efcFloats(out, key.rotationStep, 3);
  efcFloats(out, key.scaleStep, 3);
  efcFloats(out, key.scroll, 2);
  out.i32(key.setColours).i32(key.stepColours);
  for (const auto& colour : key.colours) efcFloats(out, colour, 3);
  for (const auto& step : key.colourSteps) efcFloats(out, step, 3);
  efcZeros(out, 32);
}

void efcKey(BinaryWriter& out, const EfcParticleKey& key) {
  efcKeyStart(out, key);
  out.i32(key.blendMode).i32(key.setColour);
  efcFloats(out, key.colour, 3);
  out.i32(key.stepColour);
  efcFloats(out, key.colourStep, 3);
  efcFloats(out, key.motion, 3);
  out.i32(key.spread);
  efcFloats(out, key.spin, 3);
  out.i32(key.emitCount);
}

void efcKey(BinaryWriter& out, const EfcLightKey& key) {
  efcKeyStart(out, key);
  out.i32(key.setColour).i32(key.stepColour);
  efcFloats(out, key.colour, 3);
  efcFloats(out, key.colourStep, 3);
  out.i32(key.randomIntensity).i32(key.stepIntensity).f32(key.lowest).f32(key.highest).f32(key.intensityStep);
}

// A camera key is 132 bytes, with zero runs and zero words between its fields.
void efcKey(BinaryWriter& out, const EfcCameraKey& key) {
  efcKeyStart(out, key);
  out.i32(key.follow);
  efcZeros(out, 12);
  out.i32(key.endFrame).i32(key.place);
  efcFloats(out, key.target, 3);
  efcFloats(out, key.eye, 3);
  out.fixedText(key.partName, kEfcWriterName).i32(0);
  efcFloats(out, key.orbitAxis, 3);
  efcZeros(out, 12);
  out.f32(key.orbitAngle).f32(key.turnAngle).i32(0);
  efcFloats(out, key.translation, 3);
}

void efcKey(BinaryWriter& out, const EfcCreatureKey& key) {
  efcKeyStart(out, key);
  out.i32(0).i32(key.setBrightness).f32(key.brightness).i32(key.stepBrightness).f32(key.brightnessStep);
  out.f32(key.speed);
  efcFloats(out, key.rotationStep, 3);
  efcFloats(out, key.scaleStep, 3);
}

// Overload resolution on the key vector's element type picks the efcKey layout, so each record
// kind needs a matching efcKey overload.
template <typename Record>
void efcObject(BinaryWriter& out, const Record& record) {
  efcHeader(out, record.header, record.keys.size());
  for (const auto& key : record.keys) efcKey(out, key);
}

// The 140-byte block shared by section models and trails, so a trail record is a section record
// followed by its trail block.
void efcSectionBlock(BinaryWriter& out, const EfcSectionBlock& block) {
  out.i32(block.shape).f32(block.width).f32(block.length).fixedText(block.textureName, kEfcWriterName);
  out.i32(block.frameCount).i32(block.sections).i32(block.repeatTexture);
  efcFloats(out, block.first, 3);
  efcFloats(out, block.second, 3);
  out.f32(block.turnAngle).i32(block.turnAxis).i32(0);
  efcFloats(out, block.stepDirection, 3);
  out.f32(block.stepLength);
  efcZeros(out, 24);
  out.i32(block.facing).f32(block.uStart).f32(block.uEnd).f32(block.vFirst).f32(block.vSecond);
}

// An empty vector still writes its zero count, so every section before the optional ones is always
// present.
template <typename Record>
void efcSection(BinaryWriter& out, const std::vector<Record>& records, void (*write)(BinaryWriter&, const Record&)) {
  out.i32(static_cast<std::int32_t>(records.size()));
  for (const Record& record : records) write(out, record);
}

}  // namespace

void writeEfcSection(BinaryWriter& out, const EfcSection& record) {
  efcObject(out, record);
  efcSectionBlock(out, record.block);
}

// The trail block adds 60 bytes after the section block, the last 20 of them zero.
void writeEfcTrail(BinaryWriter& out, const EfcTrail& record) {
  efcObject(out, record);
  efcSectionBlock(out, record.block);
  const EfcTrailBlock& trail = record.trail;
  out.f32(trail.length).f32(trail.width).i32(trail.sections).i32(trail.textureMode).i32(trail.frameCount);
  out.fixedText(trail.textureName, kEfcWriterName);
  efcZeros(out, 20);
}

// The particle block is 140 bytes, 32 of them trailing zeros.
void writeEfcParticle(BinaryWriter& out, const EfcParticle& record) {
  efcObject(out, record);
  const EfcParticleBlock& block = record.block;
  out.f32(block.width).f32(block.height).fixedText(block.textureName, kEfcWriterName).i32(block.frameCount);
  out.f32(block.particleWidth).f32(block.particleHeight).fixedText(block.particleTextureName, kEfcWriterName);
  out.i32(block.particleFrameCount);
  efcFloats(out, block.spin, 3);
  efcZeros(out, 12);
  out.f32(block.motion).i32(0).i32(block.slotCount).i32(block.lifetime).f32(block.spread);
  efcZeros(out, 32);
}

void writeEfcLight(BinaryWriter& out, const EfcLight& record) { efcObject(out, record); }

void writeEfcCamera(BinaryWriter& out, const EfcCamera& record) { efcObject(out, record); }

void writeEfcCreature(BinaryWriter& out, const EfcCreature& record) {
  efcObject(out, record);
  out.fixedText(record.modelName, kEfcWriterName);
}

// Sound records have no object header or key start: 20 zero bytes, the key count, 8 bytes per key,
// then a 40-byte wave name; three keys make 88 bytes.
void writeEfcSound(BinaryWriter& out, const EfcSound& record) {
  efcZeros(out, 20);
  out.i32(static_cast<std::int32_t>(record.keys.size()));
  for (const EfcSoundKey& key : record.keys) out.i32(key.frame).i32(key.flags);
  out.fixedText(record.waveName, 40);
}

std::vector<std::uint8_t> efcFile(const EfcFile& file) {
  BinaryWriter out;
  efcZeros(out, 50);
  out.i32(file.headerWord).i32(file.frameCount);
  efcSection(out, file.sections, &writeEfcSection);
  efcSection(out, file.trails, &writeEfcTrail);
  efcSection(out, file.particles, &writeEfcParticle);
  efcSection(out, file.lights, &writeEfcLight);
  efcSection(out, file.cameras, &writeEfcCamera);
  // Sounds are written only inside this branch, so clearing writeCreatures drops both sections and
  // the file ends after the cameras.
  if (file.writeCreatures) {
    efcSection(out, file.creatures, &writeEfcCreature);
    if (file.writeSounds) efcSection(out, file.sounds, &writeEfcSound);
  }
  return out.data();
}

}  // namespace formats
