// Reading effect set files: sections in a fixed order after a 58-byte header, each an int
// count and that many records; the creature and sound sections are there only when a further
// count can be read.
#include <cmath>
#include <cstring>

#include "game/components/byte_cursor.h"
#include "game/effects/efficacy_records.h"

namespace game {

namespace {

// ReadEfcFile skips these bytes and then reads the header word and the frame count, two 4-byte
// ints, so the file header ends at byte 58.
constexpr std::size_t kEfcHeaderWordOffset = 50;
constexpr std::size_t kEfcNameBytes = 20;
constexpr std::size_t kEfcWaveNameBytes = 40;
// Used only as part of the least entry sizes handed to Count; the attach payload is not included.
constexpr std::size_t kEfcHeaderBytes = 48 + 40;  // without payload
// Every model key takes this many bytes; Key(EfcModelKey&) reads 156 of them and skips the rest.
constexpr std::size_t kEfcModelKeyBytes = 188;
constexpr std::size_t kEfcParticleKeyBytes = 80;
constexpr std::size_t kEfcLightKeyBytes = 64;
constexpr std::size_t kEfcCameraKeyBytes = 132;
constexpr std::size_t kEfcCreatureKeyBytes = 60;
constexpr std::size_t kEfcSoundKeyBytes = 8;
constexpr std::size_t kEfcBlockBytes = 140;
constexpr std::size_t kEfcTrailBytes = 60;
// Bytes at the start of each sound record that the reader passes over unread.
constexpr std::size_t kEfcSoundSkippedBytes = 20;
// The engine has this many nodes; no strip or emitter can use more.
constexpr int kEfcMostNodes = 5120;

// Reads the file's fields in order through one cursor. A short read is recorded by the cursor,
// while content the cursor cannot judge (a name without terminator, a node count out of range, a
// spread too large) sets damaged; Ok() needs both to be clear.
struct EfcReader {
  ByteCursor cursor;
  bool damaged = false;

  void Floats(float* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = cursor.F32();
  }
  // A fixed field that must hold its terminator.
  std::string Name(std::size_t width) {
    // Sized for the widest field read, 40 bytes; callers pass 20 or 40.
    char field[kEfcWaveNameBytes] = {};
    cursor.Bytes(std::span<char>(field, width));
    const void* end = std::memchr(field, 0, width);
    // No terminator within width bytes counts as damage unless the cursor has already failed, in
    // which case that failure alone rejects the file; either way the name comes back empty.
    if (!end) {
      if (!cursor.Failed()) damaged = true;
      return {};
    }
    // The name stops at the first zero byte, so any bytes after it in the field are dropped.
    return std::string(field, static_cast<std::size_t>(static_cast<const char*>(end) - field));
  }
  // Gives 0 once the cursor has failed, so the section that follows gets no entries and its loop
  // reads nothing. entryBytes is the least size of one entry, e.g. 88 + 140 = 228 for a strip
  // record.
  int Count(std::size_t entryBytes) {
    const int count = cursor.Count(entryBytes);
    return cursor.Failed() ? 0 : count;
  }
  // A strip's section count or an emitter's slot count; outside 0..5120 the file is marked
  // damaged, but the raw value is still returned and stored.
  int NodeCount() {
    const int count = cursor.I32();
    if (count < 0 || count > kEfcMostNodes) damaged = true;
    return count;
  }
  bool Ok() const { return !cursor.Failed() && !damaged; }

