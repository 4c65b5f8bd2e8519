/*
 * Parses a binary model file into a McbDescription in one forward pass. McbBinaryReader reads the
 * fixed header and checks its counts, offsets and divisors. It then reads the blocks in file
 * order: actions, root movement, texture scrolls, part headers with materials, rigid parts with
 * frame matrices, morph parts with frame weights, and morph keys. Block sizes are differences of
 * consecutive header offsets, and every count is tested against the bytes left before a vector is
 * sized by it. Face material numbers are made absolute through parts_, filled while the part
 * headers are read; last, each morph part's first key fills its mesh.
 */
#include "game/components/mcb_binary_reader.h"

#include <cmath>

#include "game/components/byte_cursor.h"
#include "game/components/mcb_key_vertices.h"

namespace game {

namespace {

// The header's size: 24 skipped bytes, a 14-byte name, packing, divisors, counts, five offsets and
// 4 skipped bytes, 88 in all.
constexpr std::uint64_t kMcbHeaderBytes = 88;
constexpr std::uint64_t kMcbActionBytes = 24;
constexpr std::uint64_t kMcbRootStepBytes = 12;
constexpr std::uint64_t kMcbScrollBytes = 12;
constexpr std::uint64_t kMcbPartHeaderBytes = 40;
constexpr std::uint64_t kMcbMaterialBytes = 88;
constexpr std::uint64_t kMcbPartRecordBytes = 44;
constexpr std::uint64_t kMcbFaceBytes = 10;
// Bits of the packing byte: when set, that kind of part stores 16-bit values scaled by the
// header's divisors in place of 32-bit floats.
constexpr std::uint8_t kMcbPackedRigid = 0x01;
constexpr std::uint8_t kMcbPackedMorph = 0x02;

// True when count records of size bytes fit in what the cursor has left.
bool mcbFits(const ByteCursor& in, std::uint64_t count, std::uint64_t size) {
  // Tested by division, so count * size cannot overflow.
  return !in.Failed() && count <= in.Left() / size;
}

void mcbFloats(ByteCursor& in, float* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out[i] = in.F32();
}

// A text in a fixed field: up to its first zero byte, at most `longest` characters.
std::string mcbText(ByteCursor& in, std::size_t width, std::size_t longest) {
  // The field is read whole even when the text is shorter, so the cursor moves past all of it; a
  // failed read gives an empty text.
  std::string field(width, '\0');
  in.Bytes(std::span<char>(field.data(), width));
  if (in.Failed()) return {};
  std::size_t length = 0;
  while (length < longest && length < width && field[length] != 0) ++length;
  field.resize(length);
  return field;
}

struct McbHeader {
  std::string name;
  std::uint8_t packing = 0;
  std::int16_t positionDivisor = 0, frameDivisor = 0, textureDivisor = 0, keyDivisor = 0, keptValue = 0;
  std::int16_t actions = 0, rigid = 0, morph = 0, frames = 0, scrolls = 0;
  // Block i spans offsets[i] to offsets[i + 1], so blocks A to D are sized this way and E only
  // marks where D ends.
  std::uint32_t offsets[5] = {};  // A to E
  bool packedRigid() const { return packing & kMcbPackedRigid; }
  bool packedMorph() const { return packing & kMcbPackedMorph; }
};

// The header, with its counts and the divisors its packed data divide by checked.
std::optional<McbHeader> readMcbHeader(ByteCursor& in) {
  McbHeader header;
  in.Skip(24);
  header.name = mcbText(in, 14, 14);
  header.packing = in.U8();
  in.Skip(1);
  header.positionDivisor = in.I16();
  header.frameDivisor = in.I16();
  in.Skip(2);
  header.textureDivisor = in.I16();
  header.keyDivisor = in.I16();
  header.keptValue = in.I16();
  // The five counts are signed 16-bit, at most 32767 each; negative ones are rejected below.
  for (std::int16_t* count : {&header.actions, &header.rigid, &header.morph, &header.frames, &header.scrolls})
    *count = in.I16();
  in.Skip(2);  // the morph flags change nothing the reader keeps
  for (std::uint32_t& offset : header.offsets) offset = in.U32();
  in.Skip(4);
  if (in.Failed()) return std::nullopt;
  for (std::int16_t count : {header.actions, header.rigid, header.morph, header.frames, header.scrolls})
    if (count < 0) return std::nullopt;
  // Offsets must not decrease, so every block size is a non-negative difference.
  for (int i = 0; i + 1 < 5; ++i)
    if (header.offsets[i + 1] < header.offsets[i]) return std::nullopt;
  // A zero divisor would turn packed values into infinities; for keys it also hides that the
  // keys are packed.
  if (header.packedRigid() && header.rigid > 0 &&
      (header.positionDivisor == 0 || header.frameDivisor == 0 || header.textureDivisor == 0))
    return std::nullopt;
  // Packed morph data divides keys by keyDivisor and u, v by textureDivisor, so both must be
  // non-zero.
  if (header.packedMorph() && header.morph > 0 && (header.keyDivisor == 0 || header.textureDivisor == 0))
    return std::nullopt;
  return header;
}

std::uint64_t blockBytes(const McbHeader& header, int from) {
  // Widened to 64 bits; with ascending offsets the difference cannot wrap.
  return static_cast<std::uint64_t>(header.offsets[from + 1]) - header.offsets[from];
}

// Reads count records of recordBytes from a block of blockSize bytes and skips its rest.
template <typename ReadRecord>
bool readBlock(ByteCursor& in, std::uint64_t blockSize, std::uint64_t count, std::uint64_t recordBytes,
               ReadRecord readRecord) {
  // The records must fit both the block and the bytes left; the block's rest is skipped so the
  // next block starts on time, e.g. a 100-byte block with 4 actions of 24 bytes skips 4.
  if (count > blockSize / recordBytes || !mcbFits(in, count, recordBytes)) return false;
  for (std::uint64_t i = 0; i < count; ++i) readRecord();
  in.Skip(blockSize - count * recordBytes);
  return !in.Failed();
}

void readMcbMaterial(ByteCursor& in, McbMaterial& material) {
  material.texture = mcbText(in, 16, kMcbNameMax);
  // Only a leading lower-case 'k' changes, to 'K'.
  if (!material.texture.empty() && material.texture[0] == 'k') material.texture[0] = 'K';
  material.keyWord = in.U32();
  material.colourValues = in.U8();
  material.textureFrames = static_cast<std::int8_t>(in.U8());
  material.keptByte = in.U8();
  in.Skip(1);
  material.power = in.F32();
  material.keptFloat = in.F32();
  material.alpha = in.F32();
  material.blendKind = in.I32();
  material.emissiveGrey = in.F32();
  material.faceValue = in.I16();
  in.Skip(2);
  float ambient[3];
  mcbFloats(in, ambient, 3);  // replaced: models are lit by the material's other colours
  mcbFloats(in, material.diffuse, 3);
  mcbFloats(in, material.specular, 3);
  in.Skip(4);  // the handle, filled in by the build
}

// A part's materials: the first one's number in the model's table and how many it has.
struct McbPartMaterials {
  // Set when a part header names this part; a second header for the same part fails the read.
  bool seen = false;
  bool prelit = false;
  std::int64_t first = 0;
  std::int64_t count = 0;
};

// Faces of 10 bytes widened into triangle records; material numbers relative to the part's
// first material and vertex indices are checked.
bool readMcbFaces(ByteCursor& in, std::int32_t faceCount, int vertexCount, const McbPartMaterials& materials,
                  std::vector<std::int32_t>& out) {
  if (faceCount < 0 || !mcbFits(in, static_cast<std::uint64_t>(faceCount), kMcbFaceBytes)) return false;
  out.reserve(static_cast<std::size_t>(faceCount) * kMcbFaceWords);
  for (std::int32_t f = 0; f < faceCount; ++f) {
    in.Skip(2);
    const int material = in.U8();
    const int option = in.U8();
    // material is one byte, 0..255, and must be below the part's material count, so a part without
    // materials accepts no face.
    if (material >= materials.count) return false;
    // Six words per face: the primitive kind, the absolute material number, the option byte, then
    // the three vertex indices.
    out.insert(out.end(), {kQxPrimitiveTriangle, static_cast<std::int32_t>(materials.first + material), option});
    for (int corner = 0; corner < 3; ++corner) {
      const int index = in.U16();
      // Indices are 16-bit, 0..65535, and each must name a vertex the part read.
      if (index >= vertexCount) return false;
      out.push_back(index);
    }
  }
  return !in.Failed();
}

class McbBinaryReader {
 public:
  explicit McbBinaryReader(std::span<const std::uint8_t> file) : in_(file) {}

