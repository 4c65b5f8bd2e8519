#include "tools/formats/fn_writer.h"

#include "tools/formats/binary_writer.h"

namespace formats {

namespace {

void writeFnStep(BinaryWriter& out, const FnStep& step, std::int32_t stepSize) {
  BinaryWriter full;
  full.i32(step.kept).i32(step.action).i32(step.playMode).u32(step.flags).i32(step.length);
  for (float value : step.end) full.f32(value);
  for (float value : step.turns) full.f32(value);
  for (int i = 0; i < 20; ++i) full.u8(0);
  full.u8(step.startOffset).u8(step.endTrim).u8(step.afterimageRate).u8(step.afterimageFade);
  full.i32(0);
  // Sizes above the 72 bytes of a step are padded with zeros, for files that test refusals.
  for (std::int32_t i = 0; i < stepSize; ++i)
    out.u8(static_cast<std::size_t>(i) < full.size() ? full.data()[static_cast<std::size_t>(i)] : 0);
}

void writeFnTree(BinaryWriter& out, const FnTree& tree) {
  out.i32(tree.moveKey).i32(tree.comboId).i32(static_cast<std::int32_t>(tree.children.size()));
  for (const FnTree& child : tree.children) writeFnTree(out, child);
}

}  // namespace

std::vector<std::uint8_t> fnFile(const FnFile& file) {
  BinaryWriter out;
  out.bytes("FH").i32(file.version);
  for (std::int32_t kept : file.kept) out.i32(kept);
  out.i32(file.dropped).i32(file.stepSize);
  out.i32(static_cast<std::int32_t>(file.tables.size())).i32(static_cast<std::int32_t>(file.trees.size()));
  for (const std::vector<FnMove>& table : file.tables)
    for (const FnMove& move : table) {
      out.i32(move.id).i32(static_cast<std::int32_t>(move.steps.size())).i32(move.keptA).u32(move.flags);
      out.i32(move.keptB).i32(static_cast<std::int32_t>(move.events.size()));
      for (std::uint32_t event : move.events) out.u32(event);
      for (const FnStep& step : move.steps) writeFnStep(out, step, file.stepSize);
    }
  for (const FnTree& tree : file.trees) writeFnTree(out, tree);
  return out.data();
}

}  // namespace formats
