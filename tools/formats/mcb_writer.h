// Builds creature model files (.MCB) from one model description: the binary form, unpacked
// or with packed rigid parts and packed morph parts (with or without key normals), and its
// text twin, which lists the same tables in the authoring keyword form.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace formats {

struct McbVertex {
  float position[3] = {};
  float normal[3] = {};  // colour r, g, b in 0..1 on pre-lit parts
  float uv[2] = {};
};

struct McbMaterial {
  std::string texture = "skin";  // an empty name is written as "NULL" in the text form
  std::uint8_t key[3] = {0, 0, 0};
  std::uint8_t keyHigh = 0;  // the byte after the key colour (binary form only)
  std::int8_t textureFrames = 0;
  std::uint8_t keptByte = 0;
  bool colourValues = true;  // text form: power to face value are written (else the defaults hold)
  float power = 0.25f;
  float second = 0.05f;
  float alpha = 1.0f;
  std::int32_t blendKind = 2;
  float emissiveGrey = 0.0f;
  std::int16_t faceValue = 0;
  float ambient[3] = {1.0f, 1.0f, 1.0f};
  float diffuse[3] = {1.0f, 1.0f, 1.0f};
  float specular[3] = {0.0f, 0.0f, 0.0f};
};

struct McbFace {
  int material = 0;  // relative to the part's own materials
  int corners[3] = {};
};

using McbMatrix = std::array<float, 12>;  // 3x3 rotation by rows, then the translation
using McbScroll = std::array<float, 2>;    // u and v speeds

struct McbRigidPart {
  std::string name;
  bool dummy = false;  // sets flag bit 7; no geometry is written
  bool prelit = false;
  std::uint32_t flags = 0;
  float pivot[3] = {};
  int parent = 0;  // text form: 0 the base node, else the 1-based number of the parent part
  std::vector<McbMaterial> materials;
  std::vector<McbVertex> vertices;
  std::vector<McbFace> faces;
  std::vector<McbMatrix> frames;  // one per model frame
  std::optional<McbScroll> scroll;
};

struct McbKeyVertex {
  float position[3] = {};
  float normal[3] = {};
};

struct McbMorphPart {
  std::string name;
  bool prelit = false;
  int parent = 0;
  std::int32_t keyNormalDivisor = 0;  // non-zero: the keys carry normals
  std::vector<McbMaterial> materials;
  std::vector<McbVertex> vertices;  // colour (normal slots) and u, v; positions come from key 0
  std::vector<McbFace> faces;
  std::vector<std::vector<McbKeyVertex>> keys;
  std::vector<float> frameWeights;  // one per model frame
  std::optional<McbScroll> scroll;
};

struct McbAction {
  int first = 0;
  int last = 0;
  int third = 0;
  int loopFirst = 0;
  int loopLast = 0;
};

// Parts are numbered 1, 2, ... rigid parts first, then morph parts.
struct McbModel {
  std::string name = "creature";
  int frames = 1;
  std::vector<McbAction> actions;
  std::vector<std::array<float, 3>> rootMovement;  // one per frame
  std::vector<McbRigidPart> rigid;
  std::vector<McbMorphPart> morph;
};

struct McbPacking {
  bool rigid = false;  // packing bit 0: rigid vertices and frames
  bool morph = false;  // packing bit 1: morph attributes and keys
  bool uvAloneWithKeyNormals = false;  // morph flags bit 1
  std::int16_t positionDivisor = 100;
  std::int16_t frameDivisor = 100;
  std::int16_t textureDivisor = 1000;
  std::int16_t keyDivisor = 100;
  std::int16_t keptValue = 0;
};

// Where the blocks of a written binary file start, for tests that damage one.
struct McbLayout {
  std::size_t actions = 0, rootMovement = 0, scrolls = 0, partHeaders = 0, materials = 0;
  std::size_t rigidParts = 0, rigidFrames = 0, morphParts = 0, frameWeights = 0, keys = 0, end = 0;
  std::vector<std::size_t> rigidGeometry;  // each non-dummy rigid part's vertices
  std::vector<std::size_t> morphGeometry;  // each morph part's vertex attributes
};

// Header field offsets of the binary form.
namespace mcb_header {
constexpr std::size_t kPacking = 38, kPositionDivisor = 40, kFrameDivisor = 42, kTextureDivisor = 46;
constexpr std::size_t kKeyDivisor = 48, kActionCount = 52, kRigidCount = 54, kMorphCount = 56;
constexpr std::size_t kFrameCount = 58, kScrollCount = 60, kOffsetA = 64, kOffsetB = 68, kOffsetC = 72;
constexpr std::size_t kOffsetD = 76, kOffsetE = 80, kSize = 88;
}  // namespace mcb_header

std::vector<std::uint8_t> mcbBinary(const McbModel& model, const McbPacking& packing = {}, McbLayout* layout = nullptr);
std::string mcbText(const McbModel& model);

}  // namespace formats