  std::optional<McbDescription> read() {
    const std::optional<McbHeader> header = readMcbHeader(in_);
    if (!header) return std::nullopt;
    header_ = *header;
    // Every part, action and frame takes bytes of its own in the file.
    const auto parts = static_cast<std::uint64_t>(header_.rigid) + static_cast<std::uint64_t>(header_.morph);
    // Coarse bounds: each part needs at least a header and a record, each action and frame its
    // record, so absurd counts fail before any resize.
    if (!mcbFits(in_, parts, kMcbPartHeaderBytes + kMcbPartRecordBytes) ||
        !mcbFits(in_, static_cast<std::uint64_t>(header_.actions), kMcbActionBytes) ||
        !mcbFits(in_, static_cast<std::uint64_t>(header_.frames), kMcbRootStepBytes))
      return std::nullopt;
    McbModelTables& tables = model_.tables;
    tables.binary = true;
    tables.keyForm = header_.packedMorph() ? McbKeyForm::Packed : McbKeyForm::PositionNormal;
    tables.baseName = header_.name;
    tables.frameCount = header_.frames;
    tables.keyPositionDivisor = header_.keyDivisor;
    tables.keptValue = header_.keptValue;
    tables.rigid.resize(static_cast<std::size_t>(header_.rigid));
    tables.morph.resize(static_cast<std::size_t>(header_.morph));
    model_.rigidGeometry.resize(tables.rigid.size());
    model_.morphGeometry.resize(tables.morph.size());
    parts_.resize(tables.rigid.size() + tables.morph.size());
    // These reads follow the file's block order and must stay in it: each starts where the
    // previous one stopped.
    if (!readActions() || !readRootMovement() || !readScrolls() || !readPartHeadersAndMaterials() ||
        !readRigidParts() || !readRigidFrames() || !readMorphParts() || !readFrameWeights() || !readKeys())
      return std::nullopt;
    fillMorphMeshes();
    return std::move(model_);
  }

