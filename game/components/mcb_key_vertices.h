// Morph keys written into mesh vertices (8 floats each) for the creature that animates them.
// Only the first floats of each vertex are written: the position, and the normal where the key
// carries one; the texture coordinates of the destination are left as they are.
#pragma once

#include <cstdint>

#include "game/components/mcb_model_tables.h"

namespace game {

constexpr int kMcbStoredKeyFloats = 6;  // position, normal
constexpr int kMcbPackedKeyBytes = 10;  // three 16-bit positions, three normal magnitudes, signs
constexpr int kMcbPackedPositionBytes = 6;

// Copies n stored keys of 6 floats into each vertex: all 6 floats, or only the position
// (`floats` 3) for keys without normals, whose mesh keeps the colours of its attributes.
void CopyVertexRecords(float* out, int n, const float* source, int floats = kMcbStoredKeyFloats);
// Unpacks n packed keys: position = value / positionDivisor; with a non-zero normal divisor
// the records are 10 bytes and normal = magnitude / normalDivisor, negated per axis by sign
// bits 0, 1 and 2; else they are 6 bytes of position alone.
void DecodeKeyVertices(float* out, int positionDivisor, const std::uint8_t* data, int n, std::int32_t normalDivisor);
// Bytes of one packed key vertex of the part.
int PackedKeyStride(const VAPart& part);

// Key `key` of the part: the stored key itself for whole mesh vertices (the text form), else
// written into out. The caller checks the key and part against the tables.
const float* CopyKeyVertices(float* out, const McbModelTables& model, const VAPart& part, int key);

}  // namespace game
