// Mixed-creature tests: the walker model written into "creature" and creatures made from it,
// with read-outs of the parts' poses.
#pragma once

#include <memory>

#include "creature_fixture.h"
#include "game/components/mix_creature.h"
#include "mcb_sample.h"

namespace mix_test {

using game::CGCBMixCreature;

class MixCreatures : public creature_test::CreatureTest {
 protected:
  // Writes the model (binary unless the name says otherwise) and makes a creature of it.
  std::unique_ptr<CGCBMixCreature> make(const formats::McbModel& model = mcb_sample::walker(),
                                        const formats::McbPacking& packing = {}, const char* file = "walker.MCB") {
    const std::string name = file;
    if (name.size() > 4 && name.substr(name.size() - 4) == ".txt")
      writeText("creature/" + name, formats::mcbText(model));
    else
      write("creature/" + name, formats::mcbBinary(model, packing));
    return std::make_unique<CGCBMixCreature>(file, 1, "creature");
  }

  // The x of the body's local matrix: the body is moved to x = frame.
  static float bodyX(const CGCBMixCreature& creature) {
    float matrix[12];
    QxNodeGetMatrix(creature.RigidNodes()[0], matrix, 1);
    return matrix[9];
  }
  // The face's height: every vertex of a key lies at the key's height.
  static float faceHeight(const CGCBMixCreature& creature) {
    return creature_test::verticesOf(creature.MorphNodes()[0])[2];
  }
  static std::vector<float> faceNormal(const CGCBMixCreature& creature) {
    const std::vector<float> vertices = creature_test::verticesOf(creature.MorphNodes()[0]);
    return {vertices[3], vertices[4], vertices[5]};
  }
};

}  // namespace mix_test