  // Field order: name, attach kind, rotation, position, the payload the kind selects, four skipped
  // bytes, scale and reference name. Kind 1 carries one 20-byte part name, kind 3 two, and kind 2
  // two names then three drop flags and three component flags (64 bytes); any other kind has no
  // payload and hasPayload stays false.
  void Header(EfcObjectHeader& header) {
    header.name = Name(kEfcNameBytes);
    header.attachKind = cursor.I32();
    Floats(header.rotation, 3);
    Floats(header.position, 3);
    switch (header.attachKind) {
      case kEfcAttachToPart:
        header.hasPayload = true;
        header.partName = Name(kEfcNameBytes);
        break;
      case kEfcAlignToPart:
        header.hasPayload = true;
        header.partName = Name(kEfcNameBytes);
        header.secondPartName = Name(kEfcNameBytes);
        for (int& flag : header.dropFlags) flag = cursor.I32();
        for (int& use : header.useComponent) use = cursor.I32();
        break;
      case kEfcAttachUnused:
        header.hasPayload = true;
        header.partName = Name(kEfcNameBytes);
        header.secondPartName = Name(kEfcNameBytes);
        break;
      default: break;
    }
    cursor.Skip(4);
    Floats(header.scale, 3);
    header.reference = Name(kEfcNameBytes);
  }

  void KeyBase(EfcKeyBase& key) {
    key.frame = cursor.I32();
    key.attached = cursor.I32();
    key.hidden = cursor.I32();
  }

  // 156 bytes are read: 12 of the base, 8 for blend mode and speed, 24 of steps, 8 of scroll, 8 of
  // colour flags and 96 of four colours and their steps; 188 - 156 = 32 are skipped.
  void Key(EfcModelKey& key) {
    KeyBase(key);
    key.blendMode = cursor.I32();
    key.speed = cursor.F32();
    Floats(key.rotationStep, 3);
    Floats(key.scaleStep, 3);
    Floats(key.scroll, 2);
    key.setColours = cursor.I32();
    key.stepColours = cursor.I32();
    for (auto& colour : key.colours) Floats(colour, 3);
    for (auto& step : key.colourSteps) Floats(step, 3);
    cursor.Skip(kEfcModelKeyBytes - 156);  // the ambient light, not applied
  }
  // Reads exactly 80 bytes, the whole key, so Keys pads nothing after it.
  void Key(EfcParticleKey& key) {
    KeyBase(key);
    key.blendMode = cursor.I32();
    key.setColour = cursor.I32();
    Floats(key.colour, 3);
    key.stepColour = cursor.I32();
    Floats(key.colourStep, 3);
    Floats(key.motion, 3);
    key.spread = cursor.I32();
    Floats(key.spin, 3);
    key.emitCount = cursor.I32();
  }
  void Key(EfcLightKey& key) {
    KeyBase(key);
    key.setColour = cursor.I32();
    key.stepColour = cursor.I32();
    Floats(key.colour, 3);
    Floats(key.colourStep, 3);
    key.randomIntensity = cursor.I32();
    key.stepIntensity = cursor.I32();
    key.lowest = cursor.F32();
    key.highest = cursor.F32();
    key.intensityStep = cursor.F32();
  }
  // Reads all 132 bytes; the part node is not taken from the file but looked up by name when the
  // set is rebuilt.
  void Key(EfcCameraKey& key) {
    KeyBase(key);
    key.follow = cursor.I32();
    Floats(key.lastPartPosition, 3);
    key.endFrame = cursor.I32();
    key.place = cursor.I32();
    Floats(key.target, 3);
    Floats(key.eye, 3);
    key.partName = Name(kEfcNameBytes);
    cursor.Skip(4);  // the part's node, filled at build time
    Floats(key.orbitAxis, 3);
    Floats(key.workingOrbitAxis, 3);
    key.orbitAngle = cursor.F32();
    key.turnAngle = cursor.F32();
    cursor.Skip(4);
    Floats(key.translation, 3);
    // The authored copies are what the rebuild turns and offsets into eye, target, translation and
    // orbit axis, so rebuilding twice does not turn or shift them twice.
    std::memcpy(key.authoredTarget, key.target, sizeof key.target);
    std::memcpy(key.authoredEye, key.eye, sizeof key.eye);
    std::memcpy(key.authoredTranslation, key.translation, sizeof key.translation);
    std::memcpy(key.authoredOrbitAxis, key.orbitAxis, sizeof key.orbitAxis);
  }
  // Four bytes after the base are skipped; the key reads its full 60 bytes.
  void Key(EfcCreatureKey& key) {
    KeyBase(key);
    cursor.Skip(4);
    key.setBrightness = cursor.I32();
    key.brightness = cursor.F32();
    key.stepBrightness = cursor.I32();
    key.brightnessStep = cursor.F32();
    key.speed = cursor.F32();
    Floats(key.rotationStep, 3);
    Floats(key.scaleStep, 3);
  }

