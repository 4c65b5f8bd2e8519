/*
 * Turns one SbScene description into either of two scene formats: sbTextScene emits a line-based
 * keyword text, and sbBinaryScene a file of eleven counted sections. Values the exporter derives
 * rather than stores come from the small helpers at the top, which both forms share: object kind,
 * flag bytes, billboard size, rotation quaternions and the animation link byte. The text form
 * streams straight into one SbText and collects property lines in a second SbText so their count
 * can precede them. The binary form first fills each section's header and data writers, then
 * writes the file header, the section table and finally every section's bytes in table order.
 */
#include "tools/formats/scene_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "tools/formats/binary_writer.h"

namespace formats {

namespace {

// ---- What the exporter derives from the description ----

bool sbStartsWith(std::string_view text, std::string_view prefix) {
  // Compares ASCII letters without regard to case, so "Terrain01" matches "terrain". A text
  // shorter than the prefix never matches, and an empty prefix always does.
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(text[i]) != lower(prefix[i])) return false;
  }
  return true;
}

bool sbBillboard(const SbObject& object) {
  return !object.clone && !object.materials.empty() && object.materials[0].frames != 0;
}

// Later tests override earlier ones, so the order sets the priority: the default 4, then terrain
// 1, M_ 8, parameter 5, animation 6 and billboard 7. An object named "terrainX" with an animation
// gets 6, and any billboard gets 7 whatever its name.
int sbKind(const SbObject& object) {
  int kind = 4;
  if (sbStartsWith(object.name, "terrain")) kind = 1;
  if (sbStartsWith(object.name, "M_")) kind = 8;
  if (object.parameter) kind = 5;
  if (object.animation) kind = 6;
  if (sbBillboard(object)) kind = 7;
  return kind;
}

// Bits accumulate independently: an object named "Sky1" with a scroll gets 0x01 | 0x04 = 0x05, and
// a clone adds 0x80.
int sbObjectFlags(const SbObject& object) {
  int flags = 0;
  if (sbStartsWith(object.name, "sky")) flags |= 0x01;
  if (sbStartsWith(object.name, "mountain")) flags |= 0x02;
  if (object.scroll) flags |= 0x04;
  if (object.clone) flags |= 0x80;
  return flags;
}

// For a clone, the field carries the source object's index instead of flags. Otherwise one
// material with texture "kWall" and key {0,0,255}, plus texture coordinates, gives 0x01 | 0x02 |
// 0x08 = 0x0B.
int sbMeshFlags(const SbObject& object) {
  if (object.clone) return object.clone->source;
  int flags = 0;
  for (const SbMaterial& material : object.materials) {
    if (!sbStartsWith(material.texture, "k")) continue;
    flags |= 0x01;
    if (material.key == std::array<std::uint8_t, 3>{0, 0, 255}) flags |= 0x02;
  }
  if (object.matrix) flags |= 0x04;
  if (object.texCoords) flags |= 0x08;
  if (object.colours) flags |= 0x10;
  return flags;
}

// A billboard's width, height and centre, from its first four corners.
struct SbBillboardSize {
  float width = 0.0f;
  float height = 0.0f;
  SbVector centre{};
};

// Fewer than four vertices leaves every value zero. Width is twice the horizontal distance from
// the first corner to the centre, and height is twice the vertical one. Corners (-1,0,0), (1,0,0),
// (1,0,2) and (-1,0,2) give centre (0,0,1), width 2 and height 2.
SbBillboardSize sbBillboardSize(const SbObject& object) {
  SbBillboardSize size;
  if (object.vertices.size() < 4) return size;
  for (int corner = 0; corner < 4; ++corner)
    for (int axis = 0; axis < 3; ++axis) size.centre[axis] += object.vertices[corner].position[axis] / 4.0f;
  const SbVector& first = object.vertices[0].position;
  size.width = 2.0f * std::hypot(first[0] - size.centre[0], first[1] - size.centre[1]);
  size.height = 2.0f * std::fabs(first[2] - size.centre[2]);
  return size;
}

// Reports the front key's frame, the back key's frame and the key count, taking front and back as
// they stand. These are the true range only when the keys are in frame order; no keys gives
// {0,0,0}.
template <typename Key>
std::array<int, 3> sbKeyRange(const std::vector<Key>& keys) {
  if (keys.empty()) return {0, 0, 0};
  return {keys.front().frame, keys.back().frame, static_cast<int>(keys.size())};
}

