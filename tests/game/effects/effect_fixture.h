// Effect tests: the creature fixture's engine and scratch working folder, with effect set
// files written from descriptions and small read-outs of nodes.
#pragma once

#include <array>
#include <string>

#include "engine/math/qx_math.h"
#include "engine/assets/qx_assets.h"
#include "game/components/creature_fixture.h"
#include "game/components/mcb_sample.h"
#include "game/components/pelthorn.h"
#include "game/effects/a_model.h"
#include "game/effects/efficacy_set.h"
#include "tools/formats/efc_writer.h"
#include "tools/formats/wave_writer.h"

namespace effect_test {

// Big5 kind prefixes of reference names.
inline const std::string kSectionPrefix = "#\xB8\x60\xA7\xCE\xAA\xAB\xA5\xF3";
inline const std::string kParticlePrefix = "#\xB2\xC9\xA4\x6C\xAA\xAB\xA5\xF3";
inline const std::string kLightPrefix = "#\xA5\xFA\xB7\xBD\xAA\xAB\xA5\xF3";
inline const std::string kTrailPrefix = "#\xA9\xEC\xA6\xB2\xAA\xAB\xA5\xF3";

// A base model over a node the test makes.
class NodeModel : public game::A_Model {
 public:
  // The caller's node is stored as is, so the model wraps it without loading a file; passing 0
  // gives a model with no node.
  explicit NodeModel(QxNodeHandle node) { node_ = node; }
};

// Begin and create form a pair; the no-node test relies on a node left open between them staying
// untouched.
inline QxNodeHandle makeBoxNode() {
  QxNodeBegin(QX_NODE_BOX);
  return QxNodeCreate(0);
}

// Mode 1 fills the twelve-float matrix that the tests compare element by element.
inline std::array<float, 12> localMatrix(QxNodeHandle node) {
  std::array<float, 12> m{};
  QxNodeGetMatrix(node, m.data(), 1);
  return m;
}

// Only the position is requested; the direction outputs stay null.
inline std::array<float, 3> worldPosition(QxNodeHandle node) {
  std::array<float, 3> p{};
  QxNodeGetWorldFrame(node, p.data(), nullptr, nullptr);
  return p;
}

// The colour comes back through the fifth output of the material info, which the trail tests read
// as their fade level.
inline std::array<float, 3> emissiveOf(QxHandle material) {
  std::array<float, 3> colour{};
  QxMaterialGetInfo(material, nullptr, nullptr, nullptr, colour.data());
  return colour;
}

class EffectTest : public creature_test::CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    // Waves are looked up under the scratch folder, so files from writeWave are found by name
    // alone.
    QxDirSetWaves((folder.path / "Waves").string().c_str());
  }
  std::string writeSet(const std::string& name, const formats::EfcFile& file) {
    return writeSetBytes(name, formats::efcFile(file));
  }
  std::string writeSetBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // The set name is the file stem under Data/Efficacy, the same name LoadForOwner is given.
    return write("Data/Efficacy/" + name + ".efc", bytes);
  }
  void writeWave(const std::string& name) {
    // Four 16-bit samples with a default header, enough for the mixer to get a buffer.
    write("Waves/" + name, formats::writeWave({}, formats::pcm16({100, 200, 300, 400})));
  }
  // The walker model as the creature of effect objects (".\data\creature").
  void writeCreatureModel(const std::string& stem = "walker") {
    write("data/creature/" + stem + ".MCB", formats::mcbBinary(mcb_sample::walker()));
  }
  // An owner creature standing at the origin.
  std::unique_ptr<game::CMPelthorn> makeOwner() {
    // The model is written under creature/ because the owner is constructed with that folder.
    write("creature/walker.MCB", formats::mcbBinary(mcb_sample::walker()));
    return std::make_unique<game::CMPelthorn>("walker.MCB", 1, "creature");
  }
};

inline formats::EfcHeader header(const std::string& name, const std::string& reference = {}) {
  formats::EfcHeader out;
  out.name = name;
  out.reference = reference;
  return out;
}

inline formats::EfcSection section(const std::string& name, std::vector<formats::EfcModelKey> keys = {}) {
  formats::EfcSection out;
  out.header = header(name);
  out.keys = std::move(keys);
  // Three sections build a strip of two segments, so tests can reach Segments()[0].
  out.block.sections = 3;
  out.block.textureName = "ring.bmp";
  return out;
}

template <typename Key>
Key keyAt(int frame, int hidden = 0) {
  Key key;
  key.frame = frame;
  key.hidden = hidden;
  return key;
}

}  // namespace effect_test
