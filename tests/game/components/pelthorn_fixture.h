// The fighter fixture: a started engine with the walker model given fighting actions and a
// move file from the writer beside it.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "creature_fixture.h"
#include "game/components/pelthorn.h"
#include "mcb_sample.h"
#include "tools/formats/fn_writer.h"

namespace pelthorn_test {

using formats::FnMove;
using formats::FnStep;
using formats::FnTree;
using game::CMPelthorn;

// Walker actions, with action 1 given a hit window (third frame 13) and its loop end at its
// last frame, and action 3 a loop start of 15 inside it.
inline formats::McbModel fighterModel() {
  formats::McbModel model = mcb_sample::walker();
  model.actions = {{0, 9, 0, 2, 5}, {10, 20, 13, 12, 20}, {21, 29, 0, 21, 29}, {10, 20, 0, 15, 20}};
  return model;
}

inline FnStep fighterStep(int action, int length, std::uint32_t flags = 0) {
  FnStep step;
  step.action = action;
  step.length = length;
  step.flags = flags;
  return step;
}

inline FnMove fighterMove(std::int32_t id, std::vector<FnStep> steps, std::vector<std::uint32_t> events = {}) {
  FnMove move;
  move.id = id;
  move.steps = std::move(steps);
  move.events = std::move(events);
  return move;
}

class Fighter : public creature_test::CreatureTest {
 protected:
  // Moves: 0 one step of action 1 over 8 frames; 1 the follow-up (action 3, side 1);
  // 2 a one-frame move; 3 two steps (3 and 2 frames), the second travelling straight;
  // 4 no steps; 5 an action past the table; 6 a step of length 0; 7 hit events at 5 and 9.
  // Trees: move 0 (key 100) may be followed by move 1 (key 200) with combo id 5, and has a
  // branch without a combo (key 900, no move's) that filtering prunes.
  // `extra` moves follow from index 8 on, each with a tree of its own.
  std::unique_ptr<CMPelthorn> make(const std::vector<FnMove>& extra = {},
                                   const formats::McbModel& model = fighterModel()) {
    write("creature/walker.MCB", formats::mcbBinary(model));
    FnMove followUp = fighterMove(21, {fighterStep(3, 4)});
    followUp.flags = 0x00100000u;
    FnStep travel = fighterStep(0, 2, 0x02000000u);
    travel.end[0] = 4.0f;
    travel.end[1] = 10.0f;
    std::vector<FnMove> table = {
        fighterMove(20, {fighterStep(1, 8)}),
        followUp,
        fighterMove(22, {fighterStep(0, 1)}),
        fighterMove(23, {fighterStep(2, 3, 0x03000000u), travel}),
        fighterMove(24, {}),
        fighterMove(25, {fighterStep(4, 2)}),
        fighterMove(26, {fighterStep(0, 0)}),
        fighterMove(27, {fighterStep(0, 12)}, {0x00010005u, 0x00020009u}),
    };
    table.insert(table.end(), extra.begin(), extra.end());
    formats::FnFile file;
    file.tables = {table};
    file.trees = {FnTree{100, -1, {FnTree{200, 5, {}}, FnTree{900, -1, {}}}}, FnTree{200, -1, {}}};
    for (std::size_t i = 2; i < table.size(); ++i) file.trees.push_back(FnTree{static_cast<std::int32_t>(300 + i), -1, {}});
    write("creature/walker.fn", formats::fnFile(file));
    return std::make_unique<CMPelthorn>("walker.MCB", 1, "creature");
  }
  static void tick(CMPelthorn& fighter, int times) {
    for (int i = 0; i < times; ++i) fighter.Update(1);
  }
  static std::array<float, 3> rootPosition(CMPelthorn& fighter) {
    std::array<float, 3> position{};
    QxNodeGetWorldFrame(fighter.BaseNode(), position.data(), nullptr, nullptr);
    return position;
  }
};

}  // namespace pelthorn_test