  // Reads up to count keys, stopping as soon as the reader is not Ok, so a damaged file leaves the
  // vector short.
  template <typename Key>
  void Keys(std::vector<Key>& keys, int count, std::size_t keyBytes) {
    for (int i = 0; i < count && Ok(); ++i) {
      const std::size_t start = cursor.Position();
      Key key;
      // this-> is needed: inside this template the name Key is the type parameter, which hides the
      // member functions of that name.
      this->Key(key);
      // Every key is read at its full size, whatever its fields use.
      const std::size_t used = cursor.Position() - start;
      // A key type that reads less than keyBytes is padded forward so the next key starts on its
      // boundary.
      if (used < keyBytes) cursor.Skip(keyBytes - used);
      keys.push_back(key);
    }
  }

  // Every object kind is a header, a key count and its keys; the parameter block, if any, follows
  // and is read by the caller.
  template <typename Record>
  void Object(Record& record, std::size_t keyBytes) {
    Header(record.header);
    const int keyCount = Count(keyBytes);
    Keys(record.keys, keyCount, keyBytes);
  }

  // Strip parameters shared by section and trail records; the sections field is the strip's node
  // count and is range-checked. Gaps of 4 and 24 bytes are skipped.
  void Section(EfcSectionParameters& block) {
    block.shape = cursor.I32();
    block.width = cursor.F32();
    block.length = cursor.F32();
    block.textureName = Name(kEfcNameBytes);
    block.frameCount = cursor.I32();
    block.sections = NodeCount();
    block.repeatTexture = cursor.I32();
    Floats(block.first, 3);
    Floats(block.second, 3);
    block.turnAngle = cursor.F32();
    block.turnAxis = cursor.I32();
    cursor.Skip(4);
    Floats(block.stepDirection, 3);
    block.stepLength = cursor.F32();
    cursor.Skip(24);
    block.facing = cursor.I32();
    block.uStart = cursor.F32();
    block.uEnd = cursor.F32();
    block.vFirst = cursor.F32();
    block.vSecond = cursor.F32();
  }

  // Follows the section parameters in a trail record; the trail's node count is range-checked as
  // well.
  void Trail(TrailRecord& trail) {
    trail.length = cursor.F32();
    trail.width = cursor.F32();
    trail.sections = NodeCount();
    trail.textureMode = cursor.I32();
    trail.frameCount = cursor.I32();
    trail.textureName = Name(kEfcNameBytes);
    cursor.Skip(20);  // not used, and the two work-point slots
  }

