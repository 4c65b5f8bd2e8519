// A creature model as its readers leave it: every count, index and size already checked
// against the file and the tables, no engine node or material made yet. Building it into
// nodes is the step both forms share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/components/mcb_model_tables.h"

namespace game {

// The 88-byte material record of the file (both forms fill the same fields).
struct McbMaterial {
  std::string texture;  // a first "k" is already turned into "K", which marks a colour-keyed texture
  std::uint32_t keyWord = 0;  // the 32-bit value at 16: key red, green, blue and one more byte
  std::uint8_t colourValues = 0;
  std::int8_t textureFrames = 0;
  std::uint8_t keptByte = 0;
  float power = 0.0f;
  float keptFloat = 0.0f;
  float alpha = 1.0f;
  std::int32_t blendKind = 0;
  float emissiveGrey = 0.0f;  // the text form's emissive level on hardware
  std::int16_t faceValue = 0;  // the text form copies it into its faces
  float ambient[3] = {1.0f, 1.0f, 1.0f};
  float diffuse[3] = {};
  float specular[3] = {};
  QxHandle handle = static_cast<QxHandle>(-1);  // filled in by the build

  bool colourKeyed() const { return !texture.empty() && texture[0] == 'K'; }
  int keyRed() const { return static_cast<int>(keyWord & 0xFF); }
  int keyGreen() const { return static_cast<int>((keyWord >> 8) & 0xFF); }
  int keyBlue() const { return static_cast<int>((keyWord >> 16) & 0xFF); }
  // A keyed texture whose key is pure blue gets render option 3 set to 0 on its part.
  bool blueKeyed() const { return colourKeyed() && keyWord == 0xFF0000; }
};

constexpr int kMcbFaceWords = 6;  // {1, material, option, i0, i1, i2}

// What the build hands the engine for one part.
struct McbPartGeometry {
  bool prelit = false;               // vertices carry colours; the mesh is flagged lit
  bool dummy = false;                // an axis marker, no geometry
  bool computeNormals = false;       // the text form recomputes the normals from the faces
  std::vector<float> vertices;       // kQxVertexFloats per vertex
  std::vector<std::int32_t> faces;   // kMcbFaceWords per triangle; the material word indexes `materials`
  int displayMaterial = -1;          // whose alpha, blend kind and colour key the node takes; -1 none
  int parentNumber = 0;              // 0 the base node, else the 1-based number of the parent part
};

// A part named by its number in the text form.
struct McbPartRef {
  bool morph = false;
  int index = 0;
};

struct McbDescription {
  McbModelTables tables;
  std::vector<McbMaterial> materials;
  std::vector<McbPartGeometry> rigidGeometry;  // one per rigid part
  std::vector<McbPartGeometry> morphGeometry;  // one per morph part
  std::vector<McbPartRef> numbers;             // part number - 1 -> part (the text form)
  bool textForm = false;                       // materials take the emissive level on hardware
};

}  // namespace game