 private:
  McbPartMaterials& partOf(bool morph, std::size_t index) {
    // parts_ holds the rigid parts first, so morph part i sits at rigid count + i.
    return parts_[morph ? model_.tables.rigid.size() + index : index];
  }

  bool readActions() {
    std::vector<McbAction>& actions = model_.tables.actions;
    actions.reserve(static_cast<std::size_t>(header_.actions));
    return readBlock(in_, blockBytes(header_, 0), static_cast<std::uint64_t>(header_.actions), kMcbActionBytes, [&] {
      McbAction action;
      in_.Skip(4);  // the frame count follows from the range
      action.first = in_.I32();
      action.last = in_.I32();
      action.third = in_.I32();
      action.loopFirst = in_.I32();
      action.loopLast = in_.I32();
      // Computed in 64 bits, e.g. first 10 and last 19 give 10 frames; a last below first gives
      // zero or less.
      action.frameCount = static_cast<int>(static_cast<std::int64_t>(action.last) - action.first + 1);
      actions.push_back(action);
    });
  }

  bool readRootMovement() {
    std::vector<float>& root = model_.tables.rootMovement;
    root.reserve(static_cast<std::size_t>(header_.frames) * 3);
    return readBlock(in_, blockBytes(header_, 1), static_cast<std::uint64_t>(header_.frames), kMcbRootStepBytes, [&] {
      for (int axis = 0; axis < 3; ++axis) root.push_back(in_.F32());
    });
  }

