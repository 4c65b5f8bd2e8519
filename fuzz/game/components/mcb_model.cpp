// Creature models (.MCB) in both forms: the same bytes read as the binary form and, written to
// a file, as the text form. Whatever a reader accepts must keep the promises the build and
// the creature rely on; every key is written out as mesh vertices.
#include <cstdint>
#include <span>
#include <vector>

#include "game/components/mcb_binary_reader.h"
#include "game/components/mcb_key_vertices.h"
#include "game/components/mcb_text_reader.h"
#include "support/input_file.h"

namespace {

// Traps unless the geometry holds vertexCount vertices of kQxVertexFloats floats and only whole
// faces of kMcbFaceWords words, each a triangle whose material and three corners are in range.
void checkGeometry(const game::McbPartGeometry& geometry, std::size_t vertexCount, std::size_t materials) {
  if (geometry.vertices.size() != vertexCount * kQxVertexFloats || geometry.faces.size() % game::kMcbFaceWords)
    __builtin_trap();
  for (std::size_t at = 0; at < geometry.faces.size(); at += game::kMcbFaceWords) {
    const std::int32_t* face = &geometry.faces[at];
    // Word 0 must be the triangle kind and word 1 a material below the count; words 3 to 5 are the
    // corners.
    if (face[0] != kQxPrimitiveTriangle || face[1] < 0 || static_cast<std::size_t>(face[1]) >= materials) __builtin_trap();
    for (int corner = 3; corner < 6; ++corner)
      if (face[corner] < 0 || static_cast<std::size_t>(face[corner]) >= vertexCount) __builtin_trap();
  }
  if (geometry.displayMaterial >= static_cast<int>(materials)) __builtin_trap();
}

// Checks that a decoded model's tables agree in size. There must be three root-movement floats per
// frame, one geometry per rigid and per morph part, and one matrix per rigid part per frame.
void checkModel(const game::McbDescription& model) {
  const game::McbModelTables& tables = model.tables;
  const auto frames = static_cast<std::size_t>(tables.frameCount);
  const std::size_t parts = tables.rigid.size() + tables.morph.size();
  if (tables.rootMovement.size() != frames * 3 || model.rigidGeometry.size() != tables.rigid.size() ||
      model.morphGeometry.size() != tables.morph.size())
    __builtin_trap();
  // A scroll's kind chooses the part list its index must fall in: nonzero for morph, zero for
  // rigid.
  for (const game::McbTextureScroll& scroll : tables.scrolls)
    if (scroll.index < 0 || static_cast<std::size_t>(scroll.index) >= (scroll.kind ? tables.morph.size() : tables.rigid.size()))
      __builtin_trap();
  for (std::size_t i = 0; i < tables.rigid.size(); ++i) {
    if (tables.rigid[i].frames.size() != frames * game::kMcbMatrixFloats) __builtin_trap();
    const game::McbPartGeometry& geometry = model.rigidGeometry[i];
    // Rigid parts carry no separate vertex count, so the size of their own vertex array sets the
    // count the faces are checked against.
    checkGeometry(geometry, geometry.vertices.size() / kQxVertexFloats, model.materials.size());
    // A parent number may equal parts; with 2 rigid and 1 morph part, 0 to 3 pass.
    if (geometry.parentNumber < 0 || static_cast<std::size_t>(geometry.parentNumber) > parts) __builtin_trap();
  }
  std::vector<float> vertices;
  for (std::size_t i = 0; i < tables.morph.size(); ++i) {
    const game::VAPart& part = tables.morph[i];
    checkGeometry(model.morphGeometry[i], static_cast<std::size_t>(part.vertexCount), model.materials.size());
    if (part.frameWeights.size() != frames) __builtin_trap();
    // The whole part of each weight must name a key below keyCount. With keyCount 2, a weight of
    // 1.5 passes and 2.0 traps; the negated comparison also rejects NaN.
    for (float weight : part.frameWeights)
      if (!(weight >= 0.0f) || static_cast<int>(weight) >= part.keyCount) __builtin_trap();
    // The buffer is sized for one key of this part's vertices before CopyKeyVertices writes into
    // it.
    vertices.assign(static_cast<std::size_t>(part.vertexCount) * kQxVertexFloats, 0.0f);
    // The loop is skipped for a part with no vertices, since out[0] would not exist; the volatile
    // read keeps each copy's result from being dropped.
    for (int key = 0; key < part.keyCount && part.vertexCount > 0; ++key) {
      const float* out = game::CopyKeyVertices(vertices.data(), tables, part, key);
      volatile float first = out[0];
      (void)first;
    }
  }
  // Part numbers may be absent, but when present there must be one per rigid or morph part.
  if (!model.numbers.empty() && model.numbers.size() != parts) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzInputFolder folder;
  // The same bytes go to the binary reader directly and to the text reader through a file, and any
  // model either accepts gets the same checks.
  if (const auto binary = game::ReadMcbBinary(std::span(data, size))) checkModel(*binary);
  if (const auto text = game::ReadMcbText(folder.write("model.txt", data, size))) checkModel(*text);
  return 0;
}
