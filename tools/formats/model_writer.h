// Builds model files: .LB3 binary models field by field (counts derived from the contents
// unless a test sets them) and .QX3 text models from objects, materials, vertices and faces.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace formats {

// ---- .LB3 ----

struct Lb3Material {
  float ambient[3] = {0.7f, 0.7f, 0.7f};
  float diffuse[3] = {1.0f, 1.0f, 1.0f};
  float specular[3] = {0.0f, 0.0f, 0.0f};
  float emissive[3] = {0.0f, 0.0f, 0.0f};
  float power = 20.0f;
  std::int32_t frames = 0;  // 0 or less: no texture (the record ends after it)
  std::string name;         // stored as given; with 2 or more frames it ends in "00"
  std::int32_t colourKey = 0;
  std::uint8_t key[3] = {0, 0, 0};
  std::optional<std::int32_t> nameLength;  // stored in place of the name's length
};

struct Lb3Model {
  char magic[4] = {'L', 'B', '3', '\0'};
  std::uint32_t reserved = 0;
  std::vector<Lb3Material> materials;
  std::int32_t frames = 1;
  std::int32_t perFrame = 0;
  std::vector<float> vertices;  // frames x perFrame vertices of 8 floats
  // Records as stored: kind, material number, then the two-sided word and three corners
  // (kind 1) or the pair count and the pairs (kind 2).
  std::vector<std::vector<std::int32_t>> primitives;
  std::optional<std::int32_t> secondTexCoordFlag;  // absent: the file ends after the primitives
  std::vector<float> secondTexCoords;               // 4 floats per vertex, written after a non-zero flag
  // Stored in place of the counts the contents give.
  std::optional<std::int32_t> materialCount, primitiveCount, wordCount;
};

std::vector<std::uint8_t> lb3Model(const Lb3Model& model);

// ---- .QX3 ----

struct Qx3Vertex {
  float position[3] = {};
  std::optional<std::vector<float>> normal;  // "vn" x y z
  std::optional<std::vector<float>> colour;  // "vc" r g b
  std::optional<std::vector<float>> texture;  // "vt" u v
};

struct Qx3Face {
  std::vector<int> corners;
  int material = -1;
  bool bothSides = false;
  int lightMapPage = -1;  // "L" page when 0 or more
};

struct Qx3Object {
  int number = 1;
  std::string name;  // empty: no name
  bool dummy = false;  // a "BeginDummy" node, nothing else of the object is written
  std::vector<std::string> materials;  // each the rest of a "Material" line
  int morph = 1;
  std::string lightMap;
  std::vector<Qx3Vertex> vertices;
  std::vector<Qx3Face> faces;
};

struct Qx3Link {
  int child = 0;
  int parent = 0;
};

// One object block after another, then the links in a relationship block.
std::string qx3Model(const std::vector<Qx3Object>& objects, const std::vector<Qx3Link>& links = {});

}  // namespace formats