  bool readScrolls() {
    if (header_.scrolls == 0) return true;  // the block is only there for a non-zero count
    std::vector<McbTextureScroll>& scrolls = model_.tables.scrolls;
    bool known = true;
    const bool read =
        readBlock(in_, blockBytes(header_, 2), static_cast<std::uint64_t>(header_.scrolls), kMcbScrollBytes, [&] {
          McbTextureScroll scroll;
          scroll.kind = in_.I16();
          scroll.index = in_.I16();
          scroll.u = in_.F32();
          scroll.v = in_.F32();
          // Kind 0 names a rigid part, kind 1 a morph part; a bad reference is noted and fails the
          // read only after the whole block, so the cursor still reaches its end.
          const std::int16_t count = scroll.kind == 0 ? header_.rigid : header_.morph;
          known = known && (scroll.kind == 0 || scroll.kind == 1) && scroll.index >= 0 && scroll.index < count;
          scrolls.push_back(scroll);
        });
    return read && known;
  }

  // The part headers name each part once by kind and index; the materials after them are
  // numbered in header order.
  bool readPartHeadersAndMaterials() {
    const std::uint64_t size = blockBytes(header_, 3);
    const std::uint64_t headers = parts_.size();
    // One header per part fills the front of block D; whatever follows in the block is material
    // records.
    if (headers > size / kMcbPartHeaderBytes || !mcbFits(in_, headers, kMcbPartHeaderBytes)) return false;
    std::int64_t next = 0;
    for (std::uint64_t i = 0; i < headers; ++i) {
      in_.Skip(16);
      const std::int32_t kind = in_.I32();
      const std::int32_t index = in_.I32();
      const std::int32_t materials = in_.I32();
      in_.Skip(8);
      const std::int32_t prelit = in_.I32();
      const std::int16_t count = kind == 0 ? header_.rigid : header_.morph;
      // The index must be within the count of its kind, and the material count must not be
      // negative.
      if ((kind != 0 && kind != 1) || index < 0 || index >= count || materials < 0) return false;
      McbPartMaterials& part = partOf(kind == 1, static_cast<std::size_t>(index));
      if (part.seen) return false;
      // Materials are numbered in header order; e.g. headers with 3, 2 and 4 materials get first
      // numbers 0, 3 and 5.
      part = {true, prelit != 0, next, materials};
      next += materials;
    }
    const std::uint64_t materialBytes = size - headers * kMcbPartHeaderBytes;
    // Whole 88-byte records only; a shorter remainder at the block's end is skipped by readBlock.
    const std::uint64_t records = materialBytes / kMcbMaterialBytes;
    // Every part's materials must exist among the records; extra records are still read and kept.
    if (static_cast<std::uint64_t>(next) > records) return false;
    if (!mcbFits(in_, records, kMcbMaterialBytes)) return false;
    model_.materials.resize(static_cast<std::size_t>(records));
    std::size_t m = 0;
    return readBlock(in_, materialBytes, records, kMcbMaterialBytes,
                     [&] { readMcbMaterial(in_, model_.materials[m++]); });
  }

  // The display material of a binary part is its first.
  int firstMaterial(const McbPartMaterials& part) const { return part.count > 0 ? static_cast<int>(part.first) : -1; }

  bool readRigidParts() {
    std::vector<SPart>& rigid = model_.tables.rigid;
    // Each rigid record is 44 bytes (name 16, vertex count, pivot of three floats, face count,
    // flags, 4 skipped), and all records come before any vertex data.
    if (!mcbFits(in_, rigid.size(), kMcbPartRecordBytes)) return false;
    std::vector<std::int32_t> vertexCounts, faceCounts;
    for (SPart& part : rigid) {
      part.name = mcbText(in_, 16, kMcbNameMax);
      vertexCounts.push_back(in_.I32());
      mcbFloats(in_, part.pivot, 3);
      faceCounts.push_back(in_.I32());
      part.flags = in_.U32();
      in_.Skip(4);
    }
    const bool packed = header_.packedRigid();
    for (std::size_t i = 0; i < rigid.size(); ++i) {
      McbPartGeometry& geometry = model_.rigidGeometry[i];
      const McbPartMaterials& materials = partOf(false, i);
      geometry.prelit = materials.prelit;
      geometry.displayMaterial = firstMaterial(materials);
      // A marked part is read with no vertices or faces and kept as a dummy.
      if (rigid[i].marked()) {
        geometry.dummy = true;
        continue;
      }
      const std::int32_t vertices = vertexCounts[i];
      // The fit test counts 16 bytes per packed vertex and 32 per unpacked one.
      if (vertices < 0 || !mcbFits(in_, static_cast<std::uint64_t>(vertices), packed ? 16 : 32)) return false;
      geometry.vertices.resize(static_cast<std::size_t>(vertices) * kQxVertexFloats);
      for (std::int32_t v = 0; v < vertices; ++v) readRigidVertex(&geometry.vertices[static_cast<std::size_t>(v) * kQxVertexFloats], geometry.prelit);
      if (!readMcbFaces(in_, faceCounts[i], vertices, materials, geometry.faces)) return false;
    }
    return !in_.Failed();
  }