  // Billboard and particle sizes and textures, then the emitter. Only one motion float is stored
  // in the file, and it is copied into all three motion components.
  void Particle(EfcParticleParameters& block) {
    block.width = cursor.F32();
    block.height = cursor.F32();
    block.textureName = Name(kEfcNameBytes);
    block.frameCount = cursor.I32();
    block.particleWidth = cursor.F32();
    block.particleHeight = cursor.F32();
    block.particleTextureName = Name(kEfcNameBytes);
    block.particleFrameCount = cursor.I32();
    ParticleEmitterRecord& emitter = block.emitter;
    Floats(emitter.emitter.spin, 3);
    cursor.Skip(12);
    const float motion = cursor.F32();
    for (float& m : emitter.emitter.motion) m = motion;
    cursor.Skip(4);
    emitter.slotCount = NodeCount();
    emitter.lifetime = cursor.I32();
    const float spread = cursor.F32();
    // The spread is truncated to an integer; a value no integer holds is damage.
    if (!(std::fabs(spread) < 2147483520.0f)) damaged = true;
    // Once damaged is set, here or by any earlier field, the spread is stored as 0 rather than
    // converted.
    emitter.spread = damaged ? 0 : static_cast<int>(spread);
    emitter.emitCount = -1;
    cursor.Skip(32);
  }
};

}  // namespace

// Reads the sections in fixed order: strips, trails, particles, lights, cameras, then the optional
// creatures and sounds. Each count is taken with the least entry size of its kind, e.g. 228 bytes
// for strips and 288 for trails.
bool ReadEfcFile(std::span<const std::uint8_t> bytes, EfcFile& out) {
  EfcReader reader{ByteCursor(bytes)};
  ByteCursor& cursor = reader.cursor;
  cursor.Skip(kEfcHeaderWordOffset);
  out.headerWord = cursor.I32();
  out.frameCount = cursor.I32();
  // A negative frame count rejects the file before any section is read.
  if (out.frameCount < 0) return false;

  out.sections.resize(static_cast<std::size_t>(reader.Count(kEfcHeaderBytes + kEfcBlockBytes)));
  for (EfcSectionRecord& record : out.sections) {
    reader.Object(record, kEfcModelKeyBytes);
    reader.Section(record.parameters);
  }
  out.trails.resize(static_cast<std::size_t>(reader.Count(kEfcHeaderBytes + kEfcBlockBytes + kEfcTrailBytes)));
  for (EfcTrailRecord& record : out.trails) {
    reader.Object(record, kEfcModelKeyBytes);
    reader.Section(record.parameters);
    reader.Trail(record.trail);
  }
  out.particles.resize(static_cast<std::size_t>(reader.Count(kEfcHeaderBytes + kEfcBlockBytes)));
  for (EfcParticleRecord& record : out.particles) {
    reader.Object(record, kEfcParticleKeyBytes);
    reader.Particle(record.parameters);
  }
  out.lights.resize(static_cast<std::size_t>(reader.Count(kEfcHeaderBytes)));
  for (EfcLightRecord& record : out.lights) reader.Object(record, kEfcLightKeyBytes);
  out.cameras.resize(static_cast<std::size_t>(reader.Count(kEfcHeaderBytes)));
  for (EfcCameraRecord& record : out.cameras) reader.Object(record, kEfcCameraKeyBytes);
  // Damage in the five fixed sections stops here, before the optional sections are tried.
  if (!reader.Ok()) return false;

  // Fewer than four bytes left means no creature count can be read, so the file ends after the
  // cameras and still reads as whole.
  if (cursor.Left() >= 4) {
    out.creatures.resize(static_cast<std::size_t>(reader.Count(kEfcHeaderBytes + kEfcNameBytes)));
    for (EfcCreatureRecord& record : out.creatures) {
      reader.Object(record, kEfcCreatureKeyBytes);
      // Each creature record ends with its 20-byte model name after the keys.
      record.modelName = reader.Name(kEfcNameBytes);
    }
    if (!reader.Ok()) return false;
    if (cursor.Left() >= 4) {
      // A sound record is 20 skipped bytes, a key count with 8-byte keys, and a 40-byte wave name,
      // so at least 64 bytes.
      out.sounds.resize(static_cast<std::size_t>(reader.Count(kEfcSoundSkippedBytes + 4 + kEfcWaveNameBytes)));
      for (EfcSoundRecord& record : out.sounds) {
        cursor.Skip(kEfcSoundSkippedBytes);
        const int keyCount = reader.Count(kEfcSoundKeyBytes);
        // Sound keys are only frame and flags, read inline rather than through Keys; the loop
        // stops once the reader is damaged.
        for (int i = 0; i < keyCount && reader.Ok(); ++i) {
          EfcSoundKey key;
          key.frame = cursor.I32();
          key.flags = cursor.I32();
          record.keys.push_back(key);
        }
        record.waveName = reader.Name(kEfcWaveNameBytes);
      }
    }
  }
  // True only when the cursor never failed and no damage was found, the optional sections
  // included.
  return reader.Ok();
}

}  // namespace game
