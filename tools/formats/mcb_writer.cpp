#include "tools/formats/mcb_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/formats/binary_writer.h"

namespace formats {

namespace {

constexpr std::uint32_t kMcbDummyBit = 0x80;

std::uint16_t packedValue(float value, float scale) {
  const long rounded = std::lround(value * scale);
  return static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(rounded, -32768L, 32767L)));
}

void writeFloats(BinaryWriter& out, const float* values, int count) {
  for (int i = 0; i < count; ++i) out.f32(values[i]);
}

void writeMaterial(BinaryWriter& out, const McbMaterial& material) {
  out.fixedText(material.texture, 16);
  out.u8(material.key[0]).u8(material.key[1]).u8(material.key[2]).u8(material.keyHigh);
  out.u8(material.colourValues ? 1 : 0).u8(static_cast<std::uint8_t>(material.textureFrames));
  out.u8(material.keptByte).u8(0);
  out.f32(material.power).f32(material.second).f32(material.alpha).i32(material.blendKind);
  out.f32(material.emissiveGrey).u16(static_cast<std::uint16_t>(material.faceValue)).u16(0);
  writeFloats(out, material.ambient, 3);
  writeFloats(out, material.diffuse, 3);
  writeFloats(out, material.specular, 3);
  out.i32(-1);  // the handle the reader fills in
}

void writeFaces(BinaryWriter& out, const std::vector<McbFace>& faces, const std::vector<McbMaterial>& materials) {
  for (const McbFace& face : faces) {
    const bool known = face.material >= 0 && face.material < static_cast<int>(materials.size());
    const std::int16_t option = known ? materials[static_cast<std::size_t>(face.material)].faceValue : 0;
    out.u16(1).u8(static_cast<std::uint8_t>(face.material)).u8(static_cast<std::uint8_t>(option));
    for (int corner : face.corners) out.u16(static_cast<std::uint16_t>(corner));
  }
}

void writeRigidVertex(BinaryWriter& out, const McbVertex& vertex, bool prelit, const McbPacking& packing) {
  if (!packing.rigid) {
    writeFloats(out, vertex.position, 3);
    writeFloats(out, vertex.normal, 3);
    writeFloats(out, vertex.uv, 2);
    return;
  }
  for (float value : vertex.position) out.u16(packedValue(value, packing.positionDivisor));
  for (float value : vertex.normal) out.u16(packedValue(value, prelit ? 255.0f : packing.textureDivisor));
  for (float value : vertex.uv) out.u16(packedValue(value, packing.textureDivisor));
}

void writeFrame(BinaryWriter& out, const McbMatrix& frame, const McbPacking& packing) {
  if (!packing.rigid) {
    writeFloats(out, frame.data(), 12);
    return;
  }
  for (int i = 0; i < 9; ++i) out.u16(packedValue(frame[static_cast<std::size_t>(i)], 512.0f));
  for (int i = 9; i < 12; ++i) out.u16(packedValue(frame[static_cast<std::size_t>(i)], packing.frameDivisor));
}

void writeMorphAttributes(BinaryWriter& out, const McbMorphPart& part, const McbPacking& packing) {
  for (const McbVertex& vertex : part.vertices) {
    if (!packing.morph) {
      writeFloats(out, vertex.normal, 3);
      writeFloats(out, vertex.uv, 2);
      continue;
    }
    if (part.keyNormalDivisor == 0)
      for (float value : vertex.normal) out.u16(packedValue(value, 255.0f));
    for (float value : vertex.uv) out.u16(packedValue(value, packing.textureDivisor));
  }
}

void writeKey(BinaryWriter& out, const std::vector<McbKeyVertex>& key, std::int32_t normalDivisor,
              const McbPacking& packing) {
  for (const McbKeyVertex& vertex : key) {
    if (!packing.morph) {
      writeFloats(out, vertex.position, 3);
      writeFloats(out, vertex.normal, 3);
      continue;
    }
    for (float value : vertex.position) out.u16(packedValue(value, packing.keyDivisor));
    if (normalDivisor == 0) continue;
    std::uint8_t signs = 0;
    for (int axis = 0; axis < 3; ++axis) {
      const float value = vertex.normal[axis];
      const long magnitude = std::lround(std::fabs(value) * static_cast<float>(normalDivisor));
      out.u8(static_cast<std::uint8_t>(std::clamp(magnitude, 0L, 255L)));
      if (value < 0.0f) signs = static_cast<std::uint8_t>(signs | (1u << axis));
    }
    out.u8(signs);
  }
}