  void readRigidVertex(float* vertex, bool prelit) {
    if (!header_.packedRigid()) {
      mcbFloats(in_, vertex, kQxVertexFloats);
      return;
    }
    const float texture = header_.textureDivisor;
    // Packed: positions are 16-bit over positionDivisor, e.g. 512 over 256 gives 2.0; the next
    // three slots hold colour over 255 for prelit parts, otherwise values over the texture
    // divisor; u and v are over the texture divisor.
    for (int axis = 0; axis < 3; ++axis) vertex[axis] = in_.I16() / static_cast<float>(header_.positionDivisor);
    for (int axis = 3; axis < 6; ++axis) vertex[axis] = prelit ? in_.I16() * (1.0f / 255.0f) : in_.I16() / texture;
    for (int axis = 6; axis < 8; ++axis) vertex[axis] = in_.I16() / texture;
  }

  bool readRigidFrames() {
    const bool packed = header_.packedRigid();
    const auto frames = static_cast<std::uint64_t>(header_.frames);
    for (SPart& part : model_.tables.rigid) {
      // A frame is a 12-float matrix: 48 bytes as floats, 24 as 16-bit values.
      if (!mcbFits(in_, frames, packed ? 24 : 48)) return false;
      part.frames.resize(frames * kMcbMatrixFloats);
      for (std::uint64_t f = 0; f < frames; ++f) {
        float* matrix = &part.frames[f * kMcbMatrixFloats];
        if (!packed) {
          mcbFloats(in_, matrix, kMcbMatrixFloats);
          continue;
        }
        // Packed: the first nine terms are fixed point over 512, the last three over frameDivisor.
        for (int i = 0; i < 9; ++i) matrix[i] = in_.I16() * (1.0f / 512.0f);
        for (int i = 9; i < 12; ++i) matrix[i] = in_.I16() / static_cast<float>(header_.frameDivisor);
      }
    }
    return !in_.Failed();
  }

  int attributeBytes(const VAPart& part) const {
    if (!header_.packedMorph()) return 20;
    // Packed morph vertices hold u and v (4 bytes), plus three 16-bit colour values when keys
    // carry no normals (10 bytes); unpacked ones are five floats (20 bytes).
    return part.keyNormalDivisor == 0 ? 10 : 4;
  }

  bool readMorphParts() {
    std::vector<VAPart>& morph = model_.tables.morph;
    if (!mcbFits(in_, morph.size(), kMcbPartRecordBytes)) return false;
    std::vector<std::int32_t> faceCounts;
    for (VAPart& part : morph) {
      part.name = mcbText(in_, 16, kMcbNameMax);
      part.vertexCount = in_.I32();
      part.keyCount = in_.I32();
      faceCounts.push_back(in_.I32());
      part.parentIsBase = in_.I32();
      part.keyNormalDivisor = in_.I32();
      in_.Skip(8);
      // Negative counts fail here, before any vector is sized by them.
      if (part.vertexCount < 0 || part.keyCount < 0) return false;
    }
    for (std::size_t i = 0; i < morph.size(); ++i) {
      const VAPart& part = morph[i];
      McbPartGeometry& geometry = model_.morphGeometry[i];
      const McbPartMaterials& materials = partOf(true, i);
      geometry.prelit = materials.prelit;
      geometry.displayMaterial = firstMaterial(materials);
      const auto vertices = static_cast<std::uint64_t>(part.vertexCount);
      if (!mcbFits(in_, vertices, static_cast<std::uint64_t>(attributeBytes(part)))) return false;
      geometry.vertices.resize(vertices * kQxVertexFloats);
      for (std::uint64_t v = 0; v < vertices; ++v) readMorphAttributes(&geometry.vertices[v * kQxVertexFloats], part);
      if (!readMcbFaces(in_, faceCounts[i], part.vertexCount, materials, geometry.faces)) return false;
    }
    return !in_.Failed();
  }

