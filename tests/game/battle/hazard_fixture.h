// Battle hazard tests: the creature fixture's engine and working folder with the trap marker
// and a weapon model written under the battle's weapon directory, and random numbers from
// seed 1.
#pragma once

#include <array>
#include <string>

#include "game/components/creature_fixture.h"
#include "game/components/mcb_sample.h"
#include "platform/random.h"
#include "tools/formats/mcb_writer.h"
#include "tools/formats/model_writer.h"

namespace hazard_test {

// A one-triangle marker model.
inline formats::Lb3Model markerModel() {
  formats::Lb3Model model;
  model.materials.resize(1);
  model.perFrame = 3;
  model.vertices = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  model.primitives = {{1, 0, 0, 0, 1, 2}};
  return model;
}

class HazardTest : public creature_test::CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    platform::srand(1);
    write("model/HOUN.lb3", formats::lb3Model(markerModel()));
    write("creature/battle/weapon/_E311W.MCB", formats::mcbBinary(mcb_sample::walker()));
  }

  static std::array<float, 3> worldPosition(QxNodeHandle node) {
    std::array<float, 3> p{};
    QxNodeGetWorldFrame(node, p.data(), nullptr, nullptr);
    return p;
  }
};

}  // namespace hazard_test