// Half-angle form of an axis-angle rotation, in x, y, z, w order. The angle is in radians and the
// axis is used without normalising, so an angle of pi about (0,0,1) gives roughly (0,0,1,0).
std::array<float, 4> sbQuaternion(const SbRotationKey& key) {
  const float s = std::sin(key.angle / 2.0f);
  return {s * key.axis[0], s * key.axis[1], s * key.axis[2], std::cos(key.angle / 2.0f)};
}

// Packs the item count, capped at 3, into the low two bits, sets 0x04 when a trigger is present,
// and puts the trigger number, or else the portal number, from bit 3 up. Two items with trigger 5
// give 2 | 4 | 40 = 46; one item with portal 3 and no trigger gives 1 | 24 = 25.
int sbLinks(const SbAnimation& animation) {
  const int items = static_cast<int>(std::min<std::size_t>(animation.items.size(), 3));
  if (animation.trigger) return items | 0x04 | (animation.trigger << 3);
  return items | (animation.portal << 3);
}

// ---- Text form ----

class SbText {
 public:
  std::string out;

  // Separates words by a single space except at the start of the text or of a line, so no line
  // starts with a space.
  SbText& word(std::string_view text) {
    if (!out.empty() && out.back() != '\n') out += ' ';
    out += text;
    return *this;
  }
  SbText& number(int value) { return word(std::to_string(value)); }
  SbText& number(float value) {
    char buffer[32];
    // Nine significant digits are enough for a float to be read back as the same value.
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return word(buffer);
  }
  SbText& numbers(const float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) number(values[i]);
    return *this;
  }
  SbText& vector(const SbVector& v) { return numbers(v.data(), 3); }
  SbText& line() {
    out += '\n';
    return *this;
  }
};

// Writes the count 8 on the current line, then eight corner lines: the four x,y corners at zMin,
// then the same four at zMax.
void sbTextRegion(SbText& text, const SbRegion& region) {
  text.number(8).line();
  for (float z : {region.zMin, region.zMax})
    for (int corner = 0; corner < 4; ++corner)
      text.number(region.corners[corner * 2]).number(region.corners[corner * 2 + 1]).number(z).line();
}

// An empty list writes nothing, not even its keyword line.
void sbTextVectorKeys(SbText& text, std::string_view keyword, const std::vector<SbVectorKey>& keys) {
  if (keys.empty()) return;
  const auto range = sbKeyRange(keys);
  text.word(keyword).number(range[0]).number(range[1]).number(range[2]).line();
  for (const SbVectorKey& key : keys) text.number(key.frame).vector(key.value).line();
}

void sbTextScalarKeys(SbText& text, std::string_view keyword, const std::vector<SbScalarKey>& keys) {
  if (keys.empty()) return;
  const auto range = sbKeyRange(keys);
  text.word(keyword).number(range[0]).number(range[1]).number(range[2]).line();
  for (const SbScalarKey& key : keys) text.number(key.frame).number(key.value).line();
}

void sbTextAnimation(SbText& text, const SbAnimation& animation) {
  text.word("Animate").line();
  sbTextVectorKeys(text, "KeyPos", animation.positions);
  sbTextVectorKeys(text, "KeyScale", animation.scales);
  if (!animation.rotations.empty()) {
    const auto range = sbKeyRange(animation.rotations);
    text.word("KeyRotate").number(range[0]).number(range[1]).number(range[2]).line();
    for (const SbRotationKey& key : animation.rotations) text.number(key.frame).number(key.angle).vector(key.axis).line();
  }
  sbTextScalarKeys(text, "KeyVisibility", animation.visibility);

  // Property lines go into a separate buffer so that their count can be written before them.
  SbText properties;
  if (animation.playMode == 0) properties.word("Prop").word("Past").line();
  if (animation.playMode == 1) properties.word("Prop").word("Now").line();
  if (animation.playMode == 2) properties.word("Prop").word("Random").number(animation.randomValue).line();
  if (animation.bounce) properties.word("Prop").word("Bounce").number(animation.repeatValue).line();
  // Once is written only when Bounce is not, and only for a nonzero repeat value, because Bounce
  // already carries that value.
  if (!animation.bounce && animation.repeatValue) properties.word("Prop").word("Once").number(animation.repeatValue).line();
  if (animation.sound) properties.word("Prop").word("Sound").number(animation.sound).line();
  if (animation.key) properties.word("Prop").word("key").number(animation.key).line();
  if (animation.trigger) properties.word("Prop").word("trigger").number(animation.trigger).line();
  // A portal is written only when no trigger is set, the same choice sbLinks makes for the binary
  // link byte.
  if (!animation.trigger && animation.portal) properties.word("Prop").word("portal").number(animation.portal).line();
  for (const SbItem& item : animation.items)
    properties.word("Prop").word("Item").number(item.id).number(item.first).number(item.second).line();
  if (animation.npc) properties.word("Prop").word("Npc").line();
  if (animation.hide) properties.word("Prop").word("Hide").line();
  if (animation.followKey) properties.word("Prop").word("FollowKey").line();
  const auto count = std::count(properties.out.begin(), properties.out.end(), '\n');
  text.word("Properties").number(static_cast<int>(count)).line();
  text.out += properties.out;
}