  // Colour (in the normal slots) and u, v after the position, which the first key fills.
  void readMorphAttributes(float* vertex, const VAPart& part) {
    if (!header_.packedMorph()) {
      mcbFloats(in_, vertex + 3, 5);
      return;
    }
    if (part.keyNormalDivisor == 0)
      for (int axis = 3; axis < 6; ++axis) vertex[axis] = in_.I16() * (1.0f / 255.0f);
    for (int axis = 6; axis < 8; ++axis) vertex[axis] = in_.I16() / static_cast<float>(header_.textureDivisor);
  }

  // Each frame's weight names an existing key.
  bool readFrameWeights() {
    const auto frames = static_cast<std::uint64_t>(header_.frames);
    for (VAPart& part : model_.tables.morph) {
      if (!mcbFits(in_, frames, 4)) return false;
      part.frameWeights.resize(frames);
      for (float& weight : part.frameWeights) {
        weight = in_.F32();
        // Each weight must lie in [0, keyCount); a NaN fails too, and a part without keys fails
        // whenever there are frames.
        if (!(weight >= 0.0f && weight < static_cast<float>(part.keyCount))) return false;
      }
    }
    return !in_.Failed();
  }

  bool readKeys() {
    const bool packed = header_.packedMorph();
    for (VAPart& part : model_.tables.morph) {
      const auto vertices = static_cast<std::uint64_t>(part.vertexCount);
      const auto keys = static_cast<std::uint64_t>(part.keyCount);
      // Bytes per key: one stride per vertex, from PackedKeyStride when packed, otherwise
      // kMcbStoredKeyFloats floats of 4 bytes.
      const std::uint64_t keyBytes = vertices * (packed ? PackedKeyStride(part) : 4 * kMcbStoredKeyFloats);
      // A part without vertices has zero-byte keys and skips the fit test, which would divide by
      // zero.
      if (keyBytes != 0 && !mcbFits(in_, keys, keyBytes)) return false;
      if (packed) {
        // Packed keys are kept as raw bytes; unpacked ones as floats.
        part.keyBytes.resize(keys * keyBytes);
        in_.Bytes(part.keyBytes);
      } else {
        part.keyFloats.resize(keys * vertices * kMcbStoredKeyFloats);
        mcbFloats(in_, part.keyFloats.data(), part.keyFloats.size());
      }
    }
    return !in_.Failed();
  }

  // The first key places the mesh's vertices, and gives their normals where keys carry them.
  void fillMorphMeshes() {
    for (std::size_t i = 0; i < model_.tables.morph.size(); ++i) {
      const VAPart& part = model_.tables.morph[i];
      // Parts without keys or vertices keep their positions at zero from the resize.
      if (part.keyCount == 0 || part.vertexCount == 0) continue;
      std::vector<float>& vertices = model_.morphGeometry[i].vertices;
      // The buffer starts as a copy of the mesh, with its layout and size; only the first 3 floats
      // of each vertex, or 6 when keys carry normals, are taken back from it.
      std::vector<float> key(vertices);
      CopyKeyVertices(key.data(), model_.tables, part, 0);
      const int floats = part.keyNormalDivisor != 0 ? 6 : 3;
      for (std::size_t v = 0; v < static_cast<std::size_t>(part.vertexCount); ++v)
        for (int f = 0; f < floats; ++f) vertices[v * kQxVertexFloats + f] = key[v * kQxVertexFloats + f];
    }
  }

  ByteCursor in_;
  McbHeader header_;
  McbDescription model_;
  std::vector<McbPartMaterials> parts_;  // rigid parts, then morph parts
};

}  // namespace

std::optional<McbDescription> ReadMcbBinary(std::span<const std::uint8_t> file) {
  // Files shorter than the 88-byte header are rejected before a reader is made.
  if (file.size() < kMcbHeaderBytes) return std::nullopt;
  return McbBinaryReader(file).read();
}

}  // namespace game