std::size_t materialCount(const McbModel& model) {
  std::size_t count = 0;
  for (const McbRigidPart& part : model.rigid) count += part.materials.size();
  for (const McbMorphPart& part : model.morph) count += part.materials.size();
  return count;
}

std::size_t scrollCount(const McbModel& model) {
  std::size_t count = 0;
  for (const McbRigidPart& part : model.rigid) count += part.scroll ? 1 : 0;
  for (const McbMorphPart& part : model.morph) count += part.scroll ? 1 : 0;
  return count;
}

void writePartHeader(BinaryWriter& out, const std::string& name, int kind, std::size_t index, std::size_t materials,
                     bool prelit) {
  out.fixedText(name, 16).i32(kind).i32(static_cast<std::int32_t>(index)).i32(static_cast<std::int32_t>(materials));
  out.i32(0).i32(0).i32(prelit ? 1 : 0);
}

}  // namespace

std::vector<std::uint8_t> mcbBinary(const McbModel& model, const McbPacking& packing, McbLayout* layout) {
  McbLayout where;
  const std::size_t parts = model.rigid.size() + model.morph.size();
  const std::size_t scrolls = scrollCount(model);
  BinaryWriter out;
  out.fixedText("", 24).fixedText(model.name, 14);
  out.u8(static_cast<std::uint8_t>((packing.rigid ? 1 : 0) | (packing.morph ? 2 : 0))).u8(0);
  out.u16(static_cast<std::uint16_t>(packing.positionDivisor)).u16(static_cast<std::uint16_t>(packing.frameDivisor));
  out.u16(0).u16(static_cast<std::uint16_t>(packing.textureDivisor));
  out.u16(static_cast<std::uint16_t>(packing.keyDivisor)).u16(static_cast<std::uint16_t>(packing.keptValue));
  for (std::size_t count : {model.actions.size(), model.rigid.size(), model.morph.size(),
                            static_cast<std::size_t>(model.frames), scrolls})
    out.u16(static_cast<std::uint16_t>(count));
  out.u8(packing.uvAloneWithKeyNormals ? 2 : 0).u8(0);
  const std::size_t a = mcb_header::kSize;
  const std::size_t b = a + 24 * model.actions.size();
  const std::size_t c = b + 12 * static_cast<std::size_t>(std::max(model.frames, 0));
  const std::size_t d = c + 12 * scrolls;
  const std::size_t e = d + 40 * parts + 88 * materialCount(model);
  for (std::size_t offset : {a, b, c, d, e}) out.u32(static_cast<std::uint32_t>(offset));
  out.u32(0);

  where.actions = out.size();
  for (const McbAction& action : model.actions)
    out.i32(action.last - action.first + 1).i32(action.first).i32(action.last).i32(action.third)
        .i32(action.loopFirst).i32(action.loopLast);
  where.rootMovement = out.size();
  for (const auto& step : model.rootMovement) writeFloats(out, step.data(), 3);
  where.scrolls = out.size();
  for (std::size_t i = 0; i < model.rigid.size(); ++i)
    if (const auto& scroll = model.rigid[i].scroll) out.u16(0).u16(static_cast<std::uint16_t>(i)).f32((*scroll)[0]).f32((*scroll)[1]);
  for (std::size_t i = 0; i < model.morph.size(); ++i)
    if (const auto& scroll = model.morph[i].scroll) out.u16(1).u16(static_cast<std::uint16_t>(i)).f32((*scroll)[0]).f32((*scroll)[1]);

  where.partHeaders = out.size();
  for (std::size_t i = 0; i < model.rigid.size(); ++i)
    writePartHeader(out, model.rigid[i].name, 0, i, model.rigid[i].materials.size(), model.rigid[i].prelit);
  for (std::size_t i = 0; i < model.morph.size(); ++i)
    writePartHeader(out, model.morph[i].name, 1, i, model.morph[i].materials.size(), model.morph[i].prelit);
  where.materials = out.size();
  for (const McbRigidPart& part : model.rigid)
    for (const McbMaterial& material : part.materials) writeMaterial(out, material);
  for (const McbMorphPart& part : model.morph)
    for (const McbMaterial& material : part.materials) writeMaterial(out, material);

  where.rigidParts = out.size();
  for (const McbRigidPart& part : model.rigid) {
    out.fixedText(part.name, 16).i32(static_cast<std::int32_t>(part.vertices.size()));
    writeFloats(out, part.pivot, 3);
    out.i32(static_cast<std::int32_t>(part.faces.size())).u32(part.flags | (part.dummy ? kMcbDummyBit : 0)).u32(0);
  }
  for (const McbRigidPart& part : model.rigid) {
    if (part.dummy || (part.flags & kMcbDummyBit)) continue;
    where.rigidGeometry.push_back(out.size());
    for (const McbVertex& vertex : part.vertices) writeRigidVertex(out, vertex, part.prelit, packing);
    writeFaces(out, part.faces, part.materials);
  }
  where.rigidFrames = out.size();
  for (const McbRigidPart& part : model.rigid)
    for (const McbMatrix& frame : part.frames) writeFrame(out, frame, packing);

  where.morphParts = out.size();
  for (const McbMorphPart& part : model.morph) {
    out.fixedText(part.name, 16).i32(static_cast<std::int32_t>(part.vertices.size()));
    out.i32(static_cast<std::int32_t>(part.keys.size())).i32(static_cast<std::int32_t>(part.faces.size()));
    out.i32(1).i32(part.keyNormalDivisor).u32(0).u32(0);
  }
  for (const McbMorphPart& part : model.morph) {
    where.morphGeometry.push_back(out.size());
    writeMorphAttributes(out, part, packing);
    writeFaces(out, part.faces, part.materials);
  }
  where.frameWeights = out.size();
  for (const McbMorphPart& part : model.morph) writeFloats(out, part.frameWeights.data(), static_cast<int>(part.frameWeights.size()));
  where.keys = out.size();
  for (const McbMorphPart& part : model.morph)
    for (const auto& key : part.keys) writeKey(out, key, part.keyNormalDivisor, packing);
  where.end = out.size();
  if (layout) *layout = where;
  return out.data();
}