void sbTextMaterial(SbText& text, const SbMaterial& material, bool extended, float version) {
  text.word("Material").word("Texture").word(material.texture);
  for (std::uint8_t component : material.key) text.number(static_cast<int>(component));
  // Frame count and interval appear only in texts of version 1.299 and above; the threshold sits
  // just below 1.3, so a float holding 1.3 still passes.
  if (version >= 1.299f) text.number(material.frames).number(material.interval);
  text.line();
  // For objects with extended options only, the five extended lines sit between the texture line
  // and the colour lines.
  if (extended) {
    text.word("Power").number(material.power).line();
    text.word("Option").number(material.floatOption).line();
    text.word("Opacity").number(material.opacity).number(material.blend).line();
    text.word("Option").number(material.secondFloatOption).line();
    text.word("Option").number(material.faceOption).line();
  }
  text.word("Ambient").vector(material.ambient).line();
  text.word("Diffuse").vector(material.diffuse).line();
  text.word("Specular").vector(material.specular).line();
}

void sbTextMesh(SbText& text, const SbObject& object, float version) {
  text.word("Materials").number(static_cast<int>(object.materials.size())).word("Extended");
  text.number(object.extendedOptions ? 1 : 0).line();
  for (const SbMaterial& material : object.materials) sbTextMaterial(text, material, object.extendedOptions, version);

  // Texts before version 1.0 carry only positions: no texture-coordinate, colour, scroll or
  // parameter fields, and no matrix line.
  const bool modern = version >= 1.0f;
  text.word("Vertices").number(static_cast<int>(object.vertices.size()));
  text.word(modern && object.texCoords ? "TexCoords" : "Positions");
  if (modern) {
    text.number(object.colours ? 1 : 0).number(object.scroll ? 1 : 0);
    // An object without a scroll writes 0 0.
    const std::array<float, 2> scroll = object.scroll.value_or(std::array<float, 2>{});
    text.number(scroll[0]).number(scroll[1]).number(object.parameter ? 1 : 0);
    if (object.parameter) text.number(*object.parameter);
  }
  text.line();
  if (modern && object.matrix) text.word("Matrix").numbers(object.matrix->data(), 12).line();
  for (const SbVertex& vertex : object.vertices) {
    text.vector(vertex.position);
    if (modern && object.texCoords) text.numbers(vertex.uv.data(), 2);
    if (modern && object.colours) text.vector(vertex.colour);
    text.line();
  }
  text.word("Faces").number(static_cast<int>(object.faces.size())).line();
  for (const SbFace& face : object.faces)
    text.word("Face").number(face.material).number(face.corners[0]).number(face.corners[1]).number(face.corners[2]).line();
}

void sbTextObject(SbText& text, const SbObject& object, float version) {
  text.word("BeginObject").word("Name").word(object.name).line();
  // A clone carries only its source index and a 12-float matrix in place of materials, vertices
  // and faces; its animation is still written after it.
  if (object.clone) {
    text.word("Clone").number(object.clone->source).numbers(object.clone->matrix.data(), 12).line();
  } else {
    sbTextMesh(text, object, version);
  }
  if (object.animation) sbTextAnimation(text, *object.animation);
  text.word("EndObject").line();
}

// The at-sign objects, written after every other object so that clone indices need no
// adjustment.
void sbTextSpecialObjects(SbText& text, const SbScene& scene) {
  // The scale object holds only vertex positions, with no materials or faces.
  if (!scene.scaleVertices.empty()) {
    SbObject scale;
    scale.name = "@Scale";
    for (const SbVector& position : scene.scaleVertices) scale.vertices.push_back({position, {}, {}});
    sbTextObject(text, scale, scene.textVersion);
  }
  if (!scene.shadowOutlines.empty()) {
    SbObject area;
    area.name = "@ShadowArea";
    area.materials.push_back(SbMaterial{});
    // Each outline is fanned into triangles from its first vertex, with indices offset by the
    // vertices already added. A four-point outline at base 0 gives faces (0,1,2) and (0,2,3); an
    // outline of fewer than three points adds its vertices but no faces.
    for (const std::vector<SbVector>& outline : scene.shadowOutlines) {
      const int base = static_cast<int>(area.vertices.size());
      for (const SbVector& position : outline) area.vertices.push_back({position, {}, {}});
      for (int i = 1; i + 1 < static_cast<int>(outline.size()); ++i) area.faces.push_back({0, {base, base + i, base + i + 1}});
    }
    sbTextObject(text, area, scene.textVersion);
  }
}

