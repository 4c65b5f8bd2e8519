/*
 * Fills the vertices that a morph part shows for one key, from whichever of three stored forms the
 * tables hold. CopyKeyVertices picks the form: whole mesh vertices are handed back in place,
 * stored six-float keys are copied, and packed bytes are decoded. Every writer steps through out
 * by kQxVertexFloats per vertex.
 */
#include "game/components/mcb_key_vertices.h"

#include "engine/scene/qx_scene.h"

namespace game {

namespace {
// Little-endian, then read as signed: bytes 0x00, 0x80 give -32768.
std::int16_t mcbKeyInt16(const std::uint8_t* bytes) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}
}  // namespace

void CopyVertexRecords(float* out, int n, const float* source, int floats) {
  // The source steps by six floats even when only three are copied, so keys without normals still
  // take six floats each.
  for (int i = 0; i < n; ++i, out += kQxVertexFloats, source += kMcbStoredKeyFloats)
    for (int f = 0; f < floats; ++f) out[f] = source[f];
}

void DecodeKeyVertices(float* out, int positionDivisor, const std::uint8_t* data, int n, std::int32_t normalDivisor) {
  const float toPosition = 1.0f / static_cast<float>(positionDivisor);
  // A zero normal divisor means position-only records; testing it first also keeps toNormal from
  // dividing by zero.
  if (normalDivisor == 0) {
    for (int i = 0; i < n; ++i, out += kQxVertexFloats, data += kMcbPackedPositionBytes)
      for (int axis = 0; axis < 3; ++axis) out[axis] = mcbKeyInt16(data + 2 * axis) * toPosition;
    return;
  }
  const float toNormal = 1.0f / static_cast<float>(normalDivisor);
  for (int i = 0; i < n; ++i, out += kQxVertexFloats, data += kMcbPackedKeyBytes) {
    // Byte 9 holds the signs: magnitudes 64, 0, 64 with divisor 64 and signs 5 give the normal
    // (-1, 0, -1).
    const std::uint8_t signs = data[9];
    for (int axis = 0; axis < 3; ++axis) {
      out[axis] = mcbKeyInt16(data + 2 * axis) * toPosition;
      const float normal = data[6 + axis] * toNormal;
      out[3 + axis] = (signs >> axis) & 1 ? -normal : normal;
    }
  }
}

int PackedKeyStride(const VAPart& part) {
  return part.keyNormalDivisor != 0 ? kMcbPackedKeyBytes : kMcbPackedPositionBytes;
}

const float* CopyKeyVertices(float* out, const McbModelTables& model, const VAPart& part, int key) {
  // Start of the key counted in vertices, multiplied in size_t so key times vertex count does not
  // wrap an int.
  const auto at = static_cast<std::size_t>(key) * static_cast<std::size_t>(part.vertexCount);
  switch (model.keyForm) {
    case McbKeyForm::MeshVertices:
      // Nothing is written into out here; the caller reads the stored key itself.
      return part.keyFloats.data() + at * kQxVertexFloats;
    case McbKeyForm::PositionNormal:
      CopyVertexRecords(out, part.vertexCount, part.keyFloats.data() + at * kMcbStoredKeyFloats,
                        part.keyNormalDivisor != 0 ? kMcbStoredKeyFloats : 3);
      return out;
    case McbKeyForm::Packed:
      DecodeKeyVertices(out, model.keyPositionDivisor, part.keyBytes.data() + at * static_cast<std::size_t>(PackedKeyStride(part)),
                        part.vertexCount, part.keyNormalDivisor);
      return out;
  }
  // Reached only for a keyForm outside the three cases, and then out comes back unwritten.
  return out;
}

}  // namespace game