// ---- Text form ----

namespace {

class TextOut {
 public:
  TextOut& word(const std::string& text) {
    separate();
    text_ += text;
    return *this;
  }
  TextOut& number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    return word(buffer);
  }
  TextOut& numbers(const float* values, int count) {
    for (int i = 0; i < count; ++i) number(values[i]);
    return *this;
  }
  TextOut& line() {
    text_ += '\n';
    return *this;
  }
  std::string take() { return std::move(text_); }

 private:
  void separate() {
    if (!text_.empty() && text_.back() != '\n') text_ += ' ';
  }
  std::string text_;
};

void writeTextMaterial(TextOut& out, const McbMaterial& material, int number) {
  out.word("Material").number(number).word(material.texture.empty() ? "NULL" : material.texture);
  out.number(material.key[0]).number(material.key[1]).number(material.key[2]);
  out.number(material.textureFrames).number(material.keptByte).line();
  if (material.colourValues) {
    out.word("Power").number(material.power).word("Second").number(material.second);
    out.word("Alpha").number(material.alpha).word("Blend").number(material.blendKind);
    out.word("Emissive").number(material.emissiveGrey).word("Value").number(material.faceValue).line();
  }
  out.word("Ambient").numbers(material.ambient, 3).line();
  out.word("Diffuse").numbers(material.diffuse, 3).line();
  out.word("Specular").numbers(material.specular, 3).line();
}