void sbTextTrigger(SbText& text, const SbTrigger& trigger) {
  text.word("BeginTrigger").word(trigger.name);
  sbTextRegion(text, trigger.region);
  SbText properties;
  static constexpr std::string_view kKindWords[] = {"Switch", "Jump", "Drop", "Sound", "Game", "Auto", "Talk", "Block"};
  // Kinds outside 0..7 are clamped only to choose the word, so kind 9 prints Block while its value
  // is still written.
  const std::string_view kind = kKindWords[std::clamp(trigger.kind, 0, 7)];
  properties.word("Prop").word(kind);
  // Jump writes its value as one J-prefixed word, Sound writes its wave name, Drop writes nothing
  // after the word, and every other kind writes its plain value.
  if (trigger.kind == 1) properties.word("J" + std::to_string(trigger.value));
  if (trigger.kind == 3) properties.word(trigger.wave);
  if (trigger.kind != 1 && trigger.kind != 2 && trigger.kind != 3) properties.number(trigger.value);
  properties.line();
  // A Sound trigger never gets a Level line, even when a level is set.
  if (trigger.level && trigger.kind != 3) properties.word("Prop").word("Level").number(*trigger.level).line();
  for (const std::string& name : trigger.objectNames) properties.word("Prop").word("Object").word(name).line();
  const auto count = std::count(properties.out.begin(), properties.out.end(), '\n');
  text.word("Properties").number(static_cast<int>(count)).line();
  text.out += properties.out;
}

// ---- Binary form ----

void sbRegion(BinaryWriter& out, const SbRegion& region) {
  // Eight floats of x,y corner pairs, then zMin and zMax, for 40 bytes in all.
  for (float value : region.corners) out.f32(value);
  out.f32(region.zMin).f32(region.zMax);
}

void sbVector(BinaryWriter& out, const SbVector& v) { out.f32(v[0]).f32(v[1]).f32(v[2]); }

void sbVectorKeys(BinaryWriter& out, const std::vector<SbVectorKey>& keys) {
  // Each key is an int32 frame followed by three floats, 16 bytes.
  for (const SbVectorKey& key : keys) sbVector(out.i32(key.frame), key.value);
}

void sbScalarKeys(BinaryWriter& out, const std::vector<SbScalarKey>& keys) {
  for (const SbScalarKey& key : keys) out.i32(key.frame).f32(key.value);
}

template <typename Key>
void sbKeyHeader(BinaryWriter& out, const std::vector<Key>& keys) {
  for (int value : sbKeyRange(keys)) out.i32(value);
}

void sbAnimation(BinaryWriter& out, const SbAnimation& animation) {
  // first and last span the earliest front frame and the latest back frame over all four key
  // lists; with no keys at all they stay 9999 and 0.
  int first = 9999, last = 0;
  auto widen = [&](auto const& keys) {
    if (keys.empty()) return;
    first = std::min(first, keys.front().frame);
    last = std::max(last, keys.back().frame);
  };
  widen(animation.positions);
  widen(animation.rotations);
  widen(animation.scales);
  widen(animation.visibility);
  // Play mode fills the low four bits and the sound number is shifted to bit 5 and up in the same
  // byte, so only the sound's low three bits survive the cast.
  out.u8(static_cast<std::uint8_t>((animation.playMode & 0x0F) | (animation.sound << 5)));
  out.u8(animation.bounce ? 1 : 0);
  out.u16(static_cast<std::uint16_t>(animation.randomValue)).u16(static_cast<std::uint16_t>(animation.repeatValue));
  out.u8(static_cast<std::uint8_t>(animation.key)).u8(static_cast<std::uint8_t>(sbLinks(animation)));
  out.u32(0).u16(static_cast<std::uint16_t>(first)).u16(static_cast<std::uint16_t>(last));
  // Range headers go in position, rotation, scale, visibility order, while the key data below
  // follow position, scale, rotation, visibility.
  sbKeyHeader(out, animation.positions);
  sbKeyHeader(out, animation.rotations);
  sbKeyHeader(out, animation.scales);
  sbKeyHeader(out, animation.visibility);
  // At most three items of four bytes each, the same cap sbLinks puts into the link byte.
  for (std::size_t i = 0; i < animation.items.size() && i < 3; ++i) {
    const SbItem& item = animation.items[i];
    out.u16(static_cast<std::uint16_t>(item.id)).u8(static_cast<std::uint8_t>(item.first));
    out.u8(static_cast<std::uint8_t>(item.second));
  }
  sbVectorKeys(out, animation.positions);
  sbVectorKeys(out, animation.scales);
  for (const SbRotationKey& key : animation.rotations) {
    out.i32(key.frame);
    // Rotations are stored as a frame plus a quaternion, 20 bytes per key, rather than the angle
    // and axis the text form uses.
    for (float value : sbQuaternion(key)) out.f32(value);
  }
  sbScalarKeys(out, animation.visibility);
}

