// The tables of a creature model (.MCB): parts placed by per-frame matrices, parts morphed by
// per-frame vertex keys, actions, root movement and texture scrolls. A loaded model keeps them
// next to its engine nodes; the readers fill them together with the geometry they build from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/qx_scene.h"

namespace game {

// Rigid-part flag bit 7: a dummy part (an axis marker without geometry); the creature also
// shows and hides these parts together.
constexpr std::uint32_t kMcbMarkedPart = 0x80;
constexpr int kMcbMatrixFloats = 12;  // 3x3 rotation by rows, then the translation
constexpr std::size_t kMcbNameMax = 15;  // names sit in 16-byte fields

// An action: a frame range with a loop section inside it.
struct McbAction {
  int frameCount = 0;  // last - first + 1
  int first = 0;
  int last = 0;
  int third = 0;  // kept for the callers
  int loopFirst = 0;
  int loopLast = 0;

  // Whether the loop section lies within the action's frames, its start not after its end. An
  // action whose loop section does not (a loop start of -1, say) has none: it cannot be played in
  // the looping-section mode, and where its loop section is played as frames the whole action is.
  bool HasLoopSection() const { return first <= loopFirst && loopFirst <= loopLast && loopLast <= last; }
  int LoopStart() const { return HasLoopSection() ? loopFirst : first; }
  int LoopEnd() const { return HasLoopSection() ? loopLast : last; }
};

struct McbTextureScroll {
  std::int16_t kind = 0;  // 0 rigid, 1 morph
  std::int16_t index = 0;
  float u = 0.0f;
  float v = 0.0f;
};

struct SPart {
  std::string name;
  QxNodeHandle node = 0;
  float pivot[3] = {};
  QxNodeHandle parent = 0;  // 0: the base node
  std::uint32_t flags = 0;
  std::vector<float> frames;  // kMcbMatrixFloats per model frame
  bool marked() const { return (flags & kMcbMarkedPart) != 0; }
};

// How the keys of the morph parts are stored.
enum class McbKeyForm {
  MeshVertices,    // text form: whole mesh vertices, 8 floats
  PositionNormal,  // binary form: 6 floats
  Packed,          // binary form: 16-bit positions, with magnitude and sign bytes of the normal when
                   // the part has a key normal divisor (10 bytes) or without (6 bytes)
};

struct VAPart {
  std::string name;
  QxNodeHandle node = 0;
  int keyCount = 0;
  QxNodeHandle parent = 0;  // 0: the base node
  std::int32_t parentIsBase = 0;
  // Non-zero: the keys carry normals (packed normal bytes are divided by it) and blending
  // interpolates position and normal; zero: positions only.
  std::int32_t keyNormalDivisor = 0;
  std::vector<float> frameWeights;  // per frame: the key, and toward the next one the fraction
  int vertexCount = 0;
  std::vector<float> keyFloats;        // the float forms, key after key
  std::vector<std::uint8_t> keyBytes;  // the packed form, key after key
};

struct McbModelTables {
  bool binary = false;
  McbKeyForm keyForm = McbKeyForm::MeshVertices;
  std::string baseName;
  int frameCount = 0;
  std::vector<SPart> rigid;
  std::vector<VAPart> morph;
  std::vector<McbAction> actions;
  std::vector<float> rootMovement;  // 3 per frame
  std::vector<McbTextureScroll> scrolls;
  std::int16_t keyPositionDivisor = 0;
  std::int16_t keptValue = 0;
};

// 1 with the speeds (each output optional) when the scroll table names the part (kind 0
// rigid, 1 morph), else 0.
inline int FindMcbScroll(const McbModelTables& model, int kind, int index, float* u, float* v) {
  for (const McbTextureScroll& scroll : model.scrolls) {
    if (scroll.kind != kind || scroll.index != index) continue;
    if (u) *u = scroll.u;
    if (v) *v = scroll.v;
    return 1;
  }
  return 0;
}

}  // namespace game