// The object block after its keyword line: materials, vertices and faces.
void writeTextGeometry(TextOut& out, const std::vector<McbMaterial>& materials, const std::vector<McbVertex>& vertices,
                       const std::vector<McbFace>& faces, bool prelit, const std::optional<McbScroll>& scroll) {
  const bool colourValues = std::any_of(materials.begin(), materials.end(),
                                        [](const McbMaterial& material) { return material.colourValues; });
  out.word("Materials").number(static_cast<double>(materials.size())).word("ColourValues").number(colourValues ? 1 : 0).line();
  for (std::size_t i = 0; i < materials.size(); ++i) {
    McbMaterial material = materials[i];
    material.colourValues = colourValues;
    writeTextMaterial(out, material, static_cast<int>(i));
  }
  out.word("Vertices").number(static_cast<double>(vertices.size())).word("Textured").number(prelit ? 1 : 0);
  out.number(scroll ? 1 : 0);
  if (scroll) out.numbers(scroll->data(), 2);
  out.line();
  for (const McbVertex& vertex : vertices) {
    out.numbers(vertex.position, 3).numbers(vertex.uv, 2);
    if (prelit) out.numbers(vertex.normal, 3);
    out.line();
  }
  out.word("Faces").number(static_cast<double>(faces.size())).line();
  for (const McbFace& face : faces) {
    out.number(face.material);
    for (int corner : face.corners) out.number(corner);
    out.line();
  }
}

}  // namespace

std::string mcbText(const McbModel& model) {
  TextOut out;
  out.word("# creature model").line();
  out.word("BeginBase").number(model.frames).word(model.name).number(1).word("none").number(1.0).line();
  int number = 1;
  for (const McbRigidPart& part : model.rigid) {
    const bool dummy = part.dummy || (part.flags & kMcbDummyBit);
    out.word("BeginObject").number(number++).word(part.name).word(dummy ? "Dummy" : "Rigid").line();
    if (!dummy) writeTextGeometry(out, part.materials, part.vertices, part.faces, part.prelit, part.scroll);
  }
  for (const McbMorphPart& part : model.morph) {
    out.word("BeginObject").number(number++).word(part.name).word("Morph").line();
    std::vector<McbVertex> mesh = part.vertices;
    if (!part.keys.empty())
      for (std::size_t v = 0; v < mesh.size() && v < part.keys[0].size(); ++v)
        std::copy(part.keys[0][v].position, part.keys[0][v].position + 3, mesh[v].position);
    writeTextGeometry(out, part.materials, mesh, part.faces, part.prelit, part.scroll);
  }
  const std::size_t parts = model.rigid.size() + model.morph.size();
  out.word("BeginRelationship").number(static_cast<double>(parts)).line();
  for (const McbRigidPart& part : model.rigid) out.number(part.parent);
  for (const McbMorphPart& part : model.morph) out.number(part.parent);
  out.line();
  out.word("BeginPose").number(static_cast<double>(model.actions.size())).line();
  for (const McbAction& action : model.actions)
    out.number(action.first).number(action.last).number(action.third).number(action.loopFirst).number(action.loopLast).line();
  out.word("BeginMove").line();
  for (std::size_t frame = 0; frame < model.rootMovement.size(); ++frame)
    out.number(static_cast<double>(frame)).numbers(model.rootMovement[frame].data(), 3).line();
  number = 1;
  for (const McbRigidPart& part : model.rigid) {
    const bool dummy = part.dummy || (part.flags & kMcbDummyBit);
    out.word("BeginFrame").number(number++).numbers(part.pivot, 3);
    out.number(part.flags & ~kMcbDummyBit).number(dummy ? 1 : 0).line();
    for (const McbMatrix& frame : part.frames) out.numbers(frame.data(), 12).line();
  }
  for (const McbMorphPart& part : model.morph) {
    out.word("BeginMorphdata").number(number++).number(static_cast<double>(part.keys.size()));
    out.word("FrameWeight").numbers(part.frameWeights.data(), static_cast<int>(part.frameWeights.size()));
    out.number(static_cast<double>(part.vertices.size())).word("Plain").line();
    for (std::size_t k = 1; k < part.keys.size(); ++k)
      for (const McbKeyVertex& vertex : part.keys[k]) out.numbers(vertex.position, 3).line();
  }
  out.word("EndModel").line();
  return out.take();
}

}  // namespace formats