// The extended-options flag is the object's, kept in its first material.
void sbMaterial(BinaryWriter& out, const SbMaterial& material, int extendedFlag, const SbBillboardSize* billboard) {
  // A 16-byte texture name, the three key bytes and a zero pad byte.
  out.fixedText(material.texture, 16).u8(material.key[0]).u8(material.key[1]).u8(material.key[2]).u8(0);
  // Only the first material carries the object's extended flag; every other material gets 0.
  out.u8(static_cast<std::uint8_t>(extendedFlag)).u8(static_cast<std::uint8_t>(material.frames));
  out.u8(static_cast<std::uint8_t>(material.interval)).u8(0);
  out.f32(material.power).f32(material.floatOption).f32(material.opacity).i32(material.blend);
  out.f32(material.secondFloatOption).u16(static_cast<std::uint16_t>(material.faceOption)).u16(0);
  // For a billboard, the ambient and diffuse slots hold width, height, the ambient's third
  // component and the centre instead.
  if (billboard) {
    out.f32(billboard->width).f32(billboard->height).f32(material.ambient[2]);
    sbVector(out, billboard->centre);
  } else {
    sbVector(out, material.ambient);
    sbVector(out, material.diffuse);
  }
  sbVector(out, material.specular);
  out.u32(0);
}

std::uint8_t sbColourByte(float value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value * 255.0f), 0L, 255L));
}

// Stores texture coordinates in 1/256 units, so 1.5 becomes 384; no clamping is applied.
std::int16_t sbTexCoord(float value) { return static_cast<std::int16_t>(std::lround(value * 256.0f)); }

// Lays out one object: a 16-byte name, kind, object flags, mesh flags, scroll, parameter, material
// count and animation flag, then the materials, then the clone matrix or the mesh data, then the
// animation.
BinaryWriter sbObjectBlock(const SbObject& object) {
  BinaryWriter out;
  const std::array<float, 2> scroll = object.scroll.value_or(std::array<float, 2>{});
  out.fixedText(object.name, 16).u8(static_cast<std::uint8_t>(sbKind(object)));
  out.u8(static_cast<std::uint8_t>(sbObjectFlags(object))).u16(static_cast<std::uint16_t>(sbMeshFlags(object)));
  out.f32(scroll[0]).f32(scroll[1]).f32(object.parameter.value_or(0.0f)).u32(0);
  out.i32(static_cast<std::int32_t>(object.materials.size())).u32(0).i32(object.animation ? 1 : 0);
  // Computed for every object, but passed only to the first material of a billboard.
  const SbBillboardSize billboard = sbBillboardSize(object);
  for (std::size_t i = 0; i < object.materials.size(); ++i)
    sbMaterial(out, object.materials[i], i == 0 && object.extendedOptions ? 1 : 0,
               i == 0 && sbBillboard(object) ? &billboard : nullptr);
  if (object.clone) {
    for (float value : object.clone->matrix) out.f32(value);
  } else {
    if (object.matrix)
      for (float value : *object.matrix) out.f32(value);
    if (sbBillboard(object)) {
      // A billboard writes 20 zero bytes where the counts, faces and vertices would go, since its
      // size lives in its first material.
      out.bytes(std::string(20, '\0'));
    } else {
      out.u16(static_cast<std::uint16_t>(object.vertices.size())).u16(static_cast<std::uint16_t>(object.faces.size()));
      for (const SbFace& face : object.faces) {
        out.u16(static_cast<std::uint16_t>(face.material));
        for (int corner : face.corners) out.u16(static_cast<std::uint16_t>(corner));
      }
      for (const SbVertex& vertex : object.vertices) {
        sbVector(out, vertex.position);
        if (object.colours)
          out.u8(sbColourByte(vertex.colour[2])).u8(sbColourByte(vertex.colour[1])).u8(sbColourByte(vertex.colour[0])).u8(0);
        if (object.texCoords)
          out.u16(static_cast<std::uint16_t>(sbTexCoord(vertex.uv[0]))).u16(static_cast<std::uint16_t>(sbTexCoord(vertex.uv[1])));
      }
    }
  }
  if (object.animation) sbAnimation(out, *object.animation);
  return out;
}

void sbCameraBlock(BinaryWriter& out, const SbCamera& camera) {
  out.fixedText(camera.name, 16);
  sbVector(out, camera.position);
  sbVector(out, camera.target);
  // Near and far planes are fixed at 10 and 12500, as in the text form; the initial roll comes
  // from the first roll key, or 0 when there is none.
  out.f32(camera.fieldOfView).f32(camera.rolls.empty() ? 0.0f : camera.rolls.front().value).f32(10.0f).f32(12500.0f);
  out.i32(static_cast<std::int32_t>(camera.positions.size()));
  // Range headers run positions, fields of view, rolls, targets, while the key data below run
  // positions, targets, fields of view, rolls.
  sbKeyHeader(out, camera.positions);
  sbKeyHeader(out, camera.fieldOfViews);
  sbKeyHeader(out, camera.rolls);
  sbKeyHeader(out, camera.targets);
  sbVectorKeys(out, camera.positions);
  sbVectorKeys(out, camera.targets);
  sbScalarKeys(out, camera.fieldOfViews);
  sbScalarKeys(out, camera.rolls);
}

// One binary section: count becomes its table entry's element count, header is filled only by the
// morph and shadow sections, and data holds the records.
struct SbSection {
  int count = 0;
  BinaryWriter header;
  BinaryWriter data;
};

std::string_view sbBytes(const BinaryWriter& writer) {
  return {reinterpret_cast<const char*>(writer.data().data()), writer.size()};
}

}  // namespace

std::string sbTextScene(const SbScene& scene) {
  SbText text;
  text.out = "# Scene written by the scene writer\n";
  text.word("BeginVersion").number(scene.textVersion).line();
  for (const SbObject& object : scene.objects) sbTextObject(text, object, scene.textVersion);
  sbTextSpecialObjects(text, scene);
  for (const SbDummy& dummy : scene.dummies) {
    // Dummy names are prefixed with an asterisk in the text form.
    text.word("BeginDummy").word("*" + dummy.name).line().vector(dummy.position).vector(dummy.direction).line();
    if (dummy.animation) sbTextAnimation(text, *dummy.animation);
  }
  for (const SbCamera& camera : scene.cameras) {
    text.word("BeginCamera").word(camera.name).line();
    text.vector(camera.position).vector(camera.target).number(camera.fieldOfView).number(10.0f).number(12500.0f).line();
    sbTextVectorKeys(text, "KeyPos", camera.positions);
    sbTextScalarKeys(text, "KeyFov", camera.fieldOfViews);
    sbTextScalarKeys(text, "KeyRoll", camera.rolls);
    sbTextVectorKeys(text, "KeyTarget", camera.targets);
    text.word("EndCamera").line();
  }
  for (const SbLight& light : scene.lights) {
    text.word("BeginLight").word(light.name).line().number(light.type).vector(light.position).vector(light.direction).line();
    text.vector(light.colour).number(light.intensity).number(light.range).number(light.innerCone).number(light.outerCone).line();
  }
  if (!scene.points.empty()) {
    text.word("BeginPoint").number(static_cast<int>(scene.points.size())).line();
    for (const SbPoint& point : scene.points)
      text.word("Point" + std::to_string(point.id)).vector(point.position).vector(point.direction).line();
  }
  for (const SbArea& area : scene.areas) {
    text.word("BeginAnimateExtend").word(area.name);
    sbTextRegion(text, area.region);
    text.word("Properties").number(3).line();
    // Kind 2 is written as GRASS_SWING and every other kind as LEAF_FALL.
    text.word("Prop").word(area.kind == 2 ? "GRASS_SWING" : "LEAF_FALL").line();
    text.word("Prop").word("Count").number(area.count).line();
    text.word("Prop").word("Object").word(area.objectName).line();
  }
  for (const SbTrigger& trigger : scene.triggers) sbTextTrigger(text, trigger);
  for (const SbPortal& portal : scene.portals) {
    text.word("BeginPortal").word(portal.name).number(portal.target);
    sbTextRegion(text, portal.region);
  }
  for (const SbMorph& morph : scene.morphs) {
    text.word("BeginMorphdata").number(morph.id).number(morph.frames).number(morph.vertexCount).number(morph.interval);
    // The texture-coordinate flag appears only in texts of version 2.099 and above.
    if (scene.textVersion >= 2.099f) text.number(morph.texCoords ? 1 : 0);
    text.line();
    const std::size_t perVertex = morph.texCoords ? 5 : 3;
    // Frames are numbered from 1, and data holds frames-1 frames of vertexCount rows of 3 or 5
    // floats. With 3 frames, 2 vertices and no texture coordinates, Frame1 rows start at floats 0
    // and 3 and Frame2 rows at 6 and 9. Rows past the end of data are skipped.
    for (int frame = 1; frame < morph.frames; ++frame) {
      text.word("Frame" + std::to_string(frame)).line();
      for (int vertex = 0; vertex < morph.vertexCount; ++vertex) {
        const std::size_t at = (static_cast<std::size_t>(frame - 1) * morph.vertexCount + vertex) * perVertex;
        if (at + perVertex <= morph.data.size()) text.numbers(morph.data.data() + at, perVertex).line();
      }
    }
  }
  if (scene.start) text.word("BeginPeople").line().vector(*scene.start).line();
  return text.out;
}

std::vector<std::uint8_t> sbBinaryScene(const SbScene& scene) {
  // Sections are indexed in file order: points, portals, triggers, start and scale, dummies,
  // objects, cameras, lights, morphs, animated areas, shadow outlines.
  SbSection sections[11];

  sections[0].count = static_cast<int>(scene.points.size());
  for (const SbPoint& point : scene.points) {
    // Each point is an int32 id, a position and a direction, 28 bytes.
    sbVector(sections[0].data.i32(point.id), point.position);
    sbVector(sections[0].data, point.direction);
  }

  sections[1].count = static_cast<int>(scene.portals.size());
  for (const SbPortal& portal : scene.portals) {
    sections[1].data.fixedText(portal.name, 16).u16(static_cast<std::uint16_t>(portal.target)).u16(0);
    sbRegion(sections[1].data, portal.region);
  }

  sections[2].count = static_cast<int>(scene.triggers.size());
  // Trigger object names, 12 bytes each, are collected separately and appended after all trigger
  // records, so each record gives only how many names it owns.
  BinaryWriter triggerNames;
  for (const SbTrigger& trigger : scene.triggers) {
    BinaryWriter& out = sections[2].data;
    out.fixedText(trigger.name, 16).u16(static_cast<std::uint16_t>(trigger.kind));
    out.u16(static_cast<std::uint16_t>(trigger.objectNames.size())).u32(0).u32(0);
    if (trigger.kind == 3) {
      // A Sound trigger's wave name, cut to 15 characters, fills a 16-byte field in place of the
      // value, the level and the two zero words.
      out.fixedText(trigger.wave.substr(0, 15), 16);
    } else {
      // For kind 7 the low byte is copied into bits 8 to 15, replacing what was there: 0x0012
      // becomes 0x1212, and 0x3412 also becomes 0x1212.
      const int value = trigger.kind == 7 ? (trigger.value & ~0xFF00) | ((trigger.value & 0xFF) << 8) : trigger.value;
      out.i32(value).i32(trigger.level.value_or(0)).u32(0).u32(0);
    }
    sbRegion(out, trigger.region);
    for (const std::string& name : trigger.objectNames) triggerNames.fixedText(name, 12);
  }
  sections[2].data.bytes(sbBytes(triggerNames));

  // The start position is always written, as zeros when absent, but this section's count stays 0.
  // With scale vertices (0,0,5) and (4,3,1), the four floats are minX 0, maxY 3, the first
  // vertex's z 5 and width 4.
  sbVector(sections[3].data, scene.start.value_or(SbVector{}));
  if (!scene.scaleVertices.empty()) {
    float minX = scene.scaleVertices[0][0], maxX = minX, maxY = scene.scaleVertices[0][1];
    for (const SbVector& v : scene.scaleVertices) {
      minX = std::min(minX, v[0]);
      maxX = std::max(maxX, v[0]);
      maxY = std::max(maxY, v[1]);
    }
    sections[3].data.f32(minX).f32(maxY).f32(scene.scaleVertices[0][2]).f32(maxX - minX);
  }

  sections[4].count = static_cast<int>(scene.dummies.size());
  BinaryWriter dummyAnimations;
  for (const SbDummy& dummy : scene.dummies) {
    BinaryWriter& out = sections[4].data;
    const SbAnimation none;
    const SbAnimation& animation = dummy.animation ? *dummy.animation : none;
    // Follow-key and hide flags come from the dummy's animation, or from a default-constructed
    // SbAnimation when it has none; an NPC is written as 0 and any other dummy as 1.
    const int flags = (animation.followKey ? 0x0001 : 0) | (animation.hide ? 0x8000 : 0);
    out.fixedText(dummy.name, 8).u32(0).u32(0).u16(animation.npc ? 0 : 1).u16(0).i32(flags);
    sbVector(out, dummy.position);
    sbVector(out, dummy.direction);
    out.i32(dummy.animation ? 1 : 0);
    // Animations are gathered separately and appended after all dummy records, in dummy order, one
    // for each dummy whose flag is 1.
    if (dummy.animation) sbAnimation(dummyAnimations, *dummy.animation);
  }
  sections[4].data.bytes(sbBytes(dummyAnimations));

  sections[5].count = static_cast<int>(scene.objects.size());
  BinaryWriter blocks;
  for (const SbObject& object : scene.objects) {
    const BinaryWriter block = sbObjectBlock(object);
    // All block sizes come first and then all blocks, so a block starts at the sum of the sizes
    // before it.
    sections[5].data.i32(static_cast<std::int32_t>(block.size()));
    blocks.bytes(sbBytes(block));
  }
  sections[5].data.bytes(sbBytes(blocks));

  sections[6].count = static_cast<int>(scene.cameras.size());
  for (const SbCamera& camera : scene.cameras) sbCameraBlock(sections[6].data, camera);

  sections[7].count = static_cast<int>(scene.lights.size());
  for (const SbLight& light : scene.lights) {
    BinaryWriter& out = sections[7].data;
    out.fixedText(light.name, 16).i32(light.type);
    sbVector(out, light.position);
    sbVector(out, light.direction);
    sbVector(out, light.colour);
    out.f32(light.intensity).f32(light.range).f32(light.innerCone).f32(light.outerCone);
  }

  sections[8].count = static_cast<int>(scene.morphs.size());
  for (const SbMorph& morph : scene.morphs) {
    sections[8].header.i32(morph.id).i32(morph.frames).i32(morph.vertexCount).i32(morph.interval);
    // The texture-coordinate field appears only from binary version 513 on.
    if (scene.binaryVersion >= 513) sections[8].header.i32(morph.texCoords ? 1 : 0);
    sections[8].header.u32(0);
    const std::size_t frameFloats = static_cast<std::size_t>(morph.vertexCount) * (morph.texCoords ? 5 : 3);
    // One all-zero frame goes ahead of the given data, so the binary frames start with a zero
    // frame 0 before the frames the text form numbers from 1.
    for (std::size_t i = 0; i < frameFloats; ++i) sections[8].data.f32(0.0f);
    for (float value : morph.data) sections[8].data.f32(value);
  }

  sections[9].count = static_cast<int>(scene.areas.size());
  for (const SbArea& area : scene.areas) {
    sections[9].data.fixedText(area.name, 16).i32(area.kind).i32(area.count).i32(0).fixedText(area.objectName, 16);
    sbRegion(sections[9].data, area.region);
  }

  sections[10].count = static_cast<int>(scene.shadowOutlines.size());
  for (const std::vector<SbVector>& outline : scene.shadowOutlines) {
    // Each outline's header gives its vertex count and a zero word, while its vertices go into
    // data.
    sections[10].header.i32(static_cast<std::int32_t>(outline.size())).u32(0);
    for (const SbVector& vertex : outline) sbVector(sections[10].data, vertex);
  }

  BinaryWriter file;
  // The file header is a 16-byte name, the binary version and the section count 11, followed by
  // one 16-byte table entry per section.
  file.fixedText("SB scene writer", 16).u16(static_cast<std::uint16_t>(scene.binaryVersion)).u16(11);
  for (const SbSection& section : sections) {
    // Only the morph section reports header bytes; the chain headers travel without a size.
    const std::size_t headerBytes = &section == &sections[8] ? section.header.size() : 0;
    // Each entry holds a zero, the element count, a zero word, the header byte count and the data
    // byte count.
    file.u16(0).u16(static_cast<std::uint16_t>(section.count)).u32(0);
    file.u32(static_cast<std::uint32_t>(headerBytes)).u32(static_cast<std::uint32_t>(section.data.size()));
  }
  // Section bytes follow the table in section order with no stored offsets, so each section's
  // position follows from the sizes before it.
  for (const SbSection& section : sections) file.bytes(sbBytes(section.header)).bytes(sbBytes(section.data));
  return file.data();
}

}  // namespace formats
